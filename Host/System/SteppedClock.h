// A clock that moves only when the main thread reads it, a fixed step each read, and by a
// sleep's length when the main thread sleeps: runs on it repeat exactly, whatever the
// machine's speed. The tests' clock, and the process clock under QUORVANE_STEPPED_CLOCK=1.
#pragma once

#include "Host/System/System.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace Host {

class SteppedClock : public IClockSource {
public:
    // With `mainThreadOnly`, only the main thread moves the time: other threads (an
    // audio device's mixer) read it without stepping and sleep for real, so what the
    // main thread sees does not depend on how often they ran. Without `logSleeps` (a
    // whole run's clock) the sleeps are not kept in `sleeps`.
    explicit SteppedClock(int64_t stepMicroseconds = 1, bool mainThreadOnly = false, bool logSleeps = true)
        : step(stepMicroseconds), mainOnly(mainThreadOnly), logging(logSleeps)
    {
    }

    int64_t NowMicroseconds() override
    {
        if (mainOnly && !System_IsMainThread()) return now.load();
        reads++;
        return now += step;
    }
    void SleepMilliseconds(uint32_t ms) override
    {
        if (mainOnly && !System_IsMainThread()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return;
        }
        if (logging) sleeps.push_back(ms);
        now += int64_t(ms) * 1000;
    }

    // A paced display's next frame: the time moves on by `microseconds`. With `realTime`
    // the frame first waits until as long has passed for real since the last one, so that
    // a window shows the frames at that pace.
    void PassFrame(int64_t microseconds, bool realTime)
    {
        if (realTime) {
            std::this_thread::sleep_until(lastFrame_ + std::chrono::microseconds(microseconds));
            lastFrame_ = std::chrono::steady_clock::now();
        }
        now += microseconds;
    }

    std::atomic<int64_t> now{0};
    int64_t step;
    bool mainOnly;
    bool logging;
    int64_t reads = 0;
    std::vector<uint32_t> sleeps;

private:
    std::chrono::steady_clock::time_point lastFrame_;
};

} // namespace Host
