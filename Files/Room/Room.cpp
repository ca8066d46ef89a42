// The room record: defaults, the ROOM entry reader, copying a template into a running
// room, and freeing a room.
#include "Files/Room/Room.h"

#include "Files/Background/Background.h"
#include "Files/Code/Code.h"
#include "Files/Code/Conversion.h"
#include "Files/Debug/Console.h"
#include "Files/Object/Collision/Collision.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Files/Room/Camera.h"
#include "Files/Room/Layer.h"
#include "Files/Runner/GameFile.h"

#include <cstring>

// Turns ROOM entries of the loaded data file into room templates, copies templates into running
// rooms, and frees both. Load lets EntryReader check offsets and sizes, collects the records in a
// local RoomData and hands it to the room once nothing can fail any more. CopyFrom then shares or
// duplicates that data, clones cameras, physics world and layers, and builds or copies the
// instances. Construction, Load and Free go through Reset, which keeps the name, the physics world
// and the ownership flag; Free clears those too. The small readers use raw offsets into
// GameFile_Base, so a range check has to come before them.
CRoom* Run_Room = nullptr;

namespace {

// Each size is the end of the last field read from that entry: the tile-list offset sits at byte
// 52, so 52 + 4 = 56. A new field beyond that end needs a larger size here, or it is read without
// a range check.
constexpr uint32_t kEntryBaseSize = 56;     // up to the tile-list offset
constexpr uint32_t kEntryPhysicsSize = 88;  // with the physics block
constexpr uint32_t kEntryLayersSize = 92;   // with the layer-list offset
constexpr uint32_t kBackgroundEntrySize = 40;
constexpr uint32_t kViewEntrySize = 56;
constexpr uint32_t kInstanceEntrySize = 48;
constexpr uint32_t kTileEntrySize = 48;
constexpr uint32_t kSpriteEntrySize = 44;
constexpr uint32_t kLayerBaseSize = 36;

// These records are filled by memcpy from the file, so their layout is the file format. A change
// of size stops the build here instead of shifting the values that are read.
static_assert(sizeof(RoomInstanceRecord) == kInstanceEntrySize);
static_assert(sizeof(RoomTileRecord) == kTileEntrySize);

// Callers check the range first.
uint32_t U32(uint32_t offset)
{
    uint32_t v;
    // Copied byte by byte because an offset in the file need not be aligned for a uint32_t.
    std::memcpy(&v, GameFile_Base + offset, 4);
    return v;
}
int32_t S32(uint32_t offset) { return int32_t(U32(offset)); }
float F32(uint32_t offset)
{
    float v;
    std::memcpy(&v, GameFile_Base + offset, 4);
    return v;
}

// Reads one entry and says why it could not.
class EntryReader {
public:
    explicit EntryReader(const char* roomName) : m_room(roomName) {}

    // Returns false whatever the reason, so a reader can report and leave in one return statement.
    bool Fail(const char* what, uint32_t offset)
    {
        DebugConsole->Output("ROOM: room \"%s\": %s at offset %u does not fit in the data file\n", m_room, what,
                             offset);
        return false;
    }

    // A list {u32 count, count u32 offsets}, each entry at least `entrySize` bytes inside the
    // file. Offset 0 is an empty list.
    bool List(uint32_t listOffset, uint32_t entrySize, const char* what, std::vector<uint32_t>& entries)
    {
        // Cleared first, so one vector can serve several lists in turn and an absent list gives an
        // empty result.
        entries.clear();
        if (listOffset == 0)
            return true;
        if (!GameFile_HasRange(listOffset, 4))
            return Fail(what, listOffset);
        uint32_t count = U32(listOffset);
        // The range test above keeps the subtraction from wrapping, and dividing the space left
        // avoids multiplying an unchecked count. In a 100-byte file a list at 80 can hold (100 -
        // 80 - 4) / 4 = 4 offsets; a count of 5 is refused before memory is reserved for it.
        if (count > (GameFile_Size - listOffset - 4) / 4)
            return Fail(what, listOffset);
        entries.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t entry = U32(listOffset + 4 + 4 * i);
            // Offset 0 is fine for a whole list but not for an entry inside one. Only the entry's
            // fixed part is checked here; texts and lists that it points to are checked when they
            // are read.
            if (entry == 0 || !GameFile_HasRange(entry, entrySize))
                return Fail(what, entry);
            entries.push_back(entry);
        }
        return true;
    }

