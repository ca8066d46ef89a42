// A member of a swarm: it circles its own home point, its jittered creation point, so that
// the members of one spawner buzz around it as a cloud; each knows nothing of the others.
// Its frame is its heading's, one in eight; it neither hurts nor can be stomped, and passes
// through the player and the other enemies.
#include "game/enemies/HeadingSteering.h"

namespace game::swarm_file {

constexpr HeadingSteerer kSteer = {.rotsp = 5, .enmsp = 0, .maxsp = 2, .accl = 0.025, .dccl = 0.01, .viewcone = 45};

// The frame of a heading in 0..360, by eighths of a turn centred on 0, 45, 90 and so on;
// a heading of 360 or more (which the wrap leaves at exactly 360) keeps the last frame.
void FaceHeading()
{
    if (self.enmdir < 0) return;
    for (int32_t band = 0; band <= 8; band++) {
        const double upTo = band == 8 ? 16 : 2 * band + 1;
        if (self.enmdir < self.ang16 * upTo) {
            image_index = band % 8;
            return;
        }
    }
}

GAME_EVENT_INHERITED(swarm, PreCreate, 0)

// The jitter follows the parent's snap, so the home points of one spawner's members lie
// within 32 pixels square of its snapped point.
GAME_EVENT(swarm, Create, 0)
{
    event_inherited();
    x += random_range(-16, 16);
    y += random_range(-16, 16);
    self.normalSpr = sprite_index;
    self.stunSpr = sprite_index;
    self.deadSpr = 302;
    self.xtarget = x;
    self.ytarget = y;
    self.xx = x;
    self.yy = y;
    self.ehp = 5;
    self.money = 1;
    self.xsp = 0;
    self.ysp = 0;
    self.ang16 = 22.5;
    image_speed = 0;
    HeadingCreate(kSteer);
    // Its speed, up to 2, is drawn after its heading.
    self.enmsp = random(2);
}

GAME_EVENT(swarm, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(swarm, Step, 0)
{
    if (TimeStopBound()) {
        if (self.enmdir > 360) self.enmdir -= 360;
        if (self.enmdir < 0) self.enmdir += 360;
        FaceHeading();
        self.pldir = point_direction(self.xx, self.yy, self.xtarget, self.ytarget);
        self.maxsp = 1.25;
        HeadingSteer();
        HeadingVelocity();
        HeadingGlide();
    }
    HeadingHitAndDeath(3);
}

GAME_EVENT(swarm, Step, 2) { scrOutofview(); }

GAME_EVENT(swarm, Collision, objPlayer_n) {}

GAME_EVENT(swarm, Collision, subparentEnemy) {}

} // namespace game::swarm_file
