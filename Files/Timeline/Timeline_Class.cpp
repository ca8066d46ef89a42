// A timeline: its moments in ascending order of time, each with the event or script it
// runs.
#include "Files/Timeline/Timeline.h"

#include "Files/Code/Code.h"
#include "Files/Object/Event.h"
#include "Files/Object/Object.h"
#include "Files/Runner/GameFile.h"

#include <algorithm>

namespace {
// Keeps a timeline as two parallel vectors, ascending times and action words, which must change
// together. A word is either a pointer to an event the timeline owns or a script index tagged in
// bit 0, which is clear in an aligned pointer; script 5 is stored as 11. Removed or replaced
// actions go through FreeAction, which deletes an event or, while retiring is on, parks it in
// g_retired until Timeline_RetireEvents(false).
bool IsScript(uintptr_t word) { return (word & 1) != 0; }

// While the pass runs moments, a moment may clear, replace or delete the event that is
// running it: such events are freed once the pass is over.
bool g_retiring = false;
std::vector<CEvent*> g_retired;

// The code object is deleted separately and first, because its pointer is read from the event.
void DeleteEvent(CEvent* event)
{
    delete event->m_code;
    delete event;
}
} // namespace

void Timeline_RetireEvents(bool on)
{
    g_retiring = on;
    if (on) return;
    for (CEvent* event : g_retired) DeleteEvent(event);
    g_retired.clear();
}

CTimeLine::~CTimeLine() { Clear(); }

void CTimeLine::FreeAction(uintptr_t word)
{
    // Scripts are plain indices and own nothing. Script 0 is stored as 1, so it is not mistaken
    // for the empty word 0.
    if (!word || IsScript(word)) return;
    auto* event = reinterpret_cast<CEvent*>(word);
    if (g_retiring) g_retired.push_back(event);
    else DeleteEvent(event);
}

bool CTimeLine::LoadFromChunk(uint32_t entryOffset)
{
    Clear();
    if (!GameFile_HasRange(entryOffset, 8)) return false;
    const uint8_t* entry = GameFile_Base + entryOffset;
    const uint32_t count = GameFile_U32(entry + 4);
    // Dividing the remaining bytes avoids the 32-bit overflow that count * 8 could have, and
    // limits the reserves below. With 40 bytes after the 8-byte header, at most 5 moments are
    // accepted.
    if (count > (GameFile_Size - entryOffset - 8) / 8) return false;
    m_times.reserve(count);
    m_events.reserve(count);
    for (uint32_t i = 0; i < count; i++) {
        const uint8_t* moment = entry + 8 + i * 8;
        auto* event = new CEvent();
        int32_t subtype = 0;
        if (!event->LoadFromChunk(GameFile_U32(moment + 4), &subtype)) {
            // This event is not in m_events yet, so Clear would miss it; Clear then frees those
            // loaded before it.
            DeleteEvent(event);
            Clear();
            return false;
        }
        // Moments keep the file's order, and the binary searches below need that order to be
        // ascending.
        m_times.push_back(int32_t(GameFile_U32(moment)));
        m_events.push_back(reinterpret_cast<uintptr_t>(event));
    }
    return true;
}

void CTimeLine::Clear()
{
    for (uintptr_t word : m_events) FreeAction(word);
    m_events.clear();
    m_times.clear();
}

bool CTimeLine::Prepare(int32_t index)
{
    for (size_t i = 0; i < m_times.size(); i++) {
        g_EventObject = index;
        g_EventType = EVENT_TIMELINE;
        g_EventNumber = m_times[i];
        // Only events record their timeline index as owner; a script word is no pointer and must
        // not be followed.
        if (!IsScript(m_events[i]) && m_events[i]) reinterpret_cast<CEvent*>(m_events[i])->m_owner = index;
    }
    return true;
}

void CTimeLine::AddMomentScript(int32_t time, int32_t script)
{
    // After the last moment whose time is not above `time`.
    const auto at = std::upper_bound(m_times.begin(), m_times.end(), time);
    // With times 10, 20, 30, adding 20 finds 20 just before the insertion point and stops, while
    // adding 25 goes in at index 2.
    if (at != m_times.begin() && at[-1] == time) return;
    // Computed before the insert, which may invalidate the iterator.
    const auto position = at - m_times.begin();
    m_times.insert(at, time);
    m_events.insert(m_events.begin() + position, ScriptWord(script));
}

void CTimeLine::SetMomentScript(int32_t time, int32_t script)
{
    const int32_t index = FindMomentExact(time);
    if (index < 0) return;
    FreeAction(m_events[size_t(index)]);
    m_events[size_t(index)] = ScriptWord(script);
}

void CTimeLine::ClearMomentAt(int32_t time)
{
    const int32_t index = FindMomentExact(time);
    if (index < 0) return;
    FreeAction(m_events[size_t(index)]);
    m_events.erase(m_events.begin() + index);
    m_times.erase(m_times.begin() + index);
}

int32_t CTimeLine::FindMomentExact(int32_t time) const
{
    const auto at = std::find(m_times.begin(), m_times.end(), time);
    return at == m_times.end() ? -1 : int32_t(at - m_times.begin());
}

int32_t CTimeLine::FindMoment(double position) const
{
    // With times 10, 20, 30, position 20 gives 1, 20.5 gives 2 and 31 gives 3, the count.
    const auto at = std::lower_bound(m_times.begin(), m_times.end(), position,
                                     [](int32_t time, double p) { return double(time) < p; });
    return int32_t(at - m_times.begin());
}

int32_t CTimeLine::FindMomentBefore(double position) const
{
    // With times 10, 20, 30, position 20 gives 1 and 9.5 gives -1.
    const auto at = std::upper_bound(m_times.begin(), m_times.end(), position,
                                     [](double p, int32_t time) { return p < double(time); });
    return int32_t(at - m_times.begin()) - 1;
}

uintptr_t CTimeLine::GetMomentEvent(int32_t index) const
{
    return index >= 0 && index < GetMomentCount() ? m_events[size_t(index)] : 0;
}

int32_t CTimeLine::GetMomentTime(int32_t index) const
{
    return index >= 0 && index < GetMomentCount() ? m_times[size_t(index)] : 0;
}
