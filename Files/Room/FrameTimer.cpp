// The game clock.
#include "Files/Room/FrameTimer.h"

#include "Files/Base/Clock.h"

#include <algorithm>

void CFrameTimer::Reset()
{
    m_total = 0;
    m_lastStamp = m_targetFPS > 0 ? Clock_GetMicroseconds() : 0;
    m_lastFrame = 0;
    m_paused = false;
}

void CFrameTimer::SetFPS(double rate)
{
    // NaN is no target.
    m_targetFPS = rate == rate ? std::min(rate, kFrameTimerMaxFPS) : 0;
    Reset();
}

void CFrameTimer::Update()
{
    // With a target rate the clock moves by whole frames, whatever the real time did.
    int64_t now;
    if (m_targetFPS > 0) {
        // A tiny rate would overflow the frame length; an hour a frame is slow enough.
        const double frame = std::min(1000000.0 / m_targetFPS, 3600.0 * 1000000.0);
        now = m_lastStamp + int64_t(frame);
    } else {
        now = Clock_GetMicroseconds();
    }
    m_lastFrame = now - m_lastStamp;
    if (!m_paused)
        m_total += m_lastFrame;
    m_lastStamp = now;
}

double CFrameTimer::GetFPS() const
{
    if (m_targetFPS > 0)
        return m_targetFPS;
    if (m_lastFrame > 0)
        return 1000000.0 / double(m_lastFrame);
    return 30;
}
