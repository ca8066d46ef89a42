// The tablet and Android option menus and the touch-button menus of Android tablets
// through the real controller, driven by gamepad 0: the six items and their switches saved
// at once, the music restarted paused, the platform order of the pause and language menus,
// the hand-over to the touch-button menu and back, the inset's steps and its save, one
// action for a confirm and a cancel in the same step, and where the touch-button menus
// draw their rows.
#include "game/menus/MenusFixture.h"
#include "game/player/DrawTrace.h"

namespace platform_option_menus_test {

using namespace game;

// A music track outside the audio groups, so it plays without a group load.
constexpr int32_t kMusic = 199;
constexpr double kOptionsItem = 5;

struct Platform {
    const char* optionMenu;
    double android, pc, tablet, androidTablet;
};
constexpr Platform kIpad{"OptionMenuIpad", 0, 0, 1, 0};
constexpr Platform kAndroidPhone{"OptionMenuAndroid", 1, 0, 0, 0};
constexpr Platform kAndroidTablet{"OptionMenuAndroid", 1, 0, 1, 1};

const std::vector<std::string> kShown{"BACK",  "MUSIC: ON",          "TOUCH BUTTONS: ON",
                                      "TIMER: OFF", "LOW SPEC MODE: ON", "LANGUAGE"};

class PlatformOptionMenusTest : public MenusFixture {
protected:
    void SetPlatform(const Platform& platform)
    {
        global.isAndroid = platform.android;
        global.isPC = platform.pc;
        global.isTablet = platform.tablet;
        global.isAndroidTablet = platform.androidTablet;
        // The tablets' touch layout, which start-up makes for the platform it finds.
        scrTouchButtonsCreation();
    }
    void Pause()
    {
        global.noControl = 0;
        global.pauseInput = 1;
        Frames();
        ASSERT_TRUE(global.isPaused);
    }
    // Paused, then the pause menu's option item chosen.
    void OpenOptions(const Platform& platform)
    {
        SetPlatform(platform);
        Pause();
        MoveTo("objPauseMenu", kOptionsItem);
        Tap(kConfirm);
        ASSERT_NE(Menu(platform.optionMenu), kNoMenu);
        g_soundPlayOLCalls.clear();
    }
    // On an Android tablet, from the option menu's touch-button item.
    void OpenButtonMenu()
    {
        OpenOptions(kAndroidTablet);
        MoveTo("OptionMenuAndroid", 2);
        Tap(kConfirm);
        ASSERT_NE(Menu("ButtonMenu"), kNoMenu);
        g_soundPlayOLCalls.clear();
    }
    void OpenAdjustMenu()
    {
        OpenButtonMenu();
        MoveTo("ButtonMenu", 2);
        Tap(kConfirm);
        ASSERT_NE(Menu("ButtonAdjustMenu"), kNoMenu);
        g_soundPlayOLCalls.clear();
    }
    // The pause key; the menu shown closes, and none opens.
    void Unpause()
    {
        global.pauseInput = 1;
        Frames();
        ASSERT_FALSE(global.isPaused);
        for (const char* menu : {"objPauseMenu", "OptionMenuIpad", "OptionMenuAndroid", "ButtonMenu",
                                 "ButtonAdjustMenu", "LanguageMenu"})
            ASSERT_EQ(Count(menu), 0u) << menu;
    }

