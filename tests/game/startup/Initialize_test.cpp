// scrInitialize and the save.ini loaders on the desktop runtime: the first start, saved
// settings, hand-edited values, a reset, the older loaders and sleep.
#include "game/GameFixture.h"

#include "Files/IO/Win32/SaveArea.h"
#include "support/CapturedConsole.h"
#include "Win32/MainWindow.h"

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>

namespace {

using namespace game;

class InitializeTest : public GameFixture {
protected:
    static std::filesystem::path SaveFile() { return std::filesystem::path(Platform_GetSaveDirectory()) / "save.ini"; }

    static void WriteSave(const std::string& text)
    {
        std::filesystem::create_directories(SaveFile().parent_path());
        // Binary mode keeps the \r\n endings as written. The stream is a temporary, so the file is
        // closed at the end of this statement, before the script opens it, and the text replaces
        // the whole earlier file.
        std::ofstream(SaveFile(), std::ios::binary) << text;
    }

    // The game start: the controller's counter at 0, then the script.
    void Initialize(const char* locale = "en_GB.UTF-8")
    {
        // The locale has to be in place before the script runs, since the script takes its default
        // language from it. The counter at 0 makes the call count as a first start, which is the
        // one that resizes the application surface.
        harness->SetSystemLocale(locale);
        global.initTimes = 0;
        EXPECT_EQ(RealOf(scrInitialize()), 0);
    }

    // Checks the size last requested from the display, not that of a real window. The request
    // stays until another replaces it, so a test that must prove a new one has to clear it first.
    static void ExpectWindowAskedFor(int32_t width, int32_t height)
    {
        EXPECT_EQ(g_DisplayRequestWidth, width);
        EXPECT_EQ(g_DisplayRequestHeight, height);
    }

    // A resize of the application surface takes effect with the next frame.
    void ExpectApplicationSurface(double width, double height)
    {
        ASSERT_TRUE(harness->Step(1));
        EXPECT_EQ(RealOf(CallNamed("surface_get_width", {global.application_surface})), width);
        EXPECT_EQ(RealOf(CallNamed("surface_get_height", {global.application_surface})), height);
    }

