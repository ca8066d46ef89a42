// Instances: one live copy of an object in the running room. Only the fields that
// variable access and with-iteration read are here so far; the rest of the record,
// construction and the room's lists come with the instance code.
#pragma once

#include "Files/Code/ScriptObject.h"

#include <cstdint>

enum : uint32_t {
    INSTANCE_DESTROYED = 0x1,
    INSTANCE_DEACTIVATED = 0x2,
};

class CInstance;

// An intrusive link {next, previous, owning list}; self-linked and unowned when out of a list.
struct InstanceLink {
    InstanceLink* next;
    InstanceLink* prev;
    InstanceLink* owner;
    CInstance* instance;
};

class CInstance : public ZBObjectBase {
public:
    CInstance(uint32_t slotCount, int32_t id, int32_t objectIndex);
    ~CInstance() override;

    bool IsActive() const { return (m_instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == 0; }

    uint32_t m_instanceFlags = 0;
    int32_t m_id;
    int32_t m_objectIndex;
    InstanceLink m_withLink;
};

// What variable access and with-iteration need of the rooms, objects and instances.
// Each walk calls `visit` for every instance in list order until it answers false.
using InstanceVisitor = bool (*)(CInstance* instance, void* context);
struct InstanceWorld {
    // The current room's active list, in room-list order.
    void (*forEachRoomInstance)(InstanceVisitor visit, void* context);
    // The object's inclusive instance list (its own and its descendants' instances).
    void (*forEachObjectInstance)(int32_t objectIndex, InstanceVisitor visit, void* context);
    // The room's two pending lists: instances waiting to be re-linked, then instances
    // whose activation changes at the end of the pass.
    void (*forEachPendingInstance)(InstanceVisitor visit, void* context);
    // The instance with the id (from the id map), or null.
    CInstance* (*findById)(int32_t id);
    bool (*objectExists)(int32_t objectIndex);
    // The object's name, or null when the object does not exist.
    const char* (*objectGetName)(int32_t objectIndex);
    // Whether the object is the ancestor or one of its descendants.
    bool (*objectIsA)(int32_t objectIndex, int32_t ancestor);
};

// The rooms and instances code installs its walks here; with none installed every
// list is empty and no object exists.
void Instance_SetWorld(const InstanceWorld* world);
const InstanceWorld& Instance_World();
