// The option menus of the console and the desktop through the real controller, driven by
// gamepad 0: the toggles applied, shown and saved at once, the music restarted paused (in
// the final area only once its fight has started), the desktop's volume steps, the ways
// back to the pause menu and one action for a confirm and a cancel in the same step.
#include "game/menus/MenusFixture.h"

namespace option_menu_test {

using namespace game;

// A music track outside the audio groups, so it plays without a group load.
constexpr int32_t kMusic = 199;
constexpr double kOptionsItem = 5;

class OptionMenuTest : public MenusFixture {
protected:
    // Paused, then the pause menu's option item chosen; `desktop` picks the PC menu.
    void OpenOptions(bool desktop)
    {
        global.isPC = desktop;
        global.isAndroid = 0;
        global.isTablet = 0;
        global.noControl = 0;
        global.pauseInput = 1;
        Frames();
        ASSERT_TRUE(global.isPaused);
        for (int32_t taps = 0; taps < 8 && Cursor("objPauseMenu") != kOptionsItem; taps++) Tap(kRight);
        ASSERT_EQ(Cursor("objPauseMenu"), kOptionsItem);
        Tap(kConfirm);
        object = desktop ? "OptionMenuPC" : "OptionMenu";
        ASSERT_NE(Menu(object), kNoMenu);
        g_soundPlayOLCalls.clear();
    }
    double Cursor(const char* menu) { return RealOf(of.cursorAt(Menu(menu))); }
    void MoveTo(double item)
    {
        for (int32_t taps = 0; taps < 10 && Cursor(object) != item; taps++) Tap(kRight);
        ASSERT_EQ(Cursor(object), item);
        g_soundPlayOLCalls.clear();
    }
    std::string Item(double item) { return TextOf(of.pauseMenu(Menu(object))[item]); }
    // The save file's line of a key.
    static std::string Saved(const std::string& key)
    {
        const std::string save = SaveText();
        const size_t at = save.find(key + "=");
        return at == std::string::npos ? "" : save.substr(at, save.find('\r', at) - at);
    }

