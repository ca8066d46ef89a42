// The level tests: every instance the game creates while watched, a small pattern set of
// the tests' own in place of the sets of areas 2 to 5, and builders driven step by step.
#pragma once

#include "game/terrain/TerrainFixture.h"

#include <vector>

// An instance_create of the game: x, y, object and the new id.
struct Created {
    double x, y;
    int32_t object, id;
};
// Recorded while `g_watching` is set (LevelsFixture.cpp).
extern bool g_watching;
extern std::vector<Created> g_created;

// While `g_testSet` is set, the sets of areas 2 to 5 are a short level of g_testLength
// with g_testRooms side rooms, a main set of one template and a filler to tell apart.
extern bool g_testSet;
extern double g_testLength, g_testRooms;
inline constexpr const char* kTestMain = "\r\n1........";
inline constexpr const char* kTestFiller = "\r\n........1";

class LevelsFixture : public TerrainFixture {
public:
    void SetUp() override;
    void TearDown() override;

    static double ViewBottom();
    // A builder far above the view, so that every step takes a chunk; its Create event
    // has set it up.
    static int32_t MakeBuilder(double y = -50000);
    // One run of the builder's step with the builder as self; what it created.
    std::vector<Created> Build(int32_t builder);
    // A script run with `instance` as self; what it created.
    std::vector<Created> RunAs(int32_t instance, const kit::Script& script);
    static kit::Value Of(int32_t instance, const kit::Ref& variable);
    static void Set(int32_t instance, const kit::Ref& variable, const kit::Value& value);
    // Lays one chunk of `text` as the level's end chunk, the builder's row at `y`.
    std::vector<Created> Walk(int32_t builder, const char* text, double y, double extraColumn = 0);
};
