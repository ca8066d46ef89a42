// The OBJT chunk: object records with their physics settings by format version, and
// their event lists. Every offset and count is checked against the file.
#include "Files/Object/Object.h"

#include "Files/Code/Code.h"
#include "Files/Debug/Console.h"
#include "Files/Object/ObjectInternal.h"
#include "Files/Runner/GameFile.h"
#include "Platform/MemoryManager.h"

#include <cstring>

namespace {
// Turns the chunk's table of file offsets into object records. Object_Load empties the table, then
// inserts a record for each used slot and has ReadObject fill it; ReadPhysics tells ReadEvents
// where the event table starts, as its own length varies. A failed check returns false up the
// calls to Object_Load, which empties the table again. The format version decides which blocks are
// expected, so it has to be set before the load.
const char* const kSource = "Files\\Object\\Object_Load";

int32_t g_formatVersion = 17;
// Gathers the bit from every sprite word read and is not reset by a new load.
uint32_t g_spriteMarker = 0;

bool Fail(const char* what, uint32_t offset)
{
    DebugConsole->Output("OBJT chunk is damaged: %s at offset %u\n", what, offset);
    return false;
}

bool ReadF32(uint32_t offset, float* value)
{
    uint32_t word;
    if (!GameFile_ReadU32(offset, &word)) return false;
    memcpy(value, &word, 4);
    return true;
}

// A count word at `offset` followed by that many words, all inside the file. Offsets
// are checked before anything is added to them, so no sum wraps around.
bool ReadCountedTable(uint32_t offset, uint32_t* count)
{
    // The range check comes first, so the subtraction cannot go below zero, and dividing the space
    // avoids a product that could wrap. In a 100-byte file a table at 60 may hold (100 - 60 - 4) /
    // 4 = 9 words. Callers then read the entries without checking each one.
    return GameFile_HasRange(offset, 4) && GameFile_ReadU32(offset, count) &&
           *count <= (GameFile_Size - offset - 4) / 4;
}

// Relies on ReadObject having checked the 32 bytes before the block, so `entry + 32` does not
// wrap. From version 9 on, an entry at 1000 with 3 points has them at 1080 and its events at 1104.
bool ReadPhysics(CObjectLM* o, uint32_t entry, uint32_t* eventsAt)
{
    uint32_t blockSize = g_formatVersion >= 9 ? 48 : 36;
    if (!GameFile_HasRange(entry + 32, blockSize)) return Fail("physics block outside the file", entry);
    uint32_t words[9];
    for (uint32_t i = 0; i < 9; i++) GameFile_ReadU32(entry + 32 + i * 4, &words[i]);
    o->m_usesPhysics = words[0] != 0;
    o->m_sensor = words[1] != 0;
    o->m_physicsShape = int32_t(words[2]);
    memcpy(&o->m_density, &words[3], 4);
    memcpy(&o->m_restitution, &words[4], 4);
    o->m_collisionGroup = int32_t(words[5]);
    memcpy(&o->m_linearDamping, &words[6], 4);
    memcpy(&o->m_angularDamping, &words[7], 4);
    uint32_t points = words[8];
    uint32_t pointsAt = entry + 68;
    if (g_formatVersion >= 9) {
        uint32_t awake, kinematic;
        ReadF32(entry + 68, &o->m_friction);
        GameFile_ReadU32(entry + 72, &awake);
        GameFile_ReadU32(entry + 76, &kinematic);
        o->m_awake = awake != 0;
        o->m_kinematic = kinematic != 0;
        pointsAt = entry + 80;
    } else {
        o->m_friction = 0.2f;
        o->m_awake = true;
        o->m_kinematic = false;
    }
    // The cap comes before the product: 0x20000000 points times 8 would wrap to 0 and pass the
    // range check. It also keeps the count positive as an int32_t.
    if (points > 0x0fffffffu || !GameFile_HasRange(pointsAt, points * 8))
        return Fail("shape points outside the file", pointsAt);
    o->m_physicsPointCount = int32_t(points);
    if (points) {
        o->m_physicsPoints = static_cast<ObjectPhysicsPoint*>(
            Memory_Alloc(points * uint32_t(sizeof(ObjectPhysicsPoint)), kSource, __LINE__, false));
        memcpy(o->m_physicsPoints, GameFile_Base + pointsAt, points * 8);
    }
    *eventsAt = pointsAt + points * 8;
    return true;
}

bool ReadEvents(CObjectLM* o, uint32_t at)
{
    uint32_t types;
    if (!ReadCountedTable(at, &types)) return Fail("event type table outside the file", at);
    // The position in this table is the event type, so the list at position 4 holds collision
    // events, whose subtype is the other object's index.
    for (uint32_t t = 0; t < types; t++) {
        uint32_t list, count;
        GameFile_ReadU32(at + 4 + t * 4, &list);
        if (!ReadCountedTable(list, &count))
            return Fail("event list outside the file", list);
        for (uint32_t i = 0; i < count; i++) {
            uint32_t entry;
            GameFile_ReadU32(list + 4 + i * 4, &entry);
            auto* event = new CEvent();
            // Handed over before it is read, so an event that fails to load is still freed with
            // the table.
            Object_KeepEvent(event);
            event->m_owner = o->m_index;
            int32_t subtype;
            if (!event->LoadFromChunk(entry, &subtype)) return Fail("event entry outside the file", entry);
            o->m_events.Insert(Event_Key(int32_t(t), subtype), event);
        }
    }
    return true;
}

bool ReadObject(CObjectLM* o, uint32_t entry)
{
    if (!GameFile_HasRange(entry, 32)) return Fail("object entry outside the file", entry);
    uint32_t w[8];
    for (uint32_t i = 0; i < 8; i++) GameFile_ReadU32(entry + i * 4, &w[i]);
    int32_t sprite = int32_t(w[1]);
    // Bit 31 counts as a marker only when bits 28 to 30 are clear. 0x80000005 gives sprite 5 and
    // records the marker, while 0xFFFFFFFF is left whole and stays -1.
    if ((w[1] & 0x70000000u) == 0) {
        g_spriteMarker |= w[1] & 0x80000000u;
        sprite = int32_t(w[1] & 0x7fffffffu);
    }
    o->m_spriteIndex = sprite;
    // A new record starts out visible, so this flag has to be cleared too; solid and persistent
    // start clear and are only set.
    if (w[2]) o->m_flags |= OBJECTLM_VISIBLE;
    else o->m_flags &= ~OBJECTLM_VISIBLE;
    if (w[3]) o->m_flags |= OBJECTLM_SOLID;
    o->m_depth = int32_t(w[4]);
    if (w[5]) o->m_flags |= OBJECTLM_PERSISTENT;
    // Taken unchecked; Object_LinkAndInherit tests the range once the records exist.
    o->m_parentIndex = int32_t(w[6]);
    o->m_maskIndex = int32_t(w[7]);

    uint32_t eventsAt = entry + 32;
    if (g_formatVersion >= 6 && !ReadPhysics(o, entry, &eventsAt)) return false;
    if (!ReadEvents(o, eventsAt)) return false;

    if (w[0]) {
        const char* name = GameFile_TextAt(w[0]);
        if (!name) return Fail("object name outside the file", w[0]);
        // The record needs its own copy because its destructor frees the name.
        size_t n = strlen(name) + 1;
        o->m_name = static_cast<char*>(Memory_Alloc(uint32_t(n), kSource, __LINE__, false));
        memcpy(o->m_name, name, n);
    }
    return true;
}
} // namespace

