// Timelines: moments in ascending order of time, each an event read from the data file
// or a script; the table of timelines by index; and the pass that runs the moments of
// the instances' timelines.
#pragma once

#include <cstdint>
#include <vector>

class CTimeLine {
public:
    CTimeLine() = default;
    virtual ~CTimeLine();
    CTimeLine(const CTimeLine&) = delete;
    CTimeLine& operator=(const CTimeLine&) = delete;

    // A moment's action: a CEvent*, or a script index shifted left by one with bit 0 set.
    static uintptr_t ScriptWord(int32_t script) { return uintptr_t(uint32_t(script)) << 1 | 1; }

    // Reads a TMLN entry at a file offset; false when it does not lie inside the file.
    bool LoadFromChunk(uint32_t entryOffset);
    void Clear();
    // Names the running location for error reports while each moment is prepared.
    bool Prepare(int32_t index);
    // Inserts (time, script) after the last moment with a lower time; nothing when a
    // moment of that time exists.
    void AddMomentScript(int32_t time, int32_t script);
    // The moment of exactly that time runs the script from now on; nothing when none.
    void SetMomentScript(int32_t time, int32_t script);
    // Removes the moment of exactly that time; nothing when none.
    void ClearMomentAt(int32_t time);

    int32_t FindMomentExact(int32_t time) const;
    // The first moment whose time is at least `position` (the count when none).
    int32_t FindMoment(double position) const;
    // The last moment whose time is at most `position` (-1 when none).
    int32_t FindMomentBefore(double position) const;
    int32_t GetMomentCount() const { return int32_t(m_times.size()); }
    // 0 outside the range.
    uintptr_t GetMomentEvent(int32_t index) const;
    int32_t GetMomentTime(int32_t index) const;

private:
    void FreeAction(uintptr_t word);

    std::vector<uintptr_t> m_events;
    std::vector<int32_t> m_times;
};

// ---- the table ----

void Timeline_Init();
// The TMLN chunk; false, with the reason on the debug console, for a damaged chunk (the
// table is then empty).
bool Timeline_Load(const uint8_t* body, uint32_t length);
// Prepares every timeline's moments; false when one fails.
bool TimeLine_Prepare();
// A new empty timeline named "__newtimeline<index>"; its index.
int32_t Timeline_Add();
// Deletes the timeline and leaves its slot empty, so that instances running a later one
// keep it; false for a missing timeline.
bool Timeline_Delete(int32_t index);
CTimeLine* Timeline_Get(int32_t index);
bool Timeline_Exists(int32_t index);
int32_t Timeline_FindByName(const char* name);
// "<undefined>" for a missing timeline.
const char* Timeline_GetName(int32_t index);
int32_t Timeline_GetCount();
int32_t Timeline_CountLive();
void Timeline_FreeAll();

// While on, events freed by timeline changes are kept until it is switched off (the
// pass runs moments whose events may be changed under them).
void Timeline_RetireEvents(bool on);

// Advances the running timelines of the room's active instances and runs the moments
// they pass.
void Run_TimelinePass();
