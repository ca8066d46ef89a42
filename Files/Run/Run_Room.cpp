// Starting a run, starting, ending and switching rooms with the persistent instances
// carried between them, and ending or restarting the game; also Run_GetFrameRate, the
// frame's rate, declared in Run_Timing.h.
#include "Files/Run/Run.h"

#include "Files/Base/SaveStep.h"
#include "Files/Buffer/SavedRecord.h"
#include "Files/Code/Code.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/GC.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Debug/Error.h"
#include "Files/Debug/Profiler.h"
#include "Files/Extension/Extension.h"
#include "Files/Function/Random.h"
#include "Files/IO/IO.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Object/Collision/Collision.h"
#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Option/Options.h"
#include "Files/Particle/Effect.h"
#include "Files/Particle/Particle.h"
#include "Files/Room/Camera.h"
#include "Files/Room/FrameTimer.h"
#include "Files/Room/Layer.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomTable.h"
#include "Files/Room/View.h"
#include "Files/Run/Run_Passes.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/Exit.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Variable/Variable.h"
#include "Platform/MemoryManager.h"

#include <cstdio>
#include <memory>
#include <vector>

int32_t g_Score = 0;
int32_t g_Lives = -1;
int32_t g_CursorSprite = -1;
int32_t g_TransitionKind = 0;
int32_t g_CurrentRoomIndex = -1;
// The score caption ends in a blank and an apostrophe.
std::string g_CaptionScore = "Score: '";
std::string g_CaptionLives = "Lives: ";
std::string g_CaptionHealth = "Health: ";
bool g_ShowScore = true;
bool g_ScoreShownSet = false;
bool g_ShowLives = false;
bool g_ShowHealth = false;
double g_Health = 100.0;
int32_t g_ViewCurrent = 0;
int32_t g_GameId = 0;
bool g_DrawEventsEnabled = true;
int32_t g_ApplicationSurface = APPLICATION_SURFACE_NONE;
int32_t g_ApplicationSurfaceWidth = -1;
int32_t g_ApplicationSurfaceHeight = -1;
int32_t g_ApplicationSurfaceRequestWidth = -1;
int32_t g_ApplicationSurfaceRequestHeight = -1;
bool g_ApplicationSurfaceResizePending = false;
bool g_ApplicationSurfaceInUse = true;
CFrameTimer g_FrameTimer;

