// The enemy frame: the blocks every enemy of the well builds its events from, with the
// columns by which one enemy's blocks differ from another's. An enemy file keeps its
// columns as constants (`kFrame`, `kDeath`) and writes its events in the order its design
// gives, from these blocks:
//
//   Step      EnemyFrozen(kFrame)            the time stop, in its form: the animation stops
//                                            and the frame's alarms are held, or it resumes;
//                                            a gated enemy acts only while also `active`
//             EnemyHitBlock(kFrame, recoil)  a hit since the last step: the stun and its
//                                            alarm, the recoil, the hit sound
//             EnemySpriteSwap()              the stun's sprite while it lasts
//             EnemyDead(), EnemyDie(kDeath)  the death check and the death sequence, always
//                                            outside the time stop
//   End Step  scrOutofview() (form A), EnemyCullFormB(), outOfView(above, below)
//   player    typStompable(), scrTypicalDamage(1, 3, 2), EnemyStompAndHarm(),
//             EnemyFallingStomp(height), or only its test EnemyFallenOnto(height)
//   enemy     EnemyJitter(), direction = EnemyRepelHeading() (or enmdir)
//   Alarm     self.hitStun = 0 (stun end), self.bulletThrough = 0 (through end),
//             EnemyTrailPuff(703, 0) (rising emitter)
//   Draw      drawShade(), draw_self(); EnemyDrawStunFlash()
//
// The design names some of these shapes twice; game/README.md has the table.
#pragma once

#include "GameNames.h"

