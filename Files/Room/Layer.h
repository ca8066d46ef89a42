// Layers and layer elements: the run-time records and their pools, the depth-ordered
// layer list of a room with its three maps, instances on layers (with the managed
// layers made for their depths), building, copying, binding and freeing a room's
// layers, and their per-step scrolling and animation. Layer_ReadState and
// Layer_WriteState are defined with the room's saved record, in RoomState.cpp.
#pragma once

#include <cstdint>

class CInstance;
class CRoom;
class IBuffer;
struct CLayer;
struct CLayerElement;

enum LayerElementKind : int32_t {
    LAYER_ELEMENT_BACKGROUND = 1,
    LAYER_ELEMENT_INSTANCE = 2,
    // 3 stays reserved, so the later kinds keep their numbers.
    LAYER_ELEMENT_SPRITE = 4,
    LAYER_ELEMENT_TILEMAP = 5,
    LAYER_ELEMENT_PARTICLE_SYSTEM = 6,
    LAYER_ELEMENT_TILE = 7,
};

// The instance id that names no instance to destroy when its element is freed.
constexpr int32_t LAYER_NO_DESTROY_ID = -14;

struct CLayerBackground {
    bool visible = true;
    bool foreground = false;
    int32_t sprite = -1;
    bool htiled = false, vtiled = false;
    float xscale = 1, yscale = 1;
    bool stretch = false;
    uint32_t blend = 0xFFFFFF;
    float alpha = 1;
    float frame = 0;
    float animationSpeed = 0;
    int32_t speedType = 0; // 1 frames per step, else frames per second
};

// One record for every kind: the fields of the other kinds stay at their defaults.
struct CLayerElement {
    int32_t m_kind = 0;
    int32_t m_id = -1; // -1 while pooled
    bool m_bound = false;
    bool m_nameOwned = false;
    const char* m_name = nullptr; // owned, or in the loaded data file
    CLayer* m_layer = nullptr;
    CLayerElement* m_next = nullptr;
    CLayerElement* m_prev = nullptr;

    // background
    CLayerBackground* m_background = nullptr; // owned
    // instance
    int32_t m_instanceId = -1;
    CInstance* m_instance = nullptr; // while bound
    // sprite, and the position of tiles and tilemaps
    int32_t m_sprite = -1;
    float m_frame = 0;
    float m_animationSpeed = 1;
    int32_t m_speedType = 0;
    float m_xscale = 1, m_yscale = 1;
    float m_angle = 0;
    uint32_t m_blend = 0xFFFFFFFF;
    float m_alpha = 1;
    float m_x = 0, m_y = 0;
    // tilemap
    int32_t m_tileset = -1;
    int32_t m_width = 0, m_height = 0; // cells, or a legacy tile's pixels
    float m_animationFrame = 0;
    uint32_t* m_cells = nullptr; // width x height words row by row
    bool m_cellsOwned = false;
    uint32_t m_mask = 0x7FFFFFFF;
    // particle system
    int32_t m_system = -1;
    // legacy tile
    bool m_visible = false;
    float m_undrawn = 0; // kept, saved and loaded, never drawn
    int32_t m_left = 0, m_top = 0;
};

struct CLayer {
    int32_t m_id = 0;
    int32_t m_depth = 0;
    float m_xoffset = 0, m_yoffset = 0;
    float m_hspeed = 0, m_vspeed = 0;
    bool m_visible = true;
    bool m_beingDestroyed = false;
    bool m_managed = false;
    bool m_nameOwned = false;
    const char* m_name = nullptr; // owned, in the loaded data file, or null (managed)
    int32_t m_beginScript = -1, m_endScript = -1;
    int32_t m_shader = -1;
    // Active instances first, then the other elements, then deactivated instances.
    CLayerElement* m_head = nullptr;
    CLayerElement* m_tail = nullptr;
    int32_t m_count = 0;
    // Of m_count, the instance elements: a layer of instances alone has nothing to animate.
    int32_t m_instanceElements = 0;
    CLayer* m_next = nullptr;
    CLayer* m_prev = nullptr;
};

// ---- global state ----

extern int32_t Layer_TargetRoom;      // room index the layer builtins act on, -1 the current room
extern uint32_t Layer_TileMask;       // the global tile mask of tilemap drawing
extern bool Layer_ForceDrawDepth;
extern float Layer_ForcedDrawDepth;
// Self and other of layer scripts; the collector must treat it as a root while it lives.
extern CInstance* Layer_ScriptInstance;

