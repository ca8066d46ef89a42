// DeathMenu: the game-over screen. It reveals the run's results row by row, counts the gem
// total up with a stop at every goal it passes (the draw event, RunSummary.cpp), then
// offers a retry, the play-style menu or the way back to the surface.
#include "RunMenus.h"

namespace game::run_menus {

namespace {
constexpr int32_t kRowCount = 7;
constexpr int32_t kFirstReveal = 45;
constexpr int32_t kRevealBase = 8;
constexpr int32_t kTimerRowPause = 30;
} // namespace

void StartTotals()
{
    self.fakeTotalGems = global.totalGems - global.gameGem;
    if (self.fakeTotalGems < 0) self.fakeTotalGems = 0;
    self.fakeTotalSep = self.fakeTotalGems;
}

void StartGoalsAndReveal()
{
    self.goalPassed = 0;
    self.goalNotif = 0;
    self.gr = 0;
    unlockGoalNum();
    // The sentinel past the last goal stops the walk; the bound keeps a total that no
    // cap has reached yet inside the table.
    while (self.gr < kLastGoal && self.tng[self.gr] <= self.fakeTotalGems) self.gr += 1;

    self.resultShown = -1;
    self.apTimer = kRevealBase;
    alarm[0] = kFirstReveal;
    self.sequenceOver = 0;
    self.popFrame = 0;
    self.rsMax = kRowCount - 1;
    for (int32_t k = 0; k <= self.rsMax; k++) {
        self.rs(k, 0) = 0;
        self.rs(k, 1) = 4;
    }

    self.powan = 0;
    self.powanMax = 1;
    self.wholePowan = 4;
    self.wholePowan2 = 2;
}

void Settle()
{
    if (self.powan < self.powanMax) self.powan += 0.4;
    self.wholePowan -= sign(self.wholePowan);
    self.wholePowan2 -= sign(self.wholePowan2);
    for (int32_t k = 0; k <= self.resultShown; k++) {
        self.rs(k, 0) = 1;
        if (self.rs(k, 1) > 0) self.rs(k, 1) -= 1;
    }
}

void DismissGoal()
{
    self.goalPassed = 0;
    self.goalNotif = 0;
    self.gr += 1;
    if (self.gr >= kLastGoal) global.unlockMax = 1;
}

void RevealNextRow()
{
    if (!(self.resultShown < self.rsMax)) return;
    self.resultShown += 1;
    self.apTimer += 2;
    alarm[0] = self.apTimer;
    // The run time's row waits longer before the gem block comes.
    if (self.resultShown == 4) alarm[0] = kTimerRowPause;
    soundPlayOL(kRevealSound, 90, 0, 1, "UI");
}

void NextNoticePhase()
{
    if (self.goalNotif == 1) {
        self.goalNotif = 2;
        alarm[1] = 15;
        soundPlayOL(kBannerSound, 90, 0, 1, "UI");
    } else if (self.goalNotif == 2) {
        self.goalNotif = 3;
        alarm[1] = 15;
    }
}

} // namespace game::run_menus

namespace game::death_menu {

constexpr int32_t kOpenSound = 319;
constexpr int32_t kCursorSound = 324;
constexpr int32_t kSkipLock = 20;

void MoveCursor(int32_t by)
{
    self.cursorAt += by;
    self.powan = 0;
    soundPlayOL(kCursorSound, 90, 0, 1, "UI");
}

GAME_EVENT_INHERITED(DeathMenu, PreCreate, 0)

GAME_EVENT(DeathMenu, Create, 0)
{
    self.cursorAt = 0;
    global.deathMenuShow = 1;
    soundPlayOL(kOpenSound, 90, 0, 1, "UI");

    self.inputDisable = 0;
    self.popped = 0;
    self.filling = 0;
    self.powanDesc = 0;
    self.powanText = 0;
    self.styleUnlockSpriteFrame = 0;
    self.progBarShow = 0;

    run_menus::StartTotals();
    run_menus::StartGoalsAndReveal();

    self.pauseText = langString("menuGameOver");
    self.pauseMenu[0] = langString("menuRetry");
    self.pauseMenu[1] = langString("menuStyleSelect");
    self.pauseMenu[2] = langString("menuSurface");
    self.maxedText = langString("menuMaxed");
    self.styleUnlockText = langString("menuStyleUnlock");
    self.paletteUnlockText = langString("menuPaletteUnlock");
    self.maxMenu = 2;
}

GAME_EVENT(DeathMenu, Alarm, 0) { run_menus::RevealNextRow(); }

GAME_EVENT(DeathMenu, Alarm, 1) { run_menus::NextNoticePhase(); }

GAME_EVENT(DeathMenu, Alarm, 2) { self.inputDisable = 0; }

GAME_EVENT(DeathMenu, Step, 1)
{
    run_menus::Settle();

    if (self.sequenceOver) {
        if (global.dRightPressed) MoveCursor(1);
        if (global.dLeftPressed) MoveCursor(-1);
        if (self.cursorAt > self.maxMenu) self.cursorAt = 0;
        if (self.cursorAt < 0) self.cursorAt = self.maxMenu;
    }

    if (self.rs(5, 0) && global.dUp) {
        if (self.goalPassed && self.goalNotif >= 3) run_menus::DismissGoal();
        if (self.sequenceOver && !self.inputDisable) {
            if (self.cursorAt == 0) {
                ResetPlayer();
                scrNextLevel(1);
            }
            if (self.cursorAt == 1) {
                ResetPlayer();
                room_goto(rmPlayMenu);
            }
            if (self.cursorAt >= 2) {
                ResetPlayer();
                BackToSurface();
            }
        }
    }

    // A confirm press during the sequence shows every row and keeps the choice locked a while.
    if (global.dUp && !self.sequenceOver) {
        if (self.resultShown < self.rsMax) self.resultShown = self.rsMax;
        self.inputDisable = 1;
        alarm[2] = kSkipLock;
    }
}

} // namespace game::death_menu
