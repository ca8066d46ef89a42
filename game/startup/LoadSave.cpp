// save.ini read into the game's globals: scrLoadSave, which every initialisation runs,
// and the two older loaders script128 and script129, which nothing calls.
#include "GameNames.h"

#include <algorithm>
#include <cmath>

namespace game::load_save {

// The highest border picture (global.pcbgMax), palette and play style, and the window
// scales the display menu offers.
constexpr double kHighestBorder = 3;
constexpr double kHighestPalette = 37;
constexpr double kHighestStyle = 4;
constexpr double kSmallestScale = 1;
constexpr double kLargestScale = 3.5;

// save.ini can be edited by hand: a value that later code takes as an array index or a
// window scale is brought into its range, an index also to a whole number; one already
// in range stays as stored.
Value SavedIndex(const Value& stored, double highest) { return std::clamp(std::floor(stored.Real()), 0.0, highest); }
Value SavedScale(const Value& stored) { return std::clamp(stored.Real(), kSmallestScale, kLargestScale); }

// Android phones of different shapes put the touch buttons at different offsets.
void MeasureAndroidDisplay()
{
    self.devWidth = display_get_width();
    self.devHeight = display_get_height();
    self.devRatio = floor(self.devHeight / self.devWidth * 10);
    const struct {
        double ratio, offset;
    } offsets[] = {{17, 20}, {16, 14}, {15, 8}, {14, 2}, {13, -4}};
    global.tabletButtonAdjustx = 20;
    for (const auto& o : offsets)
        if (self.devRatio == o.ratio) global.tabletButtonAdjustx = o.offset;
}

// What scrLoadSave and script129 read alike, from the opened file up to the touch buttons.
void ReadCommonKeys()
{
    ini_open("save.ini");
    global.totalGems = ini_read_real("stats", "gems", 0);
    global.playStyle = SavedIndex(ini_read_real("stats", "style", 0), kHighestStyle);
    global.languageJp = ini_read_real("stats", "jp", 100);
    global.shaderType = SavedIndex(ini_read_real("stats", "shader", 0), kHighestPalette);
    global.noBgm = ini_read_real("stats", "nobgm", -1);
    global.hardUnlocked = ini_read_real("stats", "hardUnlocked", -1);
    global.recordFurthestReached = ini_read_real("stats", "recordFurthestReached", 0);
    global.recordMaxGemsSingleRun = ini_read_real("stats", "recordRunGem", 0);
    global.recordMaxCombo = ini_read_real("stats", "recordMaxCombo", 0);
    global.recordFastestGame = ini_read_real("stats", "recordFastestGame", -1);
    global.recordFastestGameHard = ini_read_real("stats", "recordFastestGameHard", -1);

    global.masterGain = ini_read_real("option", "masterGain", 0.6);
    audio_master_gain(global.masterGain);
    global.globalLanguage = ini_read_string("option", "globalLanguage", "none");
    global.lowSpec = ini_read_real("option", "lowSpec", global.isAndroid ? 1 : -1);
    if (global.isPC) global.lowSpec = -1;
    if (global.isAndroid) MeasureAndroidDisplay();
    global.tabletButtonAdjustx = ini_read_real("option", "tabletButtonAdjustx", global.tabletButtonAdjustx);
    global.hardMode = ini_read_real("option", "hardMode", -1);
    global.showTimer = ini_read_real("option", "showtimer", -1);
    const bool desktop = os_type == os_windows || os_type == os_uwp;
    global.touchButtonShow = ini_read_real("option", "touchShow", desktop ? -1 : 1);
}

// 0 the 4:3 layout, 1 portrait, 2 and 3 landscape 16:9; any other value keeps the layout.
void LayOutWindow()
{
    const Value s = global.pcDispScale;
    if (global.tateRotation == 0) {
        global.disp4x3 = 1;
        global.windowWidth = 380 * s;
        global.windowHeight = 284 * s;
    } else if (global.tateRotation == 1) {
        global.disp4x3 = -1;
        global.windowWidth = 160 * s;
        global.windowHeight = 284 * s;
    } else if (global.tateRotation == 2 || global.tateRotation == 3) {
        global.disp4x3 = -1;
        global.windowWidth = 284 * s;
        global.windowHeight = 160 * s;
    }
    window_set_size(global.windowWidth, global.windowHeight);
}

// The first start after the update that added "fullscreenreset" leaves full screen once.
void ResetFullscreenOnce()
{
    if (!self.firstBootAfterUpdate171002) return;
    global.fullscreenSet = -1;
    ini_write_real("option", "fullscreenreset", -1);
    ini_write_real("option", "fullscreenSet", -1);
}

GAME_SCRIPT(scrLoadSave)
{
    ReadCommonKeys();
    if (global.isPC) {
        self.firstBootAfterUpdate171002 = ini_read_real("option", "fullscreenreset", 1);
        global.disp4x3 = ini_read_real("option", "disp4x3", 1);
        global.pcDispScale = SavedScale(ini_read_real("option", "pcDispScale", 2));
        global.pcbgNum = SavedIndex(ini_read_real("option", "pcbgNum", 0), kHighestBorder);
        global.tateRotation = ini_read_real("option", "taterotation", 0);
        global.pcVsync = ini_read_real("option", "vsync", -1);
        global.touchButtonShow = 0;
        LayOutWindow();
        global.fullscreenSet = ini_read_real("option", "fullscreenSet", -1);
        ResetFullscreenOnce();
        if (global.fullscreenSet) window_set_fullscreen(true);
        if (global.initTimes == 1) display_reset(0, global.pcVsync);
    }
    ini_close();
    return 0;
}

// Reads from the INI file its caller opened.
GAME_SCRIPT(script128)
{
    if (!global.isPC) return 0;
    self.firstBootAfterUpdate171002 = ini_read_real("option", "fullscreenreset", 1);
    global.disp4x3 = ini_read_real("option", "disp4x3", 1);
    global.pcDispScale = SavedScale(ini_read_real("option", "pcDispScale", 2));
    global.pcbgNum = SavedIndex(ini_read_real("option", "pcbgNum", 0), kHighestBorder);
    global.fullscreenSet = ini_read_real("option", "fullscreenSet", -1);
    ResetFullscreenOnce();
    global.touchButtonShow = 0;
    if (global.disp4x3) {
        global.windowWidth = 380 * global.pcDispScale;
        global.windowHeight = 284 * global.pcDispScale;
    } else {
        global.windowWidth = 160 * global.pcDispScale;
        global.windowHeight = 284 * global.pcDispScale;
    }
    window_set_size(global.windowWidth, global.windowHeight);
    if (global.fullscreenSet) window_set_fullscreen(true);
    return 0;
}

GAME_SCRIPT(script129)
{
    ReadCommonKeys();
    if (global.isPC) {
        global.disp4x3 = ini_read_real("option", "disp4x3", 1);
        global.pcDispScale = SavedScale(ini_read_real("option", "pcDispScale", 2));
        global.pcbgNum = SavedIndex(ini_read_real("option", "pcbgNum", 0), kHighestBorder);
        global.fullscreenSet = ini_read_real("option", "fullscreenSet", 1);
        global.tateRotation = ini_read_real("option", "taterotation", 0);
        global.touchButtonShow = 0;
        LayOutWindow();
        of.alarm(objControlerN)[8] = 2;
        if (global.fullscreenSet) window_set_fullscreen(true);
        window_set_position(display_get_width() / 2 - global.windowWidth / 2,
                            display_get_height() / 2 - global.windowHeight / 2);
    }
    ini_close();
    return 0;
}

} // namespace game::load_save