// Pooled records of each kind (index 0: layers, else the element kind), for tests and
// benchmarks: how many exist and how many wait in the pool.
struct LayerPoolStats {
    int32_t total;
    int32_t free;
};
LayerPoolStats Layer_PoolStats(int32_t kind);

void Layer_InitPools();
void Layer_MakeScriptInstance();
// Run-time layer ids start again after the next room data's highest id.
void Layer_ForgetLayerIds();

// ---- layers ----

CLayer* Layer_Create(CRoom* room, int32_t depth, const char* name);
CLayer* Layer_CreateManaged(CRoom* room, int32_t depth);
void Layer_SetName(CLayer* layer, const char* text);
int32_t Layer_SetDepth(CRoom* room, CLayer* layer, int32_t depth, bool mergeManaged);
void Layer_Destroy(CRoom* room, int32_t layerId);
CLayer* Room_FindLayerById(CRoom* room, int32_t id);
CLayer* Room_FindLayerByName(CRoom* room, const char* name);
CLayer* Room_FindLayerAtDepth(CRoom* room, int32_t depth, bool managedOnly);
CRoom* Layer_GetTargetRoom();

// ---- elements ----

int32_t Layer_AddElementToLayer(CRoom* room, CLayer* layer, CLayerElement* element, bool bind);
int32_t Layer_AddElementAtDepth(CRoom* room, CLayerElement* element, int32_t depth, bool bind, bool useManaged);
// Links an element that already has its id into the layer by the order rule.
void Layer_InsertElement(CRoom* room, CLayer* layer, CLayerElement* element, bool append);
void Layer_BindElement(CRoom* room, CLayerElement* element);
CLayerElement* Layer_GetElement(CRoom* room, int32_t elementId, CLayer** layerOut);
CLayerElement* Layer_FindElementInLayer(CLayer* layer, int32_t elementId);
CLayerElement* Layer_FindElementByName(CLayer* layer, const char* name);
int32_t Layer_GetInstanceLayerId(CRoom* room, int32_t instanceId);
void Layer_MoveElement(CRoom* room, CLayerElement* element, CLayer* layer);
void Layer_FreeElement(CRoom* room, CLayer* layer, CLayerElement* element, bool destroyInstances);
void Layer_DeleteElement(CRoom* room, int32_t elementId, bool destroyEmptyManaged);
CLayerElement* Layer_NewBackgroundElement();
CLayerElement* Layer_NewInstanceElement();
CLayerElement* Layer_NewSpriteElement();
CLayerElement* Layer_NewTilemapElement();
CLayerElement* Layer_NewTileElement();
CLayerElement* Layer_NewParticleSystemElement();
// Sizes below 1 keep one empty cell and nothing addressable. False, with the element
// unchanged, when the cells would take 2 GiB or more or cannot be allocated.
bool Tilemap_Resize(CLayerElement* element, int32_t width, int32_t height);

// ---- instances ----

void Layer_AddInstance(CRoom* room, CInstance* instance);
void Layer_AddInstanceToLayer(CRoom* room, CLayer* layer, CInstance* instance);
void Layer_DetachInstance(CRoom* room, CInstance* instance);
void Layer_RemoveInstanceElement(CRoom* room, CLayer* layer, CInstance* instance);
void Layer_RemoveInstanceById(CRoom* room, CLayer* layer, int32_t instanceId);
void Layer_RepositionInstanceElement(CRoom* room, CInstance* instance);
void Layer_UpdateInstanceDepth(CRoom* room, CInstance* instance);

// ---- a room's layers ----

void Layer_BuildFromRoomData(CRoom* room);
void Layer_CopyRoomLayers(CRoom* room, const CRoom* source);
void Layer_BindRoomElements(CRoom* room);
void Layer_ResetRoomElements(CRoom* room);
void Layer_FreeRoomLayers(CRoom* room);

// ---- saved games ----

void Layer_WriteState(const CLayer* layer, IBuffer* buffer);
// One layer record into the room (its elements bound when it is the current room);
// null, with nothing changed, for a damaged record.
CLayer* Layer_ReadState(IBuffer* buffer, CRoom* room);
