// The one body of every gas and smoke enemy: a core (the object's sprite, or discs) in a
// cloud of puffs (PuffCloud.h) that are born at it, drift off, shrink away and are born
// again; the hit flash, the death that throws off fragments, and the dead body that lasts
// until its last puff is spent. Each member keeps its columns in a `GasBody` table
// (`kBody`) and writes its events in the order its design gives, from these blocks:
//
//   Create  GasBodyCreate(kBody)           `active`, the puffs' size and rows, every puff at
//                                          (x, y), their ages staggered by half a unit
//   Step    GasBodyMove(kBody, motion)     the time stop (the gate of the enemy frame);
//                                          else the animation, the puffs and, while
//                                          `active`, the member's `motion` and the body's
//                                          tail; the rounded position. True when time ran.
//             GasBodyHit(kBody, recoil)    inside the motion: the frame's hit block, and
//                                          the end of a stompable member that was stomped
//             GasSteer(kBody, target, aim) or the whole motion of a member the cone
//                                          steers: the hit, the cone, the velocity
//           GasBodyDeathCheck(kBody)       outside the gate: the death once, then the wait
//                                          for the last puff
//           GasBodyStep(kBody, motion)     the two, for a member with nothing between them
//   Draw    GasBodyDraw(kBody)             the colours, the rims, the core, the fills
//
// A member with a shadow calls drawShade() where its design puts it. The vertical gases'
// placement and re-entry are in GasCourse.h, the cone steering in EnemySteering.h.
#pragma once

#include "game/enemies/EnemyFrame.h"
#include "game/enemies/EnemySteering.h"
#include "game/enemies/PuffCloud.h"