void Object_SetFormatVersion(int32_t version) { g_formatVersion = version; }
uint32_t Object_SpriteMarker() { return g_spriteMarker; }

bool CEvent::LoadFromChunk(uint32_t entryOffset, int32_t* subtype)
{
    uint32_t word, actions;
    if (!GameFile_HasRange(entryOffset, 8)) return false;
    GameFile_ReadU32(entryOffset, &word);
    GameFile_ReadU32(entryOffset + 4, &actions);
    *subtype = int32_t(word);
    // An event without actions still succeeds with null code. It enters the map, so it blocks the
    // ancestor's event of the same key.
    if (actions == 0) return true;
    uint32_t action, code;
    // The action offset lies past the 8 bytes checked above, so this read is tested. The code
    // index is the last word of the 36 bytes required.
    if (!GameFile_ReadU32(entryOffset + 8, &action) || !GameFile_HasRange(action, 36)) return false;
    GameFile_ReadU32(action + 32, &code);
    if (Code_EntriesBind()) m_code = new CCode(int32_t(code), 0);
    m_onlyInherits = Code_OnlyInherits(m_code);
    return true;
}

bool Object_Load(const uint8_t* body, uint32_t length)
{
    // Done before any check, so a rejected chunk leaves an empty table and not the previous
    // objects.
    Object_InitTable();
    if (!GameFile_Base || body < GameFile_Base) return Fail("chunk outside the file", 0);
    uint32_t at = GameFile_OffsetOf(body);
    uint32_t slots;
    if (!GameFile_HasRange(at, length) || length < 4 || !GameFile_ReadU32(at, &slots))
        return Fail("chunk too short", at);
    // Keeps object indexes below the instance ids, and the offsets inside the chunk: a length of
    // 44 allows 10 slots.
    if (slots > uint32_t(OBJECT_INDEX_LIMIT) || slots > (length - 4) / 4) return Fail("object count too large", at);
    Object_SetCount(int32_t(slots));
    for (uint32_t i = 0; i < slots; i++) {
        uint32_t entry;
        GameFile_ReadU32(at + 4 + i * 4, &entry);
        // A zero offset is an empty slot: its index stays without a record but still counts.
        if (!entry) continue;
        auto* record = new CObjectLM(int32_t(i));
        // Inserted before it is filled, so that emptying the table after a failure frees this
        // record too.
        Object_Insert(record);
        if (!ReadObject(record, entry)) {
            // Nothing of a damaged chunk stays behind.
            Object_InitTable();
            return false;
        }
    }
    Object_LinkAndInherit();
    return true;
}
