// The test gas enemy: a gas body that rises, wavering about straight up, or, while headed
// downwards, about a slant up towards the room's middle line; it mirrors off walls it is not
// inside, and its cap follows the player's fall. It starts out of view and comes back above
// the view each time it has sunk out below. Contact hurts; it drops no gems.
#include "game/enemies/GasBody.h"
#include "game/enemies/GasCourse.h"

namespace game::asdf_file {

constexpr GasBody kBody = {.frame = {.stunAlarm = 1},
                           .rSize = 6,
                           .fPartAmt = 6,
                           .emission = kSinkingPuffs,
                           .tail = GasTail::Free,
                           .look = GasLook::Sprite,
                           .stunned = kWhiteRed,
                           .deathSound = {121, kEnemyMove},
                           .deathFlash = true};

// The wall test reads the last step's velocity; the mirror's loss of a blocked axis's
// speed is made good by the velocity along the new heading.
void Rise()
{
    EnemyFallCap();
    GasBodyHit(kBody);
    if (direction > 180) self.playerDir = point_direction(x, y + 64, room_width / 2, y);
    else self.playerDir = 90;
    EnemyHomeWaver();
    if (!place_meeting(x, y, parentWall)) {
        scrCheckCollisionWith(parentWall);
        EnemyBounce();
    }
    EnemyVelocity();
}

GAME_EVENT_INHERITED(asdf, PreCreate, 0)

GAME_EVENT(asdf, Create, 0)
{
    event_inherited();
    if (instance_number(gasDescend) >= 9) instance_destroy();
    self.stompa = 1;
    self.ehp = 10;
    self.xsp = 0;
    self.ysp = 0;
    GasPlaceOutside(GasStart::SameSide, 4);
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    self.origMaxsp = random_range(0.8, 1.4);
    EnemyHoming(1, self.origMaxsp, 0.05, 0.25, 10, 2);
    sprite_index = kGasFaceSprite;
    direction = 90;
    self.playerDir = direction;
    self.money = 0;
    self.imgSp = 0.4;
    image_speed = self.imgSp;
    GasBodyCreate(kBody);
}

GAME_EVENT(asdf, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(asdf, Step, 0) { GasBodyStep(kBody, Rise); }

GAME_EVENT(asdf, Step, 2)
{
    GasReenter(GasEdge::Bottom, gasDescend, 9);
    scrOutofview();
}

GAME_EVENT(asdf, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(asdf, Collision, subparentGas) {}

GAME_EVENT(asdf, Draw, 0) { GasBodyDraw(kBody); }

} // namespace game::asdf_file
