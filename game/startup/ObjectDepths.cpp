// The object depth globals, built once at game start from the name and depth table.
#include "GameNames.h"
#include "ObjectDepthTable.h"

namespace game::object_depths {

GAME_SCRIPT(__global_object_depths)
{
    for (int32_t i = 0; i < kObjectDepthCount; i++) global.__objectDepths[i] = kObjectDepths[i].depth;
    for (int32_t i = 0; i < kObjectDepthCount; i++) global.__objectNames[i] = kObjectDepths[i].name;
    Value count = array_length_1d(global.__objectDepths);
    global.__objectID2Depth = NewArray();
    for (Value i = 0; i < count; i += 1) {
        Value id = asset_get_index(global.__objectNames[i]);
        if (id >= 0) global.__objectID2Depth[id] = global.__objectDepths[i];
    }
    return 0;
}

} // namespace game::object_depths
