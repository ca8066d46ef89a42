// A room drawn for one view: the draw-event passes, the layers by depth with their
// elements, or without layers the legacy backgrounds, tiles, instances and particle
// systems merged by depth.
#include "Files/Room/RoomDraw.h"

#include "Files/Background/Background.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Graphics/Function_Shader.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/TexturedQuad.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Object/InstanceWalk.h"
#include "Files/Object/Object.h"
#include "Files/Particle/Particle.h"
#include "Files/Room/Layer.h"
#include "Files/Room/Room.h"
#include "Files/Runner/GameFile.h"
#include "Files/Script/Script.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Variable/Variable.h"

#include <algorithm>

// Draws Run_Room for one view rectangle. Room_DrawView stores the culling bounds, clears the
// target, runs the begin pass, draws the contents and runs the end pass. A room with layers is
// drawn from m_layersTail backwards, element by element; one without merges instances, tiles and
// particle systems by depth between the two sets of backgrounds. Instances take part by the same
// flag test in both ways and in the event passes. Event globals, matrices, render state and sprite
// origins are shared with the rest of the program, so code that changes them for a moment puts
// them back.
CInstance* g_DrawingInstance = nullptr;

namespace {

enum : int32_t {
    EVENT_DRAW_TYPE = 8,
    DRAW_NORMAL = 0,
    DRAW_BEGIN = 72,
    DRAW_END = 73,
};

// One masked comparison tests three flags: visible must be set, destroyed and deactivated must be
// clear. A visible instance that is already destroyed leaves two bits set and fails.
bool TakesPart(const CInstance* i)
{
    return (i->m_instanceFlags & (INSTANCE_VISIBLE | INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == INSTANCE_VISIBLE;
}

bool HasEvent(const CInstance* i, int32_t type, int32_t subtype)
{
    return i->m_object && i->m_object->HasEvent(type, subtype);
}

// An instance whose object has a draw event draws itself, and its sprite is not drawn in addition.
// g_DrawingInstance is set only for that event and then restored, so a nested draw gives the outer
// instance back.
void DrawInstance(CInstance* instance)
{
    if (HasEvent(instance, EVENT_DRAW_TYPE, DRAW_NORMAL)) {
        CInstance* saved = g_DrawingInstance;
        g_DrawingInstance = instance;
        Instance_PerformOwnEvent(instance, instance, EVENT_DRAW_TYPE, DRAW_NORMAL);
        g_DrawingInstance = saved;
        return;
    }
    CSprite* sprite = Sprite_Get(instance->m_spriteIndex);
    if (!sprite) return;
    if (instance->m_instanceFlags & INSTANCE_PLAIN_DRAW) sprite->DrawInstancePlain(instance);
    else sprite->DrawInstance(instance);
}

// Caps the far side only: 16000 becomes 11000, while -20000 stays. That keeps deep objects in
// front of the legacy backgrounds, which Room_DrawView places at 12000.
float DrawDepth(float depth) { return std::min(depth, 11000.0f); }

// The edges count: a box that starts at x 100 meets a rectangle that ends at 100.
bool Meets(const ViewRect& r, float x1, float y1, float x2, float y2)
{
    return float(r.x2) >= x1 && float(r.y2) >= y1 && x2 >= float(r.x1) && y2 >= float(r.y1);
}

// A background image over the view, tiled as its flags ask.
void DrawBackgroundTiled(const CBackground& b, const RoomBackground& g)
{
    // An image is either part of a texture page or has a texture of its own, and each kind has its
    // own draw call.
    if (b.pageEntry)
        TexturePage_DrawTiled(b.pageEntry, 0, 0, g.x, g.y, g.xscale, g.yscale, g.htiled, g.vtiled, g.blend, g.alpha);
    else
        Texture_DrawTiled(b.textureId, 0, 0, g.x, g.y, g.xscale, g.yscale, g.htiled, g.vtiled, g.blend, g.alpha);
}

void DrawLegacyBackgrounds(const CRoom& room, const ViewRect& r, bool foreground)
{
    // The flag must match exactly, so Room_DrawView calls this twice, once behind the room's
    // contents and once in front. Within a call the slots are drawn in index order.
    for (const RoomBackground& g : room.m_backgrounds) {
        if (!g.visible || g.foreground != foreground) continue;
        if (const CBackground* b = Background_Get(g.index)) DrawBackgroundTiled(*b, g);
    }
}

void DrawLegacyTile(const RoomTile& t)
{
    const CBackground* b = Background_Get(t.background);
    if (!b) return;
    static const float kNoAngle = 0;
    uint32_t colours[4];
    // The general draw call takes a colour for each corner; a tile has one blend, so the four are
    // equal.
    std::fill(colours, colours + 4, t.blend);
    if (b->pageEntry)
        TexturePage_DrawGeneral(b->pageEntry, float(t.left), float(t.top), float(t.width), float(t.height), t.x, t.y,
                                t.xscale, t.yscale, kNoAngle, colours, t.alpha);
    else
        Texture_DrawGeneral(b->textureId, float(t.left), float(t.top), float(t.width), float(t.height), t.x, t.y,
                            t.xscale, t.yscale, kNoAngle, colours, t.alpha);
}

bool TileMeets(const RoomTile& t, const ViewRect& r)
{
    // A negative scale extends the tile to the left or upwards: width 32 at x 100 with xscale -2
    // covers 36 to 100. The corners are therefore sorted before the test.
    const float xa = t.x, xb = t.x + float(t.width) * t.xscale;
    const float ya = t.y, yb = t.y + float(t.height) * t.yscale;
    return Meets(r, std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb));
}

// The lines that drawing an instance reads: its links, flags and object, its sprite with
// where and how to draw it, and its depth where tiles, particles or depths are drawn too.
void PrefetchForDrawing(CInstance* instance, bool depth)
{
    // Prefetches are only hints: they affect speed and not what is drawn, so a field missing here
    // costs time but does no harm.
    __builtin_prefetch(&instance->m_roomPrev);
    __builtin_prefetch(&instance->m_spriteIndex);
    if (depth) __builtin_prefetch(&instance->m_depth);
}

// Instances (from the deepest), tiles (sorted deepest first) and particle depths merged;
// ties go instance, then particles, then tile.
void DrawLegacyMerged(CRoom& room, const ViewRect& r, bool withTiles, bool setDepth)
{
    CInstanceWalkBackward walk(&room.m_active);
    const size_t tiles = withTiles ? room.m_tiles.size() : 0;
    // Depths at or below -1e8 mean that no particle system is left, which is why later tests
    // compare with that value.
    double particles = Particle_GetMaxSystemDepth();
    const bool depths = setDepth || tiles > 0 || particles > -1e8;
    CInstance* instance = nullptr;
    // Moves on to an instance and tells the walk about it, so that it can prefetch the ones ahead.
    // Each step of the loop goes through here to keep the two together.
    auto reach = [&](CInstance* at) {
        instance = at;
        if (at) walk.Reached(at, [depths](CInstance* ahead) { PrefetchForDrawing(ahead, depths); });
    };
    reach(room.m_active.tail);
    size_t tile = 0;
    for (;;) {
        while (instance && !TakesPart(instance)) reach(instance->m_roomPrev);
        while (tile < tiles && !room.m_tiles[tile].visible) tile++;
        const bool haveTile = tile < tiles;
        if (!haveTile && !instance && !(particles > -1e8)) break;
        const float tileDepth = haveTile ? room.m_tiles[tile].depth : 0;
        // Takes the deepest of the three candidates. With instance and particles at 50 and a tile
        // at 100, the tile comes first, then the instance, because particles must be strictly
        // deeper to go before it, then the particles. Changing > or >= here changes the order of
        // ties.
        if (particles > -1e8 && (!instance || particles > instance->m_depth) && (!haveTile || particles >= tileDepth)) {
            if (setDepth) Graphics_SetDepth(DrawDepth(float(particles)));
            Particle_DrawSystemsAtDepth(particles);
            particles = Particle_GetNextSystemDepthBelow(particles);
        } else if (instance && (!haveTile || tileDepth <= instance->m_depth)) {
            if (setDepth) Graphics_SetDepth(DrawDepth(instance->m_depth));
            // Read before drawing, because the draw event may change this instance's links.
            CInstance* previous = instance->m_roomPrev;
            DrawInstance(instance);
            reach(previous);
        } else {
            // A tile is certain here: without one, the loop would have ended or one of the
            // branches above would have been taken. The index advances even if the tile lies
            // outside the view.
            const RoomTile& t = room.m_tiles[tile++];
            if (setDepth) Graphics_SetDepth(DrawDepth(t.depth));
            if (TileMeets(t, r)) DrawLegacyTile(t);
        }
    }
    Graphics_FlushBatch();
}

// Written straight into the memory that Graphics_AllocVertices returns, so the order and size of
// the fields must match VERTEX_FORMAT_TEXTURED.
struct TileVertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
};

// Clip space covered in one colour, whatever the view.
void FillTarget(uint32_t colour)
{
    // With identity matrices the corners from -1 to 1 are clip-space positions, so the quad covers
    // the target wherever the camera looks. The old matrices are kept to be put back at the end.
    Matrix44 saved[3], identity;
    for (int i = 0; i < 3; i++) Graphics_GetMatrix(i, &saved[i]);
    Matrix_SetIdentity(&identity);
    Graphics_SetMatrices(&identity, &identity, &identity);
    g_GPUState.Push();
    // Changed after the Push, so that the Pop below restores it. Without culling, the winding of
    // the strip does not matter.
    g_GPUState.SetRenderState(RS_CULLMODE, 0);
    const int32_t white = g_GraphicsState.whiteTexture;
    CD3DTexture* native = white >= 0 ? Texture_GetNative(white) : nullptr;
    auto* v = reinterpret_cast<TileVertex*>(
        Graphics_AllocVertices(PR_TRIANGLESTRIP, native, VERTEX_FORMAT_TEXTURED, 4));
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (int i = 0; i < 4; i++) {
        // Clip space counts y upwards and the texture coordinate downwards, so corner (-1, 1) gets
        // (0, 0) and corner (1, -1) gets (1, 1).
        const float u = corners[i][0] > 0 ? 1.0f : 0.0f, w = corners[i][1] > 0 ? 0.0f : 1.0f;
        v[i] = TileVertex{u, w, colour, corners[i][0], corners[i][1], 1};
    }
    // The quad is only batched so far. It must be flushed before the matrices and the state
    // return, or it would be drawn with those instead.
    Graphics_FlushBatch();
    Graphics_SetMatrices(&saved[MATRIX_WORLD], &saved[MATRIX_VIEW], &saved[MATRIX_PROJECTION]);
    g_GPUState.Pop();
}

void Layer_DrawBackground(const ViewRect& r, const CLayer& layer, const CLayerElement& e)
{
    const CLayerBackground* b = e.m_background;
    if (!b || !b->visible) return;
    CSprite* sprite = Sprite_Get(b->sprite);
    // A background without a sprite is a plain colour and fills the target, whatever the layer's
    // offset.
    if (!sprite) {
        FillTarget(Colour_WithAlpha(b->blend, b->alpha));
        return;
    }
    float xs = b->xscale, ys = b->yscale;
    // Stretching replaces the element's own scale: a room 1024 wide over a sprite 256 wide gives
    // 4. The size tests keep a zero out of the division.
    if (b->stretch && Run_Room && sprite->m_width > 0 && sprite->m_height > 0) {
        xs = float(Run_Room->m_width) / float(sprite->m_width);
        ys = float(Run_Room->m_height) / float(sprite->m_height);
    }
    // Tiling starts from the layer's offset and not from the sprite's origin, so the origin is set
    // to 0 for this call. The sprite may be used elsewhere, so the values go back afterwards.
    const int32_t ox = sprite->m_xOrigin, oy = sprite->m_yOrigin;
    sprite->m_xOrigin = sprite->m_yOrigin = 0;
    sprite->DrawTiled(Real_TruncInt32(b->frame), layer.m_xoffset, layer.m_yoffset, xs, ys, b->htiled, b->vtiled,
                      float(r.x1), float(r.y1), float(r.x2 - r.x1), float(r.y2 - r.y1), b->blend, b->alpha);
    sprite->m_xOrigin = ox;
    sprite->m_yOrigin = oy;
}

void Layer_DrawTile(const ViewRect& r, const CLayer& layer, const CLayerElement& e)
{
    if (!e.m_visible) return;
    CSprite* sprite = Sprite_Get(e.m_sprite);
    if (!sprite) return;
    const float xa = e.m_x, xb = e.m_x + float(e.m_width) * e.m_xscale;
    const float ya = e.m_y, yb = e.m_y + float(e.m_height) * e.m_yscale;
    if (!Meets(r, std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb))) return;
    sprite->DrawPart(0, float(e.m_left), float(e.m_top), float(e.m_width), float(e.m_height), layer.m_xoffset + e.m_x,
                     layer.m_yoffset + e.m_y, e.m_xscale, e.m_yscale, e.m_blend & 0xFFFFFF, e.m_alpha);
}