    // Offset 0 is no text.
    bool Text(uint32_t offset, const char* what, const char** text)
    {
        *text = offset ? GameFile_TextAt(offset) : nullptr;
        // With offset 0 the call succeeds and the text is null, so callers have to cope with a
        // null text.
        if (offset && !*text)
            return Fail(what, offset);
        return true;
    }

private:
    const char* m_room;
};

// Makes no check of its own: the offset must come from a List call with kTileEntrySize.
RoomTileRecord ReadTile(uint32_t e)
{
    RoomTileRecord t;
    std::memcpy(&t, GameFile_Base + e, sizeof t);
    return t;
}

// The caller has checked kLayerBaseSize bytes at e. The data that depends on the type starts right
// behind them, at d, and each case checks its own range. On false the record may be half filled,
// and Load discards it.
bool ReadLayer(EntryReader& r, uint32_t e, RoomLayerRecord& l)
{
    if (!r.Text(U32(e), "layer name", &l.name))
        return false;
    l.id = S32(e + 4);
    l.type = S32(e + 8);
    l.depth = S32(e + 12);
    l.xoffset = F32(e + 16);
    l.yoffset = F32(e + 20);
    l.hspeed = F32(e + 24);
    l.vspeed = F32(e + 28);
    l.visible = U32(e + 32) != 0;
    const uint32_t d = e + kLayerBaseSize;
    switch (l.type) {
    case ROOM_LAYER_BACKGROUND: {
        if (!GameFile_HasRange(d, 40))
            return r.Fail("background layer", e);
        auto& g = l.background;
        g.visible = U32(d) != 0;
        g.foreground = U32(d + 4) != 0;
        g.sprite = S32(d + 8);
        g.htiled = U32(d + 12) != 0;
        g.vtiled = U32(d + 16) != 0;
        g.stretch = U32(d + 20) != 0;
        g.colour = U32(d + 24);
        g.firstFrame = F32(d + 28);
        g.animationSpeed = F32(d + 32);
        g.speedType = S32(d + 36);
        return true;
    }
    case ROOM_LAYER_INSTANCES: {
        if (!GameFile_HasRange(d, 4))
            return r.Fail("instance layer", e);
        int32_t count = S32(d);
        // The product can wrap in 32 bits: 1073741825 x 4 becomes 4, which could pass the range
        // test. The comparison with a quarter of the file size refuses such a count before resize
        // sees it.
        if (count < 0 || !GameFile_HasRange(d + 4, uint32_t(count) * 4u) || uint32_t(count) > GameFile_Size / 4)
            return r.Fail("instance layer list", d);
        l.instances.resize(size_t(count));
        for (int32_t i = 0; i < count; ++i)
            l.instances[size_t(i)] = S32(d + 4 + 4 * uint32_t(i));
        return true;
    }
    case ROOM_LAYER_ASSETS: {
        if (!GameFile_HasRange(d, 8))
            return r.Fail("asset layer", e);
        std::vector<uint32_t> entries;
        if (!r.List(U32(d), kTileEntrySize, "asset layer tile list", entries))
            return false;
        for (uint32_t t : entries)
            l.tiles.push_back(ReadTile(t));
        if (!r.List(U32(d + 4), kSpriteEntrySize, "asset layer sprite list", entries))
            return false;
        for (uint32_t s : entries) {
            RoomSpriteRecord sp;
            if (!r.Text(U32(s), "sprite element name", &sp.name))
                return false;
            sp.sprite = S32(s + 4);
            sp.x = S32(s + 8);
            sp.y = S32(s + 12);
            sp.xscale = F32(s + 16);
            sp.yscale = F32(s + 20);
            sp.colour = U32(s + 24);
            sp.animationSpeed = F32(s + 28);
            sp.speedType = S32(s + 32);
            sp.frame = F32(s + 36);
            sp.angle = F32(s + 40);
            l.sprites.push_back(sp);
        }
        return true;
    }
    case ROOM_LAYER_TILEMAP: {
        if (!GameFile_HasRange(d, 12))
            return r.Fail("tilemap layer", e);
        l.tileset = S32(d);
        l.cellsWide = S32(d + 4);
        l.cellsHigh = S32(d + 8);
        // Worked out in 64 bits, because 65536 x 65536 cells of 4 bytes make 2^34, which would be
        // 0 in 32 bits. Negative sizes turn into huge values here, but the sign tests below refuse
        // them first.
        uint64_t bytes = uint64_t(uint32_t(l.cellsWide)) * uint64_t(uint32_t(l.cellsHigh)) * 4u;
        if (l.cellsWide < 0 || l.cellsHigh < 0 || bytes > GameFile_Size || !GameFile_HasRange(d + 12, uint32_t(bytes)))
            return r.Fail("tilemap cells", d);
        l.cells = GameFile_Base + d + 12;
        return true;
    }
    // An unknown type is not an error: the layer keeps its common fields and the rest stays at the
    // defaults.
    default: return true;
    }
}

