// The sinking gas: a gas body that sinks straight down the well, faster while the player
// falls, and comes back above the view each time it has sunk out below, until the gas
// enemies are fifteen. It drops no gems; contact hurts.
#include "game/enemies/GasBody.h"
#include "game/enemies/GasCourse.h"

namespace game::gas_descend {

constexpr GasBody kBody = {.frame = {.stunAlarm = 1},
                           .rSize = 6,
                           .fPartAmt = 6,
                           .emission = kSinkingPuffs,
                           .tail = GasTail::Free,
                           .look = GasLook::Sprite,
                           .stunned = kWhiteRed,
                           .stunnedBare = kRedWhite,
                           .deathSound = {121, kEnemyMove},
                           .deathFlash = true};

void Sink()
{
    EnemyFallCap();
    GasSteer(kBody, 270, GasAim::Hold);
}

GAME_EVENT_INHERITED(gasDescend, PreCreate, 0)

GAME_EVENT(gasDescend, Create, 0)
{
    event_inherited();
    self.stompa = 1;
    self.ehp = 100;
    self.xsp = 0;
    self.ysp = 0;
    GasPlaceOutside(GasStart::SameSide, 4);
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    self.origMaxsp = random_range(1.7, 2);
    EnemyHoming(1, self.origMaxsp, 0.05, 0.25, 10, 2);
    if (self.maxsp < 2) sprite_index = kGasFaceSprite;
    direction = 270;
    self.playerDir = direction;
    self.money = 0;
    self.imgSp = 0.4;
    image_speed = self.imgSp;
    GasBodyCreate(kBody);
}

GAME_EVENT(gasDescend, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(gasDescend, Step, 0) { GasBodyStep(kBody, Sink); }

GAME_EVENT(gasDescend, Step, 2)
{
    GasReenter(GasEdge::Bottom, subparentGas, 15);
    scrOutofview();
}

GAME_EVENT(gasDescend, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(gasDescend, Collision, subparentGas) {}

GAME_EVENT(gasDescend, Draw, 0) { GasBodyDraw(kBody); }

} // namespace game::gas_descend
