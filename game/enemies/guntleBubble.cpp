// The guntle's bubble: a sideways push that dies away, a slow rise that quickens every step
// it is in view, and an end at the Step after any damage, with nothing left behind. Half
// of them are red, and a red one hurts the player even as it is stomped. Touching bubbles
// push each other apart.
#include "GameNames.h"

namespace game::guntle_bubble {

constexpr int32_t kRedSprite = 701;

GAME_EVENT_INHERITED(guntleBubble, PreCreate, 0)

GAME_EVENT(guntleBubble, Create, 0)
{
    event_inherited();
    self.ehp = 1;
    self.xx = x;
    self.yy = y;
    self.xsp = random_range(-3, 3);
    self.ysp = random_range(-0.75, -0.5);
    image_speed = 0;
    if (choose(0, 1) == 1) {
        self.red = 1;
        sprite_index = kRedSprite;
    } else {
        self.red = 0;
    }
}

// Out of the view it neither drifts nor quickens.
GAME_EVENT(guntleBubble, Step, 0)
{
    if (abs(self.xsp) > 0.025) self.xsp = self.xsp * 0.95;
    else self.xsp = 0;
    if (!scrInView(0, 0, 0)) self.xsp = 0;
    if (scrInView(0, 0, 0)) self.ysp -= 0.01;
    self.xx += self.xsp;
    self.yy += self.ysp;
    x = round(self.xx);
    y = round(self.yy);
    if (self.ehp <= 0) instance_destroy();
}

GAME_EVENT(guntleBubble, Step, 2) { scrOutofview(); }

GAME_EVENT(guntleBubble, Collision, objPlayer_n)
{
    typStompable();
    if (self.red) scrTypicalDamage(1, 3, 2);
}

// Away from the other bubble by up to a pixel a step; on its very spot, by -1, 0 or 1.
GAME_EVENT(guntleBubble, Collision, guntleBubble)
{
    const Value away = point_direction(other.x, other.y, x, y);
    if (x != other.x) self.xx += lengthdir_x(1, away);
    else self.xx += lengthdir_x(irandom_range(-1, 1), away);
}

} // namespace game::guntle_bubble