    // The lines of the saved file, its section first; the order of the keys is the writer's.
    static std::vector<std::string> SavedLines()
    {
        std::ifstream in(SaveFile(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> lines;
        // Takes the lines that end in \r\n; text after the last ending is dropped. at moves on by
        // 2 to step over the pair.
        for (size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(text.substr(at, end - at));
        // Starts at the second line so that the section header keeps its place. That suits a file
        // with a single section, which is what the desktop start writes.
        if (!lines.empty()) std::sort(lines.begin() + 1, lines.end());
        return lines;
    }
};

// The game's own start, by the controller, in a fresh save folder.
TEST_F(InitializeTest, FirstDesktopStartWithoutSaveFile)
{
    // Nothing is called first: the fixture's start has already run the script once, hence a count
    // of 1.
    EXPECT_EQ(RealOf(global.initTimes), 1);
    EXPECT_EQ(RealOf(global.isPC), 1);
    EXPECT_EQ(RealOf(global.isMobile), 0);
    EXPECT_EQ(RealOf(global.isTablet), 0);
    EXPECT_EQ(RealOf(global.disp4x3), 1);
    EXPECT_EQ(RealOf(global.pcDispScale), 2);
    // The 4:3 layout is 380 x 284 times pcDispScale, here 2, which gives 760 x 568.
    EXPECT_EQ(RealOf(global.windowWidth), 760);
    EXPECT_EQ(RealOf(global.windowHeight), 568);
    ExpectWindowAskedFor(760, 568);
    EXPECT_EQ(RealOf(window_get_fullscreen()), 0);
    EXPECT_EQ(RealOf(global.fullscreenSet), -1);
    EXPECT_DOUBLE_EQ(RealOf(global.masterGain), 0.6);
    EXPECT_NEAR(RealOf(CallNamed("audio_get_master_gain", {0})), 0.6, 1e-6);
    EXPECT_EQ(TextOf(global.globalLanguage), "english");
    EXPECT_EQ(RealOf(global.languageJp), 0);
    EXPECT_EQ(RealOf(global.hardMode), -1);
    EXPECT_EQ(RealOf(global.noBgm), -1);
    EXPECT_EQ(RealOf(global.shaderType), 0);
    EXPECT_EQ(RealOf(global.playStyle), 0);
    EXPECT_EQ(RealOf(global.touchButtonShow), 0);
    EXPECT_EQ(RealOf(self.firstBootAfterUpdate171002), 1);
    ExpectApplicationSurface(160, 284);

    // Listed in the order that the byte-wise sort gives: the capital S of the first key comes
    // before the small r of the second.
    const std::vector<std::string> saved = {"[option]", "fullscreenSet=\"-1.000000\"", "fullscreenreset=\"-1.000000\""};
    EXPECT_EQ(SavedLines(), saved);
}

TEST_F(InitializeTest, JapaneseSystemChoosesJapanese)
{
    // The save file left by the fixture's own start names no language, so the system locale
    // decides.
    Initialize("ja_JP.UTF-8");
    EXPECT_EQ(TextOf(global.globalLanguage), "japanese");
    EXPECT_EQ(RealOf(global.languageJp), 1);
}

TEST_F(InitializeTest, SystemLanguageTable)
{
    // Covers locales with and without an encoding suffix. Dutch and the plain "C" locale have no
    // entry of their own and fall back to English.
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {{"fr_FR.UTF-8", "french"}, {"de_DE", "german"},   {"pt_BR.UTF-8", "portuguese"},
                 {"ru_RU", "russian"},      {"nl_NL", "english"}, {"C", "english"}};
    // The cases share one save file. A saved language outranks the locale, so each result also
    // shows that the start before it stored none.
    for (const auto& c : cases) {
        Initialize(c.locale);
        EXPECT_EQ(TextOf(global.globalLanguage), c.language) << c.locale;
        EXPECT_EQ(RealOf(global.languageJp), 0) << c.locale;
    }
}

TEST_F(InitializeTest, StartValuesAfterTheSaveFile)
{
    Initialize();
    EXPECT_EQ(RealOf(global.bgm), 193);
    EXPECT_EQ(RealOf(global.bgmOn), 0);
    EXPECT_EQ(RealOf(global.wallTile), 76);
    const double tiles[] = {76, 51, 74, 72, 70, 55};
    for (int32_t i = 0; i < 6; i++) EXPECT_EQ(ElementOf(global.levelTile, i), tiles[i]) << i;
    const double music[] = {0, 194, 195, 196, 197, 198};
    for (int32_t i = 0; i < 6; i++) EXPECT_EQ(ElementOf(global.areaBgm, i), music[i]) << i;
    const double borders[] = {412, 411, 409, 410};
    for (int32_t i = 0; i < 4; i++) EXPECT_EQ(ElementOf(global.pcbg, i), borders[i]) << i;
    // This is the last index and not the count: four borders, 0 to 3.
    EXPECT_EQ(RealOf(global.pcbgMax), 3);
    EXPECT_EQ(RealOf(global.g_cameraHeight), 284);
    EXPECT_EQ(RealOf(self.iosGamepad), -1);
    EXPECT_EQ(RealOf(self.gemStreakLowNotif), 0);
    EXPECT_EQ(RealOf(self.padLeftPressed), 0);
    EXPECT_EQ(RealOf(global.isPaused), 0);
    EXPECT_EQ(RealOf(global.showSplash), 0);
    EXPECT_EQ(RealOf(global.lowSpec), -1);
    // Half of view 0's port, 320 x 568 in the stand-in's start-up room.
    EXPECT_EQ(RealOf(CallNamed("display_get_gui_width", {})), 160);
    EXPECT_EQ(RealOf(CallNamed("display_get_gui_height", {})), 284);
}

TEST_F(InitializeTest, SavedSettings)
{
    // A saved rotation of 1 or 2 overrides disp4x3 and sets it to -1. Portrait is 160 x 284 times
    // the scale, so scale 3 gives 480 x 852; landscape swaps the sides, so scale 2 gives 568 x
    // 320. The last case has no fullscreenreset key, and its saved full-screen setting is not
    // applied; the other files carry the key so that their own setting counts.
    const struct {
        const char* name;
        const char* save;
        double width, height, disp4x3, fullscreen;
    } cases[] = {
        {"portrait at scale 3", "[option]\r\nfullscreenreset=-1\r\ntaterotation=1\r\npcDispScale=3\r\ndisp4x3=1\r\n",
         480, 852, -1, 0},
        {"landscape 16:9", "[option]\r\nfullscreenreset=-1\r\ntaterotation=2\r\n", 568, 320, -1, 0},
        {"unknown rotation keeps the layout", "[option]\r\nfullscreenreset=-1\r\ntaterotation=7\r\ndisp4x3=0\r\n",
         760, 568, 0, 0},
        {"full screen left by the display menu", "[option]\r\nfullscreenreset=-1\r\nfullscreenSet=0\r\n", 760, 568, 1,
         0},
        {"full screen", "[option]\r\nfullscreenreset=-1\r\nfullscreenSet=1\r\n", 760, 568, 1, 1},
        {"full screen before the reset key", "[option]\r\nfullscreenSet=1\r\n", 760, 568, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The full-screen case leaves the mode on, and the case after it expects it off, so each
        // starts from a window.
        window_set_fullscreen(false);
        WriteSave(c.save);
        Initialize();
        ExpectWindowAskedFor(int32_t(c.width), int32_t(c.height));
        EXPECT_EQ(RealOf(global.windowWidth), c.width);
        EXPECT_EQ(RealOf(global.windowHeight), c.height);
        EXPECT_EQ(RealOf(global.disp4x3), c.disp4x3);
        EXPECT_EQ(RealOf(window_get_fullscreen()), c.fullscreen);
    }
}

TEST_F(InitializeTest, SavedLanguageAndRecordsSurvive)
{
    // The saved values contradict the Japanese locale, so the result shows that the file wins over
    // the system.
    WriteSave("[stats]\r\njp=0\r\ngems=1234\r\nrecordFastestGame=5000\r\nhardUnlocked=1\r\n"
              "[option]\r\nglobalLanguage=\"turkish\"\r\nhardMode=1\r\nmasterGain=0.25\r\n");
    Initialize("ja_JP.UTF-8");
    EXPECT_EQ(TextOf(global.globalLanguage), "turkish");
    EXPECT_EQ(RealOf(global.languageJp), 0);
    EXPECT_EQ(RealOf(global.totalGems), 1234);
    EXPECT_EQ(RealOf(global.recordFastestGame), 5000);
    EXPECT_EQ(RealOf(global.hardMode), 1) << "hard mode is unlocked";
    EXPECT_NEAR(RealOf(CallNamed("audio_get_master_gain", {0})), 0.25, 1e-6);

    // This file replaces the first one whole, so globalLanguage is gone and jp alone has to
    // outweigh the English locale. Hard mode is requested again, but without the unlock it falls
    // back to -1.
    WriteSave("[stats]\r\njp=1\r\nhardUnlocked=-1\r\n[option]\r\nhardMode=1\r\n");
    Initialize("en_US.UTF-8");
    EXPECT_EQ(RealOf(global.languageJp), 1);
    EXPECT_EQ(RealOf(global.hardMode), -1) << "hard mode is locked";
}

TEST_F(InitializeTest, HandEditedValuesComeIntoRange)
{
    // Values below and above each range, on its ends, and between whole numbers. The border is
    // held to 0 to 3, the palette to 0 to 37 and the style to 0 to 4, each losing its fraction:
    // 2.7 becomes 2. The scale is held to 1 to 3.5 and keeps its fraction, so 2.5 stays. 1e999 is
    // too large for a double and still has to end at 3.5.
    const struct {
        const char* save;
        double border, scale, palette, style;
    } cases[] = {
        {"[stats]\r\nshader=99\r\nstyle=-3\r\n[option]\r\npcbgNum=17\r\npcDispScale=0\r\n", 3, 1, 37, 0},
        {"[stats]\r\nshader=-1\r\nstyle=12\r\n[option]\r\npcbgNum=-2\r\npcDispScale=1e999\r\n", 0, 3.5, 0, 4},
        {"[stats]\r\nshader=2.7\r\nstyle=1.5\r\n[option]\r\npcbgNum=2.5\r\npcDispScale=2.5\r\n", 2, 2.5, 2, 1},
        {"[stats]\r\nshader=36\r\nstyle=4\r\n[option]\r\npcbgNum=3\r\npcDispScale=3.5\r\n", 3, 3.5, 36, 4},
        {"[stats]\r\nshader=37\r\nstyle=0\r\n[option]\r\npcbgNum=0\r\npcDispScale=1\r\n", 0, 1, 37, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.save);
        // The added key belongs to [option] because that is the last section in each case's text.
        WriteSave(std::string(c.save) + "fullscreenreset=-1\r\n");
        Initialize();
        EXPECT_EQ(RealOf(global.pcbgNum), c.border);
        EXPECT_EQ(RealOf(global.pcDispScale), c.scale);
        EXPECT_EQ(RealOf(global.shaderType), c.palette);
        EXPECT_EQ(RealOf(global.playStyle), c.style);
        // The scales used give whole sizes, so the casts lose nothing: 3.5 gives 1330 x 994.
        ExpectWindowAskedFor(int32_t(380 * c.scale), int32_t(284 * c.scale));
    }
}

// The headless desktop is 1920 x 1080: wider than tall, so an iOS device counts as a tablet.
TEST_F(InitializeTest, IosDevices)
{
    const struct {
        double device;
        bool unknown;
    } cases[] = {{0, false}, {3, false}, {9, true}};
    // Removed once, ahead of the loop, so that a file found after any case was written by that
    // case's start.
    std::filesystem::remove(SaveFile()); // the desktop start's
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        harness->SetReportedSystem(3, c.device);
        {
            // The inner block limits the capture to this one start. The expected message contains
            // the device number 9, so it can match just the unknown device; the two others must
            // print none.
            CapturedConsole console(OutputConsole);
            Initialize();
            const std::string dashes(46, '-');
            EXPECT_EQ(console.Count(dashes + "\nIOS Device not recognised9\n" + dashes + "\n"), c.unknown ? 1 : 0);
        }
        EXPECT_EQ(RealOf(global.isMobile), 1);
        EXPECT_EQ(RealOf(global.isTablet), 1);
        EXPECT_EQ(RealOf(global.isPC), 0);
        EXPECT_EQ(RealOf(global.disp4x3), 1);
        EXPECT_EQ(RealOf(global.g_cameraHeight), 284);
        EXPECT_EQ(RealOf(global.windowWidth), 380);
        EXPECT_EQ(RealOf(global.touchButtonShow), 1);
        ExpectWindowAskedFor(160, 284);
        EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "only the desktop writes save.ini here";
    }
}

TEST_F(InitializeTest, AndroidDevices)
{
    // First the values chosen by the device itself, with no saved ones to override them; the
    // second half then gives both settings in the file, which must win.
    harness->SetReportedSystem(4, 2);
    Initialize();
    EXPECT_EQ(RealOf(global.isAndroid), 1);
    EXPECT_EQ(RealOf(global.isAndroidTablet), 1);
    EXPECT_EQ(RealOf(global.isTablet), 1);
    EXPECT_EQ(RealOf(global.lowSpec), 1);
    EXPECT_EQ(RealOf(self.devRatio), 5);
    EXPECT_EQ(RealOf(global.tabletButtonAdjustx), 20);

    WriteSave("[option]\r\ntabletButtonAdjustx=7\r\nlowSpec=-1\r\n");
    harness->SetReportedSystem(4, 0);
    Initialize();
    EXPECT_EQ(RealOf(global.isAndroidTablet), 0);
    EXPECT_EQ(RealOf(global.isTablet), 0);
    EXPECT_EQ(RealOf(global.isPC), 0);
    EXPECT_EQ(RealOf(global.lowSpec), -1);
    EXPECT_EQ(RealOf(global.tabletButtonAdjustx), 7);
}

TEST_F(InitializeTest, ResetDoesAllButTheResize)
{
    Initialize();
    // A size that no start asks for, so finding it again after the reset proves that the surface
    // was left alone.
    surface_resize(global.application_surface, 200, 100);
    ExpectApplicationSurface(200, 100);
    global.gameTime = 999;
    global.bgm = 195;
    global.hardMode = 1;
    // Calls the script directly, because Initialize would set initTimes back to 0 and turn the
    // reset into a first start.
    EXPECT_EQ(RealOf(scrInitialize()), 0);
    EXPECT_EQ(RealOf(global.initTimes), 2);
    ExpectApplicationSurface(200, 100);
    EXPECT_EQ(RealOf(global.gameTime), 0);
    EXPECT_EQ(RealOf(global.bgm), 193);
    EXPECT_EQ(RealOf(global.hardMode), -1);
    ExpectWindowAskedFor(760, 568);
}

TEST_F(InitializeTest, OlderLoaders)
{
    Initialize();
    std::filesystem::remove(SaveFile());
    // Initialize has just asked for the same 760 x 568, so the request is cleared to let the check
    // below see script129's own.
    g_DisplayRequestWidth = g_DisplayRequestHeight = -1;
    EXPECT_EQ(RealOf(script129()), 0);
    EXPECT_EQ(RealOf(window_get_fullscreen()), 1) << "script129's full-screen default is on";
    ExpectWindowAskedFor(760, 568);
    EXPECT_EQ(RealOf(of.alarm(caller->m_id)[8]), 2) << "the controller's alarm 8";
    EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "script129 writes nothing";
    window_set_fullscreen(false);

    global.disp4x3 = 1;
    // script128 runs while the caller still has the file open, so the value written on the next
    // line is there for it to read. Setting the global to 1 beforehand makes the change to 0
    // visible.
    ini_open("save.ini");
    ini_write_real("option", "disp4x3", 0);
    EXPECT_EQ(RealOf(script128()), 0);
    ini_close();
    EXPECT_EQ(RealOf(global.disp4x3), 0);
    // Without the 4:3 layout the size is 160 x 284 times the scale of 2.
    ExpectWindowAskedFor(320, 568);
    EXPECT_EQ(RealOf(window_get_fullscreen()), 0);
    EXPECT_EQ(RealOf(global.fullscreenSet), -1);
}

TEST_F(InitializeTest, SleepWaitsOnTheClock)
{
    FakeClock& clock = harness->Clock();
    // The clock counts microseconds, and the wait may overrun by up to two of these steps. 30 ms
    // must take 30000 to 32000; zero and negative times count as no wait and may take 0 to 2000.
    clock.step = 1000;
    for (double ms : {30.0, 0.0, -5.0}) {
        const int64_t before = clock.now;
        EXPECT_EQ(RealOf(game::sleep(ms)), 0);
        const int64_t waited = clock.now - before;
        const int64_t asked = ms > 0 ? int64_t(ms) * 1000 : 0;
        EXPECT_GE(waited, asked) << ms;
        EXPECT_LE(waited, asked + 2 * clock.step) << ms;
    }
    EXPECT_EQ(RealOf(script123()), 0);
    EXPECT_EQ(RealOf(script124()), 0);
    EXPECT_EQ(RealOf(script125()), 0);
}

} // namespace
