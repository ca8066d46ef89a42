// Tilemap cell and tile-word builtins through the registry: words packed and unpacked,
// cells read and written by position and by room point, the tile-count test on the
// masked word, the map's fields and masks, and each builtin's missing-map message.
#include "tests/Files/Room/LayerBuiltinFixture.h"

#include <cmath>

namespace function_tilemap_test {

// Creates a 4 x 3 tilemap through its builtin and then checks the other tilemap builtins against
// the element itself. The tests change m_map directly to set up masks, frames and broken states,
// and Cell reads a word without going through tilemap_get. Failures come out on two channels, the
// debug console read by Warned and the error text read by Shown. Both readers clear what they
// return, so each message has to be read before the next one is provoked.
class Tilemaps : public LayerBuiltins {
protected:
    void SetUp() override
    {
        // The base has to run first for the registry and the current room. The layer comes next
        // because the create call finds it by its name.
        LayerBuiltins::SetUp();
        m_layer = NewLayer(0, "Main");
        // Eight tiles mean that indices 0 to 7 fit and 8 is the first one refused; the tests lean
        // on that limit.
        AddTileset(1, 8);
        m_id = Num("layer_tilemap_create", {Str("Main"), Real(10), Real(20), Real(1), Real(4), Real(3)});
        m_map = Layer_GetElement(&m_room, int32_t(m_id), nullptr);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use m_map
        // without checking it.
        ASSERT_NE(m_map, nullptr);
    }
    // Cells are stored row by row: in the 4-wide map, cell (3, 2) is at 2 * 4 + 3 = 11.
    uint32_t Cell(int x, int y) const { return m_map->m_cells[y * m_map->m_width + x]; }

    CLayer* m_layer = nullptr;
    double m_id = -1;
    CLayerElement* m_map = nullptr;
};

// Orientation lives in bits 28 to 30 of the tile word. The values are doubles because script
// numbers are.
constexpr double kMirror = double(1u << 28), kFlip = double(1u << 29), kRotate = double(1u << 30);

TEST_F(Tilemaps, TileWordsPackAndUnpack)
{
    // A flag argument counts as true only above 0.5, hence the pair 0.5 and 0.6. Emptying clears
    // the index and keeps the orientation. The index read takes 19 bits, so 0xFFFFF comes back as
    // 0x7FFFF, while tile_set_index lets bit 19 through. Clearing the rotate bit of -1 leaves
    // 0xBFFFFFFF, which comes out as -1073741825.
    struct Case {
        const char* name;
        std::vector<double> args;
        double expected;
    } cases[] = {
        {"tile_set_index", {kMirror + 5, 7}, kMirror + 7},
        {"tile_set_index", {3, double(0x80001)}, double(0x80001)}, // the index is not masked
        {"tile_set_empty", {kFlip + 12}, kFlip},
        {"tile_set_mirror", {5, 0.5}, 5},
        {"tile_set_mirror", {5, 0.6}, kMirror + 5},
        {"tile_set_flip", {kFlip + 5, 0}, 5},
        {"tile_set_rotate", {-1, 0}, double(int32_t(0xBFFFFFFF))}, // signed on the way out
        {"tile_get_empty", {kRotate}, 1},
        {"tile_get_empty", {kRotate + 1}, 0},
        {"tile_get_index", {kMirror + kFlip + double(0xFFFFF)}, double(0x7FFFF)},
        {"tile_get_mirror", {kMirror + 3}, 1},
        {"tile_get_flip", {kMirror}, 0},
        {"tile_get_rotate", {-1}, 1},
    };
    for (const Case& c : cases) {
        std::vector<TestValue> args;
        for (double a : c.args) args.push_back(Real(a));
        EXPECT_EQ(Num(c.name, args), c.expected) << c.name << " " << c.args[0];
    }
    EXPECT_EQ(Num("tile_get_index", {}), -1);
    // The text is compared whole, and here it has no newline at the end, unlike the one
    // tilemap_set shows for the same mistake.
    EXPECT_EQ(Shown(), "tilemap_tile_get_index() - wrong number of arguments");
    EXPECT_EQ(Num("tile_set_index", {Real(1)}), -1);
    EXPECT_EQ(Shown(), "tile_set_index() - wrong number of arguments");
}

TEST_F(Tilemaps, CellsByPosition)
{
    // All index bits of -1 are set, which is far past the eight tiles: the call gives 0 and the
    // cell keeps its old word.
    EXPECT_EQ(Num("tilemap_set", {Real(m_id), Real(-1), Real(3), Real(2)}), 0) << "index bits past the count";
    EXPECT_EQ(Warned(), "tilemap_set() - tile index outside tile set size\n");
    EXPECT_EQ(Cell(3, 2), 0u);

    // The test sees the word through both masks; the cell takes it unmasked.
    const double word = double(0x80000000u) + 9;
    // This mask drops bit 3, so the index 9 is tested as 1 and fits.
    m_map->m_mask = 0x7FFFFFF7;
    EXPECT_EQ(Num("tilemap_set", {Real(m_id), Real(word), Real(3), Real(2)}), 1);
    EXPECT_EQ(Cell(3, 2), 0x80000009u);
    EXPECT_EQ(Num("tilemap_get", {Real(m_id), Real(3), Real(2)}), word) << "unsigned, above 2147483647";
    // With bit 3 back in the mask, 8 is tested as 8 and refused.
    m_map->m_mask = 0x7FFFFFFF;
    EXPECT_EQ(Num("tilemap_set", {Real(m_id), Real(8), Real(0), Real(0)}), 0);
    EXPECT_EQ(Warned(), "tilemap_set() - tile index outside tile set size\n");
    Layer_TileMask = 0x7FFFFFF7; // the global mask takes part too
    EXPECT_EQ(Num("tilemap_set", {Real(m_id), Real(8), Real(0), Real(0)}), 1);

    // One step past each side of the 4 x 3 map. Such a cell is refused quietly, with neither a
    // console line nor an error.
    struct Outside {
        double x, y;
    } outside[] = {{-1, 0}, {4, 0}, {0, 3}, {0, -1}};
    for (const Outside& o : outside) {
        EXPECT_EQ(Num("tilemap_get", {Real(m_id), Real(o.x), Real(o.y)}), -1);
        EXPECT_EQ(Num("tilemap_set", {Real(m_id), Real(1), Real(o.x), Real(o.y)}), 0);
    }
    EXPECT_EQ(Warned() + Shown(), "");

    // Without a tile set every index fits.
    Num("tilemap_tileset", {Real(m_id), Real(77)});
    // Background 77 is not set, so there is no tile count to compare 5000 with.
    EXPECT_EQ(Num("tilemap_set", {Real(m_id), Real(5000), Real(0), Real(0)}), 1);
    Num("tilemap_clear", {Real(m_id), Real(3)});
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 4; x++) EXPECT_EQ(Cell(x, y), 3u);
    Num("tilemap_set", {Real(m_id)});
    EXPECT_EQ(Shown(), "tilemap_set() - wrong number of arguments\n");
}

