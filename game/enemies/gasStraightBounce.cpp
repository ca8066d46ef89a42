// The straight gas bouncer: a gas body that flies roughly diagonally and mirrors its heading
// off the well's walls, moving only in or near the view; a shot stops it, with a sound, and
// it speeds up again. Contact hurts. It goes once the final boss is dead.
#include "game/enemies/GasBody.h"

namespace game::gas_straight_bounce {

constexpr GasBody kBody = {.frame = {.stunAlarm = 1, .hitSound = {157, kEnemyMove}},
                           .rSize = 6,
                           .fPartAmt = 6,
                           .emission = kSinkingPuffs,
                           .tail = GasTail::Own,
                           .look = GasLook::Sprite,
                           .stunned = kWhiteRed,
                           .deathSound = {156, kEnemyMove},
                           .deathFlash = true};

// A top speed off the steps of 0.05 is passed and lost again by 0.25, so the speed saws
// below it. The mirror takes a blocked axis's speed, which the velocity along the new
// heading gives back.
void Travel()
{
    self.maxsp = self.origMaxsp;
    GasBodyHit(kBody, [] { self.movesp = 0; });
    if (self.movesp < self.maxsp) self.movesp += self.acclamt;
    if (self.movesp > self.maxsp) self.movesp -= self.dcclamt;
    EnemyVelocity();
    scrCheckCollisionWith(parentWall);
    if (self.xcollision != 0 || self.ycollision != 0) {
        EnemyBounce();
        EnemyVelocity();
    }
    if (scrInView(0, -32, 32)) {
        self.xx += self.xsp;
        self.yy += self.ysp;
    }
}

GAME_EVENT_INHERITED(gasStraightBounce, PreCreate, 0)

// One of the four diagonals turned by up to 20 degrees; in the final boss's area one of the
// two diagonals upwards, and faster.
GAME_EVENT(gasStraightBounce, Create, 0)
{
    event_inherited();
    self.stompa = 1;
    self.money = 10;
    self.ehp = 30;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    self.movesp = 1;
    self.origMaxsp = random_range(0.8, 1.3);
    self.maxsp = self.origMaxsp;
    self.acclamt = 0.05;
    self.dcclamt = 0.25;
    const Value diagonal = irandom(3);
    const Value turn = irandom_range(-20, 20);
    direction = 45 + 90 * diagonal + turn;
    if (global.area == 5) {
        direction = choose(45, 135);
        self.origMaxsp = random_range(1.5, 2);
        self.maxsp = self.origMaxsp;
    }
    self.imgSp = 0.3;
    image_speed = self.imgSp;
    GasBodyCreate(kBody);
}

GAME_EVENT(gasStraightBounce, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(gasStraightBounce, Step, 0)
{
    GasBodyMove(kBody, Travel);
    EnemySpriteSwap(366, 367);
    GasBodyDeathCheck(kBody);
}

GAME_EVENT(gasStraightBounce, Step, 2)
{
    if (global.bossDead) instance_destroy();
    scrOutofview();
}

GAME_EVENT(gasStraightBounce, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(gasStraightBounce, Draw, 0)
{
    drawShade();
    GasBodyDraw(kBody);
}

} // namespace game::gas_straight_bounce
