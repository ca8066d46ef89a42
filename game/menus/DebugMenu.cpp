// DebugMenu, the tester's shortcuts in debug mode: heal, hard mode unlocked, the next area,
// the upgrade screen, gems, the saved statistics reset and the ending.
#include "MenuPanel.h"

namespace game::debug_menu {

constexpr int32_t kDebugSound = 167;
constexpr double kGemGain = 10000;
constexpr double kLastArea = 5;
constexpr double kCreditDelay = 20;

enum Item { kBack, kHeal, kUnlockHard, kNextArea, kUpgrade, kGain, kResetStats, kCredit };
constexpr const char* kTexts[] = {"back",    "heal 1",     "unlock hard", "next area",
                                  "upgrade", "gain 10000", "reset stats", "credit"};

// What a reset writes; every other key of the save stays.
struct SavedStat {
    const char* section;
    const char* key;
    double value;
};
constexpr SavedStat kStatsAfterReset[] = {
    {"stats", "gems", 0},
    {"stats", "recordRunGem", 0},
    {"stats", "recordMaxCombo", 0},
    {"stats", "recordFastestGame", -1},
    {"stats", "recordFastestGameHard", -1},
    {"stats", "recordFurthestReached", 0},
    {"stats", "hardUnlocked", -1},
    {"option", "hardMode", -1},
};

void DebugSound() { soundPlay(kDebugSound, 10, 0, 1); }

void GainGems()
{
    self.getAmount = kGemGain;
    global.currency += self.getAmount;
    global.gameGem += self.getAmount;
    global.gemStreak += self.getAmount;
    global.gemStreakTimer = global.gemStreakTimerStart;
    WITH(objControlerN) self.gemStreakAscend = 0;
    ini_open("save.ini");
    global.totalGems += self.getAmount;
    ini_write_real("stats", "gems", global.totalGems);
    ini_close();
    DebugSound();
}

void ResetStats()
{
    global.totalGems = 0;
    ini_open("save.ini");
    for (const SavedStat& stat : kStatsAfterReset) ini_write_real(stat.section, stat.key, stat.value);
    ini_close();
    DebugSound();
    ResetPlayer();
    BackToSurface();
}

void Act()
{
    if (self.cursorAt == kBack) {
        const Value menu = instance_create(0, 0, objPauseMenu);
        of.cursorAt(menu) = 4;
        instance_destroy();
    } else if (self.cursorAt == kHeal) {
        DebugSound();
        gainHp(1);
    } else if (self.cursorAt == kUnlockHard) {
        DebugSound();
        global.hardUnlocked = 1;
        ini_open("save.ini");
        ini_write_real("stats", "hardUnlocked", global.hardUnlocked);
        ini_close();
    } else if (self.cursorAt == kNextArea) {
        // The last area has no next one: the run stays where it is, still paused.
        if (global.area < kLastArea) {
            global.pauseInput = 1;
            scrNextLevel(global.area + 1);
        }
    } else if (self.cursorAt == kUpgrade) {
        global.pauseInput = 1;
        room_goto(rmResult);
        global.isPaused = 0;
    } else if (self.cursorAt == kGain) {
        GainGems();
    } else if (self.cursorAt == kResetStats) {
        ResetStats();
    } else if (self.cursorAt == kCredit) {
        global.pauseInput = 1;
        of.alarm(objControlerN)[5] = kCreditDelay;
    }
}

GAME_EVENT_INHERITED(DebugMenu, PreCreate, 0)

GAME_EVENT(DebugMenu, Create, 0)
{
    panel::Create();
    self.pauseText = "DEBUG";
    for (int32_t i = 0; i <= kCredit; i++) self.pauseMenu[i] = kTexts[i];
    self.maxMenu = kCredit;
}

// The cursor moves silently and there is no cancel.
GAME_EVENT(DebugMenu, Step, 1)
{
    panel::Slide();
    panel::MoveCursor(false);
    panel::Wrap();
    if (global.dUp) Act();
    panel::CloseWhenUnpaused();
}

GAME_EVENT(DebugMenu, Draw, 0) { panel::Draw(4); }

} // namespace game::debug_menu
