// PATH and TMLN: path slots with their control points, and timeline slots with their
// moments, whose event entries are laid out as OBJT's.
#include "tools/datafile/ChunkBuilder.h"
#include "tools/datafile/ChunkWriters.h"
#include "tools/datafile/DataFile.h"

namespace datafile {

namespace {
// u32 count, then one offset per slot (0 for an empty one); `entry` writes each filled one.
template <typename T, typename WriteEntry>
void WriteSlots(const std::vector<std::optional<T>>& slots, ChunkBuilder& b, WriteEntry entry)
{
    std::vector<Label> labels;
    b.U32(uint32_t(slots.size()));
    for (const auto& slot : slots) {
        labels.push_back(b.NewLabel());
        if (slot)
            b.Offset(labels.back());
        else
            b.U32(0);
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i])
            continue;
        b.Bind(labels[i]);
        entry(*slots[i]);
    }
}
} // namespace

void WritePathChunk(const DataFile& df, ChunkBuilder& b)
{
    WriteSlots(df.paths, b, [&](const Path& p) {
        b.Text(p.name);
        b.S32(p.kind);
        b.U32(p.closed);
        b.S32(p.precision);
        b.U32(uint32_t(p.points.size()));
        for (const PathPoint& point : p.points) {
            b.F32(point.x);
            b.F32(point.y);
            b.F32(point.speed);
        }
    });
}

void WriteTimelineChunk(const DataFile& df, ChunkBuilder& b)
{
    WriteSlots(df.timelines, b, [&](const Timeline& t) {
        b.Text(t.name);
        b.U32(uint32_t(t.moments.size()));
        std::vector<Label> events;
        for (const TimelineMoment& m : t.moments) {
            b.S32(m.time);
            events.push_back(b.NewLabel());
            b.Offset(events.back());
        }
        for (size_t i = 0; i < t.moments.size(); ++i)
            WriteEventEntry(b, events[i], t.moments[i].time, t.moments[i].codeIndex);
    });
}

} // namespace datafile
