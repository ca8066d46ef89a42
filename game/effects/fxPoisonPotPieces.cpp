// A piece of a poison pot: scattered low, bouncing to a stop, kicked lightly by the player
// after its first 7 steps, blinking from step 15 and gone at step 30 (a kick gives it the
// shards' longer life).
#include "BouncingDebris.h"

namespace game::fx_poison_pot_pieces {

GAME_EVENT_INHERITED(fxPoisonPotPieces, PreCreate, 0)

GAME_EVENT(fxPoisonPotPieces, Create, 0)
{
    self.xsp = random_range(-2, 2);
    self.ysp = random_range(-0.5, 1);
    image_speed = choose(-0.5, -0.3, 0, 0.3, 0.5);
    image_index = random(7);
    Debris_Start(0.1, 30, 15, 7);
}

GAME_EVENT(fxPoisonPotPieces, Alarm, 0) { action_kill_object(); }

GAME_EVENT(fxPoisonPotPieces, Alarm, 1) { self.dissapearing = 1; }

GAME_EVENT(fxPoisonPotPieces, Alarm, 2) { self.noTouch = 0; }

GAME_EVENT(fxPoisonPotPieces, Step, 0) { Debris_Step(kPieceRule); }

GAME_EVENT(fxPoisonPotPieces, Collision, objPlayer_n) { Shard_Kick(); }

GAME_EVENT(fxPoisonPotPieces, Draw, 0)
{
    if (!self.dflash) draw_self();
}

} // namespace game::fx_poison_pot_pieces
