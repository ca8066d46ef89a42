// ConfirmMenu, the yes-or-no panel in the pause menu's place before a run-ending choice:
// retry (confirmType 0), style select (1) or quit (4).
#include "MenuPanel.h"

namespace game::confirm_menu {

enum Answer { kYes, kNo };

// The pause menu again, its cursor on the item that asked.
void BackToPauseMenu()
{
    // The cursor is written after the creation, so it replaces whatever the new menu's own Create
    // event left there. A type other than 0, 1 or 4 leaves it untouched.
    const Value menu = instance_create(0, 0, objPauseMenu);
    if (self.confirmType == 0) of.cursorAt(menu) = 1;
    if (self.confirmType == 1) of.cursorAt(menu) = 2;
    if (self.confirmType == 4) of.cursorAt(menu) = 6;
}

GAME_EVENT_INHERITED(ConfirmMenu, PreCreate, 0)

GAME_EVENT(ConfirmMenu, Create, 0)
{
    panel::Create();
    self.cursorAt = 0;
    // The defaults are those of a retry. instance_create runs this event before it returns, so
    // whoever opens the panel for another choice has to set confirmType on the instance
    // afterwards.
    self.confirmType = 0;
    self.pauseText = langString("menuConfirmReset");
    self.pauseMenu[kYes] = langString("menuYes");
    self.pauseMenu[kNo] = langString("menuNo");
    self.maxMenu = 1;
}

GAME_EVENT(ConfirmMenu, Step, 1)
{
    panel::StepHead();
    if (global.dUp) {
        if (self.cursorAt == kYes) {
            panel::PlaySound(panel::kConfirmSound);
            if (self.confirmType == 0) {
                ResetPlayer();
                scrNextLevel(1);
            } else if (self.confirmType == 1) {
                ResetPlayer();
                room_goto(rmPlayMenu);
            } else if (self.confirmType == 4) {
                game_end();
            }
            // Destroying the instance does not end the event; the lines below still run in this
            // step.
            instance_destroy();
        } else if (self.cursorAt == kNo) {
            BackToPauseMenu();
            panel::PlaySound(panel::kBackSound);
            instance_destroy();
        }
        // Without this, a cancel pressed in the same step would go on to the branch below and open
        // a pause menu after the answer was already acted on.
        global.padCancel = 0;
    }
    if (global.padCancel) {
        BackToPauseMenu();
        instance_destroy();
    }
    panel::CloseWhenUnpaused();
}

GAME_EVENT(ConfirmMenu, Draw, 0)
{
    panel::DrawBand(90);
    // 104 puts the title inside the band, 14 below its top at 90, and the items start at 68 to
    // leave room for it.
    panel::DrawTitle(self.vy + 104 + self.wholePowan);
    panel::DrawItems(68, 64);
}

} // namespace game::confirm_menu
