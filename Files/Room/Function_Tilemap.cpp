// Tilemap cell builtins (cells by position or by room point, the map's tile set, place,
// size and masks) and the tile-word builtins that pack and unpack a cell's word.
#include "Files/Background/Background.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Room/Function_LayerShared.h"
#include "Files/Room/Layer.h"

#include <algorithm>
#include <cmath>

namespace {

// Script builtins that find a tilemap element in the target room and read or write its cells,
// row-major 32-bit words, or its own fields. A cell access finds the map, checks position and tile
// index, and only then touches the array; the at-pixel builtins first turn a room point into a
// cell using the layer's offset and the tile set's tile size. Builtins that differ in one
// expression share a template over a constexpr row of name, message and lambda. The table at the
// end ties these functions to script names. A word's low 19 bits, up to 524287, hold the tile
// index.
constexpr uint32_t kIndexBits = 0x7FFFF;
// These bits lie above the index bits, so changing one leaves the index and the other two as they
// were.
constexpr uint32_t kMirrorBit = 1u << 28, kFlipBit = 1u << 29, kRotateBit = 1u << 30;

// ---- tile words ----

struct TileWordRow {
    const char* name; // as the count message names it
    int32_t count;
    // Gets argument 0 already converted to `word`; `args` is still the whole list, so a second
    // argument is read at position 1.
    double (*apply)(uint32_t word, const ScriptValue* args);
};

// Goes through int32_t so that a word with bit 31 set comes out negative: 0x80000000 gives
// -2147483648. A double holds each 32-bit value exactly.
double Signed(uint32_t word) { return double(int32_t(word)); }

uint32_t WithBit(uint32_t word, uint32_t bit, const ScriptValue* args)
{
    // The argument must exceed 0.5 to set the bit; exactly 0.5, or NaN, clears it. Word 5 with the
    // mirror bit set becomes 0x10000005.
    return Arg_GetFloat(args, 1) > 0.5f ? word | bit : word & ~bit;
}

// The row is a template argument, so each row gets its own function with the plain builtin
// signature and needs no extra data at call time. This requires rows with static storage, as the
// namespace constants have.
template <const TileWordRow& row>
LAYER_BUILTIN(F_TileWord)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, row.count, row.name)) return;
    ScriptValue_SetReal(result, row.apply(uint32_t(Arg_GetInt32(args, 0)), args));
}

// Clears the index but keeps the flags: 0x10000005 becomes 0x10000000.
constexpr TileWordRow kSetEmpty{"tile_set_empty", 1,
                                [](uint32_t w, const ScriptValue*) { return Signed(w & ~kIndexBits); }};
// The old index has to be cleared before the OR: putting index 2 straight onto index 5 would give
// 7.
constexpr TileWordRow kSetIndex{"tile_set_index", 2, [](uint32_t w, const ScriptValue* a) {
                                    return Signed((w & ~kIndexBits) | uint32_t(Arg_GetInt32(a, 1)));
                                }};
constexpr TileWordRow kSetMirror{"tile_set_mirror", 2,
                                 [](uint32_t w, const ScriptValue* a) { return Signed(WithBit(w, kMirrorBit, a)); }};
constexpr TileWordRow kSetFlip{"tile_set_flip", 2,
                               [](uint32_t w, const ScriptValue* a) { return Signed(WithBit(w, kFlipBit, a)); }};
constexpr TileWordRow kSetRotate{"tile_set_rotate", 2,
                                 [](uint32_t w, const ScriptValue* a) { return Signed(WithBit(w, kRotateBit, a)); }};
// The name here serves only the count message; the table registers this row as tile_get_empty.
// Index 0 counts as empty whatever the flags, so 0x10000000 gives 1.
constexpr TileWordRow kGetEmpty{"tilemap_tile_get_empty", 1,
                                [](uint32_t w, const ScriptValue*) { return (w & kIndexBits) == 0 ? 1.0 : 0.0; }};
constexpr TileWordRow kGetIndex{"tilemap_tile_get_index", 1,
                                [](uint32_t w, const ScriptValue*) { return double(w & kIndexBits); }};
