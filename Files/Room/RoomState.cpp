// A room's record in a saved game: its settings, legacy backgrounds, views and tiles,
// its layers with their background, tilemap, sprite and tile elements, and its
// instances. A record is read whole before the room changes, so a damaged one is
// refused and changes nothing. The layers' part, Layer_ReadState and Layer_WriteState,
// is declared in Layer.h.
#include "Files/Room/Room.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Buffer/SavedRecord.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Layer.h"
#include "Files/Room/LayerInternal.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Fewest bytes each record can take: a larger count cannot be real.
constexpr int64_t kTileBytes = 14 * 4;
// Eleven single fields and the four element counts make the 15 words, and the name takes at least
// one byte more. A layer with no elements at all is this small.
constexpr int64_t kLayerBytes = 15 * 4 + 1;
constexpr int64_t kBackgroundBytes = 13 * 4;
// Seven words for tileset, x, y, width, height, frame and mask, plus at least one byte of name.
// Cells are not counted, since a map of size zero has none.
constexpr int64_t kTilemapBytes = 7 * 4 + 1;
constexpr int64_t kSpriteBytes = 10 * 4;
constexpr int64_t kTileElementBytes = 14 * 4;
constexpr int64_t kInstanceBytes = 45 * 4;

// ---- writing ----

struct Writer : SavedRecordWriter {
    // The fraction is dropped, so a view at 10.75 is stored as 10 and ReadState gives it back as
    // 10.0.
    void Trunc(float v) { S32(Real_TruncInt32(v)); }
};

// The count goes ahead of the elements, so it has to pass over exactly those that the writing loop
// in Layer_WriteState passes over. That is why a background element without its background data is
// not counted. If the two differed, every field after them would be read from the wrong place.
int32_t CountKind(const CLayer* layer, int32_t kind)
{
    int32_t n = 0;
    for (const CLayerElement* e = layer->m_head; e; e = e->m_next)
        n += e->m_kind == kind && (kind != LAYER_ELEMENT_BACKGROUND || e->m_background);
    return n;
}

// ---- reading ----

using Reader = SavedRecordReader;

// A tilemap as read, before any element exists for it. The cells are held in a vector, so a record
// that turns out damaged frees them by itself.
struct SavedTilemap {
    int32_t tileset;
    std::string name;
    float x, y;
    int32_t width, height;
    float frame;
    std::vector<uint32_t> cells;
    uint32_t mask;
};

// One layer read whole into plain values. No layer is taken from the pool and no element id is
// used until CommitLayer, so dropping one of these leaves nothing to undo.
struct SavedLayer {
    int32_t id;
    std::string name;
    int32_t depth;
    float xoffset, yoffset, hspeed, vspeed;
    bool visible, managed;
    int32_t beginScript, endScript, shader;
    std::vector<CLayerBackground> backgrounds;
    std::vector<SavedTilemap> tilemaps;
    std::vector<CLayerElement> sprites; // fields of the element record only
    std::vector<CLayerElement> tiles;
};

