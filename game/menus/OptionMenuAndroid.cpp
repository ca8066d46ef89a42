// OptionMenuAndroid, the Android option menu: the tablet menu's items, whose touch-button
// item opens the touch-button menu on an Android tablet.
#include "OptionMenus.h"

namespace game::option_menu_android {

GAME_EVENT_INHERITED(OptionMenuAndroid, PreCreate, 0)

GAME_EVENT(OptionMenuAndroid, Create, 0) { options::tablet::Create(bool(global.isAndroidTablet)); }

GAME_EVENT(OptionMenuAndroid, Step, 1)
{
    panel::StepHead();
    if (global.dUp) {
        if (self.cursorAt == options::tablet::kButtons) {
            if (global.isAndroidTablet) {
                instance_create(0, 0, ButtonMenu);
                instance_destroy();
            } else {
                options::ToggleTouchButtons();
                self.pauseMenu[options::tablet::kButtons] = options::TouchButtonsText();
            }
            panel::PlaySound(panel::kConfirmSound);
        } else {
            options::tablet::Confirm();
        }
        options::tablet::ShowValues();
        // A cancel in the same step would open a second pause menu.
        global.padCancel = 0;
    }
    options::CancelOrClose();
}

GAME_EVENT(OptionMenuAndroid, Draw, 0) { panel::Draw(); }

} // namespace game::option_menu_android
