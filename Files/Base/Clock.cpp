// The clock over the system host's monotonic time; the sleep's coarse wait is the host sleep.
#include "Files/Base/Clock.h"

#include "Host/System/System.h"

#include <atomic>

namespace {
constexpr int64_t kMaxSleepMicroseconds = 3000000;

std::atomic<int64_t> g_clockStart{0};
std::atomic<int32_t> g_sleepMargin{10};
std::atomic<Clock_PumpHook> g_pumpHook{nullptr};
} // namespace

void Clock_Init() { g_clockStart = Host::System_MonotonicMicroseconds(); }

int64_t Clock_GetMicroseconds() { return Host::System_MonotonicMicroseconds() - g_clockStart; }

int64_t Clock_GetStartReading() { return g_clockStart; }

void Clock_SleepMicroseconds(int64_t microseconds)
{
    if (microseconds <= 0) return;
    if (microseconds > kMaxSleepMicroseconds) microseconds = kMaxSleepMicroseconds;

    int64_t start = Clock_GetMicroseconds();
    int64_t end = start + microseconds;

    // A negative margin would make the coarse wait overshoot the request (by up to
    // weeks for a wild display_set_sleep_margin value), so it leaves no margin instead.
    int64_t margin = g_sleepMargin.load();
    if (margin < 0) margin = 0;
    int64_t coarse = (microseconds - margin * 1000) / 1000;
    if (coarse > 0) Host::System_SleepMilliseconds(uint32_t(coarse));

    bool pump = Host::System_IsMainThread();
    int64_t now;
    do {
        Clock_PumpHook hook = g_pumpHook.load();
        if (pump && hook) hook();
        now = Clock_GetMicroseconds();
    } while (start <= now && now < end);
}

void Clock_SleepMicrosecondsWrap(int64_t microseconds) { Clock_SleepMicroseconds(microseconds); }

void Clock_SetPumpHook(Clock_PumpHook hook) { g_pumpHook = hook; }

void Clock_SetSleepMargin(int32_t milliseconds) { g_sleepMargin = milliseconds; }

void Clock_SetSleepMarginFromOptionsIni(int32_t milliseconds)
{
    g_sleepMargin = milliseconds > 0 ? milliseconds : 0;
}

int32_t Clock_GetSleepMargin() { return g_sleepMargin; }

std::optional<std::string> Env_GetVariable(const char* name)
{
    // The host environment is already UTF-8 bytes; no wide round trip is needed.
    const char* value = name ? Host::System_GetEnvironment(name) : nullptr;
    if (!value) return std::nullopt;
    return std::string(value);
}