// Reads the fields in the very order Layer_WriteState writes them; a change to one needs the same
// change in the other. The fields are taken without a test after each: r.good is looked at before
// memory is taken for tilemap cells, and at the end for the whole layer.
bool ReadLayer(Reader& r, SavedLayer& l)
{
    l.id = r.S32();
    l.name = r.Text();
    l.depth = r.S32();
    l.xoffset = r.F32();
    l.yoffset = r.F32();
    l.hspeed = r.F32();
    l.vspeed = r.F32();
    l.visible = r.Bool();
    l.managed = r.Bool();
    l.beginScript = r.S32();
    l.endScript = r.S32();
    l.shader = r.S32();
    l.backgrounds.resize(size_t(r.Count(kBackgroundBytes)));
    for (CLayerBackground& g : l.backgrounds) {
        g.visible = r.Bool();
        g.foreground = r.Bool();
        g.sprite = r.S32();
        g.htiled = r.Bool();
        g.vtiled = r.Bool();
        g.xscale = r.F32();
        g.yscale = r.F32();
        g.stretch = r.Bool();
        // The colour is written as a signed word and cast back here, which keeps its bits:
        // 0xFFFFFFFF goes out as -1 and returns as 0xFFFFFFFF.
        g.blend = uint32_t(r.S32());
        g.alpha = r.F32();
        g.frame = r.F32();
        g.animationSpeed = r.F32();
        g.speedType = r.S32();
    }
    l.tilemaps.resize(size_t(r.Count(kTilemapBytes)));
    for (SavedTilemap& t : l.tilemaps) {
        t.tileset = r.S32();
        t.name = r.Text();
        t.x = r.F32();
        t.y = r.F32();
        t.width = r.S32();
        t.height = r.S32();
        t.frame = r.F32();
        // Up to 2^62 cells: compared with what is left in words, never multiplied into bytes.
        const int64_t cells = int64_t(t.width) * int64_t(t.height);
        // This comes before the resize, so a damaged size cannot ask for a huge block. With 40
        // bytes left at most 10 cells can follow, so a 4 by 3 map, 12 cells, is refused. The signs
        // are tested on their own because two negative sizes multiply to a positive count.
        if (!r.good || t.width < 0 || t.height < 0 || cells > r.BytesLeft() / 4) return r.good = false;
        t.cells.resize(size_t(cells));
        for (uint32_t& cell : t.cells)
            cell = r.U32();
        t.mask = r.U32();
    }
    l.sprites.resize(size_t(r.Count(kSpriteBytes)));
    for (CLayerElement& s : l.sprites) {
        s.m_sprite = r.S32();
        s.m_animationSpeed = r.F32();
        s.m_speedType = r.S32();
        s.m_xscale = r.F32();
        s.m_yscale = r.F32();
        s.m_angle = r.F32();
        s.m_blend = r.U32();
        s.m_alpha = r.F32();
        s.m_x = r.F32();
        s.m_y = r.F32();
    }
    l.tiles.resize(size_t(r.Count(kTileElementBytes)));
    for (CLayerElement& t : l.tiles) {
        t.m_visible = r.Bool();
        t.m_sprite = r.S32();
        t.m_x = r.F32();
        t.m_y = r.F32();
        t.m_width = r.S32();
        t.m_height = r.S32();
        t.m_xscale = r.F32();
        t.m_yscale = r.F32();
        t.m_undrawn = r.F32();
        t.m_blend = r.U32();
        t.m_alpha = r.F32();
        t.m_left = r.S32();
        t.m_top = r.S32();
    }
    return r.good;
}

// Gives the element to the layer. Element ids are not part of the record, so each loaded element
// takes a new one, unlike the layer, which keeps its saved id.
void AddLoadedElement(CRoom* room, CLayer* layer, CLayerElement* element)
{
    element->m_id = Layer_TakeElementId();
    // Without a room there is nothing to insert into but the layer's own list, and the element
    // stays unbound.
    if (!room) {
        Layer_LinkElementAtTail(layer, element);
        return;
    }
    Layer_InsertElement(room, layer, element, false);
    // Only elements of the running room are bound here; those loaded into another room are left
    // unbound.
    if (room == Run_Room)
        Layer_BindElement(room, element);
}

