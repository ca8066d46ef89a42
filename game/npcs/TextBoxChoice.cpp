// The choice box: a question typed as the text box types it, then two answers side by side
// with a cursor; the press on an answer writes its index into the speaker's `choice`.
#include "game/npcs/TextTyping.h"

namespace game::text_box_choice {

// A page turn skips the "\" alone; a question breaks its lines with "#".
constexpr PageRule kPages{1, false};

GAME_SCRIPT(scrTextBoxChoice)
{
    self.myTextBox = instance_create(0, 0, TextBoxChoice);
    of.textString(self.myTextBox) = arg(0);
    of.choiceOption(self.myTextBox)[0] = arg(1);
    of.choiceOption(self.myTextBox)[1] = arg(2);
    of.decisionNumber(self.myTextBox) = arg(3);
    of.returnToSender(self.myTextBox) = arg(4) != 0 ? arg(4) : Value(id);
    WITH(self.myTextBox) self.textLength = string_length(self.textString);
    return 0;
}

GAME_EVENT_INHERITED(TextBoxChoice, PreCreate, 0)

GAME_EVENT(TextBoxChoice, Create, 0)
{
    self.textString = "Here is a question\\answer?";
    self.choiceOption[0] = "yes";
    self.choiceOption[1] = "no";
    TypingCreate();
    self.showChoice = 0;
    self.cursorAt = 0;
    self.decisionNumber = 0;
}

GAME_EVENT(TextBoxChoice, Alarm, 0) { TypeTick(kPages); }

GAME_EVENT(TextBoxChoice, Step, 0)
{
    if (global.dUp) {
        if (self.showChoice == 1) {
            of.choice(self.returnToSender)[self.decisionNumber] = self.cursorAt;
            instance_destroy();
        } else if (self.nextPageOk == 1 && self.inputTextAt < self.textLength) {
            TurnPage(kPages);
        } else if (self.nextPageOk == 0) {
            CompletePage(kPages);
        }
    }
    if (self.showChoice == 1) {
        if (global.dRightPressed && self.cursorAt < 1) self.cursorAt += 1;
        if (global.dLeftPressed && self.cursorAt > 0) self.cursorAt -= 1;
    }
    if (self.inputTextAt >= self.textLength && self.showChoice == 0) self.showChoice = 1;
}

GAME_EVENT(TextBoxChoice, Draw, 0)
{
    DrawTextFrame();
    if (self.showChoice != 1) return;
    draw_text(self.textboxx + 16, self.textboxy + 32, string_hash_to_newline(self.choiceOption[0]));
    draw_text(self.textboxx + 96, self.textboxy + 32, string_hash_to_newline(self.choiceOption[1]));
    draw_text(self.textboxx + (self.cursorAt == 0 ? 8 : 88), self.textboxy + 32, ">");
}

} // namespace game::text_box_choice