// Splits the packed colour: 0x80FF0000 gives blend 0xFF0000 and alpha 128 / 255, about 0.5. The
// record has no visible flag, so a tile made from it starts visible.
RoomTile TileFromRecord(const RoomTileRecord& r)
{
    RoomTile t;
    t.x = float(r.x);
    t.y = float(r.y);
    t.background = r.background;
    t.left = r.left;
    t.top = r.top;
    t.width = r.width;
    t.height = r.height;
    t.depth = float(r.depth);
    t.id = r.id;
    t.xscale = r.xscale;
    t.yscale = r.yscale;
    t.blend = r.colour & 0xFFFFFF;
    t.alpha = float(r.colour >> 24) / 255.0f;
    t.visible = true;
    return t;
}

bool CodeEntriesPresent() { return Code_EntriesBind(); }

} // namespace

CRoom::CRoom() { Reset(); }

CRoom::~CRoom() { Free(); }

// Leaves m_name, m_physicsWorld, the gravity values and m_ownsRoomData alone. Load therefore
// deletes an earlier world itself before it makes a new one.
void CRoom::Reset()
{
    m_data.reset();
    m_caption.clear();
    m_width = 640;
    m_height = 480;
    m_speed = 30;
    m_persistent = false;
    m_colour = 0xC0C0C0;
    m_showColour = true;
    DropCreationCode();
    m_physics = false;
    for (RoomBackground& b : m_backgrounds)
        b = RoomBackground{};
    m_viewsEnabled = false;
    m_clearBeforeViews = false;
    m_clearDisplayBuffer = false;
    for (RoomView& v : m_views) {
        // Both ids are carried across the assignment, which would set them to -1. With g_Version2
        // the camera id is dropped after all, and Load or CopyFrom assigns a new one.
        const int32_t surface = v.surfaceId;
        const int32_t camera = v.cameraId;
        v = RoomView{};
        v.surfaceId = surface;
        v.cameraId = g_Version2 ? -1 : camera;
    }

    // The tree is built again below, so its entries go with it rather than one by one;
    // the layers go whole before the instances, which then need no detaching each.
    Collision_DeleteTree();
    Layer_FreeRoomLayers(this);
    DeleteAllInstances();

    m_createdIds.clear();
    m_tiles.clear();
    m_tileCache = -1;

    RebuildCollisionTree();
}

// Forgets the pointer without deleting it: the code-entry table holds the entry, and other rooms
// may point to the same one.
void CRoom::DropCreationCode()
{
    m_code = nullptr;
    m_codeText.clear();
}

// Load passes null for an entry without a name, and assigning null to a std::string is undefined.
void CRoom::SetName(const char* name) { m_name = name ? name : ""; }

