// A test clock that stands still until the test moves it. Reads return the same time;
// a thread that sleeps on it waits until the test lets the clock run past its wake-up,
// so device and decode threads run in lockstep with the test and never on real time.
#pragma once

#include "Host/System/System.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>

class SteppedClock : public Host::IClockSource {
public:
    int64_t NowMicroseconds() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_now;
    }

    void SleepMilliseconds(uint32_t ms) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        int64_t wake = m_now + int64_t(ms) * 1000;
        m_sleeps++;
        auto entry = m_wakes.insert(wake);
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return wake <= m_limit; });
        m_wakes.erase(entry);
        if (m_now < wake) m_now = wake;
        m_changed.notify_all();
    }

    // Sets the time while no thread sleeps on the clock.
    void Set(int64_t microseconds)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now = microseconds;
        if (m_limit < m_now) m_limit = m_now;
    }

    // Lets the sleeping threads run until the clock reaches `microseconds`; returns once
    // `threads` of them sleep again, each with a wake-up past that time. False when they
    // never do (a thread that is not there): the test fails instead of hanging.
    bool RunUntil(int64_t microseconds, size_t threads = 1)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_limit = microseconds;
        m_changed.notify_all();
        return m_changed.wait_for(lock, std::chrono::seconds(60),
                                  [&] { return m_wakes.size() >= threads && *m_wakes.begin() > m_limit; });
    }

    // Every sleep returns at once from now on (before a device thread is joined).
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_limit = INT64_MAX;
        m_changed.notify_all();
    }

    // How many sleeps have begun.
    int Sleeps()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sleeps;
    }

    int Sleepers()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return int(m_wakes.size());
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int64_t m_now = 0;
    int64_t m_limit = 0;
    int m_sleeps = 0;
    std::multiset<int64_t> m_wakes; // one per sleeping thread
};
