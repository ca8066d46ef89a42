// What the option menus of the platforms share: the settings they toggle, each applied and
// saved at once, and their ways back to the pause menu.
#pragma once

#include "MenuPanel.h"

namespace game::options {

// The pause menu again, its cursor on its option item.
void BackToPauseMenu();
// The back item's confirm: the pause menu again in place of this menu, with the back sound.
void ConfirmBack();

// The panel titled as an option menu, its back, music, timer and language items named in
// the language now chosen (back first, music second, language last), and the labels and
// value words that the music and timer items are made of.
void CreateItems(int32_t timer, int32_t language);

// "MUSIC: ON": the label, ": " and the value word.
Value Labelled(const Value& label, const Value& word);
// The music item names the music, not the flag: off while the no-music flag is true.
Value MusicText();
Value TimerText();
Value TouchButtonsText();
Value LowSpecText();

// The flags hold 1 or -1 and toggle by a sign change, so a 0 from a hand-edited save stays
// 0. Switching the music on restarts the track paused, to play when the game resumes; in
// the final area only once its boss fight has started.
void ToggleMusic();
void ToggleTimer();
void ToggleLowSpec();
// The pause picture is cleared too, so that it shows the buttons as they are now.
void ToggleTouchButtons();

void SaveReal(const char* section, const char* key, const Value& value);

// The cancel back to the pause menu, then the close check that ends every option menu's step.
void CancelOrClose();

// The six items of the tablet menu, which the Android menu shares: the default menu's with
// the low-spec switch before the language.
namespace tablet {
enum Item { kBack, kMusic, kButtons, kTimer, kLowSpec, kLanguage };

// The texts in the language now chosen; the touch-button item shows its value word
// unless it opens a menu of its own (`buttonsOpenMenu`).
void Create(bool buttonsOpenMenu);
// A confirm on any item but the touch buttons, with its sound.
void Confirm();
// The value words of the music, timer and low-spec items.
void ShowValues();
} // namespace tablet

} // namespace game::options
