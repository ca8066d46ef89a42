// Layer element builtins: the background, sprite, legacy tile and tilemap families made,
// found, destroyed, written and read through the registry, and draw_tile and
// draw_tilemap handing their arguments to the tile drawing.
#include "tests/Files/Room/LayerBuiltinFixture.h"

namespace {

class LayerElements : public LayerBuiltins {
protected:
    void SetUp() override
    {
        LayerBuiltins::SetUp();
        m_layer = NewLayer(0, "Main");
    }

public:
    double MakeBackground() { return Num("layer_background_create", {Str("Main"), Real(3)}); }
    double MakeSprite() { return Num("layer_sprite_create", {Str("Main"), Real(10), Real(20), Real(4)}); }
    double MakeTile()
    {
        return Num("layer_tile_create", {Str("Main"), Real(1.5), Real(2.5), Real(5), Real(16), Real(32), Real(8), Real(8)});
    }
    double MakeTilemap(double w = 4, double h = 3)
    {
        return Num("layer_tilemap_create", {Str("Main"), Real(0), Real(0), Real(1), Real(w), Real(h)});
    }

protected:
    CLayer* m_layer = nullptr;
};

using Maker = double (LayerElements::*)();

TEST_F(LayerElements, CreateExistsAndDestroyAcrossFamilies)
{
    struct Family {
        const char* create;
        std::vector<double> rest; // the create arguments after the layer
        const char* missingWarning;
        Maker make;
        const char* exists;
        int32_t kind;
    } families[] = {
        {"layer_background_create", {3}, "layer_background_create() - could not find specified layer in current room",
         &LayerElements::MakeBackground, "layer_background_exists", LAYER_ELEMENT_BACKGROUND},
        {"layer_sprite_create", {0, 0, 4}, "layer_sprite_create() - could not find specified layer in current room\n",
         &LayerElements::MakeSprite, "layer_sprite_exists", LAYER_ELEMENT_SPRITE},
        {"layer_tile_create", {0, 0, 5, 0, 0, 8, 8},
         "layer_tile_create() - could not find specified layer in current room\n", &LayerElements::MakeTile,
         "layer_tile_exists", LAYER_ELEMENT_TILE},
    };
    for (const Family& f : families) {
        std::vector<TestValue> args{Str("Nowhere")};
        for (double a : f.rest) args.push_back(Real(a));
        EXPECT_EQ(Num(f.create, args), -1) << f.create;
        EXPECT_EQ(Warned(), f.missingWarning);

        const double id = (this->*f.make)();
        ASSERT_GE(id, 0) << f.create;
        EXPECT_EQ(Num("layer_get_element_type", {Real(id)}), f.kind);
        EXPECT_EQ(Num(f.exists, {Str("Main"), Real(id)}), 1) << f.exists;
        EXPECT_EQ(Num(f.exists, {Str("Nowhere"), Real(id)}), 0) << "a missing layer is silent";
        EXPECT_EQ(Warned(), "");
    }
    // An exists test answers for its own kind only; one argument asks the whole room.
    const double sprite = MakeSprite();
    EXPECT_EQ(Num("layer_background_exists", {Str("Main"), Real(sprite)}), 0);
    EXPECT_EQ(Num("layer_tile_exists", {Str("Main"), Real(sprite)}), 0);
    EXPECT_EQ(Num("layer_tile_exists", {Real(sprite)}), 1);
    EXPECT_EQ(Num("layer_tile_exists", {Real(999)}), 0);
    EXPECT_EQ(Num("layer_tile_exists", {}), 0);
    EXPECT_EQ(Shown(), "layer_tile_exists() - takes one or two parameters");

    // Every destroy builtin removes an element of any kind.
    const char* destroyers[] = {"layer_sprite_destroy", "layer_tile_destroy", "layer_tilemap_destroy",
                                "layer_background_destroy"};
    for (const char* destroy : destroyers) {
        const double background = MakeBackground();
        EXPECT_EQ(Num(destroy, {Real(background)}), -1);
        EXPECT_EQ(Num("layer_tile_exists", {Real(background)}), 0) << destroy;
    }
    EXPECT_EQ(Num("layer_sprite_destroy", {Real(999)}), -1);
    EXPECT_EQ(Warned() + Shown(), "");
}

TEST_F(LayerElements, DestroyingTheLastElementOfAManagedLayerDestroysTheLayer)
{
    CLayer* managed = Layer_CreateManaged(&m_room, 70);
    CLayerElement* sprite = Layer_NewSpriteElement();
    const int32_t id = Layer_AddElementToLayer(&m_room, managed, sprite, true);
    const double layerId = managed->m_id;
    Num("layer_sprite_destroy", {Real(id)});
    EXPECT_EQ(Num("layer_exists", {Real(layerId)}), 0);
    // An unmanaged layer stays.
    Num("layer_sprite_destroy", {Real(MakeSprite())});
    EXPECT_EQ(Num("layer_exists", {Str("Main")}), 1);
}

TEST_F(LayerElements, SettersWriteTheFieldTheirGettersRead)
{
    struct Case {
        Maker make;
        const char* setter;
        double value;
        const char* getter;
        double expected;
    } cases[] = {
        {&LayerElements::MakeBackground, "layer_background_visible", 0.3, "layer_background_get_visible", 0},
        {&LayerElements::MakeBackground, "layer_background_htiled", 1, "layer_background_get_htiled", 1},
        {&LayerElements::MakeBackground, "layer_background_vtiled", 1, "layer_background_get_vtiled", 1},
        {&LayerElements::MakeBackground, "layer_background_stretch", 1, "layer_background_get_stretch", 1},
        {&LayerElements::MakeBackground, "layer_background_xscale", 2.5, "layer_background_get_xscale", 2.5},
        {&LayerElements::MakeBackground, "layer_background_yscale", -1, "layer_background_get_yscale", -1},
        {&LayerElements::MakeBackground, "layer_background_blend", 255, "layer_background_get_blend", 255},
        {&LayerElements::MakeBackground, "layer_background_alpha", 0.5, "layer_background_get_alpha", 0.5},
        {&LayerElements::MakeBackground, "layer_background_index", 3, "layer_background_get_index", 3},
        {&LayerElements::MakeBackground, "layer_background_speed", 0.25, "layer_background_get_speed", 0.25},
        {&LayerElements::MakeBackground, "layer_background_sprite", 9, "layer_background_get_sprite", 9},
        {&LayerElements::MakeBackground, "layer_background_change", 11, "layer_background_get_sprite", 11},
        {&LayerElements::MakeSprite, "layer_sprite_change", 6, "layer_sprite_get_sprite", 6},
        {&LayerElements::MakeSprite, "layer_sprite_index", 2, "layer_sprite_get_index", 2},
        {&LayerElements::MakeSprite, "layer_sprite_speed", 0.5, "layer_sprite_get_speed", 0.5},
        {&LayerElements::MakeSprite, "layer_sprite_xscale", 3, "layer_sprite_get_xscale", 3},
        {&LayerElements::MakeSprite, "layer_sprite_yscale", 4, "layer_sprite_get_yscale", 4},
        {&LayerElements::MakeSprite, "layer_sprite_angle", 90, "layer_sprite_get_angle", 90},
        {&LayerElements::MakeSprite, "layer_sprite_blend", 4294967295.0, "layer_sprite_get_blend", 4294967295.0},
        {&LayerElements::MakeSprite, "layer_sprite_alpha", 0.75, "layer_sprite_get_alpha", 0.75},
        {&LayerElements::MakeSprite, "layer_sprite_x", -7, "layer_sprite_get_x", -7},
        {&LayerElements::MakeSprite, "layer_sprite_y", 8, "layer_sprite_get_y", 8},
        {&LayerElements::MakeTile, "layer_tile_change", 12, "layer_tile_get_sprite", 12},
        {&LayerElements::MakeTile, "layer_tile_x", 30, "layer_tile_get_x", 30},
        {&LayerElements::MakeTile, "layer_tile_y", 31, "layer_tile_get_y", 31},
        {&LayerElements::MakeTile, "layer_tile_xscale", 2, "layer_tile_get_xscale", 2},
        {&LayerElements::MakeTile, "layer_tile_yscale", 0.5, "layer_tile_get_yscale", 0.5},
        {&LayerElements::MakeTile, "layer_tile_alpha", 0.25, "layer_tile_get_alpha", 0.25},
        {&LayerElements::MakeTile, "layer_tile_blend", 4294967295.0, "layer_tile_get_blend", 4294967295.0},
        {&LayerElements::MakeTile, "layer_tile_blend", -1, "layer_tile_get_blend", 4294967295.0},
        {&LayerElements::MakeTile, "layer_tile_visible", 0.3, "layer_tile_get_visible", 1},
        {&LayerElements::MakeTile, "layer_tile_visible", 0, "layer_tile_get_visible", 0},
    };
    for (const Case& c : cases) {
        const double id = (this->*c.make)();
        EXPECT_EQ(Num(c.setter, {Real(id), Real(c.value)}), -1) << c.setter;
        EXPECT_EQ(Num(c.getter, {Real(id)}), c.expected) << c.setter;
        // A setter given another kind's element writes nothing.
        const double other = c.make == &LayerElements::MakeSprite ? MakeTile() : MakeSprite();
        Num(c.setter, {Real(other), Real(c.value)});
    }
    EXPECT_EQ(Num("layer_sprite_get_x", {Real(MakeSprite())}), 10) << "the other kind's fields stayed";
    EXPECT_EQ(Warned() + Shown(), "");

    const double tile = MakeTile();
    EXPECT_EQ(Row("layer_tile_get_region", {Real(tile)}), (std::vector<double>{16, 32, 8, 8}));
    Num("layer_tile_region", {Real(tile), Real(1), Real(2), Real(3), Real(4)});
    EXPECT_EQ(Row("layer_tile_get_region", {Real(tile)}), (std::vector<double>{1, 2, 3, 4}));
}

TEST_F(LayerElements, NewElementsCarryTheirDefaults)
{
    const double background = MakeBackground(), sprite = MakeSprite(), tile = MakeTile();
    struct Case {
        const char* getter;
        double id;
        double expected;
    } cases[] = {
        {"layer_background_get_visible", background, 1}, {"layer_background_get_blend", background, -1},
        {"layer_background_get_alpha", background, 1},   {"layer_background_get_speed", background, 1},
        {"layer_background_get_index", background, 0},   {"layer_background_get_sprite", background, 3},
        {"layer_sprite_get_blend", sprite, 4294967295.0}, {"layer_sprite_get_speed", sprite, 1},
        {"layer_sprite_get_y", sprite, 20},              {"layer_tile_get_visible", tile, 1},
        {"layer_tile_get_blend", tile, 4294967295.0},    {"layer_tile_get_x", tile, 1.5},
    };
    for (const Case& c : cases) EXPECT_EQ(Num(c.getter, {Real(c.id)}), c.expected) << c.getter;
}

TEST_F(LayerElements, GettersOfMissingElementsGiveTheirDefaultsAndCountsTheirMessages)
{
    struct Case {
        const char* getter;
        double missing;
        const char* countMessage;
    } cases[] = {
        {"layer_background_get_visible", 1, "layer_background_get_visible() - wrong number of arguments"},
        {"layer_background_get_htiled", 0, nullptr},
        {"layer_background_get_xscale", 1, nullptr},
        {"layer_background_get_blend", 0, nullptr},
        {"layer_background_get_index", -1, nullptr},
        {"layer_background_get_speed", 0, nullptr},
        {"layer_background_get_sprite", -1, nullptr},
        {"layer_sprite_get_sprite", -1, "layer_sprite_get_sprite() - wrong number of arguments"},
        {"layer_sprite_get_index", -1, nullptr},
        {"layer_sprite_get_yscale", 1, nullptr},
        {"layer_sprite_get_alpha", 0, nullptr},
        {"layer_tile_get_sprite", -1, "\"layer_tile_get_sprite\"() - wrong number of arguments"},
        {"layer_tile_get_visible", 0, nullptr},
        {"layer_tile_get_xscale", 1, nullptr},
        {"layer_tile_get_alpha", 0, "\"layer_tile_get_alpha\"() - wrong number of arguments"},
        {"layer_tile_get_region", -1, "layer_tile_get_region() - wrong number of arguments"},
    };
    const double tilemap = MakeTilemap();
    for (const Case& c : cases) {
        EXPECT_EQ(Num(c.getter, {Real(999)}), c.missing) << c.getter;
        EXPECT_EQ(Num(c.getter, {Real(tilemap)}), c.missing) << c.getter << " of another kind";
        if (!c.countMessage) continue;
        EXPECT_EQ(Num(c.getter, {Real(tilemap), Real(0)}), -1) << c.getter;
        EXPECT_EQ(Shown(), c.countMessage);
    }
    Num("layer_tile_alpha", {Real(1)});
    EXPECT_EQ(Shown(), "\"layer_tile_alpha\"() - wrong number of arguments");
    Num("layer_tile_region", {Real(1), Real(2)});
    EXPECT_EQ(Shown(), "layer_tile_region() - wrong number of arguments");
    EXPECT_EQ(Warned(), "");
}

TEST_F(LayerElements, IdLookupsByNameFindOnlyNamedElements)
{
    CLayerElement* named = Layer_NewBackgroundElement();
    named->m_background = new CLayerBackground{};
    named->m_name = "main"; // as the room data names it
    const int32_t backgroundId = Layer_AddElementToLayer(&m_room, m_layer, named, true);
    CLayerElement* sprite = Layer_NewSpriteElement();
    sprite->m_name = "Spark";
    const int32_t spriteId = Layer_AddElementToLayer(&m_room, m_layer, sprite, true);
    MakeSprite();

    EXPECT_EQ(Num("layer_background_get_id", {Str("Main")}), backgroundId);
    EXPECT_EQ(Num("layer_sprite_get_id", {Str("Main"), Str("SPARK")}), spriteId);
    EXPECT_EQ(Num("layer_sprite_get_id", {Str("Main"), Str("main")}), -1) << "named, but not a sprite";
    EXPECT_EQ(Num("layer_tilemap_get_id", {Str("Main")}), -1);
    EXPECT_EQ(Num("layer_tilemap_get_id", {Str("Nowhere")}), -1);
    EXPECT_EQ(Warned(), "layer_tilemap_get_id() - specified tilemap not found\n");

    CLayer* maps = NewLayer(0, "Maps");
    const double made = Num("layer_tilemap_create", {Str("Maps"), Real(0), Real(0), Real(1), Real(2), Real(2)});
    EXPECT_EQ(Num("layer_tilemap_get_id", {Str("Maps")}), -1) << "a made tilemap has no name";
    Layer_GetElement(&m_room, int32_t(made), nullptr)->m_name = "MAPS";
    EXPECT_EQ(Num("layer_tilemap_get_id", {Real(maps->m_id)}), made);
    EXPECT_EQ(Warned(), "");
}

// ---- tilemap elements ----

TEST_F(LayerElements, TilemapCreateSizesItsCells)
{
    const double id = MakeTilemap(4, 3);
    CLayerElement* map = Layer_GetElement(&m_room, int32_t(id), nullptr);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->m_width * map->m_height, 12);
    for (int i = 0; i < 12; i++) EXPECT_EQ(map->m_cells[i], 0u);
    EXPECT_EQ(map->m_tileset, 1);
    EXPECT_EQ(Num("layer_tilemap_exists", {Str("Main"), Real(id)}), 1);
    EXPECT_EQ(Num("layer_tilemap_exists", {Str("Main"), Real(MakeSprite())}), 0);
    EXPECT_EQ(Num("layer_tilemap_exists", {Str("Nowhere"), Real(id)}), 0);
    EXPECT_EQ(Warned(), "layer_tilemap_exists() - specified tilemap not found\n");

