// ButtonAdjustMenu, the touch-button adjustment menu: left and right move the touch
// buttons' inset in steps of 2, shown under the instruction; confirm saves it, cancel
// keeps it only until the game ends.
#include "OptionMenus.h"

namespace game::button_adjust_menu {

constexpr double kInsetStep = 2;
constexpr double kMostInset = 50;

// The touch-button menu again, on its adjustment item.
void BackToButtonMenu()
{
    const Value menu = instance_create(0, 0, ButtonMenu);
    of.cursorAt(menu) = 2;
    instance_destroy();
}

GAME_EVENT_INHERITED(ButtonAdjustMenu, PreCreate, 0)

GAME_EVENT(ButtonAdjustMenu, Create, 0)
{
    panel::Create();
    self.pauseText = langString("menuAdjustInst");
    self.pauseMenu[0] = langString("menuBack");
    self.maxMenu = 0;
}

GAME_EVENT(ButtonAdjustMenu, Step, 1)
{
    panel::Slide();
    // Only the step up is bounded: from an odd value it passes the bound once.
    if (global.dRightPressed && global.tabletButtonAdjustx < kMostInset) global.tabletButtonAdjustx += kInsetStep;
    if (global.dLeftPressed) global.tabletButtonAdjustx -= kInsetStep;
    panel::MoveCursor();
    panel::Wrap();
    if (global.dUp) {
        options::SaveReal("option", "tabletButtonAdjustx", global.tabletButtonAdjustx);
        BackToButtonMenu();
        panel::PlaySound(panel::kBackSound);
        // A cancel in the same step would open a second touch-button menu.
        global.padCancel = 0;
    }
    if (global.padCancel) BackToButtonMenu();
    panel::CloseWhenUnpaused();
}

GAME_EVENT(ButtonAdjustMenu, Draw, 0)
{
    panel::DrawBand(90);
    panel::DrawTitle(self.vy + 72 + self.wholePowan, self.pauseText + "##" + string(global.tabletButtonAdjustx));
    panel::DrawItems(68, 64);
}

} // namespace game::button_adjust_menu
