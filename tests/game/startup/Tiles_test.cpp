// The legacy tile scripts in the stand-in's start-up room, which has no layers.
#include "game/GameFixture.h"

namespace {

using namespace game;

// Places tiles with tile_add, looks them up with tile_layer_find and checks both against the layer
// builtins. The id that tile_add returns is a layer element, so the layer functions accept it, and
// tile_layer_find returns that same id or -1 when no tile covers the point.
class TilesTest : public GameFixture {};

// Goes through every layer of the room, since several could share one depth.
int32_t LayerCountAt(double depth)
{
    Value layers = CallNamed("layer_get_all", {});
    int32_t count = 0;
    for (int32_t i = 0; i < RealOf(array_length_1d(layers)); i++)
        if (RealOf(CallNamed("layer_get_depth", {layers[i]})) == depth) count++;
    return count;
}

TEST_F(TilesTest, TileAddMakesOneLayerPerDepth)
{
    ASSERT_EQ(LayerCountAt(100), 0);
    Value first = tile_add(738, 48, 48, 16, 16, 32, 64, 100);
    // The second tile has to join the layer the first one created, not add another at depth 100.
    Value second = tile_add(738, 0, 0, 16, 16, 64, 64, 100);
    EXPECT_GT(RealOf(first), 0);
    EXPECT_EQ(LayerCountAt(100), 1);
    EXPECT_EQ(RealOf(CallNamed("layer_get_element_layer", {first})),
              RealOf(CallNamed("layer_get_element_layer", {second})));
    EXPECT_EQ(RealOf(CallNamed("layer_tile_get_x", {first})), 32);
    EXPECT_EQ(RealOf(CallNamed("layer_tile_get_sprite", {first})), 738);
    // The region gives back the source rectangle: entry 0 is the left edge, 48, and entry 3 the
    // height, 16.
    const Value region = CallNamed("layer_tile_get_region", {first});
    EXPECT_EQ(ElementOf(region, 0), 48);
    EXPECT_EQ(ElementOf(region, 3), 16);
}

TEST_F(TilesTest, TileLayerFindCoversLeftAndTopEdgesOnly)
{
    // Elements of other kinds on the same layer come first and are skipped.
    Value layer = CallNamed("layer_create", {100});
    // Placed exactly where the tile will be, so a search by position alone could return the
    // sprite.
    CallNamed("layer_sprite_create", {layer, 32, 64, 0});
    ASSERT_GT(RealOf(CallNamed("layer_tilemap_create", {layer, 0, 0, 738, 20, 20})), 0);
    Value tile = tile_add(738, 48, 48, 16, 16, 32, 64, 100);
    ASSERT_EQ(RealOf(CallNamed("layer_get_element_layer", {tile})), RealOf(layer));
    // The same spot at another depth, to show that the depth decides which tile is found.
    Value other = tile_add(738, 0, 0, 16, 16, 32, 64, 200);

    // A 16 x 16 tile at (32, 64) covers x from 32 up to but not including 48, and y from 64 up to
    // 80: 47.9 is inside, 48 is not. Depth 300 has no layer at all.
    const struct {
        double depth, x, y;
        bool found;
    } cases[] = {{100, 32, 64, true},    {100, 47.9, 79.9, true}, {100, 48, 64, false}, {100, 32, 80, false},
                 {100, 31.9, 64, false}, {300, 32, 64, false}};
    for (const auto& c : cases)
        EXPECT_EQ(RealOf(tile_layer_find(c.depth, c.x, c.y)), c.found ? RealOf(tile) : -1)
            << c.depth << " " << c.x << " " << c.y;
    EXPECT_EQ(RealOf(tile_layer_find(200, 40, 70)), RealOf(other));
}

TEST_F(TilesTest, NegativeScaleCoversLeftOfItsPosition)
{
    Value tile = tile_add(738, 0, 0, 16, 16, 32, 64, 100);
    // Mirrored, the 16 wide tile spans 16 up to but not including 32, so its own x is now outside.
    CallNamed("layer_tile_xscale", {tile, -1});
    const struct {
        double x;
        bool found;
    } cases[] = {{16, true}, {31.9, true}, {32, false}, {15.9, false}};
    for (const auto& c : cases)
        EXPECT_EQ(RealOf(tile_layer_find(100, c.x, 70)), c.found ? RealOf(tile) : -1) << c.x;
}

} // namespace
