// Game-script tests: the stand-in run with the game's own table through the game harness,
// and a caller instance for the scripts, whose working variables land on it.
#pragma once

#include "Files/Code/Function.h"
#include "Files/Object/Instance.h"
#include "GameNames.h"
#include "game/Game.h"
#include "support/GameHarness.h"
#include "support/StandInFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class GameFixture : public ::testing::Test {
protected:
    // The run starts on the stand-in (or `dataFile`) with `provider` (the game's table by
    // default) and the command-line `arguments`, and steps one frame; the scripts then run
    // with the controller as their caller.
    void StartGame(CompiledCodeProvider provider = Game_FillLink, const std::string& dataFile = QV_STANDIN_PATH,
                   std::vector<std::string> arguments = {})
    {
        harness = std::make_unique<GameHarness>(GameHarness::Options{dataFile, provider, std::move(arguments)});
        ASSERT_TRUE(harness->Start());
        // The game's texts lie beside the program, as the build ships them.
        std::filesystem::copy_file(QV_LANGUAGE_INI, harness->ProgramFolder() / "language.ini");
        ASSERT_TRUE(harness->Step(1));
        std::vector<int32_t> controllers = harness->Instances("objControlerN");
        if (controllers.empty()) return;
        caller = Instance_FindById(controllers[0]);
        kit::g_Self = caller;
    }
    // The room change as the game asks for it, taking effect after the step; the caller
    // is the controller again after it, since a persistent instance arrives in the new
    // room as a new record.
    void GoToRoom(int32_t index)
    {
        const int32_t id = caller->m_id;
        game::room_goto(index);
        ASSERT_TRUE(harness->Step(1));
        ASSERT_EQ(harness->Room(), index);
        caller = Instance_FindById(id);
        ASSERT_NE(caller, nullptr);
        kit::g_Self = caller;
    }

    void SetUp() override
    {
        StartGame(Game_FillLink, DataFile());
        ASSERT_NE(caller, nullptr);
    }
    // The data file the run starts on; a suite may run on a stand-in it changed.
    virtual std::string DataFile() const { return QV_STANDIN_PATH; }
    void TearDown() override
    {
        kit::g_Self = kit::g_Other = nullptr;
        harness.reset();
    }

    std::unique_ptr<GameHarness> harness;
    CInstance* caller = nullptr;
};

// A runtime builtin by name, for what the game's own lists do not name.
inline kit::Value CallNamed(const char* name, std::initializer_list<kit::Value> arguments)
{
    int32_t index = -1;
    EXPECT_TRUE(Function_Find(name, &index)) << name;
    std::vector<kit::Value> args(arguments);
    args.emplace_back();
    return kit::CallBuiltin(index, int32_t(arguments.size()), args.data());
}

// The shared scripts' tests: the stand-in with the tests' own objects, a fixed random seed,
// and the globals that the initialisation and the player give those scripts.
class SharedScriptsFixture : public GameFixture {
protected:
    void SetUp() override
    {
        StartGame(Provider(), TestObjects::Get().path);
        ASSERT_NE(caller, nullptr);
        CallNamed("random_set_seed", {42});
        game::global.death = 0;
        game::global.lowSpec = 0;
        game::global.noControl = 0;
        game::global.surfaceFx = -1;
        game::global.pTimeStop = 0;
        game::global.hardMode = -1;
        game::global.grav = 0.2;
        game::global.fallspeed = 0;
    }
    // The game's table; a suite may stand in for a placeholder that a room it enters needs.
    virtual CompiledCodeProvider Provider() const { return Game_FillLink; }
};

inline double RealOf(const kit::Value& v) { return v.Kind() == VALUE_REAL ? v.Raw()->real : -12345; }

inline std::string TextOf(const kit::Value& v)
{
    return v.Kind() == VALUE_STRING ? ScriptValue_GetStringText(v.Raw()) : "<not a string>";
}

// Element i of row 0 of an array value; -12345 when it is not there.
inline double ElementOf(const kit::Value& v, int32_t i)
{
    const ScriptValue* raw = v.Raw();
    if (v.Kind() != VALUE_ARRAY || !raw->arr || raw->arr->rowCount < 1 || i >= raw->arr->rows[0].length) return -12345;
    const ScriptValue& element = raw->arr->rows[0].items[i];
    return ScriptValue_Kind(&element) == VALUE_REAL ? element.real : -12345;
}
