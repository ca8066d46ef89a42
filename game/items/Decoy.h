// The balloons the player can hold: whether a decoy balloon is held, and what every
// balloon does when a shot bursts it and how its string hangs.
#pragma once

namespace game {

bool Decoy_Held();

// A shot bursts the balloon, and nothing holds a balloon after it.
void Balloon_Burst();

// The string runs to the player while held, and hangs below the balloon otherwise.
void Balloon_Draw();

} // namespace game