// While a depth is forced, the layers share that one value instead of using their own.
float LayerDepth(const CLayer& layer) { return Layer_ForceDrawDepth ? Layer_ForcedDrawDepth : float(layer.m_depth); }

void SetShader(int32_t shader)
{
    if (shader != -1) Direct_shader_set(shader);
}

// Takes the same id as SetShader, so a layer without a shader neither sets nor resets one and
// leaves a shader set outside in force.
void ResetShader(int32_t shader)
{
    if (shader != -1) Direct_shader_reset();
}

// The clear that a pass does before its first event, when asked.
struct PendingClear {
    bool wanted;
    bool done = false;
    // The clear waits until an event is really about to run, and happens once. If no instance
    // performs the event, the target is untouched and done stays false, which the pass reports to
    // its caller.
    void BeforeEvent()
    {
        if (!wanted || done) return;
        Graphics_Clear(Window_GetClearColour());
        done = true;
    }
};

// The tests come before the clear, so an instance that is hidden or lacks the event does not cause
// one. A null clear means that the pass does not clear at all.
void Perform(CInstance* instance, int32_t subtype, PendingClear* clear)
{
    if (!TakesPart(instance) || !HasEvent(instance, EVENT_DRAW_TYPE, subtype)) return;
    if (clear) clear->BeforeEvent();
    Instance_PerformOwnEvent(instance, instance, EVENT_DRAW_TYPE, subtype);
}

