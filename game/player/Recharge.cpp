// The gun-boots' charge coming back: filled to the capacity on landings, stomps and
// bounces, and topped up by half a gem's value under GEM POWERED.
#include "GameNames.h"

namespace game::recharge {

constexpr int32_t kRechargeFlash = 111;
constexpr int32_t kRechargeSound = 27;

// The flash at the player, whoever called; its handle stays in the caller's myFx.
void Flash() { scrEffectSpawn(global.plx, global.ply, kRechargeFlash, 1, 0, -50500); }

void SoundAndShake()
{
    soundPlay(kRechargeSound, 90, 0, 1);
    scrSShake(1, 2);
}

GAME_SCRIPT(scrRecharge)
{
    if (global.stammo < global.ammo) {
        global.stammo = global.ammo;
        Flash();
        of.image_xscale(self.myFx) = 0.75;
        of.image_yscale(self.myFx) = 0.75;
        SoundAndShake();
        WITH(objControlerN) self.meterJiggle = 4;
    }
    of.jetFrame(objPlayer_n) = 0;
    return 0;
}

GAME_SCRIPT(scrRechargeGem)
{
    if (global.stammo < global.ammo) {
        global.stammo += round(self.getAmount / 2);
        if (global.stammo > global.ammo) global.stammo = global.ammo;
        Flash();
        SoundAndShake();
    }
    return 0;
}

} // namespace game::recharge
