// Every way out of the program, one per process, on a game that runs the collector's
// thread and the mixer: a headless run, the end of the main loop (also with buffers left
// for the shutdown, one of them a buffer sound's), game_end, a fatal run-time error and
// the memory running out in a running room, the same raised inside a builtin of a
// bytecode Draw event with a surface as the render target, a with-block open and a list
// growing, and a load error. At an orderly exit, before the static destructors, no thread
// of the runtime may still run. Each start removes the temporary file that an interrupted
// save left in the save folder.
// Two more run until a signal: "signal" saves every step (held until the step ends) and
// runs until tests/scripts/exit_paths.sh sends it one, when the last step's save must be
// on the disk; "signal_twice" sends itself two, the second of which ends it at once. In
// "file_size_limit" a save larger than the process may write fails, reported, and the old
// file stays.
// tests/scripts/exit_paths.sh runs each under a time limit and checks its exit code and
// that nothing was found.
// Usage: quorvane_exit_paths PATH DATAFILE
#include "Files/Buffer/Buffer.h"
#include "Files/Code/Code.h"
#include "Files/Code/CodeLink.h"
#include "Files/Debug/Error.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Run/Run.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sound/Audio_Main.h"
#include "Platform/MemoryManager.h"
#include "Win32/Entry.h"
#include "tools/datafile/Assembler.h"
#include "tools/datafile/DataFile.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <sys/resource.h>
#include <vector>

