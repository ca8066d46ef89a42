// The final boss: it waits until the first hit, plays its opening, then fights through four
// phases of charges, bullet fans, falling bullets and minion waves, each ended by a descent
// while the builder lays boss chunks below; the fourth phase change kills it and its death
// ends the cleared run.
#include "GameNames.h"

#include <initializer_list>

namespace game::finalboss {

constexpr double kFighting = 0, kDescending = 1, kCharging = 2;

constexpr int32_t kEyeSprite = 664, kHitSprite = 667, kFightBackSprite = 669, kFightFrontSprite = 670;
constexpr int32_t kStillSprite = 671, kAimFrontSprite = 672, kChargeFrontSprite = 675, kDeadSprite = 677;
constexpr int32_t kSegmentSprite = 673, kPieceSprite = 703, kFallingBulletSprite = 661;
constexpr int32_t kSummonFlashSprite = 118, kSummonSplashSprite = 119;

constexpr int32_t kGrowlSound = 202, kHurtChargeSound = 203, kChargeSound = 204, kLastBlastSound = 205;
constexpr int32_t kDeathSound = 206, kPhaseSound = 207, kHitSound = 208, kShotSound = 209, kRoarSound = 210;
constexpr int32_t kRumbleSound = 211, kFallingBulletSound = 223, kWakeSound = 224;

constexpr int kSegments = 16;
constexpr double kAchievementBeatAbyss = 11, kAchievementBeatAbyssHard = 21;

Value BossSound(const Value& sound, const Value& priority) { return soundPlayOL(sound, priority, 0, 1, "boss"); }

// The minion of a phase, drawn with choose; `spawnEnemy` keeps its old value past phase 4.
void DrawMinion()
{
    switch (self.spawnArea.Get().Int()) {
    case 1: self.spawnEnemy = choose(neonBat, neonJelly, neonRedBall); break;
    case 2: self.spawnEnemy = choose(neonObake, neonGasChaser); break;
    case 3: self.spawnEnemy = choose(neonMohawk, neonSquid); break;
    case 4: self.spawnEnemy = choose(gasAscendFast, gasStraightBounce, gasAscendFast); break;
    default: break;
    }
}

Value MinionSound(const Value& minion)
{
    struct Entry {
        int32_t object, sound;
    };
    static constexpr Entry kSounds[] = {{neonBat, 213},     {neonJelly, 217},     {neonRedBall, 218},
                                        {neonObake, 216},   {neonGasChaser, 214}, {neonMohawk, 220},
                                        {neonSquid, 219},   {gasAscendFast, 212}, {gasStraightBounce, 215}};
    for (const Entry& entry : kSounds)
        if (minion == entry.object) return entry.sound;
    return self.spawnSound;
}

// One summoning attempt: a free spot beside the boss, found in a few draws, or none.
void Summon()
{
    DrawMinion();
    if (instance_number(subparentEnemy) > 5) return;
    self.randxGrid = 160 + 16 * choose(2, 3, 7, 8);
    self.randyGrid = y + irandom_range(-16, 8);
    self.wl = 0;
    while (collision_circle(self.randxGrid, self.randyGrid, 10, parentWall, false, false) != noone) {
        self.randxGrid = 160 + 16 * irandom_range(1, 9);
        self.randyGrid = y + irandom_range(-16, 8);
        self.wl += 1;
        if (self.wl > 32) break;
    }
    if (place_meeting(self.randxGrid, self.randyGrid, parentWall) || self.wl >= 32) return;
    const Value minion = instance_create(self.randxGrid, self.randyGrid, self.spawnEnemy);
    of.money(minion) = 40;
    of.ehp(minion) = 10;
    emitSmoke(self.randxGrid, self.randyGrid, 0, 4);
    emitSmoke(self.randxGrid, self.randyGrid, 180, 4);
    emitMovingFx(self.randxGrid, self.randyGrid, kSummonFlashSprite, 0.7, 90, 0);
    emitMovingFx(self.randxGrid, self.randyGrid, kSummonSplashSprite, 0.7, 0, 0);
    self.spawnSound = MinionSound(self.spawnEnemy);
    soundPlayOL(self.spawnSound, 70, 0, 1, "boss");
}

void Smoke(const Value& px, const Value& py, double spread, double slowest, double fastest)
{
    const Value angle = 90 + random_range(-spread, spread);
    const Value speed = random_range(slowest, fastest);
    emitSmoke(px, py, angle, speed);
}

// A piece of the body flung off in a random direction.
void FlyingPiece()
{
    const Value animation = random_range(0.2, 0.3);
    const Value angle = random(359);
    const Value speed = random_range(1, 2);
    emitMovingFx(self.xx, self.yy, kPieceSprite, animation, angle, speed);
}

void Explosions(int count, const Value& px, const Value& py)
{
    for (int n = 0; n < count; n++) instance_create(px, py, bulletExplosion1);
}

// ---- the Step ----

// The player touching the boss is bounced off it, and hurt while it lives.
void TouchThePlayer()
{
    const Value touched = self.state == kFighting
                              ? collision_rectangle(x - 80, y, x + 80, y + 32, objPlayer_n, false, false)
                              : collision_circle(x, y + 48, 48, objPlayer_n, true, false);
    if (touched == noone) return;
    if (self.alive) scrTypicalDamage(1, 3, 2);
    scrFjump(0, 5);
    if (self.state == kFighting && !global.death) self.movesp = 2;
}

// The first hit wakes the boss for free and sets the opening's alarms.
void Wake()
{
    global.fightStarted = 1;
    self.opening = 1;
    self.movesp = 0.8;
    self.hit = 0;
    self.hitStun = 0;
    self.ehp = self.ehpMax;
    self.accumDamage = 0;
    scrSShake(2, 20);
    BossSound(kWakeSound, 50);
    alarm[9] = 240;
    alarm[2] = 456;
    alarm[10] = alarm[2] + 60;
    alarm[1] = alarm[2] + 240;
    alarm[8] = alarm[2] + 180;
    alarm[6] = alarm[2] + 300;
    alarm[7] = alarm[2] + 300;
}

// A hit that lands while the boss is immune stays pending.
void TakeAHit()
{
    if (!self.hit || self.bulletImmune) return;
    self.hit = 0;
    self.accumDamage += self.hitDmg;
    self.hitDmg = 0;
    if (self.state == kFighting) {
        if (self.movesp < 1.25) self.movesp = 1.25;
        self.powan += 8;
        if (self.powan > 28) self.powan = 28;
        if (self.accumDamage >= self.ouchAmt) {
            self.movesp = 3.5;
            self.accumDamage -= self.ouchAmt;
            scrSShake(4, 45);
            self.state = kCharging;
            BossSound(kHurtChargeSound, 50);
            for (int n = 0; n < 4; n++) Smoke(x, y, 45, 2, 5);
            image_index = 0;
            alarm[4] = 75;
        }
    }
    BossSound(kHitSound, 50);
    if (self.state == kFighting) {
        self.hitStun = 1;
        alarm[0] = 3;
    }
}

// Hit points back to full, whatever the last hit took: a phase costs exactly the threshold.
void ChangePhase()
{
    self.state = kDescending;
    self.spawnArea += 1;
    BossSound(kPhaseSound, 50);
    if (self.spawnArea >= 5) self.alive = 0;
    self.movesp = 3.5;
    self.stopped = 0;
    alarm[2] = 960;
    alarm[5] = 300;
    self.slowDown = 0;
    alarm[3] = 720;
    self.ehp = self.ehpMax;
}

void FightOrCharge()
{
    if (self.alive) global.bossDead = 0;
    self.stateBackSprite = kFightBackSprite;
    self.stateFrontSprite = kFightFrontSprite;
    self.bulletImmune = self.state == kFighting ? 0 : 1;
    if (self.ehp <= self.ehpMax - self.threshold) ChangePhase();
    if (self.opening != 0) {
        self.movesp *= 0.975;
    } else {
        if (self.movesp > 1) self.movesp -= self.dcclamt;
        if (self.movesp > -self.maxsp) self.movesp -= 0.05;
    }
    if (self.state == kCharging) {
        self.stateBackSprite = kStillSprite;
        if (alarm[4] > 0 && alarm[4] < 45) {
            self.stateFrontSprite = kAimFrontSprite;
            image_speed = 0.5 - alarm[4] / 100;
        } else {
            self.stateFrontSprite = kChargeFrontSprite;
            if (image_index > 1) image_speed = 0;
        }
    }
    self.maxsp = 0.2;
    if (self.opening != 0) self.maxsp = 0;
}

// The plunge, the turn, the ever faster sink and, after alarm 3, the brake.
void Descend()
{
    self.stateBackSprite = kStillSprite;
    self.stateFrontSprite = kStillSprite;
    scrSShake(2, 2);
    of.camShakeAmt(camMain) = self.shakeAmt;
    global.bossDead = 1;
    if (!self.myRumble && self.alive) self.myRumble = soundPlayOL(kRumbleSound, 80, 1, 1, "boss");
    self.bulletImmune = 1;
    if (self.stopped) {
        self.maxsp = self.slowDown ? 0 : 2.6;
        if (self.movesp > self.maxsp) self.movesp -= self.dcclamt;
        if (self.movesp < self.maxsp) self.movesp += 0.0125;
    } else {
        if (self.movesp < 0) self.stopped = 1;
        if (self.movesp > 1) self.movesp -= self.dcclamt;
        if (self.movesp > -self.maxsp) self.movesp -= 0.05;
    }
}

void Move()
{
    self.ysp = self.movesp;
    if (self.opening != 0) {
        if (self.ysp < 0) self.ysp = 0;
        self.bulletImmune = 1;
    }
    self.xx = room_width / 2;
    self.yy += self.ysp;
}

// Every dead step; the first also arms the explosion chain, empties the chunks below and
// bursts the tentacle.
void DeathStep()
{
    global.bossDead = 2;
    self.frontSprite = kDeadSprite;
    self.backSprite = kDeadSprite;
    if (audio_is_playing(global.bgm)) audio_stop_sound(global.bgm);
    if (self.endExplosion != -1) return;
    self.endExplosion = 0;
    alarm[11] = 30;
    WITH(objBuilder) scrBossPat5();
    WITH(self.myTentacle)
    {
        self.active = 0;
        Explosions(5, x, y);
        instance_destroy();
    }
    BossSound(kDeathSound, 90);
}

void Fight()
{
    if (global.ply > y + 48) {
        if (self.alive) scrTypicalDamage(1, 3, 2);
        scrFjump(0, 3);
    }
    if (image_speed != self.imgSp) image_speed = self.imgSp;
    if (self.active) {
        TakeAHit();
        if (self.state != kDescending) FightOrCharge();
        else Descend();
        Move();
    } else {
        // Frozen by the time stop, the boss holds alarms 0 to 10; its death chain runs on.
        alarmStop(10);
    }
    x = round(self.xx);
    y = round(self.yy);
    if (self.hitStun) {
        self.backSprite = kHitSprite;
        self.frontSprite = kHitSprite;
    } else {
        self.backSprite = self.stateBackSprite;
        self.frontSprite = self.stateFrontSprite;
    }
    if (self.ehp <= 0) self.alive = 0;
    if (!self.alive) DeathStep();
}

// ---- the explosion chain ----

void ChainExplosion()
{
    self.endExplosion += 1;
    Explosions(5, x, y);
    Explosions(5, x, y + 64);
    scrSmokefx(x, y, 1, 0);
    FlyingPiece();
    scrFlashballfx(x, y, 1, 0, 0);
    alarm[11] = choose(5, 10, 20, 30);
    if (self.endExplosion >= 9) alarm[11] = 50;
    if (self.endExplosion >= 10) {
        instance_create(x, y, boxFlash);
        BossSound(kLastBlastSound, 100);
        alarm[11] = 5;
    }
}

void FinalBurst()
{
    Explosions(10, x, y);
    Explosions(10, x, y + 64);
    scrSmokefx(x, y, 1, 0);
    FlyingPiece();
    scrFlashballfx(x, y, 1, 0, 0);
    if (!global.death) {
        of.alarm(objControlerN)[5] = 600;
        global.noShot = 1;
        WITH(objPlayer_n)
        {
            comboDone();
            global.spinJumping = 0;
            self.airborneShot = 0;
        }
    }
    scrPugReset();
    global.noShot = 1;
    scrRecharge();
    self.endExplosion += 1;
    alarm[11] = 40;
    if (global.isPC) {
        steamAchGet(global.hardMode ? kAchievementBeatAbyssHard : kAchievementBeatAbyss);
        steamConvertTimeSubmit();
    }
    saveStats();
}

GAME_EVENT_INHERITED(FINALBOSS, PreCreate, 0)

GAME_EVENT(FINALBOSS, Create, 0)
{
    event_inherited();
    self.myRumble = -1;
    self.myCam = instance_find(parentCamera, 0);
    of.roomEnd(self.myCam) = y - 48;
    self.growlShake = 1;
    self.bossShotCount = 0;
    self.bossShotMax = global.hardMode ? 1 : 0;
    self.eyex = x;
    global.fightStarted = 0;
    self.opening = 0;
    self.slowDown = 0;
    self.stateBackSprite = kStillSprite;
    self.stateFrontSprite = kStillSprite;
    self.backSprite = kStillSprite;
    self.frontSprite = kStillSprite;
    self.powan = 0;
    self.bulletThrough = 0;
    self.shotCount = 0;
    self.ehpMax = 250000;
    self.ehp = self.ehpMax;
    self.endExplosion = -1;
    self.ouchAmt = 220;
    self.threshold = self.ouchAmt * 4;
    self.state = kCharging;
    self.spawnArea = 1;
    if (global.debugMode) {
        self.ouchAmt = 20;
        self.threshold = self.ouchAmt * 1;
        self.spawnArea = 2;
    }
    self.accumDamage = 0;
    self.movesp = 0.3;
    self.maxsp = self.movesp;
    self.dcclamt = 0.01;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.money = 4;
    self.active = 1;
    self.imgSp = 0.25;
    image_speed = self.imgSp;
}

GAME_EVENT(FINALBOSS, Alarm, 0) { self.hitStun = 0; }

// The minion waves: four in a row after each burst; while the boss does not fight they
// neither summon nor count, and the series waits for the fight to resume.
GAME_EVENT(FINALBOSS, Alarm, 1)
{
    if (global.death) return;
    if (self.state == kFighting) {
        Summon();
        if (self.state == kFighting) self.shotCount += 1;
    }
    if (self.shotCount < 4) alarm[1] = 10;
    else self.shotCount = 0;
}

// The end of a descent, and of the opening's wait.
GAME_EVENT(FINALBOSS, Alarm, 2)
{
    if (audio_is_playing(self.myRumble)) {
        audio_stop_sound(self.myRumble);
        self.myRumble = -1;
    }
    self.state = kFighting;
    BossSound(kRoarSound, 50);
    scrSShake(6, 15);
    if (!(alarm[1] > 0.5)) alarm[1] = 30;
    if (self.opening != 0) {
        self.growlShake = 5;
        self.yy -= 16;
    }
}

GAME_EVENT(FINALBOSS, Alarm, 3) { self.slowDown = 1; }

// The fan of three large bullets at the end of a charge; it waits while the boss is below
// the view.
GAME_EVENT(FINALBOSS, Alarm, 4)
{
    if (!(y < __view_get(1, 0) + __view_get(3, 0) + 16)) {
        alarm[4] = 10;
        return;
    }
    if (self.state != kCharging) return;
    self.state = kFighting;
    BossSound(kShotSound, 80);
    momentDelay();
    scrSShake(16, 8);
    self.bulAngle = point_direction(x, y, global.plx, global.ply) + random_range(-5, 5);
    for (double turn : {0.0, 30.0, -30.0}) {
        self.myBul = instance_create(x, y, bossLargeBullet);
        of.ebSpeed(self.myBul) = 1.5;
        of.ebDir(self.myBul) = self.bulAngle + turn;
    }
    if (self.bossShotCount < self.bossShotMax) {
        alarm[6] = 20;
        self.bossShotCount += 1;
    } else {
        alarm[6] = irandom_range(6, 10) * 60;
        alarm[1] = 30;
        self.bossShotCount = 0;
    }
    self.shotCount = 0;
}

// The next phase's chunks below, the tentacle's distance and the water.
GAME_EVENT(FINALBOSS, Alarm, 5)
{
    switch (self.spawnArea.Get().Int()) {
    case 2:
        WITH(objBuilder) scrBossPat2();
        of.bodyDistance(self.myTentacle) = 256;
        break;
    case 3:
        WITH(objBuilder) scrBossPat3();
        of.bodyDistance(self.myTentacle) = 272;
        self.myWaterLine = instance_create(x, of.y(objBuilder), WaterLine);
        break;
    case 4:
        WITH(objBuilder) scrBossPat4();
        of.bodyDistance(self.myTentacle) = 240;
        if (global.gInWater) {
            instance_create(x, of.y(objBuilder), WaterLineBottom);
            instance_destroy(self.myWaterLine);
        }
        break;
    default: break;
    }
}

GAME_EVENT(FINALBOSS, Alarm, 6)
{
    if (self.state == kFighting) {
        if (self.bossShotCount == 0) {
            self.movesp = 2.5;
            scrSShake(4, 10);
            BossSound(kChargeSound, 80);
            self.state = kCharging;
            image_index = 0;
            alarm[4] = 90;
        } else {
            alarm[4] = 20;
            self.movesp = 1.5;
            scrSShake(4, 10);
            BossSound(kChargeSound, 80);
            self.state = kCharging;
            image_index = 0;
        }
    }
    alarm[6] = irandom_range(4, 8) * 60;
}

// A bullet falling from the tentacle's height, its column marked at the top of the view.
GAME_EVENT(FINALBOSS, Alarm, 7)
{
    if (global.death) return;
    if (self.state == kFighting) {
        self.randxGrid = 160 + 16 * choose(2, 3, 7, 8);
        self.randyGrid = of.y(self.myTentacle);
        self.bulAngle = 270;
        self.myBul = instance_create(self.randxGrid, self.randyGrid, enmbul1);
        of.ebSpeed(self.myBul) = 0.8;
        of.ebDir(self.myBul) = 270;
        of.sprite_index(self.myBul) = kFallingBulletSprite;
        of.imageAngled(self.myBul) = 1;
        BossSound(kFallingBulletSound, 50);
        emitMovingFx(self.randxGrid, __view_get(1, 0), kSummonSplashSprite, 0.7, 90, 0);
    }
    alarm[7] = global.hardMode ? 90 : 150;
}

// The music, and the camera free to follow the player down again.
GAME_EVENT(FINALBOSS, Alarm, 8)
{
    audio_stop_all();
    audio_sound_gain(global.bgm, 1, 0);
    soundPlayOL(global.bgm, 100, 1, 1, "music");
    self.growlShake = 0;
    of.roomEnd(self.myCam) = -1;
}

// The growl, then 30 steps after the music the lunge that starts the fight proper.
GAME_EVENT(FINALBOSS, Alarm, 9)
{
    if (self.opening == 1) {
        BossSound(kGrowlSound, 80);
        self.opening = 2;
        alarm[9] = alarm[8] + 30;
    } else {
        self.opening = 0;
        self.movesp = 3;
        self.hit = 0;
        self.hitStun = 0;
    }
}

GAME_EVENT(FINALBOSS, Alarm, 10)
{
    self.myTentacle = instance_create(480, y - 176, bossTentacle);
    of.body(self.myTentacle) = id;
}

GAME_EVENT(FINALBOSS, Alarm, 11)
{
    if (self.endExplosion < 10) ChainExplosion();
    else if (self.endExplosion == 10) FinalBurst();
    else if (self.endExplosion == 11) instance_destroy();
}

GAME_EVENT(FINALBOSS, Step, 0)
{
    self.bgmGain = 1;
    if (global.gInWater) self.bgmGain = 0.7;
    TouchThePlayer();
    if (global.fightStarted) Fight();
    else if (self.hit) Wake();
    if (self.opening == 2 && self.growlShake != 0) scrSShake(self.growlShake, 2);
    if (audio_is_playing(global.bgm)) audio_sound_gain(global.bgm, self.bgmGain, 100);
}

// Empty, so that the parent's culling out of view never removes the boss.
GAME_EVENT(FINALBOSS, Step, 2) {}

// Empty: the boss hurts the player only through its own tests in its Step.
GAME_EVENT(FINALBOSS, Collision, objPlayer_n) {}

// Empty, so that a time field never kills the boss as it kills other enemies.
GAME_EVENT(FINALBOSS, Collision, parentTimeField) {}

GAME_EVENT(FINALBOSS, Draw, 0)
{
    drawShade();
    draw_sprite(self.backSprite, image_index, x, y);
    self.starex = room_width / 2 + (global.plx - room_width / 2) / 10;
    self.eyex += (self.starex - self.eyex) / 15;
    if (self.state != kCharging && global.bossDead == 0) draw_sprite(kEyeSprite, 0, self.eyex, y + self.powan);
    if (self.powan != 0) {
        self.powan -= self.powan / 30;
        if (abs(self.powan) < 0.2) self.powan = 0;
    }
    draw_sprite(self.frontSprite, image_index, x, y);
    self.i = 0;
    for (int n = 0; n < kSegments; n++) {
        draw_sprite(kSegmentSprite, self.hitStun, x, y + 96 + 48 * self.i);
        self.i += 1;
    }
}

} // namespace game::finalboss
