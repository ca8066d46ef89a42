// Whole frames of writer-made rooms drawn through the screen pipeline on the GL ES
// device, read back from the screen target: layers, legacy tiles, views, the
// application surface in the window, the GUI passes and an unbalanced surface stack.
#include "Files/Background/Background.h"
#include "Files/Debug/Error.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics/Graphics_WindowMapping.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/Surface.h"
#include "Files/IO/Platform.h"
#include "Files/Room/Camera.h"
#include "Files/Room/Layer.h"
#include "Files/Room/View.h"
#include "Files/Run/Run_Draw.h"
#include "Files/Sprite/Sprite.h"
#include "tests/gpu/GpuFixture.h"
#include "tests/support/ObjectWorld.h"

#include <algorithm>
#include <functional>

namespace room_pixels_test {

// Packed colours hold red in the lowest byte, then green, then blue, so 0x00FFFF is red plus
// green, which is yellow. The Rgba constants below give the same colours as separate bytes, the
// form in which pixels are read back.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kYellow = 0x00FFFF;
const Rgba kRedPixel{{255, 0, 0, 255}}, kGreenPixel{{0, 255, 0, 255}}, kBluePixel{{0, 0, 255, 255}};
const Rgba kYellowPixel{{255, 255, 0, 255}};

// Load binds these codes to the object's two draw events, world.onCall tells the events apart by
// them, and GuiCalls counts CODE_GUI.
enum : int {
    CODE_DRAW = 1,
    CODE_GUI = 2,
};

class RoomPixels : public GpuTest {
protected:
    // A skip inside GpuTest::SetUp returns from that function alone, so it has to be tested again
    // here before any state that needs the device is touched.
    void SetUp() override
    {
        GpuTest::SetUp();
        if (IsSkipped()) return;
        View_InitPortRecords();
        View_ResetGUI();
        Window_ResetScriptState();
        // The handler looks at onDraw and onGui when an event runs, not now, so a test may assign
        // them after Load. An empty std::function throws when called, hence the test before each
        // call.
        world.onCall = [this](int code, CInstance* self, CInstance*) {
            if (onDraw && code == CODE_DRAW) onDraw(self);
            if (onGui && code == CODE_GUI) onGui(self);
        };
    }
    void TearDown() override
    {
        // The surface is released while its id is still in the global and before GpuTest::TearDown
        // runs. What follows puts globals back that outlive the fixture, since a flag or size left
        // behind would change the next test's frame.
        if (Surface_Exists(g_ApplicationSurface)) Surface_Free(g_ApplicationSurface, true);
        g_ApplicationSurface = APPLICATION_SURFACE_NONE;
        g_ApplicationSurfaceWidth = g_ApplicationSurfaceHeight = -1;
        g_GameHeader.infoFlags = 0;
        g_Version2 = false;
        Camera_Shutdown();
        Background_Shutdown();
        Sprite_Init();
        View_InitPortRecords();
        Window_ResetScriptState();
        GpuTest::TearDown();
    }