    double Cursor(const char* menu) { return RealOf(of.cursorAt(Menu(menu))); }
    void MoveTo(const char* menu, double item)
    {
        for (int32_t taps = 0; taps < 10 && Cursor(menu) != item; taps++) Tap(kRight);
        ASSERT_EQ(Cursor(menu), item);
        g_soundPlayOLCalls.clear();
    }
    std::string Item(const char* menu, double item) { return TextOf(of.pauseMenu(Menu(menu))[item]); }
    std::vector<std::string> Items(const char* menu)
    {
        std::vector<std::string> items;
        for (double item = 0; item <= RealOf(of.maxMenu(Menu(menu))); item++) items.push_back(Item(menu, item));
        return items;
    }
    // The save file's line of a key.
    static std::string Saved(const std::string& key)
    {
        const std::string save = SaveText();
        const size_t at = save.find(key + "=");
        return at == std::string::npos ? "" : save.substr(at, save.find('\r', at) - at);
    }
};

TEST_F(PlatformOptionMenusTest, TheTabletMenusShowSixItemsAndWrap)
{
    GoToRoom(rmMenu);
    global.noBgm = -1;
    global.touchButtonShow = 1;
    global.showTimer = -1;
    global.lowSpec = 1;
    std::vector<std::string> bare = kShown;
    bare[2] = "TOUCH BUTTONS";
    const struct {
        const Platform& platform;
        std::vector<std::string> items;
    } menus[] = {{kIpad, kShown}, {kAndroidPhone, kShown}, {kAndroidTablet, bare}};
    for (const auto& menu : menus) {
        SCOPED_TRACE(menu.platform.optionMenu);
        OpenOptions(menu.platform);
        const char* object = menu.platform.optionMenu;
        EXPECT_EQ(TextOf(of.pauseText(Menu(object))), "OPTIONS");
        EXPECT_EQ(Cursor(object), 0);
        EXPECT_EQ(Items(object), menu.items);
        Tap(kLeft);
        EXPECT_EQ(Cursor(object), 5);
        Tap(kRight);
        EXPECT_EQ(Cursor(object), 0);
        EXPECT_EQ(Sounds(), (std::vector<double>{324, 324}));
        Unpause();
    }
    ExpectNoError();
}

// Each switch flips the sign, shows and saves the new value in the same step with 321;
// on an Android tablet the touch-button item keeps its bare label whatever else changes.
TEST_F(PlatformOptionMenusTest, TheSwitchesFlipShowAndSaveAtOnce)
{
    GoToRoom(rmMain); // the surface's own music would play on the music-on presses
    const struct {
        double item;
        kit::Ref flag;
        const char* key;
        const char* on;  // the text with the flag at 1
        const char* off; // with the flag at -1
    } switches[] = {
        {1, global.noBgm, "nobgm", "MUSIC: OFF", "MUSIC: ON"},
        {2, global.touchButtonShow, "touchShow", "TOUCH BUTTONS: ON", "TOUCH BUTTONS: OFF"},
        {3, global.showTimer, "showtimer", "TIMER: ON", "TIMER: OFF"},
        {4, global.lowSpec, "lowSpec", "LOW SPEC MODE: ON", "LOW SPEC MODE: OFF"},
    };
    for (const Platform* platform : {&kIpad, &kAndroidPhone, &kAndroidTablet}) {
        SCOPED_TRACE(platform->androidTablet ? "Android tablet" : platform->optionMenu);
        OpenOptions(*platform);
        const char* object = platform->optionMenu;
        for (const auto& toggle : switches) {
            if (platform->androidTablet && toggle.item == 2) continue;
            SCOPED_TRACE(toggle.key);
            MoveTo(object, toggle.item);
            toggle.flag = 1;
            Tap(kConfirm);
            EXPECT_EQ(RealOf(toggle.flag), -1);
            EXPECT_EQ(Item(object, toggle.item), toggle.off);
            EXPECT_EQ(Saved(toggle.key), std::string(toggle.key) + "=\"-1.000000\"");
            Tap(kConfirm);
            EXPECT_EQ(RealOf(toggle.flag), 1);
            EXPECT_EQ(Item(object, toggle.item), toggle.on);
            EXPECT_EQ(Saved(toggle.key), std::string(toggle.key) + "=\"1.000000\"");
            EXPECT_EQ(Sounds(), (std::vector<double>{321, 321}));
            if (platform->androidTablet) {
                EXPECT_EQ(Item(object, 2), "TOUCH BUTTONS");
            }
        }
        EXPECT_EQ(Count(object), 1u) << "the menu stays open";
        audio_stop_all();
        Unpause();
    }
    const std::string save = SaveText();
    EXPECT_LT(save.find("[option]"), save.find("lowSpec=")) << save;
    ExpectNoError();
}

// Music on restarts the track paused, except in the final area before its fight; the
// pause key then closes the menu and resumes it.
TEST_F(PlatformOptionMenusTest, MusicOnRestartsTheTrackPausedWhereTheAreaAllows)
{
    GoToRoom(rmMain);
    const struct {
        double area;
        bool fightStarted, restarts;
    } cases[] = {{3, false, true}, {5, false, false}, {5, true, true}};
    for (const Platform* platform : {&kIpad, &kAndroidPhone}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << platform->optionMenu << " area " << c.area << " fight "
                                            << c.fightStarted);
            global.area = c.area;
            global.fightStarted = c.fightStarted;
            global.bgm = kMusic;
            global.noBgm = 1;
            OpenOptions(*platform);
            MoveTo(platform->optionMenu, 1);
            Tap(kConfirm);
            EXPECT_EQ(RealOf(global.noBgm), -1);
            EXPECT_EQ(Saved("nobgm"), "nobgm=\"-1.000000\"");
            EXPECT_EQ(bool(audio_is_playing(kMusic)), c.restarts);
            if (c.restarts) {
                EXPECT_TRUE(audio_is_paused(kMusic)) << "until the game resumes";
            }
            Unpause();
            EXPECT_FALSE(audio_is_paused(kMusic));
            audio_stop_all();
        }
    }
    ExpectNoError();
}

