// Frame timing: the wait for a frame's slot and the FPS count.
#include "Files/Run/Run_Timing.h"

#include "Files/Base/Clock.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/DebugOverlay.h"
#include "Files/Debug/Profiler.h"

#include <cmath>

// Sleeps until a frame's slot is due and counts the frames that start in each clock second.
// Run_InitTiming sets up the shared g_FrameClock. Run_WaitForFrame then measures the time since
// lastFrameStart, and Run_ComputeFrameWait turns it into a sleep or a present interval.
// Run_CountFrame stamps the new lastFrameStart, so it belongs after the wait: called before it,
// the elapsed time would be near zero and almost a whole slot would be slept.
DisplayTiming g_DisplayTiming;
FrameClock g_FrameClock;

FrameWait Run_ComputeFrameWait(const FrameRate& rate, int64_t elapsed, const DisplayTiming& display)
{
    FrameWait out;
    if (!rate.noWait) {
        // A target below 1 counts as 1, which keeps the division defined. At 60 the slot is about
        // 16,667 microseconds, so 10,000 elapsed leaves a wait of 6,666.
        int32_t target = rate.target < 1 ? 1 : rate.target;
        float slot = 1000000.0f / float(target);
        float wait = slot - float(elapsed);
        if (wait < 0) wait = 0;
        out.wait = int64_t(wait);
        // Elapsed can be negative once the profiler's overhead is subtracted, which makes the wait
        // longer than the slot; the cap holds it to one second.
        if (out.wait > 1000000) out.wait = 1000000;
    }
    if (!display.timingWait || display.overridden) return out;

    int32_t vsync = display.vsync ? 1 : 0;
    out.presentInterval = vsync;
    // A present that does not wait for the blank (no device, or a window without the
    // wait) cannot pace the frame: the clock does.
    if (rate.refreshMatch && rate.target > 0 && display.presentWaits) {
        double r = double(display.refreshRate) / double(rate.target);
        double n = std::floor(r);
        double f = r - n;
        // Measures the distance to the nearest whole ratio from either side. 59.94 Hz at 60 gives
        // 0.999, so n becomes 1 and f 0.001, a match; 144 at 60 gives 2.4, and f = 0.4 leaves the
        // pacing to the sleep.
        if (f > 1.0 - f) {
            f = 1.0 - f;
            n = std::ceil(r);
        }
        // The display's refresh paces the frame: present blocks on n refreshes.
        if (f < 0.1 && n < 5) {
            out.wait = 0;
            out.presentInterval = int32_t(n) > vsync ? int32_t(n) : vsync;
        }
    }
    return out;
}

void Run_InitTiming()
{
    int64_t now = Clock_GetMicroseconds();
    g_FrameClock.lastFrameStart = now;
    g_FrameClock.secondStart = now;
    g_FrameClock.fps = 0;
    g_FrameClock.frameCount = 0;
    OutputConsole->Output("**********************************.\n");
    OutputConsole->Output("Entering main loop.\n");
    OutputConsole->Output("**********************************.\n");
    g_FrameClock.stepStart = Clock_GetMicroseconds();
}

int64_t Run_FrameNow()
{
    int64_t now = Clock_GetMicroseconds();
    if (g_FrameClock.lastFrameStart > now) g_FrameClock.lastFrameStart = now;
    return now;
}

FrameRate Run_WaitForFrame(int32_t* presentInterval)
{
    int64_t now = Run_FrameNow();
    FrameRate rate = Run_GetFrameRate();
    FrameWait wait = Run_ComputeFrameWait(rate, now - g_FrameClock.lastFrameStart - Profiler_FrameOverhead(),
                                          g_DisplayTiming);
    if (g_DisplayTiming.timingWait) {
        OverlayBar bar(0xff804040, "TimingWait");
        ProfileScope marker(PROFILE_PASS, PROFILE_ROOM_SPEED_SYNC);
        Clock_SleepMicrosecondsWrap(wait.wait);
    }
    if (presentInterval) *presentInterval = wait.presentInterval;
    g_FrameClock.frameRate = rate.target;
    return rate;
}

void Run_CountFrame()
{
    int64_t now = Clock_GetMicroseconds();
    g_FrameClock.lastFrameStart = now;
    if (g_FrameClock.secondStart > now) g_FrameClock.secondStart = now;
    // Compares whole clock seconds, not a span of 1,000,000: a window opened at 1,999,990 closes
    // at 2,000,010. The current frame is counted after the reset, so it falls in the new window.
    if (now / 1000000 > g_FrameClock.secondStart / 1000000) {
        g_FrameClock.fps = g_FrameClock.frameCount;
        g_FrameClock.secondStart = now;
        g_FrameClock.frameCount = 0;
    }
    g_FrameClock.frameCount++;
}
