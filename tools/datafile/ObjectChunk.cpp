// OBJT: object slots, each entry with its physics block by format version and its event lists.
#include "tools/datafile/ChunkBuilder.h"
#include "tools/datafile/ChunkWriters.h"
#include "tools/datafile/DataFile.h"

#include <algorithm>

namespace datafile {

namespace {

constexpr uint32_t kDefaultEventTypes = 15;

// Writes two levels of offsets: one list per event type, then one entry per event, in the order
// the object holds them. A type without events still gets a list, with a count of 0.
void WriteEvents(const Object& o, ChunkBuilder& b)
{
    uint32_t types = o.eventTypeCount;
    // A count set on the object is taken as it is, and events of a type at or past it are not
    // written. Otherwise it is at least 15: a highest type of 8 gives 15, a highest type of 15
    // gives 16.
    if (types == 0) {
        types = kDefaultEventTypes;
        for (const Event& e : o.events)
            types = std::max(types, e.type + 1);
    }
    std::vector<Label> lists;
    b.U32(types);
    for (uint32_t t = 0; t < types; ++t) {
        lists.push_back(b.NewLabel());
        b.Offset(lists.back());
    }
    for (uint32_t t = 0; t < types; ++t) {
        std::vector<const Event*> of;
        for (const Event& e : o.events) {
            if (e.type == t)
                of.push_back(&e);
        }
        b.Bind(lists[t]);
        b.U32(uint32_t(of.size()));
        std::vector<Label> entries;
        for (size_t i = 0; i < of.size(); ++i) {
            entries.push_back(b.NewLabel());
            b.Offset(entries.back());
        }
        for (size_t i = 0; i < of.size(); ++i)
            WriteEventEntry(b, entries[i], of[i]->subtype, of[i]->codeIndex);
    }
}

void WriteObject(const Object& o, unsigned version, ChunkBuilder& b)
{
    b.Text(o.name);
    b.S32(o.sprite);
    b.U32(o.visible);
    b.U32(o.solid);
    b.S32(o.depth);
    b.U32(o.persistent);
    b.S32(o.parent);
    b.S32(o.mask);
    if (version >= 6) {
        b.U32(o.usesPhysics);
        b.U32(o.sensor);
        b.S32(o.shape);
        b.F32(o.density);
        b.F32(o.restitution);
        b.S32(o.collisionGroup);
        b.F32(o.linearDamping);
        b.F32(o.angularDamping);
        b.S32(int32_t(o.points.size()));
        // These three fields go between the point count and the points, so from version 9 on the
        // count does not stand directly before its data.
        if (version >= 9) {
            b.F32(o.friction);
            b.U32(o.awake);
            b.U32(o.kinematic);
        }
        for (const PhysicsPoint& p : o.points) {
            b.F32(p.x);
            b.F32(p.y);
        }
    }
    WriteEvents(o, b);
}

} // namespace

// Binds the label the caller has already written an offset for. The single action record follows
// at once: with the entry at byte 1000, the action starts at 1012 and the code index sits at 1044,
// 48 bytes in all.
void WriteEventEntry(ChunkBuilder& b, Label at, int32_t subtype, int32_t codeIndex)
{
    b.Bind(at);
    b.S32(subtype);
    b.U32(1);
    Label action = b.NewLabel();
    b.Offset(action);
    b.Bind(action);
    // The reader takes only the code index at byte 32 of the action record.
    b.Zeros(32);
    b.S32(codeIndex);
}

void WriteObjectChunk(const DataFile& df, ChunkBuilder& b)
{
    // An empty slot gets a label too, so that slots[i] stays in step with objects[i]; that label
    // is never bound, and its offset word is 0.
    std::vector<Label> slots;
    b.U32(uint32_t(df.objects.size()));
    for (const auto& o : df.objects) {
        slots.push_back(b.NewLabel());
        if (o)
            b.Offset(slots.back());
        else
            b.U32(0);
    }
    for (size_t i = 0; i < df.objects.size(); ++i) {
        if (!df.objects[i])
            continue;
        b.Bind(slots[i]);
        WriteObject(*df.objects[i], df.header.formatVersion, b);
    }
}

} // namespace datafile
