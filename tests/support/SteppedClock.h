// A test clock that stands still until the test moves it. Reads return the same time;
// a thread that sleeps on it waits until the test lets the clock run past its wake-up,
// so a device thread runs in lockstep with the test and never on real time.
#pragma once

#include "Host/System/System.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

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
        m_sleepers++;
        m_wake = wake;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return wake <= m_limit; });
        m_sleepers--;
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

    // Lets the sleeping thread run until the clock reaches `microseconds`; returns once
    // it sleeps again with a wake-up past that time.
    void RunUntil(int64_t microseconds)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_limit = microseconds;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_sleepers > 0 && m_wake > m_limit; });
    }

    // Every sleep returns at once from now on (before a device thread is joined).
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_limit = INT64_MAX;
        m_changed.notify_all();
    }

    int Sleepers()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sleepers;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int64_t m_now = 0;
    int64_t m_limit = 0;
    int64_t m_wake = 0;
    int m_sleepers = 0;
};
