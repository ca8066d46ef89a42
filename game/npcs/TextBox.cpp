// The text box: a speaker's text typed page by page at the top of the view; the press after
// its last page tells the speaker (`textOver`) and closes it.
#include "game/npcs/TextTyping.h"

namespace game::text_box {

// A page turn skips the "\" and the carriage return and line feed after it.
constexpr PageRule kPages{3, true};

GAME_SCRIPT(scrTextBoxNormal)
{
    self.myTextBox = instance_create(0, 0, TextBox);
    of.textString(self.myTextBox) = arg(0);
    of.returnToSender(self.myTextBox) = id;
    WITH(self.myTextBox) self.textLength = string_length(self.textString);
    return 0;
}

GAME_EVENT_INHERITED(TextBox, PreCreate, 0)

GAME_EVENT(TextBox, Create, 0)
{
    self.textString = "you shouldn't\\be seeing this#???\\longer text\\yay yay yay\\hohoho";
    TypingCreate();
}

GAME_EVENT(TextBox, Alarm, 0)
{
    self.nexttxt = string_char_at(self.textString, self.inputTextAt + 1);
    TypeTick(kPages);
}

// A speaker gone before the box closes misses the news: the write to it is dropped.
GAME_EVENT(TextBox, Step, 0)
{
    if (!global.dUp) return;
    if (self.nextPageOk == 1 && self.inputTextAt < self.textLength) {
        TurnPage(kPages);
    } else if (self.nextPageOk == 1) {
        if (self.returnToSender != -1) of.textOver(self.returnToSender) = 1;
        instance_destroy();
    } else if (self.nextPageOk == 0) {
        CompletePage(kPages);
    }
}

GAME_EVENT(TextBox, Draw, 0) { DrawTextFrame(); }

} // namespace game::text_box
