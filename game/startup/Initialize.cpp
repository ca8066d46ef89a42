// scrInitialize: the whole game brought to its start state, at game start and at every
// full reset: platform flags, window and view sizes, option defaults, save.ini, language,
// audio set-up and the music and tile tables.
#include "GameNames.h"

namespace game::initialize {

// The legacy view variables view_wport and view_hport.
constexpr double kViewWport = 13;
constexpr double kViewHport = 14;

constexpr int32_t kDefaultFont = 0;
constexpr int32_t kQuietSound = 18;

const char kDashes[] = "----------------------------------------------";

struct LanguageName {
    const char* code;
    const char* name;
};
constexpr LanguageName kLanguageNames[] = {{"en", "english"}, {"ja", "japanese"}, {"fr", "french"},
                                           {"de", "german"},  {"it", "italian"},  {"es", "spanish"},
                                           {"pt", "portuguese"}, {"ru", "russian"}};

Value LanguageOfSystem()
{
    const Value code = os_get_language();
    for (const LanguageName& language : kLanguageNames)
        if (code == language.code) return language.name;
    return "english";
}

// The phones the game knows; the two iPads are tablets.
constexpr double kIosPhones[] = {device_ios_iphone, device_ios_iphone_retina, device_ios_iphone5, 5, 6,
                                 device_ios_unknown};

bool KnownIosPhone(const Value& device)
{
    for (double phone : kIosPhones)
        if (device == phone) return true;
    return false;
}

// Tall phone screens get a taller view; squat ones are laid out as tablets.
void FitIosScreen()
{
    const Value h = display_get_height();
    const Value w = display_get_width();
    const Value ratio = h / w;
    if (ratio > 2) {
        const double base = 1.775;
        const Value extra = 284 * (ratio - base) / base;
        global.g_hudYAdjustment = 11;
        global.g_hudYAdjustment_Upgrades = -15;
        global.g_buttonYAdjustment = -12;
        global.g_cameraHeight += extra;
        global.g_cameraHeight = floor(global.g_cameraHeight);
    } else if (ratio < 1.4) {
        global.isTablet = 1;
    }
}

void DetectPlatform()
{
    if (os_type == os_ios) {
        global.isMobile = 1;
        os_lock_orientation(true);
        const Value device = os_device;
        if (device == device_ios_ipad || device == device_ios_ipad_retina) {
            global.isTablet = 1;
        } else if (!KnownIosPhone(device)) {
            show_debug_message(kDashes);
            show_debug_message(Value("IOS Device not recognised") + string(device));
            show_debug_message(kDashes);
        }
        FitIosScreen();
        window_set_size(160, global.g_cameraHeight);
    } else if (os_type == os_android) {
        global.isMobile = 1;
        global.isAndroid = 1;
        if (os_device == device_tablet) {
            global.isTablet = 1;
            global.isAndroidTablet = 1;
        }
    }
}

GAME_SCRIPT(scrInitialize)
{
    global.initTimes += 1;
    display_set_gui_size(__view_get(kViewWport, 0) / 2, __view_get(kViewHport, 0) / 2);
    device_mouse_dbclick_enable(false);
    // The controller draws the application surface itself.
    application_surface_draw_enable(false);

    global.isTablet = 0;
    global.isMobile = 0;
    global.lowSpec = -1;
    global.isAndroid = 0;
    global.isAndroidTablet = 0;
    global.isPC = 0;
    // Off in the shipped game; the tool switch QUORVANE_DEBUG_SWITCH=1 turns it on from the
    // start, for the recorded runs that need the debug keys.
    global.debugMode = environment_get_variable("QUORVANE_DEBUG_SWITCH") == "1" ? 1 : 0;
    global.showSplash = 0;
    self.iosGamepad = -1;
    global.tabletButtonAdjustx = 20;
    global.g_cameraHeight = 284;
    global.g_buttonYAdjustment = 0;
    global.g_hudYAdjustment = 0;
    global.g_hudYAdjustment_Upgrades = 0;
    DetectPlatform();
    if (!global.isMobile && !global.isTablet) global.isPC = 1;

    global.disp4x3 = -1;
    if (global.isTablet) global.disp4x3 = 1;
    global.pcDispScale = 1;
    global.windowWidth = 380 * global.pcDispScale;
    global.windowHeight = global.g_cameraHeight * global.pcDispScale;
    global.pcbg[0] = 412;
    global.pcbg[1] = 411;
    global.pcbg[2] = 409;
    global.pcbg[3] = 410;
    global.pcbgNum = 0;
    global.pcbgMax = 3;
    if (global.isPC) {
        global.disp4x3 = 1;
        global.pcDispScale = 2;
        global.windowWidth = 380 * global.pcDispScale;
        global.windowHeight = global.g_cameraHeight * global.pcDispScale;
        global.fullscreenSet = -1;
        global.pcVsync = -1;
    }

    steamAchInit();
    // The trophy masks last the program's run: a reset announces no trophy again.
    if (global.initTimes == 1) {
        global.g_trophyUnlocked = 0;
        global.g_trophyNotified = 0;
        global.g_saveDuringGameplayThisFrame = 0;
    }
    scrControlInit();
    scrGlobalStuff();
    scrPlayerRecord();
    scrLoadSave();
    scrShaderListInit();
    unlockInit();

    if (global.globalLanguage == "none") global.globalLanguage = LanguageOfSystem();
    draw_set_font(kDefaultFont);
    audio_sound_gain(kQuietSound, 0.5, 0);
    if (!global.hardUnlocked) global.hardMode = -1;
    if (global.languageJp == 100) global.languageJp = os_get_language() == "ja" ? 1 : 0;

    scrUpgrades();
    soundInitialize();
    audio_stop_all();
    randomize();
    audio_group_load(1);
    audio_group_load(2);
    // Resets keep the surface as the first start sized it.
    if (global.initTimes == 1) surface_resize(application_surface, 160, global.g_cameraHeight);
    audio_channel_num(32);
    gamepad_set_axis_deadzone(0, 0.65);
    self.gemStreakLowNotif = 0;

    global.bgm = 193;
    global.bgmOn = 0;
    global.firstBoot = 0;
    audio_sound_gain(global.bgm, 1, 0);

    global.levelTile[0] = 76;
    global.levelTile[1] = 51;
    global.levelTile[2] = 74;
    global.levelTile[3] = 72;
    global.levelTile[4] = 70;
    global.levelTile[5] = 55;
    global.wallTile = global.levelTile[0];
    global.areaBgm[1] = 194;
    global.areaBgm[2] = 195;
    global.areaBgm[3] = 196;
    global.areaBgm[4] = 197;
    global.areaBgm[5] = 198;

    global.padUp = 0;
    global.padUpHeld = 0;
    global.padUpRel = 0;
    global.padCancel = 0;
    global.padLeft = 0;
    self.padLeftPressed = 0;
    global.padRight = 0;
    self.padRightPressed = 0;
    global.isPaused = 0;
    global.builderPoint = 0;

    scrPlayerGlobalStat();
    scrPlayerLevelCurve();
    scrTouchButtonsCreation();
    bStatInitialize();
    return 0;
}

} // namespace game::initialize
