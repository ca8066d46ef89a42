// The player's gravity: one step of fall for its medium and style, up to the medium's
// terminal speed.
#include "game/items/Decoy.h"

#include "GameNames.h"

namespace game::gravity_file {

constexpr int32_t kLimboArea = 4;

// The water flag is the one the previous step's water test left.
GAME_SCRIPT(scrGravity_n)
{
    if (global.area == kLimboArea) {
        self.finalMaxgrav = 6;
        self.finalGrav = global.grav;
    } else if (global.gInWater) {
        self.finalMaxgrav = 6;
        self.finalGrav = global.grav / 1.4;
    } else if (global.playStyle == 3) {
        self.finalMaxgrav = global.maxgrav;
        self.finalGrav = global.grav / 1.5;
    } else {
        self.finalMaxgrav = global.maxgrav;
        self.finalGrav = global.grav;
    }
    if (Decoy_Held()) self.finalMaxgrav -= 1;
    self.ysp += self.finalGrav;
    if (self.ysp >= self.finalMaxgrav) self.ysp = self.finalMaxgrav;
    return 0;
}

} // namespace game::gravity_file
