// ButtonMenu, the touch-button menu of Android tablets: the touch buttons shown or hidden,
// and the way to the menu that moves them.
#include "OptionMenus.h"

namespace game::button_menu {

enum Item { kBack, kButtons, kAdjust };

// The Android option menu again, on its touch-button item.
void BackToOptionMenu()
{
    const Value menu = instance_create(0, 0, OptionMenuAndroid);
    of.cursorAt(menu) = 2;
    instance_destroy();
}

GAME_EVENT_INHERITED(ButtonMenu, PreCreate, 0)

GAME_EVENT(ButtonMenu, Create, 0)
{
    panel::Create();
    self.pauseText = langString("menuButtons");
    self.pauseMenu[kBack] = langString("menuBack");
    self.pauseMenu[kAdjust] = langString("menuAdjust");
    self.buttonsText = langString("menuButtons");
    self.onText = langString("menuOn");
    self.offText = langString("menuOff");
    self.pauseMenu[kButtons] = options::TouchButtonsText();
    self.maxMenu = kAdjust;
}

GAME_EVENT(ButtonMenu, Step, 1)
{
    panel::StepHead();
    if (global.dUp) {
        if (self.cursorAt == kBack) {
            BackToOptionMenu();
            panel::PlaySound(panel::kBackSound);
        } else if (self.cursorAt == kButtons) {
            options::ToggleTouchButtons();
            panel::PlaySound(panel::kConfirmSound);
        } else if (self.cursorAt == kAdjust) {
            const Value menu = instance_create(0, 0, ButtonAdjustMenu);
            of.cursorAt(menu) = 2;
            instance_destroy();
            panel::PlaySound(panel::kConfirmSound);
        }
        self.pauseMenu[kButtons] = options::TouchButtonsText();
        // A cancel in the same step would open a second option menu.
        global.padCancel = 0;
    }
    if (global.padCancel) BackToOptionMenu();
    panel::CloseWhenUnpaused();
}

GAME_EVENT(ButtonMenu, Draw, 0)
{
    panel::DrawBand(90);
    panel::DrawTitle(self.vy + 72 + self.wholePowan);
    panel::DrawItems(28, 32);
}

} // namespace game::button_menu