// Android before the desktop before the tablet: the pause menu opens the first one's
// option menu and the language menu returns there, on the language item.
TEST_F(PlatformOptionMenusTest, ThePauseAndLanguageMenusFollowThePlatformOrder)
{
    GoToRoom(rmMenu);
    const struct {
        Platform platform;
        uint16_t leaveLanguage;
        double languageItem;
    } cases[] = {
        {{"OptionMenuAndroid", 1, 1, 1, 0}, kConfirm, 5},
        {{"OptionMenuAndroid", 1, 0, 1, 1}, kCancel, 5},
        {{"OptionMenuPC", 0, 1, 1, 0}, kConfirm, 5},
        {{"OptionMenuIpad", 0, 0, 1, 0}, kConfirm, 5},
        {{"OptionMenuIpad", 0, 0, 1, 0}, kCancel, 5},
        {{"OptionMenu", 0, 0, 0, 0}, kConfirm, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platform.optionMenu << " " << c.platform.pc << c.platform.androidTablet
                                        << (c.leaveLanguage == kCancel ? " cancel" : ""));
        global.globalLanguage = "english";
        OpenOptions(c.platform);
        for (const char* other : {"OptionMenu", "OptionMenuIpad", "OptionMenuPC", "OptionMenuAndroid"})
            EXPECT_EQ(Count(other), std::string(other) == c.platform.optionMenu ? 1u : 0u) << other;
        MoveTo(c.platform.optionMenu, c.languageItem);
        Tap(kConfirm);
        ASSERT_NE(Menu("LanguageMenu"), kNoMenu);
        MoveTo("LanguageMenu", 2);
        Tap(c.leaveLanguage);
        EXPECT_EQ(Count("LanguageMenu"), 0u);
        ASSERT_NE(Menu(c.platform.optionMenu), kNoMenu);
        EXPECT_EQ(Cursor(c.platform.optionMenu), c.languageItem);
        EXPECT_EQ(TextOf(global.globalLanguage), c.leaveLanguage == kConfirm ? "japanese" : "english");
        Unpause();
    }
    ExpectNoError();
}