    // Sizes below 1 keep one empty cell that nothing can address.
    const double flat = MakeTilemap(0, -2);
    EXPECT_EQ(Num("tilemap_get_width", {Real(flat)}), 0);
    EXPECT_EQ(Num("tilemap_get", {Real(flat), Real(0), Real(0)}), -1);
    EXPECT_EQ(Num("tilemap_set", {Real(flat), Real(1), Real(0), Real(0)}), 0);
    EXPECT_EQ(Shown(), "");

    // A cell count past 32-bit sizes is refused, not wrapped.
    const int32_t before = m_layer->m_count;
    EXPECT_EQ(MakeTilemap(100000, 100000), -1);
    EXPECT_EQ(Shown(), "layer_tilemap_create() - tilemap too large");
    EXPECT_EQ(m_layer->m_count, before);

    EXPECT_EQ(MakeTilemap(0, 0) >= 0, true);
    EXPECT_EQ(Num("layer_tilemap_create", {Str("Nowhere"), Real(0), Real(0), Real(1), Real(2), Real(2)}), -1);
    EXPECT_EQ(Warned(), "layer_tilemap_create() - could not find specified layer in current room\n");
}

// What they draw is the tilemap drawing's own test; here, what they refuse.
TEST_F(LayerElements, DrawTileChecksTheTileSetAndTheIndexBeforeDrawing)
{
    AddTileset(2, 8);
    CInstance* caller = NewInstanceOn(m_layer);
    struct Case {
        double tileset, word;
        const char* warning;
    } cases[] = {
        {5, 1, "draw_tile() - couldn't find specified tilemap\n"},
        {2, 8, "draw_tile() - tile index outside tile set count\n"}, // the index equals the count
        {2, double(1u << 28), ""},                                     // flag bits take no part
        {2, 7, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Num("draw_tile", {Real(c.tileset), Real(c.word), Real(3), Real(10), Real(20)}, caller), -1);
        EXPECT_EQ(Warned(), c.warning) << c.word;
    }
    Num("draw_tile", {Real(2)});
    EXPECT_EQ(Shown(), "draw_tile() - wrong number of arguments");
}

TEST_F(LayerElements, DrawTilemapNeedsATilemapWithCells)
{
    const double sprite = MakeSprite();
    Num("draw_tilemap", {Real(sprite), Real(0), Real(0)});
    EXPECT_EQ(Warned(), "draw_tilemap() - couldn't find specified tilemap\n");

    const double id = MakeTilemap();
    CLayerElement* map = Layer_GetElement(&m_room, int32_t(id), nullptr);
    Num("draw_tilemap", {Real(id), Real(5), Real(6)});
    EXPECT_EQ(Warned(), "");
    uint32_t* cells = map->m_cells;
    map->m_cells = nullptr;
    Num("draw_tilemap", {Real(id), Real(5), Real(6)});
    EXPECT_EQ(Shown(), "draw_tilemap() - tilemap element corrupted");
    map->m_cells = cells;
}

} // namespace