void PerformOnLayer(CLayer& layer, int32_t subtype, PendingClear* clear, bool setDepth)
{
    // The shader goes on before the begin script and off after the end script, so both scripts run
    // under it. They run even when no instance on the layer has the event, and they do not trigger
    // the pending clear.
    SetShader(layer.m_shader);
    Layer_RunScript(layer.m_id, layer.m_beginScript, EVENT_DRAW_TYPE, subtype);
    if (setDepth) Graphics_SetDepth(LayerDepth(layer));
    // Stops at the first element that is not an instance, has none, or holds a deactivated one.
    // This relies on active instances standing at the front of the list; one behind such an
    // element would miss the event.
    for (CLayerElement* e = layer.m_head; e && e->m_kind == LAYER_ELEMENT_INSTANCE; e = e->m_next) {
        if (!e->m_instance || (e->m_instance->m_instanceFlags & INSTANCE_DEACTIVATED)) break;
        Perform(e->m_instance, subtype, clear);
    }
    Layer_RunScript(layer.m_id, layer.m_endScript, EVENT_DRAW_TYPE, subtype);
    ResetShader(layer.m_shader);
}

// The result is true only when a clear was asked for and took place. The culling bounds are set
// first, so they change even when the pass ends early.
bool PerformPass(const ViewRect& r, int32_t subtype, PendingClear* clear, bool setDepth)
{
    GraphicsState& g = g_GraphicsState;
    g.cullMinX = r.x1;
    g.cullMinY = r.y1;
    g.cullMaxX = r.x2;
    g.cullMaxY = r.y2;
    CRoom* room = Run_Room;
    if (!room) return false;
    if (!room->m_layersHead) {
        int32_t listed = 0;
        // If no object has this event, the walk over the active instances is skipped.
        Object_GetEventList(EVENT_DRAW_TYPE, subtype, &listed);
        if (listed == 0) return false;
        for (CInstance* i = room->m_active.tail; i;) {
            // Read before the event, which may unlink the instance.
            CInstance* previous = i->m_roomPrev;
            Perform(i, subtype, clear);
            i = previous;
        }
        return clear && clear->done;
    }
    // These shortcuts apply only while there is no layer script instance. Once there is one, the
    // pass goes on to the visible layers and runs their scripts even if no object has the event.
    if (!Layer_ScriptInstance) {
        int32_t count = 0;
        const int32_t* objects = Object_GetEventList(EVENT_DRAW_TYPE, subtype, &count);
        int32_t instances = 0;
        const CObjectLM* only = nullptr;
        for (int32_t k = 0; k < count; k++)
            if (const CObjectLM* o = Object_Get(objects[k])) {
                // Adds up the instances of the listed objects. The pointer ends on the last object
                // found, so it is meaningful only together with count == 1 below.
                instances += o->m_instances.count;
                only = o;
            }
        if (instances == 0) return false;
        // With exactly one candidate, its layer is looked up directly, and the scripts of other
        // layers do not run. One object with three instances does not qualify and takes the full
        // walk.
        if (count == 1 && only && only->m_instances.count == 1) {
            CInstance* instance = only->m_instances.first->instance;
            CLayer* layer = Room_FindLayerById(room, instance->m_layer);
            // An instance on a hidden or unknown layer ends the pass with nothing drawn and
            // nothing cleared.
            if (!layer || !layer->m_visible) return false;
            SetShader(layer->m_shader);
            Layer_RunScript(layer->m_id, layer->m_beginScript, EVENT_DRAW_TYPE, subtype);
            if (TakesPart(instance) && HasEvent(instance, EVENT_DRAW_TYPE, subtype)) {
                if (setDepth) Graphics_SetDepth(LayerDepth(*layer));
                Perform(instance, subtype, clear);
            }
            Layer_RunScript(layer->m_id, layer->m_endScript, EVENT_DRAW_TYPE, subtype);
            ResetShader(layer->m_shader);
            return clear && clear->done;
        }
    }
    for (CLayer* layer = room->m_layersTail; layer; layer = layer->m_prev)
        if (layer->m_visible) PerformOnLayer(*layer, subtype, clear, setDepth);
    return clear && clear->done;
}

} // namespace

