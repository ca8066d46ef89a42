// Legacy tile builtins of the graphics group: the current room's flat tile table of a
// layer-less room, tile by tile (by id) and tile layer by tile layer (by depth).
#include "Files/Room/Function_LegacyTiles.h"

#include "Files/Background/Background.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Room/Function_LayerShared.h"
#include "Files/Room/Room.h"

#include <vector>

namespace {

// The tile of argument 0 in the current room, or null after "Tile does not exist.".
RoomTile* FindTile(const ScriptValue* args)
{
    CRoom* room = Run_Room;
    const int32_t index = room ? room->FindTileIndex(Arg_GetInt32(args, 0)) : -1;
    if (index < 0) {
        Error_ReportWithCallStack("Tile does not exist.", false);
        return nullptr;
    }
    return &room->m_tiles[size_t(index)];
}

LAYER_BUILTIN(F_TileAdd)
{
    ScriptValue_SetReal(result, -1);
    const int32_t background = Arg_GetInt32(args, 0);
    if (!Background_Exists(background)) {
        Error_ReportWithCallStack("Background does not exist.", false);
        return;
    }
    if (!Run_Room) return;
    RoomTile tile{};
    tile.background = background;
    tile.left = Arg_GetInt32(args, 1);
    tile.top = Arg_GetInt32(args, 2);
    tile.width = Arg_GetInt32(args, 3);
    tile.height = Arg_GetInt32(args, 4);
    tile.x = Arg_GetFloat(args, 5);
    tile.y = Arg_GetFloat(args, 6);
    tile.depth = Arg_GetFloat(args, 7);
    tile.xscale = tile.yscale = 1;
    tile.blend = 0xFFFFFF;
    tile.alpha = 1;
    tile.visible = true;
    const int32_t index = Run_Room->AppendTile(tile);
    ScriptValue_SetReal(result, Run_Room->m_tiles[size_t(index)].id);
}

LAYER_BUILTIN(F_TileDelete)
{
    CRoom* room = Run_Room;
    const int32_t index = room ? room->FindTileIndex(Arg_GetInt32(args, 0)) : -1;
    if (index < 0) Error_ReportWithCallStack("Tile does not exist.", false);
    else room->DeleteTileAt(index);
}

LAYER_BUILTIN(F_TileExists)
{
    ScriptValue_SetReal(result, Run_Room && Run_Room->FindTileIndex(Arg_GetInt32(args, 0)) >= 0 ? 1 : 0);
}

LAYER_BUILTIN(F_TileGetCount) { ScriptValue_SetReal(result, Run_Room ? double(Run_Room->m_tiles.size()) : 0); }

LAYER_BUILTIN(F_TileGetId)
{
    ScriptValue_SetReal(result, -1);
    const int32_t index = Arg_GetInt32(args, 0);
    if (Run_Room && index >= 0 && size_t(index) < Run_Room->m_tiles.size())
        ScriptValue_SetReal(result, Run_Room->m_tiles[size_t(index)].id);
}

LAYER_BUILTIN(F_TileGetIds)
{
    if (!Run_Room || Run_Room->m_tiles.empty()) return;
    if (argc != 0) {
        Error_ReportWithCallStack("Incorrect argument count", false);
        return;
    }
    std::vector<double> ids;
    for (const RoomTile& t : Run_Room->m_tiles) ids.push_back(t.id);
    LayerArgs_ReturnReals(result, ids.data(), int32_t(ids.size()));
}

LAYER_BUILTIN(F_TileGetIdsAtDepth)
{
    if (!Run_Room || Run_Room->m_tiles.empty()) return;
    const float depth = Arg_GetFloat(args, 0);
    std::vector<double> ids;
    for (const RoomTile& t : Run_Room->m_tiles)
        if (t.depth == depth) ids.push_back(t.id);
    if (ids.empty()) ids.push_back(0);
    LayerArgs_ReturnReals(result, ids.data(), int32_t(ids.size()));
}

// ---- one field of a tile: rows that differ only in the field ----

struct TileGetter {
    double (*read)(const RoomTile& t);
};

struct TileSetter {
    void (*write)(RoomTile& t, const ScriptValue* args);
};

template <const TileGetter& row>
LAYER_BUILTIN(F_TileGet)
{
    const RoomTile* tile = FindTile(args);
    ScriptValue_SetReal(result, tile ? row.read(*tile) : 0);
}

template <const TileSetter& row>
LAYER_BUILTIN(F_TileSet)
{
    if (RoomTile* tile = FindTile(args)) row.write(*tile, args);
}

constexpr TileGetter kGetX{[](const RoomTile& t) { return double(t.x); }};
constexpr TileGetter kGetY{[](const RoomTile& t) { return double(t.y); }};
constexpr TileGetter kGetLeft{[](const RoomTile& t) { return double(t.left); }};
constexpr TileGetter kGetTop{[](const RoomTile& t) { return double(t.top); }};
constexpr TileGetter kGetWidth{[](const RoomTile& t) { return double(t.width); }};
constexpr TileGetter kGetHeight{[](const RoomTile& t) { return double(t.height); }};
constexpr TileGetter kGetDepth{[](const RoomTile& t) { return double(t.depth); }};
constexpr TileGetter kGetVisible{[](const RoomTile& t) { return t.visible ? 1.0 : 0.0; }};
constexpr TileGetter kGetXScale{[](const RoomTile& t) { return double(t.xscale); }};
constexpr TileGetter kGetYScale{[](const RoomTile& t) { return double(t.yscale); }};
constexpr TileGetter kGetBlend{[](const RoomTile& t) { return double(t.blend); }};
constexpr TileGetter kGetAlpha{[](const RoomTile& t) { return double(t.alpha); }};
constexpr TileGetter kGetBackground{[](const RoomTile& t) { return double(t.background); }};

constexpr TileSetter kSetVisible{[](RoomTile& t, const ScriptValue* a) { t.visible = Arg_GetBool(a, 1); }};
constexpr TileSetter kSetBackground{[](RoomTile& t, const ScriptValue* a) { t.background = Arg_GetInt32(a, 1); }};
constexpr TileSetter kSetRegion{[](RoomTile& t, const ScriptValue* a) {
    t.left = Arg_GetInt32(a, 1);
    t.top = Arg_GetInt32(a, 2);
    t.width = Arg_GetInt32(a, 3);
    t.height = Arg_GetInt32(a, 4);
}};
constexpr TileSetter kSetPosition{[](RoomTile& t, const ScriptValue* a) {
    t.x = Arg_GetFloat(a, 1);
    t.y = Arg_GetFloat(a, 2);
}};
constexpr TileSetter kSetDepth{[](RoomTile& t, const ScriptValue* a) { t.depth = Arg_GetFloat(a, 1); }};
constexpr TileSetter kSetScale{[](RoomTile& t, const ScriptValue* a) {
    t.xscale = Arg_GetFloat(a, 1);
    t.yscale = Arg_GetFloat(a, 2);
}};
constexpr TileSetter kSetBlend{[](RoomTile& t, const ScriptValue* a) { t.blend = uint32_t(Arg_GetInt32(a, 1)); }};
constexpr TileSetter kSetAlpha{[](RoomTile& t, const ScriptValue* a) { t.alpha = Arg_GetFloat(a, 1); }};

// ---- tile layers: every tile at one depth ----

LAYER_BUILTIN(F_TileLayerDelete)
{
    if (Run_Room) Run_Room->DeleteTileLayer(Arg_GetFloat(args, 0));
}

LAYER_BUILTIN(F_TileLayerDeleteAt)
{
    if (Run_Room) Run_Room->DeleteTilesAtPoint(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

LAYER_BUILTIN(F_TileLayerFind)
{
    ScriptValue_SetReal(result, -1);
    if (!Run_Room) return;
    const int32_t index = Run_Room->FindTileAtPoint(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
    if (index >= 0) ScriptValue_SetReal(result, Run_Room->m_tiles[size_t(index)].id);
}

LAYER_BUILTIN(F_TileLayerShift)
{
    if (Run_Room) Run_Room->ShiftTileLayer(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

LAYER_BUILTIN(F_TileLayerHide)
{
    if (Run_Room) Run_Room->HideTileLayer(Arg_GetFloat(args, 0));
}

LAYER_BUILTIN(F_TileLayerShow)
{
    if (Run_Room) Run_Room->ShowTileLayer(Arg_GetFloat(args, 0));
}

LAYER_BUILTIN(F_TileLayerDepth)
{
    if (Run_Room) Run_Room->SetTileLayerDepth(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
}

const LayerRegistration kLegacyTileBuiltins[] = {
    {"tile_add", F_TileAdd, 8},
    {"tile_delete", F_TileDelete, 1},
    {"tile_exists", F_TileExists, 1},
    {"tile_get_count", F_TileGetCount, 0},
    {"tile_get_id", F_TileGetId, 1},
    {"tile_get_ids", F_TileGetIds, 0},
    {"tile_get_ids_at_depth", F_TileGetIdsAtDepth, 1},
    {"tile_get_x", F_TileGet<kGetX>, 1},
    {"tile_get_y", F_TileGet<kGetY>, 1},
    {"tile_get_left", F_TileGet<kGetLeft>, 1},
    {"tile_get_top", F_TileGet<kGetTop>, 1},
    {"tile_get_width", F_TileGet<kGetWidth>, 1},
    {"tile_get_height", F_TileGet<kGetHeight>, 1},
    {"tile_get_depth", F_TileGet<kGetDepth>, 1},
    {"tile_get_visible", F_TileGet<kGetVisible>, 1},
    {"tile_get_xscale", F_TileGet<kGetXScale>, 1},
    {"tile_get_yscale", F_TileGet<kGetYScale>, 1},
    {"tile_get_blend", F_TileGet<kGetBlend>, 1},
    {"tile_get_alpha", F_TileGet<kGetAlpha>, 1},
    {"tile_get_background", F_TileGet<kGetBackground>, 1},
    {"tile_set_visible", F_TileSet<kSetVisible>, 2},
    {"tile_set_background", F_TileSet<kSetBackground>, 2},
    {"tile_set_region", F_TileSet<kSetRegion>, 5},
    {"tile_set_position", F_TileSet<kSetPosition>, 3},
    {"tile_set_depth", F_TileSet<kSetDepth>, 2},
    {"tile_set_scale", F_TileSet<kSetScale>, 3},
    {"tile_set_blend", F_TileSet<kSetBlend>, 2},
    {"tile_set_alpha", F_TileSet<kSetAlpha>, 2},
    {"tile_layer_delete", F_TileLayerDelete, 1},
    {"tile_layer_delete_at", F_TileLayerDeleteAt, 3},
    {"tile_layer_find", F_TileLayerFind, 3},
    {"tile_layer_shift", F_TileLayerShift, 3},
    {"tile_layer_hide", F_TileLayerHide, 1},
    {"tile_layer_show", F_TileLayerShow, 1},
    {"tile_layer_depth", F_TileLayerDepth, 2},
};

} // namespace

void Function_RegisterLegacyTiles() { LayerArgs_Register(kLegacyTileBuiltins); }
