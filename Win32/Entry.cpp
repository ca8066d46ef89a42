// The program entry: the '@' file mover, then runs of the game while a relaunch asks
// for another, each one start-up, the main loop, the end of the run and shutdown.
#include "Win32/Entry.h"

#include "Files/Base/Clock.h"
#include "Files/Debug/Console.h"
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
#include "Platform/MemoryManager.h"
#include "Win32/MainWindow.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {
std::string g_folder;   // the executable's
int64_t g_frames = 0;   // of the current run
std::vector<int64_t> g_screenshotFrames; // QUORVANE_SCREENSHOT_AT's

// Frames that come a fixed time apart on a stepped clock, from a frame of the run on.
struct FramePace {
    Host::SteppedClock* clock = nullptr;
    int64_t microseconds = 0;
    int64_t fromFrame = 0;
    bool realTime = false;
} g_pace;

constexpr int64_t kSixtieth = 1000000 / 60;

std::string ExecutableFolder()
{
    std::string exe = Platform_GetExecutablePath();
    size_t slash = exe.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

// A whole number above 0 written in digits alone: not "0", "-1", "abc", "12x" or " 12".
std::optional<int64_t> PositiveWholeNumber(const std::string& text)
{
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int64_t number = std::stoll(text);
    return number > 0 ? std::optional<int64_t>(number) : std::nullopt;
}

// A switch of the environment that cannot be used: the run does not start.
bool Refuse(const char* name, const std::string& value, const char* asked)
{
    Console_Fatal(DebugConsole, "%s=%s is refused: %s\n", name, value.c_str(), asked);
    g_ExitCode = 2;
    return false;
}

// QUORVANE_FRAMES=N: the main loop ends after N frames (runs without a display).
bool ReadFrameLimit()
{
    g_FrameLimit = 0;
    std::optional<std::string> value = Env_GetVariable("QUORVANE_FRAMES");
    if (!value) return true;
    std::optional<int64_t> frames = PositiveWholeNumber(*value);
    if (!frames) return Refuse("QUORVANE_FRAMES", *value, "the number of frames is a whole number above 0");
    g_FrameLimit = *frames;
    return true;
}

// QUORVANE_SCREENSHOT_AT=<n,m,...>: the frames written beside the QUORVANE_SCREENSHOT file.
bool ReadScreenshotFrames()
{
    g_screenshotFrames.clear();
    std::optional<std::string> value = Env_GetVariable("QUORVANE_SCREENSHOT_AT");
    if (!value) return true;
    for (size_t at = 0; at <= value->size();) {
        size_t comma = std::min(value->find(',', at), value->size());
        std::optional<int64_t> frame = PositiveWholeNumber(value->substr(at, comma - at));
        if (!frame)
            return Refuse("QUORVANE_SCREENSHOT_AT", *value, "the frames are whole numbers above 0, between commas");
        g_screenshotFrames.push_back(*frame);
        at = comma + 1;
    }
    return true;
}

// QUORVANE_STEPPED_CLOCK=1: the process clock moves a microsecond with each read of the
// main thread, as the tests' clock does, so a run (a played-back recording above all)
// repeats exactly from one start to the next. The clock, or null.
Host::SteppedClock* UseSteppedClockFromEnvironment()
{
    static Host::SteppedClock stepped(1, true, false);
    std::optional<std::string> value = Env_GetVariable("QUORVANE_STEPPED_CLOCK");
    if (!value || *value != "1") return nullptr;
    Host::System_SetClockBackEnd(&stepped);
    return &stepped;
}

// QUORVANE_UNPACED=1: frames follow each other flat out, with no wait for their slot.
bool UnpacedFromEnvironment()
{
    std::optional<std::string> value = Env_GetVariable("QUORVANE_UNPACED");
    return value && *value == "1";
}

// QUORVANE_PACE_FROM=N, on the stepped clock: the frames before frame N come flat out, as
// the recorded runs were made, and from N on a sixtieth of a second apart, as the run
// that goes on to the ending was (its camera and credits move by real time). Unless
// QUORVANE_UNPACED=1, those frames are also shown at that pace.
bool ReadPace(Host::SteppedClock* stepped)
{
    g_pace = FramePace();
    std::optional<std::string> value = Env_GetVariable("QUORVANE_PACE_FROM");
    if (!value) return true;
    std::optional<int64_t> from = PositiveWholeNumber(*value);
    if (!from) return Refuse("QUORVANE_PACE_FROM", *value, "the first paced frame is a whole number above 0");
    if (!stepped) return Refuse("QUORVANE_PACE_FROM", *value, "it paces the stepped clock of QUORVANE_STEPPED_CLOCK=1");
    // A wait for the frame's slot would move the stepped clock on top of the pace.
    g_DisplayTiming.timingWait = false;
    Entry_PaceFrames(stepped, kSixtieth, *from, !UnpacedFromEnvironment());
    return true;
}

std::string Absolute(const std::string& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}
} // namespace

bool Entry_Begin(int argc, char** argv)
{
    // From here on the memory running out leaves as a fatal error does.
    Memory_SetOutOfMemoryExit(Runner_FatalExit);
    g_ExitCode = 0;
    Host::System_MarkMainThread();
    g_DisplayTiming.timingWait = !UnpacedFromEnvironment();
    // Mistyped switches end the run before anything starts, rather than run it otherwise.
    if (!ReadFrameLimit() || !ReadScreenshotFrames() || !ReadPace(UseSteppedClockFromEnvironment())) return false;
    g_CommandLine.clear();
    for (int i = 0; i < argc; i++) g_CommandLine.push_back(argv[i] ? argv[i] : "");
    if (g_CommandLine.empty()) g_CommandLine.push_back(Platform_GetExecutablePath());

    g_folder = ExecutableFolder();
    Runner_MoveAtFiles(g_folder.c_str());
    return true;
}

void Entry_PaceFrames(Host::SteppedClock* clock, int64_t microseconds, int64_t fromFrame, bool realTime)
{
    g_pace = {microseconds > 0 ? clock : nullptr, microseconds, fromFrame, realTime};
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
    if (g_pace.clock && g_frames + 1 >= g_pace.fromFrame) g_pace.clock->PassFrame(g_pace.microseconds, g_pace.realTime);
    IO_TakeEventSnapshot();
    Run_Frame();
    Runner_PumpMessages();
    ++g_frames;
    if (std::find(g_screenshotFrames.begin(), g_screenshotFrames.end(), g_frames) != g_screenshotFrames.end())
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
    if (!Entry_Begin(argc, argv)) return g_ExitCode;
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