// Sets the depth of each layer and never clears. The type is ignored: the pass uses
// EVENT_DRAW_TYPE whatever is given.
void Room_PerformDrawEvent(const ViewRect& rect, int32_t type, int32_t subtype)
{
    (void)type;
    PerformPass(rect, subtype, nullptr, true);
}

// Leaves the depth alone and returns whether the clear happened, so false with clear requested
// means that no instance performed the event.
bool Room_PerformDrawEventWithClear(const ViewRect& rect, int32_t type, int32_t subtype, bool clear)
{
    (void)type;
    PendingClear pending{clear};
    return PerformPass(rect, subtype, &pending, false);
}

void Layer_RunScript(int32_t layerId, int32_t script, int32_t type, int32_t subtype)
{
    if (script == -1) return;
    // Saved because layer scripts run in the middle of drawing. During the call g_EventObject
    // holds the layer's id instead of an object index.
    const int32_t savedObject = g_EventObject, savedType = g_EventType, savedNumber = g_EventNumber;
    g_EventObject = layerId;
    g_EventType = type;
    g_EventNumber = subtype;
    ScriptValue result{};
    if (g_GCEnabled && g_pGlobal) {
        Script_CallByIndex(script, g_pGlobal, g_pGlobal, 0, &result, nullptr);
    } else {
        Layer_MakeScriptInstance();
        CInstance* self = Layer_ScriptInstance;
        // One script instance serves the layers in turn, so it is lent to this layer for the call
        // and then gets its flags and layer back. A nested call for another layer thus leaves the
        // outer one intact.
        const uint32_t savedFlags = self->m_instanceFlags;
        const int32_t savedLayer = self->m_layer;
        self->m_instanceFlags |= INSTANCE_ON_LAYER;
        self->m_layer = layerId;
        Script_CallByIndex(script, self, self, 0, &result, nullptr);
        self->m_instanceFlags = savedFlags;
        self->m_layer = savedLayer;
    }
    // The script's result is not used but may hold a reference, so it is released.
    ScriptValue_Release(&result);
    g_EventObject = savedObject;
    g_EventType = savedType;
    g_EventNumber = savedNumber;
}

