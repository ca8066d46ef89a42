// A room's layers as a whole: built from the room data, copied into a running room,
// bound at room start, reset at room end, freed with the room, and scrolled and
// animated once a step.
#include "Files/Room/Layer.h"

#include "Files/Background/Background.h"
#include "Files/Object/Instance.h"
#include "Files/Room/LayerInternal.h"
#include "Files/Room/FrameTimer.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sprite/Sprite.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Splits a packed colour into blend and opacity: the top byte is alpha, the low 24 bits the blend.
// 0x80FF0000 gives blend 0xFF0000 and alpha 128 / 255, about 0.502.
void SetColour(CLayerElement* e, uint32_t colour)
{
    e->m_blend = colour & 0xFFFFFF;
    e->m_alpha = float(colour >> 24) / 255.0f;
}

// Passes false for binding, so elements built from room data carry only ids until
// Layer_BindRoomElements ties them to live instances.
void Add(CRoom* room, CLayer* layer, CLayerElement* element) { Layer_AddElementToLayer(room, layer, element, false); }

// Turns one layer record into elements, chosen by the record's type. A type without a case adds
// nothing, but the caller still creates the layer, so it remains as an empty one.
void BuildElements(CRoom* room, CLayer* layer, const RoomLayerRecord& r)
{
    switch (r.type) {
    case ROOM_LAYER_BACKGROUND: {
        CLayerElement* e = Layer_NewBackgroundElement();
        // The element owns this block, which is why CopyElement allocates a new one instead of
        // sharing the pointer.
        auto* g = new CLayerBackground;
        g->visible = r.background.visible;
        g->foreground = r.background.foreground;
        g->sprite = r.background.sprite;
        g->htiled = r.background.htiled;
        g->vtiled = r.background.vtiled;
        g->stretch = r.background.stretch;
        g->blend = r.background.colour & 0xFFFFFF;
        g->alpha = float(r.background.colour >> 24) / 255.0f;
        g->frame = r.background.firstFrame;
        g->animationSpeed = r.background.animationSpeed;
        g->speedType = r.background.speedType;
        e->m_background = g;
        // The text stays in the loaded data and m_nameOwned is left alone, so the name is not
        // freed with the element.
        e->m_name = r.name;
        Add(room, layer, e);
        break;
    }
    case ROOM_LAYER_INSTANCES:
        for (int32_t id : r.instances) {
            CLayerElement* e = Layer_NewInstanceElement();
            e->m_instanceId = id;
            Add(room, layer, e);
        }
        break;
    case ROOM_LAYER_ASSETS:
        for (const RoomTileRecord& t : r.tiles) {
            CLayerElement* e = Layer_NewTileElement();
            // For a legacy tile m_sprite holds a background index, and m_width and m_height below
            // are pixels, not cells.
            e->m_sprite = t.background;
            e->m_x = float(t.x);
            e->m_y = float(t.y);
            e->m_left = t.left;
            e->m_top = t.top;
            e->m_width = t.width;
            e->m_height = t.height;
            e->m_xscale = t.xscale;
            e->m_yscale = t.yscale;
            SetColour(e, t.colour);
            e->m_undrawn = 0;
            e->m_visible = true;
            Add(room, layer, e);
        }
        for (const RoomSpriteRecord& s : r.sprites) {
            CLayerElement* e = Layer_NewSpriteElement();
            e->m_sprite = s.sprite;
            e->m_frame = s.frame;
            e->m_animationSpeed = s.animationSpeed;
            e->m_speedType = s.speedType;
            e->m_xscale = s.xscale;
            e->m_yscale = s.yscale;
            e->m_angle = s.angle;
            SetColour(e, s.colour);
            e->m_x = float(s.x);
            e->m_y = float(s.y);
            e->m_name = s.name;
            Add(room, layer, e);
        }
        break;
    case ROOM_LAYER_TILEMAP: {
        CLayerElement* e = Layer_NewTilemapElement();
        e->m_tileset = r.tileset;
        e->m_width = r.cellsWide;
        e->m_height = r.cellsHigh;
        // Both factors are widened before multiplying, since two large 32-bit sizes could overflow
        // as int32_t. A product of zero skips both branches below and leaves m_cells as the new
        // element had it.
        const size_t cells = size_t(r.cellsWide) * size_t(r.cellsHigh);
        // A template's cells are never written (running rooms get copies), so aligned
        // words are used where the file holds them.
        if (cells && reinterpret_cast<uintptr_t>(r.cells) % alignof(uint32_t) == 0) {
            e->m_cells = reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(r.cells));
        } else if (cells) {
            // Words at an unaligned address can't be read through a uint32_t pointer, so they are
            // copied bytewise into an array the element owns. m_cellsOwned tells this case from
            // the one that points into the file.
            e->m_cells = new uint32_t[cells];
            std::memcpy(e->m_cells, r.cells, cells * 4);
            e->m_cellsOwned = true;
        }
        e->m_name = r.name;
        Add(room, layer, e);
        break;
    }
    default: break;
    }
}

