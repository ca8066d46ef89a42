// The letter-by-letter line that the level title card and the module notice share: the
// letters in txtAt[i, 0] with a per-letter value in txtAt[i, 2], revealed by alarm 0,
// held, then dropped one by one from alarm 1 and removed by alarm 2.
#pragma once

#include "GameNames.h"

namespace game::letters {

// The letters of `text` into txtAt[1 .. txtLength, 0], each with `start` in column 2.
inline void Build(const Value& text, const Value& start)
{
    self.txtWidth = string_width(string_hash_to_newline(text));
    self.txtLength = string_length(text);
    self.txtShown = 1;
    for (self.i = 1; self.i <= self.txtLength; self.i += 1) {
        self.txtAt(self.i, 0) = string_char_at(text, self.i);
        self.txtAt(self.i, 2) = start;
    }
}

// Alarm 0: one more letter, or, with all shown, the hold. True when a letter came.
inline bool Reveal()
{
    if (self.txtShown < self.txtLength) {
        self.txtShown += 1;
        alarm[0] = self.txtApInterval;
        return true;
    }
    alarm[1] = self.txtRemainTime;
    return false;
}

// Alarm 1: the first letter starts to fall.
inline void StartExit()
{
    self.txtExit = 1;
    alarm[2] = self.txtExInterval;
}

// Alarm 2: one more letter falls, or, with all falling, the line goes.
inline void Exit()
{
    if (self.txtExit >= self.txtLength) {
        instance_destroy();
        return;
    }
    self.txtExit += 1;
    alarm[2] = self.txtExInterval;
}

inline void DrawLetter(const Value& i, const Value& dy)
{
    scrDrawBorderTextBlack(self.txtx + 8 * (i - 1), self.txty + dy, self.txtAt(i, 0));
}

// The falling letters: each that has started moves down to 5 and is drawn while at 3 or less.
inline void DrawExit()
{
    for (self.i = 1; self.i <= self.txtLength; self.i += 1) {
        if (self.i <= self.txtExit && self.txtAt(self.i, 2) <= 4) self.txtAt(self.i, 2) += 1;
        if (self.txtAt(self.i, 2) <= 3) DrawLetter(self.i, self.txtAt(self.i, 2));
    }
}

} // namespace game::letters
