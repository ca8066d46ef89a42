// The profiler: begin and end markers around the runtime's passes, builtin calls and
// code-entry runs build a call tree with call counts and times; the tree is dumped as a
// text report ("-profiledump") or sent frame by frame to the debugger link. Every marker
// site tests g_ProfilingActive first, so an inactive profiler costs one test.
#pragma once

#include <cstdint>

class IBuffer;

// Marker kinds.
enum : uint32_t { PROFILE_BUILTIN = 0, PROFILE_CODE = 1, PROFILE_PASS = 6 };

// Pass ids of kind 6.
enum : uint32_t {
    PROFILE_HANDLE_COLLISION = 0,
    PROFILE_COLLISION_INSTANCE = 1,
    PROFILE_COMPUTE_BOUNDING_BOX = 2,
    PROFILE_PRECISE_COLLISION = 3,
    PROFILE_HANDLE_STEP = 4,
    PROFILE_INSTANCE_MOVEMENT = 5,
    PROFILE_PHYSICS_WORLD_UPDATE = 6,
    PROFILE_UPDATE_ACTIVE_LISTS = 7,
    PROFILE_HANDLE_ALARM = 8,
    PROFILE_HANDLE_MOUSE = 9,
    PROFILE_HANDLE_OTHER = 10,
    PROFILE_PARTICLES = 11,
    PROFILE_DRAW_ROOM = 12,
    PROFILE_DRAW_THE_ROOM = 13,
    PROFILE_GRAPHICS_FLUSH = 14,
    PROFILE_SPRITE_DRAW = 15,
    PROFILE_SPRITE_DRAW_SIMPLE = 16,
    PROFILE_SOUND_TICK = 17,
    PROFILE_PROCESS_MESSAGES = 18,
    PROFILE_MAINLOOP = 19,
    PROFILE_ROOM_SPEED_SYNC = 20,
    PROFILE_DO_A_STEP = 21,
    PROFILE_ROUND_TRIP = 22,
    PROFILE_PROFILE_CODE = 23,
    PROFILE_TICK_DEBUGGER = 24,
    PROFILE_START_FRAME = 25,
    PROFILE_END_FRAME = 26,
};

// Set while the profiler records this frame: the marker sites call it only then.
extern bool g_ProfilingActive;

// Starts the profiler (a debug-build data file only): with a dump path the report goes
// there every `interval` seconds (0: only at the end); without one the frames are kept
// for the debugger link.
void Profiler_Start(const char* dumpPath, int32_t interval);
bool Profiler_IsStarted();
void Profiler_Begin(uint32_t kind, uint32_t id);
void Profiler_End();
void Profiler_StartFrame();
void Profiler_EndFrame();
void Profiler_BeforeStep();
void Profiler_AfterStep();
// The profiler's own time in the last frame, which the frame wait leaves out.
int64_t Profiler_FrameOverhead();
void Profiler_SetRecording(bool on);
void Profiler_SetPaused(bool on);
void Profiler_Dump();
void Profiler_DumpAtExit();
void Profiler_WriteFrameData(IBuffer* buffer);
void Profiler_Stop();

// A marker pair for a scope, behind the active flag.
class ProfileScope {
public:
    ProfileScope(uint32_t kind, uint32_t id) : m_on(g_ProfilingActive)
    {
        if (m_on) Profiler_Begin(kind, id);
    }
    ~ProfileScope()
    {
        if (m_on) Profiler_End();
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    bool m_on;
};