    // One object whose Draw event is code 1 and Draw GUI event code 2, and a room of the
    // screen's size holding its instances.
    bool Load(datafile::Room room, std::vector<datafile::RoomInstance> instances = {})
    {
        // The caller's room size and instance list are overwritten: the room becomes kSide square,
        // so one room unit falls on one pixel when no view or surface rescales it.
        room.width = room.height = kSide;
        room.instances = std::move(instances);
        return world.Load({ObjectWorld::Obj("objPainter", -1, {datafile::Event{8, 0, CODE_DRAW},
                                                               datafile::Event{8, 64, CODE_GUI}})},
                          17, {room});
    }
    static datafile::RoomInstance At(float x, float y, int32_t id)
    {
        // Fractions are cut off, as the room record stores whole coordinates.
        datafile::RoomInstance i;
        i.x = int32_t(x);
        i.y = int32_t(y);
        i.id = id;
        return i;
    }
    // Layers from here on: the rooms of version-2 data, with the default camera.
    static void UseLayers()
    {
        // The tests call this after Load and before they create layers; a test that leaves it out
        // draws by the legacy depth order.
        g_Version2 = true;
        Camera_CreateDefault();
    }
    static void Rect(float x1, float y1, float x2, float y2, uint32_t colour)
    {
        // The same colour at the four corners makes a flat fill, so an inner pixel can be compared
        // exactly.
        Graphics_DrawRectangleColour(x1, y1, x2, y2, colour, colour, colour, colour, false);
    }
    // A texture of one colour per column band: `bands` colours, each `width` texels wide.
    static int32_t BandTexture(const std::vector<uint32_t>& bands, int32_t width, int32_t height)
    {
        // One row is built band by band and repeated for the height. BandTexture({0, 0, kRed,
        // kGreen}, 4, 8) gives 16 x 8 texels, 512 bytes, with red in columns 8-11. The OR makes
        // every texel opaque, even those of colour 0.
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < height; y++)
            for (uint32_t colour : bands)
                for (int32_t x = 0; x < width; x++) pixels.push_back(colour | 0xFF000000);
        const int32_t w = int32_t(bands.size()) * width;
        return Texture_CreateFromPixels(w, height, reinterpret_cast<const uint8_t*>(pixels.data()),
                                        uint32_t(pixels.size() * 4));
    }
    static int32_t SolidSprite(uint32_t colour, int32_t width, int32_t height)
    {
        // The packed colour is taken apart from its lowest byte up: kBlue, 0xFF0000, becomes 0, 0,
        // 255 with alpha 255.
        std::vector<uint8_t> pixels;
        for (int32_t i = 0; i < width * height; i++)
            pixels.insert(pixels.end(), {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), 255});
        const int32_t index = Sprite_AddEmpty();
        Sprite_Get(index)->LoadFromPixels(pixels.data(), width, height, 1, false, false, false, 0, 0, true);
        return index;
    }
    // The flush sends what the frame still holds in the batch, so a pixel read afterwards sees the
    // finished picture.
    static void Frame()
    {
        Graphics_DrawScreen();
        Graphics_FlushBatch();
    }

    long GuiCalls() const
    {
        // The count covers the calls recorded so far, so a test that draws several frames clears
        // world.calls between them.
        const std::vector<int> codes = world.Codes();
        return std::count(codes.begin(), codes.end(), int(CODE_GUI));
    }

    ObjectWorld world;
    std::function<void(CInstance*)> onDraw, onGui;
};

TEST_F(RoomPixels, ABackgroundWithoutSpriteFillsTheTargetWithItsColour)
{
    ASSERT_TRUE(Load(datafile::Room{}));
    UseLayers();
    CLayer* layer = Layer_Create(Run_Room, 100, "Background");
    CLayerElement* e = Layer_NewBackgroundElement();
    // The braces zero the fields that are not set here, so the blend colour is the one thing the
    // element has to show.
    e->m_background = new CLayerBackground{};
    e->m_background->blend = kGreen;
    Layer_AddElementToLayer(Run_Room, layer, e, true);
    Frame();
    for (auto [x, y] : {std::pair{0, 0}, {15, 15}, {8, 3}}) EXPECT_TRUE(Near(ScreenPixel(x, y), kGreenPixel, 0));
}

TEST_F(RoomPixels, AMirroredTileSwapsItsTwoColours)
{
    ASSERT_TRUE(Load(datafile::Room{}));
    UseLayers();
    // Tile 1 is the right half of a 16 x 8 texture: red texels 8-11, green 12-15.
    auto set = std::make_unique<CBackground>();
    // Two 8 x 8 tiles side by side, one frame per tile, with the table sending tile 0 to frame 0
    // and tile 1 to frame 1.
    set->width = 16;
    set->height = set->tileWidth = set->tileHeight = 8;
    set->columns = 2;
    set->tileCount = 2;
    set->framesPerTile = 1;
    // The tileset keeps a pointer to this table and stays registered until TearDown, after the
    // test body has returned, so the array must be static.
    static const uint32_t kFrames[] = {0, 1};
    set->tileTable = reinterpret_cast<const uint8_t*>(kFrames);
    set->textureId = BandTexture({0, 0, kRed, kGreen}, 4, 8);
    Background_Set(0, std::move(set));
    // Without interpolation a pixel takes one texel unmixed, which the comparisons with tolerance
    // 0 rely on.
    Graphics_SetInterpolation(false);
    CLayer* layer = Layer_Create(Run_Room, 0, "Tiles");
    CLayerElement* map = Layer_NewTilemapElement();
    map->m_tileset = 0;
    ASSERT_TRUE(Tilemap_Resize(map, 2, 1));
    // The low bits of a cell hold the tile number and bit 28 mirrors it left to right. Cell 0
    // covers x 0-7 as red then green; cell 1 covers x 8-15 as green then red.
    map->m_cells[0] = 1;
    map->m_cells[1] = 1 | 1u << 28;
    Layer_AddElementToLayer(Run_Room, layer, map, true);
    Frame();
    EXPECT_TRUE(Near(ScreenPixel(1, 4), kRedPixel, 0));
    EXPECT_TRUE(Near(ScreenPixel(6, 4), kGreenPixel, 0));
    EXPECT_TRUE(Near(ScreenPixel(9, 4), kGreenPixel, 0));
    EXPECT_TRUE(Near(ScreenPixel(14, 4), kRedPixel, 0));
}

