// The timeline table: timelines by index with their names, filled from the TMLN chunk and
// grown by the timeline builtins. A deleted timeline leaves its slot empty; indices never
// move, so an instance's timeline index keeps naming the same timeline.
#include "Files/Timeline/Timeline.h"

#include "Files/Debug/Console.h"
#include "Files/Object/Event.h"
#include "Files/Platform/NamedSlots.h"
#include "Files/Runner/GameFile.h"

namespace {
// Owns the timelines and their names, and the functions below reach them by index through this
// table. Timeline_Load empties it and refills it from the file, checking counts and offsets before
// using them, and any damage empties it again. TimeLine_Prepare then walks the slots and skips the
// empty ones.
CNamedSlots<CTimeLine> g_timelines;

// Returns false so that a caller can report, drop the timelines loaded so far and leave in one
// statement.
bool Fail(const char* what, uint32_t offset)
{
    DebugConsole->Output("TMLN chunk is damaged: %s at offset %u\n", what, offset);
    Timeline_FreeAll();
    return false;
}
} // namespace

void Timeline_Init() { Timeline_FreeAll(); }

bool Timeline_Load(const uint8_t* body, uint32_t length)
{
    Timeline_FreeAll();
    // The start is checked first, since an offset is only meaningful for a body at or after the
    // file base.
    if (!GameFile_Base || body < GameFile_Base) return Fail("chunk outside the file", 0);
    const uint32_t at = GameFile_OffsetOf(body);
    if (!GameFile_HasRange(at, length) || length < 4) return Fail("chunk too short", at);
    const uint32_t count = GameFile_U32(body);
    // After the 4-byte count, each entry offset takes 4 bytes: a length of 24 allows 5 timelines.
    if (count > (length - 4) / 4) return Fail("timeline count too large", at);
    g_timelines.Reset(count);
    for (uint32_t i = 0; i < count; i++) {
        const uint32_t entry = GameFile_U32(body + 4 + i * 4);
        // A zero offset leaves the slot empty but still uses up its index.
        if (!entry) continue;
        auto timeline = std::make_unique<CTimeLine>();
        if (!timeline->LoadFromChunk(entry)) return Fail("timeline entry outside the file", entry);
        // LoadFromChunk has already checked that the entry's 8-byte header, which starts with the
        // name offset, lies in the file.
        const uint32_t nameAt = GameFile_U32(GameFile_Base + entry);
        const char* name = nameAt ? GameFile_TextAt(nameAt) : "";
        if (!name) return Fail("timeline name outside the file", nameAt);
        g_timelines.Set(int32_t(i), std::move(timeline), name);
    }
    return true;
}

bool TimeLine_Prepare()
{
    // Prepare overwrites these globals for each moment, so they are put back even when a timeline
    // fails.
    const int32_t object = g_EventObject, type = g_EventType, number = g_EventNumber;
    bool prepared = true;
    for (int32_t i = 0; prepared && i < Timeline_GetCount(); i++)
        if (CTimeLine* timeline = Timeline_Get(i)) prepared = timeline->Prepare(i);
    g_EventObject = object;
    g_EventType = type;
    g_EventNumber = number;
    return prepared;
}

int32_t Timeline_Add()
{
    // The name is built before the append, so a count of 3 gives "__newtimeline3".
    return g_timelines.Append(std::make_unique<CTimeLine>(), "__newtimeline" + std::to_string(Timeline_GetCount()));
}

bool Timeline_Delete(int32_t index) { return g_timelines.Delete(index); }
CTimeLine* Timeline_Get(int32_t index) { return g_timelines.Get(index); }
bool Timeline_Exists(int32_t index) { return Timeline_Get(index) != nullptr; }
int32_t Timeline_FindByName(const char* name) { return g_timelines.FindByName(name); }
const char* Timeline_GetName(int32_t index) { return g_timelines.GetName(index); }
int32_t Timeline_GetCount() { return g_timelines.Count(); }
int32_t Timeline_CountLive() { return g_timelines.CountLive(); }
void Timeline_FreeAll() { g_timelines.Reset(0); }
