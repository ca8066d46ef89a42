// A small room for tests: objects with parents and names, instances in room order and
// pending lists, installed as the instance world while the fixture lives.
#pragma once

#include "Files/Object/Instance.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Gives the runtime a table of static callbacks that answer questions about objects and instances
// from plain containers a test fills. The callbacks have no object of their own, so they reach the
// fixture through s_current and use it unchecked; the constructor sets it before installing the
// table. As there is one such pointer, fixtures must not overlap in time. Tests add objects and
// instances, and the callbacks see each change at once.
class FakeInstanceWorld {
public:
    FakeInstanceWorld()
    {
        s_current = this;
        InstanceWorld world = {ForEachRoom, ForEachObject, ForEachPending, FindById, ObjectExists, ObjectName, IsA};
        Instance_SetWorld(&world);
    }
    ~FakeInstanceWorld()
    {
        // The table goes before the pointer, so no callback can run once s_current is null.
        Instance_SetWorld(nullptr);
        s_current = nullptr;
    }
    FakeInstanceWorld(const FakeInstanceWorld&) = delete;
    FakeInstanceWorld& operator=(const FakeInstanceWorld&) = delete;

    void AddObject(int32_t index, const std::string& name, int32_t parent = -1)
    {
        objects[index] = Object{name, parent};
    }

    // A new instance in the room list (or only in the pending list).
    CInstance* AddInstance(int32_t objectIndex, bool pendingOnly = false)
    {
        // The fixture owns the instance until it is destroyed; room and pending hold bare pointers
        // to it.
        owned.push_back(std::make_unique<CInstance>(16, nextId++, objectIndex));
        CInstance* instance = owned.back().get();
        (pendingOnly ? pending : room).push_back(instance);
        return instance;
    }

    struct Object {
        std::string name;
        int32_t parent;
    };
    std::map<int32_t, Object> objects;
    std::vector<std::unique_ptr<CInstance>> owned;
    std::vector<CInstance*> room;
    std::vector<CInstance*> pending;
    int32_t nextId = 100000;

private:
    static inline FakeInstanceWorld* s_current = nullptr;

    static void ForEachRoom(InstanceVisitor visit, void* context)
    {
        for (CInstance* instance : s_current->room)
            if (!visit(instance, context)) return;
    }
    static void ForEachObject(int32_t objectIndex, InstanceVisitor visit, void* context)
    {
        for (CInstance* instance : s_current->room)
            if (IsA(instance->m_objectIndex, objectIndex) && !visit(instance, context)) return;
    }
    static void ForEachPending(InstanceVisitor visit, void* context)
    {
        for (CInstance* instance : s_current->pending)
            if (!visit(instance, context)) return;
    }
    static CInstance* FindById(int32_t id)
    {
        // Searches the owned list, so pending-only instances are found too.
        for (auto& instance : s_current->owned)
            if (instance->m_id == id) return instance.get();
        return nullptr;
    }
    static bool ObjectExists(int32_t index) { return s_current->objects.count(index) != 0; }
    static const char* ObjectName(int32_t index)
    {
        auto found = s_current->objects.find(index);
        return found == s_current->objects.end() ? nullptr : found->second.name.c_str();
    }
    static bool IsA(int32_t index, int32_t ancestor)
    {
        // Objects 2 -> 1 -> 0 make IsA(2, 0) true on the third pass. The limit of 64 ends a parent
        // cycle.
        for (int guard = 0; index >= 0 && guard < 64; guard++) {
            if (index == ancestor) return true;
            auto found = s_current->objects.find(index);
            if (found == s_current->objects.end()) return false;
            index = found->second.parent;
        }
        return false;
    }
};