    const char* object = "";
};

TEST_F(OptionMenuTest, TheConsoleMenuShowsItsItemsInTheCurrentState)
{
    GoToRoom(rmMenu);
    global.noBgm = -1;
    global.touchButtonShow = 1;
    global.showTimer = -1;
    OpenOptions(false);
    const int32_t menu = Menu(object);
    EXPECT_EQ(TextOf(of.pauseText(menu)), "OPTIONS");
    EXPECT_EQ(RealOf(of.maxMenu(menu)), 4);
    EXPECT_EQ(Cursor(object), 0);
    const std::vector<std::string> items{Item(0), Item(1), Item(2), Item(3), Item(4)};
    EXPECT_EQ(items,
              (std::vector<std::string>{"BACK", "MUSIC: ON", "TOUCH BUTTONS: ON", "TIMER: OFF", "LANGUAGE"}));
    ExpectNoError();
}

// Each toggle flips the sign, shows and saves the new value in the same step with sound
// 321; a second press brings back the first value; a 0 from a hand-edited save stays 0.
TEST_F(OptionMenuTest, TogglesFlipShowAndSaveAtOnce)
{
    GoToRoom(rmMain); // the surface's own music would play on the music-on presses
    const struct {
        double item;
        kit::Ref flag;
        const char* key;
        const char* on;   // the text with the flag at 1
        const char* off;  // with the flag at -1
    } toggles[] = {
        {1, global.noBgm, "nobgm", "MUSIC: OFF", "MUSIC: ON"},
        {2, global.touchButtonShow, "touchShow", "TOUCH BUTTONS: ON", "TOUCH BUTTONS: OFF"},
        {3, global.showTimer, "showtimer", "TIMER: ON", "TIMER: OFF"},
    };
    OpenOptions(false);
    for (const auto& toggle : toggles) {
        SCOPED_TRACE(toggle.key);
        MoveTo(toggle.item);
        toggle.flag = 1;
        Tap(kConfirm);
        EXPECT_EQ(RealOf(toggle.flag), -1);
        EXPECT_EQ(Item(toggle.item), toggle.off);
        EXPECT_EQ(Saved(toggle.key), std::string(toggle.key) + "=\"-1.000000\"");
        Tap(kConfirm);
        EXPECT_EQ(RealOf(toggle.flag), 1);
        EXPECT_EQ(Item(toggle.item), toggle.on);
        EXPECT_EQ(Saved(toggle.key), std::string(toggle.key) + "=\"1.000000\"");
        toggle.flag = 0;
        Tap(kConfirm);
        EXPECT_EQ(RealOf(toggle.flag), 0) << "-0 stays false";
        EXPECT_EQ(Sounds(), (std::vector<double>{321, 321, 321}));
        g_soundPlayOLCalls.clear();
    }
    const std::string save = SaveText();
    EXPECT_NE(save.find("[stats]\r\nnobgm="), std::string::npos) << save;
    EXPECT_LT(save.find("[option]"), save.find("touchShow=")) << save;
    EXPECT_LT(save.find("[option]"), save.find("showtimer=")) << save;
    EXPECT_EQ(Count("OptionMenu"), 1u) << "the menu stays open";
    audio_stop_all();
    ExpectNoError();
}

// Music on restarts the track paused, except in the final area before its fight; music
// off stops it; the pause key then closes the menu and resumes the track unless time
// stands still.
TEST_F(OptionMenuTest, MusicOnRestartsTheTrackPausedAndTheCloseResumesIt)
{
    GoToRoom(rmMain); // the surface's controller restarts a silent track
    const struct {
        double area;
        bool fightStarted, timeStop, restarts;
    } cases[] = {
        {2, false, false, true},
        {5, false, false, false},
        {5, true, false, true},
        {2, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.area << " fight " << c.fightStarted << " stop " << c.timeStop);
        global.area = c.area;
        global.fightStarted = c.fightStarted;
        global.bgm = kMusic;
        global.noBgm = 1;
        OpenOptions(false);
        MoveTo(1);
        ASSERT_FALSE(audio_is_playing(kMusic));
        Tap(kConfirm);
        EXPECT_EQ(RealOf(global.noBgm), -1);
        EXPECT_EQ(Item(1), "MUSIC: ON");
        EXPECT_EQ(Saved("nobgm"), "nobgm=\"-1.000000\"");
        EXPECT_EQ(bool(audio_is_playing(kMusic)), c.restarts);
        if (c.restarts) {
            EXPECT_TRUE(audio_is_paused(kMusic));
        }
        global.pTimeStop = c.timeStop;
        global.pauseInput = 1;
        Frames();
        EXPECT_FALSE(global.isPaused);
        EXPECT_EQ(Count("OptionMenu") + Count("objPauseMenu"), 0u) << "the pause key opens nothing";
        if (c.restarts) {
            EXPECT_EQ(bool(audio_is_paused(kMusic)), c.timeStop);
        }
        global.pTimeStop = 0;
        audio_stop_all();
    }
    global.area = 2;
    global.noBgm = -1;
    audio_play_sound(kMusic, 10, true);
    audio_play_sound(kMusic, 10, true);
    OpenOptions(false);
    MoveTo(1);
    Tap(kConfirm);
    EXPECT_EQ(RealOf(global.noBgm), 1);
    EXPECT_FALSE(audio_is_playing(kMusic)) << "every play of the track stops";
    ExpectNoError();
}

// Back (with sound 322) and cancel (silent) open the pause menu on its option item; a
// confirm with a cancel toggles and stays; language opens the language menu with 321.
TEST_F(OptionMenuTest, TheWaysOutOfTheMenu)
{
    GoToRoom(rmMenu);
    const struct {
        double item;
        uint16_t buttons;
        const char* opens;
        std::vector<double> sounds;
        double timer;
    } ways[] = {
        {0, kConfirm, "objPauseMenu", {322}, 1},
        {2, kCancel, "objPauseMenu", {}, 1},
        {3, kConfirm | kCancel, "OptionMenu", {321}, -1},
        {4, kConfirm, "LanguageMenu", {321}, 1},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.item);
        global.showTimer = 1;
        OpenOptions(false);
        MoveTo(way.item);
        Tap(way.buttons);
        EXPECT_EQ(Count("OptionMenu"), std::string(way.opens) == "OptionMenu" ? 1u : 0u);
        EXPECT_EQ(Count("objPauseMenu"), std::string(way.opens) == "objPauseMenu" ? 1u : 0u);
        EXPECT_EQ(Count(way.opens), 1u);
        EXPECT_EQ(Sounds(), way.sounds);
        EXPECT_EQ(RealOf(global.showTimer), way.timer);
        EXPECT_TRUE(global.isPaused);
        if (std::string(way.opens) == "objPauseMenu") {
            EXPECT_EQ(Cursor("objPauseMenu"), kOptionsItem);
        }
        global.pauseInput = 1;
        Frames();
        ASSERT_FALSE(global.isPaused);
    }
    ExpectNoError();
}

TEST_F(OptionMenuTest, TheDesktopMenuShowsItsItems)
{
    GoToRoom(rmMenu);
    global.noBgm = 1;
    global.showTimer = 1;
    global.masterGain = 0.6;
    OpenOptions(true);
    EXPECT_EQ(RealOf(of.maxMenu(Menu(object))), 5);
    const std::vector<std::string> items{Item(0), Item(1), Item(2), Item(3), Item(4), Item(5)};
    EXPECT_EQ(items, (std::vector<std::string>{"BACK", "MUSIC: OFF", "TIMER: ON", "VOLUME: 6", "DISPLAY", "LANGUAGE"}));
    ExpectNoError();
}

