// CThread over the system host's threads.
#include "Files/Base/Thread.h"

#include "Host/System/System.h"
#include "Platform/Mutex.h"

namespace {
// Fits StartRoutine to the entry the host calls; the thread function's result is dropped here.
void ThreadEntry(void* raw) { CThread::StartRoutine(static_cast<CThread*>(raw)); }
} // namespace

CThread::CThread() : termMutex(new CMutex("TermMutex")) {}

CThread::~CThread()
{
    // The wait comes before the delete, since a running thread may still use the mutex. No stop is
    // requested here, so this blocks until the function returns by itself.
    WaitForExit();
    delete termMutex;
}

bool CThread::Start(ThreadFunction threadFunction, void* threadArgument, const char* name, int priority)
{
    (void)name;
    // The record is filled in before the host starts the thread, because StartRoutine reads the
    // function at once, and a quick thread's running = 0 must not be overwritten.
    function = threadFunction;
    argument = threadArgument;
    running = 1;
    int error = 0;
    handle = Host::Thread_Start(ThreadEntry, this, priority, &error);
    if (!handle) {
        lastError = error;
        running = 0;
        return false;
    }
    return true;
}

int32_t CThread::StartRoutine(CThread* thread)
{
    // A new thread carries no main-thread mark, so there is nothing to clear.
    int32_t result = thread->function(thread);
    thread->running = 0;
    return result;
}

void CThread::RequestStop()
{
    CMutexLock lock(termMutex);
    stopRequested = 1;
}

int CThread::WaitForExit()
{
    if (!handle) return -1;
    Host::Thread_Join(handle);
    // Cleared so that a second wait returns -1 instead of joining the same thread again.
    handle = nullptr;
    return 0;
}

void Thread_Sleep(uint32_t milliseconds) { Host::System_SleepMilliseconds(milliseconds); }

void Thread_MarkMainThread() { Host::System_MarkMainThread(); }
bool Thread_IsMainThread() { return Host::System_IsMainThread(); }