TEST_F(Tilemaps, CellsByRoomPoint)
{
    m_layer->m_xoffset = 5; // the map's origin is (15, 20); 16 x 16 tiles, 4 x 3 cells
    // The near edge belongs to the map and the far edge does not. For x 78.9, (78.9 - 15) / 16 is
    // 3.99, so column 3; for x 79 it is exactly 4, one past the last column. For y 68, (68 - 20) /
    // 16 is 3, one past the last row.
    struct Case {
        float x, y;
        double column, row;
    } cases[] = {
        {15, 20, 0, 0}, {78.9f, 67.9f, 3, 2}, {31, 36, 1, 1},
        {79, 20, -1, -1}, // px = width x tile width: outside
        {14.9f, 20, -1, -1}, {15, 68, -1, -1},
    };
    // NaN passes no bound: it is no room point, and cell (0, 0) is left alone.
    const double nan = std::nan("");
    // These calls come before the loop, which writes 5 into cell (0, 0) and would spoil the check
    // that the cell is still 0.
    EXPECT_EQ(Num("tilemap_set_at_pixel", {Real(m_id), Real(5), Real(nan), Real(nan)}), 0);
    EXPECT_EQ(Cell(0, 0), 0u);
    EXPECT_EQ(Num("tilemap_get_cell_x_at_pixel", {Real(m_id), Real(nan), Real(20)}), -1);
    EXPECT_EQ(Num("tilemap_get_at_pixel", {Real(m_id), Real(15), Real(nan)}), -1);
    for (const Case& c : cases) {
        EXPECT_EQ(Num("tilemap_get_cell_x_at_pixel", {Real(m_id), Real(c.x), Real(c.y)}), c.column) << c.x;
        EXPECT_EQ(Num("tilemap_get_cell_y_at_pixel", {Real(m_id), Real(c.x), Real(c.y)}), c.row) << c.y;
        const double written = Num("tilemap_set_at_pixel", {Real(m_id), Real(5), Real(c.x), Real(c.y)});
        EXPECT_EQ(written, c.column >= 0 ? 1 : 0) << c.x;
        EXPECT_EQ(Num("tilemap_get_at_pixel", {Real(m_id), Real(c.x), Real(c.y)}), c.column >= 0 ? 5 : -1);
        // For a point outside, column and row are -1, and Cell would read before the array.
        if (c.column >= 0) {
            EXPECT_EQ(Cell(int(c.column), int(c.row)), 5u);
        }
    }
    EXPECT_EQ(Num("tilemap_set_at_pixel", {Real(m_id), Real(8), Real(15), Real(20)}), 0);
    EXPECT_EQ(Warned(), "tilemap_set_at_pixel() - tile index outside tile set count\n");

    Num("tilemap_tileset", {Real(m_id), Real(77)});
    // Turning a point into a cell needs the tile size, which comes from the tile set. Without one
    // these builtins fail, where tilemap_set by cell position still works.
    EXPECT_EQ(Num("tilemap_get_at_pixel", {Real(m_id), Real(15), Real(20)}), -1);
    EXPECT_EQ(Shown(), "tilemap_get_at_pixel() - could not find tileset for this map");
    EXPECT_EQ(Num("tilemap_set_at_pixel", {Real(m_id), Real(1), Real(15), Real(20)}), 0);
    EXPECT_EQ(Shown(), "tilemap_set_at_pixel() - could not find tileset for this map\n");
    Num("tilemap_get_cell_y_at_pixel", {Real(m_id), Real(15), Real(20)});
    EXPECT_EQ(Shown(), "tilemap_get_cell_y_at_pixel() - could not find tileset for this map");
}

