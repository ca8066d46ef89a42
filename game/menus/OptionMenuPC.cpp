// OptionMenuPC, the desktop option menu: music, timer, master volume, display and language.
#include "OptionMenus.h"

namespace game::option_menu_pc {

enum Item { kBack, kMusic, kTimer, kVolume, kDisplay, kLanguage };

// The gain in tenths, 0 to 10.
void ShowValues()
{
    self.pauseMenu[kMusic] = options::MusicText();
    self.pauseMenu[kTimer] = options::TimerText();
    self.pauseMenu[kVolume] = options::Labelled(self.volumeText, string(round(global.masterGain * 10)));
}

GAME_EVENT_INHERITED(OptionMenuPC, PreCreate, 0)

GAME_EVENT(OptionMenuPC, Create, 0)
{
    options::CreateItems(kTimer, kLanguage);
    self.pauseMenu[kVolume] = langString("menuVolume");
    self.pauseMenu[kDisplay] = langString("menuDisplay");
    self.volumeText = langString("menuVolume");
    ShowValues();
}

GAME_EVENT(OptionMenuPC, Step, 1)
{
    panel::StepHead();
    if (global.dUp) {
        if (self.cursorAt == kBack) {
            options::ConfirmBack();
        } else {
            panel::PlaySound(panel::kConfirmSound);
        }
        if (self.cursorAt == kMusic) options::ToggleMusic();
        if (self.cursorAt == kTimer) options::ToggleTimer();
        if (self.cursorAt == kVolume) {
            // The steps down from 1 leave a rounding remainder next to 0 that the tolerant
            // comparison counts as 0, so the number runs 10 ... 0 before wrapping.
            global.masterGain = global.masterGain - 0.1;
            if (global.masterGain < 0) global.masterGain = 1;
            audio_master_gain(global.masterGain);
            options::SaveReal("option", "masterGain", global.masterGain);
            panel::PlaySound(panel::kConfirmSound);
        }
        if (self.cursorAt == kDisplay) {
            instance_create(0, 0, DisplayMenu);
            instance_destroy();
        }
        if (self.cursorAt == kLanguage) {
            instance_create(0, 0, LanguageMenu);
            instance_destroy();
        }
        ShowValues();
        // A cancel in the same step would open a second pause menu.
        global.padCancel = 0;
    }
    options::CancelOrClose();
}

GAME_EVENT(OptionMenuPC, Draw, 0) { panel::Draw(); }

} // namespace game::option_menu_pc
