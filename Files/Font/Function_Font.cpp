// Font builtins of the "Resource.." group: queries of a font's fields, fonts from files
// and sprites, replace and delete. A missing font answers the query's default.
#include "Files/Font/Font.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_ResourceBuiltins.h"
#include "Files/Sprite/Sprite.h"

// Exposes the font table to scripts: each builtin reads its arguments by position, calls a Font_
// function or reads a CFontLM field, and writes its answer into result. Yes or no answers are the
// numbers 1 and 0. Creating, replacing and deleting check their sprite or font first and report an
// error through Refuse.
#define BUILTIN(name) RESOURCE_BUILTIN(name)

namespace {

const CFontLM* FontArg(ScriptValue* args) { return Font_Get(Arg_GetInt32(args, 0)); }
// Only reports; the caller still has to set a result and return.
void Refuse(const char* message) { Error_ReportWithCallStack(message, false); }
void Real(ScriptValue* result, double value) { ScriptValue_SetReal(result, value); }

} // namespace

// A missing font answers "<undefined>" here, from Font_GetName, but an empty string in
// font_get_fontname.
BUILTIN(font_get_name) { ScriptValue_AssignString(result, Font_GetName(Arg_GetInt32(args, 0))); }
BUILTIN(font_exists) { Real(result, Font_Exists(Arg_GetInt32(args, 0)) ? 1 : 0); }
BUILTIN(font_get_fontname)
{
    const CFontLM* f = FontArg(args);
    ScriptValue_AssignString(result, f ? f->m_fontName.c_str() : "");
}
BUILTIN(font_get_size)
{
    const CFontLM* f = FontArg(args);
    Real(result, f ? f->m_size : 0);
}
BUILTIN(font_get_bold)
{
    const CFontLM* f = FontArg(args);
    Real(result, f && f->m_bold ? 1 : 0);
}
BUILTIN(font_get_italic)
{
    const CFontLM* f = FontArg(args);
    Real(result, f && f->m_italic ? 1 : 0);
}
BUILTIN(font_get_first)
{
    const CFontLM* f = FontArg(args);
    // The default is -1 because 0 is a possible first character.
    Real(result, f ? f->m_first : -1);
}
BUILTIN(font_get_last)
{
    const CFontLM* f = FontArg(args);
    Real(result, f ? f->m_last : -1);
}
// CreateFromFile reads this flag once per font, so fonts that already exist keep their setting.
BUILTIN(font_add_enable_aa) { g_FontAddAntialias = Arg_GetBool(args, 0); }
BUILTIN(font_add_get_enable_aa) { Real(result, g_FontAddAntialias ? 1 : 0); }
BUILTIN(font_add)
{
    // CreateFromFile raises a first character below 0 to 0 and lowers a last one above 255 to 255.
    // The answer is the new index, even when the file could not be read.
    Real(result, Font_AddFromFile(Arg_GetString(args, 0), Arg_GetFloat(args, 1), Arg_GetBool(args, 2),
                                  Arg_GetBool(args, 3), Arg_GetInt32(args, 4), Arg_GetInt32(args, 5)));
}
BUILTIN(font_add_sprite)
{
    const int32_t sprite = Arg_GetInt32(args, 0);
    // Checked up front because Font_AddSprite itself would append a font for a missing sprite too.
    // The answer -1 is never a valid index.
    if (!Sprite_Exists(sprite)) {
        Refuse("Trying to create font from non-existing sprite.");
        Real(result, -1);
        return;
    }
    Real(result, Font_AddSprite(sprite, Arg_GetInt32(args, 1), Arg_GetBool(args, 2), Arg_GetInt32(args, 3)));
}
BUILTIN(font_add_sprite_ext)
{
    const int32_t sprite = Arg_GetInt32(args, 0);
    if (!Sprite_Exists(sprite)) {
        Refuse("Trying to create font from non-existing sprite.");
        Real(result, -1);
        return;
    }
    Real(result, Font_AddSpriteExt(sprite, Arg_GetString(args, 1), Arg_GetBool(args, 2), Arg_GetInt32(args, 3)));
}

// The checks shared by the two replacements; false when the sprite is missing.
bool ReplaceChecks(ScriptValue* result, ScriptValue* args)
{
    // A missing font is reported but does not end the check. The replace function then decides by
    // range: a deleted slot is filled and answers 1, an index outside the table answers 0.
    if (!Font_Exists(Arg_GetInt32(args, 0))) Refuse("Trying to replace non-existing font.");
    if (Sprite_Exists(Arg_GetInt32(args, 1))) return true;
    Refuse("Trying to replace font from non-existing sprite.");
    // The result is set here, so the callers can simply return on false.
    Real(result, 0);
    return false;
}
BUILTIN(font_replace_sprite)
{
    if (!ReplaceChecks(result, args)) return;
    Real(result, Font_ReplaceSprite(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                    Arg_GetBool(args, 3), Arg_GetInt32(args, 4)));
}
BUILTIN(font_replace_sprite_ext)
{
    if (!ReplaceChecks(result, args)) return;
    Real(result, Font_ReplaceSpriteExt(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetString(args, 2),
                                       Arg_GetBool(args, 3), Arg_GetInt32(args, 4)));
}
BUILTIN(font_delete)
{
    const int32_t font = Arg_GetInt32(args, 0);
    if (!Font_Exists(font)) {
        Refuse("Trying to delete non-existing font.");
        Real(result, 0);
        return;
    }
    Real(result, Font_Delete(font) ? 1 : 0);
}
// Stored as given; the clamp to between 1 and the largest texture size happens when a font file is
// loaded. Existing caches keep their size.
BUILTIN(font_set_dynamic_texture_size) { g_FontDynamicTextureSize = Arg_GetInt32(args, 0); }
BUILTIN(font_get_dynamic_texture_size) { Real(result, g_FontDynamicTextureSize); }

void F_font_set_cache_size(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    // Reads no arguments and changes no cache; scripts that call it just get 0.
    ScriptValue_SetReal(result, 0);
}

#undef BUILTIN
