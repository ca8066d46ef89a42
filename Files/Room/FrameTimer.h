// The game clock: total running time in microseconds, advanced once a frame, either by
// whole frames of a target rate or by the real time between frames.
#pragma once

#include <cstdint>

// The fastest target rate: a frame a microsecond, the clock's step.
constexpr double kFrameTimerMaxFPS = 1000000;

class CFrameTimer {
public:
    void Reset();
    // A rate of 0 or less makes the clock free-running.
    void SetFPS(double rate);
    void Update();
    double GetFPS() const;

    int64_t m_total = 0;
    int64_t m_lastStamp = 0;
    bool m_paused = false;
    double m_targetFPS = 0;
    int64_t m_lastFrame = 0;
};
