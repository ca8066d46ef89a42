// EndMenu: the screen after the final boss, the death menu's twin. It saves the run itself,
// announces hard mode when this clear unlocks it, and its single choice hides the menu for
// a while before the run is reset and a surface room follows.
#include "RunMenus.h"

namespace game::end_menu {

constexpr int32_t kOpenSound = 336;
constexpr int32_t kLeaveDelay = 120;

GAME_EVENT_INHERITED(EndMenu, PreCreate, 0)

GAME_EVENT(EndMenu, Create, 0)
{
    saveStats();
    self.cursorAt = 0;
    soundPlayOL(kOpenSound, 90, 0, 1, "UI");

    self.popped = 0;
    self.filling = 0;
    // saveStats writes the flag to the save file only: the notice is due when this clear
    // is the one that unlocks hard mode.
    self.hardUnlockNotif = 0;
    if (!global.hardUnlocked) self.hardUnlockNotif = 1;
    self.styleUnlockSpriteFrame = 0;
    self.powanDesc = 0;
    self.powanText = 0;
    self.progBarShow = 0;

    run_menus::StartTotals();
    self.drawStuff = 1;
    run_menus::StartGoalsAndReveal();

    self.pauseText = langString("menuCongrats");
    self.pauseMenu[0] = langString("menuEnd");
    self.hardUnlockText = langString("menuHardUnlock");
    self.maxedText = langString("menuMaxed");
    self.styleUnlockText = langString("menuStyleUnlock");
    self.paletteUnlockText = langString("menuPaletteUnlock");
    self.maxMenu = 0;
}

GAME_EVENT(EndMenu, Alarm, 0) { run_menus::RevealNextRow(); }

GAME_EVENT(EndMenu, Alarm, 1) { run_menus::NextNoticePhase(); }

GAME_EVENT(EndMenu, Alarm, 2)
{
    ResetPlayer();
    BackToSurface();
}

GAME_EVENT(EndMenu, Step, 1)
{
    run_menus::Settle();

    // With one choice the cursor stays; a press only restarts the choice's pop.
    if (global.dRightPressed) {
        self.cursorAt += 1;
        self.powan = 0;
    }
    if (global.dLeftPressed) {
        self.cursorAt -= 1;
        self.powan = 0;
    }
    if (self.cursorAt > self.maxMenu) self.cursorAt = 0;
    if (self.cursorAt < 0) self.cursorAt = self.maxMenu;

    if (!(self.rs(6, 0) && global.dUp)) return;
    if (self.goalPassed) {
        if (self.goalNotif >= 3) run_menus::DismissGoal();
    } else if (self.sequenceOver) {
        if (self.cursorAt == 0 && self.drawStuff == 1) {
            self.drawStuff = 0;
            alarm[2] = kLeaveDelay;
        }
    } else if (self.hardUnlockNotif == 2) {
        self.hardUnlockNotif = 0;
    }
}

} // namespace game::end_menu
