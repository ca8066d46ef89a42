// The slow gas descender: a gas body that starts out of view and sinks straight down the
// well through its walls, faster while the player falls; far below the view it comes back
// above it. It hurts on contact and cannot be stomped.
#include "game/enemies/GasBody.h"
#include "game/enemies/GasCourse.h"

namespace game::gas_descend_slow {

constexpr GasBody kBody = {.frame = {.stunAlarm = 1},
                           .rSize = 6,
                           .fPartAmt = 6,
                           .emission = kSinkingPuffs,
                           .tail = GasTail::Through,
                           .look = GasLook::Sprite,
                           .normal = kBlackWhite,
                           .stunned = kWhiteRed,
                           .deathSound = {121, kEnemyMove},
                           .deathFlash = true};

void Sink()
{
    EnemyFallCap();
    GasSteer(kBody, 270, GasAim::Turn);
}

GAME_EVENT_INHERITED(gasDescendSlow, PreCreate, 0)

GAME_EVENT(gasDescendSlow, Create, 0)
{
    event_inherited();
    if (instance_number(gasDescend) >= 9) instance_destroy();
    GasDescenderValues();
    GasBodyCreate(kBody);
}

GAME_EVENT(gasDescendSlow, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(gasDescendSlow, Step, 0) { GasBodyStep(kBody, Sink); }

// Culled 160 pixels below the view's bottom rather than its top: a descender starts 16 or
// 32 pixels below the 284-pixel view, where a cull 160 below the top would take it in its
// first End Step, before it could ever come back above the view.
GAME_EVENT(gasDescendSlow, Step, 2)
{
    GasReenter(GasEdge::Bottom, gasDescend, 9);
    outOfView(64, __view_get(3, 0) + 160);
}

GAME_EVENT(gasDescendSlow, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(gasDescendSlow, Draw, 0) { GasBodyDraw(kBody); }

} // namespace game::gas_descend_slow

namespace game {

void GasDescenderValues()
{
    self.ehp = 10;
    self.money = 10;
    self.stompa = 1;
    self.xsp = 0;
    self.ysp = 0;
    GasPlaceOutside(GasStart::SameSide, 2);
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    self.origMaxsp = 1.2;
    EnemyHoming(1, self.origMaxsp, 0.05, 0.25, 10, 2);
    direction = 270;
    self.playerDir = direction;
    self.imgSp = 0.4;
    image_speed = self.imgSp;
}

} // namespace game
