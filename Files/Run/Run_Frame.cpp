// One frame and one step: the passes in their fixed order, the settling of pending
// instance changes after each, and the room-change code acted on after the present.
#include "Files/Run/Run.h"

#include "Files/Base/Clock.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/GC.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Debug/DebugOverlay.h"
#include "Files/Debug/Profiler.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/IO/Gamepad_Class.h"
#include "Files/IO/IO.h"
#include "Files/IO/InputEvents.h"
#include "Files/IO/Joystick.h"
#include "Files/IO/Platform.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Networking/AsyncEvents.h"
#include "Files/Networking/Network.h"
#include "Files/Object/Collision/Collision.h"
#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Option/Options.h"
#include "Files/Particle/Particle.h"
#include "Files/Room/Room.h"
#include "Files/Run/GameSave.h"
#include "Files/Run/Run_Draw.h"
#include "Files/Run/Run_Passes.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/Runner.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Steam/Steam.h"
#include "Files/Timeline/Timeline.h"
#include "Platform/MemoryManager.h"
#include "Win32/MainWindow.h"

#include <chrono>
#include <ctime>

int32_t g_RoomChangeCode = ROOM_CHANGE_NONE;
bool g_RunFlag = false;
bool g_QuitRequested = false;
bool g_StoppedByDebugger = false;
int32_t g_StepCounter = 0;
FrameDrawTime g_FrameDrawTime;

