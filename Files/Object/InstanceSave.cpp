// The saved-game record of one instance.
#include "Files/Object/Instance.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Buffer/SavedRecord.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Object/Object.h"
#include "Files/Variable/VariableInternal.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace {
// The number travels through the buffer's own scratch value as a real, and `type` tells Write
// which form to store. A double holds every 32-bit integer and every float exactly, so the detour
// loses nothing.
void Put(IBuffer* buffer, int type, double number)
{
    ScriptValue_SetReal(&buffer->m_scratch, number);
    buffer->Write(type, &buffer->m_scratch);
}
void PutS32(IBuffer* b, int32_t v) { Put(b, buffer_s32, v); }
void PutU32(IBuffer* b, uint32_t v) { Put(b, buffer_u32, v); }
void PutF32(IBuffer* b, float v) { Put(b, buffer_f32, v); }

using Reader = SavedRecordReader;

// Everything of the record, read before anything of the instance changes.
struct Saved {
    int32_t id;
    uint32_t flags;
    int32_t objectIndex, spriteIndex;
    float image[6]; // index, speed, xscale, yscale, angle, alpha
    uint32_t blend;
    int32_t mask;
    float depth;
    float motion[13]; // x, y, xstart, ystart, xprevious, yprevious, direction, speed, friction,
                      // gravity_direction, gravity, hspeed, vspeed
    int32_t box[4];   // left, right, top, bottom
    int32_t persistent;
    int32_t alarm[INSTANCE_ALARM_COUNT];
    bool hasPath;
    InstancePathTimeline path;
    int32_t layer;
    std::vector<ScriptValue> values;
};

// Lets go of what each value holds before the vector drops the entries. LoadState calls it on the
// failure path as well as at the end.
void ReleaseValues(std::vector<ScriptValue>& values)
{
    for (ScriptValue& v : values) ScriptValue_Release(&v);
    values.clear();
}
} // namespace

// The record has no field names or tags: its meaning lies in the order of the writes alone.
// LoadState reads the same order, so a field added, removed or moved here must change there too.
void CInstance::SaveState(IBuffer* b)
{
    // Done before the first write, because both the flags and the four box edges go into the
    // record.
    if (m_instanceFlags & INSTANCE_BBOX_DIRTY) ComputeBoundingBox(true);
    PutS32(b, m_id);
    PutU32(b, m_instanceFlags);
    PutS32(b, m_objectIndex);
    PutS32(b, m_spriteIndex);
    for (float v : {m_imageIndex, m_imageSpeed, m_imageXScale, m_imageYScale, m_imageAngle, m_imageAlpha}) PutF32(b, v);
    PutU32(b, m_imageBlend);
    PutS32(b, m_maskIndex);
    PutF32(b, m_depth);
    for (float v : {m_x, m_y, m_xstart, m_ystart, m_xprevious, m_yprevious, m_direction, m_speed, m_friction,
                    m_gravityDirection, m_gravity, m_hspeed, m_vspeed})
        PutF32(b, v);
    for (int32_t v : {m_bboxLeft, m_bboxRight, m_bboxTop, m_bboxBottom}) PutS32(b, v);
    PutS32(b, (m_instanceFlags & INSTANCE_PERSISTENT) ? 1 : 0);
    for (int32_t alarm : m_alarm) PutS32(b, alarm);
    // A 1 announces the thirteen path and timeline values that follow; a 0 stands alone, and the
    // layer comes next.
    if (m_pathTimeline) {
        const InstancePathTimeline& p = *m_pathTimeline;
        PutS32(b, 1);
        PutS32(b, p.pathIndex);
        for (float v : {p.pathPosition, p.pathPositionPrevious, p.pathSpeed, p.pathScale, p.pathOrientation}) PutF32(b, v);
        PutS32(b, p.pathEndAction);
        PutF32(b, p.pathXOrigin);
        PutF32(b, p.pathYOrigin);
        PutS32(b, p.timelineIndex);
        for (float v : {p.timelinePosition, p.timelinePositionPrevious, p.timelineSpeed}) PutF32(b, v);
    } else {
        PutS32(b, 0);
    }
    PutS32(b, m_layer);
    // Without instance variables not even a zero count is written. LoadState makes the same test
    // before it reads one.
    if (g_InstanceVariableCount > 0) {
        PutS32(b, int32_t(g_InstanceVariableCount));
        ScriptValue unset{};
        unset.kind = VALUE_UNSET;
        for (uint32_t i = 0; i < g_InstanceVariableCount; i++) {
            // A variable without a slot is still written, as unset, because a value's place in the
            // record is its variable index. With three variables of which only index 1 has a slot,
            // the record holds 3, unset, the value, unset.
            const ScriptValue* slot = Variable_SlotFor(this, int32_t(i), false);
            ScriptValue_WriteToBuffer(slot ? slot : &unset, b);
        }
    }
    ScriptValue_SetReal(&b->m_scratch, 0.0);
}