// The shift brings the bit down so the result is 0 or 1. The 28 has to stay in step with
// kMirrorBit, as 29 and 30 below do with their constants.
constexpr TileWordRow kGetMirror{"tilemap_tile_get_mirror", 1,
                                 [](uint32_t w, const ScriptValue*) { return double((w >> 28) & 1); }};
constexpr TileWordRow kGetFlip{"tilemap_tile_get_flip", 1,
                               [](uint32_t w, const ScriptValue*) { return double((w >> 29) & 1); }};
constexpr TileWordRow kGetRotate{"tilemap_tile_get_rotate", 1,
                                 [](uint32_t w, const ScriptValue*) { return double((w >> 30) & 1); }};

// ---- finding the map ----

// The tilemap of argument 0 in the target room, with its layer when one is asked for
// (and then required); `missing` goes to the debug console when there is none.
CLayerElement* FindTilemap(const ScriptValue* args, const char* missing, CLayer** layerOut = nullptr)
{
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = nullptr;
    CLayerElement* e = room ? Layer_GetElement(room, Arg_GetInt32(args, 0), &layer) : nullptr;
    // Layer_GetElement finds elements of each kind by id, so the kind must be checked before
    // tilemap fields are used. A caller that passes `layerOut` can rely on a non-null layer
    // whenever it gets an element back.
    if (!e || e->m_kind != LAYER_ELEMENT_TILEMAP || (layerOut && !layer)) {
        LayerArgs_Warn(missing);
        return nullptr;
    }
    if (layerOut) *layerOut = layer;
    return e;
}

// Valid cells run from 0 to size minus 1; in a 10 by 5 map the last is (9, 4). A zero or negative
// size lets nothing in, and negative positions are refused before the callers cast them to size_t.
bool InMap(const CLayerElement* e, int32_t x, int32_t y) { return x >= 0 && x < e->m_width && y >= 0 && y < e->m_height; }

// The index bits of the word as drawing would see them are below the tile set's count
// (a tile set that does not exist lets every word through).
bool IndexFits(const CLayerElement* e, uint32_t word)
{
    const CBackground* tileset = Background_Get(e->m_tileset);
    // Both masks apply only to this comparison; callers store the word unmasked. With 16 tiles
    // index 15 fits and 16 does not. The 64-bit cast keeps the comparison signed.
    return !tileset || int64_t(word & e->m_mask & Layer_TileMask & kIndexBits) < tileset->tileCount;
}

// ---- cells by position ----

LAYER_BUILTIN(F_TilemapGet)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 3, "tilemap_get")) return;
    CLayerElement* e = FindTilemap(args, "tilemap_get() - couldn't find specified tilemap\n");
    if (!e) return;
    if (!e->m_cells) {
        Error_Show("tilemap_get() - tilemap element corrupted", false);
        return;
    }
    const int32_t x = Arg_GetInt32(args, 1), y = Arg_GetInt32(args, 2);
    // Cells are stored row by row: in a map 10 wide, cell (3, 2) is at 2 * 10 + 3 = 23. A position
    // outside the map is no error and leaves the result as LayerArgs_BeginNamed left it.
    if (InMap(e, x, y)) ScriptValue_SetReal(result, e->m_cells[size_t(y) * size_t(e->m_width) + size_t(x)]);
}

LAYER_BUILTIN(F_TilemapSet)
{
    // The result starts as false, so each early return below reports failure; only a finished
    // write turns it to true.
    ScriptValue_SetBool(result, false);
    if (argc != 4) {
        Error_Show("tilemap_set() - wrong number of arguments\n", false);
        return;
    }
    CLayerElement* e = FindTilemap(args, "tilemap_set() - couldn't find specified tilemap\n");
    if (!e) return;
    if (!e->m_cells) {
        LayerArgs_Warn("tilemap_set() - tilemap is 0 by 0, not setting anything\n");
        return;
    }
    const uint32_t word = uint32_t(Arg_GetInt32(args, 1));
    // The word comes before the position in the argument list, so x and y are arguments 2 and 3,
    // not 1 and 2 as in tilemap_get.
    const int32_t x = Arg_GetInt32(args, 2), y = Arg_GetInt32(args, 3);
    // A position outside the map gives false without a message, unlike a bad tile index.
    if (!InMap(e, x, y)) return;
    if (!IndexFits(e, word)) {
        LayerArgs_Warn("tilemap_set() - tile index outside tile set size\n");
        return;
    }
    e->m_cells[size_t(y) * size_t(e->m_width) + size_t(x)] = word;
    ScriptValue_SetBool(result, true);
}

