// A writer-made game loaded through the real chunk passes, whose start-up registers the
// builtins, for the resource builtins to be called through the registry.
#pragma once

#include "Files/Code/Code.h"
#include "Files/Object/Object.h"
#include "Files/Path/Path.h"
#include "Files/Room/RoomTable.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/LoadGame.h"
#include "Files/Script/Script.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Timeline/Timeline.h"
#include "Host/Dialog/Dialog.h"
#include "support/BuiltinFixture.h"
#include "tools/datafile/DataFile.h"

#include <algorithm>
#include <string>
#include <vector>

class ResourceGame : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        Host::Dialog_UseScripted({});
    }
    void TearDown() override
    {
        Code_FreeEntries();
        Room_FreeAll();
        Object_FreeEventLists();
        Object_FreeTable();
        Script_FreeAll();
        Sprite_Init();
        Path_FreeAll();
        Timeline_FreeAll();
        g_Version2 = false;
        BuiltinFixture::TearDown();
    }

    // The minimal game with the named chunks placed before its string pool.
    static datafile::DataFile Game(std::vector<std::string> chunks = {})
    {
        datafile::DataFile df = datafile::DataFile::Minimal();
        for (const std::string& tag : chunks) df.chunkOrder.insert(df.chunkOrder.end() - 1, tag);
        return df;
    }

    bool Load(const datafile::DataFile& df)
    {
        data = df.WriteToBytes();
        Function_FreeAll();
        // The minimal game's one builtin call.
        Function_Add("show_debug_message", [](ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}, 1);
        return GameFile_PreScan(data.data(), uint32_t(data.size())) &&
               GameFile_ProcessChunks(data.data(), uint32_t(data.size()));
    }

    std::vector<uint8_t> data;
};
