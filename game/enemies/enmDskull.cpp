// The skull: while the player is 64 pixels or more above or below it, it steers straight up
// or down towards the player's height, its animation slow; nearer, it steers at the player
// with its animation fast; it weaves 30 degrees about its heading, and a stomp hurts the
// stomper too.
#include "game/enemies/Drifter.h"

namespace game::enm_dskull {

// The band is the player's height less 64 pixels either way, by more than the tolerance.
void AimByBand()
{
    if (abs(global.ply - self.yy) - 64 < -0.00001) {
        self.playerDir = point_direction(self.xx, self.yy, global.plx, global.ply);
        self.imgSp = 0.5;
    } else {
        self.playerDir = self.yy < global.ply ? 270 : 90;
        self.imgSp = 0.25;
    }
    DrifterTurn();
}

bool AbovePlayer() { return self.yy < global.ply; }

GAME_EVENT_INHERITED(enmDskull, PreCreate, 0)

GAME_EVENT(enmDskull, Create, 0)
{
    event_inherited();
    SkullCreate(30, 0.5, 1.5);
}

GAME_EVENT(enmDskull, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmDskull, Step, 0) { SkullStep(AimByBand, AbovePlayer); }

GAME_EVENT(enmDskull, Step, 2) { scrOutofview(); }

GAME_EVENT(enmDskull, Collision, objPlayer_n) { EnemyStompAndHarm(); }

} // namespace game::enm_dskull
