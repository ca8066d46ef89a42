// A writer-made data file with objects and one room, read by the real OBJT and ROOM
// readers, and that room started as the current room; compiled events that log their
// calls.
#pragma once

#include "Files/Code/Code.h"
#include "Files/Debug/Error.h"
#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Path/Path.h"
#include "Files/Physics/Physics.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomTable.h"
#include "Files/Run/Run.h"
#include "Files/Runner/GameFile.h"
#include "Files/Script/Script.h"
#include "Files/Timeline/Timeline.h"
#include "tools/datafile/DataFile.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Builds a game world in memory for tests: object, room and script descriptions are written out as
// a data file, and the game's own loaders read that file back. Load goes through LoadBytes, which
// keeps the bytes and reads the objects, then reads rooms and scripts from the same bytes and
// starts room 0. Compiled events land in one static template function per code index, which finds
// the world through s_current and appends to calls. Constructor and destructor reset the global
// game state around this, so only one world can exist at a time.
class ObjectWorld {
public:
    // Valid code indexes are 0 to 15; the same constant sizes the function table and the count
    // registered with it.
    static constexpr int kCodeCount = 16;

    // The event globals are copied at the moment of the call, since they may change before a test
    // looks at them.
    struct Call {
        int code;
        CInstance* self;
        CInstance* other;
        int32_t eventObject, eventType, eventNumber;
    };

    ObjectWorld()
    {
        s_current = this;
        GameFile_Reset();
        Code_SetCompiledFunctions(Table(), kCodeCount);
        // Kept so that the destructor can put the global back for whatever runs next.
        savedSlots = g_InstanceVariableCount;
        g_InstanceVariableCount = 4;
        Instance_SetLastId(100000);
        Object_SetFormatVersion(17);
        Event_Init();
        Error_ResetState();
        Error_SetHeadless(true);
        g_RoomChangeCode = ROOM_CHANGE_NONE;
    }

    ~ObjectWorld()
    {
        Run_FreeRooms();
        Room_FreeAll();
        Physics_FreeAll();
        Physics_ResetAssertHandler();
        // GameFile_Base points into written.bytes, and members are destroyed only after this body,
        // so the pointer is dropped while the bytes still exist.
        GameFile_Reset();
        Instance_ClearIdMap(0);
        Run_ClearPendingLists();
        Object_FreeEventLists();
        Object_FreeTable();
        Object_SetFormatVersion(17);
        g_RoomChangeCode = ROOM_CHANGE_NONE;
        Path_FreeAll();
        Timeline_FreeAll();
        Error_ResetState();
        Code_SetCompiledFunctions(nullptr, 0);
        g_InstanceVariableCount = savedSlots;
        // Cleared last: a compiled function that runs during the frees above would still need it.
        s_current = nullptr;
    }
    // A copy would leave s_current and GameFile_Base pointing at the first object.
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

    // A room holding instances given as {object, id}.
    static datafile::Room RoomWith(const std::vector<std::pair<int32_t, int32_t>>& instances, bool persistent)
    {
        datafile::Room room;
        room.persistent = persistent;
        for (auto [object, id] : instances) {
            datafile::RoomInstance instance;
            instance.object = object;
            instance.id = id;
            room.instances.push_back(instance);
        }
        return room;
    }

