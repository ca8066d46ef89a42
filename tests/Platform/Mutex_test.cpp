// CMutex: re-entry by the holder, exclusion between threads, one module lock per slot.
#include "Platform/Mutex.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

// Every verdict that depends on another thread is read after that thread is joined, so plain
// variables can carry results without racing the checks.
TEST(MutexTest, HolderMayReenterAndOthersGetItAfterTheLastUnlock)
{
    CMutex mutex("TestMutex");
    EXPECT_TRUE(mutex.Lock());
    EXPECT_TRUE(mutex.Lock());
    EXPECT_EQ(mutex.Unlock(), 0);
    EXPECT_EQ(mutex.Unlock(), 0);

    bool taken = false;
    std::thread other([&] {
        mutex.Lock();
        taken = true;
        mutex.Unlock();
    });
    // Were the main thread still holding one level of the lock, this join would hang rather than
    // report a failure.
    other.join();
    EXPECT_TRUE(taken);
}

TEST(MutexTest, ContendingThreadsNeverInterleaveInsideTheLock)
{
    CMutex mutex("TestMutex");
    int64_t counter = 0;
    constexpr int kRounds = 20000;
    auto work = [&] {
        for (int i = 0; i < kRounds; i++) {
            CMutexLock outer(&mutex);
            CMutexLock inner(&mutex);
            int64_t seen = counter;
            // Yielding between read and write invites an overlap: without exclusion both threads
            // could read 5 and both store 6, leaving the total under 40000.
            std::this_thread::yield();
            counter = seen + 1;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 2 * kRounds);
}

TEST(MutexTest, RacingFirstUsersShareOneModuleLock)
{
    std::atomic<CMutex*> slot{nullptr};
    std::vector<CMutex*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; i++) threads.emplace_back([&, i] { seen[i] = Mutex_GetOrCreate(slot, "DsMutex"); });
    for (auto& t : threads) t.join();
    for (CMutex* m : seen) EXPECT_EQ(m, slot.load());
    delete slot.load();
}