// Turns a layer that was read in full into a live one. It has no failure path, so it must be given
// only what ReadLayer accepted. With a null room the layer is linked nowhere and the returned
// pointer is the caller's only hold on it.
CLayer* CommitLayer(const SavedLayer& l, CRoom* room)
{
    CLayer* layer = Layer_TakeFromPool();
    layer->m_id = l.id;
    layer->m_depth = l.depth;
    layer->m_xoffset = l.xoffset;
    layer->m_yoffset = l.yoffset;
    layer->m_hspeed = l.hspeed;
    layer->m_vspeed = l.vspeed;
    layer->m_visible = l.visible;
    layer->m_managed = l.managed;
    layer->m_beginScript = l.beginScript;
    layer->m_endScript = l.endScript;
    layer->m_shader = l.shader;
    if (!l.name.empty())
        Layer_SetName(layer, l.name.c_str());
    // One script is enough to need the script instance; -1 stands for no script.
    if (l.beginScript != -1 || l.endScript != -1)
        Layer_MakeScriptInstance();
    // The layer joins the room before its elements are made, so that it is already in place when
    // AddLoadedElement inserts them through the room.
    if (room)
        Layer_InsertByDepth(room, layer);
    for (const CLayerBackground& g : l.backgrounds) {
        CLayerElement* e = Layer_NewBackgroundElement();
        // A copy on the heap for the element to hold, since the saved layer goes away after the
        // commit.
        e->m_background = new CLayerBackground(g);
        AddLoadedElement(room, layer, e);
    }
    for (const SavedTilemap& t : l.tilemaps) {
        CLayerElement* e = Layer_NewTilemapElement();
        e->m_tileset = t.tileset;
        if (!t.name.empty()) {
            e->m_name = Layer_CopyText(t.name.c_str());
            // The name was copied for this element alone, and the flag records that it owns the
            // text. An empty name leaves both fields as the new element had them.
            e->m_nameOwned = true;
        }
        e->m_x = t.x;
        e->m_y = t.y;
        e->m_width = t.width;
        e->m_height = t.height;
        e->m_animationFrame = t.frame;
        // At least one cell is allocated, so a map of 0 by 5 still gets a valid array rather than
        // one of no length.
        e->m_cells = new uint32_t[t.cells.empty() ? 1 : t.cells.size()]();
        std::copy(t.cells.begin(), t.cells.end(), e->m_cells);
        e->m_cellsOwned = true;
        e->m_mask = t.mask;
        AddLoadedElement(room, layer, e);
    }
    for (const CLayerElement& s : l.sprites) {
        CLayerElement* e = Layer_NewSpriteElement();
        e->m_sprite = s.m_sprite;
        e->m_animationSpeed = s.m_animationSpeed;
        e->m_speedType = s.m_speedType;
        e->m_xscale = s.m_xscale;
        e->m_yscale = s.m_yscale;
        e->m_angle = s.m_angle;
        e->m_blend = s.m_blend;
        e->m_alpha = s.m_alpha;
        e->m_x = s.m_x;
        e->m_y = s.m_y;
        AddLoadedElement(room, layer, e);
    }
    for (const CLayerElement& t : l.tiles) {
        CLayerElement* e = Layer_NewTileElement();
        e->m_visible = t.m_visible;
        e->m_sprite = t.m_sprite;
        e->m_x = t.m_x;
        e->m_y = t.m_y;
        e->m_width = t.m_width;
        e->m_height = t.m_height;
        e->m_xscale = t.m_xscale;
        e->m_yscale = t.m_yscale;
        e->m_undrawn = t.m_undrawn;
        e->m_blend = t.m_blend;
        e->m_alpha = t.m_alpha;
        e->m_left = t.m_left;
        e->m_top = t.m_top;
        AddLoadedElement(room, layer, e);
    }
    return layer;
}

// The scratch value is set to 0 here just as after a good load, so callers learn of the damage
// from the null or false they are returned, not from the buffer.
void Damaged(IBuffer* buffer)
{
    ScriptValue_SetReal(&buffer->m_scratch, 0.0);
    DebugConsole->Output("Saved room record is damaged\n");
}

void DeleteAll(std::vector<CInstance*>& instances)
{
    for (CInstance* instance : instances)
        delete instance;
    instances.clear();
}

// Instances of a saved record, each loaded into a fresh instance.
bool ReadInstances(Reader& r, std::vector<CInstance*>& out)
{
    const int32_t count = r.Count(kInstanceBytes);
    for (int32_t i = 0; r.good && i < count; ++i) {
        // Put into the vector before it is loaded: if LoadState fails, the half-loaded instance is
        // already where DeleteAll will find it.
        out.push_back(new CInstance(0, 0, 0, 0, false));
        // The instance reads its own part from the same buffer, and its result becomes the
        // reader's, which ends the loop at the first failure.
        r.good = out.back()->LoadState(r.buffer, false);
    }
    return r.good;
}

} // namespace