TEST_F(RoomPixels, ADrawEventOnADeeperLayerLiesUnderASpriteElement)
{
    ASSERT_TRUE(Load(datafile::Room{}, {At(0, 0, 100001)}));
    UseLayers();
    onDraw = [](CInstance*) { Rect(0, 0, 16, 16, kRed); };
    CLayer* deep = Layer_Create(Run_Room, 100, "Deep");
    CLayer* front = Layer_Create(Run_Room, 0, "Front");
    // The active list's head is the single instance that Load was given.
    Layer_AddInstanceToLayer(Run_Room, deep, Run_Room->m_active.head);
    CLayerElement* sprite = Layer_NewSpriteElement();
    // The sprite is 8 wide and the Draw event's rectangle 16, so x 3 shows which lies on top and x
    // 12 that the event did draw.
    sprite->m_sprite = SolidSprite(kBlue, 8, 16);
    Layer_AddElementToLayer(Run_Room, front, sprite, true);
    Frame();
    EXPECT_TRUE(Near(ScreenPixel(3, 8), kBluePixel, 0));
    EXPECT_TRUE(Near(ScreenPixel(12, 8), kRedPixel, 0));
}

TEST_F(RoomPixels, WithoutLayersAnInstanceLiesUnderATileOfEqualDepth)
{
    auto set = std::make_unique<CBackground>();
    set->width = set->height = 8;
    set->textureId = BandTexture({kGreen}, 8, 8);
    Background_Set(0, std::move(set));
    datafile::Room room;
    datafile::RoomTile tile;
    tile.background = 0;
    tile.width = tile.height = 8;
    // The tile covers the top-left 8 x 8 pixels of the instance's 16 x 16 rectangle: green at (3,
    // 3) means it was drawn later, red at (12, 12) that the instance was drawn.
    tile.depth = 0;
    room.tiles = {tile};
    ASSERT_TRUE(Load(room, {At(0, 0, 100001)}));
    onDraw = [](CInstance*) { Rect(0, 0, 16, 16, kRed); };
    Frame();
    EXPECT_TRUE(Near(ScreenPixel(3, 3), kGreenPixel, 0));
    EXPECT_TRUE(Near(ScreenPixel(12, 12), kRedPixel, 0));
}

TEST_F(RoomPixels, TwoViewsSideBySideEachShowTheirArea)
{
    datafile::Room room;
    room.viewsEnabled = true;
    datafile::RoomView left, right;
    left.visible = right.visible = true;
    // Both views are 8 x 16 at scale 1. The right one maps room x 100 to screen x 8, so screen x
    // 12 shows room x 104.
    left.viewW = left.portW = right.viewW = right.portW = 8;
    left.viewH = left.portH = right.viewH = right.portH = 16;
    right.viewX = 100;
    right.portX = 8;
    room.views = {left, right};
    ASSERT_TRUE(Load(room, {At(0, 0, 100001), At(100, 0, 100002)}));
    // Each instance paints the 8 units from its own x, red for the one at 0 and blue for the one
    // at 100, so a view that showed the wrong area would have the wrong colour.
    onDraw = [](CInstance* self) { Rect(self->m_x, 0, self->m_x + 8, 16, self->m_x < 50 ? kRed : kBlue); };
    Frame();
    EXPECT_TRUE(Near(ScreenPixel(3, 8), kRedPixel, 0));
    EXPECT_TRUE(Near(ScreenPixel(12, 8), kBluePixel, 0));
}

