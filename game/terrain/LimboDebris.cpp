// The limbo's floating debris bobs in place and breaks under a falling player into gems and
// three shards; the shards rise, drift, bounce off the solids and are knocked by shots.
#include "GameNames.h"

namespace game::limbo_debris {

// Bobs the debris about its starting point and turns it into gems and shards when a falling player
// hits it. A shard keeps its exact position in xx and yy, adds damped speeds to it and rounds the
// result into x and y. Two paths knock a shard, the column under a firing player and a bullet
// collision, and both are shut while noTouch is set.
constexpr int32_t kDebrisSprite = 681, kUncommonSprite = 683, kRareSprite = 682;
constexpr int32_t kImpactSprite = 605;

void KnockedByShot()
{
    // The shard must be less than 160 pixels below the player and less than 16 to either side;
    // straight below, sign gives 0 and it is only pushed down.
    if (!(global.pFired && y > global.ply && y < global.ply + 160 && x > global.plx - 16 && x < global.plx + 16 &&
          !self.noTouch))
        return;
    self.xsp = sign(x - global.plx) * random(2);
    self.ysp = random_range(2, 5);
    self.noTouch = 1;
    alarm[2] = 5;
}

GAME_EVENT_INHERITED(limboDebris, PreCreate, 0)

GAME_EVENT(limboDebris, Create, 0)
{
    self.xx = x;
    self.yy = y;
    self.floaty = 1;
    self.floatyCircle = irandom(359);
    self.floatySpeed = random_range(1, 2);
    self.floatyRange = 3;
    image_speed = 0;
    image_xscale = choose(-1, 1);
    sprite_index = kDebrisSprite;
    // One in 20 leaves the common sprite, and one in 10 of those is rare, so 1 in 200 overall. The
    // frame is picked afterwards because image_number belongs to the chosen sprite.
    if (random(20) < 1) {
        sprite_index = kUncommonSprite;
        if (random(10) < 1) sprite_index = kRareSprite;
    }
    image_index = irandom(image_number - 1);
}

GAME_EVENT(limboDebris, Step, 0)
{
    if (!TimeStopBound()) return;
    self.floatyCircle += self.floatySpeed;
    if (self.floatyCircle > 360) self.floatyCircle -= 360;
    // At 90 degrees lengthdir_y gives -3, so the debris sits 3 pixels above its start, tilted by
    // -6 degrees.
    self.floaty = lengthdir_y(self.floatyRange, self.floatyCircle);
    image_angle = self.floaty * 2;
    self.xx = xstart;
    self.yy = ystart + self.floaty;
    x = round(self.xx);
    y = round(self.yy);
}

// Only a player falling onto it from above breaks it.
GAME_EVENT(limboDebris, Collision, objPlayer_n)
{
    if (!(self.yy > global.ply && !of.grounded(objPlayer_n) && of.ysp(objPlayer_n) > 0)) return;
    scrFjump(0, global.pugGravsuit ? 0.1 : 2.5);
    levelBeginCue();
    scrSShake(2, 10);
    scrEffectSpawn(x, y, kImpactSprite, 0.4, 270, 0);
    limboBreakSound(9);
    scrRecharge();
    if (global.pugExplodingKnees) {
        instance_create(x, y, bulletBlast);
        soundPlay(choose(91, 92, 93), 60, false, true);
    }
    scrFlashballfx(self.xx, self.yy, 1, 0, 0);
    scrCurrencySpawn(10);
    of.attracted(self.myGem) = 1;
    for (int32_t n = 0; n < 3; n++) instance_create(x, y, limboShard);
    instance_destroy();
}

GAME_EVENT_INHERITED(limboShard, PreCreate, 0)

GAME_EVENT(limboShard, Create, 0)
{
    self.xsp = irandom_range(-2, 2);
    self.ysp = choose(0, -1, -1, -1, -2, -2, -3);
    self.ascendsp = random_range(0.1, 0.6);
    self.shardLimit = global.lowSpec ? 5 : 16;
    self.xx = x;
    self.yy = y;
    self.ugrav = 0.08;
    self.ugravhard = 0.1;
    const Value speed = choose(0, 0.01, 0.05);
    self.imgSp = speed * choose(-1, 1);
    self.dissapearing = 0;
    self.dflash = -1;
    self.noTouch = 0;
    image_speed = self.imgSp;
    image_index = random(7);
}

GAME_EVENT(limboShard, Step, 0)
{
    // Held by a time stop it still drifts on its own speeds, but does not rise.
    if (TimeStopBound()) {
        KnockedByShot();
        image_speed = self.imgSp;
        if (place_meeting(self.xx + self.xsp, self.yy, sParentSolid)) self.xsp = -self.xsp * 0.7;
        self.yy -= self.ascendsp;
        if (self.dissapearing) self.dflash = -self.dflash;
        else self.dflash = -1;
    } else {
        image_speed = 0;
    }
    if (abs(self.xsp) < 0.025) self.xsp = sign(self.xsp) * 0.025;
    self.xx += self.xsp;
    self.yy += self.ysp;
    // Damping makes the starting push fade: a ysp of -3 carries the shard just under 30 pixels up
    // before it is cut to 0, after which only ascendsp lifts it.
    self.xsp *= 0.97;
    self.ysp *= 0.9;
    x = round(self.xx);
    y = round(self.yy);
    if (abs(self.xsp) < 0.05) self.xsp = 0;
    if (abs(self.ysp) < 0.05) self.ysp = 0;
    if (instance_number(limboShard) > self.shardLimit && checkOutOfViewV(0, 0)) instance_destroy();
    if (y < __view_get(1, 0)) instance_destroy();
}

GAME_EVENT(limboShard, Collision, parentPBullet)
{
    if (self.noTouch) return;
    self.xsp = sign(of.xsp(other)) * random(2);
    self.ysp = of.ysp(other);
    self.noTouch = 1;
    alarm[2] = 5;
}

GAME_EVENT(limboShard, Draw, 0)
{
    // dflash is 1 or -1, so this relies on a negative Value counting as false, as in GameMaker;
    // while dissapearing is set the sign flips on each step not held by a time stop, and the shard
    // flickers.
    if (!self.dflash) draw_self();
}

} // namespace game::limbo_debris
