// Loads writer-made data files through the reader: a compiled table that matches the
// minimal game, the builtin its code calls, and an exit hook that records the code.
#pragma once

#include "Files/Code/Code.h"
#include "Files/Code/CodeConstant.h"
#include "Files/Code/CodeLink.h"
#include "Files/Code/Function.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Object/Object.h"
#include "Files/Room/FrameTimer.h"
#include "Files/Room/RoomTable.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/Exit.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/LoadGame.h"
#include "Files/Runner/Runner.h"
#include "Files/Steam/Steam.h"
#include "Host/Dialog/Dialog.h"
#include "Host/Steam/Fake/FakeSteam.h"
#include "tools/datafile/DataFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gamefile_test {

inline std::vector<int32_t> g_exitCodes;
inline std::vector<std::string> g_calls; // compiled functions run, by name
inline CInstance* g_lastSelf = nullptr;

inline void RecordExit(int32_t code) { g_exitCodes.push_back(code); }

template <int N>
void Compiled(CInstance* self, CInstance*)
{
    static const char* const kNames[] = {"lum_Script_scrHello", "lum_Object_objMain_Create_0",
                                         "lum_Object_objMain_Step_0", "lum_GlobalScript_init", "lum_GameEnd_0"};
    g_calls.push_back(kNames[N]);
    g_lastSelf = self;
}

inline ScriptValue* CompiledScript(CInstance* self, CInstance*, ScriptValue* result, int32_t argc, ScriptValue**)
{
    g_calls.push_back("lum_Script_scrHello(" + std::to_string(argc) + ")");
    g_lastSelf = self;
    return result;
}

// The minimal game's code entries, in code-entry order.
inline const CompiledFunction kMinimalTable[] = {
    {"lum_Script_scrHello", Compiled<0>, CompiledScript},
    {"lum_Object_objMain_Create_0", Compiled<1>},
    {"lum_Object_objMain_Step_0", Compiled<2>},
    {"lum_GlobalScript_init", Compiled<3>},
    {"lum_GameEnd_0", Compiled<4>},
};

inline void MinimalProvider(CompiledCodeLink* link)
{
    link->functions = kMinimalTable;
    link->functionCount = 5;
}

inline void ShowDebugMessage(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}

class GameFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_exitCodes.clear();
        g_calls.clear();
        g_lastSelf = nullptr;
        Runner_SetExitHook(RecordExit);
        Host::Dialog_UseScripted({});
        Function_Add("show_debug_message", ShowDebugMessage, 1);
        // A header's Steam app id starts the Steam link at registration: here on a fake
        // Steam without its library, beside an executable whose folder does not exist, so
        // that nothing is loaded and no id file is written.
        steam.libraryPresent = false;
        Host::Steam_SetBackEnd(&steam);
        const std::filesystem::path exe = std::filesystem::temp_directory_path() / "qv_no_such_folder" / "quorvane";
        Platform_SetExecutablePath(exe.c_str());
    }
    void TearDown() override
    {
        Code_FreeEntries();
        Code_SetCompiledCodeProvider(nullptr);
        // The load registered every builtin family, and with them their constants.
        Function_FreeAll();
        Code_Constant_FreeAll();
        Error_ResetState();
        Runner_SetExitHook(nullptr);
        g_CommandLineInAWindow = false;
        Room_FreeAll();
        Object_FreeTable();
        Platform_SetExecutablePath(nullptr);
        Steam_Reset();
        Host::Steam_SetBackEnd(nullptr);
    }

    // Links the compiled table the way RunnerLoadGame does, without reading a file.
    void Link(CompiledCodeProvider provider = MinimalProvider)
    {
        Code_SetCompiledCodeProvider(provider);
        Code_LinkCompiled(&link);
        Code_SetLink(&link);
    }

    bool PreScan(const datafile::DataFile& df) { return PreScan(df.WriteToBytes()); }
    bool PreScan(std::vector<uint8_t> bytes)
    {
        data = std::move(bytes);
        return GameFile_PreScan(data.data(), uint32_t(data.size()));
    }
    bool Process() { return GameFile_ProcessChunks(data.data(), uint32_t(data.size())); }
    // Both passes; true only when both succeed.
    bool Load(const datafile::DataFile& df)
    {
        bool scanned = PreScan(df);
        bool processed = Process();
        return scanned && processed;
    }

    // The file offset of code entry i's bytecode in the loaded data.
    uint32_t CodeAt(uint32_t index) const
    {
        uint32_t pos = 8;
        while (pos + 8 <= data.size()) {
            uint32_t length = Word(pos + 4);
            if (std::string(reinterpret_cast<const char*>(&data[pos]), 4) == "CODE") {
                uint32_t record = Word(pos + 8 + 4 + 4 * index);
                if (g_Format15) return uint32_t(int64_t(record) + 12 + int32_t(Word(record + 12)));
                return record + 8;
            }
            pos += 8 + length;
        }
        return 0;
    }
    uint32_t Word(uint32_t pos) const
    {
        return uint32_t(data[pos]) | uint32_t(data[pos + 1]) << 8 | uint32_t(data[pos + 2]) << 16 |
               uint32_t(data[pos + 3]) << 24;
    }

    CompiledCodeLink link;
    std::vector<uint8_t> data;
    Host::FakeSteam steam;
};

} // namespace gamefile_test