namespace {

std::string g_path;
int32_t g_lastSaved = -1;              // the step that "signal" saved last
constexpr size_t kFileSizeLimit = 65536; // "file_size_limit"'s, in bytes

void Create(CInstance*, CInstance*)
{
    if (g_path == "game_end") Game_End(3);
    // Left for the shutdown to free: a buffer, and one that a buffer sound plays from.
    if (g_path == "buffers_left") {
        Buffer_Create(64, buffer_grow, 1);
        const uint8_t samples[16] = {};
        const int played = Buffer_Create(16, buffer_grow, 1);
        Buffer_WriteBytesByIndex(played, samples, 16);
        if (Audio_CreateBufferSound(played, buffer_u8, 8000, 0, 16, 0) < 0) std::printf("FAILED: no buffer sound\n");
    }
}
// In the second step, when the first frame has made the application surface.
void Step(CInstance*, CInstance*)
{
    if (g_path == "signal" && File_SaveToSaveArea("held.txt", std::to_string(g_StepCounter), "FAILED: held.txt\n"))
        g_lastSaved = g_StepCounter;
    if (g_StepCounter != 1) return;
    if (g_path == "error") Error_Raise("the game meets a fatal error");
    if (g_path == "out_of_memory") Memory_OutOfMemory(1 << 20);
    // Delivered to this thread before each raise returns.
    if (g_path == "signal_twice") {
        raise(SIGTERM);
        raise(SIGTERM);
    }
    if (g_path == "file_size_limit")
        File_SaveToSaveArea("big.txt", std::string(kFileSizeLimit * 2, 'x'), "The big save was not written\n");
}
void RoomCreation(CInstance*, CInstance*) {}

const CompiledFunction kTable[] = {
    {"lum_Object_objMain_Create_0", Create},
    {"lum_Object_objMain_Step_0", Step},
    {"lum_Room_room0_Create", RoomCreation},
};

void Provider(CompiledCodeLink* link)
{
    link->functions = kTable;
    link->functionCount = 3;
}

datafile::DataFile Game()
{
    datafile::DataFile df;
    df.header.infoFlags |= GAME_INFO_OBJECT_RUNTIME;
    df.strings = {"exit"};
    for (const CompiledFunction& f : kTable) {
        datafile::CodeEntry entry;
        entry.name = f.name;
        entry.bytecode = {0x00, 0x00, 0x02, 0x9D}; // exit
        df.code.push_back(entry);
    }
    // A builtin the runtime does not have fails the load after the collector started.
    if (g_path == "load_error") df.functions.push_back({"no_such_builtin", {}});
    datafile::Object main;
    main.name = "objMain";
    main.events = {{0, 0, 0}, {3, 0, 1}};
    df.objects.push_back(main);
    df.AddFirstRoom();
    df.rooms[0]->name = "room0";
    df.rooms[0]->creationCode = 2;
    return df;
}

// The failing call of each builtin path, its arguments pushed last first.
const char* FailingCall()
{
    if (g_path == "builtin_error") return "push.d 1\n conv.d.v\n push.d 0\n conv.d.v\n push.d -1\n conv.d.v\n"
                                          " call.i buffer_create 3";
    if (g_path == "builtin_list_out_of_memory")
        return "push.d 1\n conv.d.v\n push.d 1e9\n conv.d.v\n push.v global.$list$\n call.i ds_list_set 3";
    if (g_path == "builtin_list_last_index")
        return "push.d 1\n conv.d.v\n push.d 2147483647\n conv.d.v\n push.v global.$list$\n call.i ds_list_set 3";
    if (g_path == "builtin_grid_out_of_memory") return "push.d 1e5\n conv.d.v\n push.d 1e5\n conv.d.v\n call.i ds_grid_create 2";
    return nullptr;
}

// A bytecode game whose first Draw event sets a surface as the render target, fills a
// list and, inside with (objMain), makes the failing call.
datafile::DataFile BuiltinGame(const char* failingCall)
{
    datafile::DataFile df;
    df.header.infoFlags |= GAME_INFO_OBJECT_RUNTIME;
    df.strings = {"exit"};
    std::string fill;
    for (int i = 0; i < 20; i++)
        fill += "push.d " + std::to_string(i) + "\n conv.d.v\n push.v global.$list$\n call.i ds_list_add 2\n popz.v\n";
    uint32_t draw = datafile::AddAssembledCode(df, "lum_Object_objMain_Draw_0", R"(
        push.d 8
        conv.d.v
        push.d 8
        conv.d.v
        call.i surface_create 2
        pop.v.v global.$surface$
        push.v global.$surface$
        call.i surface_set_target 1
        popz.v
        call.i ds_list_create 0
        pop.v.v global.$list$
    )" + fill + R"(
        push.i.e 0
        pushenv with_end
        with_start:
    )" + failingCall + R"(
        popz.v
        with_end:
        popenv with_start
        exit.i
    )");
    datafile::Object main;
    main.name = "objMain";
    main.events = {{8, 0, int32_t(draw)}};
    df.objects.push_back(main);
    df.AddFirstRoom();
    df.rooms[0]->name = "room0";
    return df;
}

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

long ThreadCount() { return long(std::distance(std::filesystem::directory_iterator("/proc/self/task"), {})); }

// Only this thread may be left. A joined thread can still be listed for a moment, until
// the kernel has finished tearing it down; one the runtime left running stays.
void CheckNoWorkerRuns()
{
    long threads = ThreadCount();
    for (int wait = 0; threads > 1 && wait < 200; wait++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        threads = ThreadCount();
    }
    if (threads > 1) std::printf("FAILED: %d worker threads still run at exit\n", int(threads - 1));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: quorvane_exit_paths headless|frames|buffers_left|game_end|error|out_of_memory|builtin_error|"
                             "builtin_list_out_of_memory|builtin_list_last_index|builtin_grid_out_of_memory|"
                             "load_error|signal|signal_twice|file_size_limit DATAFILE\n");
        return 2;
    }
    g_path = argv[1];
    std::string data = argv[2];
    setenv("QUORVANE_HEADLESS", "1", 1);
    // No software renderer: its threads would stand beside the runtime's.
    setenv("QUORVANE_GPU", "null", 1);
    // "signal" keeps the game's pace: a save of every step goes to the disk.
    if (g_path != "signal") setenv("QUORVANE_UNPACED", "1", 1);
    setenv("QUORVANE_FRAMES", g_path == "signal" || g_path == "signal_twice" ? "100000000" : "3", 1);
    // A save folder of its own, holding what a save cut short by a crash left: the start
    // removes it.
    const std::filesystem::path saves = data + ".save";
    setenv("XDG_DATA_HOME", saves.c_str(), 1);
    const std::filesystem::path temporary = saves / "Quorvane" / ".qvsave-Cut0ff";
    std::filesystem::create_directories(temporary.parent_path());
    std::FILE* left = std::fopen(temporary.c_str(), "w");
    if (left) std::fclose(left);
    const char* failingCall = FailingCall();
    if (!failingCall) Code_SetCompiledCodeProvider(Provider);
    std::atexit(CheckNoWorkerRuns);
    if (!(failingCall ? BuiltinGame(failingCall) : Game()).WriteToFile(data)) {
        std::fprintf(stderr, "cannot write %s\n", data.c_str());
        return 2;
    }
    std::vector<std::string> args = {"quorvane", "-game", data};
    if (g_path == "headless") args.push_back("-headless");
    std::vector<char*> pointers;
    for (std::string& a : args) pointers.push_back(a.data());
    const std::filesystem::path big = temporary.parent_path() / "big.txt";
    if (g_path == "file_size_limit") {
        std::ofstream(big) << "old";
        const rlimit limit{kFileSizeLimit, kFileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    const int code = WinMain(int(pointers.size()), pointers.data());
    if (std::filesystem::exists(temporary)) std::printf("FAILED: the start left %s\n", temporary.c_str());
    if (g_path == "signal" && ReadAll(temporary.parent_path() / "held.txt") != std::to_string(g_lastSaved))
        std::printf("FAILED: the save of step %d is not on the disk\n", int(g_lastSaved));
    if (g_path == "file_size_limit" && ReadAll(big) != "old") std::printf("FAILED: the old big.txt is gone\n");
    return code;
}
