// Objects loaded from a writer-made OBJT chunk, compiled events that log their calls,
// and a small room of real instances behind the instance hooks.
#pragma once

#include "Files/Code/Code.h"
#include "Files/Debug/Error.h"
#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Runner/GameFile.h"
#include "tools/datafile/DataFile.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class ObjectWorld {
public:
    static constexpr int kCodeCount = 16;

    struct Call {
        int code;
        CInstance* self;
        CInstance* other;
        int32_t eventObject, eventType, eventNumber;
    };

    ObjectWorld()
    {
        s_current = this;
        Code_SetCompiledFunctions(Table(), kCodeCount);
        savedSlots = g_InstanceVariableCount;
        g_InstanceVariableCount = 4;
        Instance_SetLastId(100000);
        Object_SetFormatVersion(17);
        Event_Init();
        Error_ResetState();
        Error_SetHeadless(true);
        g_ErrorHooks.setRoomChange = [](int32_t code) { s_current->roomChange = code; };
        InstanceRoomHooks room;
        room.activeList = [] { return s_current->hasRoom ? &s_current->active : nullptr; };
        room.deactivatedList = [] { return s_current->hasRoom ? &s_current->deactivated : nullptr; };
        room.persistent = [] { return s_current->roomPersistent; };
        room.roomChangeCode = [] { return s_current->roomChange; };
        room.createInstance = [](float x, float y, int32_t objectIndex, const float* depth, int32_t) {
            auto* instance = new CInstance(x, y, Instance_NextId(), objectIndex, true);
            if (depth) instance->m_depth = *depth;
            CInstanceList::InsertByDepth(&s_current->active, instance);
            Instance_AddToIdMap(instance);
            return instance;
        };
        room.removeDestroyed = [] {
            Instance_FreeDestroyedIn(&s_current->active);
            Instance_FreeDestroyedIn(&s_current->deactivated);
        };
        g_InstanceRoomHooks = room;
    }

    ~ObjectWorld()
    {
        for (CInstanceList* list : {&active, &deactivated})
            while (list->head) {
                CInstance* instance = list->head;
                CInstanceList::Remove(list, instance);
                delete instance;
            }
        Instance_ClearIdMap(0);
        Instance_ClearPendingLists();
        Instance_ResetDestroyedCount();
        Object_FreeEventLists();
        Object_FreeTable();
        Object_SetFormatVersion(17);
        g_InstanceRoomHooks = InstanceRoomHooks();
        g_InstanceServices = InstanceServiceHooks();
        g_EventHooks = EventHooks();
        g_ErrorHooks = ErrorHooks();
        Error_ResetState();
        Code_SetCompiledFunctions(nullptr, 0);
        g_InstanceVariableCount = savedSlots;
        GameFile_Base = nullptr;
        GameFile_Size = 0;
        s_current = nullptr;
    }
    ObjectWorld(const ObjectWorld&) = delete;
    ObjectWorld& operator=(const ObjectWorld&) = delete;

    static datafile::Object Obj(const std::string& name, int32_t parent = -1,
                                std::vector<datafile::Event> events = {})
    {
        datafile::Object o;
        o.name = name;
        o.parent = parent;
        o.events = std::move(events);
        return o;
    }

    // Writes the objects into a data file of the format version and loads its OBJT chunk.
    bool Load(const std::vector<std::optional<datafile::Object>>& objects, uint8_t formatVersion = 17)
    {
        datafile::DataFile df;
        df.header.formatVersion = formatVersion;
        df.objects = objects;
        return LoadBytes(df.Write(), formatVersion);
    }

    bool LoadBytes(const datafile::Written& written, uint8_t formatVersion = 17)
    {
        bytes = written.bytes;
        const datafile::ChunkPlace* place = written.layout.Find("OBJT");
        GameFile_Base = bytes.data();
        GameFile_Size = uint32_t(bytes.size());
        Object_SetFormatVersion(formatVersion);
        bool loaded = Object_Load(bytes.data() + place->bodyOffset, uint32_t(place->size));
        if (loaded) Object_BuildEventLists();
        return loaded;
    }

    CInstance* Create(int32_t objectIndex, float x = 0, float y = 0) { return Instance_CreateAt(x, y, objectIndex); }

    std::vector<CInstance*> RoomOrder() const
    {
        std::vector<CInstance*> order;
        for (CInstance* at = active.head; at; at = at->m_roomNext) order.push_back(at);
        return order;
    }

    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const Call& c : calls) codes.push_back(c.code);
        return codes;
    }

    std::vector<uint8_t> bytes;
    CInstanceList active;
    CInstanceList deactivated;
    bool hasRoom = true;
    bool roomPersistent = false;
    int32_t roomChange = -1;
    std::vector<Call> calls;
    // Runs inside compiled function `code` after its call is logged.
    std::function<void(int code, CInstance* self, CInstance* other)> onCall;

private:
    template <int N>
    static void Compiled(CInstance* self, CInstance* other)
    {
        ObjectWorld* w = s_current;
        w->calls.push_back(Call{N, self, other, g_EventObject, g_EventType, g_EventNumber});
        if (w->onCall) w->onCall(N, self, other);
    }

    template <int... N>
    static const CompiledFunction* MakeTable(std::integer_sequence<int, N...>)
    {
        static const CompiledFunction table[] = {{"lum_test", &Compiled<N>}...};
        return table;
    }
    static const CompiledFunction* Table() { return MakeTable(std::make_integer_sequence<int, kCodeCount>()); }

    static inline ObjectWorld* s_current = nullptr;
    uint32_t savedSlots;
};
