// The gun module: a pickup that falls to the floor and, on touch, gives the player its
// gun type with two more charges (plain) or one HP (heart); with REVERSE ENGINEERING a
// shot re-rolls it once.
#include "game/items/PickupTiming.h"

namespace game::gun_module {

constexpr int32_t kPlainSprite = 139;
constexpr int32_t kHeartSprite = 140;
constexpr int32_t kGunIcons = 141;
constexpr int32_t kPickupSound = 28;
constexpr int32_t kPickupEffect = 111;
constexpr double kPlain = 0;
constexpr double kHeart = 1;

void ShowKind() { sprite_index = self.moduleType == kHeart ? kHeartSprite : kPlainSprite; }

void ShowGun() { self.moduleImage = global.bStatGunSprite[self.moduleNum]; }

void ReRoll()
{
    scrSmokefx(self.xx, self.yy, 1, 0);
    scrFlashballfx(self.xx, self.yy, 1, 0, 0);
    self.obtainable = 0;
    alarm[0] = 30;
    self.ysp = -2;
    self.moduleType = choose(kPlain, kHeart);
    ShowKind();
    do self.reverse = irandom(global.bulletMaxNum);
    while (self.reverse == self.moduleNum);
    self.moduleNum = self.reverse;
    ShowGun();
    self.objHp = 9999;
}

// One HP without gainHp's sound and notice: a surplus is a heart piece, and a heart that
// completes raises the maximum once.
void HealOne()
{
    self.hpGain = 1;
    if (global.playerHp + self.hpGain <= global.playerHpMax) {
        global.playerHp += self.hpGain;
        return;
    }
    self.maxDif = global.playerHpMax - global.playerHp;
    global.playerHp = global.playerHpMax;
    self.hpGain -= self.maxDif;
    global.heartPiece += self.hpGain;
    if (global.heartPiece >= global.heartPieceMax) {
        global.playerHpMax += 1;
        global.playerHp = global.playerHpMax;
        global.heartPiece -= global.heartPieceMax;
    }
}

void Notice(const Value& amount)
{
    bStatUpdate(global.pGunType, global.pGunLevel);
    self.myModuleText = instance_create(x, y, moduleText);
    of.moduleTxt(self.myModuleText) = global.pBulName;
    of.moduleType(self.myModuleText) = self.moduleType;
    of.itemAmount(self.myModuleText) = amount;
}

GAME_EVENT_INHERITED(GunModule, PreCreate, 0)

GAME_EVENT(GunModule, Create, 0)
{
    event_inherited();
    self.objHp = 1;
    self.collisionOn = 1;
    self.xsp = 0;
    self.ysp = 0;
    self.obtainable = 0;
    self.unobtime = 10;
    self.obtime = 0;
    self.distime = 120;
    self.dissapearing = 0;
    self.dflash = -1;
    image_speed = 0;
    alarm[0] = self.unobtime;

    self.moduleType = choose(kPlain, kHeart);
    if (global.playerHp <= 2) self.moduleType = choose(0, 1, 1, 1, 1, 1, 1);
    if (global.area == 5) self.moduleType = kHeart;
    ShowKind();
    // Never the gun the player already has.
    do self.moduleNum = irandom(global.bulletMaxNum);
    while (self.moduleNum == global.pGunType);
    ShowGun();
    alarm[3] = 10;
    self.xx = x;
    self.yy = y;
}

GAME_EVENT(GunModule, Alarm, 0) { PickupBecomesObtainable(); }
GAME_EVENT(GunModule, Alarm, 1) { PickupStartsVanishing(); }
GAME_EVENT(GunModule, Alarm, 2) { instance_destroy(); }

// The glint: image 1 for 5 steps, image 0 for 60.
GAME_EVENT(GunModule, Alarm, 3)
{
    if (image_index != 1) {
        image_index = 1;
        alarm[3] = 5;
    } else {
        image_index = 0;
        alarm[3] = 60;
    }
}

GAME_EVENT(GunModule, Step, 0)
{
    // Below the view it keeps its speed.
    if (y < __view_get(1, 0) + __view_get(3, 0)) self.ysp += global.grav;
    if (self.collisionOn) {
        scrCheckCollisionWith(sParentSolid);
        if (self.ycollision == 1) self.ysp = 0;
    }
    self.xx += self.xsp;
    self.yy += self.ysp;
    roundPosition();
    if (global.pugEngineer && self.objHp <= 0) ReRoll();
}

GAME_EVENT(GunModule, Step, 2) { scrOutofview(); }

GAME_EVENT(GunModule, Draw, 0)
{
    if (!(self.dflash > 0.5)) draw_self();
    draw_sprite(kGunIcons, self.moduleImage, x, y);
}

GAME_EVENT(GunModule, Collision, objPlayer_n)
{
    if (!self.obtainable) return;
    soundPlay(kPickupSound, 50, 0, 1);
    scrEffectSpawn(global.plx, global.ply, kPickupEffect, 1, 0, -50500);
    global.pGunType = self.moduleNum;
    if (self.moduleType == kPlain) {
        global.ammo += 2;
        global.stammo = global.ammo;
        Notice(2);
    } else {
        HealOne();
        Notice(1);
    }
    instance_destroy();
}

} // namespace game::gun_module
