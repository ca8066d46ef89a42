// What the option menus of the platforms share: the settings they toggle, each applied and
// saved at once, and their ways back to the pause menu.
#pragma once

#include "MenuPanel.h"

namespace game::options {

// The pause menu again, its cursor on its option item.
void BackToPauseMenu();

// "MUSIC: ON": the label, ": " and the value word.
Value Labelled(const Value& label, const Value& word);
// The music item names the music, not the flag: off while the no-music flag is true.
Value MusicText();
Value TimerText();

// The flags hold 1 or -1 and toggle by a sign change, so a 0 from a hand-edited save stays
// 0. Switching the music on restarts the track paused, to play when the game resumes; in
// the final area only once its boss fight has started.
void ToggleMusic();
void ToggleTimer();

void SaveReal(const char* section, const char* key, const Value& value);

} // namespace game::options
