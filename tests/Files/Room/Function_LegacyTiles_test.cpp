// Legacy tile builtins through the registry on a layer-less current room: adding,
// finding, reading and changing tiles by id, and the tile-layer builtins by depth.
#include "Files/Room/Function_LegacyTiles.h"

#include "tests/Files/Room/LayerBuiltinFixture.h"

namespace {

// Drives the tile builtins by name and compares both their results and the error text they leave.
// SetUp gives each test a current room and one background at index 0. Add creates tiles with a
// fixed source corner, and the ids it returns feed the later calls. Reported reads the error
// through Shown, which also clears it, so a message has to be checked after the call that raises
// it and before the next read.
class LegacyTiles : public LayerBuiltins {
protected:
    void SetUp() override
    {
        LayerBuiltins::SetUp();
        Background_Set(0, std::make_unique<CBackground>());
    }
    // A tile of background 0 at (x, y), w x h, at the depth.
    double Add(double x, double y, double w, double h, double depth)
    {
        // Argument order is background, left, top, width, height, x, y, depth. Left is 1 and top
        // is 2 so that a getter mixing up the two would be noticed.
        return Num("tile_add", {Real(0), Real(1), Real(2), Real(w), Real(h), Real(x), Real(y), Real(depth)});
    }
    bool Reported(const std::string& message)
    {
        // The newlines on both sides make this a match on one whole line inside a longer report,
        // not on a fragment of a line.
        const std::string shown = Shown();
        return shown.find("\n" + message + "\n") != std::string::npos;
    }
};

TEST_F(LegacyTiles, AddGivesConsecutiveIdsAndTheDefaults)
{
    const double first = Add(10, 20, 16, 8, 100);
    const double second = Add(0, 0, 16, 16, 100);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(Num("tile_get_count"), 2);
    EXPECT_EQ(Num("tile_get_id", {Real(1)}), second);
    // Positions count from 0, so with two tiles position 2 is the first one past the end.
    EXPECT_EQ(Num("tile_get_id", {Real(2)}), -1);
    EXPECT_EQ(Row("tile_get_ids"), (std::vector<double>{first, second}));

    // The position, source and size values all differ, so a getter that reads a neighbouring field
    // fails.
    struct Case {
        const char* getter;
        double expected;
    } cases[] = {
        {"tile_get_x", 10}, {"tile_get_y", 20},        {"tile_get_left", 1},   {"tile_get_top", 2},
        {"tile_get_width", 16}, {"tile_get_height", 8}, {"tile_get_depth", 100}, {"tile_get_visible", 1},
        {"tile_get_xscale", 1}, {"tile_get_yscale", 1}, {"tile_get_blend", 0xFFFFFF}, {"tile_get_alpha", 1},
        {"tile_get_background", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Num(c.getter, {Real(first)}), c.expected) << c.getter;
    EXPECT_EQ(Shown(), "");

    // Background 4 was never set: the add gives -1 instead of an id, and the count below stays at
    // 2.
    EXPECT_EQ(Num("tile_add", {Real(4), Real(0), Real(0), Real(1), Real(1), Real(0), Real(0), Real(0)}), -1);
    EXPECT_TRUE(Reported("Background does not exist."));
    EXPECT_EQ(Num("tile_get_count"), 2);
}

TEST_F(LegacyTiles, SettersChangeOneTileAndMissingIdsAreReported)
{
    const double id = Add(0, 0, 16, 16, 10);
    // The region is left, top, width, height, so {3, 4, 5, 6} reads back as height 6 here and as
    // left 3 after the loop. Background 7 is stored although only index 0 is filled.
    struct Case {
        const char* setter;
        std::vector<double> values;
        const char* getter;
        double expected;
    } cases[] = {
        {"tile_set_visible", {0}, "tile_get_visible", 0},
        {"tile_set_background", {7}, "tile_get_background", 7},
        {"tile_set_region", {3, 4, 5, 6}, "tile_get_height", 6},
        {"tile_set_position", {30, 40}, "tile_get_y", 40},
        {"tile_set_depth", {-5}, "tile_get_depth", -5},
        {"tile_set_scale", {2, -1}, "tile_get_yscale", -1},
        {"tile_set_blend", {255}, "tile_get_blend", 255},
        {"tile_set_alpha", {0.5}, "tile_get_alpha", 0.5},
    };
    for (const Case& c : cases) {
        std::vector<TestValue> args{Real(id)};
        for (double v : c.values) args.push_back(Real(v));
        TestValue nothing = Call(c.setter, args);
        EXPECT_EQ(ScriptValue_Kind(&nothing), VALUE_UNDEFINED) << c.setter;
        EXPECT_EQ(Num(c.getter, {Real(id)}), c.expected) << c.setter;
        // The test adds a single tile, so id + 50 names none.
        args[0] = Real(id + 50);
        Call(c.setter, args);
        EXPECT_TRUE(Reported("Tile does not exist.")) << c.setter;
    }
    EXPECT_EQ(Num("tile_get_left", {Real(id)}), 3);

    Num("tile_delete", {Real(id)});
    EXPECT_EQ(Num("tile_exists", {Real(id)}), 0);
    // A getter on a deleted tile answers 0, not -1; only the report tells it from a tile that lies
    // at x 0.
    EXPECT_EQ(Num("tile_get_x", {Real(id)}), 0);
    EXPECT_TRUE(Reported("Tile does not exist."));
    Num("tile_delete", {Real(id)});
    EXPECT_TRUE(Reported("Tile does not exist."));
    EXPECT_EQ(m_room.m_tiles.capacity(), 0u) << "the last tile gives the storage back";
}

TEST_F(LegacyTiles, IdListsAndTheirEmptyForms)
{
    TestValue none = Call("tile_get_ids");
    EXPECT_EQ(ScriptValue_Kind(&none), VALUE_UNDEFINED) << "no tiles: left unset";
    none = Call("tile_get_ids_at_depth", {Real(5)});
    EXPECT_EQ(ScriptValue_Kind(&none), VALUE_UNDEFINED);

    const double a = Add(0, 0, 8, 8, 5), b = Add(0, 0, 8, 8, 6), c = Add(0, 0, 8, 8, 5);
    EXPECT_EQ(Row("tile_get_ids_at_depth", {Real(5)}), (std::vector<double>{a, c}));
    // With tiles in the room but none at this depth the result is an array holding a single 0,
    // unlike the unset value for a room with no tiles.
    EXPECT_EQ(Row("tile_get_ids_at_depth", {Real(7)}), std::vector<double>{0});
    EXPECT_EQ(Row("tile_get_ids_at_depth", {Real(6)}), std::vector<double>{b});
    TestValue refused = Call("tile_get_ids", {Real(1)});
    EXPECT_EQ(ScriptValue_Kind(&refused), VALUE_UNDEFINED);
    EXPECT_TRUE(Reported("Incorrect argument count"));
}

TEST_F(LegacyTiles, TileLayersByExactDepth)
{
    const double wide = Add(0, 0, 40, 40, 1000);   // centre (20, 20)
    const double small = Add(8, 8, 8, 8, 1000);    // centre (12, 12)
    const double other = Add(0, 0, 40, 40, 1000.5);

    // Both tiles cover (11, 11). The squared distance to the centre is 81 + 81 = 162 for wide and
    // 1 + 1 = 2 for small.
    EXPECT_EQ(Num("tile_layer_find", {Real(1000), Real(11), Real(11)}), small) << "the nearer centre";
    EXPECT_EQ(Num("tile_layer_find", {Real(1000), Real(30), Real(30)}), wide);
    EXPECT_EQ(Num("tile_layer_find", {Real(1000), Real(16), Real(12)}), wide) << "the right edge is outside";
    EXPECT_EQ(Num("tile_layer_find", {Real(1000), Real(40), Real(0)}), -1);
    EXPECT_EQ(Num("tile_layer_find", {Real(999), Real(11), Real(11)}), -1);

    Num("tile_layer_shift", {Real(1000), Real(5), Real(-5)});
    EXPECT_EQ(Num("tile_get_x", {Real(small)}), 13);
    EXPECT_EQ(Num("tile_get_y", {Real(other)}), 0);
    Num("tile_layer_hide", {Real(1000)});
    EXPECT_EQ(Num("tile_get_visible", {Real(wide)}), 0);
    EXPECT_EQ(Num("tile_get_visible", {Real(other)}), 1);
    Num("tile_layer_show", {Real(1000)});
    EXPECT_EQ(Num("tile_get_visible", {Real(wide)}), 1);

    // After the shift wide spans x 5 to 45 and y -5 to 35, while small ends at (21, 11), so (30,
    // 30) hits wide alone.
    Num("tile_layer_delete_at", {Real(1000), Real(30), Real(30)});
    EXPECT_EQ(Num("tile_exists", {Real(wide)}), 0);
    EXPECT_EQ(Num("tile_exists", {Real(small)}), 1);
    EXPECT_EQ(Num("tile_exists", {Real(other)}), 1) << "depth 1000.5 is another layer";

    // Moves small to the depth of other, so the one delete below empties the room.
    Num("tile_layer_depth", {Real(1000), Real(1000.5)});
    Num("tile_layer_delete", {Real(1000.5)});
    EXPECT_EQ(Num("tile_get_count"), 0);
}

} // namespace
