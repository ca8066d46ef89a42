// Texture builtins: UVs and sizes of texture handles, and the sampler and texture options.
#include "Files/Background/Function_Background.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Font/Font.h"
#include "Files/Function/Function_GraphicFamilies.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Image.h"
#include "Files/Graphics/Texture.h"
#include "Files/Object/Instance.h"
#include "Files/Sprite/Sprite.h"

#include <cmath>

#include <bit>

namespace {

// The handle as a texture id; -2 (no texture) when it is none.
int32_t HandleId(ScriptValue* args)
{
    const intptr_t handle = Arg_GetPtrOrInt(args, 0);
    // The range is tested at full pointer width before the cast. Without that a handle such as
    // 0x100000005 would be cut down to 5 and name an unrelated texture. -1 passes through
    // unchanged.
    return handle >= -1 && handle <= INT32_MAX ? int32_t(handle) : -2;
}

// The sprite and frame of sprite_get_texture and sprite_get_uvs: a frame below 0 follows
// the caller's image_index. Null (with the report) for a sprite they cannot answer for.
const CSprite* SpriteFrame(bool texture, CInstance* self, ScriptValue* args, int32_t* frame)
{
    const CSprite* sprite = Sprite_Get(Arg_GetInt32(args, 0));
    *frame = Arg_GetInt32(args, 1);
    // floor gives the frame being shown: an image_index of 2.7 means frame 2. Without a calling
    // instance the negative frame is left as it is.
    if (*frame < 0 && self) *frame = int32_t(std::floor(self->GetImageIndex()));
    if (!sprite) {
        Error_ReportWithCallStack("Trying to get texture from non-existing sprite.", false);
        return nullptr;
    }
    // Only bitmap sprites pass. The skeleton wording is chosen for sprite_get_texture alone;
    // sprite_get_uvs gives its vector message for every other kind.
    if (sprite->m_kind != SPRITE_BITMAP) {
        Error_ReportWithCallStack(sprite->m_kind == SPRITE_SKELETAL && texture
                                      ? "sprite_get_texture: not supported for skeleton based sprites"
                                  : texture ? "sprite_get_texture: not supported for vector sprites"
                                            : "sprite_get_uvs: not supported for vector sprites",
                                  false);
        return nullptr;
    }
    return sprite;
}

void F_sprite_get_texture(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    // The count is tested first because the code below reads args[0] and args[1].
    if (!Graphics_CheckArgumentCount("sprite_get_texture", argc, 2)) return;
    int32_t frame = 0;
    const CSprite* sprite = SpriteFrame(true, self, args, &frame);
    if (!sprite) {
        // SpriteFrame returns null both for a missing sprite and for one of the wrong kind. Only
        // the second gets -1; for a missing sprite the result is left untouched.
        if (Sprite_Exists(Arg_GetInt32(args, 0))) ScriptValue_SetReal(result, -1);
        return;
    }
    const CTexturePageEntry* entry = sprite->GetEntry(frame);
    // A frame with a page entry returns a handle to that entry, otherwise the frame's own texture
    // id is used. The cast gives both branches the same type.
    Graphics_ReturnTextureHandle(result, entry ? Graphics_EntryHandle(entry) : intptr_t(sprite->GetTextureId(frame)));
}

void F_sprite_get_uvs(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    if (!Graphics_CheckArgumentCount("sprite_get_uvs", argc, 2)) return;
    int32_t frame = 0;
    const CSprite* sprite = SpriteFrame(false, self, args, &frame);
    if (!sprite) return;
    // Without a page entry the frame is taken to cover its whole texture.
    if (const CTexturePageEntry* entry = sprite->GetEntry(frame)) Graphics_ReturnEntryUVs(result, entry);
    else Graphics_ReturnFullTextureUVs(result);
}

// The font of font_get_texture and font_get_uvs; null (with the report) when missing.
const CFontLM* TextureFont(ScriptValue* result, ScriptValue* args)
{
    const CFontLM* font = Font_Get(Arg_GetInt32(args, 0));
    if (font) return font;
    Error_ReportWithCallStack("trying to get texture from non-existing font", false);
    // The -1 is stored here for both font builtins, so they only have to return when they get
    // null.
    ScriptValue_SetReal(result, -1);
    return nullptr;
}

GRAPHIC_BUILTIN(font_get_texture, 1)
{
    if (const CFontLM* font = TextureFont(result, args)) Graphics_ReturnTextureHandle(result, font->GetTexture());
}

GRAPHIC_BUILTIN(font_get_uvs, 2)
{
    const CFontLM* font = TextureFont(result, args);
    if (!font) return;
    // A font without a page entry has a texture to itself, so its UVs run from 0 to 1 on both
    // axes.
    if (font->m_entry) Graphics_ReturnEntryUVs(result, font->m_entry, true);
    else Graphics_ReturnRealArray(result, {0, 0, 1, 1});
}

// The handle is passed on at full width and not through HandleId, which would turn handles outside
// the id range into -2.
GRAPHIC_BUILTIN(texture_get_uvs, 1) { Graphics_ReturnHandleUVs(result, Arg_GetPtrOrInt(args, 0)); }

// A handle that is not an id is looked up as -2, the value HandleId uses for no texture.
GRAPHIC_BUILTIN(texture_exists, 1) { ScriptValue_SetReal(result, Texture_Exists(HandleId(args)) ? 1 : 0); }

GRAPHIC_BUILTIN(texture_get_width, 1) { ScriptValue_SetReal(result, Texture_GetUMax(HandleId(args))); }

GRAPHIC_BUILTIN(texture_get_height, 1) { ScriptValue_SetReal(result, Texture_GetVMax(HandleId(args))); }

GRAPHIC_BUILTIN(texture_preload, 1) { Texture_Preload(HandleId(args)); }

GRAPHIC_BUILTIN(texture_set_priority, 2) { Texture_SetPriority(HandleId(args), Arg_GetInt32(args, 1)); }

GRAPHIC_BUILTIN(texture_global_scale, 1)
{
    // Valid scales have exactly one bit set: 4 passes and 6 does not. The test for zero and below
    // is needed as well, because the smallest int32_t has a single bit set once cast to unsigned.
    const int32_t scale = Arg_GetInt32(args, 0);
    // Stored even when refused: where errors are captured the game goes on with it, and
    // image loading halves only by whole factors of two.
    if (scale <= 0 || !std::has_single_bit(uint32_t(scale)))
        Error_Raise("texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
    g_TextureGlobalScale = scale;
}

GRAPHIC_BUILTIN(texture_set_interpolation, 1) { Graphics_SetInterpolation(Arg_GetBool(args, 0)); }

GRAPHIC_BUILTIN(texture_set_interpolation_ext, 2)
{
    Graphics_SetInterpolationExt(Arg_GetInt32(args, 0), Arg_GetBool(args, 1));
}

GRAPHIC_BUILTIN(texture_set_repeat, 1) { Graphics_SetRepeat(Arg_GetBool(args, 0)); }

GRAPHIC_BUILTIN(texture_set_repeat_ext, 2) { Graphics_SetRepeatExt(Arg_GetInt32(args, 0), Arg_GetBool(args, 1)); }

GRAPHIC_BUILTIN(texture_set_blending, 1)
{
    // The argument is read but its value is not used: blending is turned on whatever the script
    // passes.
    Arg_GetBool(args, 0);
    Graphics_SetTextureBlending(true);
}

// The first four rows are spelled out as name, function and argument count: the sprite functions
// need the calling instance and are written without GRAPHIC_BUILTIN, and the background ones come
// from their own header.
const GraphicRow kTextureBuiltins[] = {
    {"sprite_get_texture", F_sprite_get_texture, 2},
    {"sprite_get_uvs", F_sprite_get_uvs, 2},
    {"background_get_texture", F_background_get_texture, 1},
    {"background_get_uvs", F_background_get_uvs, 2},
    GRAPHIC_ROW(font_get_texture),
    GRAPHIC_ROW(font_get_uvs),
    GRAPHIC_ROW(texture_get_uvs),
    GRAPHIC_ROW(texture_exists),
    GRAPHIC_ROW(texture_get_width),
    GRAPHIC_ROW(texture_get_height),
    GRAPHIC_ROW(texture_preload),
    GRAPHIC_ROW(texture_set_priority),
    GRAPHIC_ROW(texture_global_scale),
    GRAPHIC_ROW(texture_set_interpolation),
    GRAPHIC_ROW(texture_set_interpolation_ext),
    GRAPHIC_ROW(texture_set_repeat),
    GRAPHIC_ROW(texture_set_repeat_ext),
    GRAPHIC_ROW(texture_set_blending),
};

} // namespace

// Registers the background texture builtins too, since their rows sit in this table.
void Function_RegisterTextureQueries() { Graphics_AddRows(kTextureBuiltins); }