// From the default the volume runs down to 0, wraps to 10 and steps on; each press sets
// the gain, saves it and plays the confirm sound twice.
TEST_F(OptionMenuTest, TheDesktopVolumeStepsDownAndWrapsToFull)
{
    GoToRoom(rmMenu);
    global.masterGain = 0.6;
    OpenOptions(true);
    MoveTo(3);
    const struct {
        const char* text;
        const char* saved;
    } steps[] = {{"VOLUME: 5", "0.500000"},  {"VOLUME: 4", "0.400000"}, {"VOLUME: 3", "0.300000"},
                 {"VOLUME: 2", "0.200000"},  {"VOLUME: 1", "0.100000"}, {"VOLUME: 0", "0.000000"},
                 {"VOLUME: 10", "1.000000"}, {"VOLUME: 9", "0.900000"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        Tap(kConfirm);
        EXPECT_EQ(Item(3), step.text);
        EXPECT_EQ(Saved("masterGain"), std::string("masterGain=\"") + step.saved + "\"");
        EXPECT_EQ(Sounds(), (std::vector<double>{321, 321}));
        g_soundPlayOLCalls.clear();
    }
    EXPECT_NEAR(RealOf(global.masterGain), 0.9, 1e-9);
    ExpectNoError();
}

// The desktop menu's sound comes before the action; back plays only 322; language opens
// its menu in the same step; a confirm with a cancel acts once.
TEST_F(OptionMenuTest, TheDesktopMenuActsAndLeaves)
{
    GoToRoom(rmMenu);
    const struct {
        double item;
        uint16_t buttons;
        const char* opens;
        std::vector<double> sounds;
    } ways[] = {
        {0, kConfirm, "objPauseMenu", {322}},
        {5, kConfirm, "LanguageMenu", {321}},
        {1, kCancel, "objPauseMenu", {}},
        {2, kConfirm | kCancel, "OptionMenuPC", {321}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.item);
        global.showTimer = 1;
        OpenOptions(true);
        MoveTo(way.item);
        Tap(way.buttons);
        EXPECT_EQ(Count("OptionMenuPC"), std::string(way.opens) == "OptionMenuPC" ? 1u : 0u);
        EXPECT_EQ(Count("objPauseMenu"), std::string(way.opens) == "objPauseMenu" ? 1u : 0u);
        EXPECT_EQ(Count(way.opens), 1u);
        EXPECT_EQ(Sounds(), way.sounds);
        EXPECT_EQ(RealOf(global.showTimer), way.item == 2 ? -1 : 1);
        global.pauseInput = 1;
        Frames();
        ASSERT_FALSE(global.isPaused);
    }
    ExpectNoError();
}

// A language is in force and saved at once; back and cancel change nothing; each closes
// into the platform's option menu on its language item, a confirm with a cancel once.
TEST_F(OptionMenuTest, TheLanguageMenuReturnsToThePlatformsLanguageItem)
{
    GoToRoom(rmMenu);
    const struct {
        bool desktop;
        double item;
        uint16_t buttons;
        const char* language;
        double sound;
    } choices[] = {
        {false, 2, kConfirm, "japanese", 321},
        {true, 9, kConfirm | kCancel, "russian", 321},
        {true, 1, kConfirm, "english", 321},
        {false, 0, kConfirm, "english", 322},
        {true, 3, kCancel, "english", 322},
    };
    global.globalLanguage = "english";
    for (const auto& choice : choices) {
        SCOPED_TRACE(testing::Message() << choice.item << (choice.desktop ? " desktop" : ""));
        std::filesystem::remove(std::filesystem::path(Platform_GetSaveDirectory()) / "save.ini");
        OpenOptions(choice.desktop);
        const double languageItem = choice.desktop ? 5 : 4;
        MoveTo(languageItem);
        Tap(kConfirm);
        ASSERT_NE(Menu("LanguageMenu"), kNoMenu);
        const char* returning = object;
        object = "LanguageMenu";
        EXPECT_EQ(Cursor(object), 0) << "on back, whatever the language";
        EXPECT_EQ(Item(2), "にほんご");
        MoveTo(choice.item);
        Tap(choice.buttons);
        EXPECT_EQ(Count("LanguageMenu"), 0u);
        EXPECT_EQ(Count(returning), 1u);
        EXPECT_EQ(Cursor(returning), languageItem);
        EXPECT_EQ(TextOf(global.globalLanguage), choice.language);
        EXPECT_EQ(Sounds(), std::vector<double>{choice.sound});
        const std::string saved = choice.item == 0 || choice.buttons == kCancel
                                      ? ""
                                      : std::string("globalLanguage=\"") + choice.language + "\"";
        EXPECT_EQ(Saved("globalLanguage"), saved);
        global.pauseInput = 1;
        Frames();
        ASSERT_FALSE(global.isPaused);
    }
    ExpectNoError();
}

TEST_F(OptionMenuTest, TheLanguageMenuWrapsAndClosesOnThePauseKey)
{
    GoToRoom(rmMenu);
    OpenOptions(false);
    MoveTo(4);
    Tap(kConfirm);
    object = "LanguageMenu";
    Tap(kLeft);
    EXPECT_EQ(Cursor(object), 9);
    Tap(kRight);
    EXPECT_EQ(Cursor(object), 0);
    global.pauseInput = 1;
    Frames();
    EXPECT_FALSE(global.isPaused);
    EXPECT_EQ(Count("LanguageMenu") + Count("OptionMenu") + Count("objPauseMenu"), 0u);
    ExpectNoError();
}

} // namespace option_menu_test
