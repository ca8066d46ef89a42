// The timing that gems and the other pickups share: takeable after `unobtime`, vanishing
// after `obtime` more, gone after `distime` more (an `obtime` of 0 never starts vanishing).
#pragma once

#include "GameNames.h"

namespace game {

// Alarm 0 of a pickup.
inline void PickupBecomesObtainable()
{
    self.obtainable = 1;
    alarm[1] = self.obtime;
}

// Alarm 1 of a pickup.
inline void PickupStartsVanishing()
{
    self.dissapearing = 1;
    alarm[2] = self.distime;
}

} // namespace game
