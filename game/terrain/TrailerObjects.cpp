// The trailer room's end setter holds the camera above it until the player reaches it;
// the two test objects have no behaviour of their own.
#include "GameNames.h"

namespace game::trailer_objects {

GAME_EVENT_INHERITED(trailerEndsetter, PreCreate, 0)

// A room without a camera yet has nothing to hold: the setter then leaves it alone.
GAME_EVENT(trailerEndsetter, Create, 0)
{
    self.myCam = instance_find(parentCamera, 0);
    if (instance_exists(self.myCam)) of.roomEnd(self.myCam) = y - 160;
}

GAME_EVENT(trailerEndsetter, Collision, objPlayer_n)
{
    if (instance_exists(self.myCam)) of.roomEnd(self.myCam) = -1;
    instance_destroy();
}

GAME_EVENT_INHERITED(buckettest, PreCreate, 0)

GAME_EVENT_INHERITED(testLight, PreCreate, 0)

GAME_EVENT(testLight, Step, 0) {}

GAME_EVENT(testLight, Draw, 0) {}

} // namespace game::trailer_objects
