// The room table, the room order and the run-time additions to the table.
#include "Files/Room/RoomTable.h"

#include "Files/Debug/Console.h"
#include "Files/Room/Camera.h"
#include "Files/Room/Layer.h"
#include "Files/Room/Room.h"
#include "Files/Room/View.h"
#include "Files/Runner/GameFile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Slot i here and entry i of g_names belong to the same room, so whatever grows or clears one does
// the same to the other. A slot owns its room, and a null slot is an index without a room.
// Room_Load fills both tables from the chunk, Room_Add and Room_Duplicate append to them, and
// DeleteRooms empties them. The play order in g_order is loaded and cleared separately.
std::vector<CRoom*> g_rooms;
std::vector<std::string> g_names;
std::vector<int32_t> g_order;
// One counter serves both CRoom::AppendTile and CRoom::AddTile, so a running tile and a tile
// record never draw the same new id from it.
int32_t g_lastTileId = 0;

void DeleteRooms()
{
    // Taken by reference so the slot itself becomes null: Room_Get finds no room there while later
    // rooms are still being deleted.
    for (CRoom*& r : g_rooms) {
        delete r;
        r = nullptr;
    }
    g_rooms.clear();
    g_names.clear();
    Layer_ForgetLayerIds();
}

std::string NewRoomName(int32_t index)
{
    char name[128];
    std::snprintf(name, sizeof name, "__newroom%d", index);
    return name;
}

} // namespace

void Room_Init()
{
    DeleteRooms();
    g_order.clear();
    Layer_InitPools();
    View_ResetGUI();
}

bool Room_Load(const uint8_t* body, uint32_t length)
{
    DeleteRooms();
    uint32_t count = 0;
    // The length test must come first, since length - 4 would wrap below 4. Dividing the space
    // instead of multiplying the count avoids overflow: a 16-byte body has room for (16 - 4) / 4 =
    // 3 offsets.
    if (length < 4 || (std::memcpy(&count, body, 4), count > (length - 4) / 4)) {
        DebugConsole->Output("ROOM: the room count does not fit in the chunk\n");
        return false;
    }
    g_rooms.assign(count, nullptr);
    g_names.assign(count, std::string());
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset;
        std::memcpy(&offset, body + 4 + 4 * i, 4);
        // A zero offset keeps its index as a null slot with an empty name, so the rooms after it
        // are not renumbered.
        if (offset == 0)
            continue;
        CRoom* room = new CRoom();
        // Stored before loading, so that DeleteRooms also frees this room when Load fails.
        g_rooms[i] = room;
        if (!room->Load(offset)) {
            DebugConsole->Output("ROOM: room %u could not be read\n", i);
            DeleteRooms();
            return false;
        }
        g_names[i] = room->m_name;
    }
    g_CameraManager.ProtectLoaded();
    return true;
}

bool Room_LoadRoomOrder(const uint8_t* headerBody, uint32_t length, uint8_t formatVersion)
{
    // Cleared before the checks, so a header that fails them leaves an empty order and not the
    // previous one.
    g_order.clear();
    const uint32_t at = GameFile_RoomOrderOffset(formatVersion);
    uint32_t count = 0;
    if (length < at + 4 || (std::memcpy(&count, headerBody + at, 4), count > (length - at - 4) / 4)) {
        DebugConsole->Output("GEN8: the room order does not fit in the header\n");
        return false;
    }
    g_order.resize(count);
    // An empty order has no storage to copy into.
    if (count)
        std::memcpy(g_order.data(), headerBody + at + 4, size_t(count) * 4);
    return true;
}

bool Room_Prepare() { return true; }

void Room_FreeAll()
{
    // Reset before the rooms go, so nothing that runs during their deletion finds a current room
    // through it.
    Run_Room = nullptr;
    DeleteRooms();
    g_rooms.shrink_to_fit();
    g_names.shrink_to_fit();
    g_order.clear();
    g_order.shrink_to_fit();
}

CRoom* Room_Get(int32_t index)
{
    // Null stands both for an index outside the table and for an empty slot; Room_Exists relies on
    // this to cover the two cases at once.
    return index >= 0 && size_t(index) < g_rooms.size() ? g_rooms[size_t(index)] : nullptr;
}

