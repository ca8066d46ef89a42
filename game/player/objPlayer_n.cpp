// The player character, object 0: its creation, and the frame that runs the gravity,
// water, movement and collision scripts in order, integrates the exact position and
// keeps the re-activation band, the wrap, the camera-locker and interaction flags, the
// time stop with its music, the run timer, the death flags and the facing.
#include "GameNames.h"

namespace game {

namespace {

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

} // namespace

GAME_EVENT(objPlayer_n, PreCreate, 0) { event_inherited(); }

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
}

GAME_EVENT(objPlayer_n, Step, 2)
{
    if (global.pHit) {
        if (global.pHit > 1) global.pHit = 0;
        else global.pHit += 1;
    }
}

GAME_EVENT(objPlayer_n, Draw, 0) { playerDraw(); }

} // namespace game
