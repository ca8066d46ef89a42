// The gun-boots firing: the trigger shot with its cost, recoil, interval, bursts, empty
// gun and part in the ending; the delayed burst shots; one emission with its muzzle flash
// and pattern; the shot sound with its low-charge pitch; and an older, uncalled emitter.
#include "GameNames.h"

namespace game::firing {

constexpr int32_t kEmptySound = 26;
constexpr int32_t kLowChargeClick = 90;
// With no charge the gun keeps answering a held button this many steps apart.
constexpr double kEmptyClickInterval = 16;
constexpr double kEmptyFallCap = 3;

void Bullet(const Value& bx, const Value& by, const Value& dir)
{
    self.myBullet = instance_create(bx, by, global.pBulObject);
    of.bDir(self.myBullet) = dir;
}

void MuzzleFlash(const Value& fx) { scrEffectSpawn(fx, y + 12, global.pBulMuzzle, 0.5, self.emitdir, -60000); }

void EmptySmoke()
{
    emitSmoke(global.plx, global.ply + 4, 315, 4);
    emitSmoke(global.plx, global.ply + 4, 225, 4);
}

// The next delayed shot of a burst, until the gun's amount of them is scheduled.
void ScheduleBurst()
{
    if (self.burstCount < global.pBulBurstAmount) {
        alarm[3] = global.pBulBurstRate;
        self.burstCount += 1;
    } else {
        self.burstCount = 0;
    }
}

// Past the top of the view the ending takes the controls, lifts the player and fades the
// gun's sound until the fade-out starts.
void EndingShot()
{
    global.stammo = global.ammo;
    if (global.ply >= __view_get(1, 0) - 64) return;
    if (global.ending != 2) {
        global.ending = 2;
        global.noControl = 1;
    }
    of.ysp(objPlayer_n) = -3;
    if (global.ending == 2) {
        self.bulGain = audio_sound_get_gain(global.pBulSound) * 0.95;
        audio_sound_gain(global.pBulSound, self.bulGain, 0);
        if (self.bulGain < 0.02) {
            global.ending = 3;
            self.goalStop = 1;
            instance_create(0, 0, endingFadeOut);
        }
    }
}

void TriggerShot()
{
    global.achNoShot = 0;
    scrSShake(global.pBulScreenShake, global.pBulScreenShakeDur);
    scrShotSound();
    if (self.ysp > global.pBulRecoil) self.ysp = global.pBulRecoil;
    if (global.ending) self.ysp = -2;
    scrPlayerEmitBullet(self.muzzlex, self.muzzley, self.shotAngle);
    // Only the bullet the emission made last loses its spread.
    if (global.pugLasersight) of.bdirRand(self.myBullet) = 0;
    alarm[2] = abs(global.pBulRof);
    if (global.pBulRof < 0) self.nonAuto = 1;
    instance_create(x, y, bulletCasing);
    global.pFired = 1;
    global.stammo -= global.pBulConRate;
    if (global.ending) EndingShot();

    // A shot may cost more than is left: it still fires, and empties the gun.
    if (global.stammo <= 0) {
        EmptySmoke();
        scrRisingText(global.plx, global.ply, self.emptyText);
        soundPlay(kEmptySound, 90, 0, 1);
        global.stammo = 0;
        self.noChargeMsg = 1;
        self.nonAuto = 1;
    }

    if (global.pBulBurst) {
        if (global.pBulBurstRate > 0) {
            ScheduleBurst();
        } else if (global.pBulBurstRate == 0) {
            for (self.i = 0; self.i < global.pBulBurstAmount; self.i += 1)
                scrPlayerEmitBullet(self.muzzlex, self.muzzley, self.shotAngle);
        }
    }
}

// No charge: a running jetpack stops the fall, else the gun clicks empty.
void NoShot()
{
    if (self.jetFrame > 0.5) {
        if (self.jetFrame < self.jetMax && self.ysp > 0) {
            self.ysp = 0;
            self.jetFrame += 10;
        }
    } else {
        EmptySmoke();
        soundPlay(kEmptySound, 90, 0, 1);
        self.noAmmoYsp = kEmptyFallCap;
        if (self.ysp > self.noAmmoYsp) self.ysp = self.noAmmoYsp;
        if (!self.noChargeMsg) {
            scrRisingText(global.plx, global.ply, "EMPTY!");
            self.noChargeMsg = 1;
        }
    }
    alarm[2] = kEmptyClickInterval;
}

GAME_SCRIPT(scrPlayerShootN)
{
    self.muzzlex = x;
    self.muzzley = y + 4;
    self.shotAngle = 270 + self.aimAngle;
    global.spinJumping = 0;
    if (global.stammo > 0) TriggerShot();
    else NoShot();
    self.shotDelay = 1;
    return 0;
}

GAME_SCRIPT(scrBurstFire)
{
    self.muzzlex = x;
    self.muzzley = y + 4;
    scrPlayerEmitBullet(self.muzzlex, self.muzzley, self.shotAngle);
    scrSShake(global.pBulScreenShake, global.pBulScreenShakeDur);
    scrShotSound();
    self.ysp = global.pBulRecoil;
    global.pFired = 1;
    instance_create(x, y, bulletCasing);
    image_index = 0;
    ScheduleBurst();
    return 0;
}

GAME_SCRIPT(scrPlayerEmitBullet)
{
    self.emitx = arg(0) + self.shootLeg;
    self.emity = arg(1);
    self.emitdir = arg(2);
    // The next emission leaves from the other boot.
    self.shootLeg = -self.shootLeg;
    // The flash stands by the player's own y, not the emission's.
    MuzzleFlash(self.emitx);
    Bullet(self.emitx, self.emity, self.emitdir);
    if (global.pBulSpType == 1) {
        for (self.i = 1; self.i <= global.pBulSp1; self.i += 1) {
            Bullet(self.emitx, self.emity, self.emitdir + global.pBulSp2 * self.i);
            Bullet(self.emitx, self.emity, self.emitdir - global.pBulSp2 * self.i);
        }
    } else if (global.pBulSpType == 2) {
        for (self.i = 1; self.i <= global.pBulSp1; self.i += 1) {
            Bullet(self.emitx + global.pBulSp2 * self.i, self.emity - 2, self.emitdir);
            Bullet(self.emitx - global.pBulSp2 * self.i, self.emity - 2, self.emitdir);
        }
    }
    return 0;
}

GAME_SCRIPT(scrShotSound)
{
    soundPlayOL(global.pBulSound, 80, 0, 1, "gunshot");
    self.shotSound = global.pBulSound;
    self.pitch = audio_sound_get_pitch(self.sndsnd);
    // Half the charge or less, counted before this shot is paid: higher, with a click.
    if (global.stammo / global.ammo <= 0.5) {
        if (global.area == 3) self.pitch += 0.4;
        else self.pitch += 0.8;
        soundPlayOL(kLowChargeClick, 85, 0, 1, "UI");
    }
    audio_sound_pitch(self.shotSound, self.pitch);
    return 0;
}

GAME_SCRIPT(scrFireBulletN)
{
    self.emitx = arg(0);
    self.emity = arg(1);
    self.emitdir = arg(2);
    MuzzleFlash(x);
    Bullet(self.emitx, self.emity, self.emitdir);
    return 0;
}

} // namespace game::firing
