// Draw state builtins: colour, alpha, clears, circle precision, blending, alpha test,
// colour write, feature switches and colour arithmetic.
#include "Files/Code/Arguments.h"
#include "Files/Code/Value.h"
#include "Files/Function/Function_GraphicFamilies.h"
#include "Files/Graphics/Colour.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Run/Run.h"

#include <algorithm>

namespace {

void SetUnsigned(ScriptValue* result, uint32_t value) { ScriptValue_SetReal(result, double(value)); }

// ---- colour, alpha, clear ----

GRAPHIC_BUILTIN(draw_set_colour, 1) { Direct_draw_set_colour(uint32_t(Arg_GetInt32(args, 0))); }

GRAPHIC_BUILTIN(draw_get_colour, 0) { SetUnsigned(result, Graphics_GetColour() & 0xFFFFFF); }

GRAPHIC_BUILTIN(draw_set_alpha, 1) { Graphics_SetAlpha(Arg_GetReal(args, 0)); }

GRAPHIC_BUILTIN(draw_get_alpha, 0) { ScriptValue_SetReal(result, Graphics_GetAlpha()); }

GRAPHIC_BUILTIN(draw_clear, 1) { Graphics_Clear(uint32_t(Arg_GetInt32(args, 0)) | 0xFF000000); }

GRAPHIC_BUILTIN(draw_clear_alpha, 2) { Graphics_ClearAlpha(uint32_t(Arg_GetInt32(args, 0)), Arg_GetReal(args, 1)); }

GRAPHIC_BUILTIN(draw_set_circle_precision, 1) { Graphics_SetCirclePrecision(Arg_GetInt32(args, 0)); }

GRAPHIC_BUILTIN(draw_get_circle_precision, 0) { ScriptValue_SetReal(result, Graphics_GetCirclePrecision()); }

// ---- blending, alpha test, colour write ----

GRAPHIC_BUILTIN(draw_set_blend_mode, 1) { Graphics_SetBlendMode(Arg_GetInt32(args, 0)); }

GRAPHIC_BUILTIN(draw_set_blend_mode_ext, 2)
{
    Graphics_SetBlendModeExt(uint32_t(Arg_GetInt32(args, 0)), uint32_t(Arg_GetInt32(args, 1)));
}

GRAPHIC_BUILTIN(draw_set_colour_write_enable, 4)
{
    Graphics_SetColourWriteEnable(Arg_GetBool(args, 0), Arg_GetBool(args, 1), Arg_GetBool(args, 2),
                                  Arg_GetBool(args, 3));
}

GRAPHIC_BUILTIN(draw_set_alpha_test, 1) { Graphics_SetAlphaTest(Arg_GetBool(args, 0)); }

GRAPHIC_BUILTIN(draw_set_alpha_test_ref_value, 1) { Graphics_SetAlphaTestRef(uint32_t(Arg_GetInt32(args, 0))); }

GRAPHIC_BUILTIN(draw_get_alpha_test, 0) { ScriptValue_SetReal(result, Graphics_GetAlphaTest() ? 1 : 0); }

GRAPHIC_BUILTIN(draw_get_alpha_test_ref_value, 0) { SetUnsigned(result, Graphics_GetAlphaTestRef()); }

// ---- switches ----

GRAPHIC_BUILTIN(shader_enable_corner_id, 1) { Graphics_SetCornerId(Arg_GetBool(args, 0)); }

GRAPHIC_BUILTIN(draw_enable_drawevent, 1) { g_DrawEventsEnabled = Arg_GetBool(args, 0); }

GRAPHIC_BUILTIN(draw_enable_swf_aa, 1) { g_SwfAntiAliasing = Arg_GetBool(args, 0); }

GRAPHIC_BUILTIN(draw_set_swf_aa_level, 1) { g_SwfAntiAliasingLevel = float(std::clamp(Arg_GetReal(args, 0), 0.0, 1.0)); }

GRAPHIC_BUILTIN(draw_get_swf_aa_level, 0) { ScriptValue_SetReal(result, g_SwfAntiAliasingLevel); }

GRAPHIC_BUILTIN(draw_enable_skeleton_blendmodes, 1)
{
    g_SkeletonBlendModes = Arg_GetBool(args, 0);
    ScriptValue_SetReal(result, -1);
}

GRAPHIC_BUILTIN(draw_get_enable_skeleton_blendmodes, 0) { ScriptValue_SetReal(result, g_SkeletonBlendModes ? 1 : 0); }

// ---- colour arithmetic ----

// No masking: a channel above 255 spills into the next.
GRAPHIC_BUILTIN(make_colour, 3)
{
    const int64_t red = Arg_GetInt32(args, 0), green = Arg_GetInt32(args, 1), blue = Arg_GetInt32(args, 2);
    ScriptValue_SetReal(result, double(int32_t(uint32_t(blue * 65536 + green * 256 + red))));
}

GRAPHIC_BUILTIN(make_colour_hsv, 3)
{
    const ColourHSV hsv = Colour_SetHSVClamped(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
    SetUnsigned(result, Colour_HSVToRGB(hsv));
}

GRAPHIC_BUILTIN(colour_get_red, 1) { ScriptValue_SetReal(result, Arg_GetInt32(args, 0) & 0xFF); }
GRAPHIC_BUILTIN(colour_get_green, 1) { ScriptValue_SetReal(result, (Arg_GetInt32(args, 0) >> 8) & 0xFF); }
GRAPHIC_BUILTIN(colour_get_blue, 1) { ScriptValue_SetReal(result, (Arg_GetInt32(args, 0) >> 16) & 0xFF); }

GRAPHIC_BUILTIN(colour_get_hue, 1) { ScriptValue_SetReal(result, Colour_RGBToHSV(uint32_t(Arg_GetInt32(args, 0))).h); }

GRAPHIC_BUILTIN(colour_get_saturation, 1)
{
    ScriptValue_SetReal(result, Colour_RGBToHSV(uint32_t(Arg_GetInt32(args, 0))).s);
}

GRAPHIC_BUILTIN(colour_get_value, 1) { ScriptValue_SetReal(result, Colour_RGBToHSV(uint32_t(Arg_GetInt32(args, 0))).v); }

GRAPHIC_BUILTIN(merge_colour, 3)
{
    SetUnsigned(result,
                Colour_Merge(uint32_t(Arg_GetInt32(args, 0)), uint32_t(Arg_GetInt32(args, 1)), Arg_GetFloat(args, 2)));
}

// ---- font and text alignment ----

GRAPHIC_BUILTIN(draw_set_font, 1) { Font_SetCurrent(Arg_GetInt32(args, 0)); }

GRAPHIC_BUILTIN(draw_get_font, 0) { ScriptValue_SetReal(result, Font_GetCurrent()); }

GRAPHIC_BUILTIN(draw_set_halign, 1) { Graphics_SetTextHAlign(Arg_GetInt32(args, 0)); }

GRAPHIC_BUILTIN(draw_get_halign, 0) { ScriptValue_SetReal(result, Graphics_GetTextHAlign()); }

GRAPHIC_BUILTIN(draw_set_valign, 1) { Graphics_SetTextVAlign(Arg_GetInt32(args, 0)); }

GRAPHIC_BUILTIN(draw_get_valign, 0) { ScriptValue_SetReal(result, Graphics_GetTextVAlign()); }

const GraphicRow kDrawStateBuiltins[] = {
    GRAPHIC_ROW(draw_set_colour),
    GRAPHIC_ALIAS("draw_set_color", draw_set_colour),
    GRAPHIC_ROW(draw_get_colour),
    GRAPHIC_ALIAS("draw_get_color", draw_get_colour),
    GRAPHIC_ROW(draw_set_alpha),
    GRAPHIC_ROW(draw_get_alpha),
    GRAPHIC_ROW(draw_clear),
    GRAPHIC_ROW(draw_clear_alpha),
    GRAPHIC_ROW(draw_set_circle_precision),
    GRAPHIC_ROW(draw_get_circle_precision),
    GRAPHIC_ROW(draw_set_blend_mode),
    GRAPHIC_ROW(draw_set_blend_mode_ext),
    GRAPHIC_ROW(draw_set_colour_write_enable),
    GRAPHIC_ALIAS("draw_set_color_write_enable", draw_set_colour_write_enable),
    GRAPHIC_ROW(draw_set_alpha_test),
    GRAPHIC_ROW(draw_set_alpha_test_ref_value),
    GRAPHIC_ROW(draw_get_alpha_test),
    GRAPHIC_ROW(draw_get_alpha_test_ref_value),
    GRAPHIC_ROW(draw_set_font),
    GRAPHIC_ROW(draw_get_font),
    GRAPHIC_ROW(draw_set_halign),
    GRAPHIC_ROW(draw_get_halign),
    GRAPHIC_ROW(draw_set_valign),
    GRAPHIC_ROW(draw_get_valign),
    GRAPHIC_ROW(shader_enable_corner_id),
    GRAPHIC_ROW(draw_enable_drawevent),
    GRAPHIC_ROW(draw_enable_swf_aa),
    GRAPHIC_ROW(draw_set_swf_aa_level),
    GRAPHIC_ROW(draw_get_swf_aa_level),
    GRAPHIC_ROW(draw_enable_skeleton_blendmodes),
    GRAPHIC_ROW(draw_get_enable_skeleton_blendmodes),
    GRAPHIC_ROW(make_colour),
    GRAPHIC_ALIAS("make_color", make_colour),
    GRAPHIC_ALIAS("make_colour_rgb", make_colour),
    GRAPHIC_ALIAS("make_color_rgb", make_colour),
    GRAPHIC_ROW(make_colour_hsv),
    GRAPHIC_ALIAS("make_color_hsv", make_colour_hsv),
    GRAPHIC_ROW(colour_get_red),
    GRAPHIC_ALIAS("color_get_red", colour_get_red),
    GRAPHIC_ROW(colour_get_green),
    GRAPHIC_ALIAS("color_get_green", colour_get_green),
    GRAPHIC_ROW(colour_get_blue),
    GRAPHIC_ALIAS("color_get_blue", colour_get_blue),
    GRAPHIC_ROW(colour_get_hue),
    GRAPHIC_ALIAS("color_get_hue", colour_get_hue),
    GRAPHIC_ROW(colour_get_saturation),
    GRAPHIC_ALIAS("color_get_saturation", colour_get_saturation),
    GRAPHIC_ROW(colour_get_value),
    GRAPHIC_ALIAS("color_get_value", colour_get_value),
    GRAPHIC_ROW(merge_colour),
    GRAPHIC_ALIAS("merge_color", merge_colour),
};

} // namespace

void Function_RegisterDrawState() { Graphics_AddRows(kDrawStateBuiltins); }
