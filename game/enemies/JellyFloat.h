// The white jellies' floating (the white jelly and the neon jelly): after the target point,
// turning 1.5 degrees a step and speeding up inside a 10-degree cone, capped lower heading
// up than down, sliding along walls and dropping straight down from a ceiling; a hit
// shoves it along the shot. It dies in a burst of four puffs. Each keeps its values in a
// `Jelly` table.
#pragma once

#include "game/enemies/EnemyFrame.h"
#include "game/enemies/EnemySteering.h"

namespace game {

struct Jelly {
    double shoveSpeed; // the speed a hit gives it along the shot
    bool hitStuns;     // a hit also stuns it for 5 steps, which stops its floating
};

constexpr int32_t kJellyHitSound = 118, kJellyDeathSound = 117;

inline void JellyFloat()
{
    self.playerDir = point_direction(self.xx, self.yy, global.eplx, global.eply);
    EnemyHomeTurn();
    self.maxsp = direction > 180 ? 0.8 : 0.4;
    EnemyVelocity();
    scrCheckCollisionWith(parentWall);
    if (self.xcollision != 0) self.xsp = 0;
    if (self.ycollision != 0) {
        self.ysp = 0;
        if (self.ycollision == -1) direction = 270;
    }
    self.xx += self.xsp;
    self.yy += self.ysp;
}

// The Step while time runs.
inline void JellyMove(const Jelly& jelly)
{
    EnemyResumeAnimation();
    if (self.active) {
        if (self.hit) {
            self.hit = 0;
            direction = self.hitDir;
            self.movesp = jelly.shoveSpeed;
            image_index = 0;
            EnemySound(kJellyHitSound);
            if (jelly.hitStuns) {
                self.hitStun = 1;
                alarm[1] = 5;
            }
        }
        if (!self.hitStun) JellyFloat();
    }
    x = round(self.xx);
    y = round(self.yy);
}

inline void JellyDie()
{
    scrEnemyDeath();
    scrSmokefx(x, y, 1, 0);
    EnemyDeathPuffs();
    scrFlashballfx(x, y, 1, 0, 0);
    scrCurrencySpawn(self.money);
    EnemySound(kJellyDeathSound);
    instance_destroy();
}

} // namespace game
