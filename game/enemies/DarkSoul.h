// The dark souls' smoke body: seventeen puffs of black smoke with a red rim round a core of
// discs, no sprite drawn; their wall answer, and the hunt shared by the angry soul and the
// test soul.
#pragma once

#include "game/enemies/GasBody.h"

namespace game {

constexpr GasBody kDarkSoulBody = {.frame = {.stunAlarm = 1},
                                   .rSize = 10,
                                   .fPartAmt = 16,
                                   .emission = kRisingPuffs,
                                   .tail = GasTail::Own,
                                   .stompEnds = false,
                                   .look = GasLook::Discs,
                                   .fill = PuffFill::FourFifths,
                                   .deathSound = {6}};

// A soul that overlaps a wall moves on unhindered until it is free; otherwise a wall mirrors
// its heading, which it takes at once. Then the facing and the move.
inline void DarkSoulWalls()
{
    if (!place_meeting(self.xx, self.yy, parentWall)) EnemyBounceAway();
    if (self.xsp != 0) image_xscale = sign(self.xsp);
    self.xx += self.xsp;
    self.yy += self.ysp;
}

// The hunt: the cone towards the player, strictly inside it by a margin.
inline void DarkSoulHunt()
{
    self.playerDir = point_direction(self.xx, self.yy, global.plx, global.ply);
    EnemyHomeTurn(0.00001);
    EnemyVelocity();
}

// The values the souls share after their own first ones.
inline void DarkSoulValues()
{
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
}

} // namespace game
