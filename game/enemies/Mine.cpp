// The mine: hangs where a room puts it until a shot knocks it away from the shot; it then
// drifts, slowing by a twentieth a step, and stops. Its death waits for its stun to end,
// then it blows up: a player-side explosion, four bullets in a plus, puffs and gems.
// Another mine touching it in view, or a player bullet touching it, sets it off; any other
// enemy it ignores.
#include "game/enemies/ConeFloater.h"

namespace game::mine {

constexpr int32_t kStunAlarm = 1, kBulletSprite = 579;
constexpr EnemyFrame kFrame = {.stunAlarm = kStunAlarm, .hitSound = {118, kEnemyMove}};
constexpr EnemyDeath kDeath = {.form = EnemyDeathForm::Burst, .sound = {117, kEnemyMove}, .burstSmokes = true};

GAME_EVENT_INHERITED(Mine, PreCreate, 0)

// A cone floater's values, of which the mine reads only the drift's speed, and that only
// to clear it in its first step.
GAME_EVENT(Mine, Create, 0)
{
    event_inherited();
    ConeFloaterCreate(10, 0.2, 1.5, 4);
    self.vel = random_range(1, 1.5);
    self.ang16 = 22.5;
    self.imgSp = 0;
    image_speed = self.imgSp;
}

GAME_EVENT(Mine, Alarm, 0) { EnemyTrailPuff(703, 0); }

GAME_EVENT(Mine, Alarm, 1) { self.hitStun = 0; }

void Drift()
{
    EnemyHitBlock(kFrame, [] {
        direction = self.hitAngle;
        self.movesp = 1.5;
    });
    self.movesp = self.movesp * 0.95;
    if (abs(self.movesp) < 0.2) self.movesp = 0;
    EnemyVelocity();
    EnemyStopAtWalls(true);
    self.xx += self.xsp;
    self.yy += self.ysp;
}

// The explosion where it was, and the four bullets right, up, left and down.
void BlowUp()
{
    instance_create(x, y, bulletExplosion1);
    for (self.i = 0; self.i <= 3; self.i += 1) {
        self.myBul = instance_create(x, y, enmbul1);
        of.sprite_index(self.myBul) = kBulletSprite;
        of.ebDir(self.myBul) = 90 * self.i;
        of.imageAngled(self.myBul) = 1;
        of.ebSpeed(self.myBul) = 1.5;
    }
}

GAME_EVENT(Mine, Step, 0)
{
    if (!EnemyFrozen(kFrame)) {
        if (self.active) Drift();
        x = round(self.xx);
        y = round(self.yy);
    }
    if (EnemyDead() && !self.hitStun) EnemyDie(kDeath, BlowUp);
    image_index = self.hitStun ? 1 : 0;
}

GAME_EVENT(Mine, Step, 2) { scrOutofview(); }

GAME_EVENT(Mine, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(Mine, Collision, subparentEnemy) {}

// Two mines that touch in view both go.
GAME_EVENT(Mine, Collision, Mine)
{
    if (!scrInView(0, 0, 0)) return;
    of.alive(other) = 0;
    self.alive = 0;
}

GAME_EVENT(Mine, Collision, parentPBullet)
{
    instance_destroy(other);
    self.alive = 0;
}

GAME_EVENT(Mine, Draw, 0) { EnemyDrawStunFlash(); }

} // namespace game::mine
