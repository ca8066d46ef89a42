// Drawing onto the screen-sized layers that the controller keeps: shades of hazards,
// effects, and the small set, reset, draw and clear scripts of the other surfaces. Each
// tests its surface first and draws nothing when it is missing.
#include "GameNames.h"

namespace game::surface_drawing {

constexpr int32_t kShadeSprite = 117;

// The caller's shade at its position snapped to even pixels, relative to view 0.
void DrawShadeSprite()
{
    draw_sprite(kShadeSprite, 0, round(x / 2) * 2 - __view_get(0, 0), round(y / 2) * 2 - __view_get(1, 0));
}

// The caller's own frame, relative to view 0, unsnapped.
void DrawSelfRelative()
{
    draw_sprite_ext(sprite_index, image_index, x - __view_get(0, 0), y - __view_get(1, 0), image_xscale, image_yscale,
                    image_angle, c_white, image_alpha);
}

void SubtractShade(const Value& surface)
{
    if (!surface_exists(surface)) return;
    surface_set_target(surface);
    draw_set_blend_mode(bm_subtract);
    DrawShadeSprite();
    draw_set_blend_mode(bm_normal);
    surface_reset_target();
}

GAME_SCRIPT(drawShade)
{
    if (global.lowSpec) return 0;
    if (!scrInView(0, 0, 0) || global.noControl) return 0;
    if (!surface_exists(global.surfaceShade)) return 0;
    surface_set_target(global.surfaceShade);
    DrawShadeSprite();
    surface_reset_target();
    return 0;
}

GAME_SCRIPT(drawFx)
{
    if (global.death || global.lowSpec) {
        draw_self();
        return 0;
    }
    if (!scrInView(0, 0, 0)) return 0;
    if (!surface_exists(global.surfaceFx)) return 0;
    surface_set_target(global.surfaceFx);
    DrawSelfRelative();
    surface_reset_target();
    return 0;
}

GAME_SCRIPT(surfaceSet)
{
    if (surface_exists(arg(0))) surface_set_target(arg(0));
    return 0;
}

// Pairs with surfaceSet: when the set did nothing, neither does the reset, so the
// target stack never drops below the application surface.
GAME_SCRIPT(surfaceReset)
{
    if (surface_get_target() != application_surface) surface_reset_target();
    return 0;
}

GAME_SCRIPT(drawOnSurface)
{
    if (!surface_exists(arg(0))) return 0;
    surface_set_target(arg(0));
    DrawSelfRelative();
    surface_reset_target();
    return 0;
}

GAME_SCRIPT(surfaceClear)
{
    if (!surface_exists(arg(0))) return 0;
    surface_set_target(arg(0));
    draw_clear_alpha(0, 0);
    surface_reset_target();
    return 0;
}

// An earlier drawShade that nothing calls: it subtracts the shade straight from the
// effect and button surfaces.
GAME_SCRIPT(script126)
{
    if (!scrInView(0, 0, 0) || global.lowSpec) return 0;
    SubtractShade(global.surfaceFx);
    SubtractShade(global.surfaceButton);
    return 0;
}

} // namespace game::surface_drawing