void Room_DrawLayers(const ViewRect& rect)
{
    CRoom* room = Run_Room;
    for (CLayer* layer = room ? room->m_layersTail : nullptr; layer; layer = layer->m_prev) {
        if (!layer->m_visible) continue;
        Graphics_SetDepth(LayerDepth(*layer));
        SetShader(layer->m_shader);
        Layer_RunScript(layer->m_id, layer->m_beginScript, EVENT_DRAW_TYPE, DRAW_NORMAL);
        for (CLayerElement* e = layer->m_head; e; e = e->m_next) {
            if (e->m_kind == LAYER_ELEMENT_INSTANCE) {
                // Ends the layer's elements, not just this one; the end script and the shader
                // reset below still run. A null instance, in contrast, is merely skipped.
                if (e->m_instance && (e->m_instance->m_instanceFlags & INSTANCE_DEACTIVATED)) break;
                if (e->m_instance && TakesPart(e->m_instance)) DrawInstance(e->m_instance);
            } else if (e->m_kind == LAYER_ELEMENT_BACKGROUND) {
                Layer_DrawBackground(rect, *layer, *e);
            } else if (e->m_kind == LAYER_ELEMENT_SPRITE) {
                // Element positions are relative to the layer, so its offset is added. The blend
                // is cut to 24 bits because alpha travels separately.
                if (CSprite* sprite = Sprite_Get(e->m_sprite))
                    sprite->DrawExt(e->m_frame, e->m_x + layer->m_xoffset, e->m_y + layer->m_yoffset, e->m_xscale,
                                    e->m_yscale, e->m_angle, e->m_blend & 0xFFFFFF, e->m_alpha);
            } else if (e->m_kind == LAYER_ELEMENT_TILEMAP) {
                Graphics_DrawTilemap(rect, layer, e, 0, 0, 0);
            } else if (e->m_kind == LAYER_ELEMENT_PARTICLE_SYSTEM) {
                Particle_DrawSystemIfAuto(e->m_system);
            } else if (e->m_kind == LAYER_ELEMENT_TILE) {
                Layer_DrawTile(rect, *layer, *e);
            }
        }
        Layer_RunScript(layer->m_id, layer->m_endScript, EVENT_DRAW_TYPE, DRAW_NORMAL);
        ResetShader(layer->m_shader);
    }
    Graphics_FlushBatch();
}

