// The terrain's tests: the stand-in with the tests' objects in the start-up room, a fixed
// seed, the Cavern's wall sheet and no upgrade; pieces put on the 16-pixel grid by cell.
#pragma once

#include "Files/Debug/Error.h"
#include "game/GameFixture.h"

#include <vector>

class TerrainFixture : public SharedScriptsFixture {
protected:
    static constexpr double kCavernSheet = 51;

    void SetUp() override
    {
        SharedScriptsFixture::SetUp();
        game::global.area = 1;
        game::global.wallTile = kCavernSheet;
        game::global.glitchMode = 0;
        game::global.pugChainReaction = 0;
    }

    // An instance of `object` centred on cell (column, row); its id.
    static int32_t PutAt(int32_t object, double column, double row)
    {
        return int32_t(RealOf(game::instance_create(16 * column + 8, 16 * row + 8, object)));
    }
    static double Number(int32_t object) { return RealOf(game::instance_number(object)); }
    static void ExpectNoError()
    {
        const CountedString* last = Error_GetLast();
        EXPECT_FALSE(Error_GetOccurred()) << (last && last->text ? last->text : "");
    }
    void Step(int frames = 1)
    {
        ASSERT_TRUE(harness->Step(frames));
        kit::g_Self = caller;
    }
};
