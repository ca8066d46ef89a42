// scrControlBeginstepCheck: the run's bookkeeping at the start of every step, on the
// controller: controls, the music duck and the surface music, the ending's fire, health
// and ammunition bounds, the gem-high streak, bought items and the knife-and-fork reward.
#include "GameNames.h"

namespace game::beginstep_check {

constexpr int32_t kGemHighOnSound = 158;
constexpr int32_t kStreakEndingSound = 159;
constexpr int32_t kGemHighOffSound = 160;
constexpr int32_t kGemHighEffect = 113;
constexpr int32_t kKnifeForkEffect = 108;

// The shop's consumable items, in the order they are handed out: one unit of each per
// step, its effects applied as maximum health, health, then ammunition.
struct ShopItem {
    int32_t row;
    int32_t hpMax, hp, ammo;
    int32_t notifType, notifAmount;
};
constexpr ShopItem kShopItems[] = {
    {100, 0, 1, 0, 1, 1}, // "RICE BALL"
    {101, 0, 0, 1, 0, 1}, // "BATTERY"
    {102, 0, 2, 0, 1, 2}, // "SUSHI"
    {103, 0, 0, 2, 0, 2}, // "CAR BATTERY"
    {104, 0, 1, 1, 2, 1}, // "ENERGY DRINK"
    {105, 1, 1, 0, 1, 1}, // "CURRY"
};

void HandOut(const ShopItem& item)
{
    if (item.hpMax > 0) global.playerHpMax += item.hpMax;
    if (item.hp > 0) gainHp(item.hp);
    if (item.ammo > 0) {
        global.ammo += item.ammo;
        global.stammo = global.ammo;
    }
    global.ug(item.row, 1) -= 1;
    self.myNotif = instance_create(global.plx, global.ply, itemNotif);
    of.notifType(self.myNotif) = item.notifType;
    of.notifAmount(self.myNotif) = item.notifAmount;
}

GAME_SCRIPT(scrControlBeginstepCheck)
{
    if (global.isPC) {
        scrControlInput();
    } else {
        scrTouchButtonsBegin();
        scrControlInputMobile();
    }
    channelDuckRegain();
    if (global.ending == 2) {
        WITH(objPlayer_n)
        {
            if (!self.shotDelay) scrPlayerShootN();
        }
    }
    if (os_is_paused() && global.isAndroid && !global.isPaused) global.pauseInput = 1;
    if (global.playerHp > global.playerHpMax) global.playerHp = global.playerHpMax;
    if (global.ammoConRate != global.pBulConRate) global.ammoConRate = global.pBulConRate;

    if (!global.pTimeStop && !global.isPaused) {
        if (global.gemStreakTimer > 0) global.gemStreakTimer -= 1;
        if (global.gemStreakTimer <= 0) {
            global.gemStreak = 0;
            global.gemStreakTimer = 0;
        }
    }

    if (groundRoom() && !audio_is_playing(global.bgm) && audio_group_is_loaded(1)) {
        soundPlayOL(global.bgm, 100, 1, 1, "music");
        audio_sound_gain(global.bgm, 1, 0);
    }

    if (global.gemStreak >= global.gemStreakThreshold) {
        if (global.pGunLevel != 1) {
            global.pGunLevel = 1;
            bStatUpdate(global.pGunType, global.pGunLevel);
            soundPlay(kGemHighOnSound, 90, 0, 1);
            scrEffectSpawn(global.plx, global.ply, kGemHighEffect, 0.5, 0, -50500);
        }
    } else if (global.pGunLevel != 0) {
        global.pGunLevel = 0;
        bStatUpdate(global.pGunType, global.pGunLevel);
        if (!global.death) soundPlay(kGemHighOffSound, 90, 0, 1);
    }

    if (global.gemStreakTimer < 120) {
        if (!self.gemStreakLowNotif) self.gemStreakLowNotif = 1;
    } else if (self.gemStreakLowNotif) {
        self.gemStreakLowNotif = 0;
        if (audio_is_playing(kStreakEndingSound)) audio_stop_sound(kStreakEndingSound);
    }
    if (global.gemStreakTimer <= 0 && audio_is_playing(kStreakEndingSound)) audio_stop_sound(kStreakEndingSound);

    for (const ShopItem& item : kShopItems)
        if (global.ug(item.row, 1) > 0) HandOut(item);

    if (global.pugKnifefork && global.bodiesEaten >= 10) {
        gainHp(1);
        global.bodiesEaten -= 10;
        scrRisingText(global.plx, global.ply, langString("omnomText"));
        scrFxNol(kKnifeForkEffect, 0.8);
    }
    return 0;
}

} // namespace game::beginstep_check
