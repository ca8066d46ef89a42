// Reads a PATH or a TMLN chunk from arbitrary bytes. Input: one byte whose low bit picks
// the chunk (0 PATH, 1 TMLN), a 32-bit little-endian offset of the chunk body, then the
// whole data file. A damaged chunk must be refused without reading outside the file and
// leave an empty table; a loaded one must answer its queries.
#include "Files/Path/Path.h"
#include "Files/Runner/GameFile.h"
#include "Files/Timeline/Timeline.h"
#include "Platform/MemoryManager.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
void QueryPaths()
{
    for (int32_t i = 0; i < Path_GetCount(); i++) {
        const CPath* path = Path_Get(i);
        if (!path) continue;
        float x, y, speed;
        for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) path->GetPosition(t, &x, &y, &speed);
        (void)Path_FindByName(Path_GetName(i));
    }
}

void QueryTimelines()
{
    for (int32_t i = 0; i < Timeline_GetCount(); i++) {
        CTimeLine* timeline = Timeline_Get(i);
        if (!timeline) continue;
        (void)timeline->FindMoment(10.5);
        (void)timeline->FindMomentBefore(10.5);
        (void)timeline->GetMomentEvent(timeline->GetMomentCount() - 1);
        timeline->AddMomentScript(7, 1);
        timeline->ClearMomentAt(7);
    }
    (void)TimeLine_Prepare();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5 || size > (1u << 20)) return 0;
    const bool timelines = data[0] & 1;
    uint32_t bodyOffset;
    std::memcpy(&bodyOffset, data + 1, 4);
    const size_t fileSize = size - 5;
    if (bodyOffset > fileSize) return 0;
    // An exact-size copy, so that any read past the file is caught.
    auto* file = static_cast<uint8_t*>(Memory_Alloc(uint32_t(fileSize ? fileSize : 1), __FILE__, __LINE__, false));
    if (fileSize) std::memcpy(file, data + 5, fileSize);
    GameFile_Base = file;
    GameFile_Size = uint32_t(fileSize);
    const uint32_t length = uint32_t(fileSize - bodyOffset);
    if (timelines) {
        if (Timeline_Load(file + bodyOffset, length)) QueryTimelines();
        else if (Timeline_GetCount() != 0) std::abort();
        Timeline_FreeAll();
    } else {
        if (Path_Load(file + bodyOffset, length)) QueryPaths();
        else if (Path_GetCount() != 0) std::abort();
        Path_FreeAll();
    }
    GameFile_Base = nullptr;
    GameFile_Size = 0;
    Memory_Free(file);
    return 0;
}
