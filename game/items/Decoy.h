// Whether the player holds a decoy balloon that still exists.
#pragma once

namespace game {

bool Decoy_Held();

} // namespace game
