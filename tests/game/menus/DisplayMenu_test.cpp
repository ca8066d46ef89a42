// The desktop display menu through the real controller on the headless window of 1920 x
// 1080: the item texts, the window sizes and positions it asks for, the controller's
// centring a step after a layout change, what it saves and its ways back.
#include "Win32/MainWindow.h"
#include "Files/Graphics/Graphics_Window.h"
#include "game/menus/MenusFixture.h"

namespace display_menu_test {

using namespace game;

class DisplayMenuTest : public MenusFixture {
protected:
    void SetUp() override
    {
        MenusFixture::SetUp();
        GoToRoom(rmMenu);
        global.isPC = 1;
        global.isAndroid = 0;
        global.isTablet = 0;
        global.pcbgNum = 0;
        global.pcDispScale = 2;
        global.tateRotation = 0;
        global.disp4x3 = 1;
        global.pcVsync = -1;
    }
    void TearDown() override
    {
        window_set_fullscreen(0);
        MenusFixture::TearDown();
    }
    // Paused, then options, then display chosen.
    void OpenDisplay()
    {
        global.noControl = 0;
        global.pauseInput = 1;
        Frames();
        ASSERT_TRUE(global.isPaused);
        MoveTo("objPauseMenu", 5);
        Tap(kConfirm);
        MoveTo("OptionMenuPC", 4);
        Tap(kConfirm);
        ASSERT_NE(Menu("DisplayMenu"), kNoMenu);
        g_soundPlayOLCalls.clear();
    }
    double Cursor(const char* menu) { return RealOf(of.cursorAt(Menu(menu))); }
    void MoveTo(const char* menu, double item)
    {
        for (int32_t taps = 0; taps < 8 && Cursor(menu) != item; taps++) Tap(kRight);
        ASSERT_EQ(Cursor(menu), item);
    }
    std::string Item(double item) { return TextOf(of.pauseMenu(Menu("DisplayMenu"))[item]); }
    std::vector<std::string> Items()
    {
        std::vector<std::string> items;
        for (double item = 0; item <= 5; item++) items.push_back(Item(item));
        return items;
    }
    static std::vector<int32_t> SizeAsked() { return {g_DisplayRequestWidth, g_DisplayRequestHeight}; }
    static std::vector<int32_t> Position() { return {Window_GetX(), Window_GetY()}; }
    double ControllerAlarm8() const { return RealOf(of.alarm(harness->Instances("objControlerN")[0])[8]); }
    static bool Saved(const std::string& line) { return SaveText().find(line) != std::string::npos; }
};

TEST_F(DisplayMenuTest, TheItemsShowTheCurrentSettings)
{
    OpenDisplay();
    EXPECT_EQ(TextOf(of.pauseText(Menu("DisplayMenu"))), "DISPLAY");
    EXPECT_EQ(Items(), (std::vector<std::string>{"BACK", "BORDER: 0", "SCALE x2", "FULL SCREEN: OFF",
                                                 "VERTICAL SCREEN: 0", "VSYNC: OFF"}));
    ExpectNoError();
}

// From 2 the scale runs to 3.5 and wraps to 1; each step asks for the layout's size at
// that scale, centred on the display, and saves the scale.
TEST_F(DisplayMenuTest, TheScaleCyclesAndAsksForACentredWindow)
{
    OpenDisplay();
    MoveTo("DisplayMenu", 2);
    const struct {
        const char* text;
        int32_t width, height;
        const char* saved;
    } steps[] = {{"SCALE x2.50", 950, 710, "2.500000"}, {"SCALE x3", 1140, 852, "3.000000"},
                 {"SCALE x3.50", 1330, 994, "3.500000"}, {"SCALE x1", 380, 284, "1.000000"},
                 {"SCALE x1.50", 570, 426, "1.500000"},  {"SCALE x2", 760, 568, "2.000000"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        Tap(kConfirm);
        EXPECT_EQ(Item(2), step.text);
        EXPECT_EQ(SizeAsked(), (std::vector<int32_t>{step.width, step.height}));
        EXPECT_EQ(Position(), (std::vector<int32_t>{960 - step.width / 2, 540 - step.height / 2}));
        EXPECT_TRUE(Saved(std::string("pcDispScale=\"") + step.saved + "\""));
    }
    global.pcDispScale = 5;
    global.disp4x3 = -1;
    global.tateRotation = 1;
    Tap(kConfirm);
    EXPECT_EQ(RealOf(global.pcDispScale), 1) << "a stored 5 folds back";
    EXPECT_EQ(SizeAsked(), (std::vector<int32_t>{160, 284}));
    ExpectNoError();
}

// Each layout asks for its size and for the vertical layout's centre, (800, 256) at scale
// 2; the controller's alarm 8, set to 2, is down to 1 after the step and centres the
// window in the next.
TEST_F(DisplayMenuTest, TheLayoutCyclesAndTheControllerCentresTheWindowAStepLater)
{
    OpenDisplay();
    MoveTo("DisplayMenu", 4);
    const struct {
        double rotation, disp4x3;
        int32_t width, height;
    } layouts[] = {{1, 0, 320, 568}, {2, -1, 568, 320}, {3, -1, 568, 320}, {0, 1, 760, 568}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.rotation);
        pads.users[0].state.buttons = kConfirm;
        Frames();
        pads.users[0].state.buttons = 0;
        EXPECT_EQ(RealOf(global.tateRotation), layout.rotation);
        EXPECT_EQ(RealOf(global.disp4x3), layout.disp4x3);
        EXPECT_EQ(Item(4), "VERTICAL SCREEN: " + std::to_string(int32_t(layout.rotation)));
        EXPECT_EQ(SizeAsked(), (std::vector<int32_t>{layout.width, layout.height}));
        EXPECT_EQ(Position(), (std::vector<int32_t>{800, 256}));
        EXPECT_EQ(ControllerAlarm8(), 1);
        EXPECT_TRUE(Saved("taterotation=\"" + std::to_string(int32_t(layout.rotation)) + ".000000\""));
        Frames();
        EXPECT_EQ(ControllerAlarm8(), 0) << "run out: the controller has centred the window";
    }
    ExpectNoError();
}

// Full screen shows at once, hides the scale, which then changes nothing but is saved.
TEST_F(DisplayMenuTest, FullScreenHidesTheScaleAndFreezesIt)
{
    OpenDisplay();
    MoveTo("DisplayMenu", 3);
    Tap(kConfirm);
    EXPECT_TRUE(window_get_fullscreen());
    EXPECT_EQ(Item(3), "FULL SCREEN: ON");
    EXPECT_EQ(Item(2), "SCALE x-");
    EXPECT_TRUE(Saved("fullscreenSet=\"1.000000\""));
    const std::vector<int32_t> asked = SizeAsked();
    MoveTo("DisplayMenu", 2);
    Tap(kConfirm);
    EXPECT_EQ(RealOf(global.pcDispScale), 2);
    EXPECT_EQ(Item(2), "SCALE x-");
    EXPECT_EQ(SizeAsked(), asked);
    EXPECT_TRUE(Saved("pcDispScale=\"2.000000\""));
    MoveTo("DisplayMenu", 3);
    Tap(kConfirm);
    EXPECT_FALSE(window_get_fullscreen());
    EXPECT_EQ(Item(3), "FULL SCREEN: OFF");
    EXPECT_EQ(Item(2), "SCALE x2");
    EXPECT_TRUE(Saved("fullscreenSet=\"0.000000\""));
    EXPECT_EQ(Position(), (std::vector<int32_t>{800, 256}));
    ExpectNoError();
}

// Borders wrap after the last (a stored 7 too); vertical sync flips sign and resizes.
TEST_F(DisplayMenuTest, BordersWrapAndVerticalSyncFlips)
{
    OpenDisplay();
    MoveTo("DisplayMenu", 1);
    for (const char* text : {"BORDER: 1", "BORDER: 2", "BORDER: 3", "BORDER: 0"}) {
        Tap(kConfirm);
        EXPECT_EQ(Item(1), text);
    }
    global.pcbgNum = 7;
    Tap(kConfirm);
    EXPECT_EQ(RealOf(global.pcbgNum), 0);
    EXPECT_TRUE(Saved("pcbgNum=\"0.000000\""));
    MoveTo("DisplayMenu", 5);
    g_soundPlayOLCalls.clear();
    Tap(kConfirm);
    EXPECT_EQ(RealOf(global.pcVsync), 1);
    EXPECT_EQ(Item(5), "VSYNC: ON");
    EXPECT_TRUE(Saved("vsync=\"1.000000\""));
    Tap(kConfirm);
    EXPECT_EQ(Item(5), "VSYNC: OFF");
    EXPECT_EQ(Sounds(), (std::vector<double>{321, 321}));
    ExpectNoError();
}

// Back and cancel reopen the desktop option menu on display, with 322 only; a confirm
// and a cancel together open one; the pause key opens nothing.
TEST_F(DisplayMenuTest, TheWaysBackToTheOptionMenu)
{
    for (const uint16_t buttons : {kConfirm, kCancel, uint16_t(kConfirm | kCancel)}) {
        SCOPED_TRACE(buttons);
        OpenDisplay();
        Tap(buttons);
        EXPECT_EQ(Count("DisplayMenu"), 0u);
        EXPECT_EQ(Count("OptionMenuPC"), 1u);
        EXPECT_EQ(Cursor("OptionMenuPC"), 4);
        EXPECT_EQ(Sounds(), std::vector<double>{322});
        global.pauseInput = 1;
        Frames();
        ASSERT_FALSE(global.isPaused);
    }
    OpenDisplay();
    global.pauseInput = 1;
    Frames();
    EXPECT_FALSE(global.isPaused);
    EXPECT_EQ(Count("DisplayMenu") + Count("OptionMenuPC") + Count("objPauseMenu"), 0u);
    ExpectNoError();
}

} // namespace display_menu_test
