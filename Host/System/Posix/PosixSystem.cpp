// POSIX back end of the system host: CLOCK_MONOTONIC, clock_nanosleep, pthreads, dlopen.
#include "Host/System/System.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <time.h>

namespace Host {

namespace {
IClockSource* g_clockSource = nullptr;
thread_local bool t_isMainThread = false;

struct ThreadStart {
    ThreadEntry entry;
    void* arg;
};

void* ThreadTrampoline(void* raw)
{
    ThreadStart start = *static_cast<ThreadStart*>(raw);
    delete static_cast<ThreadStart*>(raw);
    start.entry(start.arg);
    return nullptr;
}

// Linux gives unprivileged threads only the nice value to play with; a refused change
// keeps the default, as an unknown priority does.
void ApplyPriority(pthread_t thread, int priority)
{
    int policy = 0;
    sched_param param{};
    switch (priority) {
    case 0: policy = SCHED_IDLE; break;
    case 1: return;
    case 2:
        policy = SCHED_FIFO;
        param.sched_priority = sched_get_priority_max(SCHED_FIFO);
        break;
    default: return;
    }
    pthread_setschedparam(thread, policy, &param);
}
} // namespace

struct ThreadHandle {
    pthread_t thread;
};

void System_SetClockSource(IClockSource* source) { g_clockSource = source; }

int64_t System_MonotonicMicroseconds()
{
    if (g_clockSource) return g_clockSource->NowMicroseconds();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void System_SleepMilliseconds(uint32_t ms)
{
    if (g_clockSource) {
        g_clockSource->SleepMilliseconds(ms);
        return;
    }
    timespec ts{};
    ts.tv_sec = ms / 1000;
    ts.tv_nsec = long(ms % 1000) * 1000000L;
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, &ts) == EINTR) {}
}

ThreadHandle* Thread_Start(ThreadEntry entry, void* arg, int priority, int* errorOut)
{
    auto* start = new ThreadStart{entry, arg};
    auto* handle = new ThreadHandle{};
    int rc = pthread_create(&handle->thread, nullptr, ThreadTrampoline, start);
    if (rc != 0) {
        delete start;
        delete handle;
        if (errorOut) *errorOut = rc;
        return nullptr;
    }
    ApplyPriority(handle->thread, priority);
    return handle;
}

void Thread_Join(ThreadHandle* thread)
{
    if (!thread) return;
    pthread_join(thread->thread, nullptr);
    delete thread;
}

void System_MarkMainThread() { t_isMainThread = true; }
bool System_IsMainThread() { return t_isMainThread; }

const char* System_GetEnvironment(const char* name)
{
    return name ? std::getenv(name) : nullptr;
}

bool System_IsHeadless()
{
    const char* value = std::getenv("QUORVANE_HEADLESS");
    return value && std::strcmp(value, "1") == 0;
}

void* Library_Open(const char* path) { return path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr; }
void* Library_Symbol(void* library, const char* name) { return library && name ? dlsym(library, name) : nullptr; }
void Library_Close(void* library) { if (library) dlclose(library); }

} // namespace Host
