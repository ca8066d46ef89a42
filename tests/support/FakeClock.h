// A test clock: every read advances it by a fixed step and every sleep by the sleep's
// length, so waits on it end without real time passing. Install with FakeClockScope.
#pragma once

#include "Host/System/System.h"

#include <cstdint>
#include <vector>

class FakeClock : public Host::IClockSource {
public:
    explicit FakeClock(int64_t stepMicroseconds = 1) : step(stepMicroseconds) {}

    int64_t NowMicroseconds() override
    {
        now += step;
        reads++;
        return now;
    }
    void SleepMilliseconds(uint32_t ms) override
    {
        sleeps.push_back(ms);
        now += int64_t(ms) * 1000;
    }

    int64_t now = 0;
    int64_t step;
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