TEST_F(Tilemaps, MissingOrCorruptedMapsAsEachBuiltinReportsThem)
{
    struct Case {
        const char* name;
        std::vector<double> rest; // after the element id
        const char* missing;      // on the debug console
        const char* corrupted;    // tilemap_set writes it on the console, the others show it as an error
    } cases[] = {
        {"tilemap_get", {0, 0}, "tilemap_get() - couldn't find specified tilemap\n",
         "tilemap_get() - tilemap element corrupted"},
        {"tilemap_set", {1, 0, 0}, "tilemap_set() - couldn't find specified tilemap\n",
         "tilemap_set() - tilemap is 0 by 0, not setting anything\n"},
        {"tilemap_get_at_pixel", {15, 20}, "tilemap_get_at_pixel() - couldn't find specified tilemap\n",
         "tilemap_get_at_pixel() - tilemap element corrupted"},
        {"tilemap_set_at_pixel", {1, 15, 20}, "tilemap_set_at_pixel() - couldn't find specified tilemap\n",
         "tilemap_set_at_pixel() - tilemap element corrupted\n"},
        {"tilemap_get_cell_x_at_pixel", {15, 20}, "tilemap_get_cell_x_at_pixel() - couldn't find specified tilemap\n",
         "tilemap_get_cell_x_at_pixel() - tilemap element corrupted"},
        {"tilemap_clear", {1}, "", "tilemap_clear() - tilemap element corrupted"},
        {"tilemap_get_frame", {}, "tilemap_get_frame() - couldn't find specified tilemap\n", nullptr},
        {"tilemap_get_mask", {}, "tilemap_get_mask() - couldn't find specified tilemap\n", nullptr},
        {"tilemap_set_mask", {1}, "tilemap_set_mask() - couldn't find specified tilemap\n", nullptr},
        {"tilemap_get_tileset", {}, "", nullptr},
        {"tilemap_get_tile_width", {}, "", nullptr},
        {"tilemap_get_width", {}, "", nullptr},
        {"tilemap_set_height", {5}, "", nullptr},
        {"tilemap_x", {5}, "", nullptr},
    };
    const double sprite = Num("layer_sprite_create", {Str("Main"), Real(0), Real(0), Real(0)});
    for (const Case& c : cases) {
        // The sprite's id belongs to a real element of another kind and must be answered just like
        // an id that names nothing.
        for (double id : {999.0, sprite}) {
            std::vector<TestValue> args{Real(id)};
            for (double a : c.rest) args.push_back(Real(a));
            const double result = Num(c.name, args);
            EXPECT_TRUE(result == -1 || result == 0) << c.name;
            // An empty text in the table means that the builtin stays silent about a missing map,
            // so this also checks that nothing was written.
            EXPECT_EQ(Warned(), c.missing) << c.name << " " << id;
            EXPECT_EQ(Shown(), "") << c.name;
        }
        if (!c.corrupted) continue;
        // A map without cells stands for the corrupted state. The pointer is kept and put back at
        // the end of the turn, because the next cases and the room's cleanup still need the array.
        uint32_t* cells = m_map->m_cells;
        m_map->m_cells = nullptr;
        std::vector<TestValue> args{Real(m_id)};
        for (double a : c.rest) args.push_back(Real(a));
        Num(c.name, args);
        const std::string text = c.corrupted;
        // The newline alone does not decide the channel: the text of tilemap_set_at_pixel ends
        // with one too but is shown as an error.
        const bool console = text.back() == '\n' && std::string(c.name) == "tilemap_set";
        EXPECT_EQ(console ? Warned() : Shown(), text) << c.name;
        m_map->m_cells = cells;
    }
}

