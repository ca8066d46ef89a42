// A test clock: every read advances it by a fixed step and every sleep by the sleep's
// length, so waits on it end without real time passing. Install with FakeClockScope.
#pragma once

#include "Host/System/SteppedClock.h"

using FakeClock = Host::SteppedClock;

// Installs a clock for the scope's lifetime and restores the real one after.
class FakeClockScope {
public:
    explicit FakeClockScope(FakeClock& clock) { Host::System_SetClockBackEnd(&clock); }
    ~FakeClockScope() { Host::System_SetClockBackEnd(nullptr); }
    FakeClockScope(const FakeClockScope&) = delete;
    FakeClockScope& operator=(const FakeClockScope&) = delete;
};
