// A new player's set-up: its defaults, the per-level globals, its alarms, the after-image
// history, the companions its upgrades give, the surface rooms' nap and the music at the
// well's first level; and an uncalled twin of the style's sprite set.
#include "GameNames.h"

#include <iterator>

namespace game::player_init {

// Prepares the player instance in one straight pass. Values copied from globals, such as oxygen
// from oxygenMax and stammo from ammo, rely on scrPlayerGlobalStat having set them. Health and
// currency are not assigned here, while oxygen, charge and the challenge flags start afresh. The
// movement, drawing and sprite scripts then work from the fields set here.
constexpr int32_t kSurfaceMusic = 193;
constexpr int32_t kIdleSprite = 31;

// The field order must match the table's rows, and a row's index is its play style.
struct StylePoses {
    int32_t idle, run, air, spin, shoot, yay;
};

// The poses of play styles 0 to 4 in the uncalled twin.
constexpr StylePoses kTwinPoses[] = {
    {31, 27, 37, 1, 3, 10}, {33, 25, 37, 1, 3, 10}, {34, 1, 37, 1, 3, 10}, {35, 28, 28, 1, 3, 10},
    {32, 29, 37, 1, 3, 10},
};

GAME_SCRIPT(scrPlayerInit)
{
    self.activatey = 0;
    self.emptyText = langString("gunEmpty");
    global.firstLand = 0;
    self.napping = 0;
    if (groundRoom()) {
        // While this is set, scrPlMovement skips steering and playerSpriteControl holds the nap
        // pose, until an input wakes the player.
        self.napping = 1;
        groundPlayerSet();
        styleUpdate(global.playStyle);
    }
    if (global.area != 0) loadCheck();

    self.jetpacksnd = -1;
    self.oxyGetStun = 0;
    self.noDraw = 0;
    self.flickerTime = 0;
    // Body counts its draws at one point of health: 1 to 44 are normal, 45 to 51 flicker, and the
    // count restarts at 51, which is flickerAt + flickerDur.
    self.flickerAt = 45;
    self.flickerDur = 6;
    self.atPit = 0;
    self.jetpacking = 0;
    self.jetFrame = 0;
    // JetFlame splits this into thirds of 30: frames 0 to 29 use the first flame sprite, 30 to 59
    // the second and 60 to 89 the third.
    self.jetMax = 90;
    self.onEdge = 0;

    global.achNoDamage = 1;
    global.achNoLand = 1;
    global.achNoSideroom = 1;
    global.achNoKill = 1;
    global.achNoShot = 1;
    global.achAreaNoDamage = 1;
    global.achAreaNoLand = 1;

    self.forceSkip = 0;
    self.wallKickLength = 3;
    self.shootLeg = -1;
    if (global.pugLasersight) self.shootLeg = 0;
    if (global.pugDecoy) instance_create(x, y, decoyBalloon);

    if (room == rmMain) {
        if (global.level == 1) {
            // On level 1 the surface track plays on and any other music stops.
            if (global.bgm != kSurfaceMusic) audio_stop_sound(global.bgm);
        } else {
            WITH(objControlerN) alarm[2] = 60;
        }
    }

    // Replaces the rate from scrPlayerGlobalStat, and must precede alarm 9, which takes it as its
    // delay.
    if (global.hardMode) global.oxygenDepRate = 7;
    else global.oxygenDepRate = 13;
    alarm[9] = global.oxygenDepRate;
    alarm[8] = 60;
    self.breath = 0;
    self.breathTimer = 120;
    self.tinyJumpThreshold = 0;
    self.goalStop = 0;

    // A running gem streak gets its full time and 120 steps more at each level start.
    global.gemStreakTimer = global.gemStreakTimerStart + 120;
    global.puDepletionRate = 0;
    self.xx = x;
    self.yy = y;
    global.gemGet = 0;
    global.oxygen = global.oxygenMax;
    WITH(objControlerN)
    {
        self.powerUpMem = global.oxygen;
        self.meterGained = 0;
    }

    self.afterImageOn = 1;
    if (self.afterImageOn) {
        self.afterImageNumber = 8;
        // Nine rows, 0 to 8, because AfterImages also counts down to row 0. With the timer at 420
        // of 300 it works out 8 * 1.4 = 11.2 and clips that to 8, so no row past these is read.
        for (self.i = 0; self.i <= self.afterImageNumber; self.i += 1) {
            self.afterImage(self.i, 0) = kIdleSprite;
            self.afterImage(self.i, 1) = 0;
            self.afterImage(self.i, 2) = 1;
            self.afterImage(self.i, 3) = x;
            self.afterImage(self.i, 4) = y;
        }
        self.afterImageInterval = 1;
        alarm[7] = self.afterImageInterval;
    }

    global.heartGoal = 0;
    self.checkStop = 0;
    self.xx = round(x);
    self.yy = round(y);

    self.xsp = 0;
    self.ysp = 0;
    self.moveaccl = 0.2;
    self.maxsp = 2;
    self.airMaxsp = 2.5;
    self.waterMaxsp = 2;
    self.waterAirMaxsp = 2.3;
    self.decclsp = 0.4;
    self.jumpsp = 4.4;
    if (global.pugRocket) self.jumpsp = 5;
    // Scales whichever speed was chosen above: 4.4 becomes 3.74, and 5 becomes 4.25. The water
    // jump is not scaled.
    if (global.playStyle == 3) self.jumpsp = self.jumpsp * 0.85;
    self.wallkicksp = 4;
    self.jumpspWater = 3.8;
    self.airdeccl = 0.1;
    self.aimAngle = 0;

    global.droneNum = 0;
    global.ballooning = 0;
    global.playerDamaged = 0;
    global.stammo = global.ammo;

    self.burstCount = 0;
    self.grounded = 0;
    self.hardLandSp = 1.2;
    self.hardLand = 0;
    self.hardLandJump = 0;
    // Counts as airborne, so the first grounded step runs Landing.
    self.airstatus = 1;
    self.wet = 0;
    self.jumpShootLock = 1;
    alarm[5] = 30;
    self.noChargeMsg = 0;
    self.airborneShot = 0;
    image_xscale = global.plxDir;
    self.shotDelay = 1;
    alarm[2] = 30;
    self.nonAuto = 0;
    self.wallColliding = 0;
    self.againstWall = 0;
    self.inWater = 0;
    self.deathani = 0;
    self.prvdeath = 0;
    image_speed = 0.3;
    self.dFlash = -1;

    // One drone is counted even when there are two.
    if (global.pugDrone) {
        instance_create(x, y, objDrone);
        global.droneNum = 1;
    }
    // A value of 2 passes the test above as well, so this adds a second drone, and only that one
    // gets the 180s.
    if (global.pugDrone == 2) {
        const Value drone = instance_create(x, y, objDrone);
        of.xdir(drone) = 180;
        of.ydir(drone) = 180;
    }

    self.spriteIdle = kIdleSprite;
    self.spriteRun = 27;
    self.spriteAir = 37;
    self.spriteSpin = 1;
    self.spriteShoot = 3;
    self.spriteYay = 10;
    // Collisions take the idle pose's mask whatever the style shows.
    mask_index = kIdleSprite;
    global.playerSprite = sprite_index;
    global.playerImageSpeed = image_speed;
    global.playerImageIndex = image_index;
    self.imgsprun = 0.3;
    self.imgspstand = 0.1;
    self.imgspspin = 0.3;
    self.imgspshoot = 0.25;
    // Has to follow the defaults above, which would otherwise overwrite any pose or animation
    // speed it sets.
    styleSet();
    return 0;
}

// Copies the row whose index equals playStyle; a style outside 0 to 4 matches none and leaves the
// poses as they were. Style 2, for example, gets idle 34 and run 1, and alone changes the run and
// stand speeds.
GAME_SCRIPT(qqqqq)
{
    for (int32_t style = 0; style < int32_t(std::size(kTwinPoses)); style++) {
        if (global.playStyle != style) continue;
        const StylePoses& poses = kTwinPoses[style];
        self.spriteIdle = poses.idle;
        self.spriteRun = poses.run;
        self.spriteAir = poses.air;
        self.spriteSpin = poses.spin;
        self.spriteShoot = poses.shoot;
        self.spriteYay = poses.yay;
        if (style == 2) {
            self.imgsprun = 0.25;
            self.imgspstand = 0.2;
        }
    }
    return 0;
}

} // namespace game::player_init
