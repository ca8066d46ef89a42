// The whole load path of a game data file over arbitrary bytes: the pre-scan, the chunk
// pass with the object and room readers, the script binding with the global code, and
// the debug-information reader over the same bytes. Every input starts from a clean
// process state.
#include "Files/Code/Code.h"
#include "Files/Code/CodeConstant.h"
#include "Files/Code/CodeLink.h"
#include "Files/Code/Function.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Object/Object.h"
#include "Files/Room/RoomTable.h"
#include "Files/Runner/Exit.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/LoadGame.h"
#include "Files/Runner/Runner.h"
#include "Files/Script/Script.h"
#include "fuzz/DataFileFuzz.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
void Ignore(int32_t) {}
void Event(CInstance*, CInstance*) {}
void Builtin(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}

// The names of the writer's minimal game, so that seeds get past the link checks.
const CompiledFunction kTable[] = {
    {"lum_Script_scrHello", Event},     {"lum_Object_objMain_Create_0", Event}, {"lum_Object_objMain_Step_0", Event},
    {"lum_GlobalScript_init", Event}, {"lum_GameEnd_0", Event},
};
void Provider(CompiledCodeLink* link)
{
    link->functions = kTable;
    link->functionCount = 5;
}

uint8_t* Copy(const uint8_t* data, size_t size)
{
    auto* block = static_cast<uint8_t*>(std::malloc(size + 1));
    if (size) std::memcpy(block, data, size);
    return block;
}

void Setup()
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    StartupConsole = &quiet;
    Runner_SetExitHook(Ignore);
    Code_SetCompiledCodeProvider(Provider);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (Setup(), true);
    (void)ready;
    if (size > (1u << 22)) return 0;

    // The pre-scan registers the builtin families and constants; the minimal game's one
    // more builtin goes first.
    Function_FreeAll();
    Code_Constant_FreeAll();
    Function_Add("show_debug_message", Builtin, 1);
    CompiledCodeLink link;
    Code_LinkCompiled(&link);
    Code_SetLink(&link);
    uint8_t* block = Copy(data, size);
    if (GameFile_PreScan(block, uint32_t(size)) && GameFile_ProcessChunks(block, uint32_t(size))) {
        Script_Prepare();
        for (uint32_t i = 0; i < GameFile_StringCount() && i < 64; i++) GameFile_StringAt(i);
    }
    // A file with the object runtime starts the collector's thread.
    Runner_StopThreads();
    Room_FreeAll();
    Object_FreeTable();
    Code_FreeEntries();
    std::free(block);
    Error_ResetState();

    datafile_fuzz::ReadDebugInfo(data, size);
    return 0;
}
