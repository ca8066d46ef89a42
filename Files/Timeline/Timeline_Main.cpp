// The timeline table: timelines by index with their names, filled from the TMLN chunk and
// grown by the timeline builtins. A deleted timeline leaves its slot empty; indices never
// move, so an instance's timeline index keeps naming the same timeline.
#include "Files/Timeline/Timeline.h"

#include "Files/Debug/Console.h"
#include "Files/Object/Event.h"
#include "Files/Runner/GameFile.h"

#include <memory>
#include <string>

namespace {
struct TimelineSlot {
    std::unique_ptr<CTimeLine> timeline;
    std::string name;
};
std::vector<TimelineSlot> g_timelines;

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
    if (!GameFile_Base || body < GameFile_Base) return Fail("chunk outside the file", 0);
    const uint32_t at = GameFile_OffsetOf(body);
    if (!GameFile_HasRange(at, length) || length < 4) return Fail("chunk too short", at);
    const uint32_t count = GameFile_U32(body);
    if (count > (length - 4) / 4) return Fail("timeline count too large", at);
    g_timelines.resize(count);
    for (uint32_t i = 0; i < count; i++) {
        const uint32_t entry = GameFile_U32(body + 4 + i * 4);
        if (!entry) continue;
        auto timeline = std::make_unique<CTimeLine>();
        if (!timeline->LoadFromChunk(entry)) return Fail("timeline entry outside the file", entry);
        const uint32_t nameAt = GameFile_U32(GameFile_Base + entry);
        const char* name = nameAt ? GameFile_TextAt(nameAt) : "";
        if (!name) return Fail("timeline name outside the file", nameAt);
        g_timelines[i] = {std::move(timeline), name};
    }
    return true;
}

bool TimeLine_Prepare()
{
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
    const int32_t index = Timeline_GetCount();
    g_timelines.push_back({std::make_unique<CTimeLine>(), "__newtimeline" + std::to_string(index)});
    return index;
}

bool Timeline_Delete(int32_t index)
{
    if (!Timeline_Exists(index)) return false;
    g_timelines[size_t(index)] = TimelineSlot();
    return true;
}

CTimeLine* Timeline_Get(int32_t index)
{
    if (index < 0 || index >= Timeline_GetCount()) return nullptr;
    return g_timelines[size_t(index)].timeline.get();
}

bool Timeline_Exists(int32_t index) { return Timeline_Get(index) != nullptr; }

int32_t Timeline_FindByName(const char* name)
{
    if (!name) return -1;
    for (size_t i = 0; i < g_timelines.size(); i++)
        if (g_timelines[i].timeline && g_timelines[i].name == name) return int32_t(i);
    return -1;
}

const char* Timeline_GetName(int32_t index)
{
    return Timeline_Exists(index) ? g_timelines[size_t(index)].name.c_str() : "<undefined>";
}

int32_t Timeline_GetCount() { return int32_t(g_timelines.size()); }

int32_t Timeline_CountLive()
{
    int32_t live = 0;
    for (const TimelineSlot& slot : g_timelines) live += slot.timeline ? 1 : 0;
    return live;
}

void Timeline_FreeAll()
{
    g_timelines.clear();
    g_timelines.shrink_to_fit();
}
