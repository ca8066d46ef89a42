// Rooms: the room record that the ROOM chunk gives (a template in the room table) and
// that a running room keeps (its instances, tiles, views, backgrounds and layers).
#pragma once

#include "Files/Object/Instance.h"
#include "Platform/Hash/HashMap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CInstance;
class CCode;
struct CLayer;
struct CLayerElement;
class IBuffer;
class CPhysicsWorld;

// ---- records ----

// A legacy background slot (eight per room).
struct RoomBackground {
    bool visible = false;
    bool foreground = false;
    int32_t index = -1;
    float x = 0, y = 0;
    bool htiled = true, vtiled = true;
    float hspeed = 0, vspeed = 0;
    float xscale = 1, yscale = 1;
    uint32_t blend = 0xFFFFFF;
    float alpha = 1;
};

// A view slot (eight per room). A speed below 0 means no limit; object below 100000 is
// an object index, from 100000 an instance id, -1 none.
struct RoomView {
    bool visible = false;
    float xview = 0, yview = 0, wview = 640, hview = 480;
    int32_t xport = 0, yport = 0, wport = 640, hport = 480;
    float angle = 0;
    int32_t hborder = 32, vborder = 32, hspeed = -1, vspeed = -1;
    int32_t object = -1;
    int32_t surfaceId = -1;
    int32_t cameraId = -1;
};

constexpr int kRoomBackgroundCount = 8;
constexpr int kRoomViewCount = 8;

// Instance entry of the room data. The two code fields hold positions in the
// room-instance code table (Code_GetByIndex), not code ids.
struct RoomInstanceRecord {
    int32_t x, y;
    int32_t objectIndex; // negative: makes no instance
    int32_t id;
    int32_t creationCode;
    float xscale, yscale;
    float imageSpeed;
    int32_t imageIndex;
    uint32_t colour; // bits 0-23 blend, 24-31 alpha x 255
    float angle;
    int32_t preCreateCode;
};

// Legacy tile entry of the room data (and of an asset layer, where `background` is a sprite).
struct RoomTileRecord {
    int32_t x, y;
    int32_t background;
    int32_t left, top, width, height;
    int32_t depth;
    int32_t id;
    float xscale, yscale;
    uint32_t colour; // bits 0-23 blend, 24-31 alpha x 255
};

struct RoomSpriteRecord {
    const char* name; // in the loaded file
    int32_t sprite;
    int32_t x, y;
    float xscale, yscale;
    uint32_t colour;
    float animationSpeed;
    int32_t speedType;
    float frame;
    float angle;
};

enum : int32_t {
    ROOM_LAYER_BACKGROUND = 1,
    ROOM_LAYER_INSTANCES = 2,
    ROOM_LAYER_ASSETS = 3,
    ROOM_LAYER_TILEMAP = 4,
};

// A layer of the room data, as read; the layer system builds run-time layers from it.
struct RoomLayerRecord {
    const char* name; // in the loaded file
    int32_t id;
    int32_t type;
    int32_t depth;
    float xoffset, yoffset, hspeed, vspeed;
    bool visible;
    struct {
        bool visible, foreground;
        int32_t sprite;
        bool htiled, vtiled, stretch;
        uint32_t colour;
        float firstFrame, animationSpeed;
        int32_t speedType; // 1 frames per step, else frames per second
    } background{};
    std::vector<int32_t> instances;
    std::vector<RoomTileRecord> tiles;
    std::vector<RoomSpriteRecord> sprites;
    int32_t tileset = -1;
    int32_t cellsWide = 0, cellsHigh = 0;
    const uint8_t* cells = nullptr; // cellsWide x cellsHigh little-endian u32 words, in the loaded file
};

// What a ROOM entry gives once it has been checked. Shared between a template and the
// rooms copied from it; a duplicated room has its own.
struct RoomData {
    int32_t speed = 30;
    std::vector<RoomInstanceRecord> instances;
    std::vector<RoomTileRecord> tiles;
    std::vector<RoomLayerRecord> layers;
};

// A legacy tile as the running room keeps it.
struct RoomTile {
    float x, y;
    int32_t background;
    int32_t left, top, width, height;
    float depth;
    int32_t id;
    float xscale, yscale;
    uint32_t blend;
    float alpha;
    bool visible;
};

class CRoom {
public:
    CRoom();
    ~CRoom();
    CRoom(const CRoom&) = delete;
    CRoom& operator=(const CRoom&) = delete;

