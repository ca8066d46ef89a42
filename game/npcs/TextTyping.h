// The typing machine of the text box and the choice box: a page typed one character a tick,
// shown whole on a press, turned on a later one, drawn in the frame at the top of the view.
// The two boxes differ only in their page rule.
#pragma once

#include "GameNames.h"

namespace game {

struct PageRule {
    int32_t turnSkip;   // characters a page turn skips: the "\" and those after it
    bool newlineBreaks; // a carriage return and the character after it show as "#"
};

// Moves the next character of the text onto the shown page; false at a page's end or the
// text's.
inline bool TypeNextCharacter(const PageRule& rule)
{
    const Value next = string_char_at(self.textString, self.inputTextAt + 1);
    if (next == "\\" || !(self.inputTextAt < self.textLength)) return false;
    self.inputTextAt += 1;
    if (rule.newlineBreaks && next == global.newline) {
        self.inputTextAt += 1;
        self.drawText = self.drawText + "#";
    } else {
        self.drawText = self.drawText + next;
    }
    return true;
}

// The typing alarm's tick.
inline void TypeTick(const PageRule& rule)
{
    if (TypeNextCharacter(rule)) {
        alarm[0] = self.textAmtTimer;
    } else {
        self.nextPageOk = 1;
    }
}

// The rest of the page at once; the typing alarm, still running, marks the page complete at
// its next tick.
inline void CompletePage(const PageRule& rule)
{
    while (TypeNextCharacter(rule)) {
    }
}

inline void TurnPage(const PageRule& rule)
{
    self.inputTextAt += rule.turnSkip;
    self.drawText = "";
    self.nextPageOk = 0;
    self.textAmtTimer = 1;
    alarm[0] = self.textAmtTimer;
}

inline void TypingCreate()
{
    self.textLength = string_length(self.textString);
    self.inputTextAt = 0;
    self.drawText = "";
    self.textAmtTimer = 1;
    self.nextPageOk = 0;
    self.returnToSender = -1;
    alarm[0] = self.textAmtTimer;
}

inline void DrawTextFrame()
{
    self.textboxx = __view_get(0, 0);
    self.textboxy = __view_get(1, 0) + 58;
    draw_sprite(705, 0, self.textboxx, self.textboxy);
    draw_set_colour(c_white);
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
    draw_text(self.textboxx + 6, self.textboxy + 6, string_hash_to_newline(self.drawText));
}

} // namespace game
