// The ghosts' entrance and haunting (the ghost and the neon ghost): rising at 2.25 until
// above a line under the player, overshooting it and popping out on the way back, then
// homing on the target point, kept inside the well's middle strip and facing the player; a
// hit knocks it back and ends the entrance. Each keeps its values in a `Ghost` table.
#pragma once

#include "game/enemies/EnemyFrame.h"
#include "game/enemies/EnemySteering.h"

namespace game {

struct Ghost {
    int32_t chaseSprite; // the look once it haunts
    int32_t stunSteps;   // how long a hit's stun lasts
};

constexpr int32_t kGhostHitSound = 128, kGhostPopSound = 129, kGhostDeathSound = 127;
constexpr EnemyDeath kGhostDeath = {.form = EnemyDeathForm::Burst, .body = kDeadSpr, .sound = {kGhostDeathSound, kEnemyMove}};

inline void GhostRise(const Ghost& ghost)
{
    if (self.ascent == 1) {
        self.ysp = -2.25;
        self.randLock = global.ply + self.randAscent;
        if (self.yy < self.randLock) self.ascent = 2;
    } else if (self.ascent == 2) {
        self.ysp += 0.175;
        if (self.yy > self.randLock) {
            self.ascent = 0;
            self.idleSpr = ghost.chaseSprite;
            emitSmoke(x + 8, y, 0, 4);
            emitSmoke(x - 8, y, 180, 4);
            EnemySound(kGhostPopSound);
        }
    }
}

inline void GhostChase(const Ghost& ghost)
{
    if (self.idleSpr != ghost.chaseSprite) self.idleSpr = ghost.chaseSprite;
    self.playerDir = point_direction(self.xx, self.yy, global.eplx, global.eply);
    EnemyHomeTurn();
    EnemyVelocity();
}

inline void GhostHit(const Ghost& ghost)
{
    if (!self.hit) return;
    self.hit = 0;
    self.movesp = -0.8;
    EnemySound(kGhostHitSound);
    image_index = 0;
    self.ascent = 0;
    self.hitStun = 1;
    alarm[1] = ghost.stunSteps;
}

// The entrance or the haunting, then the strip's sides and the move.
inline void GhostMove(const Ghost& ghost)
{
    GhostRise(ghost);
    if (self.ascent == 0) GhostChase(ghost);
    EnemyKeepInStrip();
    xscalePlx();
    self.xx += self.xsp;
    self.yy += self.ysp;
}

// More than 320 pixels above the view or 3000 below it, in the well room.
inline bool GhostOutOfReach()
{
    const Value top = __view_get(1, 0);
    return (y < top - 320 || y > top + 3000) && room == rmMain;
}

} // namespace game
