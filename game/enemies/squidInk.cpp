// An ink cloud: drifts off along the heading its maker gave it, slowing by 5 % a step,
// and is gone at the end of its animation; held in the stopped strip of a time stop. It
// is only a look: touching it does nothing.
#include "game/enemies/EnemyFrame.h"
#include "game/enemies/EnemySteering.h"

namespace game::squid_ink {

constexpr int32_t kInkSprite = 88;
constexpr EnemyFrame kFrame = {.freeze = EnemyFreeze::Strip};

GAME_EVENT_INHERITED(squidInk, PreCreate, 0)

// emitSquidInk replaces `direction` and `movesp` right after the cloud is made.
GAME_EVENT(squidInk, Create, 0)
{
    self.imgSp = random_range(0.15, 0.2);
    sprite_index = kInkSprite;
    self.scale = random_range(0.2, 1);
    image_xscale = self.scale;
    image_yscale = self.scale;
    mask_index = 598;
    image_speed = self.imgSp;
    direction = 0;
    self.xsp = 0;
    self.ysp = 0;
    self.movesp = 1;
    self.xx = x;
    self.yy = y;
    self.allSet = 0;
}

// The first step it may act restarts its animation, so a cloud made in a time stop lives
// its whole animation once time runs.
GAME_EVENT(squidInk, Step, 0)
{
    if (EnemyFrozen(kFrame)) return;
    if (!self.allSet) {
        self.allSet = 1;
        EnemyVelocity();
        image_index = 0;
    }
    EnemyVelocity();
    self.xx += self.xsp;
    self.yy += self.ysp;
    roundPosition();
    self.movesp = self.movesp * 0.95;
}

GAME_EVENT(squidInk, Collision, objPlayer_n) {}

GAME_EVENT(squidInk, Other, 7) { action_kill_object(); }

} // namespace game::squid_ink
