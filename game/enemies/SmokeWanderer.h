// The smoke wanderers (the dark wanderer, the limbo wanderer): a smoke body of 50 hit points
// that roams on curves whose turn rate it draws anew every 30 to 180 steps, or straight at
// a player closer than 96 pixels, and is sent along a shot's path. Each keeps its body and
// values in a `SmokeWanderer` table.
#pragma once

#include "game/enemies/GasBody.h"

namespace game {

struct SmokeWanderer {
    int32_t puffRows;   // the highest puff row (`fPartAmt`)
    GasTail walls;      // Bounce: a wall mirrors it from the next step on; BounceAway: at once
    double knock;       // the speed a shot leaves it at
    int32_t mask = -1;  // the sprite it takes at creation, for its mask; -1: its parents'
    double brake = 0;   // a speed above the cruise eases down by this a step; 0: it is kept
    bool shade = false; // casts a shade
    // Its puffs round a core of discs, no sprite drawn.
    GasBody body = {.frame = {.stunAlarm = 1},
                    .rSize = 10,
                    .fPartAmt = puffRows,
                    .emission = kSlowRisingPuffs,
                    .tail = walls,
                    .stompEnds = false,
                    .look = GasLook::Discs,
                    .fill = PuffFill::FourFifths,
                    .deathSound = {6}};
};

// After the parents' Create.
inline void SmokeWandererCreate(const SmokeWanderer& wanderer)
{
    if (wanderer.mask >= 0) sprite_index = wanderer.mask;
    self.ehp = 50;
    self.xsp = 0;
    self.ysp = 0;
    EnemyFirstCourse();
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    EnemyCruise();
    if (wanderer.brake > 0) self.dcclamt = wanderer.brake;
    direction = random(359);
    self.money = 10;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
    GasBodyCreate(wanderer.body);
}

inline void SmokeWandererStep(const SmokeWanderer& wanderer)
{
    GasBodyStep(wanderer.body, [&wanderer] {
        GasBodyHit(wanderer.body, [&wanderer] {
            direction = self.hitDir;
            self.movesp = wanderer.knock;
        });
        if (wanderer.brake > 0) EnemyWanderTurn();
        else EnemyWanderCurve();
    });
}

inline void SmokeWandererDraw(const SmokeWanderer& wanderer)
{
    if (wanderer.shade) drawShade();
    GasBodyDraw(wanderer.body);
}

} // namespace game