namespace {
enum : int32_t {
    OTHER_GAME_START = 2,
    OTHER_GAME_END = 3,
    OTHER_ROOM_START = 4,
    OTHER_ROOM_END = 5,
};

// Live records of started rooms by index; a persistent room keeps its slot.
std::vector<CRoom*> g_rooms;
// Persistent instances between two rooms: copies in room order, each with the name of
// the named layer it was on (empty when none).
struct Carried {
    CInstance* copy;
    std::string layerName;
};
std::vector<Carried> g_carried;
bool g_gameEndCodeRan = false;

void DeleteCarried()
{
    for (Carried& carried : g_carried) delete carried.copy;
    g_carried.clear();
}

void RunCode(CCode* code, CInstance* self)
{
    if (code) Code_RunForEffect(self, self, code);
}

bool IsCarried(uint32_t flags)
{
    return (flags & (INSTANCE_PERSISTENT | INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == INSTANCE_PERSISTENT;
}

// The carried copies arrive in the room that starts, in the order they left, each on the
// layer of its old layer's name (made at its depth when missing) or by its depth.
void ArriveCarried(CRoom* room)
{
    for (Carried& carried : g_carried) {
        CInstance* copy = carried.copy;
        CLayer* layer = nullptr;
        if (g_Version2 && !carried.layerName.empty()) {
            layer = Room_FindLayerByName(room, carried.layerName.c_str());
            if (!layer) layer = Layer_Create(room, Real_TruncInt32(copy->m_depth), carried.layerName.c_str());
        }
        CInstance* found = Instance_FindById(copy->m_id);
        if (found && found->m_roomList == &room->m_active) {
            // A persistent instance parked here earlier: it takes the travelling state.
            if (g_Version2) Layer_DetachInstance(room, found);
            found->CopyState(copy, true);
        } else {
            found = new CInstance(copy->m_x, copy->m_y, copy->m_id, copy->m_objectIndex, true);
            found->CopyState(copy, true);
            CInstanceList::InsertByDepth(&room->m_active, found);
            Instance_AddToIdMap(found);
        }
        found->RecreatePhysicsBody();
        found->m_instanceFlags = (found->m_instanceFlags | INSTANCE_SKIP_CREATE) & ~uint32_t(INSTANCE_ON_LAYER);
        found->m_layer = layer ? layer->m_id : -1;
        Layer_AddInstance(room, found);
        delete copy;
    }
    g_carried.clear();
}

void RunCreationEvents(CRoom* room)
{
    std::vector<int32_t> ids;
    ids.swap(room->m_createdIds);
    for (int32_t id : ids) {
        CInstance* instance = Instance_FindById(id);
        if (!instance) continue;
        if (instance->m_instanceFlags & INSTANCE_SKIP_CREATE) {
            instance->m_instanceFlags &= ~uint32_t(INSTANCE_SKIP_CREATE);
            continue;
        }
        if (instance->m_instanceFlags & INSTANCE_DESTROYED) continue;
        Instance_PerformEvent(instance, instance, instance->m_objectIndex, EVENT_PRECREATE, 0);
        RunCode(instance->m_preCreateCode, instance);
        Instance_PerformEvent(instance, instance, instance->m_objectIndex, EVENT_CREATE, 0);
        RunCode(instance->m_creationCode, instance);
    }
}

void RunRoomCreationCode(CRoom* room)
{
    int32_t savedObject = g_EventObject, savedType = g_EventType, savedNumber = g_EventNumber;
    g_EventObject = -1;
    g_EventType = EVENT_ROOM_CREATION;
    g_EventNumber = -1;
    bool objectRuntime = (g_GameHeader.infoFlags & GAME_INFO_OBJECT_RUNTIME) && g_pGlobal;
    if (objectRuntime) {
        RunCode(room->m_code, g_pGlobal);
    } else {
        CInstance* temporary = new CInstance(0, 0, 0, 0, false);
        RunCode(room->m_code, temporary);
        delete temporary;
    }
    // A headless run checks that the game starts, then ends.
    if (g_Headless) Runner_Exit(g_ExitCode);
    g_EventObject = savedObject;
    g_EventType = savedType;
    g_EventNumber = savedNumber;
}

void FreeRoomArray()
{
    for (CRoom*& room : g_rooms) {
        if (!room) continue;
        if (Run_Room == room) Run_Room = nullptr;
        room->Clear();
        delete room;
        room = nullptr;
    }
    g_rooms.clear();
}
} // namespace

FrameRate Run_GetFrameRate()
{
    FrameRate rate;
    if (g_Version2) {
        g_FrameTimer.Update();
        if (g_FrameTimer.m_targetFPS > 0) {
            rate.target = Real_TruncInt32(g_FrameTimer.m_targetFPS);
            rate.refreshMatch = true;
        } else {
            rate.target = 60;
            rate.refreshMatch = false;
            rate.noWait = true;
        }
        return rate;
    }
    rate.target = Run_Room ? (Run_Room->m_speed < 1 ? 1 : Run_Room->m_speed) : 60;
    rate.refreshMatch = true;
    return rate;
}

void Run_SetCurrentRoom(CRoom* room) { Run_Room = room; }

void Run_Start()
{
    if (!g_RunFlag) {
        g_RunFlag = true;
        Run_Init();
    }
    g_RunFlag = true;
    g_StoppedByDebugger = Debug_IsPaused();
    if ((g_GameHeader.debugByte & 1) == 0 && !Profiler_IsStarted())
        Profiler_Start(g_ProfileDumpFile.empty() ? nullptr : g_ProfileDumpFile.c_str(), g_ProfileDumpInterval);
    Run_InitTiming();
}

void Run_Init()
{
    if (g_Version2) {
        g_DrawColour = g_Options.drawColour;
        if (g_GameHeader.hasFrameRate) g_FrameTimer.SetFPS(g_GameHeader.frameRate);
    }
    Random_SetSeed(0);
    Object_BuildEventLists();
    g_Score = 0;
    g_Lives = -1;
    g_CursorSprite = -1;
    g_StepCounter = 0;
    g_TransitionKind = 0;
    g_gameEndCodeRan = false;
    if (!Extension_RunInitFunctions()) return;

    FreeRoomArray();
    g_rooms.assign(size_t(Room_GetCount() > 0 ? Room_GetCount() : 0), nullptr);
    DeleteCarried();

    g_RoomChangeCode = Room_First();
    Run_StartRoom(g_RoomChangeCode, true);
    if (g_RoomChangeCode >= 0) {
        int32_t next = g_RoomChangeCode;
        Debug_WriteEventLog("SwitchRoom to %s", Room_GetName(next));
        Run_EndRoom(false);
        Run_StartRoom(next, false);
    }
    Memory_PrintTotal();
}

void Run_StartRoom(int32_t index, bool first)
{
    g_RoomChangeCode = ROOM_CHANGE_NONE;
    if (first) IO_Clear();
    Effect_Clear();
    CRoom* source = Room_Get(index);
    bool known = index >= 0 && (size_t(index) < g_rooms.size() && g_rooms[size_t(index)]);
    if (!source && !known) {
        DebugConsole->Output("Room %d does not exist\n", index);
        g_RoomChangeCode = ROOM_CHANGE_ABORT;
        return;
    }
    if (size_t(index) >= g_rooms.size()) g_rooms.resize(size_t(index) + 1, nullptr);
    g_CurrentRoomIndex = index;
    CRoom* room = g_rooms[size_t(index)];
    bool revisit = room != nullptr;
    if (revisit) {
        Run_SetCurrentRoom(room);
        // Parked instances come back into their objects' lists and the id map.
        for (CInstance* at = room->m_active.head; at; at = at->m_roomNext) {
            if (at->m_object) at->m_object->AddInstance(at);
            Instance_AddToIdMap(at);
        }
    } else {
        room = new CRoom();
        g_rooms[size_t(index)] = room;
        Run_SetCurrentRoom(room);
        room->SetName(Room_GetName(index));
        room->CopyFrom(source, true, true);
    }
    Layer_BindRoomElements(room);
    Particle_RoomStart();

    ArriveCarried(room);
    Instance_RebuildCollisionTree(true);
    if (g_Version2) g_CameraManager.StartRoom();
    Room_ResizeWindowToRoom();
    if (!revisit) RunCreationEvents(room);
    Run_RemoveDestroyed();
    if (first) {
        Instance_PerformEventAll(EVENT_OTHER, OTHER_GAME_START);
        Run_RemoveDestroyed();
    }
    if (!revisit && room->m_code) RunRoomCreationCode(room);
    Instance_PerformEventAll(EVENT_OTHER, OTHER_ROOM_START);
    Run_RemoveDestroyed();
}

void Run_EndRoom(bool gameEnding)
{
    CRoom* room = Run_Room;
    if (!room) return;

    Run_RemoveDestroyed();
    // Room End and Game End run unfiltered; the pending change comes back afterwards.
    int32_t pending = g_RoomChangeCode;
    g_RoomChangeCode = ROOM_CHANGE_NONE;
    Instance_PerformEventAll(EVENT_OTHER, OTHER_ROOM_END);
    Run_RemoveDestroyed();
    if (gameEnding) {
        CInstanceList* list = Run_ActiveList();
        for (CInstance* at = list ? list->head : nullptr; at;) {
            CInstance* next = at->m_roomNext;
            if (IsCarried(at->m_instanceFlags))
                Instance_PerformEvent(at, at, at->m_objectIndex, EVENT_CLEANUP, 0);
            at = next;
        }
        Instance_PerformEventAll(EVENT_OTHER, OTHER_GAME_END);
        Run_RemoveDestroyed();
    }
    g_RoomChangeCode = pending;
    // What the end events asked for settles in this room, before its instances leave it.
    Run_FlushInstances();
    Particle_RoomEnd();

    for (const RoomView& view : room->m_views) g_CameraManager.KeepCamera(view.cameraId, room->m_persistent);
    if (g_Version2) g_CameraManager.EndRoom();

    DeleteCarried();
    g_carried.reserve(10);
    CInstanceList* list = Run_ActiveList();
    for (CInstance* at = list ? list->head : nullptr; at; at = at->m_roomNext) {
        if (!IsCarried(at->m_instanceFlags)) continue;
        CInstance* copy = new CInstance(at->m_x, at->m_y, at->m_id, at->m_objectIndex, false);
        copy->CopyState(at, false);
        CLayer* layer = (at->m_instanceFlags & INSTANCE_ON_LAYER) ? Room_FindLayerById(room, at->m_layer) : nullptr;
        g_carried.push_back({copy, layer && layer->m_name && !layer->m_managed ? layer->m_name : ""});
        // Counted like any destroyed instance, so the sweep below really removes it.
        Instance_MarkDestroyed(at);
    }
    Run_RemoveDestroyed();

    if (room->m_persistent) {
        // The rest is parked in the record for a later return.
        for (CInstance* at = room->m_active.head; at; at = at->m_roomNext) {
            if (at->m_instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_PERSISTENT)) continue;
            at->LeaveObjectLists();
            // Off its layer, but it keeps the layer's id to come back to.
            int32_t layerId = at->m_layer;
            Layer_DetachInstance(room, at);
            at->m_layer = layerId;
            Instance_RemoveFromIdMap(at);
        }
        Layer_ResetRoomElements(room);
    } else {
        for (CRoom*& slot : g_rooms)
            if (slot == room) slot = nullptr;
        Layer_ResetRoomElements(room);
        room->Clear();
        delete room;
        Run_SetCurrentRoom(nullptr);
    }
    InstanceArray_Empty(&Instance_Destroyed());
    Instance_ResetDestroyedCount();
    Collision_ClearTree();
}

void Run_SwitchRoom(int32_t index)
{
    Debug_WriteEventLog("SwitchRoom to %s", Room_GetName(index));
    Run_EndRoom(false);
    Run_StartRoom(index, false);
}

void Run_EndGame()
{
    Run_EndRoom(true);
    FreeRoomArray();
    Run_SetCurrentRoom(nullptr);
    g_CurrentRoomIndex = -1;
    g_GPUState.Reset();
    Graphics_ResetTextState();
    if (!Extension_RunFinalFunctions()) return;
    GC_FinalCollect(nullptr);
    Audio_StopAll(true);
}

void Run_LoadPendingGame()
{
    g_RoomChangeCode = ROOM_CHANGE_NONE;
    IO_Clear();
}

void Run_FreeRooms()
{
    FreeRoomArray();
    DeleteCarried();
    Run_SetCurrentRoom(nullptr);
}

// ---- the rooms in a saved game ----

bool Run_WriteRooms(IBuffer* buffer)
{
    SavedRecordWriter w{buffer};
    w.S32(int32_t(g_rooms.size()));
    w.S32(Instance_GetLastId());
    w.S32(Tile_GetLastId());
    for (CRoom* room : g_rooms) {
        w.Bool(room != nullptr);
        if (room && !room->WriteState(buffer)) return false;
    }
    w.Done();
    return true;
}

SaveStep Run_ReadRooms(IBuffer* buffer, int32_t currentRoom)
{
    SavedRecordReader r{buffer};
    // Each room takes at least its has-record word.
    const int32_t count = r.Count(4);
    const int32_t lastInstance = r.S32();
    const int32_t lastTile = r.S32();
    auto rooms = std::make_shared<std::vector<std::unique_ptr<CRoom>>>(size_t(count));
    for (std::unique_ptr<CRoom>& room : *rooms) {
        if (!r.good || !r.S32()) continue;
        room = std::make_unique<CRoom>();
        if (!room->ReadState(buffer, false)) return {};
    }
    if (!r.good || currentRoom < 0 || currentRoom >= count || !(*rooms)[size_t(currentRoom)]) return {};
    return [rooms, currentRoom, lastInstance, lastTile] {
        // The records that were there go without events: the loaded ones take their ids.
        Run_SetCurrentRoom(nullptr);
        for (CRoom* room : g_rooms) delete room;
        g_rooms.clear();
        DeleteCarried();
        Instance_ClearIdMap(0);
        Collision_ClearTree();
        for (std::unique_ptr<CRoom>& room : *rooms) g_rooms.push_back(room.release());
        Instance_SetLastId(lastInstance);
        Tile_SetLastId(lastTile);

        g_CurrentRoomIndex = currentRoom;
        CRoom* room = g_rooms[size_t(currentRoom)];
        Run_SetCurrentRoom(room);
        Layer_BindRoomElements(room);
        room->RegisterInstances();
        Instance_RebuildCollisionTree(true);
        Room_ResizeWindowToRoom();
    };
}

void Game_End(int32_t exitCode)
{
    g_ExitCode = exitCode;
    Game_End();
}

void Game_End()
{
    if (!g_gameEndCodeRan) {
        g_gameEndCodeRan = true;
        for (uint32_t i = 0; i < GameFile_GameEndCount(); i++) {
            CCode code(GameFile_GameEndAt(i), 0);
            RunCode(&code, g_pGlobal);
        }
    }
    g_RoomChangeCode = ROOM_CHANGE_END_GAME;
}

void Game_Restart() { g_RoomChangeCode = ROOM_CHANGE_RESTART; }

void Run_SetLives(int32_t lives)
{
    const int32_t old = g_Lives;
    g_Lives = lives;
    if (old > 0 && lives < 1) Instance_PerformEventAll(EVENT_OTHER, 6);
}

void Run_SetHealth(double health)
{
    const double old = g_Health;
    g_Health = health;
    if (old > 0 && health <= 0) Instance_PerformEventAll(EVENT_OTHER, 9);
}

namespace {
void Abort(const char* message)
{
    Error_ReportWithCallStack(message, true);
    g_RoomChangeCode = ROOM_CHANGE_ABORT;
}
} // namespace

void Room_Goto(int32_t room)
{
    g_RoomChangeCode = room;
    g_TransitionKind = 0;
    if (Room_Exists(room)) return;
    char message[64];
    snprintf(message, sizeof message, "Unexisting room number: %d", room);
    Abort(message);
}

void Room_GotoCurrent() { Room_Goto(g_CurrentRoomIndex); }

void Room_GotoNext()
{
    if (g_CurrentRoomIndex == Room_Last()) Abort("Moving to next room after the last room.");
    else Room_Goto(Room_Next(g_CurrentRoomIndex));
}

void Room_GotoPrevious()
{
    if (g_CurrentRoomIndex == Room_First()) Abort("Moving to previous room before the first room.");
    else Room_Goto(Room_Previous(g_CurrentRoomIndex));
}
