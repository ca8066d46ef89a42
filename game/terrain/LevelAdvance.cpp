// scrNextLevel: the run's next level, or the first level of a chosen area, in the well room.
#include "GameNames.h"

namespace game::level_advance {

constexpr double kLevelsPerArea = 3;
// The Abyss: no tile sheet or pattern set lies past it.
constexpr double kLastArea = 5;

GAME_SCRIPT(scrNextLevel)
{
    global.level += 1;
    if (global.area == 0) global.area = 1;
    if (global.level > kLevelsPerArea) {
        // Past the last area's last level the run stays on that level.
        if (global.area < kLastArea) {
            global.area += 1;
            global.level = 1;
        } else {
            global.level = kLevelsPerArea;
        }
    }
    if (arg(0) > 0) {
        global.area = arg(0) > kLastArea ? Value(kLastArea) : arg(0);
        global.level = 1;
    }
    room_goto(rmMain);
    global.wallTile = global.levelTile[global.area];
    return 0;
}

} // namespace game::level_advance