namespace game {

// What a member's body does once its motion has set the velocity.
enum class GasTail : uint8_t {
    Own,        // nothing: the motion has moved it
    Free,       // the facing and the move; walls go unseen
    Through,    // the wall test (which at most brings it up to a wall), the facing, the move
    Bounce,     // the wall test and the mirror off a wall, the facing, the move
    BounceAway, // as Bounce, the mirrored heading taken at once (EnemyBounceAway)
};

enum class GasLook : uint8_t {
    // a core disc over the rims and one over the fills (as the fills are filled), the
    // sprite over them where the table says so: the plain gases and the chasing smoke
    Discs,
    // the sprite between the rims and the fills while `stompa`; without it a core disc
    // there, and the stun's colours of `stunnedBare`: the sprite-core gases and the
    // stompable smoke
    Sprite,
};

// The colours of the puffs' fills (`inColor`) and rims (`outColor`).
struct GasColours {
    int32_t fill, rim;
};
constexpr GasColours kBlackRed = {0, 255};
constexpr GasColours kBlackWhite = {0, 16777215};
constexpr GasColours kRedWhite = {255, 16777215};
constexpr GasColours kWhiteRed = {16777215, 255};
constexpr GasColours kAllRed = {255, 255};

// A puff emitted again: its speed budget `spRand` (the size drawn from the budget's range,
// carried up by a `sense` of 1, down by -1), the age it starts at and the age it gains a step;
// its sideways share of the budget is at most 1 / `divisorLow`.
struct PuffEmission {
    double age;
    double sense;
    double budgetLow, budgetHigh;
    double ageStepLow, ageStepHigh;
    double divisorLow = 2;
};
// Born at age 0 and rising off the core for 20 to 27 steps (the first gas enemies).
constexpr PuffEmission kRisingPuffs = {0, 1, 0.3, 0.6, 0.3, 0.4};
// Born at age 0 and rising off the core for 29 to 40 steps (the wanderers of smoke).
constexpr PuffEmission kSlowRisingPuffs = {0, 1, 0.3, 0.6, 0.25, 0.35};
// Born at age 1 and sinking 0.6 to 0.9 pixels a step for 9 or 10 steps.
constexpr PuffEmission kSinkingPuffs = {1, -1, 0.5, 0.6, 0.5, 0.6};

// One member's columns.
struct GasBody {
    EnemyFrame frame;            // the gate, the stun alarm and the hit's sound
    double rSize;                // the puffs' radius at birth and their life
    int32_t fPartAmt;            // the highest puff row: fPartAmt + 1 puffs
    int32_t lowSpecPartAmt = -1; // the highest row under the low-spec option; -1: as always
    PuffEmission emission;
    GasTail tail;
    bool stompEnds = true; // a hit that came with a stomp ends it
    GasLook look;
    PuffFill fill = PuffFill::TwoThirds; // how much of each puff the fill covers
    bool spriteOnTop = false;            // Discs: the sprite over the core while `active`
    GasColours normal = kBlackRed;
    GasColours stunned = kRedWhite;   // while `hitStun`
    GasColours stunnedBare = kAllRed; // while `hitStun`, the Sprite look without `stompa`
    EnemyVoice deathSound;
    bool deathFlash = false; // the still flash of 118 follows the death
};

inline void GasBodyCreate(const GasBody& body)
{
    self.active = 1;
    self.rSize = body.rSize;
    self.fPartAmt = body.fPartAmt;
    if (body.lowSpecPartAmt >= 0 && global.lowSpec) self.fPartAmt = body.lowSpecPartAmt;
    PuffCloudStart();
}

// Puff `self.i` born again near the core: its budget goes partly sideways (a fifth to
// 1 / `divisorLow` of it, the side drawn first) and the rest up or down, on the diagonal
// through the core within 2 pixels.
inline void GasEmitPuff(const PuffEmission& emission)
{
    self.fPart(self.i, kPuffAge) = emission.age;
    self.spRand = emission.sense * random_range(emission.budgetLow, emission.budgetHigh);
    const Value side = choose(-1, 1);
    const Value divisor = random_range(emission.divisorLow, 5);
    self.spRandx = self.spRand / divisor * side;
    self.spRandy = self.spRand - abs(self.spRandx);
    self.posRand = random_range(-2, 2);
    self.fPart(self.i, kPuffX) = x + self.posRand;
    self.fPart(self.i, kPuffY) = y + self.posRand;
    self.fPart(self.i, kPuffXsp) = self.spRandx;
    self.fPart(self.i, kPuffYsp) = -self.spRandy;
    self.fPart(self.i, kPuffAgeStep) = random_range(emission.ageStepLow, emission.ageStepHigh);
}

inline void GasBodyTail(GasTail tail)
{
    if (tail == GasTail::Own) return;
    if (tail == GasTail::BounceAway) {
        EnemyBounceAway();
    } else {
        if (tail != GasTail::Free) scrCheckCollisionWith(parentWall);
        if (tail == GasTail::Bounce) EnemyBounce();
    }
    if (self.xsp != 0) image_xscale = sign(self.xsp);
    self.xx += self.xsp;
    self.yy += self.ysp;
}

template <typename Recoil>
void GasBodyHit(const GasBody& body, Recoil recoil)
{
    if (!self.hit) return;
    EnemyHitBlock(body.frame, recoil);
    if (body.stompEnds && self.stomped) self.alive = 0;
}
inline void GasBodyHit(const GasBody& body)
{
    GasBodyHit(body, [] {});
}

// The motion of a member steered by the cone: the hit, the cone towards `target` (with the
// heading held on it for `GasAim::Hold`), the velocity along the heading.
enum class GasAim : uint8_t { Turn, Hold };
inline void GasSteer(const GasBody& body, const Value& target, GasAim aim)
{
    GasBodyHit(body);
    if (aim == GasAim::Hold) {
        EnemyHoldHeading(target);
    } else {
        self.playerDir = target;
        EnemyHomeTurn();
    }
    EnemyVelocity();
}

template <typename Motion>
bool GasBodyMove(const GasBody& body, Motion motion)
{
    if (EnemyFrozen(body.frame)) return false;
    PuffCloudUpdate([&body] { GasEmitPuff(body.emission); });
    if (self.active) {
        motion();
        GasBodyTail(body.tail);
    }
    x = round(self.xx);
    y = round(self.yy);
    return true;
}

// The burst once, with the member's sound and flash: the core goes, the mask shrinks to
// 582 and the puffs are left to run out.
inline void GasDie(const GasBody& body)
{
    self.active = 0;
    const EnemyDeath death = {
        .form = EnemyDeathForm::Burst, .sound = body.deathSound, .spentMask = true, .lingers = true};
    EnemyDie(death, [&body] {
        if (body.deathFlash) emitMovingFx(x, y, 118, 0.7, 0, 0);
    });
}

// The dead body goes in the first step in which every puff is spent: `dest` stays true
// only then.
inline void GasDissolve()
{
    self.dest = 1;
    for (self.i = 0; self.i <= self.fPartAmt; self.i += 1)
        if (self.fPart(self.i, kPuffAge) != self.rSize + 1) self.dest -= 1;
    if (self.dest) instance_destroy();
}

inline void GasBodyDeathCheck(const GasBody& body)
{
    if (!EnemyDead()) return;
    if (self.active) GasDie(body);
    GasDissolve();
}

template <typename Motion>
void GasBodyStep(const GasBody& body, Motion motion)
{
    GasBodyMove(body, motion);
    GasBodyDeathCheck(body);
}

// The fills are drawn over every rim and over the core; the colour is left as the last
// pass set it.
inline void GasBodyDraw(const GasBody& body)
{
    const bool spriteCore = body.look == GasLook::Sprite && self.stompa;
    const bool bare = body.look == GasLook::Sprite && !spriteCore;
    GasColours colours = body.normal;
    if (self.hitStun) colours = bare ? body.stunnedBare : body.stunned;
    self.inColor = colours.fill;
    self.outColor = colours.rim;
    PuffCloudDrawPass(self.outColor, PuffFill::Whole);
    if (spriteCore) {
        if (self.active) draw_self();
    } else {
        PuffCloudCore(PuffFill::Whole);
    }
    PuffCloudDrawPass(self.inColor, body.fill);
    if (body.look == GasLook::Discs) {
        PuffCloudCore(body.fill);
        if (body.spriteOnTop && self.active) draw_self();
    }
}

// Two gas enemies that meet while this one is in the view both die; outside it they pass
// through each other.
inline void GasContactKill()
{
    if (!scrInView(0, 0, 0)) return;
    other.alive = 0;
    self.alive = 0;
}

// The chasers' motion: a shot throws the chaser along its path at `knock`, then the cone
// turns it towards the target point.
inline void GasChase(const GasBody& body, double knock)
{
    GasBodyHit(body, [knock] {
        direction = self.hitDir;
        self.movesp = knock;
    });
    self.playerDir = point_direction(self.xx, self.yy, global.eplx, global.eply);
    EnemyHomeTurn();
    EnemyVelocity();
}

// The first gas enemies' body (the chaser and the wanderer): nine puffs (three under the
// low-spec option) rising off a core of discs with the sprite on top; it bounces off walls.
constexpr GasBody kFirstGasBody = {.frame = {.stunAlarm = 1, .hitSound = {131, kEnemyMove}},
                                   .rSize = 8,
                                   .fPartAmt = 8,
                                   .lowSpecPartAmt = 2,
                                   .emission = kRisingPuffs,
                                   .tail = GasTail::Bounce,
                                   .stompEnds = false,
                                   .look = GasLook::Discs,
                                   .spriteOnTop = true,
                                   .deathSound = {130, kEnemyMove}};

// The first gas enemies' values beside their body (the chasers' bodies depart from it).
inline void FirstGasCreate(const GasBody& body = kFirstGasBody)
{
    self.ehp = 10;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
    GasBodyCreate(body);
}

} // namespace game