    // Writes the objects, the rooms (one empty room when none is given) and the scripts
    // into a data file of the format version, reads its OBJT, ROOM and SCPT chunks (the
    // scripts bound to the compiled functions of their code indexes) and starts room 0.
    bool Load(const std::vector<std::optional<datafile::Object>>& objects, uint8_t formatVersion = 17,
              std::vector<std::optional<datafile::Room>> rooms = {datafile::Room{}},
              std::vector<std::optional<datafile::Script>> scripts = {})
    {
        datafile::DataFile df;
        df.header.formatVersion = formatVersion;
        df.header.majorVersion = 1;
        df.objects = objects;
        df.rooms = std::move(rooms);
        df.scripts = std::move(scripts);
        // Goes in before the last entry, so an order of A, B, C becomes A, B, ROOM, C; the order
        // must not be empty.
        df.chunkOrder.insert(df.chunkOrder.end() - 1, "ROOM");
        // Must come first: it sets written and GameFile_Base, which the offsets below are applied
        // to.
        if (!LoadBytes(df.Write(), formatVersion)) return false;
        const datafile::ChunkPlace* room = written.layout.Find("ROOM");
        if (!Room_Load(GameFile_Base + room->bodyOffset, uint32_t(room->size))) return false;
        const datafile::ChunkPlace* scpt = written.layout.Find("SCPT");
        // With no scripts the test stops at empty(), so scpt is not dereferenced.
        if (!df.scripts.empty() && (!Script_Load(GameFile_Base + scpt->bodyOffset, uint32_t(scpt->size)) ||
                                    !Script_Prepare()))
            return false;
        Run_StartRoom(0, false);
        return Run_Room != nullptr;
    }

    // Reads only the OBJT chunk: no room is started.
    bool LoadBytes(const datafile::Written& file, uint8_t formatVersion = 17)
    {
        // The world keeps its own copy because the argument may be a temporary, as in Load, while
        // GameFile_Base needs the bytes to stay.
        written = file;
        const datafile::ChunkPlace* place = written.layout.Find("OBJT");
        GameFile_Base = written.bytes.data();
        GameFile_Size = uint32_t(written.bytes.size());
        g_GameHeader.formatVersion = formatVersion;
        Object_SetFormatVersion(formatVersion);
        bool loaded = Object_Load(written.bytes.data() + place->bodyOffset, uint32_t(place->size));
        if (loaded) Object_BuildEventLists();
        return loaded;
    }

    CInstance* Create(int32_t objectIndex, float x = 0, float y = 0) { return Instance_CreateAt(x, y, objectIndex); }

    // Needs a started room: after LoadBytes alone Run_Room may be null.
    CInstanceList& Active() const { return Run_Room->m_active; }
    CInstanceList& Deactivated() const { return Run_Room->m_deactivated; }

    std::vector<CInstance*> RoomOrder() const
    {
        std::vector<CInstance*> order;
        for (CInstance* at = Active().head; at; at = at->m_roomNext) order.push_back(at);
        return order;
    }

    std::vector<int> Codes() const
    {
        // In call order with repeats kept, so code 3 run twice and then code 1 gives 3, 3, 1.
        std::vector<int> codes;
        for (const Call& c : calls) codes.push_back(c.code);
        return codes;
    }

    datafile::Written written;
    std::vector<Call> calls;
    // Runs inside compiled function `code` after its call is logged.
    std::function<void(int code, CInstance* self, CInstance* other)> onCall;

private:
    // A table entry is a plain function pointer that carries no data, so the code index is baked
    // in as N.
    template <int N>
    static void Compiled(CInstance* self, CInstance* other)
    {
        ObjectWorld* w = s_current;
        // Logged before the hook runs, so onCall finds its own call at the end of calls, and calls
        // nested inside the hook follow it.
        w->calls.push_back(Call{N, self, other, g_EventObject, g_EventType, g_EventNumber});
        if (w->onCall) w->onCall(N, self, other);
    }

    template <int... N>
    static const CompiledFunction* MakeTable(std::integer_sequence<int, N...>)
    {
        // The pack expands to one entry per index, entry 5 holding Compiled<5>; being static, the
        // array outlives the world that registered it.
        static const CompiledFunction table[] = {{"lum_test", &Compiled<N>}...};
        return table;
    }
    static const CompiledFunction* Table() { return MakeTable(std::make_integer_sequence<int, kCodeCount>()); }

    static inline ObjectWorld* s_current = nullptr;
    uint32_t savedSlots;
};