namespace game {

// How a time stop freezes an enemy.
enum class EnemyFreeze : uint8_t {
    Gate,  // while the player's time stop holds, wherever the enemy is
    Strip, // only inside the stopped strip and outside every time field (TimeStopBound)
};

// A sound the frame plays: none (below 0), a plain one (no channel) or one on a channel.
struct EnemyVoice {
    int32_t sound = -1;
    const char* channel = nullptr;
};
constexpr const char* kEnemyMove = "enemymove";
constexpr const char* kWaterEnemy = "waterEnemy";

// One enemy's time stop and hit block.
struct EnemyFrame {
    EnemyFreeze freeze = EnemyFreeze::Gate;
    int32_t heldAlarms = -1;    // alarms 0 to this held while frozen (alarmStop); -1: none
    int32_t stunAlarm = 0;      // the alarm whose event ends the stun
    EnemyVoice hitSound;        // played by the hit block
    bool hitKeepsFrame = false; // the animation runs on through a hit
    bool hitStuns = true;       // false: a hit only arms the alarm and recoils
};

enum class EnemyDeathForm : uint8_t {
    Body,  // blood, smoke and a flash ball at the body's point, gems
    Burst, // four puffs of 703 from (xx, yy), a flash ball at (x, y), gems
};
constexpr int32_t kNoBody = -1;
constexpr int32_t kDeadSpr = -2; // the body sprite is the enemy's `deadSpr`

// One enemy's death sequence.
struct EnemyDeath {
    EnemyDeathForm form = EnemyDeathForm::Body;
    bool atRounded = false;         // the body form's smoke and flash at (x, y), not (xx, yy)
    int32_t body = kNoBody;         // the dead body's sprite, thrown with the last impact
    EnemyVoice sound;               // the death sound
    bool extrasBeforeSound = false; // the enemy's own steps come before its sound, not after
    bool spentMask = false;         // the mask becomes 582, so the dying instance meets little
    bool lingers = false;           // not destroyed: the enemy ends itself later
    bool burstSmokes = false;       // the burst form starts with a smoke puff at (x, y)
};

inline void EnemySound(const EnemyVoice& voice)
{
    if (voice.sound < 0) return;
    if (voice.channel) soundPlayOL(voice.sound, 50, 0, 1, voice.channel);
    else audio_play_sound(voice.sound, 0, false);
}

// The sound on the enemies' channel; the voice's handle.
inline Value EnemySound(const Value& sound) { return soundPlayOL(sound, 50, 0, 1, kEnemyMove); }

// Restores the animation after a time stop.
inline void EnemyResumeAnimation()
{
    if (image_speed != self.imgSp) image_speed = self.imgSp;
}

// True when time stands still for the enemy this step: its animation stops and the
// frame's alarms keep their count. Otherwise its animation runs again.
inline bool EnemyFrozen(const EnemyFrame& frame)
{
    const bool frozen = frame.freeze == EnemyFreeze::Strip ? !TimeStopBound() : bool(global.pTimeStop);
    if (!frozen) {
        EnemyResumeAnimation();
        return false;
    }
    image_speed = 0;
    if (frame.heldAlarms >= 0) alarmStop(frame.heldAlarms);
    return true;
}

// A hit taken since the last step: the stun, which every new hit restarts for 5 steps,
// the enemy's `recoil`, and the hit sound.
template <typename Recoil>
void EnemyHitBlock(const EnemyFrame& frame, Recoil recoil)
{
    if (!self.hit) return;
    self.hit = 0;
    recoil();
    EnemySound(frame.hitSound);
    if (!frame.hitKeepsFrame) image_index = 0;
    if (frame.hitStuns) self.hitStun = 1;
    alarm[frame.stunAlarm] = 5;
}
inline void EnemyHitBlock(const EnemyFrame& frame)
{
    EnemyHitBlock(frame, [] {});
}

inline void EnemySpriteSwap(const Value& normal, const Value& stunned)
{
    sprite_index = self.hitStun ? stunned : normal;
}
inline void EnemySpriteSwap() { EnemySpriteSwap(self.normalSpr, self.stunSpr); }

// True once the hit points have run out (within the comparison's tolerance of 0).
inline bool EnemyDead()
{
    if (self.ehp <= 0) self.alive = 0;
    return !self.alive;
}

// Four puffs flung off at random from the exact position.
inline void EnemyDeathPuffs()
{
    for (int n = 0; n < 4; n++) {
        const Value animation = random_range(0.2, 0.3);
        const Value angle = random(359);
        const Value speed = random_range(1, 2);
        emitMovingFx(self.xx, self.yy, 703, animation, angle, speed);
    }
}

// The death: the kill, the form's effects, the gems (drawn to the player when it was
// stomped), the body, the enemy's own `extras` and its sound in its order, and its end.
template <typename Extras>
void EnemyDie(const EnemyDeath& death, Extras extras)
{
    scrEnemyDeath();
    if (death.form == EnemyDeathForm::Body) {
        scrBloodfx(0, 0);
        const Value px = death.atRounded ? Value(x) : Value(self.xx);
        const Value py = death.atRounded ? Value(y) : Value(self.yy);
        scrSmokefx(px, py, 1, 0);
        scrFlashballfx(px, py, 1, 0, 0);
    } else {
        if (death.burstSmokes) scrSmokefx(x, y, 1, 0);
        EnemyDeathPuffs();
        scrFlashballfx(x, y, 1, 0, 0);
    }
    scrCurrencySpawn(self.money);
    if (death.body != kNoBody) {
        scrDeadBody(death.body == kDeadSpr ? Value(self.deadSpr) : Value(death.body), self.takenImpact, 102);
    }
    if (death.extrasBeforeSound) extras();
    EnemySound(death.sound);
    if (!death.extrasBeforeSound) extras();
    if (death.spentMask) mask_index = 582;
    if (!death.lingers) instance_destroy();
}
inline void EnemyDie(const EnemyDeath& death)
{
    EnemyDie(death, [] {});
}

// End Step form B: the common cull, and 124 pixels above the view in the well room.
inline void EnemyCullFormB()
{
    scrOutofview();
    if (y < __view_get(1, 0) - 124 && room == rmMain) instance_destroy();
}

// The stompable contact, then the harmful one: a stomp hurts the player too, unless the
// stomp left it invulnerable.
inline void EnemyStompAndHarm()
{
    typStompable();
    scrTypicalDamage(1, 3, 2);
}

// A player in the air falling onto the enemy, whose `height` (`y` or `yy`) lies below the
// player's.
inline bool EnemyFallenOnto(const Value& height)
{
    return height > global.ply && !of.grounded(objPlayer_n) && of.ysp(objPlayer_n) > 0;
}

// Stomped only by a player falling onto it, and then `stomped`; a grounded player, or one
// below, is always hurt.
template <typename Stomped>
void EnemyFallingStomp(const Value& height, Stomped stomped)
{
    if (EnemyFallenOnto(height)) {
        scrEnemyStomped();
        stomped();
    }
    if (of.grounded(objPlayer_n) || global.ply > height) scrTypicalDamage(1, 3, 2);
}
inline void EnemyFallingStomp(const Value& height)
{
    EnemyFallingStomp(height, [] {});
}

// The jitter of crowding enemies.
inline void EnemyJitter() { direction += random_range(-20, 20); }

// Straight away from `other`, or anywhere when the two lie on one line x + y.
inline Value EnemyRepelHeading()
{
    if (x + y == other.x + other.y) return irandom(359);
    return point_direction(other.x, other.y, x, y);
}

// Drawn through the hit shader while the stun lasts.
inline void EnemyDrawStunFlash()
{
    if (self.hitStun) {
        shader_set(8);
        draw_self();
        shader_reset();
    } else {
        draw_self();
    }
}

// The rising emitter: one slow puff drifting from the exact position within 20 degrees of
// `heading` (upwards, or behind a skull soul), skipped while time is stopped; the emitting
// alarm keeps its rhythm either way.
inline void EnemyTrailPuff(const Value& sprite, int alarmNumber, const Value& heading = 90)
{
    if (!global.pTimeStop) emitMovingFx(self.xx, self.yy, sprite, 0.1, heading + random_range(-20, 20), 0.5);
    alarm[alarmNumber] = self.emitTimer;
}

} // namespace game
