// CThread: the start and stop protocol, priorities, the main-thread mark.
#include "Files/Base/Thread.h"

#include "Platform/Mutex.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {
// Runs real threads through CThread and checks its fields before, during and after a run.
// PollUntilStopped reaches its Worker through the thread's argument and counts passes until
// stopRequested is set, while the tests read those counters from their own thread. A Worker is
// declared before the CThread that uses it, so it outlives the thread object.
struct Worker {
    std::atomic<int> polls{0};
    std::atomic<bool> sawMainMark{true};
};

int32_t PollUntilStopped(CThread* thread)
{
    auto* worker = static_cast<Worker*>(thread->argument);
    worker->sawMainMark = Thread_IsMainThread();
    while (!thread->stopRequested) {
        worker->polls++;
        std::this_thread::yield();
    }
    // The 7 differs from the 0 expected of WaitForExit, so the wait's result is not this return
    // value.
    return 7;
}
} // namespace

TEST(ThreadTest, FreshThreadIsClearedWithItsOwnTerminationLock)
{
    CThread thread;
    EXPECT_EQ(thread.handle, nullptr);
    EXPECT_EQ(thread.lastError, 0);
    EXPECT_EQ(thread.stopRequested, 0);
    EXPECT_EQ(thread.running, 0);
    EXPECT_EQ(thread.argument, nullptr);
    EXPECT_EQ(thread.function, nullptr);
    ASSERT_NE(thread.termMutex, nullptr);
    EXPECT_EQ(thread.WaitForExit(), -1);
}

TEST(ThreadTest, StopRequestEndsThePollingFunctionAndWaitReturns)
{
    Thread_MarkMainThread();
    Worker worker;
    CThread thread;
    ASSERT_TRUE(thread.Start(PollUntilStopped, &worker, "Test Thread", 1));
    EXPECT_EQ(thread.running, 1);
    while (worker.polls == 0) std::this_thread::yield();

    thread.RequestStop();
    EXPECT_EQ(thread.WaitForExit(), 0);
    EXPECT_EQ(thread.running, 0);
    EXPECT_EQ(thread.handle, nullptr);
    EXPECT_FALSE(worker.sawMainMark);
    EXPECT_TRUE(Thread_IsMainThread());
}

TEST(ThreadTest, EveryPriorityStartsIncludingUnknownOnes)
{
    for (int priority : {0, 1, 2, 3, -1}) {
        SCOPED_TRACE(priority);
        Worker worker;
        CThread thread;
        // With the flag set before Start, the polling loop ends at its first check, provided Start
        // leaves the flag alone.
        thread.stopRequested = 1;
        EXPECT_TRUE(thread.Start(PollUntilStopped, &worker, "Test Thread", priority));
        EXPECT_EQ(thread.WaitForExit(), 0);
        EXPECT_EQ(thread.running, 0);
        EXPECT_EQ(thread.lastError, 0);
    }
}

TEST(ThreadTest, DestroyingAnUnwaitedThreadWaitsForIt)
{
    std::atomic<bool> finished{false};
    {
        CThread thread;
        thread.Start([](CThread* self) -> int32_t {
            *static_cast<std::atomic<bool>*>(self->argument) = true;
            return 0;
        }, &finished, "Test Thread", 1);
    }
    // The inner block has destroyed the CThread by now; without a wait in its destructor, finished
    // could still be false.
    EXPECT_TRUE(finished);
}
