// The camera's ending state as the ending's objects read it: 2 once the credits have
// ended, 3 once the camera's closing pan is done; 0 in a room without a camera.
#pragma once

#include "GameNames.h"

namespace game {

inline Value EndingCameraState()
{
    if (!instance_exists(parentCamera)) return 0;
    return of.endingCamera(parentCamera);
}

} // namespace game
