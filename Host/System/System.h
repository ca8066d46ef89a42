// Host services of the operating system: the monotonic clock and sleeps, threads,
// the environment and run-time libraries. One POSIX back end; tests may inject a clock.
#pragma once

#include <cstdint>

namespace Host {

// A clock that tests install in place of the real one. Sleeping on it advances it,
// so nothing in a test waits on real time.
class IClockSource {
public:
    virtual ~IClockSource() = default;
    virtual int64_t NowMicroseconds() = 0;
    virtual void SleepMilliseconds(uint32_t ms) = 0;
};

// Installs a clock source (null restores the real clock). Not thread-safe: set it
// before any thread reads the clock.
void System_SetClockSource(IClockSource* source);

// Monotonic microseconds from an arbitrary origin.
int64_t System_MonotonicMicroseconds();

// Blocks the calling thread for at least the given milliseconds.
void System_SleepMilliseconds(uint32_t ms);

// Threads: started running at once; priority 0 below normal, 1 normal, 2 time critical,
// anything else leaves the default. The start fails with an errno-style code.
struct ThreadHandle;
using ThreadEntry = void (*)(void* arg);
ThreadHandle* Thread_Start(ThreadEntry entry, void* arg, int priority, int* errorOut);
// Waits without time limit for the thread to end and releases the handle.
void Thread_Join(ThreadHandle* thread);
// True on the thread that called System_MarkMainThread.
void System_MarkMainThread();
bool System_IsMainThread();

// The value of an environment variable as UTF-8, or null when it is not set.
// The pointer stays valid until the variable changes.
const char* System_GetEnvironment(const char* name);

// True when QUORVANE_HEADLESS=1 is set: no window, no dialogs, null devices.
bool System_IsHeadless();

// Run-time libraries; null on failure.
void* Library_Open(const char* path);
void* Library_Symbol(void* library, const char* name);
void Library_Close(void* library);

} // namespace Host
