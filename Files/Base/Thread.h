// CThread: every worker thread of the runtime, with its stop protocol; the main-thread
// mark and the plain sleep.
#pragma once

#include <atomic>
#include <cstdint>

class CMutex;
namespace Host { struct ThreadHandle; }

class CThread;
using ThreadFunction = int32_t (*)(CThread* thread);

class CThread {
public:
    CThread();
    // Waits for a thread that was never waited for, so it cannot outlive its record.
    ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // Priority 0 below normal, 1 normal, 2 time critical; any other value keeps the
    // default. The name is for the reader only.
    bool Start(ThreadFunction function, void* argument, const char* name, int priority);
    static int32_t StartRoutine(CThread* thread);
    // Sets stop requested under the termination lock; the thread's function polls it.
    void RequestStop();
    // 0 once the thread has ended; -1 when there is no thread to wait for.
    int WaitForExit();

    Host::ThreadHandle* handle = nullptr;
    int32_t lastError = 0;
    std::atomic<uint8_t> stopRequested{0};
    std::atomic<uint8_t> running{0};
    void* argument = nullptr;
    ThreadFunction function = nullptr;
    CMutex* termMutex = nullptr;
};

void Thread_Sleep(uint32_t milliseconds);

// The main-thread mark: set once by start-up on the main thread; every other thread,
// CThreads included, starts unmarked.
void Thread_MarkMainThread();
bool Thread_IsMainThread();
