// The player character, object 0: its creation, and the frame that runs the gravity,
// water, movement and collision scripts in order, integrates the exact position and
// keeps the re-activation band, the wrap, the camera-locker and interaction flags, the
// time stop with its music, the run timer, the death flags and the facing; its timers:
// the death phases, the flags they clear, burst shots, after-images, breath bubbles and
// the oxygen clock; and its debug keys.
#include "GameNames.h"

namespace game::obj_player_n {

// The well strip runs from 160 to room_width - 160; a wrap level wraps on 160 to 320.
constexpr double kStripEdge = 160;
constexpr double kWrapLeft = 160;
constexpr double kWrapRight = 320;
// The re-activation frontier keeps this far below the bottom of view 0, by bands of 16.
constexpr double kActivateAhead = 112;
constexpr double kActivateBand = 16;
constexpr int32_t kJetSound = 343;
constexpr int32_t kTimeStopSound = 184;
constexpr int32_t kTimeRunsSound = 185;
constexpr int32_t kDrownSound = 5;
constexpr int32_t kDrownEffect = 114;
constexpr int32_t kBreathSound = 306;
constexpr int32_t kShortBreathSound = 310;
constexpr double kFullOxygen = 100;
constexpr int32_t kRefillSound = 167;
constexpr int32_t kRefillSparkle = 105;

// Instances the level builder deactivated come to life band by band below the view.
void ActivateAhead()
{
    const Value viewBottom = __view_get(1, 0) + __view_get(3, 0);
    if (viewBottom > self.activatey - kActivateAhead) {
        self.activatey += kActivateBand;
        instance_activate_region(0, 0, room_width, self.activatey, 1);
    }
}

void JetSound()
{
    if (self.jetpacking) {
        if (!self.jetpacksnd) self.jetpacksnd = soundPlay(kJetSound, 80, 1, 1);
    } else {
        if (audio_is_playing(self.jetpacksnd)) audio_stop_sound(self.jetpacksnd);
        self.jetpacksnd = -1;
    }
}

void Interaction()
{
    if (place_meeting(self.xx, self.yy, parentInteractable) && self.xsp == 0 && self.grounded) {
        const Value thing = instance_place(self.xx, self.yy, parentInteractable);
        if (of.interactOk(thing)) {
            if (!global.interactable) global.interactable = 1;
        } else if (global.interactable) {
            global.interactable = 0;
        }
    } else if (global.interactable) {
        global.interactable = 0;
    }
}

// Time stands still in time fields and, in the wells, outside the strip; only entering a
// field shakes the screen.
void CheckTimeStop()
{
    const bool inField = bool(place_meeting(self.xx, self.yy, parentTimeField));
    if (room == rmMain || room == rmTutorialMain) {
        if (inField || self.xx < kStripEdge || self.xx > room_width - kStripEdge) {
            if (self.checkStop == 0) {
                self.checkStop = 1;
                if (inField) {
                    scrTimeShard();
                    scrSShake(2, 2);
                }
            }
        } else if (self.checkStop == 1) {
            self.checkStop = 0;
            scrTimeShard();
        }
    } else if (inField) {
        if (self.checkStop == 0) self.checkStop = 1;
    } else if (self.checkStop == 1) {
        self.checkStop = 0;
    }
}

void TimeStopTransitions()
{
    if (self.checkStop == 1 && !global.pTimeStop) {
        global.pTimeStop = 1;
        instance_create(self.xx, self.yy, fxTimeChange);
        if (audio_is_playing(global.bgm)) audio_pause_sound(global.bgm);
        global.bgmOn = 0;
        scrTimeShard();
        soundPlay(kTimeStopSound, 80, 0, 1);
    } else if (self.checkStop == 0 && global.pTimeStop) {
        global.pTimeStop = 0;
        instance_create(self.xx, self.yy, fxTimeChange);
        if (audio_is_paused(global.bgm)) audio_resume_sound(global.bgm);
        if (audio_is_playing(global.voidWind)) audio_stop_sound(global.voidWind);
        global.bgmOn = 1;
        scrTimeShard();
        soundPlay(kTimeRunsSound, 80, 0, 1);
        bgmDuck(200, 0.7);
    }
}

// Out of oxygen: one health point, a slow-down, the hurt period and a small bounce.
void Drown()
{
    self.hitInvi = 240;
    if (global.death) return;
    global.playerHp -= 1;
    scrDmgCalcFxPlayer(1, point_direction(x, y, global.plx, global.ply));
    soundPlay(kDrownSound, 90, 0, 0);
    bgmDuck(500, 0.7);
    global.pHit = 1;
    WITH(objControlerN)
    {
        room_speed = 40;
        self.slown = 23;
        alarm[0] = room_speed * 1;
    }
    global.playerDamaged = 1;
    of.alarm(objPlayer_n)[1] = self.hitInvi;
    scrFjump(0, 0.5);
    if (global.playerHp > 0) scrEffectSpawn(global.plx, global.ply, kDrownEffect, 0.4, 0, -100000);
}

GAME_EVENT_INHERITED(objPlayer_n, PreCreate, 0)

GAME_EVENT(objPlayer_n, Create, 0)
{
    scrPlayerInit();
    event_inherited();
    self.xsp = 0;
    self.ysp = 0;
    // The fall depth is measured from where this player started.
    instance_create(-100, y, objDepthMeter);
    scrSpawnCamera();
    if (room == rmMain && global.level == 1) {
        if (global.area == 1) styleUpdate(global.playStyle);
        global.achAreaNoDamage = 1;
        global.achAreaNoLand = 1;
    }
    if (room == rmMain) instance_create(of.x(parentCamera), __view_get(1, 0), objEnterDither);
}

// The player runs before the controller reads the controls: it acts on the previous
// step's read.
GAME_EVENT(objPlayer_n, Step, 1)
{
    ActivateAhead();
    scrGravity_n();
    scrCheckInWater();
    scrPlMovement();
    scrWallCol();
    if (self.napping) {
        self.xsp = 0;
        self.ysp = 0;
        self.jumpShootLock = 1;
    }
    JetSound();

    if (!self.goalStop) {
        // x and y are still the previous step's position here.
        if (!global.death && global.bossDead != 2 && room == rmMain && !place_meeting(x, y, goalTimeField))
            global.gameTime += 1;
        self.yy += self.ysp;
        self.xx += self.xsp;
    }
    if (global.wrapMode) {
        if (self.xx > kWrapRight) self.xx = kWrapLeft;
        else if (self.xx < kWrapLeft) self.xx = kWrapRight;
    }
    x = round(self.xx);
    y = round(self.yy);

    const Value locker = instance_place(self.xx, self.yy, camLocker);
    if (locker) global.pCamFocus = locker;
    else global.pCamFocus = -1;
    Interaction();
    CheckTimeStop();
    TimeStopTransitions();
    if (global.pTimeStop && global.oxygen < 10) global.oxygen = 10;

    if (global.playerHp <= 0) {
        global.death = 1;
        global.playerHp = 0;
        if (!self.prvdeath) self.deathani = 1;
    }
    if (!self.alive) global.death = 1;
    if (image_xscale != 0) global.plxDir = sign(image_xscale);
}

GAME_EVENT(objPlayer_n, Step, 0)
{
    // A shot's pulse: 1 from the firing, 2 through this step, 0 at the next.
    if (global.pFired == 2) global.pFired = 0;
    if (global.pFired == 1) global.pFired = 2;
    scrAimControl();
    if (global.playerSprite != sprite_index) global.playerSprite = sprite_index;
    if (global.playerImageSpeed != image_speed) global.playerImageSpeed = image_speed;
    if (global.playerImageIndex != image_index) global.playerImageIndex = image_index;
    if (global.playerDamaged) self.dFlash = -self.dFlash;
    else self.dFlash = -1;
    global.falldepth = self.yy - of.y(objDepthMeter);
    // The effects that trail the falling player read its fall speed.
    global.fallspeed = self.ysp;
}

GAME_EVENT(objPlayer_n, Step, 2)
{
    if (global.pHit) {
        if (global.pHit > 1) global.pHit = 0;
        else global.pHit += 1;
    }
}

GAME_EVENT(objPlayer_n, Draw, 0) { playerDraw(); }

// The death menu 120 steps after the death animation's first phase.
GAME_EVENT(objPlayer_n, Alarm, 0)
{
    if (self.deathani == -1) {
        self.deathani = -2;
        instance_create(0, 0, DeathMenu);
    } else if (self.deathani) {
        self.deathani = -1;
        if (self.grounded) instance_create(x, y, objJumpSmallerFx);
        alarm[0] = 120;
    }
}

GAME_EVENT(objPlayer_n, Alarm, 1) { global.playerDamaged = 0; }
GAME_EVENT(objPlayer_n, Alarm, 2) { self.shotDelay = 0; }
GAME_EVENT(objPlayer_n, Alarm, 3) { scrBurstFire(); }
GAME_EVENT(objPlayer_n, Alarm, 4) { self.wet = 0; }
GAME_EVENT(objPlayer_n, Alarm, 5) { self.jumpShootLock = 0; }
GAME_EVENT(objPlayer_n, Alarm, 6) { self.hardLandJump = 0; }

// The after-image history: every row moves down one, the current pose becomes row 0.
GAME_EVENT(objPlayer_n, Alarm, 7)
{
    if (!self.afterImageOn) return;
    for (Value row = self.afterImageNumber; row >= 1; row -= 1)
        for (int32_t column = 0; column < 5; column++) self.afterImage(row, column) = self.afterImage(row - 1, column);
    self.afterImage(0, 0) = sprite_index;
    self.afterImage(0, 1) = image_index;
    self.afterImage(0, 2) = image_xscale;
    self.afterImage(0, 3) = x;
    self.afterImage(0, 4) = y;
    alarm[7] = self.afterImageInterval;
}

// A breath under water is four bubbles 5 steps apart, the last with its sound; the pause
// before the next shortens as the oxygen runs low.
GAME_EVENT(objPlayer_n, Alarm, 8)
{
    if (!global.gInWater || global.death || self.goalStop) {
        alarm[8] = self.breathTimer;
        return;
    }
    instance_create(x, y, airBubbleMicro);
    if (self.breath < 3) {
        self.breath += 1;
        alarm[8] = 5;
        return;
    }
    self.breath = 0;
    if (global.oxygen > 40) {
        soundPlayOL(kBreathSound, 80, 0, 1, "waterThings");
        audio_sound_pitch(self.sndsnd, random_range(0.7, 1));
        alarm[8] = self.breathTimer;
    } else if (global.oxygen > 20) {
        soundPlayOL(kShortBreathSound, 80, 0, 1, "waterThings");
        alarm[8] = self.breathTimer / 2;
    } else {
        soundPlayOL(kShortBreathSound, 80, 0, 1, "waterThings");
        audio_sound_pitch(self.sndsnd, 1.2);
        alarm[8] = self.breathTimer / 3;
    }
}

// The oxygen clock: it pauses while time stands still or the player is hurt, and the air
// refills the meter at once.
GAME_EVENT(objPlayer_n, Alarm, 9)
{
    if (global.gInWater) {
        if (!global.pTimeStop && !global.playerDamaged) {
            if (global.oxygen > 0) global.oxygen -= 1;
            if (global.oxygen <= 0) Drown();
        }
    } else {
        global.oxygen = kFullOxygen;
    }
    if (global.oxygen <= kFullOxygen) alarm[9] = global.oxygenDepRate;
    else alarm[9] = global.oxygenDepRate / 2;
}

GAME_EVENT(objPlayer_n, Alarm, 10) { self.tinyJumpThreshold = 0; }

// The debug keys, dead unless the debug switch is on. 0: a hit that takes all health.
GAME_EVENT(objPlayer_n, KeyPress, 48)
{
    if (global.debugMode) scrTypicalDamage(100, 0, 0);
}

// 1 to 5: the first level of that area.
GAME_EVENT(objPlayer_n, KeyPress, 49)
{
    if (global.debugMode) scrNextLevel(1);
}
GAME_EVENT(objPlayer_n, KeyPress, 50)
{
    if (global.debugMode) scrNextLevel(2);
}
GAME_EVENT(objPlayer_n, KeyPress, 51)
{
    if (global.debugMode) scrNextLevel(3);
}
GAME_EVENT(objPlayer_n, KeyPress, 52)
{
    if (global.debugMode) scrNextLevel(4);
}
GAME_EVENT(objPlayer_n, KeyPress, 53)
{
    if (global.debugMode) scrNextLevel(5);
}

// 7: the end of the demo.
GAME_EVENT(objPlayer_n, KeyPress, 55)
{
    if (global.debugMode) room_goto(rmEndOfDemo);
}

// C: the box flash at the room's origin.
GAME_EVENT(objPlayer_n, KeyPress, 67)
{
    if (global.debugMode) instance_create(0, 0, boxFlash);
}

// M: the next level, in English.
GAME_EVENT(objPlayer_n, KeyPress, 77)
{
    if (!global.debugMode) return;
    global.globalLanguage = "english";
    scrNextLevel(0);
}

// T: a gun module above the player.
GAME_EVENT(objPlayer_n, KeyPress, 84)
{
    if (global.debugMode) instance_create(x, y - 16, GunModule);
}

// U: oxygen, charge, gems, the gem high and health.
GAME_EVENT(objPlayer_n, KeyPress, 85)
{
    if (!global.debugMode) return;
    global.oxygen += 100;
    global.ammo += 2;
    global.stammo = global.ammo;
    self.getAmount = 10000;
    global.currency += self.getAmount;
    global.gameGem += self.getAmount;
    global.gemStreak += self.getAmount;
    global.gemStreakTimer = global.gemStreakTimerStart;
    WITH(objControlerN) self.gemStreakAscend = 0;
    soundPlay(kRefillSound, 10, 0, 1);
    gainHp(2);
    scrFxNol(kRefillSparkle, 0.8);
}

// Y: the result screen, outside the last area.
GAME_EVENT(objPlayer_n, KeyPress, 89)
{
    if (global.area != 5 && global.debugMode) room_goto(rmResult);
}

} // namespace game::obj_player_n
