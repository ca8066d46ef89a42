// The parent of the characters and signs the player talks to.
#include "GameNames.h"

namespace game::parent_interactable {

GAME_EVENT_INHERITED(parentInteractable, PreCreate, 0)

GAME_EVENT(parentInteractable, Create, 0)
{
    self.speaking = 0;
    self.checkThis = 0;
    self.interactOk = 1;
    self.textOver = 0;
    self.choice[0] = -1;
}

GAME_EVENT(parentInteractable, Step, 0) { scrCheckThisSignStep(); }

GAME_EVENT(parentInteractable, Draw, 0)
{
    draw_self();
    scrCheckThisDraw();
}

} // namespace game::parent_interactable