// ---- cells by room point ----

struct CellAtPoint {
    // When this is false, column and row are both -1 and must not be used as a cell.
    bool inside;
    int32_t column, row;
};

// The cell under a room point of a map with its layer and tile set.
CellAtPoint CellAt(const CLayerElement* e, const CLayer* layer, const CBackground* tileset, float x, float y)
{
    const int32_t tw = tileset->tileWidth, th = tileset->tileHeight;
    // The map moves with its layer: with map x 100, layer offset 20 and point 150, px is 30.
    const float px = x - (e->m_x + layer->m_xoffset), py = y - (e->m_y + layer->m_yoffset);
    // Written so that NaN falls outside.
    if (tw <= 0 || th <= 0 ||
        !(px >= 0 && py >= 0 && px < float(e->m_width) * float(tw) && py < float(e->m_height) * float(th)))
        return {false, -1, -1};
    // With 16-pixel tiles, px 47 gives 47 * 0.0625 = 2.9375, so column 2. The rounded reciprocal
    // can also land on the width itself: with 3-pixel tiles and 5 columns, a px one float step
    // below 15 gives column 5.
    return {true, int32_t(std::floor(px * (1.0f / float(tw)))), int32_t(std::floor(py * (1.0f / float(th))))};
}

// The messages of one at-pixel builtin.
struct AtPixelTexts {
    const char* missing;
    const char* corrupted;
    const char* noTileset;
};

// The map, its layer and tile set, or null after the message that fits.
CLayerElement* FindMapForPoint(const ScriptValue* args, const AtPixelTexts& texts, CLayer** layer,
                               const CBackground** tileset)
{
    // Passing `layer` on makes FindTilemap insist on one, which CellAt then dereferences without a
    // check.
    CLayerElement* e = FindTilemap(args, texts.missing, layer);
    if (!e) return nullptr;
    if (!e->m_cells) {
        Error_Show(texts.corrupted, false);
        return nullptr;
    }
    *tileset = Background_Get(e->m_tileset);
    // Without a tile set there is no tile size to divide by, so this is an error here, while
    // IndexFits simply accepts the word.
    if (!*tileset) {
        Error_Show(texts.noTileset, false);
        return nullptr;
    }
    return e;
}

// Bounds the cell before it becomes an array index, because CellAt's float arithmetic can round up
// to the map's width or height. Column 5 of a 5-column map becomes 4.
size_t ClampedCell(const CLayerElement* e, const CellAtPoint& at)
{
    const int32_t column = std::clamp(at.column, 0, std::max(e->m_width - 1, 0));
    const int32_t row = std::clamp(at.row, 0, std::max(e->m_height - 1, 0));
    return size_t(row) * size_t(std::max(e->m_width, 1)) + size_t(column);
}

LAYER_BUILTIN(F_TilemapGetAtPixel)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 3, "tilemap_get_at_pixel")) return;
    static constexpr AtPixelTexts texts{"tilemap_get_at_pixel() - couldn't find specified tilemap\n",
                                        "tilemap_get_at_pixel() - tilemap element corrupted",
                                        "tilemap_get_at_pixel() - could not find tileset for this map"};
    CLayer* layer = nullptr;
    const CBackground* tileset = nullptr;
    CLayerElement* e = FindMapForPoint(args, texts, &layer, &tileset);
    if (!e) return;
    const CellAtPoint at = CellAt(e, layer, tileset, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
    // A point outside the map leaves the result untouched; there is no message.
    if (at.inside) ScriptValue_SetReal(result, e->m_cells[ClampedCell(e, at)]);
}

