// The bat: at its first step it hangs under a ceiling or clings to a side wall with open
// space below, else flies at once; it wakes when the player comes level, its perch goes
// or a hit lands, then flutters after the target point with a jittered aim.
#include "game/enemies/BatFlight.h"

namespace game::enm_bat {

constexpr int32_t kFlySprite = 153, kStunSprite = 154, kHangSprite = 157, kClingSprite = 162;

// A ceiling first, then a wall on the right, then on the left; a floor just below a side
// wall leaves the bat awake.
void FindPerch()
{
    if (BatWallAt(x, y - 16)) {
        self.active = 0;
        self.hang = kBatCeiling;
    } else if (BatWallAt(x + 16, y)) {
        if (!BatWallAt(x, y + 16)) {
            self.active = 0;
            self.hang = 1;
        }
    } else if (BatWallAt(x - 16, y)) {
        if (!BatWallAt(x, y + 16)) {
            self.active = 0;
            self.hang = -1;
        }
    }
    self.allSet = 1;
}

// A roosting bat is set to drop straight down at speed 2 when it wakes.
void ShowPose()
{
    if (self.active) {
        sprite_index = self.hitStun ? kStunSprite : kFlySprite;
        mask_index = sprite_index;
        return;
    }
    if (self.hang > kBatCeiling) {
        sprite_index = kClingSprite;
        image_xscale = -self.hang;
    } else {
        sprite_index = kHangSprite;
    }
    direction = 270;
    self.movesp = 2;
}

GAME_EVENT_INHERITED(enmBat, PreCreate, 0)

// The bat waits deactivated until the player's region activation brings it back.
GAME_EVENT(enmBat, Create, 0)
{
    event_inherited();
    self.ehp = 15;
    self.money = 12;
    self.xx = x;
    self.yy = y;
    self.xsp = 0;
    self.ysp = 0;
    EnemyHoming(1.25, 1.25, 0.05, 0.025, 20, 10);
    direction = irandom(359);
    self.active = 1;
    self.hang = 0;
    self.allSet = 0;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
    instance_deactivate_object(id);
}

GAME_EVENT(enmBat, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(enmBat, Step, 0)
{
    if (!self.allSet) FindPerch();
    if (global.pTimeStop) image_speed = 0;
    else BatMove(self.hang);
    ShowPose();
    if (EnemyDead()) EnemyDie(kBatDeath);
}

GAME_EVENT(enmBat, Step, 2) { scrOutofview(); }

GAME_EVENT(enmBat, Collision, enmBat) { direction = EnemyRepelHeading(); }

GAME_EVENT(enmBat, Collision, objPlayer_n) { typStompable(); }

} // namespace game::enm_bat