bool Room_Exists(int32_t index) { return Room_Get(index) != nullptr; }

// Empty slots are included, which makes this the upper bound for indices; Room_CountLoaded leaves
// them out.
int32_t Room_GetCount() { return int32_t(g_rooms.size()); }

int32_t Room_CountLoaded()
{
    int32_t n = 0;
    for (CRoom* r : g_rooms)
        n += r != nullptr;
    return n;
}

const char* Room_GetName(int32_t index)
{
    // The pointer leads into g_names, so it is good only until the table changes: adding a room
    // may move the strings, and DeleteRooms destroys them.
    return Room_Exists(index) ? g_names[size_t(index)].c_str() : "<undefined>";
}

int32_t Room_FindByName(const char* name)
{
    if (!name)
        return -1;
    for (size_t i = 0; i < g_rooms.size(); ++i) {
        if (g_rooms[i] && g_names[i] == name)
            return int32_t(i);
    }
    return -1;
}

int32_t Room_First() { return g_order.empty() ? -1 : g_order.front(); }

int32_t Room_Last() { return g_order.empty() ? -1 : g_order.back(); }

int32_t Room_Next(int32_t room)
{
    // The occurrence nearest the end, before the last entry, counts.
    for (size_t i = g_order.size(); i-- > 1;) {
        if (g_order[i - 1] == room)
            return g_order[i];
    }
    return -1;
}

int32_t Room_Previous(int32_t room)
{
    // Starts at the second entry, as the first has none before it, and takes the earliest match,
    // where Room_Next takes the latest. With the order 3, 5, 3, 7, Room_Previous(3) is 5 and
    // Room_Next(3) is 7.
    for (size_t i = 1; i < g_order.size(); ++i) {
        if (g_order[i] == room)
            return g_order[i - 1];
    }
    return -1;
}

int32_t Room_OrderCount() { return int32_t(g_order.size()); }

int32_t Room_OrderAt(int32_t position)
{
    return position >= 0 && size_t(position) < g_order.size() ? g_order[size_t(position)] : -1;
}

int32_t Room_Add()
{
    // The size before the push is the index the new room will get. The room is not entered in
    // g_order, so Room_Next and Room_Previous give -1 for it.
    const int32_t index = int32_t(g_rooms.size());
    CRoom* room = new CRoom();
    room->m_data = std::make_shared<RoomData>();
    room->m_data->speed = 30;
    room->SetName(NewRoomName(index).c_str());
    g_names.push_back(room->m_name);
    g_rooms.push_back(room);
    return index;
}

int32_t Room_Duplicate(int32_t index)
{
    CRoom* source = Room_Get(index);
    if (!source)
        return -1;
    const int32_t added = int32_t(g_rooms.size());
    CRoom* room = new CRoom();
    room->SetName(NewRoomName(added).c_str());
    g_names.push_back(room->m_name);
    // The push may move the table's storage, but source stays valid because it points at the room
    // and not at the slot.
    g_rooms.push_back(room);
    room->m_ownsRoomData = true;
    room->CopyFrom(source, false, false);
    // The copy's view cameras are temporary clones: kept, they are still there when the
    // copy is first run.
    for (const RoomView& view : room->m_views) g_CameraManager.KeepCamera(view.cameraId, true);
    return added;
}

bool Room_Assign(int32_t index, int32_t source)
{
    CRoom* from = Room_Get(source);
    CRoom* old = Room_Get(index);
    if (!from || !old)
        return false;
    // The table holds templates, so the copy takes the room data but no live instances:
    // they are made from that data when the room starts.
    CRoom* room = new CRoom();
    room->CopyFrom(from, false, false);
    // The index keeps its old name, so g_names needs no change. It is read from old, which
    // therefore has to live until after this line; deleting last also lets index and source be the
    // same room.
    room->SetName(old->m_name.c_str());
    g_rooms[size_t(index)] = room;
    delete old;
    return true;
}

void Tile_SetLastId(int32_t id) { g_lastTileId = id; }
int32_t Tile_GetLastId() { return g_lastTileId; }
int32_t Tile_TakeNewId() { return ++g_lastTileId; }
