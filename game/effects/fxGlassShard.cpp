// A glass shard: thrown up and to either side, bouncing to a stop, kicked lightly by the
// player after its first 30 steps, blinking from step 60 and gone at step 120.
#include "BouncingDebris.h"

namespace game::fx_glass_shard {

GAME_EVENT_INHERITED(fxGlassShard, PreCreate, 0)

GAME_EVENT(fxGlassShard, Create, 0)
{
    self.xsp = irandom_range(-3, 3);
    self.ysp = choose(0, -1, -1, -1, -2, -2, -3);
    image_speed = choose(-0.5, -0.3, 0, 0.3, 0.5);
    image_index = random(7);
    Debris_Start(0.2, 120, 60, 30);
}

GAME_EVENT(fxGlassShard, Alarm, 0) { action_kill_object(); }

GAME_EVENT(fxGlassShard, Alarm, 1) { self.dissapearing = 1; }

GAME_EVENT(fxGlassShard, Alarm, 2) { self.noTouch = 0; }

GAME_EVENT(fxGlassShard, Step, 0) { Debris_Step(kPieceRule); }

GAME_EVENT(fxGlassShard, Collision, objPlayer_n) { Shard_Kick(); }

GAME_EVENT(fxGlassShard, Draw, 0)
{
    if (!self.dflash) draw_self();
}

} // namespace game::fx_glass_shard