    void Reset();
    // Fills the room from the ROOM entry at a file offset; false (with the reason on the
    // debug console) when the entry or a list it names does not fit in the file.
    bool Load(uint32_t entryOffset);
    // With buildInstances the instances are not in the collision tree until the caller
    // rebuilds it (a room's start does).
    void CopyFrom(const CRoom* source, bool resetFirst, bool buildInstances);
    void Clear();
    void SetName(const char* name);
    void ScrollBackgrounds();

    // ---- instances (RoomInstances.cpp) ----
    CInstance* CreateInstance(float x, float y, int32_t objectIndex);
    CInstance* CreateInstanceAtDepth(float x, float y, float depth, int32_t objectIndex);
    CInstance* CreateInstanceOnLayer(float x, float y, CLayer* layer, int32_t objectIndex);
    void AddInstance(CInstance* instance);
    void RemoveInstance(CInstance* instance);
    void UnlinkInstance(CInstance* instance);
    void RemoveDestroyedInstances();
    void ApplyActivations();
    void CleanUpPersistentInstances();
    int32_t AddInstanceRecord(float x, float y, int32_t objectIndex);
    void ClearInstanceRecords();

    // ---- layers, once a step (LayerRoom.cpp) ----
    void UpdateLayers();

    // ---- legacy tiles (RoomTiles.cpp) ----
    int32_t AppendTile(const RoomTile& tile);
    int32_t FindTileIndex(int32_t id);
    int32_t DeleteTileAt(int32_t index);
    void DeleteTilesAtPoint(float depth, float x, float y);
    void DeleteTileLayer(float depth);
    int32_t FindTileAtPoint(float depth, float x, float y) const;
    void HideTileLayer(float depth);
    void ShowTileLayer(float depth);
    void ShiftTileLayer(float depth, float dx, float dy);
    void SetTileLayerDepth(float depth, float newDepth);
    void SortTilesByDepth();
    // The room data's tile records (they take effect when the room next starts).
    int32_t AddTile(int32_t background, int32_t left, int32_t top, int32_t width, int32_t height, float x, float y,
                    float depth, float xscale, float yscale, uint32_t colour);
    void ClearTileRecords();

    // ---- saved games (RoomState.cpp) ----
    // False when the room cannot be saved (physics: the game ends with the message).
    bool WriteState(IBuffer* buffer);
    // False, with the reason on the debug console and the room unchanged, for a damaged
    // record.
    bool ReadState(IBuffer* buffer, bool registerInstances);
    // What registering a read record does: every instance into the id map and onto its
    // layer, the active ones into their objects' lists.
    void RegisterInstances();

    int32_t m_tileCache = -1;
    std::string m_caption;
    int32_t m_speed = 30;
    int32_t m_width = 640, m_height = 480;
    bool m_persistent = false;
    uint32_t m_colour = 0xC0C0C0;
    bool m_showColour = true;
    RoomBackground m_backgrounds[kRoomBackgroundCount];
    bool m_viewsEnabled = false;
    bool m_clearBeforeViews = false;
    bool m_clearDisplayBuffer = false;
    RoomView m_views[kRoomViewCount];
    std::string m_codeText;
    CCode* m_code = nullptr;
    bool m_physics = false;
    int32_t m_gravityX = 0, m_gravityY = 0;
    float m_pixelsToMetres = 0;
    CInstanceList m_active;
    CInstanceList m_deactivated;
    std::vector<int32_t> m_createdIds;
    std::shared_ptr<RoomData> m_data;
    CPhysicsWorld* m_physicsWorld = nullptr;
    std::vector<RoomTile> m_tiles;
    std::string m_name;
    bool m_ownsRoomData = false;
    CLayer* m_layersHead = nullptr;
    CLayer* m_layersTail = nullptr;
    int32_t m_layerCount = 0;
    CHashMapInt m_layerMap{128};
    CHashMapInt m_elementMap{128};
    CLayerElement* m_elementCache = nullptr;
    CHashMapInt m_instanceElementMap{128};

private:
    void Free();
    void DropCreationCode();
    // Instance work of Reset, CopyFrom and Clear (RoomInstances.cpp).
    void PlaceInstance(CInstance* instance, CLayer* layer);
    void Activate(CInstance* instance);
    void Deactivate(CInstance* instance);
    bool QueueDeactivatesAll(const InstanceArray& queue) const;
    void DeactivateAll(InstanceArray& queue);
    // Once the room's layers are gone.
    void DeleteAllInstances();
    void BuildInstances();
    void CopyInstances(const CRoom* source);
    void CleanUpLiveInstances();
    void RebuildCollisionTree();
};

// ---- the current room ----

// The room that runs; null between rooms. The main loop sets it.
extern CRoom* Run_Room;