// On an Android tablet the touch-button item opens the touch-button menu and changes
// nothing; back (with 322) and cancel (silent) bring the option menu again on that item.
TEST_F(PlatformOptionMenusTest, OnAnAndroidTabletTheTouchButtonItemOpensItsMenuAndComesBack)
{
    GoToRoom(rmMenu);
    for (const uint16_t leave : {kConfirm, kCancel}) {
        SCOPED_TRACE(leave);
        std::filesystem::remove(std::filesystem::path(Platform_GetSaveDirectory()) / "save.ini");
        global.touchButtonShow = -1;
        OpenOptions(kAndroidTablet);
        MoveTo("OptionMenuAndroid", 2);
        Tap(kConfirm);
        EXPECT_EQ(Count("OptionMenuAndroid"), 0u);
        const int32_t buttons = Menu("ButtonMenu");
        ASSERT_NE(buttons, kNoMenu);
        EXPECT_EQ(Sounds(), std::vector<double>{321});
        EXPECT_EQ(RealOf(global.touchButtonShow), -1);
        EXPECT_EQ(SaveText(), "") << "nothing saved";
        EXPECT_EQ(TextOf(of.pauseText(buttons)), "TOUCH BUTTONS");
        EXPECT_EQ(Items("ButtonMenu"), (std::vector<std::string>{"BACK", "TOUCH BUTTONS: OFF", "MOVE BUTTONS"}));
        EXPECT_EQ(Cursor("ButtonMenu"), 0);
        g_soundPlayOLCalls.clear();
        Tap(leave);
        EXPECT_EQ(Count("ButtonMenu"), 0u);
        ASSERT_NE(Menu("OptionMenuAndroid"), kNoMenu);
        EXPECT_EQ(Cursor("OptionMenuAndroid"), 2);
        EXPECT_EQ(Item("OptionMenuAndroid", 2), "TOUCH BUTTONS");
        EXPECT_EQ(Sounds(), leave == kConfirm ? std::vector<double>{322} : std::vector<double>{});
        Unpause();
    }
    ExpectNoError();
}

// The touch-button menu wraps both ways, and its switch is shown and saved at once; the
// pause key closes it and resumes the music unless time stands still.
TEST_F(PlatformOptionMenusTest, TheTouchButtonMenuSwitchesTheButtonsAndClosesOnThePauseKey)
{
    GoToRoom(rmMenu);
    for (const bool timeStop : {false, true}) {
        SCOPED_TRACE(timeStop);
        global.touchButtonShow = 1;
        OpenButtonMenu();
        Tap(kLeft);
        EXPECT_EQ(Cursor("ButtonMenu"), 2);
        Tap(kRight);
        EXPECT_EQ(Cursor("ButtonMenu"), 0);
        MoveTo("ButtonMenu", 1);
        Tap(kConfirm);
        EXPECT_EQ(RealOf(global.touchButtonShow), -1);
        EXPECT_EQ(Item("ButtonMenu", 1), "TOUCH BUTTONS: OFF");
        EXPECT_EQ(Saved("touchShow"), "touchShow=\"-1.000000\"");
        Tap(kConfirm);
        EXPECT_EQ(RealOf(global.touchButtonShow), 1);
        EXPECT_EQ(Item("ButtonMenu", 1), "TOUCH BUTTONS: ON");
        EXPECT_EQ(Saved("touchShow"), "touchShow=\"1.000000\"");
        EXPECT_EQ(Sounds(), (std::vector<double>{321, 321}));
        EXPECT_EQ(Count("ButtonMenu"), 1u);
        const Value music = audio_play_sound(kMusic, 10, true);
        audio_pause_sound(music);
        global.bgm = kMusic;
        global.pTimeStop = timeStop;
        Unpause();
        EXPECT_EQ(bool(audio_is_paused(music)), timeStop);
        global.pTimeStop = 0;
        audio_stop_all();
    }
    ExpectNoError();
}

// Right adds 2 while the inset is below 50, left takes 2 off without a bound; every press
// plays 324 and restarts the highlight, whether the value moves or not.
TEST_F(PlatformOptionMenusTest, TheInsetStepsByTwoUpToFiftyAndDownWithoutBound)
{
    GoToRoom(rmMenu);
    OpenAdjustMenu();
    const int32_t menu = Menu("ButtonAdjustMenu");
    EXPECT_EQ(TextOf(of.pauseText(menu)), "DRAG A BUTTON#TO MOVE IT");
    EXPECT_EQ(Items("ButtonAdjustMenu"), std::vector<std::string>{"BACK"});
    EXPECT_EQ(Cursor("ButtonAdjustMenu"), 0) << "the 2 the touch-button menu set wraps to 0";
    const struct {
        double from;
        uint16_t press;
        double to;
    } steps[] = {{48, kRight, 50}, {50, kRight, 50}, {49, kRight, 51}, {51, kRight, 51},
                 {-4, kLeft, -6},  {-6, kLeft, -8},  {-200, kLeft, -202}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.from);
        global.tabletButtonAdjustx = step.from;
        Frames(3);
        g_soundPlayOLCalls.clear();
        Tap(step.press);
        EXPECT_EQ(RealOf(global.tabletButtonAdjustx), step.to);
        EXPECT_EQ(Sounds(), std::vector<double>{324});
        EXPECT_EQ(RealOf(of.powan(menu)), 0.4) << "restarted, then one step";
        EXPECT_EQ(Cursor("ButtonAdjustMenu"), 0);
    }
    ExpectNoError();
}

