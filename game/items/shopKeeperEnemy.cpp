// The hostile shop keeper: waits until the player comes near, runs at the player, jumps at
// random intervals and strikes a blow where it lands; 600 hit points, 50 gems, and a player
// landing on it only bounces.
#include "GameNames.h"

namespace game::shop_keeper_enemy {

constexpr double kActivation = 96;
constexpr double kBlowReach = 24, kBlowDrop = 10;
constexpr double kAttackEndFrame = 9;
constexpr double kFallStop = 64;
constexpr int32_t kBlowSprite = 107, kBlowSound = 13, kSplashSound = 1, kDeathSound = 6;
constexpr int32_t kBodySprite = 172, kBodyEffect = 102;
// The landing search ends at the first blocked row, within a row of the fall for solids a
// pixel thick or more; a mask with holes must not let it run on down the well.
constexpr int32_t kLandingSearchRows = 32;

bool SolidAt(const Value& px, const Value& py) { return bool(place_meeting(px, py, sParentSolid)); }

void Splash()
{
    const Value offset = choose(-2, -1, 0, 1, 2);
    instance_create(x + offset, y - self.sp, fxSplash);
}

void FindWaterSurface()
{
    self.sp = 0;
    while (place_meeting(x, y - self.sp, parentWater)) self.sp += 1;
}

void Water()
{
    const bool wet = bool(place_meeting(x, y, parentWater));
    if (wet && !self.inWater) {
        self.inWater = 1;
        FindWaterSurface();
        const int32_t splashes = int32_t(Value(self.ysp).Real() * 3);
        for (int32_t n = 0; n < splashes; n++) Splash();
        audio_play_sound(kSplashSound, 0, 0);
    } else if (!wet && self.inWater) {
        FindWaterSurface();
        const Value splashes = irandom(5) + 3;
        for (Value n = 0; n < splashes; n += 1) Splash();
        audio_play_sound(kSplashSound, 0, 0);
        self.inWater = 0;
    }
}

void WallBounce()
{
    if (!SolidAt(x + self.xsp, y)) return;
    while (!SolidAt(x + sign(self.xsp), y)) x += sign(self.xsp);
    self.xsp = self.attacking ? -0.8 * self.xsp : -self.xsp;
}

// Falling into a floor: the free rows below become the last fall, so it lands flush.
void Land()
{
    if (!SolidAt(x + self.xsp, y + self.ysp)) return;
    if (self.ysp <= 0) {
        self.ysp = 0;
        return;
    }
    if (SolidAt(x, y + 1)) {
        self.ysp = 0;
        return;
    }
    self.coldis = 0;
    for (self.i = 1; self.i <= kLandingSearchRows; self.i += 1) {
        if (SolidAt(x + self.xsp, y + self.i)) {
            self.ysp = self.coldis;
            return;
        }
        self.coldis += 1;
    }
}

void Blow()
{
    image_index = 2;
    self.landed = 2;
    self.impactPx = x + image_xscale * kBlowReach;
    self.impactPy = y + kBlowDrop;
    self.myBullet = instance_create(self.impactPx, self.impactPy, enemyBulletAni);
    const Value blow = self.myBullet;
    of.sprite_index(blow) = kBlowSprite;
    of.image_speed(blow) = 0.5;
    of.depth(blow) = -500000;
    of.bdmg(blow) = 8;
    of.bimpacty(blow) = 4;
    of.bimpactx(blow) = 4;
    soundPlay(kBlowSound, 50, 0, 1);
}

void Animate()
{
    if (self.grounded && !self.attacking) {
        sprite_index = self.spRun;
        self.landed = 1;
    } else if (self.grounded) {
        sprite_index = self.spAttack;
        if (self.landed == 0) Blow();
        if (image_index >= kAttackEndFrame) {
            self.attacking = 0;
            alarm[0] = random_range(self.timerMin, self.timerMax);
            self.xsp = sign(self.xsp) * self.nsp;
        }
    } else if (self.attacking && self.landed != 2) {
        sprite_index = self.spAttack;
        image_index = self.ysp <= 0 ? 0 : 1;
        if (self.landed == 1) self.landed = 0;
    }
}

void Die()
{
    scrBloodfx(0, 0);
    scrSmokefx(x, y, 5, 1);
    scrFlashballfx(x, y, 6, 2, 10);
    scrCurrencySpawn(self.money);
    audio_play_sound(kDeathSound, 0, 0);
    instance_destroy();
    scrDeadBody(kBodySprite, self.takenImpact, kBodyEffect);
}

void Act()
{
    self.ysp += self.ugrav;
    if (self.ysp >= global.maxgrav) self.ysp = global.maxgrav;
    WallBounce();
    Water();
    Land();
    if (SolidAt(x + self.xsp, y + self.ysp)) self.ysp = 0;
    self.grounded = SolidAt(x, y + 1) ? 1 : 0;
    if (self.xsp != 0 && !self.attacking) image_xscale = sign(self.xsp);
    Animate();
    // It stands still through the blow.
    if (!self.attacking || !self.grounded) x += self.xsp;
    if (y > __view_get(1, 0) + __view_get(3, 0) + kFallStop) self.ysp = 0;
    y += self.ysp;
}

GAME_EVENT_INHERITED(shopKeeperEnemy, PreCreate, 0)

GAME_EVENT(shopKeeperEnemy, Create, 0)
{
    event_inherited();
    self.ehp = 600;
    self.money = 50;
    self.active = 0;
    self.grounded = 1;
    self.landed = 1;
    self.attacking = 0;
    image_speed = 0.2;
    self.timerMin = 5;
    self.timerMax = 60;
    self.timefieldImmune = 1;
    self.nsp = 1.5;
    self.xsp = 0;
    self.ysp = 0;
    self.ugrav = 0.2;
    self.jumpsp = 4.5;
    self.inWater = 0;
    self.takenImpact = 0;
    self.spRun = 491;
    self.spAttack = 492;
    alarm[0] = 10;
    if (self.grounded && !SolidAt(x, y - 4.5)) {
        self.ysp -= 4;
        self.xsp = x > global.plx ? -self.nsp / 4 : self.nsp / 4;
        image_xscale = sign(self.xsp);
    }
}

// A decision between attacks: turn towards the player, and jump at the player when there is
// room above and the keeper stands inside the view.
GAME_EVENT(shopKeeperEnemy, Alarm, 0)
{
    if (self.attacking) return;
    const Value viewLeft = __view_get(0, 0);
    self.sameRoom = (viewLeft < x && x < viewLeft + __view_get(2, 0)) ? 1 : 0;
    self.xsp = x > global.plx ? -self.nsp : self.nsp;
    if (self.grounded && !SolidAt(x + self.xsp, y + self.ysp - self.jumpsp)) {
        if (self.sameRoom) {
            self.attacking = 1;
            self.ysp = -self.jumpsp;
            image_index = 2;
        }
        image_xscale = sign(self.xsp);
    }
    alarm[0] = random_range(self.timerMin, self.timerMax);
}

GAME_EVENT(shopKeeperEnemy, Step, 0)
{
    if (!self.active) {
        if (global.ply > y - kActivation) self.active = 1;
        return;
    }
    Act();
    if (self.ehp <= 0) self.alive = 0;
    if (!self.alive) Die();
    self.takenImpact = 0;
}

GAME_EVENT(shopKeeperEnemy, Step, 2)
{
    if (self.active) scrOutofview();
}

// Only a player well above it bounces off; anyone else is hurt on every step of contact.
GAME_EVENT(shopKeeperEnemy, Collision, objPlayer_n)
{
    if (y - 8 > global.ply) scrFjump(0, 3.5);
    else scrTypicalDamage(2, 4, 4);
}

GAME_EVENT(shopKeeperEnemy, Draw, 0) { draw_self(); }

} // namespace game::shop_keeper_enemy