// Works in two phases: the record is read into `s`, then copied to the instance. When it returns
// false the instance is as it was before the call.
bool CInstance::LoadState(IBuffer* buffer, bool joinLists)
{
    Reader r{buffer};
    Saved s{};
    s.id = r.S32();
    s.flags = r.U32();
    s.objectIndex = r.S32();
    s.spriteIndex = r.S32();
    for (float& v : s.image) v = r.F32();
    s.blend = r.U32();
    s.mask = r.S32();
    s.depth = r.F32();
    for (float& v : s.motion) v = r.F32();
    for (int32_t& v : s.box) v = r.S32();
    s.persistent = r.S32();
    for (int32_t& v : s.alarm) v = r.S32();
    int32_t hasPath = r.S32();
    s.hasPath = hasPath != 0;
    if (s.hasPath) {
        InstancePathTimeline& p = s.path;
        p.pathIndex = r.S32();
        p.pathPosition = r.F32();
        p.pathPositionPrevious = r.F32();
        p.pathSpeed = r.F32();
        p.pathScale = r.F32();
        p.pathOrientation = r.F32();
        p.pathEndAction = r.S32();
        p.pathXOrigin = r.F32();
        p.pathYOrigin = r.F32();
        p.timelineIndex = r.S32();
        p.timelinePosition = r.F32();
        p.timelinePositionPrevious = r.F32();
        p.timelineSpeed = r.F32();
    }
    s.layer = r.S32();
    int32_t count = 0;
    bool hasVariables = g_InstanceVariableCount > 0;
    if (hasVariables) {
        // With 42 bytes left the limit is 42 / 4 = 10, so a count of 11 is refused before memory
        // is set aside for it.
        count = r.S32();
        // Every saved value takes at least four bytes: a larger count cannot be real.
        if (r.good && (count < 0 || count > (buffer->m_size - buffer->m_position) / 4)) r.good = false;
        // Read in place: a loaded array names its value as owner.
        if (r.good) s.values.assign(size_t(count), ScriptValue{{0}, 0, VALUE_UNDEFINED});
        // Stops at the first bad value. Entries not reached stay undefined, so ReleaseValues can
        // go over the whole vector. The vector must not grow from here on, since the owner test
        // below compares the addresses of its entries.
        for (int32_t i = 0; r.good && i < count; i++)
            r.good = ScriptValue_ReadFromBuffer(&s.values[i], buffer) && Variable_SanitiseLoaded(&s.values[i]);
    }
    ScriptValue_SetReal(&buffer->m_scratch, 0.0);
    if (!r.good) {
        ReleaseValues(s.values);
        DebugConsole->Output("Saved instance record is damaged\n");
        return false;
    }
    // A mismatch only warns. With five saved values and three variables, the first three are used;
    // with three saved and five variables, the last two keep what they had.
    if (hasVariables && count != int32_t(g_InstanceVariableCount))
        DebugConsole->Output("WARNING! game_load variable mismatch - unpredictable results!\n");

    m_id = s.id;
    // Whether the instance is on a layer is a fact about the running room, so that bit stays the
    // instance's own while the others come from the record.
    m_instanceFlags = (s.flags & ~INSTANCE_ON_LAYER) | (m_instanceFlags & INSTANCE_ON_LAYER);
    // An instance saved as deactivated stays out of the object lists even when the caller asks to
    // join them.
    SetObjectIndex(s.objectIndex, joinLists && !(s.flags & INSTANCE_DEACTIVATED));
    m_skeletonFramesSeen = -1;
    m_spriteIndex = s.spriteIndex;
    m_imageIndex = s.image[0];
    m_imageSpeed = s.image[1];
    m_imageXScale = s.image[2];
    m_imageYScale = s.image[3];
    m_imageAngle = s.image[4];
    m_imageAlpha = s.image[5];
    m_imageBlend = s.blend;
    m_maskIndex = s.mask;
    m_depth = s.depth;
    float* motion[13] = {&m_x, &m_y, &m_xstart, &m_ystart, &m_xprevious, &m_yprevious, &m_direction,
                         &m_speed, &m_friction, &m_gravityDirection, &m_gravity, &m_hspeed, &m_vspeed};
    for (int i = 0; i < 13; i++) *motion[i] = s.motion[i];
    m_bboxLeft = s.box[0];
    m_bboxRight = s.box[1];
    m_bboxTop = s.box[2];
    m_bboxBottom = s.box[3];
    // The separately saved value decides, whatever the persistent bit in the saved flags said.
    m_instanceFlags = s.persistent ? m_instanceFlags | INSTANCE_PERSISTENT : m_instanceFlags & ~INSTANCE_PERSISTENT;
    for (int32_t i = 0; i < INSTANCE_ALARM_COUNT; i++) m_alarm[i] = s.alarm[i];
    // The setters run after the block is assigned; the other way round, the assignment would
    // overwrite the positions they set.
    if (s.hasPath) {
        *PathTimelineForWrite() = s.path;
        SetPathPosition(s.path.pathPosition);
        SetPathPositionPrevious(s.path.pathPositionPrevious);
    }
    // Only the number is stored; nothing here links the instance to that layer.
    m_layer = s.layer;
    // Only the variables this program has are filled; saved values past them are dropped.
    for (size_t i = 0; i < s.values.size() && i < g_InstanceVariableCount; i++) {
        // For a saved unset value a missing slot is acceptable and skipped, but a slot that exists
        // is still overwritten with unset.
        ScriptValue* slot = Variable_SlotFor(this, int32_t(i), ScriptValue_Kind(&s.values[i]) != VALUE_UNSET);
        if (!slot) continue;
        ScriptValue_SetIndexed(slot, &s.values[i], ARRAY_NO_INDEX);
        // An array read from the record may name the temporary entry as its owner, and that entry
        // is gone once this returns, so ownership passes to the slot. An array with another owner
        // is left alone.
        if (ScriptValue_Kind(slot) == VALUE_ARRAY && slot->arr && slot->arr->owner == &s.values[i])
            slot->arr->owner = slot;
    }
    ReleaseValues(s.values);
    return true;
}