// Walks the element list once for each kind, writing the count and then the elements. Order within
// a kind is kept, but how the kinds were mixed in the list is not. Elements of other kinds are
// left out; instances get theirs again from CRoom::RegisterInstances.
void Layer_WriteState(const CLayer* layer, IBuffer* buffer)
{
    Writer w{{buffer}};
    w.S32(layer->m_id);
    w.Text(layer->m_name);
    w.S32(layer->m_depth);
    w.F32(layer->m_xoffset);
    w.F32(layer->m_yoffset);
    w.F32(layer->m_hspeed);
    w.F32(layer->m_vspeed);
    w.Bool(layer->m_visible);
    w.Bool(layer->m_managed);
    w.S32(layer->m_beginScript);
    w.S32(layer->m_endScript);
    w.S32(layer->m_shader);

    w.S32(CountKind(layer, LAYER_ELEMENT_BACKGROUND));
    for (const CLayerElement* e = layer->m_head; e; e = e->m_next) {
        if (e->m_kind != LAYER_ELEMENT_BACKGROUND || !e->m_background)
            continue;
        const CLayerBackground& g = *e->m_background;
        w.Bool(g.visible);
        w.Bool(g.foreground);
        w.S32(g.sprite);
        w.Bool(g.htiled);
        w.Bool(g.vtiled);
        w.F32(g.xscale);
        w.F32(g.yscale);
        w.Bool(g.stretch);
        w.S32(int32_t(g.blend));
        w.F32(g.alpha);
        w.F32(g.frame);
        w.F32(g.animationSpeed);
        w.S32(g.speedType);
    }
    w.S32(CountKind(layer, LAYER_ELEMENT_TILEMAP));
    for (const CLayerElement* e = layer->m_head; e; e = e->m_next) {
        if (e->m_kind != LAYER_ELEMENT_TILEMAP)
            continue;
        w.S32(e->m_tileset);
        w.Text(e->m_name);
        w.F32(e->m_x);
        w.F32(e->m_y);
        w.S32(e->m_width);
        w.S32(e->m_height);
        w.F32(e->m_animationFrame);
        const size_t cells = e->m_width > 0 && e->m_height > 0 ? size_t(e->m_width) * size_t(e->m_height) : 0;
        // The reader works out the number of cells from width and height, so a map without a cell
        // array still writes a zero for each: 4 by 3 always takes 12 words.
        for (size_t i = 0; i < cells; ++i)
            w.U32(e->m_cells ? e->m_cells[i] : 0);
        w.U32(e->m_mask);
    }
    w.S32(CountKind(layer, LAYER_ELEMENT_SPRITE));
    for (const CLayerElement* e = layer->m_head; e; e = e->m_next) {
        if (e->m_kind != LAYER_ELEMENT_SPRITE)
            continue;
        w.S32(e->m_sprite);
        w.F32(e->m_animationSpeed);
        w.S32(e->m_speedType);
        w.F32(e->m_xscale);
        w.F32(e->m_yscale);
        w.F32(e->m_angle);
        w.U32(e->m_blend);
        w.F32(e->m_alpha);
        w.F32(e->m_x);
        w.F32(e->m_y);
    }
    w.S32(CountKind(layer, LAYER_ELEMENT_TILE));
    for (const CLayerElement* e = layer->m_head; e; e = e->m_next) {
        if (e->m_kind != LAYER_ELEMENT_TILE)
            continue;
        w.Bool(e->m_visible);
        w.S32(e->m_sprite);
        w.F32(e->m_x);
        w.F32(e->m_y);
        w.S32(e->m_width);
        w.S32(e->m_height);
        w.F32(e->m_xscale);
        w.F32(e->m_yscale);
        w.F32(e->m_undrawn);
        w.U32(e->m_blend);
        w.F32(e->m_alpha);
        w.S32(e->m_left);
        w.S32(e->m_top);
    }
    ScriptValue_SetReal(&buffer->m_scratch, 0.0);
}

// Reads first and commits after, so a damaged record gives null with no layer made and the room as
// it was.
CLayer* Layer_ReadState(IBuffer* buffer, CRoom* room)
{
    Reader r{buffer};
    SavedLayer saved;
    if (!ReadLayer(r, saved)) {
        Damaged(buffer);
        return nullptr;
    }
    ScriptValue_SetReal(&buffer->m_scratch, 0.0);
    return CommitLayer(saved, room);
}