bool CRoom::Load(uint32_t e)
{
    Reset();
    if (!GameFile_HasRange(e, kEntryBaseSize)) {
        DebugConsole->Output("ROOM: room entry at offset %u does not fit in the data file\n", e);
        return false;
    }
    const char* name = nullptr;
    // The name is not known yet, so a bad name offset is reported under "?".
    EntryReader probe("?");
    if (!probe.Text(U32(e), "room name", &name))
        return false;
    SetName(name);
    // The reader keeps this pointer, so m_name must not change while r is in use.
    EntryReader r(m_name.c_str());
    const char* caption = nullptr;
    if (!r.Text(U32(e + 4), "caption", &caption))
        return false;

    // The low bits are switches and the high half is a signed version. 0x00020003 means version 2,
    // views enabled and a clear before them; m_clearDisplayBuffer becomes true as well, because
    // its bit counts when it is 0.
    const uint32_t flags = U32(e + 36);
    const int32_t entryVersion = int16_t(flags >> 16);
    const bool physicsBlock = g_GameHeader.formatVersion >= 6;
    // A version 2 entry needs the full 92 bytes whatever the format version, since its layer-list
    // offset is at byte 88, behind the physics block.
    uint32_t need = entryVersion >= 2 ? kEntryLayersSize : physicsBlock ? kEntryPhysicsSize : kEntryBaseSize;
    if (!GameFile_HasRange(e, need))
        return r.Fail("room entry", e);

    // Every list is checked before the room changes, so a bad entry leaves it empty.
    std::vector<uint32_t> backgrounds, views, instances, tiles, layers;
    if (!r.List(U32(e + 40), kBackgroundEntrySize, "background list", backgrounds) ||
        !r.List(U32(e + 44), kViewEntrySize, "view list", views) ||
        !r.List(U32(e + 48), kInstanceEntrySize, "instance list", instances) ||
        !r.List(U32(e + 52), kTileEntrySize, "tile list", tiles))
        return false;
    if (entryVersion >= 2 && !r.List(U32(e + 88), kLayerBaseSize, "layer list", layers))
        return false;
    auto data = std::make_shared<RoomData>();
    for (uint32_t l : layers) {
        RoomLayerRecord rec{};
        if (!ReadLayer(r, l, rec))
            return false;
        data->layers.push_back(std::move(rec));
    }

    m_caption = caption ? caption : "";
    m_width = S32(e + 8);
    m_height = S32(e + 12);
    m_speed = S32(e + 16);
    m_persistent = U32(e + 20) != 0;
    m_colour = U32(e + 24);
    m_showColour = U32(e + 28) != 0;
    if (CodeEntriesPresent()) {
        m_codeText.clear();
        // A negative value means no creation code; m_code then stays null, as Reset left it.
        const int32_t code = S32(e + 32);
        // Kept in the code-entry table, which outlives every room that shares it.
        if (code >= 0)
            m_code = Code_GetByIndex(Code_AddEntry(code, 0));
    }
    m_viewsEnabled = (flags & 1) != 0;
    m_clearBeforeViews = (flags & 2) != 0;
    m_clearDisplayBuffer = (flags & 4) == 0;

    if (physicsBlock) {
        m_physics = U32(e + 56) != 0;
        // Gravity is kept in whole numbers, so a fraction in the file is gone before the physics
        // world gets it.
        m_gravityX = Real_TruncInt32(F32(e + 76));
        m_gravityY = Real_TruncInt32(F32(e + 80));
        m_pixelsToMetres = F32(e + 84);
        if (m_physics) {
            // Without g_Version2 the room's own speed sets the rate, so m_speed has to be read
            // before this block.
            int32_t rate = g_Version2 ? Real_TruncInt32(g_GameHeader.frameRate) : m_speed;
            delete m_physicsWorld;
            m_physicsWorld = new CPhysicsWorld(m_pixelsToMetres, rate);
            m_physicsWorld->SetGravity(float(m_gravityX), float(m_gravityY));
        }
    }

    // Only eight slots: further entries are ignored.
    for (size_t i = 0; i < backgrounds.size() && i < kRoomBackgroundCount; ++i) {
        const uint32_t b = backgrounds[i];
        RoomBackground& g = m_backgrounds[i];
        g.visible = U32(b) != 0;
        g.foreground = U32(b + 4) != 0;
        g.index = S32(b + 8);
        g.x = float(S32(b + 12));
        g.y = float(S32(b + 16));
        g.htiled = U32(b + 20) != 0;
        g.vtiled = U32(b + 24) != 0;
        g.hspeed = float(S32(b + 28));
        g.vspeed = float(S32(b + 32));
        g.blend = 0xFFFFFF;
        g.alpha = 1.0f;
        // A nonzero word at byte 36 stretches the image to the room: a room 1280 wide over an
        // image 320 wide gives xscale 4. With no image, or a size of 0, the scale stays 1 and
        // nothing is divided by zero.
        if (const CBackground* image = Background_Get(g.index); image && U32(b + 36) != 0) {
            if (image->width > 0)
                g.xscale = float(m_width) / float(image->width);
            if (image->height > 0)
                g.yscale = float(m_height) / float(image->height);
        }
    }
    // Here too entries after the eighth are ignored, and slots without an entry keep the defaults
    // from Reset.
    for (size_t i = 0; i < views.size() && i < kRoomViewCount; ++i) {
        const uint32_t v = views[i];
        RoomView& w = m_views[i];
        w.visible = U32(v) != 0;
        w.xview = float(S32(v + 4));
        w.yview = float(S32(v + 8));
        w.wview = float(S32(v + 12));
        w.hview = float(S32(v + 16));
        w.xport = S32(v + 20);
        w.yport = S32(v + 24);
        w.wport = S32(v + 28);
        w.hport = S32(v + 32);
        w.angle = 0;
        w.hborder = S32(v + 36);
        w.vborder = S32(v + 40);
        w.hspeed = S32(v + 44);
        w.vspeed = S32(v + 48);
        w.object = S32(v + 52);
        // The camera is made from the view, so this has to follow the assignments above.
        if (g_Version2)
            w.cameraId = g_CameraManager.CreateForView(w)->m_id;
    }

    data->speed = m_speed;
    data->instances.reserve(instances.size());
    for (uint32_t i : instances) {
        RoomInstanceRecord rec;
        std::memcpy(&rec, GameFile_Base + i, sizeof rec);
        // The ids from the file are replaced by the positions that Code_AddEntry returns, with
        // negative ids passed on as -1. Only the copy in rec changes, so a second load of the same
        // entry starts from the same ids.
        rec.creationCode = Code_AddEntry(rec.creationCode < 0 ? -1 : rec.creationCode, 0);
        rec.preCreateCode = Code_AddEntry(rec.preCreateCode < 0 ? -1 : rec.preCreateCode, 0);
        data->instances.push_back(rec);
    }
    data->tiles.reserve(tiles.size());
    for (uint32_t t : tiles)
        data->tiles.push_back(ReadTile(t));
    // The room holds tiles in two forms: the records, from which a starting room makes fresh
    // tiles, and this run-time list, which CopyFrom can take over as it stands.
    for (const RoomTileRecord& t : data->tiles)
        m_tiles.push_back(TileFromRecord(t));
    // Layer_BuildFromRoomData receives only the room, so the records must be in place before that
    // call; data itself is empty after the move.
    m_data = std::move(data);

    if (entryVersion >= 2)
        Layer_BuildFromRoomData(this);
    return true;
}

