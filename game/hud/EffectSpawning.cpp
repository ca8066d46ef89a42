// Scripts that put short-lived effects into the room: smoke puffs, flash balls, blood
// spurts, moving one-shot sprites and time shards. Random draws happen in the order
// written, each into its own statement: C++ leaves the order of a call's arguments open.
#include "GameNames.h"

namespace game::effect_spawning {

constexpr int32_t kBloodSprite = 84;

// The caller's smx, smy, smokenum and vary from the first four arguments, the count
// varied by a whole number within vary.
void TakeCount()
{
    self.smx = arg(0);
    self.smy = arg(1);
    self.smokenum = arg(2);
    self.vary = arg(3);
    self.smokenum += irandom_range(-self.vary, self.vary);
}

// A smoke puff within two whole pixels of (smx, smy), the x offset drawn first.
Value SmokeNearby()
{
    const Value px = self.smx + choose(-2, -1, 0, 1, 2);
    const Value py = self.smy + choose(-2, -1, 0, 1, 2);
    return instance_create(px, py, fxSmoke);
}

// One shard within 45 degrees of tf2p, at 1 to 6 pixels per step.
void EmitTimeShard()
{
    self.tf2pf = self.tf2p + random_range(-45, 45);
    self.shardSp = random_range(1, 6);
    self.myTimeShard = instance_create(x, y, fxTimeShard);
    of.xsp(self.myTimeShard) = lengthdir_x(self.shardSp, self.tf2pf);
    of.ysp(self.myTimeShard) = lengthdir_y(self.shardSp, self.tf2pf);
}

GAME_SCRIPT(scrSmokefx)
{
    TakeCount();
    for (int32_t n = Value(self.smokenum).Int(); n > 0; n--) SmokeNearby();
    return 0;
}

GAME_SCRIPT(scrSmokefxAngle)
{
    TakeCount();
    self.smokeAngle = arg(4);
    self.smokeAngleVary = arg(5);
    for (int32_t n = Value(self.smokenum).Int(); n > 0; n--) {
        self.mySmoke = SmokeNearby();
        const Value turn = choose(1, -1);
        self.angleRand = self.smokeAngle + random(self.smokeAngleVary) * turn;
        of.smokedir(self.mySmoke) = self.angleRand;
    }
    return 0;
}

GAME_SCRIPT(scrFlashballfx)
{
    TakeCount();
    self.pvary = arg(4);
    for (int32_t n = Value(self.smokenum).Int(); n > 0; n--) {
        const Value px = self.smx + random_range(-self.pvary, self.pvary);
        const Value py = self.smy + random_range(-self.pvary, self.pvary);
        instance_create(px, py, fxFlashBall);
    }
    return 0;
}

// Two spurts from the caller, 0 to 20 degrees above the horizontal, right then left.
GAME_SCRIPT(scrBloodfx)
{
    emitMovingFx(x, y, kBloodSprite, 0.5, random(20), 2);
    emitMovingFx(x, y, kBloodSprite, 0.5, 180 - random(20), 2);
    return 0;
}

// The smoke takes its velocity from smokedir and smokesp only at its first step, so
// these replace the random ones its Create chose.
GAME_SCRIPT(emitSmoke)
{
    self.mySmoke = instance_create(arg(0), arg(1), fxSmoke);
    of.smokedir(self.mySmoke) = arg(2);
    of.smokesp(self.mySmoke) = arg(3);
    return 0;
}

GAME_SCRIPT(emitMovingFx)
{
    self.myFx = instance_create(arg(0), arg(1), parentMovingFx);
    of.sprite_index(self.myFx) = arg(2);
    of.image_speed(self.myFx) = arg(3);
    of.image_angle(self.myFx) = arg(4);
    of.xsp(self.myFx) = lengthdir_x(arg(5), arg(4));
    of.ysp(self.myFx) = lengthdir_y(arg(5), arg(4));
    return 0;
}

// Two shards away from the time field the caller stands in (or along its motion), one
// the opposite way.
GAME_SCRIPT(scrTimeShard)
{
    if (place_meeting(x, y, parentTimeField)) {
        self.myTimeField = instance_place(x, y, parentTimeField);
        self.tf2p = point_direction(of.x(self.myTimeField), of.y(self.myTimeField), x, y);
    } else {
        self.tf2p = point_direction(0, 0, self.xsp, self.ysp);
    }
    EmitTimeShard();
    EmitTimeShard();
    self.tf2p += 180;
    EmitTimeShard();
    return 0;
}

GAME_SCRIPT(scrEmitPoisonSmoke) { return 0; }

} // namespace game::effect_spawning