// Copies the whole record, id included, then replaces whatever must not be shared: list links,
// binding, and owned memory. The result belongs to no layer and is unbound until the caller links
// it.
CLayerElement* CopyElement(const CLayerElement* s)
{
    CLayerElement* e = Layer_NewElementOfKind(s->m_kind);
    *e = *s;
    e->m_bound = false;
    e->m_layer = nullptr;
    e->m_next = e->m_prev = nullptr;
    e->m_instance = nullptr;
    // The struct copy brought over both the pointer and the owned flag, so an owned name needs its
    // own text or two elements would free the same one. A name in the data file can stay shared.
    if (s->m_name && s->m_nameOwned)
        e->m_name = Layer_CopyText(s->m_name);
    e->m_background = s->m_background ? new CLayerBackground(*s->m_background) : nullptr;
    // Cleared before the tilemap branch so that no copy keeps the source's array. A tilemap copy
    // always gets cells of its own, even when the source points into the file, because a running
    // room may write to them.
    e->m_cellsOwned = false;
    e->m_cells = nullptr;
    if (s->m_kind == LAYER_ELEMENT_TILEMAP && s->m_cells) {
        const size_t cells = size_t(s->m_width) * size_t(s->m_height);
        // Zeroed only where no cell is copied over it.
        e->m_cells = cells ? new uint32_t[cells] : new uint32_t[1]();
        std::memcpy(e->m_cells, s->m_cells, cells * 4);
        e->m_cellsOwned = true;
    }
    return e;
}

// Forgets every id at once, along with the cached element, which could otherwise point at a record
// already back in the pool.
void ResetMaps(CRoom* room)
{
    room->m_layerMap.Init(128);
    room->m_elementMap.Init(128);
    room->m_instanceElementMap.Init(128);
    room->m_elementCache = nullptr;
}

int32_t FrameCount(int32_t sprite)
{
    const CSprite* s = Sprite_Get(sprite);
    if (!s)
        return 0;
    // A skeletal sprite counts as one frame, so its position wraps within 0 to 1. A missing sprite
    // counts as 0 above.
    return s->m_kind == SPRITE_SKELETAL ? 1 : s->m_frameCount;
}

// Advances a frame position by one step and wraps it by one frame count. At 60 fps a per-second
// speed of 15 adds 0.25; with 4 frames, 3.9 becomes 4.15 and wraps to 0.15. A negative speed wraps
// the other way, from -0.25 to 3.75.
void Animate(float& frame, int32_t sprite, float speed, int32_t speedType, double fps)
{
    if (speedType == 1)
        frame += speed;
    else if (fps != 0)
        frame += float(speed / fps);
    const float count = float(FrameCount(sprite));
    if (frame >= count)
        frame -= count;
    else if (frame < 0)
        frame += count;
}

} // namespace

void Layer_BuildFromRoomData(CRoom* room)
{
    if (!room->m_data)
        return;
    for (const RoomLayerRecord& r : room->m_data->layers) {
        CLayer* layer = Layer_TakeFromPool();
        layer->m_id = r.id;
        layer->m_depth = r.depth;
        layer->m_xoffset = r.xoffset;
        layer->m_yoffset = r.yoffset;
        layer->m_hspeed = r.hspeed;
        layer->m_vspeed = r.vspeed;
        layer->m_visible = r.visible;
        layer->m_name = r.name;
        // Elements go in while the layer is still outside the room's list; Layer_InsertByDepth
        // then places the filled layer.
        BuildElements(room, layer, r);
        Layer_InsertByDepth(room, layer);
        Layer_NoteDataLayerId(r.id);
    }
}

// Replaces all of the room's layers with copies of the source's, keeping layer and element ids.
// The source must be a different room, because the first step frees the target's layers.
void Layer_CopyRoomLayers(CRoom* room, const CRoom* source)
{
    Layer_FreeRoomLayers(room);
    ResetMaps(room);
    for (const CLayer* s = source->m_layersHead; s; s = s->m_next) {
        CLayer* layer = Layer_TakeFromPool();
        layer->m_id = s->m_id;
        layer->m_depth = s->m_depth;
        layer->m_xoffset = s->m_xoffset;
        layer->m_yoffset = s->m_yoffset;
        layer->m_hspeed = s->m_hspeed;
        layer->m_vspeed = s->m_vspeed;
        layer->m_visible = s->m_visible;
        layer->m_managed = s->m_managed;
        layer->m_beginScript = s->m_beginScript;
        layer->m_endScript = s->m_endScript;
        layer->m_shader = s->m_shader;
        // -1 means no script. A layer that has one needs the shared script instance, which
        // Layer_ResetRoomElements deletes at room end.
        if (s->m_beginScript != -1 || s->m_endScript != -1)
            Layer_MakeScriptInstance();
        if (s->m_name && s->m_nameOwned) {
            layer->m_name = Layer_CopyText(s->m_name);
            layer->m_nameOwned = true;
        } else {
            layer->m_name = s->m_name;
        }
        for (const CLayerElement* e = s->m_head; e; e = e->m_next)
            Layer_InsertElement(room, layer, CopyElement(e), false);
        // The source list is already in depth order, so appending keeps that order without a
        // search.
        Layer_AppendLayer(room, layer);
    }
}

