// POSIX back end of the system host: CLOCK_MONOTONIC, clock_nanosleep, pthreads, dlopen.
#include "Host/System/System.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <dlfcn.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <pthread.h>
#include <sched.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace Host {

namespace {
// Answers the program's requests to the operating system: time, sleep, threads, stop signals,
// priorities, random bytes and shared libraries. Reading the time and sleeping both turn first to
// one replaceable clock source, so a test sees the same time through either. A new thread gets its
// entry and argument in a heap record that it frees itself. The stop-signal handler only sets a
// flag at first, which the program has to poll. The main-thread mark and the library error text
// are kept per thread.
IClockSource* g_clockSource = nullptr;
std::atomic<int> g_failThreadStarts{0};
thread_local bool t_isMainThread = false;

struct ThreadStart {
    ThreadEntry entry;
    void* arg;
};

void* ThreadTrampoline(void* raw)
{
    // Copied to the stack and freed before the entry runs, so the record is released even if the
    // entry never returns.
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

void System_SetClockBackEnd(IClockSource* source) { g_clockSource = source; }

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
    // The error comes back as the result, not in errno. A signal leaves the time still to wait in
    // ts, so each retry sleeps only the remainder.
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, &ts) == EINTR) {}
}

ThreadHandle* Thread_Start(ThreadEntry entry, void* arg, int priority, int* errorOut)
{
    // Each call uses up at most one injected failure. A failed exchange reloads left, so the loop
    // ends by claiming a failure or by seeing none left, and concurrent starts cannot take the
    // count below zero.
    for (int left = g_failThreadStarts.load(); left > 0;) {
        if (!g_failThreadStarts.compare_exchange_weak(left, left - 1)) continue;
        if (errorOut) *errorOut = EAGAIN;
        return nullptr;
    }
    auto* start = new ThreadStart{entry, arg};
    auto* handle = new ThreadHandle{};
    int rc = pthread_create(&handle->thread, nullptr, ThreadTrampoline, start);
    if (rc != 0) {
        // No thread was made to free the record, so it is freed here.
        delete start;
        delete handle;
        if (errorOut) *errorOut = rc;
        return nullptr;
    }
    // The thread may already be running or even finished, but its id stays valid until it is
    // joined.
    ApplyPriority(handle->thread, priority);
    return handle;
}

void Thread_Join(ThreadHandle* thread)
{
    if (!thread) return;
    pthread_join(thread->thread, nullptr);
    delete thread;
}

void Thread_InjectStartFailures(int count) { g_failThreadStarts = count; }

void System_MarkMainThread() { t_isMainThread = true; }
bool System_IsMainThread() { return t_isMainThread; }

int64_t Process_Id() { return int64_t(getpid()); }

// An id too large for pid_t is refused, not wrapped: 4294967297 would otherwise be looked up as
// process 1.
bool Process_IsRunning(int64_t id)
{
    // 0 and negative ids name process groups.
    if (id <= 0 || id != int64_t(pid_t(id))) return false;
    // Signal 0 delivers nothing and only checks the target; EPERM means that the process exists
    // but belongs to someone else.
    return kill(pid_t(id), 0) == 0 || errno == EPERM;
}

namespace {
volatile std::sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int signal)
{
    if (g_stopRequested) {
        // The signal is blocked while its own handler runs, so the raised one stays pending and
        // takes the default action once this returns.
        std::signal(signal, SIG_DFL);
        raise(signal);
        return;
    }
    g_stopRequested = 1;
}
} // namespace

void System_HandleStopSignals()
{
    // Installed before SDL starts, which then leaves these signals alone. A signal the
    // program was started ignoring (nohup's hang-up) stays ignored.
    struct sigaction action {};
    // Without SA_RESTART a blocking call may end early with EINTR, which the sleep and random-byte
    // loops here retry.
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
    }
    std::signal(SIGXFSZ, SIG_IGN);
}

bool System_StopRequested() { return g_stopRequested != 0; }

const char* System_GetEnvironment(const char* name)
{
    return name ? std::getenv(name) : nullptr;
}

bool System_IsHeadless()
{
    // Just the exact text 1 counts; a value such as true leaves the answer false.
    const char* value = std::getenv("QUORVANE_HEADLESS");
    return value && std::strcmp(value, "1") == 0;
}

bool System_SetProgramPriority(int processClass, int threadPriority)
{
    // Linux keeps one nice value per thread: the class sets its base, the thread
    // priority moves it. Raising it above normal needs a privilege most users lack.
    static const int kClassNice[] = {19, 0, -5, -10};
    int base = kClassNice[std::clamp(processClass, 0, 3)];
    // High class (-5) with thread priority 15 gives -20; idle class (19) with -15 gives 34, held
    // to 19.
    int nice = std::clamp(base - threadPriority, -20, 19);
    return setpriority(PRIO_PROCESS, id_t(gettid()), nice) == 0;
}

bool System_IsNetworkConnected()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool connected = false;
    for (ifaddrs* at = list; at && !connected; at = at->ifa_next) {
        bool up = (at->ifa_flags & IFF_UP) && (at->ifa_flags & IFF_RUNNING) && !(at->ifa_flags & IFF_LOOPBACK);
        // The list has one entry per address, and an entry without an address has a null ifa_addr,
        // which must be tested before its family.
        connected = up && at->ifa_addr && (at->ifa_addr->sa_family == AF_INET || at->ifa_addr->sa_family == AF_INET6);
    }
    freeifaddrs(list);
    return connected;
}

void System_RandomBytes(void* bytes, size_t count)
{
    auto* at = static_cast<uint8_t*>(bytes);
    while (count > 0) {
        // One call may give fewer bytes than asked, so the loop moves on by what arrived.
        ssize_t got = getrandom(at, count, 0);
        if (got < 0 && errno == EINTR) continue;
        // Without the system's generator there is no unpredictable key to give.
        if (got <= 0) std::abort();
        at += got;
        count -= size_t(got);
    }
}

namespace posix_library {
thread_local std::string g_lastError;
} // namespace posix_library

void* Library_Open(const char* path, int32_t* error)
{
    *error = 0;
    if (!path || path[0] != '/' || !Files_Exists(path)) {
        *error = ENOENT;
        posix_library::g_lastError = "no such file";
        return nullptr;
    }
    // dlopen need not set errno, so a value left by an earlier call must not pass for its error.
    errno = 0;
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        *error = errno ? errno : ENOEXEC;
        // Reading dlerror also clears it, so it is called once and its text copied.
        const char* why = dlerror();
        posix_library::g_lastError = why ? why : "the library cannot be loaded";
    }
    return library;
}

// The text is that of this thread's last failed open; a later success does not clear it, and the
// next failure may invalidate the pointer.
const char* Library_LastError() { return posix_library::g_lastError.c_str(); }

void* Library_Symbol(void* library, const char* name) { return library && name ? dlsym(library, name) : nullptr; }
void Library_Close(void* library) { if (library) dlclose(library); }

} // namespace Host