LAYER_BUILTIN(F_TilemapSetAtPixel)
{
    // As in tilemap_set, false stands until the write has happened.
    ScriptValue_SetBool(result, false);
    if (argc != 4) {
        Error_Show("tilemap_set_at_pixel() - wrong number of arguments", false);
        return;
    }
    static constexpr AtPixelTexts texts{"tilemap_set_at_pixel() - couldn't find specified tilemap\n",
                                        "tilemap_set_at_pixel() - tilemap element corrupted\n",
                                        "tilemap_set_at_pixel() - could not find tileset for this map\n"};
    CLayer* layer = nullptr;
    const CBackground* tileset = nullptr;
    CLayerElement* e = FindMapForPoint(args, texts, &layer, &tileset);
    if (!e) return;
    const uint32_t word = uint32_t(Arg_GetInt32(args, 1));
    // The word is argument 1, so the room point is in arguments 2 and 3.
    const CellAtPoint at = CellAt(e, layer, tileset, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3));
    if (!at.inside) return;
    // The index is checked before the write, so a refused word leaves the old cell in place.
    if (!IndexFits(e, word)) {
        LayerArgs_Warn("tilemap_set_at_pixel() - tile index outside tile set count\n");
        return;
    }
    e->m_cells[ClampedCell(e, at)] = word;
    ScriptValue_SetBool(result, true);
}

// One body serves both axes; the flag picks the name, the messages and the returned coordinate.
template <bool column>
LAYER_BUILTIN(F_TilemapGetCellAtPixel)
{
    static constexpr const char* name = column ? "tilemap_get_cell_x_at_pixel" : "tilemap_get_cell_y_at_pixel";
    static constexpr AtPixelTexts texts =
        column ? AtPixelTexts{"tilemap_get_cell_x_at_pixel() - couldn't find specified tilemap\n",
                              "tilemap_get_cell_x_at_pixel() - tilemap element corrupted",
                              "tilemap_get_cell_x_at_pixel() - could not find tileset for this map"}
               : AtPixelTexts{"tilemap_get_cell_y_at_pixel() - couldn't find specified tilemap\n",
                              "tilemap_get_cell_y_at_pixel() - tilemap element corrupted",
                              "tilemap_get_cell_y_at_pixel() - could not find tileset for this map"};
    if (!LayerArgs_BeginNamed(result, -1, argc, 3, name)) return;
    CLayer* layer = nullptr;
    const CBackground* tileset = nullptr;
    CLayerElement* e = FindMapForPoint(args, texts, &layer, &tileset);
    if (!e) return;
    const CellAtPoint at = CellAt(e, layer, tileset, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
    if (at.inside) ScriptValue_SetReal(result, column ? at.column : at.row);
}

LAYER_BUILTIN(F_TilemapClear)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 2, "tilemap_clear")) return;
    CLayer* layer = nullptr;
    // The layer is not used below; asking for it makes FindTilemap refuse a map that lies on no
    // layer.
    CLayerElement* e = FindTilemap(args, nullptr, &layer);
    if (!e) return;
    if (!e->m_cells) {
        Error_Show("tilemap_clear() - tilemap element corrupted", false);
        return;
    }
    const uint32_t word = uint32_t(Arg_GetInt32(args, 1));
    // Tilemap_Resize records the requested size even when it is zero or negative, and a negative
    // number cast to size_t would make the fill count enormous.
    if (e->m_width > 0 && e->m_height > 0)
        std::fill_n(e->m_cells, size_t(e->m_width) * size_t(e->m_height), word);
}

// ---- the map's fields: rows that differ in field and message ----

struct TilemapGetter {
    const char* name;
    // May be null; FindTilemap then hands that null to LayerArgs_Warn as it is.
    const char* missing;
    double (*read)(const CLayerElement& e);
};

// A row for one writable property. `write` gets the argument list rather than a value, so it
// chooses the conversion and may do more than assign, as the two size rows do.
struct TilemapSetter {
    const char* name;
    const char* missing;
    void (*write)(CLayerElement& e, const ScriptValue* args);
};

