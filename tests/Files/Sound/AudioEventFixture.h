// The audio front end beside a writer-made room with one listener instance, whose
// events 72 (save/load), 73 (audio recording) and 74 (audio playback) log what
// async_load held when the real pump delivered them; and a program folder for the
// group files.
#pragma once

#include "Files/IO/Win32/SaveArea.h"
#include "Files/Networking/AsyncEvents.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Support/DataStructures.h"
#include "support/ObjectWorld.h"
#include "tests/Files/Sound/AudioFixture.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

class AudioEventTest : public AudioTest {
protected:
    // One delivered event: its number and async_load's entries, texts quoted.
    struct Seen {
        int32_t event;
        std::map<std::string, std::string> entries;
        bool operator==(const Seen&) const = default;
    };

    void SetUp() override
    {
        AudioTest::SetUp();
        HTTP_FreeRequests();
        DS_FreeAll();
        ASSERT_TRUE(world.Load({ObjectWorld::Obj(
            "objListener", -1, {datafile::Event{7, 72, 1}, datafile::Event{7, 73, 3}, datafile::Event{7, 74, 2}})}));
        world.Create(0);
        world.onCall = [this](int, CInstance*, CInstance*) {
            seen.push_back({g_EventNumber, Entries(g_AsyncLoadMapId)});
        };
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        program = std::filesystem::temp_directory_path() /
                  ("qv_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        std::filesystem::create_directories(program);
        File_ResetAreas();
        Platform_SetGameFile((program / "data.win").c_str());
    }

    void TearDown() override
    {
        AudioTest::TearDown();
        HTTP_FreeRequests();
        DS_FreeAll();
        File_ResetAreas();
        std::filesystem::remove_all(program);
    }

    void WriteProgramFile(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream(program / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // The events the pump delivers this frame.
    std::vector<Seen> Pump()
    {
        seen.clear();
        Async_PumpEvents();
        return seen;
    }

    static std::map<std::string, std::string> Entries(int32_t id)
    {
        std::map<std::string, std::string> out;
        if (CDS_Map* map = DS_GetMap(id)) {
            map->ForEach([&](DSMapEntry* e) {
                const ScriptValue& v = e->value;
                out[ScriptValue_GetStringText(&e->key)] =
                    ScriptValue_Kind(&v) == VALUE_STRING ? "'" + std::string(ScriptValue_GetStringText(&v)) + "'"
                                                         : std::to_string(int64_t(v.real));
                return true;
            });
        }
        return out;
    }

    ObjectWorld world;
    std::vector<Seen> seen;
    std::filesystem::path program;
};
