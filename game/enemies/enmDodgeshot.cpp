// The dodge-shooter: the dodger's shooting twin. It swerves from every shot fired from
// above, with no cool-down, but not while it charges: every 90 steps it stands for 30,
// turning to the player, fires a poofer bullet straight up and dives. A hit during the
// charge cancels the shot.
#include "game/enemies/Dodger.h"

namespace game::enm_dodgeshot {

GAME_EVENT_INHERITED(enmDodgeshot, PreCreate, 0)

GAME_EVENT(enmDodgeshot, Create, 0)
{
    event_inherited();
    self.charging = 0;
    self.emitTimer = 60;
    DodgerCreate(20);
    alarm[1] = self.emitTimer;
}

GAME_EVENT(enmDodgeshot, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(enmDodgeshot, Alarm, 1)
{
    self.enmsp = 0;
    self.charging = 1;
    alarm[2] = 30;
}

// The next charge comes 60 steps on, whether the shot came or a hit cancelled it.
GAME_EVENT(enmDodgeshot, Alarm, 2)
{
    if (self.charging == 1) {
        self.charging = 0;
        self.myPoof = instance_create(self.xx - 8 * sign(self.xsp), self.yy, pooferBullet);
        of.ebDir(self.myPoof) = 90;
        self.enmdir = 270;
        self.enmsp = 2;
    }
    alarm[1] = 60;
}

// During a charge the speed keeps the 0 the charge set.
GAME_EVENT(enmDodgeshot, Step, 0)
{
    if (TimeStopBound()) {
        if (global.pFired && self.charging == 0 && global.ply < y) DodgerSwerve();
        self.pldir = DodgerAim();
        DodgerFly(self.charging == 0);
    }
    HeadingHitAndDeath(3, [] { self.charging = 0; });
}

GAME_EVENT(enmDodgeshot, Step, 2) { scrOutofview(); }

GAME_EVENT(enmDodgeshot, Collision, objPlayer_n) { typStompable(); }

GAME_EVENT(enmDodgeshot, Collision, subparentEnemy) { self.enmdir = EnemyRepelHeading(); }

} // namespace game::enm_dodgeshot
