// scrAimControl: the aim of the gun-boots turned by left and right, brought back toward
// straight down when neither is held, and kept within the gun's limit.
#include "GameNames.h"

namespace game::aim_control {

GAME_SCRIPT(scrAimControl)
{
    // Steering back across straight down turns by the return speed as well.
    if (global.dLeft) {
        self.aimAngle -= global.aimAngleAccl;
        if (self.aimAngle > 0) self.aimAngle -= global.aimAngleDccl;
    }
    if (global.dRight) {
        self.aimAngle += global.aimAngleAccl;
        if (self.aimAngle < 0) self.aimAngle += global.aimAngleDccl;
    }
    if (!global.dLeft && !global.dRight) {
        if (self.aimAngle != 0) self.aimAngle -= sign(self.aimAngle) * global.aimAngleDccl;
        if (abs(self.aimAngle) < 2) self.aimAngle = 0;
    }
    if (abs(self.aimAngle) > global.aimAngleLimit) self.aimAngle = sign(self.aimAngle) * global.aimAngleLimit;
    return 0;
}

} // namespace game::aim_control
