// The gas bouncer: a gas body of plain discs that rises and falls through the whole view,
// gaining speed towards 2 and turning once within 16 pixels of an edge, so that it swings
// past the edge before it comes back. A shot knocks it down; contact hurts.
#include "game/enemies/GasBody.h"

namespace game::gas_bounce {

constexpr GasBody kBody = {.frame = {.stunAlarm = 1},
                           .rSize = 8,
                           .fPartAmt = 8,
                           .emission = kRisingPuffs,
                           .tail = GasTail::Own,
                           .stompEnds = false,
                           .look = GasLook::Discs,
                           .deathSound = {6}};

// The edge turns only the flag, read before this step's move; the speed follows it at
// `acclamt` a step.
void Swing()
{
    GasBodyHit(kBody, [] {
        direction = self.hitDir;
        self.ysp += 1;
    });
    const Value top = __view_get(1, 0);
    if (self.ascending) {
        if (self.ysp > -self.maxsp) self.ysp -= self.acclamt;
        else self.ysp = -self.maxsp;
        if (self.yy < top + 16) self.ascending = -1;
    } else {
        if (self.ysp < self.maxsp) self.ysp += self.acclamt;
        else self.ysp = self.maxsp;
        if (self.yy > top + __view_get(3, 0) - 16) self.ascending = 1;
    }
    self.xx += self.xsp;
    self.yy += self.ysp;
}

GAME_EVENT_INHERITED(gasBounce, PreCreate, 0)

GAME_EVENT(gasBounce, Create, 0)
{
    event_inherited();
    self.ehp = 50;
    self.money = 10;
    self.xsp = 0;
    self.ysp = 0;
    self.ascending = -1;
    self.maxsp = 2;
    self.acclamt = 0.05;
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
    GasBodyCreate(kBody);
}

GAME_EVENT(gasBounce, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(gasBounce, Step, 0) { GasBodyStep(kBody, Swing); }

GAME_EVENT(gasBounce, Step, 2) { scrOutofview(); }

GAME_EVENT(gasBounce, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(gasBounce, Draw, 0) { GasBodyDraw(kBody); }

} // namespace game::gas_bounce