// A null source leaves the room as the optional Reset left it. The name and m_ownsRoomData are not
// copied; the flag must be set beforehand, because it decides below whether the data is shared.
void CRoom::CopyFrom(const CRoom* source, bool resetFirst, bool buildInstances)
{
    if (resetFirst)
        Reset();
    if (!source)
        return;

    m_caption = source->m_caption;
    m_width = source->m_width;
    m_height = source->m_height;
    m_speed = source->m_speed;
    m_persistent = source->m_persistent;
    m_colour = source->m_colour;
    m_showColour = source->m_showColour;
    DropCreationCode();
    m_codeText = source->m_codeText;
    m_code = source->m_code;
    m_physics = source->m_physics;
    m_gravityX = source->m_gravityX;
    m_gravityY = source->m_gravityY;
    m_pixelsToMetres = source->m_pixelsToMetres;
    for (int i = 0; i < kRoomBackgroundCount; ++i)
        m_backgrounds[i] = source->m_backgrounds[i];
    m_viewsEnabled = source->m_viewsEnabled;
    m_clearBeforeViews = source->m_clearBeforeViews;
    m_clearDisplayBuffer = source->m_clearDisplayBuffer;
    for (int i = 0; i < kRoomViewCount; ++i) {
        m_views[i] = source->m_views[i];
        if (g_Version2)
        {
            // Each room gets its own clone, so moving a camera in the copy does not move the
            // source's. A view without a camera to clone ends up with -1.
            const CCamera* clone = g_CameraManager.CloneCamera(source->m_views[i].cameraId);
            m_views[i].cameraId = clone ? clone->m_id : -1;
        }
    }

    // A room deletes its world in Free, so sharing the pointer would delete one world twice.
    if (source->m_physicsWorld) {
        delete m_physicsWorld;
        m_physicsWorld = new CPhysicsWorld(source->m_physicsWorld);
    }

    Layer_CopyRoomLayers(this, source);

    // An owner gets separate vectors, so edits to its records stay out of the source; the layer
    // records are not part of that copy. Other rooms share one RoomData, and a change made through
    // one of them shows in the rest.
    if (m_ownsRoomData) {
        auto data = std::make_shared<RoomData>();
        if (source->m_data) {
            data->speed = source->m_data->speed;
            data->instances = source->m_data->instances;
            data->tiles = source->m_data->tiles;
        }
        m_data = std::move(data);
    } else {
        m_data = source->m_data;
    }

    // When the source has data, both branches above have set m_data, so it can be used here
    // without a test. The tiles are made from the records, so changes to the source's run-time
    // tiles do not come along.
    if (buildInstances && source->m_data) {
        m_tiles.clear();
        m_tiles.reserve(m_data->tiles.size());
        m_createdIds.clear();
        m_createdIds.reserve(m_data->instances.size());
        BuildInstances();
        for (const RoomTileRecord& t : m_data->tiles)
            m_tiles.push_back(TileFromRecord(t));
    }
    // Here the source's run-time tiles are taken as they are, including changes made since they
    // were built.
    if (!buildInstances && !m_ownsRoomData)
        m_tiles = source->m_tiles;

    CopyInstances(source);
}

void CRoom::Clear()
{
    CRoom* previous = Run_Room;
    // This room stands in as the current one during the clean-up, so code that reads Run_Room sees
    // the room being cleared. The previous value returns before Free runs.
    Run_Room = this;
    if (g_Version2)
        CleanUpLiveInstances();
    Run_Room = previous;
    Free();
}

// Everything is freed before the record returns to its empty state; the other order would
// drop the maps, tiles and lists with their contents still in them.
void CRoom::Free()
{
    if (m_ownsRoomData)
        m_data.reset();
    Reset();
    delete m_physicsWorld;
    m_physicsWorld = nullptr;
    // Gives up only this room's share; the records live on while another room still holds them.
    m_data.reset();
    m_name.clear();
    // The clear() calls in Reset keep the vectors' capacity, so the memory is handed back here.
    m_createdIds.shrink_to_fit();
    m_tiles.shrink_to_fit();
    m_ownsRoomData = false;
}

// Adds the speed once per call to all slots, visible or not: x 10 with hspeed -4 becomes 6.
// Positions are not wrapped here.
void CRoom::ScrollBackgrounds()
{
    for (RoomBackground& b : m_backgrounds) {
        b.x += b.hspeed;
        b.y += b.vspeed;
    }
}
