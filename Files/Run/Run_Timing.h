// Frame timing: the rate a frame aims at, the wait before it, refresh matching with
// the display, and the frames-per-second count. Run_GetFrameRate is defined with the
// room switches, in Run_Room.cpp.
#pragma once

#include <cstdint>

class CFrameTimer;

// The rate this frame aims at and how it may be paced.
struct FrameRate {
    int32_t target = 60;
    bool refreshMatch = true; // the display's refresh may pace the frame
    bool noWait = false;      // a free-running frame timer: the frame does not wait
};

struct FrameWait {
    int64_t wait = 0;            // microseconds to sleep, 0..1,000,000
    int32_t presentInterval = 0; // refreshes per presented frame, 0 = at once
};

// What the display side of the timing is; the graphics code sets it.
struct DisplayTiming {
    bool timingWait = true;    // sleep between frames (off with QUORVANE_UNPACED=1)
    bool vsync = true;         // wait for the vertical blank
    bool presentWaits = false; // the device's present blocks on the blank: the display may pace
    float refreshRate = 60.0f; // Hz
    bool overridden = false;   // display_set_timing_method or compositor timing chose the method
};
extern DisplayTiming g_DisplayTiming;

// The wait before a frame that started `elapsed` microseconds after the last one, and
// the present interval; a pure function of its inputs.
FrameWait Run_ComputeFrameWait(const FrameRate& rate, int64_t elapsed, const DisplayTiming& display);

// The game clock that paces frames in frame-timer mode (the version-2 flag).
extern CFrameTimer g_FrameTimer;

// The rate of this frame: the frame timer's in frame-timer mode, else the room's speed
// (at least 1), else 60. Updates the frame timer.
FrameRate Run_GetFrameRate();

// The timing state of the run.
struct FrameClock {
    int64_t lastFrameStart = 0;
    int64_t secondStart = 0;
    int32_t frameCount = 0;
    int32_t fps = 0;      // frames counted in the last whole second
    int64_t stepStart = 0;
    int64_t stepDelta = 0; // delta_time
    int32_t syncInterval = 0; // refreshes per presented frame; the display presents with it
    int32_t frameRate = 60;   // the rate the frame aims at; the display paces to it
};
extern FrameClock g_FrameClock;

// Starts the timing of a run (Run_Start).
void Run_InitTiming();
// The clock reading of this frame, pulled back to `now` when the clock ran backwards.
int64_t Run_FrameNow();
// Waits for the frame's slot; returns the rate it aimed at and the present interval.
FrameRate Run_WaitForFrame(int32_t* presentInterval);
// Counts the frame that starts now into the FPS window.
void Run_CountFrame();