namespace {
// Settles the pass, then tells whether the step must end for a room change.
bool FlushAndCheck()
{
    Run_FlushInstances();
    return g_RoomChangeCode != ROOM_CHANGE_NONE;
}

// Never the run's own clock: a stepped clock moves with every reading.
FrameDrawTime HostTimes()
{
    timespec thread{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
    return {std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count(),
            int64_t(thread.tv_sec) * 1000000000 + thread.tv_nsec};
}

void AddDrawTime(const FrameDrawTime& start)
{
    const FrameDrawTime end = HostTimes();
    g_FrameDrawTime.wallNanoseconds += end.wallNanoseconds - start.wallNanoseconds;
    g_FrameDrawTime.threadNanoseconds += end.threadNanoseconds - start.threadNanoseconds;
}
} // namespace

void Run_FlushInstances()
{
    ProfileScope marker(PROFILE_PASS, PROFILE_UPDATE_ACTIVE_LISTS);
    if (Instance_DestroyedCount() > 0 || Instance_Destroyed().count > 0) Run_RemoveDestroyed();
    if (Run_Room) Run_Room->ApplyActivations();
    else InstanceArray_Empty(&Instance_Activations());
    Instance_FlushObjectChanges();
    Instance_FlushDepthChanges();
    Particle_FlushDepthChanges();
    Particle_FlushDestroyed();
}

namespace {
// The step's passes from the pre-pass to the particles; false when a room change cut it short.
bool UpdatePasses()
{
    OverlayBar bar(0xff0000ff, "Update");
    bool anyTimeline = false, anyPath = false;
    Run_InstancePrePass(&anyTimeline, &anyPath);
    if (Run_Room && g_Version2) Run_Room->UpdateLayers();

    Instance_StepEvents(STEP_BEGIN);
    if (FlushAndCheck()) return false;
    Network_Update();
    Steam_Process();
    if (FlushAndCheck()) return false;
    if (anyTimeline) {
        Run_TimelinePass();
        if (FlushAndCheck()) return false;
    }
    Run_AlarmPass();
    if (FlushAndCheck()) return false;
    Input_KeyboardEvents();
    if (FlushAndCheck()) return false;
    Joystick_DispatchEvents();
    if (FlushAndCheck()) return false;
    Gesture_Update();
    if (FlushAndCheck()) return false;
    Instance_StepEvents(STEP_NORMAL);
    if (FlushAndCheck()) return false;
    const bool physicsStepped = Run_Motion(anyPath);
    if (FlushAndCheck()) return false;
    Run_BoundaryPass();
    if (FlushAndCheck()) return false;
    Async_PumpEvents();
    if (FlushAndCheck()) return false;
    if (!physicsStepped) {
        Collision_EventPass();
        if (FlushAndCheck()) return false;
    }
    Instance_StepEvents(STEP_END);
    if (FlushAndCheck()) return false;
    Particle_UpdateAll();
    return true;
}
} // namespace

void Run_Step()
{
    int64_t now = Clock_GetMicroseconds();
    g_FrameClock.stepDelta = now - g_FrameClock.stepStart;
    g_FrameClock.stepStart = now;

    // No pass runs here, so the event lists that rebuilds replaced can go.
    Object_ReleaseRetiredLists();
    {
        OverlayBar bar(0xff808080, "Garbage Collector");
        GC_Tick();
    }
    g_GPUState.ForceApply();
    Game_ProcessPendingLoad();
    {
        OverlayBar bar(0xff00ff00, "IO&Zobo");
        IO_StartStep();
        Platform_FrameUpdate();
    }
    if (g_Options.freezeWhenInactive && !g_WindowHasFocus) return;
    if (!UpdatePasses()) return;

    {
        OverlayBar bar(0xff00ffff, "Draw");
        Run_RemoveDestroyed();
        if (g_DrawEventsEnabled) {
            const FrameDrawTime drawStart = HostTimes();
            Graphics_DrawScreen();
            AddDrawTime(drawStart);
            Run_FlushInstances();
        }
    }
    OverlayBar bar(0xff008080, "Scroll");
    if (Run_Room) Run_Room->ScrollBackgrounds();
    Run_FlushInstances();
    g_StepCounter++;
}

int32_t Run_Frame()
{
    Scratch_Reset();
    Profiler_StartFrame();
    Memory_FrameStart();

    FrameRate rate = Run_WaitForFrame(&g_FrameClock.syncInterval);
    if (!g_RunFlag) {
        Profiler_EndFrame();
        return 60;
    }
    Run_CountFrame();
    {
        ProfileScope marker(PROFILE_PASS, PROFILE_SOUND_TICK);
        Sound_Tick();
    }
    if (g_StoppedByDebugger) {
        Memory_FrameEnd();
        Profiler_EndFrame();
        Debug_Service();
        return rate.target;
    }

    if (g_DisplayResetCountdown > 1) {
        GR_D3D_ApplyPendingWindowSize();
        g_DisplayResetCountdown--;
    } else if (g_DisplayResetCountdown == 1) {
        Graphics_ApplyDisplayChange();
        g_DisplayResetCountdown = 0;
    }

    g_FrameDrawTime = FrameDrawTime();
    Graphics_StartFrame();
    Profiler_BeforeStep();
    File_HoldSaves();
    Run_Step();
    // The disk's flush stays out of the frame.
    File_HandSavesToWriter();
    Profiler_AfterStep();
    const FrameDrawTime presentStart = HostTimes();
    IO_DrawVirtualKeys();
    // A step cut short by a switch to another room has drawn nothing worth showing.
    Graphics_EndFrame(g_RoomChangeCode < 0 && g_DrawEventsEnabled);
    AddDrawTime(presentStart);

    if (Runner_HasPendingLaunch()) g_RoomChangeCode = -400;
    switch (g_RoomChangeCode) {
    case ROOM_CHANGE_NONE:
        break;
    case ROOM_CHANGE_END_GAME:
    case -400:
        g_RunFlag = false;
        Profiler_EndFrame();
        return 60;
    case ROOM_CHANGE_RESTART:
        Run_EndGame();
        Gamepad_RaiseDiscoveredForAll();
        Run_Init();
        break;
    case ROOM_CHANGE_LOAD_GAME:
        Run_LoadPendingGame();
        break;
    default:
        Run_SwitchRoom(g_RoomChangeCode);
        break;
    }
    Memory_FrameEnd();
    Profiler_EndFrame();
    Debug_Service();
    return rate.target;
}
