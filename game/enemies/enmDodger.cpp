// The dodger: homes in on a point above the player, dives straight down at a player more
// than 48 pixels below, swerves down and away from a shot fired from above (once in 120
// steps), is knocked along a bullet's path and turns away from any enemy it touches.
#include "game/enemies/Dodger.h"

namespace game::enm_dodger {

GAME_EVENT_INHERITED(enmDodger, PreCreate, 0)

GAME_EVENT(enmDodger, Create, 0)
{
    event_inherited();
    self.dodgeStun = 0;
    DodgerCreate(50);
}

GAME_EVENT(enmDodger, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(enmDodger, Alarm, 1) { self.dodgeStun = 0; }

GAME_EVENT(enmDodger, Step, 0)
{
    if (TimeStopBound()) {
        HeadingDodge(DodgerSwerve);
        if (global.ply > y + 48) {
            self.pldir = 270;
            self.maxsp = 2;
        } else {
            self.pldir = DodgerAim();
            self.maxsp = 1.25;
        }
        DodgerFly(true);
    }
    HeadingHitAndDeath(3);
}

GAME_EVENT(enmDodger, Step, 2) { scrOutofview(); }

GAME_EVENT(enmDodger, Collision, objPlayer_n) { typStompable(); }

GAME_EVENT(enmDodger, Collision, subparentEnemy) { self.enmdir = EnemyRepelHeading(); }

} // namespace game::enm_dodger
