// objTransDither, the closing transition: a dither that slides down over the view while
// its creator waits to change the room.
#include "GameNames.h"

namespace game::obj_trans_dither {

GAME_EVENT_INHERITED(objTransDither, PreCreate, 0)

GAME_EVENT(objTransDither, Create, 0)
{
    x = __view_get(0, 0) + 80;
    y = __view_get(1, 0) - 100;
    alarm[0] = 15;
}

// It rests at the first position at or below the view's bottom edge.
GAME_EVENT(objTransDither, Step, 0)
{
    if (y < __view_get(1, 0) + __view_get(3, 0)) y += 8;
}

GAME_EVENT(objTransDither, Alarm, 0) { soundPlayOL(187, 80, 0, 1, "UI"); }

GAME_EVENT(objTransDither, Draw, 0) { drawOnSurface(global.surfaceFx); }

} // namespace game::obj_trans_dither