// Works in three passes: bind the existing elements, hand every active and deactivated instance to
// Layer_AddInstance, then move deactivated instances to each layer's tail. The last pass restores
// the order that UpdateLayers relies on to stop early.
void Layer_BindRoomElements(CRoom* room)
{
    if (!g_Version2)
        return;
    for (CLayer* layer = room->m_layersHead; layer; layer = layer->m_next) {
        for (CLayerElement* e = layer->m_head; e;) {
            // Binding can return another layer's element of the same instance to its pool.
            CLayerElement* next = e->m_next;
            Layer_BindElement(room, e);
            e = next;
        }
    }
    for (CInstanceList* list : {&room->m_active, &room->m_deactivated})
        for (CInstance* at = list->head; at; at = at->m_roomNext)
            Layer_AddInstance(room, at);
    for (CLayer* layer = room->m_layersHead; layer; layer = layer->m_next) {
        // Moved elements land behind the ones still to visit, so each is seen once.
        CLayerElement* e = layer->m_head;
        // The count is fixed before anything moves. With A and C deactivated, A B C becomes B C A,
        // then B A C, and the walk ends after three visits; running until null would keep meeting
        // moved elements.
        for (int32_t i = layer->m_count; i > 0 && e; --i) {
            CLayerElement* next = e->m_next;
            if (e->m_kind == LAYER_ELEMENT_INSTANCE && e->m_instance &&
                (e->m_instance->m_instanceFlags & INSTANCE_DEACTIVATED))
                Layer_MoveElementToTail(e);
            e = next;
        }
    }
}

// Layers and elements stay in the room and only lose their bindings. The walk reads m_next after
// each unbind, so Layer_UnbindElement must leave the list links intact.
void Layer_ResetRoomElements(CRoom* room)
{
    for (CLayer* layer = room->m_layersHead; layer; layer = layer->m_next)
        for (CLayerElement* e = layer->m_head; e; e = e->m_next)
            Layer_UnbindElement(e);
    delete Layer_ScriptInstance;
    // The pointer is global, so it is cleared to keep later users from reaching the deleted
    // instance.
    Layer_ScriptInstance = nullptr;
}

void Layer_FreeRoomLayers(CRoom* room)
{
    // Every element goes, so the maps are reset whole below and no list is unlinked.
    while (CLayer* layer = room->m_layersHead) {
        for (CLayerElement* e = layer->m_head; e;) {
            // Read before the drop, since the pool may reuse the element's links afterwards. The
            // layer's own m_next is likewise read before the layer is returned.
            CLayerElement* next = e->m_next;
            Layer_DropElement(e);
            e = next;
        }
        room->m_layersHead = layer->m_next;
        Layer_ReturnToPool(layer);
    }
    room->m_layersTail = nullptr;
    room->m_layerCount = 0;
    ResetMaps(room);
}

void CRoom::UpdateLayers()
{
    const double fps = g_FrameTimer.GetFPS();
    for (CLayer* layer = m_layersHead; layer; layer = layer->m_next) {
        // Offsets scroll by a fixed amount per step, whatever the frame rate, and for hidden
        // layers too.
        layer->m_xoffset += layer->m_hspeed;
        layer->m_yoffset += layer->m_vspeed;
        // The walk below changes only elements that are not instances.
        if (layer->m_instanceElements == layer->m_count) continue;
        for (CLayerElement* e = layer->m_head; e; e = e->m_next) {
            if (e->m_kind == LAYER_ELEMENT_INSTANCE) {
                // Deactivated instances sit last in the list, so the first one met means nothing
                // animated follows.
                if (e->m_instance && (e->m_instance->m_instanceFlags & INSTANCE_DEACTIVATED))
                    break;
            } else if (e->m_kind == LAYER_ELEMENT_BACKGROUND && e->m_background) {
                CLayerBackground& g = *e->m_background;
                Animate(g.frame, g.sprite, g.animationSpeed, g.speedType, fps);
            } else if (e->m_kind == LAYER_ELEMENT_SPRITE) {
                Animate(e->m_frame, e->m_sprite, e->m_animationSpeed, e->m_speedType, fps);
            } else if (e->m_kind == LAYER_ELEMENT_TILEMAP) {
                // Time per frame is in microseconds: 100000 at 60 fps advances 10 / 60, about
                // 0.167 frames a step. With 4 frames, fmod brings 4.07 back to 0.07, and it
                // handles a step longer than the whole cycle.
                int64_t perFrame = 0;
                int32_t frames = 0;
                // A tile set without timing would divide by zero: it stays still.
                if (Background_TileSetTiming(e->m_tileset, &perFrame, &frames) && perFrame > 0 && frames > 0 &&
                    fps != 0)
                    e->m_animationFrame = float(std::fmod(e->m_animationFrame + 1000000.0 / double(perFrame) / fps,
                                                          double(frames)));
            }
        }
    }
}