// Confirm saves the inset and cancel does not; both bring the touch-button menu back on
// its adjustment item; the pause key closes without saving and opens nothing.
TEST_F(PlatformOptionMenusTest, ConfirmSavesTheInsetAndCancelKeepsItUnsaved)
{
    GoToRoom(rmMenu);
    const struct {
        uint16_t leave;
        const char* saved;
        std::vector<double> sounds;
    } ways[] = {
        {kConfirm, "tabletButtonAdjustx=\"16.000000\"", {322}},
        {kCancel, "", {}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.leave);
        std::filesystem::remove(std::filesystem::path(Platform_GetSaveDirectory()) / "save.ini");
        global.tabletButtonAdjustx = 20;
        OpenAdjustMenu();
        Tap(kLeft);
        Tap(kLeft);
        g_soundPlayOLCalls.clear();
        Tap(way.leave);
        EXPECT_EQ(Saved("tabletButtonAdjustx"), way.saved);
        EXPECT_EQ(RealOf(global.tabletButtonAdjustx), 16) << "in force either way";
        EXPECT_EQ(Count("ButtonAdjustMenu"), 0u);
        ASSERT_NE(Menu("ButtonMenu"), kNoMenu);
        EXPECT_EQ(Cursor("ButtonMenu"), 2);
        EXPECT_EQ(Sounds(), way.sounds);
        Unpause();
    }
    std::filesystem::remove(std::filesystem::path(Platform_GetSaveDirectory()) / "save.ini");
    OpenAdjustMenu();
    Tap(kRight);
    Unpause();
    EXPECT_EQ(Saved("tabletButtonAdjustx"), "");
    ExpectNoError();
}

// A confirm and a cancel in the same step act once: a switch changes and its menu stays,
// back and every hand-over open exactly one menu.
TEST_F(PlatformOptionMenusTest, AConfirmWithACancelActsOnce)
{
    GoToRoom(rmMenu);
    enum Start { kTabletMenu, kPhoneMenu, kAndroidTabletMenu, kButtonMenu, kAdjustMenu };
    const struct {
        Start start;
        double item;
        const char* opens; // the one menu shown afterwards
        double cursor;
        std::vector<double> sounds;
    } cases[] = {
        {kTabletMenu, 4, "OptionMenuIpad", 4, {321}},
        {kTabletMenu, 0, "objPauseMenu", 5, {322}},
        {kPhoneMenu, 2, "OptionMenuAndroid", 2, {321}},
        {kAndroidTabletMenu, 2, "ButtonMenu", 0, {321}},
        {kAndroidTabletMenu, 5, "LanguageMenu", 0, {321}},
        {kButtonMenu, 1, "ButtonMenu", 1, {321}},
        {kButtonMenu, 0, "OptionMenuAndroid", 2, {322}},
        {kButtonMenu, 2, "ButtonAdjustMenu", 0, {321}},
        {kAdjustMenu, 0, "ButtonMenu", 2, {322}},
    };
    const auto open = [this](Start start) {
        switch (start) {
        case kTabletMenu: OpenOptions(kIpad); return "OptionMenuIpad";
        case kPhoneMenu: OpenOptions(kAndroidPhone); return "OptionMenuAndroid";
        case kAndroidTabletMenu: OpenOptions(kAndroidTablet); return "OptionMenuAndroid";
        case kButtonMenu: OpenButtonMenu(); return "ButtonMenu";
        case kAdjustMenu: OpenAdjustMenu(); return "ButtonAdjustMenu";
        }
        return "";
    };
    const char* objects[] = {"objPauseMenu", "OptionMenuIpad", "OptionMenuAndroid", "ButtonMenu",
                             "ButtonAdjustMenu", "LanguageMenu"};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " item " << c.item);
        global.lowSpec = 1;
        global.touchButtonShow = 1;
        const char* from = open(c.start);
        MoveTo(from, c.item);
        Tap(kConfirm | kCancel);
        for (const char* object : objects)
            EXPECT_EQ(Count(object), std::string(object) == c.opens ? 1u : 0u) << object;
        EXPECT_EQ(Cursor(c.opens), c.cursor);
        EXPECT_EQ(Sounds(), c.sounds);
        const bool toggled = std::string(c.opens) == from;
        EXPECT_EQ(RealOf(c.item == 4 ? global.lowSpec : global.touchButtonShow), toggled ? -1 : 1);
        Unpause();
    }
    ExpectNoError();
}