TEST_F(RoomPixels, TheLetterboxedApplicationSurfaceAndGuiSpace)
{
    // A 16 x 8 surface in a 16 x 16 window keeps its aspect: rows 4-11, bars in the window
    // colour; GUI (0, 0) is the surface's top-left corner.
    g_GameHeader.infoFlags = GAME_INFO_KEEP_ASPECT;
    // The size is set before Load and Frame, so the surface is drawn at 16 x 8. It fits the window
    // at scale 1, leaving (16 - 8) / 2 = 4 rows above and below.
    g_ApplicationSurfaceWidth = 16;
    g_ApplicationSurfaceHeight = 8;
    Window_SetColour(kBlue);
    datafile::Room room;
    room.colour = kRed;
    ASSERT_TRUE(Load(room, {At(0, 0, 100001)}));
    onGui = [](CInstance*) { Rect(0, 0, 2, 2, kYellow); };
    Frame();
    EXPECT_TRUE(Near(ScreenPixel(8, 1), kBluePixel, 0));
    EXPECT_TRUE(Near(ScreenPixel(8, 14), kBluePixel, 0));
    EXPECT_TRUE(Near(ScreenPixel(8, 8), kRedPixel, 0));
    // GUI row 0 lands on window row 4. Row 3 just above must still be the bar, which shows that
    // GUI space does not start at the window's top.
    EXPECT_TRUE(Near(ScreenPixel(0, 4), kYellowPixel, 0));
    EXPECT_TRUE(Near(ScreenPixel(0, 3), kBluePixel, 0));
}

TEST_F(RoomPixels, APortNarrowerThanTheWindowStillFillsIt)
{
    // The room start shrinks the drawing size to the 8 x 16 port; the frame is still drawn
    // across the whole 16 x 16 window: the room to its right edge, the GUI layer over all.
    datafile::Room room;
    room.viewsEnabled = true;
    room.colour = kRed;
    datafile::RoomView view;
    view.visible = true;
    view.viewW = view.portW = 8;
    view.viewH = view.portH = 16;
    room.views = {view};
    ASSERT_TRUE(Load(room, {At(0, 0, 100001)}));
    int32_t width, height;
    Graphics_GetDrawingSize(&width, &height);
    // This is the test's premise: were the drawing size still 16, filling the window would prove
    // nothing.
    ASSERT_EQ(width, 8);
    // This corner lies outside the 8-wide port, so it can appear only if GUI space spans the whole
    // window.
    onGui = [](CInstance*) { Rect(14, 14, 16, 16, kYellow); };
    Frame();
    EXPECT_TRUE(Near(ScreenPixel(12, 8), kRedPixel, 0));
    EXPECT_TRUE(Near(ScreenPixel(15, 15), kYellowPixel, 0));
}

TEST_F(RoomPixels, AnUnbalancedStackSkipsOneFramesGui)
{
    ASSERT_TRUE(Load(datafile::Room{}, {At(0, 0, 100001)}));
    const int32_t surface = Surface_Create(4, 4, -1);
    bool leave = true;
    // The captures are by reference, so setting leave to false later changes this handler without
    // assigning it again. While leave is true the target is pushed and not popped, so the frame
    // ends with a surface on the stack.
    onDraw = [&](CInstance*) {
        if (leave) Direct_surface_set_target(surface);
    };
    onGui = [](CInstance*) { Rect(0, 0, 2, 2, kYellow); };
    Error_ResetState();
    Frame();
    // The frame reports the error, leaves out the GUI event and empties the stack itself, so the
    // next frame starts from depth 0.
    EXPECT_TRUE(Error_GetOccurred());
    EXPECT_EQ(GuiCalls(), 0);
    EXPECT_EQ(Surface_StackDepth(), 0);
    leave = false;
    // The record and the error state are cleared so that the checks below speak of the second
    // frame alone.
    world.calls.clear();
    Error_ResetState();
    Frame();
    EXPECT_FALSE(Error_GetOccurred());
    EXPECT_EQ(GuiCalls(), 1);
    EXPECT_TRUE(Near(ScreenPixel(1, 1), kYellowPixel, 0));
    Surface_Free(surface, true);
}

} // namespace
