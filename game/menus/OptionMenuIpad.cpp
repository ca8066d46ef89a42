// OptionMenuIpad, the tablet option menu: the default option menu's items with the
// low-spec switch before the language; and the six items that the Android menu shares.
#include "OptionMenus.h"

namespace game::option_menu_ipad {

GAME_EVENT_INHERITED(OptionMenuIpad, PreCreate, 0)

GAME_EVENT(OptionMenuIpad, Create, 0) { options::tablet::Create(false); }

GAME_EVENT(OptionMenuIpad, Step, 1)
{
    panel::StepHead();
    if (global.dUp) {
        if (self.cursorAt == options::tablet::kButtons) {
            options::ToggleTouchButtons();
            panel::PlaySound(panel::kConfirmSound);
        } else {
            options::tablet::Confirm();
        }
        options::tablet::ShowValues();
        self.pauseMenu[options::tablet::kButtons] = options::TouchButtonsText();
        // A cancel in the same step would open a second pause menu.
        global.padCancel = 0;
    }
    options::CancelOrClose();
}

GAME_EVENT(OptionMenuIpad, Draw, 0) { panel::Draw(); }

} // namespace game::option_menu_ipad

namespace game::options::tablet {

void Create(bool buttonsOpenMenu)
{
    CreateItems(kTimer, kLanguage);
    self.pauseMenu[kButtons] = langString("menuButtons");
    self.pauseMenu[kLowSpec] = langString("menuLowSpec");
    self.buttonsText = langString("menuButtons");
    self.lowSpecText = langString("menuLowSpec");
    ShowValues();
    if (!buttonsOpenMenu) self.pauseMenu[kButtons] = TouchButtonsText();
}

void Confirm()
{
    if (self.cursorAt == kBack) {
        ConfirmBack();
    } else if (self.cursorAt == kMusic) {
        ToggleMusic();
        panel::PlaySound(panel::kConfirmSound);
    } else if (self.cursorAt == kTimer) {
        ToggleTimer();
        panel::PlaySound(panel::kConfirmSound);
    } else if (self.cursorAt == kLowSpec) {
        ToggleLowSpec();
        panel::PlaySound(panel::kConfirmSound);
    } else if (self.cursorAt == kLanguage) {
        instance_create(0, 0, LanguageMenu);
        instance_destroy();
        panel::PlaySound(panel::kConfirmSound);
    }
}

void ShowValues()
{
    self.pauseMenu[kMusic] = MusicText();
    self.pauseMenu[kTimer] = TimerText();
    self.pauseMenu[kLowSpec] = LowSpecText();
}

} // namespace game::options::tablet