template <const TilemapGetter& row>
LAYER_BUILTIN(F_TilemapGetField)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 1, row.name)) return;
    // `read` takes a reference because it runs only once the map has been found.
    if (CLayerElement* e = FindTilemap(args, row.missing)) ScriptValue_SetReal(result, row.read(*e));
}

template <const TilemapSetter& row>
LAYER_BUILTIN(F_TilemapSetField)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 2, row.name)) return;
    if (CLayerElement* e = FindTilemap(args, row.missing)) row.write(*e, args);
}

// A false return covers both a size over the limit and a failed allocation. In either case the map
// keeps its old cells and size.
void Resize(CLayerElement& e, int32_t width, int32_t height, const char* refused)
{
    if (!Tilemap_Resize(&e, width, height)) Error_Show(refused, false);
}

constexpr TilemapGetter kGetFrame{"tilemap_get_frame", "tilemap_get_frame() - couldn't find specified tilemap\n",
                                  [](const CLayerElement& e) { return double(e.m_animationFrame); }};
constexpr TilemapGetter kGetMask{"tilemap_get_mask", "tilemap_get_mask() - couldn't find specified tilemap\n",
                                 [](const CLayerElement& e) { return double(e.m_mask); }};
constexpr TilemapGetter kGetTileset{"tilemap_get_tileset", nullptr,
                                    [](const CLayerElement& e) { return double(e.m_tileset); }};
constexpr TilemapGetter kGetWidth{"tilemap_get_width", nullptr, [](const CLayerElement& e) { return double(e.m_width); }};
constexpr TilemapGetter kGetHeight{"tilemap_get_height", nullptr,
                                   [](const CLayerElement& e) { return double(e.m_height); }};
constexpr TilemapGetter kGetX{"tilemap_get_x", nullptr, [](const CLayerElement& e) { return double(e.m_x); }};
constexpr TilemapGetter kGetY{"tilemap_get_y", nullptr, [](const CLayerElement& e) { return double(e.m_y); }};

// This mask belongs to one map; IndexFits combines it with the global Layer_TileMask.
constexpr TilemapSetter kSetMask{"tilemap_set_mask", "tilemap_set_mask() - couldn't find specified tilemap\n",
                                 [](CLayerElement& e, const ScriptValue* a) { e.m_mask = Arg_GetUInt32(a, 1); }};
// Only the id changes; cells are neither cleared nor checked again. An id that names no tile set
// is stored as well, after which IndexFits accepts each word and the at-pixel builtins report an
// error.
constexpr TilemapSetter kTileset{"tilemap_tileset", nullptr,
                                 [](CLayerElement& e, const ScriptValue* a) { e.m_tileset = Arg_GetInt32(a, 1); }};
// The width is also the row stride, so it cannot just be assigned: cell (0, 1) sits at 10 in a map
// 10 wide but at 12 in one 12 wide. Resizing copies the rows to their new places.
constexpr TilemapSetter kSetWidth{"tilemap_set_width", nullptr, [](CLayerElement& e, const ScriptValue* a) {
                                      Resize(e, Arg_GetInt32(a, 1), e.m_height, "tilemap_set_width() - tilemap too large");
                                  }};
constexpr TilemapSetter kSetHeight{"tilemap_set_height", nullptr, [](CLayerElement& e, const ScriptValue* a) {
                                       Resize(e, e.m_width, Arg_GetInt32(a, 1), "tilemap_set_height() - tilemap too large");
                                   }};
constexpr TilemapSetter kX{"tilemap_x", nullptr, [](CLayerElement& e, const ScriptValue* a) { e.m_x = Arg_GetFloat(a, 1); }};
constexpr TilemapSetter kY{"tilemap_y", nullptr, [](CLayerElement& e, const ScriptValue* a) { e.m_y = Arg_GetFloat(a, 1); }};

