// A spent bullet casing: thrown against the player's facing, bouncing with a small hop now
// and then, kicked by the player after its first 30 steps, blinking from step 60 and gone
// at step 120.
#include "BouncingDebris.h"

namespace game::fx_casing {

GAME_EVENT_INHERITED(fxCasing, PreCreate, 0)

GAME_EVENT(fxCasing, Create, 0) { Shell_Create(); }

GAME_EVENT(fxCasing, Alarm, 0) { action_kill_object(); }

GAME_EVENT(fxCasing, Alarm, 1) { self.dissapearing = 1; }

GAME_EVENT(fxCasing, Alarm, 2) { self.noTouch = 0; }

GAME_EVENT(fxCasing, Step, 0) { Debris_Step(kShellRule); }

GAME_EVENT(fxCasing, Collision, objPlayer_n) { Shell_Kick(); }

GAME_EVENT(fxCasing, Draw, 0)
{
    if (!self.dflash) draw_self();
}

} // namespace game::fx_casing
