// The compatibility scripts that stand in for legacy builtins: instance creation at the
// object's table depth, the legacy kill action and blend mode, and the initialisers
// that the global scripts run at game start.
#include "GameNames.h"

namespace game::compatibility {

GAME_SCRIPT(instance_create)
{
    Value depth = object_get_depth(arg(2));
    return instance_create_depth(arg(0), arg(1), depth, arg(2));
}

GAME_SCRIPT(object_get_depth)
{
    if (arg(0) >= 0) {
        // Every instance_create asks: the table is measured and read where it lies, with
        // one look-up, rather than copied into a builtin call and looked up again.
        const kit::ValueInPlace table = global.__objectID2Depth.InPlace();
        if (arg(0) < table.ArrayLength()) return table.Element(arg(0).Int());
    }
    return 0;
}

GAME_SCRIPT(action_kill_object)
{
    instance_destroy();
    return 0;
}

GAME_SCRIPT(draw_set_blend_mode)
{
    gpu_set_blendmode(arg(0));
    return 0;
}

GAME_SCRIPT(__init_action)
{
    global.__part_syst = -1;
    global.__part_emit = NewArray();
    global.__argument_relative = false;
    global.__part_type = NewArray();
    for (int32_t i = 0; i <= 15; i++) {
        global.__part_type[i] = -1;
        global.__part_emit[i] = -1;
    }
    return 0;
}

GAME_SCRIPT(__init_global)
{
    layer_force_draw_depth(true, 0);
    draw_set_colour(0);
    return 0;
}

GAME_SCRIPT(__init_view) { return 0; }

} // namespace game::compatibility
