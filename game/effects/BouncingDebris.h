// The bouncing pieces' shared rule: spent shells and casings, glass shards, poison-pot
// pieces and the debris of broken blocks fly, bounce on solid ground, blink and vanish;
// the time shard uses their probe and push-out.
#pragma once

#include "GameNames.h"

namespace game {

// What the pieces differ in once they fly.
struct DebrisRule {
    bool hops;       // a landing leaves a small hop half of the time (shells and casings)
    double chkrange; // the push-out step out of a solid
};
inline constexpr DebrisRule kShellRule{true, 4};
inline constexpr DebrisRule kPieceRule{false, 8};

// The piece with its own mask at the point overlaps anything solid.
bool Debris_SolidAt(const Value& px, const Value& py);
// A piece that ended inside a solid moves one step out along the first free direction on
// each axis, or is destroyed.
void Debris_PushOut(const kit::Ref& px, const kit::Ref& py, double range);

// The end of a piece's Create: its gravities, its lifetime with the steps until it
// blinks, and the steps until the player can kick it.
void Debris_Start(double ugravhard, int32_t life, int32_t blinkAt, int32_t untouchable);
// One step of flight: gravity, the wall and floor bounces, the creep, the move, the
// push-out and the blink.
void Debris_Step(const DebrisRule& rule);
// After a kick has set the new speed: a fresh life of 120 steps, untouchable for 30.
void Debris_Kicked();

// Shells and casings: thrown 1 to 3 pixels a step against the player's facing, kicked
// hard.
void Shell_Create();
void Shell_Kick();
// Glass shards and pot pieces: kicked lightly.
void Shard_Kick();

} // namespace game
