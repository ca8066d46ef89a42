// The jumping skull: wakes on its first step, then waits on the ground and hops on in the
// way it faces, turning at walls and on one landing in four; it moves only in view, lands
// on platforms from above, and hangs still while stunned.
#include "game/enemies/EnemyPattern.h"
#include "game/enemies/EnemyWalk.h"

namespace game::enm_jumpy_skull {

constexpr int32_t kAirSprite = 244, kMaskSprite = 243, kHitSound = 136, kDeathSound = 135;

void StartHop(double spread)
{
    image_index = 0;
    self.leapState = 2;
    self.ysp = self.jumpsp + random_range(-spread, spread);
    self.grounded = 0;
}

void Hop()
{
    image_speed = self.imgSp;
    EnemyFall(self.ugrav);
    EnemyHopperStun([] { EnemySound(kHitSound); });
    if (self.active == 0) {
        self.active = 1;
        alarm[1] = 10 + irandom(5);
        self.leapState = 1;
    }
    EnemyHopperCollide(-1);
    if (self.grounded && self.leapState == 2) {
        alarm[1] = self.leapTimer;
        self.leapState = 1;
        self.xsp = self.xsp * choose(1, 1, 1, -1);
    }
    EnemyHopperMove();
}

// In the air the pose holds on frame 2 rising and on the last frame falling.
void ChooseSprite()
{
    if (self.hitStun) {
        sprite_index = self.stunSpr;
    } else if (self.grounded) {
        sprite_index = self.normalSpr;
    } else {
        sprite_index = kAirSprite;
        if (self.ysp < 0) {
            if (image_index > 2) image_speed = 0;
        } else if (image_index > image_number - 1) {
            image_speed = 0;
        }
    }
}

GAME_EVENT_INHERITED(enmJumpySkull, PreCreate, 0)

GAME_EVENT(enmJumpySkull, Create, 0)
{
    event_inherited();
    self.ehp = 10;
    self.money = 4;
    self.active = 0;
    self.grounded = 0;
    self.jumpySound = choose(137, 138, 139, 140, 141);
    self.normalSpr = 242;
    self.stunSpr = 245;
    self.xsp = 0.5;
    self.ysp = 0;
    // The Aquifer's skulls hop lower under lower gravity.
    const bool aquifer = global.area == 3;
    self.ugrav = aquifer ? 0.0681818181818182 : 0.15;
    self.jumpsp = aquifer ? -1.5 : -2.2;
    self.leapState = 0;
    self.leapTimer = 30;
    self.xx = x;
    self.yy = y;
    self.imgSp = 0.175;
    self.hitStun = 0;
    mask_index = kMaskSprite;
    image_speed = self.imgSp;
    alarm[1] = self.leapTimer;
}

GAME_EVENT(enmJumpySkull, Alarm, 0) { self.hitStun = 0; }

// A hop that finds the skull in the air waits 30 steps more.
GAME_EVENT(enmJumpySkull, Alarm, 1)
{
    if (self.grounded) {
        StartHop(0.3);
        EnemySound(self.jumpySound);
    } else {
        alarm[1] = self.leapTimer;
    }
}

GAME_EVENT(enmJumpySkull, Step, 0)
{
    if (global.pTimeStop) {
        image_speed = 0;
        EnemyHoldAlarms(2);
    } else {
        Hop();
    }
    if (EnemyDead()) {
        scrEnemyDeath();
        scrBloodfx(0, 0);
        scrSmokefx(self.xx, self.yy, 1, 0);
        scrFlashballfx(self.xx, self.yy, 1, 0, 0);
        scrCurrencySpawn(self.money);
        EnemySound(kDeathSound);
        EnemyDebris();
        instance_destroy();
    }
    ChooseSprite();
}

GAME_EVENT(enmJumpySkull, Step, 2) { scrOutofview(); }

GAME_EVENT(enmJumpySkull, Collision, objPlayer_n) { typStompable(); }

// Another jumping skull: the lower id takes the other's opposite way; both hop soon.
GAME_EVENT(enmJumpySkull, Collision, enmJumpySkull)
{
    if (id < other.id) self.xsp = -other.xsp;
    alarm[1] = 1;
}

// A standing wandering skull: hop with it at once, without a sound, if standing too.
GAME_EVENT(enmJumpySkull, Collision, enmWanderSkull)
{
    if (!other.grounded) return;
    if (self.grounded) StartHop(0.2);
    else alarm[1] = self.leapTimer;
}

} // namespace game::enm_jumpy_skull
