// A test clock: every read advances it by a fixed step and every sleep by the sleep's
// length, so waits on it end without real time passing. Install with FakeClockScope.
#pragma once

#include "Host/System/System.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

class FakeClock : public Host::IClockSource {
public:
    // With `mainThreadOnly`, only the main thread moves the time: other threads (an
    // audio device's mixer) read it without stepping and sleep for real, so what the
    // main thread sees does not depend on how often they ran.
    explicit FakeClock(int64_t stepMicroseconds = 1, bool mainThreadOnly = false)
        : step(stepMicroseconds), mainOnly(mainThreadOnly)
    {
    }

    int64_t NowMicroseconds() override
    {
        if (mainOnly && !Host::System_IsMainThread()) return now.load();
        reads++;
        return now += step;
    }
    void SleepMilliseconds(uint32_t ms) override
    {
        if (mainOnly && !Host::System_IsMainThread()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return;
        }
        sleeps.push_back(ms);
        now += int64_t(ms) * 1000;
    }

    std::atomic<int64_t> now{0};
    int64_t step;
    bool mainOnly;
    int64_t reads = 0;
    std::vector<uint32_t> sleeps;
};

// Installs a clock for the scope's lifetime and restores the real one after.
class FakeClockScope {
public:
    explicit FakeClockScope(FakeClock& clock) { Host::System_SetClockSource(&clock); }
    ~FakeClockScope() { Host::System_SetClockSource(nullptr); }
    FakeClockScope(const FakeClockScope&) = delete;
    FakeClockScope& operator=(const FakeClockScope&) = delete;
};
