// The shop's furniture and its keeper: the counter, the glass cases (a stocked case that
// breaks makes the player a criminal), the keeper's idle cycle and reactions, and his turn
// to hostility; the sign, the stand-alone counter and the message bubble.
#include "GameNames.h"

namespace game::shop_fittings {

constexpr int32_t kKeeperLooking = 485, kKeeperThanks = 486, kKeeperIdle = 487;
constexpr int32_t kKeeperBye = 496, kKeeperConfused = 497, kKeeperMask = 724;
constexpr int32_t kBrokenFrame = 2, kSpentMask = 582;
constexpr int32_t kGlassSound = 10, kBlowSprite = 107;
constexpr double kCaseHp = 1000000;
// The damage that cracks a case: the break test the design leaves without its action.
constexpr double kCaseCrack = 5;
constexpr double kHostileLine = 170;

void RestartIdleCycle()
{
    image_index = 0;
    alarm[0] = irandom_range(20, 60);
}

void KeeperIdle()
{
    if (global.plx < x) {
        sprite_index = kKeeperLooking;
        image_speed = 0.09;
    } else {
        if (sprite_index != kKeeperIdle) {
            sprite_index = kKeeperIdle;
            RestartIdleCycle();
        }
        image_speed = 0;
    }
    if (global.criminal && global.plx > kHostileLine) {
        instance_destroy();
        instance_create(x, y, shopKeeperEnemy);
    }
}

// Thanks first, then goodbye, then confusion; a finished reaction (2) holds until alarm 2.
void KeeperReaction()
{
    if (self.thankful == 1) {
        alarm[2] = 0;
        image_speed = 0.4;
        sprite_index = kKeeperThanks;
        if (image_index > 4) {
            image_speed = 0;
            alarm[2] = 60;
            self.thankful = 2;
        }
        self.confused = 0;
    } else if (self.goodbye == 1) {
        image_speed = 0.2;
        sprite_index = kKeeperBye;
        alarm[2] = 240;
        self.thankful = 0;
        self.confused = 0;
        self.goodbye = 2;
    } else if (self.confused == 1) {
        image_speed = 0.2;
        sprite_index = kKeeperConfused;
        if (image_index > 1) {
            image_speed = 0;
            alarm[2] = 60;
            self.confused = 2;
        }
        self.thankful = 0;
    }
}

void BreakCase()
{
    self.opened = 1;
    soundPlay(kGlassSound, 50, 0, 1);
    image_index = kBrokenFrame;
    mask_index = kSpentMask;
    scrFlashballfx(x, y, 3, 0, 5);
    if (self.storedItem) global.criminal = 1;
}

GAME_EVENT_INHERITED(shopTable, PreCreate, 0)

GAME_EVENT(shopTable, Create, 0) { self.material = "metal"; }

GAME_EVENT_INHERITED(shopCase, PreCreate, 0)

GAME_EVENT(shopCase, Create, 0)
{
    event_inherited();
    self.material = "metal";
    self.wallHp = kCaseHp;
    self.prvWallHp = self.wallHp;
    self.storedItem = 1;
    self.opened = 0;
    self.destroyed = 0;
    self.flashing = 0;
    image_speed = 0;
}

GAME_EVENT(shopCase, Step, 0)
{
    // Shots that took 5 or more off it, or the hostile keeper's blow, break it.
    if (!self.destroyed && self.prvWallHp >= self.wallHp + kCaseCrack && !self.flashing) self.destroyed = 1;
    if (self.destroyed && !self.opened) BreakCase();
}

GAME_EVENT(shopCase, Collision, enemyBulletAni)
{
    if (other.sprite_index == kBlowSprite) self.wallHp = 0;
}

GAME_EVENT(shopCase, Alarm, 0)
{
    if (!self.opened) {
        image_index = 0;
        self.flashing = 0;
    }
}

GAME_EVENT_INHERITED(shopKeeper, PreCreate, 0)

GAME_EVENT(shopKeeper, Create, 0)
{
    image_speed = 0.09;
    self.thankful = 0;
    self.goodbye = 0;
    self.confused = 0;
}

GAME_EVENT(shopKeeper, Step, 0)
{
    if (self.thankful == 0 && self.goodbye == 0 && self.confused == 0) KeeperIdle();
    else KeeperReaction();
    if (self.goodbye != 0) image_speed = 0.2;
    // Passing the keeper drops whatever he was doing.
    if (global.plx > x) {
        self.thankful = 0;
        self.confused = 0;
        self.goodbye = 0;
    }
    if (global.area == 3) image_speed /= 2;
}

GAME_EVENT(shopKeeper, Alarm, 0)
{
    if (sprite_index == kKeeperIdle) {
        image_index = 1;
        alarm[1] = 5;
    }
}

GAME_EVENT(shopKeeper, Alarm, 1)
{
    if (sprite_index == kKeeperIdle) RestartIdleCycle();
}

GAME_EVENT(shopKeeper, Alarm, 2)
{
    self.thankful = 0;
    self.goodbye = 0;
    self.confused = 0;
}

GAME_EVENT(shopKeeper, Collision, objPlayer_n)
{
    if (global.oxygen < 100) global.oxygen += 1;
    else if (global.oxygen > 100) global.oxygen = 100;
}

GAME_EVENT(shopKeeper, Draw, 0)
{
    draw_self();
    if (global.area == 3) draw_sprite(kKeeperMask, 0, x, y - 6);
}

GAME_EVENT_INHERITED(shopMenu, PreCreate, 0)

GAME_EVENT(shopMenu, Create, 0)
{
    instance_create(272, y, shopTable);
    self.glassCase1 = instance_create(253, 231, shopCase);
    self.glassCase2 = instance_create(272, 231, shopCase);
    self.glassCase3 = instance_create(291, 231, shopCase);
}

GAME_EVENT_INHERITED(shopMsg, PreCreate, 0)

GAME_EVENT(shopMsg, Create, 0)
{
    self.yy = y;
    self.ysp = -1;
    image_speed = 0;
    alarm[0] = 60;
}

GAME_EVENT(shopMsg, Step, 0)
{
    self.yy += self.ysp;
    self.ysp *= 0.8;
    y = round(self.yy);
}

GAME_EVENT(shopMsg, Alarm, 0) { instance_destroy(); }

GAME_EVENT_INHERITED(shopSign, PreCreate, 0)

// The sign's inherited step and prompt read what its parent's Create sets, and its hint
// stands at its position.
GAME_EVENT(shopSign, Create, 0)
{
    event_inherited();
    image_speed = 0;
    self.xx = x;
    self.yy = y;
}

} // namespace game::shop_fittings