void Room_DrawView(const ViewRect& rect)
{
    CRoom* room = Run_Room;
    GraphicsState& g = g_GraphicsState;
    g.cullMinX = rect.x1;
    g.cullMinY = rect.y1;
    g.cullMaxX = rect.x2;
    g.cullMaxY = rect.y2;
    if (!room) return;
    // In 3D mode or with g_Version2 the depth buffer is cleared even when the room shows no
    // colour; otherwise such a room is not cleared at all. The room colour is made opaque:
    // 0xC0C0C0 is passed as 0xFFC0C0C0.
    if (g.mode3D || g_Version2 || room->m_showColour) {
        uint32_t flags = CLEAR_DEPTH;
        if (room->m_showColour) flags |= CLEAR_COLOUR;
        GR_D3D_Clear((room->m_colour & 0xFFFFFF) | 0xFF000000, 1.0f, flags);
    }
    Room_PerformDrawEvent(rect, EVENT_DRAW_TYPE, DRAW_BEGIN);
    if (room->m_layersHead) {
        Room_DrawLayers(rect);
    } else {
        // Fixed depths frame the contents: 12000 for the back, at most 11000 for what lies
        // between, -12000 for the foreground. The final -13000 stays in force for the end pass,
        // because PerformPass sets no depth in a room without layers.
        Graphics_SetDepth(12000);
        DrawLegacyBackgrounds(*room, rect, false);
        const bool tiles = !room->m_tiles.empty();
        const bool instances = room->m_active.count > 0;
        // With instances alone, depths are set only in 3D mode. With tiles, or with no instances,
        // they are set in any case; an empty room still goes through the merge, since particle
        // systems may have to be drawn.
        if (tiles || !instances) DrawLegacyMerged(*room, rect, true, true);
        else DrawLegacyMerged(*room, rect, false, g.mode3D);
        Graphics_SetDepth(-12000);
        DrawLegacyBackgrounds(*room, rect, true);
        Graphics_SetDepth(-13000);
    }
    Room_PerformDrawEvent(rect, EVENT_DRAW_TYPE, DRAW_END);
}
