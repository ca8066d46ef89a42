// The program entry: the '@' file mover, then runs of the game while a relaunch asks
// for another, each one start-up, the main loop, the end of the run and shutdown.
#include "Win32/Entry.h"

#include "Files/Base/Clock.h"
#include "Files/Graphics/Graphics.h"
#include "Files/IO/IO.h"
#include "Files/Run/Run.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/AtFiles.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/Exit.h"
#include "Files/Runner/Runner.h"
#include "Host/System/SteppedClock.h"
#include "Host/System/System.h"
#include "Host/Window/Window.h"
#include "Win32/MainWindow.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {
std::string g_folder;   // the executable's
int64_t g_frames = 0;   // of the current run

std::string ExecutableFolder()
{
    std::string exe = Platform_GetExecutablePath();
    size_t slash = exe.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

// QUORVANE_FRAMES=N: the main loop ends after N frames (runs without a display).
int64_t FrameLimitFromEnvironment()
{
    std::optional<std::string> value = Env_GetVariable("QUORVANE_FRAMES");
    if (!value) return 0;
    char* end = nullptr;
    long long frames = std::strtoll(value->c_str(), &end, 10);
    return frames > 0 ? int64_t(frames) : 0;
}

// QUORVANE_STEPPED_CLOCK=1: the process clock moves a microsecond with each read of the
// main thread, as the tests' clock does, so a run (a played-back recording above all)
// repeats exactly from one start to the next.
void UseSteppedClockFromEnvironment()
{
    static Host::SteppedClock stepped(1, true, false);
    std::optional<std::string> value = Env_GetVariable("QUORVANE_STEPPED_CLOCK");
    if (value && *value == "1") Host::System_SetClockSource(&stepped);
}

// QUORVANE_UNPACED=1: frames follow each other flat out, with no wait for their slot.
bool UnpacedFromEnvironment()
{
    std::optional<std::string> value = Env_GetVariable("QUORVANE_UNPACED");
    return value && *value == "1";
}

std::string Absolute(const std::string& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}
} // namespace

void Entry_Begin(int argc, char** argv)
{
    g_ExitCode = 0;
    Host::System_MarkMainThread();
    UseSteppedClockFromEnvironment();
    g_CommandLine.clear();
    for (int i = 0; i < argc; i++) g_CommandLine.push_back(argv[i] ? argv[i] : "");
    if (g_CommandLine.empty()) g_CommandLine.push_back(Platform_GetExecutablePath());

    g_folder = ExecutableFolder();
    Runner_MoveAtFiles(g_folder.c_str());
    g_FrameLimit = FrameLimitFromEnvironment();
    g_DisplayTiming.timingWait = !UnpacedFromEnvironment();
}

bool Entry_StartRun()
{
    std::string beside = g_folder + "/data.win";
    g_DataFilePath =
        Host::Files_IsDirectory(beside.c_str()) || !Host::Files_Exists(beside.c_str()) ? std::string() : beside;
    Runner_ParseCommandLine(g_CommandLine);
    if (!g_DataFilePath.empty()) g_DataFilePath = Absolute(g_DataFilePath);

    if (!Runner_InitList()) return false;
    Runner_StartUp();
    if (Window_Get()) Window_Get()->SetFocus();
    g_frames = 0;
    return true;
}

bool Entry_Frame()
{
    if (!g_RunFlag) return false;
    IO_TakeEventSnapshot();
    Run_Frame();
    Runner_PumpMessages();
    ++g_frames;
    Graphics_WriteChosenScreenshot(g_frames);
    if (g_FrameLimit > 0 && g_frames >= g_FrameLimit) g_RunFlag = false;
    return g_RunFlag;
}

void Entry_EndRun()
{
    // A harness may end the run while the loop would still go on.
    g_RunFlag = false;
    if (!g_StartUpFailed) Run_EndGame();
    Runner_EndServices();
    if (Window_Get()) Window_Get()->PostQuitMessage(0);
    Runner_Shutdown();
    Runner_CheckRelaunch();
    Runner_ReleaseStrings();
    g_PlayerRestarted = false;
}

int WinMain(int argc, char** argv)
{
    Host::System_HandleStopSignals();
    Entry_Begin(argc, argv);
    g_RestartFlag = true;
    while (g_RestartFlag && !Host::System_StopRequested()) {
        g_RestartFlag = false;
        if (!Entry_StartRun()) return 0;
        while (Entry_Frame()) {
        }
        Entry_EndRun();
    }
    return g_ExitCode;
}
