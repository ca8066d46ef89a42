// The bats' flight (the bat and the neon bat): a hit stuns for 3 steps and flings the bat
// along the shot at 3; awake and unstunned it flutters after the target point with an aim
// jittered by up to 20 degrees, sliding along walls; otherwise it wakes when the player
// comes level or the wall its perch needs is gone.
#pragma once

#include "game/enemies/EnemyFrame.h"
#include "game/enemies/EnemySteering.h"

namespace game {

constexpr int32_t kBatHitSound = 112, kBatWakeSound = 110, kBatDeathSound = 111, kBatBodySprite = 158;
constexpr double kBatCeiling = -10; // `hang` of a bat under a ceiling; 1 or -1 clings to a side
constexpr EnemyDeath kBatDeath = {.atRounded = true, .body = kBatBodySprite, .sound = {kBatDeathSound, kEnemyMove}};

inline bool BatWallAt(const Value& px, const Value& py) { return bool(place_meeting(px, py, parentWall)); }

inline void BatWake()
{
    self.active = 1;
    EnemySound(kBatWakeSound);
}

// The player level with it, or the wall the test looks at gone: for a bat with no perch
// (`hang` 0), the wall on its left.
inline void BatWakingTests(const Value& hang)
{
    if (global.ply > y - 4) BatWake();
    if (hang == kBatCeiling) {
        if (!BatWallAt(x, y - 16)) BatWake();
    } else if (hang) {
        if (!BatWallAt(x + 16, y)) BatWake();
    } else if (!BatWallAt(x - 16, y)) {
        BatWake();
    }
}

inline void BatFly()
{
    self.playerDir = point_direction(self.xx, self.yy, global.eplx, global.eply);
    self.playerDir += random_range(-20, 20);
    EnemyHomeTurn();
    EnemyVelocity();
    EnemyStopAtWalls();
    xscaleXsp();
    self.xx += self.xsp;
    self.yy += self.ysp;
}

// The Step while time runs, for a bat perched as `hang` says.
inline void BatMove(const Value& hang)
{
    EnemyResumeAnimation();
    if (self.hit) {
        self.hit = 0;
        self.hitStun = 1;
        alarm[0] = 3;
        EnemySound(kBatHitSound);
        direction = self.hitDir;
        self.movesp = 3;
        image_index = 0;
        self.active = 1;
    }
    if (self.active && !self.hitStun) BatFly();
    else BatWakingTests(hang);
    x = round(self.xx);
    y = round(self.yy);
}

} // namespace game