TEST_F(Tilemaps, FieldsSizesAndMasks)
{
    struct Case {
        const char* setter;
        double value;
        const char* getter;
        double expected;
    } cases[] = {
        {"tilemap_x", 12.5, "tilemap_get_x", 12.5},
        {"tilemap_y", -4, "tilemap_get_y", -4},
        {"tilemap_set_mask", 4294967295.0, "tilemap_get_mask", 4294967295.0},
        {"tilemap_tileset", 3, "tilemap_get_tileset", 3},
    };
    for (const Case& c : cases) {
        // These setters give -1 even when they succeed, so only the getter tells whether the value
        // was stored.
        EXPECT_EQ(Num(c.setter, {Real(m_id), Real(c.value)}), -1) << c.setter;
        EXPECT_EQ(Num(c.getter, {Real(m_id)}), c.expected) << c.setter;
    }
    m_map->m_animationFrame = 2;
    EXPECT_EQ(Num("tilemap_get_frame", {Real(m_id)}), 2);

    // The two surplus arguments are accepted and the mask is returned as usual.
    EXPECT_EQ(Num("tilemap_get_global_mask", {Real(1), Real(2)}), double(0x7FFFFFFF)) << "no count test";
    Num("tilemap_set_global_mask", {Real(4294967295.0)});
    EXPECT_EQ(Num("tilemap_get_global_mask"), 4294967295.0);

    // Resizing keeps the cells that stay inside.
    m_map->m_cells[1 * 4 + 2] = 6;
    // Cell (2, 1) moves from index 1 * 4 + 2 = 6 to 1 * 3 + 2 = 5, so the cells have to be copied
    // row by row. Column 2 is the last one kept.
    Num("tilemap_set_width", {Real(m_id), Real(3)});
    Num("tilemap_set_height", {Real(m_id), Real(5)});
    EXPECT_EQ(Num("tilemap_get_width", {Real(m_id)}), 3);
    EXPECT_EQ(Num("tilemap_get_height", {Real(m_id)}), 5);
    EXPECT_EQ(Num("tilemap_get", {Real(m_id), Real(2), Real(1)}), 6);
    // Row 4 exists only since the height grew, and its cells start at 0.
    EXPECT_EQ(Num("tilemap_get", {Real(m_id), Real(2), Real(4)}), 0);
    EXPECT_EQ(Num("tilemap_set_width", {Real(m_id), Real(2147483647)}), -1);
    EXPECT_EQ(Shown(), "tilemap_set_width() - tilemap too large");
    EXPECT_EQ(Num("tilemap_get_width", {Real(m_id)}), 3) << "a refused size changes nothing";

    // The last row of the table above gave the map tile set 3, so this one is found. Width and
    // height differ to tell the two getters apart.
    AddTileset(3, 8, 24, 12);
    EXPECT_EQ(Num("tilemap_get_tile_width", {Real(m_id)}), 24);
    EXPECT_EQ(Num("tilemap_get_tile_height", {Real(m_id)}), 12);
    Num("tilemap_tileset", {Real(m_id), Real(40)});
    EXPECT_EQ(Num("tilemap_get_tile_height", {Real(m_id)}), -1);
    EXPECT_EQ(Shown(), "tilemap_get_tile_height() - could not find tileset for this map");
}

TEST_F(Tilemaps, TheTargetRoomChoosesWhereTheMapIsFound)
{
    const int32_t index = Room_Add();
    // With a target set, the id is looked up in that room only. The new room has no such element,
    // so the width comes back as -1.
    Layer_TargetRoom = index;
    EXPECT_EQ(Num("tilemap_get_width", {Real(m_id)}), -1) << "the map lies in the current room";
    Layer_TargetRoom = -1;
    EXPECT_EQ(Num("tilemap_get_width", {Real(m_id)}), 4);
    // The target is -1 again by now, so it no longer names a room that is about to be freed.
    Room_FreeAll();
}

} // namespace