// The touch-button menu's rows stand 8 pixels lower and 16 further right than the shared
// panel's, under its title.
TEST_F(PlatformOptionMenusTest, TheTouchButtonMenuDrawsItsRowsLowerAndFurtherRight)
{
    GoToRoom(rmMenu);
    global.touchButtonShow = 1;
    OpenButtonMenu();
    const int32_t menu = Menu("ButtonMenu");
    Frames(4);
    StartDrawTrace();
    Frames();
    const double vx = RealOf(of.vx(menu)), vy = RealOf(of.vy(menu));
    std::vector<std::vector<double>> rows, title;
    for (const TracedCall& call : Named(TracedBy(menu), "draw_text")) {
        if (call.text == "TOUCH BUTTONS") title.push_back({call.args[0] - vx, call.args[1] - vy});
        else rows.push_back({call.args[0] - vx, call.args[1] - vy});
    }
    const double powan = 0.4 + 0.4 + 0.4, top = 90 + 28;
    EXPECT_EQ(rows, (std::vector<std::vector<double>>{{32 + powan - 1, top - 2 + 1},
                                                      {32 + powan, top - 2 + 1 - 1},
                                                      {40, top + 10},
                                                      {48, top + 20}}));
    ASSERT_EQ(title.size(), 5u) << "a black outline and the white text";
    EXPECT_EQ(title.back(), (std::vector<double>{80, 72}));
    ExpectNoError();
}

// The adjustment panel's title carries the inset two lines under the instruction, the
// new value in the frame of the press; its one row stands 48 lower and 48 further right.
TEST_F(PlatformOptionMenusTest, TheAdjustmentMenuShowsTheInsetInItsTitle)
{
    GoToRoom(rmMenu);
    global.tabletButtonAdjustx = 20;
    OpenAdjustMenu();
    const int32_t menu = Menu("ButtonAdjustMenu");
    Frames(4);
    const auto drawn = [&] {
        const double vx = RealOf(of.vx(menu)), vy = RealOf(of.vy(menu));
        std::vector<std::vector<double>> rows;
        std::vector<std::string> titles;
        for (const TracedCall& call : Named(TracedBy(menu), "draw_text")) {
            if (call.text == "BACK") rows.push_back({call.args[0] - vx, call.args[1] - vy});
            else if (call.args[0] - vx == 80 && call.args[1] - vy == 72) titles.push_back(call.text);
        }
        return std::make_pair(rows, titles);
    };
    StartDrawTrace();
    Frames();
    const double powan = 0.4 + 0.4 + 0.4, top = 90 + 68;
    auto [rows, titles] = drawn();
    EXPECT_EQ(rows, (std::vector<std::vector<double>>{{64 + powan - 1, top - 2 + 1}, {64 + powan, top - 2}}));
    EXPECT_EQ(titles, std::vector<std::string>{"DRAG A BUTTON\r\nTO MOVE IT\r\n\r\n20"}) << "the white text";
    StartDrawTrace();
    pads.users[0].state.buttons = kRight;
    Frames();
    pads.users[0].state.buttons = 0;
    std::tie(rows, titles) = drawn();
    EXPECT_EQ(titles, std::vector<std::string>{"DRAG A BUTTON\r\nTO MOVE IT\r\n\r\n22"});
    EXPECT_EQ(rows, (std::vector<std::vector<double>>{{64 - 1, top - 2 + 1}, {64, top - 2 + 1}}))
        << "the highlight restarted";
    ExpectNoError();
}

} // namespace platform_option_menus_test
