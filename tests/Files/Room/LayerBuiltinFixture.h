// Layer and tile builtins called through the registry by name, on a version-2 current
// room, with the debug console and the non-fatal error reports readable.
#pragma once

#include "Files/Background/Background.h"
#include "Files/Code/Function.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Function_Layer.h"
#include "Files/Room/Function_LegacyTiles.h"
#include "Files/Room/Layer.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomTable.h"
#include "Files/Run/Run.h"
#include "Files/Runner/GameFile.h"
#include "support/CapturedConsole.h"
#include "support/ScriptValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

class LayerBuiltins : public ::testing::Test {
protected:
    void SetUp() override
    {
        Error_ResetState();
        Error_SetHeadless(true);
        Function_FreeAll();
        Function_RegisterLayers();
        Function_RegisterLegacyTiles();
        g_Version2 = true;
        Instance_SetVersion2(true);
        Object_InitTable();
        m_object = Object_Add();
        Instance_SetLastId(100000);
        Tile_SetLastId(0);
        Layer_InitPools();
        Run_Room = &m_room;
    }
    void TearDown() override
    {
        m_room.Clear();
        Run_Room = nullptr;
        Run_ClearPendingLists();
        Object_FreeTable();
        Instance_SetVersion2(false);
        g_Version2 = false;
        Layer_TargetRoom = -1;
        Layer_ForceDrawDepth = false;
        Layer_ForcedDrawDepth = 0;
        Layer_InitPools();
        Background_FreeAll();
        Function_FreeAll();
        Error_ResetState();
    }

    TestValue Call(const char* name, std::vector<TestValue> args = {}, CInstance* self = nullptr)
    {
        int32_t index = -1;
        EXPECT_TRUE(Function_Find(name, &index)) << name;
        std::vector<ScriptValue*> pointers;
        for (TestValue& arg : args) pointers.push_back(&arg);
        TestValue result;
        Function_CallByIndex(self, nullptr, &result, int32_t(args.size()), index, pointers.data());
        return result;
    }
    // The result as a number (a bool as 0 or 1); NaN for anything else.
    double Num(const char* name, std::vector<TestValue> args = {}, CInstance* self = nullptr)
    {
        TestValue r = Call(name, std::move(args), self);
        const uint32_t kind = ScriptValue_Kind(&r);
        return kind == VALUE_REAL || kind == VALUE_BOOL ? r.real : std::nan("");
    }
    // The numbers of a one-row array result; {-999} when the result is not an array.
    std::vector<double> Row(const char* name, std::vector<TestValue> args = {})
    {
        TestValue r = Call(name, std::move(args));
        if (ScriptValue_Kind(&r) != VALUE_ARRAY) return {-999};
        std::vector<double> out;
        if (r.arr->rowCount > 0)
            for (int32_t i = 0; i < r.arr->rows[0].length; i++) out.push_back(r.arr->rows[0].items[i].real);
        return out;
    }

    // What the debug console received since the last call.
    std::string Warned()
    {
        std::string text = m_debug.text;
        m_debug.text.clear();
        return text;
    }
    // The text of the non-fatal error shown since the last call, "" when none.
    std::string Shown()
    {
        const CountedString* last = Error_GetLast();
        std::string text = Error_GetOccurred() && last && last->text ? last->text : "";
        Error_ResetState();
        Error_SetHeadless(true);
        return text;
    }

    CLayer* NewLayer(int32_t depth, const char* name) { return Layer_Create(&m_room, depth, name); }
    CInstance* NewInstanceOn(CLayer* layer, int32_t object = -1)
    {
        return m_room.CreateInstanceOnLayer(0, 0, layer, object < 0 ? m_object : object);
    }
    // A tile set of `count` tiles of w x h pixels at the background index.
    static void AddTileset(int32_t index, int32_t count, int32_t w = 16, int32_t h = 16)
    {
        CBackground tileset;
        tileset.tileCount = count;
        tileset.tileWidth = w;
        tileset.tileHeight = h;
        Background_Set(index, tileset);
    }

    CRoom m_room;
    int32_t m_object = 0;
    CapturedConsole m_debug{DebugConsole};
    CapturedConsole m_output{OutputConsole};
};
