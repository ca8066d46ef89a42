// The legacy tile scripts over the layer builtins: tiles live as elements of the first
// layer at their depth.
#include "GameNames.h"

#include <utility>

namespace game::tiles {

constexpr int32_t kTileElement = 7;

// The legacy argument order puts the position (5, 6) after the source rectangle (1 to 4); the
// layer builtin wants the position first.
GAME_SCRIPT(tile_add)
{
    Value layers = layer_get_all();
    Value n = array_length_1d(layers);
    Value layer = -1;
    for (Value i = 0; i < n; i += 1) {
        if (layer_get_depth(layers[i]) == arg(7)) {
            layer = layers[i];
            break;
        }
    }
    // Made only when no layer has this depth, so later tiles at the same depth share it.
    if (layer == -1) layer = layer_create(arg(7));
    return layer_tile_create(layer, arg(5), arg(6), arg(0), arg(1), arg(2), arg(3), arg(4));
}

GAME_SCRIPT(tile_layer_find)
{
    const Value& depth = arg(0);
    const Value& x = arg(1);
    const Value& y = arg(2);
    Value layers = layer_get_all();
    Value n = array_length_1d(layers);
    for (Value i = 0; i < n; i += 1) {
        // Layers can share a depth, so a miss in one goes on to the next.
        if (layer_get_depth(layers[i]) != depth) continue;
        Value els = layer_get_all_elements(layers[i]);
        Value m = array_length_1d(els);
        for (Value j = 0; j < m; j += 1) {
            Value e = els[j];
            if (layer_get_element_type(e) != kTileElement) continue;
            Value xs = layer_tile_get_xscale(e);
            Value ys = layer_tile_get_yscale(e);
            // Unflipped tiles need no swap, and a miss on x or y skips the remaining lookups.
            if (xs >= 0 && ys >= 0) {
                Value tx = layer_tile_get_x(e);
                if (x < tx) continue;
                Value ty = layer_tile_get_y(e);
                if (y < ty) continue;
                Value r = layer_tile_get_region(e);
                // Right and bottom edges are excluded: at tx 32, width 16, scale 1, x 47 hits and
                // 48 belongs to the neighbour.
                if (x < tx + xs * r[2] && y < ty + ys * r[3]) return e;
                continue;
            }
            // A negative scale reaches left of (or above) the tile's position.
            Value r = layer_tile_get_region(e);
            Value x1 = layer_tile_get_x(e);
            Value x2 = x1 + xs * r[2];
            // At position 100, width 16, scale -1, the span becomes 84 up to, not including, 100.
            if (x1 > x2) std::swap(x1, x2);
            if (x < x1 || !(x < x2)) continue;
            Value y1 = layer_tile_get_y(e);
            Value y2 = y1 + ys * r[3];
            if (y1 > y2) std::swap(y1, y2);
            if (y < y1 || !(y < y2)) continue;
            return e;
        }
    }
    return -1;
}

} // namespace game::tiles
