// The lunger: rests 60 steps, then dashes 20 steps at 2 towards where the player was when
// the dash began, and rests again; bullets only make it flinch, a stomp kills it.
#include "game/enemies/FaceEnemy.h"

namespace game::enm_lunger {

constexpr FaceEnemy kFace = {.drifts = false};

GAME_EVENT_INHERITED(enmLunger, PreCreate, 0)

GAME_EVENT(enmLunger, Create, 0)
{
    event_inherited();
    FaceCreate(true, 2);
    self.lunge = -1;
    self.lungeCycle = 60;
    alarm[0] = self.lungeCycle;
    image_speed = self.imgSp;
}

// The dash cycle, which runs on through a time stop: a dash aimed in it waits to move.
GAME_EVENT(enmLunger, Alarm, 0)
{
    if (self.lunge) {
        self.lunge = 0;
        alarm[0] = self.lungeCycle;
        return;
    }
    self.lunge = 1;
    direction = point_direction(x, y, global.plx, global.ply);
    self.xsp = lengthdir_x(self.movesp, direction);
    self.ysp = lengthdir_y(self.movesp, direction);
    alarm[0] = 20;
}

GAME_EVENT(enmLunger, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmLunger, Step, 0) { FaceStep(kFace); }

GAME_EVENT(enmLunger, Step, 2) { EnemyCullFormB(); }

GAME_EVENT(enmLunger, Collision, objPlayer_n) { typStompable(); }

GAME_EVENT(enmLunger, Collision, subparentEnemy) { EnemyJitter(); }

} // namespace game::enm_lunger