bool CRoom::WriteState(IBuffer* buffer)
{
    if (m_physics) {
        // The error ends the game; nothing is written after it.
        Error_Show("ERROR: game_save unavailable for rooms using physics", true);
        return false;
    }
    Writer w{{buffer}};
    w.Text(m_caption.c_str());
    w.S32(m_width);
    w.S32(m_height);
    w.S32(m_speed);
    w.Bool(m_persistent);
    w.U32(m_colour);
    w.Bool(m_showColour);
    w.Text(m_codeText.c_str());
    // No count is written for the backgrounds or the views: both are arrays of fixed size, and
    // ReadState reads kRoomBackgroundCount and kRoomViewCount of them. Changing either constant
    // changes the layout of the record.
    for (const RoomBackground& g : m_backgrounds) {
        w.Bool(g.visible);
        w.Bool(g.foreground);
        w.S32(g.index);
        w.F32(g.x);
        w.F32(g.y);
        w.Bool(g.htiled);
        w.Bool(g.vtiled);
        w.F32(g.hspeed);
        w.F32(g.vspeed);
        w.F32(g.xscale);
        w.F32(g.yscale);
        w.S32(int32_t(g.blend));
        w.F32(g.alpha);
    }
    w.Bool(m_viewsEnabled);
    for (const RoomView& v : m_views) {
        w.Bool(v.visible);
        w.Trunc(v.xview);
        w.Trunc(v.yview);
        w.Trunc(v.wview);
        w.Trunc(v.hview);
        w.S32(v.xport);
        w.S32(v.yport);
        w.S32(v.wport);
        w.S32(v.hport);
        w.F32(v.angle);
        // The order of this list is part of the layout; ReadState fills the same fields from a
        // list in the same order.
        for (int32_t value : {v.hborder, v.vborder, v.hspeed, v.vspeed, v.object, v.surfaceId, v.cameraId})
            w.S32(value);
    }
    w.S32(int32_t(m_tiles.size()));
    for (const RoomTile& t : m_tiles) {
        w.F32(t.x);
        w.F32(t.y);
        for (int32_t value : {t.background, t.left, t.top, t.width, t.height})
            w.S32(value);
        w.F32(t.depth);
        w.S32(t.id);
        w.F32(t.xscale);
        w.F32(t.yscale);
        w.S32(int32_t(t.blend));
        w.F32(t.alpha);
        w.Bool(t.visible);
    }
    // The stored counts of layers and instances are written, not counted afresh, so they must
    // agree with the lists walked after them.
    w.S32(m_layerCount);
    for (const CLayer* layer = m_layersHead; layer; layer = layer->m_next)
        Layer_WriteState(layer, buffer);
    w.S32(m_active.count);
    for (CInstance* at = m_active.head; at; at = at->m_roomNext)
        at->SaveState(buffer);
    w.S32(m_deactivated.count);
    for (CInstance* at = m_deactivated.head; at; at = at->m_roomNext)
        at->SaveState(buffer);
    ScriptValue_SetReal(&buffer->m_scratch, 0.0);
    return true;
}

