// The wandering skull: drifts on a curving heading, bounces off walls and trails puffs;
// its first hit makes it angry for good: it cries, is knocked down, steers at the target
// point faster, trails puffs quicker and hurts on every touch. Its cry fades off screen,
// pauses in a time stop and stops with the room.
#include "game/enemies/EnemyPattern.h"
#include "game/enemies/EnemySteering.h"

namespace game::enm_wander_skull {

constexpr int32_t kAngrySprite = 232, kFlashSprite = 119;
constexpr int32_t kCrySound = 145, kAngryHitSound = 144, kDeathSound = 143;
constexpr EnemyDeath kDeath = {.form = EnemyDeathForm::Burst, .body = kDeadSpr, .sound = {kDeathSound, kEnemyMove}};

void TurnAngry()
{
    alarm[3] = 30;
    self.myAngryVoice = EnemySound(kCrySound);
    self.angry = 1;
    emitMovingFx(x, y, kFlashSprite, 0.7, 0, 0);
    for (int n = 0; n < 4; n++) {
        const Value animation = random_range(0.1, 0.18);
        const Value angle = random_range(45, 135);
        const Value speed = random_range(1, 2);
        emitMovingFx(self.xx, self.yy, 703, animation, angle, speed);
    }
}

void ReactToHit()
{
    self.hit = 0;
    direction = 270 + random_range(-20, 20);
    self.movesp = 2;
    image_index = 0;
    if (self.angry) EnemySound(kAngryHitSound);
    else TurnAngry();
    self.maxsp = 1.8;
    self.hitStun = 1;
    alarm[1] = 5;
    self.normalSpr = kAngrySprite;
    self.imgSp = 0.4;
}

void Wander()
{
    if (self.hit) ReactToHit();
    if (!self.angry) {
        if (self.movesp < self.maxsp) self.movesp += self.acclamt;
        direction += self.rotAmt;
    } else {
        self.playerDir = point_direction(self.xx, self.yy, global.eplx, global.eply);
        EnemyHomeTurn();
    }
    EnemyVelocity();
    scrCheckCollisionWith(parentWall);
    EnemyBounce();
    if (self.xsp != 0) image_xscale = sign(self.xsp);
    self.xx += self.xsp;
    self.yy += self.ysp;
}

// The cry is heard only while the skull is within the view's rows.
void TendTheCry()
{
    if (audio_is_playing(self.myAngryVoice)) {
        const Value top = __view_get(1, 0);
        const bool onScreen = y >= top && y <= top + __view_get(3, 0);
        audio_sound_gain(self.myAngryVoice, onScreen ? 1 : 0, 500);
    }
    if (audio_is_paused(self.myAngryVoice)) audio_resume_sound(self.myAngryVoice);
}

void HoldTheCry()
{
    if (!audio_is_playing(self.myAngryVoice)) return;
    audio_pause_sound(self.myAngryVoice);
    if (of.goalStop(objPlayer_n) == 1) audio_stop_sound(self.myAngryVoice);
}

GAME_EVENT_INHERITED(enmWanderSkull, PreCreate, 0)

GAME_EVENT(enmWanderSkull, Create, 0)
{
    event_inherited();
    self.normalSpr = 230;
    self.stunSpr = 231;
    self.deadSpr = 229;
    self.ehp = 50;
    self.money = 20;
    self.myAngryVoice = -1;
    self.angry = 0;
    self.xx = x;
    self.yy = y;
    self.xsp = 0;
    self.ysp = 0;
    self.movesp = random_range(0.5, 1);
    self.maxsp = self.movesp;
    self.acclamt = 0.05;
    self.dcclamt = 0.05;
    self.moyacone = 45;
    self.rotatesp = 2;
    EnemyDrawTurnRate();
    self.rotSwitchAlarm = 60;
    self.emitTimer = 30;
    self.hitStun = 0;
    self.imgSp = 0.2;
    self.active = 1;
    image_speed = self.imgSp;
    direction = random(359);
    self.playerDir = direction;
    alarm[2] = self.rotSwitchAlarm;
    alarm[0] = self.emitTimer;
}

GAME_EVENT(enmWanderSkull, Alarm, 0)
{
    if (!global.pTimeStop) {
        self.emitSpr = self.angry ? 703 : 704;
        emitMovingFx(self.xx, self.yy, self.emitSpr, 0.1, 90 + random_range(-20, 20), 0.5);
    }
    if (self.angry) self.emitTimer = 8;
    alarm[0] = self.emitTimer;
}

GAME_EVENT(enmWanderSkull, Alarm, 1) { self.hitStun = 0; }

// An angry skull lets its curve changes lapse for good.
GAME_EVENT(enmWanderSkull, Alarm, 2)
{
    if (!self.angry) EnemyChangeCourse();
}

GAME_EVENT(enmWanderSkull, Alarm, 3) { self.myAngryVoice = -1; }

GAME_EVENT(enmWanderSkull, Step, 0)
{
    if (global.pTimeStop) {
        HoldTheCry();
        image_speed = 0;
    } else {
        EnemyResumeAnimation();
        if (self.active) Wander();
        x = round(self.xx);
        y = round(self.yy);
        TendTheCry();
    }
    if (EnemyDead()) {
        EnemyDie(kDeath, [] {
            EnemyDebris();
            audio_stop_sound(self.myAngryVoice);
        });
    }
    sprite_index = self.hitStun ? Value(self.stunSpr) : Value(self.normalSpr);
}

GAME_EVENT(enmWanderSkull, Step, 2) { EnemyCullFormB(); }

GAME_EVENT(enmWanderSkull, Collision, subparentEnemy) { EnemyJitter(); }

// An angry skull hurts also in a step in which it is stomped.
GAME_EVENT(enmWanderSkull, Collision, objPlayer_n)
{
    typStompable();
    if (self.angry) scrTypicalDamage(1, 3, 2);
}

GAME_EVENT(enmWanderSkull, Other, 5)
{
    if (audio_is_playing(self.myAngryVoice)) audio_stop_sound(self.myAngryVoice);
}

GAME_EVENT(enmWanderSkull, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::enm_wander_skull