template <bool width>
LAYER_BUILTIN(F_TilemapGetTileSize)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 1, width ? "tilemap_get_tile_width" : "tilemap_get_tile_height"))
        return;
    CLayerElement* e = FindTilemap(args, nullptr);
    if (!e) return;
    // The tile size belongs to the tile set, so a map without one has no answer to give.
    const CBackground* tileset = Background_Get(e->m_tileset);
    if (!tileset) {
        Error_Show(width ? "tilemap_get_tile_width() - could not find tileset for this map"
                         : "tilemap_get_tile_height() - could not find tileset for this map",
                   false);
        return;
    }
    ScriptValue_SetReal(result, width ? tileset->tileWidth : tileset->tileHeight);
}

// Reads no arguments and does not look at their count.
LAYER_BUILTIN(F_TilemapGetGlobalMask) { ScriptValue_SetReal(result, Layer_TileMask); }

LAYER_BUILTIN(F_TilemapSetGlobalMask)
{
    if (!LayerArgs_BeginNamed(result, -1, argc, 1, "tilemap_set_global_mask")) return;
    // Affects the index check of each map at once, and holds until it is set again or
    // Layer_InitPools restores the default.
    Layer_TileMask = Arg_GetUInt32(args, 0);
}

// The number in each row is the argument count. The functions check a count of their own too, so
// both places must change together.
const LayerRegistration kTilemapBuiltins[] = {
    {"tile_set_empty", F_TileWord<kSetEmpty>, 1},
    {"tile_set_index", F_TileWord<kSetIndex>, 2},
    {"tile_set_mirror", F_TileWord<kSetMirror>, 2},
    {"tile_set_flip", F_TileWord<kSetFlip>, 2},
    {"tile_set_rotate", F_TileWord<kSetRotate>, 2},
    {"tile_get_empty", F_TileWord<kGetEmpty>, 1},
    {"tile_get_index", F_TileWord<kGetIndex>, 1},
    {"tile_get_mirror", F_TileWord<kGetMirror>, 1},
    {"tile_get_flip", F_TileWord<kGetFlip>, 1},
    {"tile_get_rotate", F_TileWord<kGetRotate>, 1},
    {"tilemap_get", F_TilemapGet, 3},
    {"tilemap_set", F_TilemapSet, 4},
    {"tilemap_get_at_pixel", F_TilemapGetAtPixel, 3},
    {"tilemap_set_at_pixel", F_TilemapSetAtPixel, 4},
    {"tilemap_get_cell_x_at_pixel", F_TilemapGetCellAtPixel<true>, 3},
    {"tilemap_get_cell_y_at_pixel", F_TilemapGetCellAtPixel<false>, 3},
    {"tilemap_clear", F_TilemapClear, 2},
    {"tilemap_get_frame", F_TilemapGetField<kGetFrame>, 1},
    {"tilemap_get_mask", F_TilemapGetField<kGetMask>, 1},
    {"tilemap_set_mask", F_TilemapSetField<kSetMask>, 2},
    {"tilemap_get_global_mask", F_TilemapGetGlobalMask, 0},
    {"tilemap_set_global_mask", F_TilemapSetGlobalMask, 1},
    {"tilemap_get_tileset", F_TilemapGetField<kGetTileset>, 1},
    {"tilemap_tileset", F_TilemapSetField<kTileset>, 2},
    {"tilemap_get_tile_width", F_TilemapGetTileSize<true>, 1},
    {"tilemap_get_tile_height", F_TilemapGetTileSize<false>, 1},
    {"tilemap_get_width", F_TilemapGetField<kGetWidth>, 1},
    {"tilemap_get_height", F_TilemapGetField<kGetHeight>, 1},
    {"tilemap_set_width", F_TilemapSetField<kSetWidth>, 2},
    {"tilemap_set_height", F_TilemapSetField<kSetHeight>, 2},
    {"tilemap_get_x", F_TilemapGetField<kGetX>, 1},
    {"tilemap_get_y", F_TilemapGetField<kGetY>, 1},
    {"tilemap_x", F_TilemapSetField<kX>, 2},
    {"tilemap_y", F_TilemapSetField<kY>, 2},
};

} // namespace

// Hands over the whole table in one call; a new builtin needs only a row there to be included.
void LayerBuiltins_RegisterTilemaps() { LayerArgs_Register(kTilemapBuiltins); }