// Everything is read into locals first, then moved into the room in one go. With registerInstances
// false the instances stand in the room's lists but are in no id map, object list or layer until
// RegisterInstances is run.
bool CRoom::ReadState(IBuffer* buffer, bool registerInstances)
{
    Reader r{buffer};
    std::string caption = r.Text();
    const int32_t width = r.S32(), height = r.S32(), speed = r.S32();
    const bool persistent = r.Bool();
    const uint32_t colour = r.U32();
    const bool showColour = r.Bool();
    std::string codeText = r.Text();
    RoomBackground backgrounds[kRoomBackgroundCount];
    for (RoomBackground& g : backgrounds) {
        g.visible = r.Bool();
        g.foreground = r.Bool();
        g.index = r.S32();
        g.x = r.F32();
        g.y = r.F32();
        g.htiled = r.Bool();
        g.vtiled = r.Bool();
        g.hspeed = r.F32();
        g.vspeed = r.F32();
        g.xscale = r.F32();
        g.yscale = r.F32();
        g.blend = uint32_t(r.S32());
        g.alpha = r.F32();
    }
    const bool viewsEnabled = r.Bool();
    RoomView views[kRoomViewCount];
    for (RoomView& v : views) {
        v.visible = r.Bool();
        v.xview = float(r.S32());
        v.yview = float(r.S32());
        v.wview = float(r.S32());
        v.hview = float(r.S32());
        v.xport = r.S32();
        v.yport = r.S32();
        v.wport = r.S32();
        v.hport = r.S32();
        v.angle = r.F32();
        for (int32_t* value : {&v.hborder, &v.vborder, &v.hspeed, &v.vspeed, &v.object, &v.surfaceId, &v.cameraId})
            *value = r.S32();
    }
    std::vector<RoomTile> tiles(size_t(r.Count(kTileBytes)));
    for (RoomTile& t : tiles) {
        t.x = r.F32();
        t.y = r.F32();
        for (int32_t* value : {&t.background, &t.left, &t.top, &t.width, &t.height})
            *value = r.S32();
        t.depth = r.F32();
        t.id = r.S32();
        t.xscale = r.F32();
        t.yscale = r.F32();
        t.blend = uint32_t(r.S32());
        t.alpha = r.F32();
        t.visible = r.Bool();
    }
    std::vector<SavedLayer> layers(size_t(r.Count(kLayerBytes)));
    // Stops at the first bad layer. Those after it stay unfilled, which does no harm, as r.good is
    // false by then and none are committed.
    for (SavedLayer& l : layers)
        if (!ReadLayer(r, l))
            break;
    std::vector<CInstance*> active, deactivated;
    if (r.good)
        ReadInstances(r, active);
    if (r.good)
        ReadInstances(r, deactivated);
    // The loose instances are the only things here held by bare pointers, so they are deleted by
    // hand; the strings and vectors free themselves.
    if (!r.good) {
        DeleteAll(active);
        DeleteAll(deactivated);
        Damaged(buffer);
        return false;
    }
    ScriptValue_SetReal(&buffer->m_scratch, 0.0);

    // From here on nothing more is read and nothing can refuse the record. Settings, backgrounds,
    // views and tiles replace the old ones, while layers and instances are added to whatever the
    // room's lists already hold.
    m_caption = std::move(caption);
    m_width = width;
    m_height = height;
    m_speed = speed;
    m_persistent = persistent;
    m_colour = colour;
    m_showColour = showColour;
    m_codeText = std::move(codeText);
    for (int i = 0; i < kRoomBackgroundCount; ++i)
        m_backgrounds[i] = backgrounds[i];
    m_viewsEnabled = viewsEnabled;
    for (int i = 0; i < kRoomViewCount; ++i)
        m_views[i] = views[i];
    // Saved ids come back as they were; the id counter is not moved by the load.
    m_tiles = std::move(tiles);
    // The index of the last tile, or -1 without tiles: three tiles give 2.
    m_tileCache = m_tiles.empty() ? -1 : int32_t(m_tiles.size()) - 1;
    // Layers go in before the instances are registered, because registering also places each
    // instance on the room's layers.
    for (const SavedLayer& l : layers)
        CommitLayer(l, this);
    for (CInstance* instance : active)
        CInstanceList::InsertByDepth(&m_active, instance);
    // Appended in the order saved, as this list is not kept by depth; the active ones above are
    // inserted by depth.
    for (CInstance* instance : deactivated)
        CInstanceList::Append(&m_deactivated, instance);
    if (registerInstances)
        RegisterInstances();
    return true;
}

// Makes the instances in both lists known outside them: by id, by object and on the layers. It
// adds without looking for earlier entries, so it is meant to run once for a loaded room.
void CRoom::RegisterInstances()
{
    for (CInstance* at = m_active.head; at; at = at->m_roomNext) {
        Instance_AddToIdMap(at);
        if (at->m_object)
            at->m_object->AddInstance(at);
        Layer_AddInstance(this, at);
    }
    // Deactivated instances are kept out of their object's list, as Deactivate leaves them;
    // Activate adds them when they come back.
    for (CInstance* at = m_deactivated.head; at; at = at->m_roomNext) {
        Instance_AddToIdMap(at);
        Layer_AddInstance(this, at);
    }
}
