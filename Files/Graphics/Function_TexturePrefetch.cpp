// Texture prefetch, flush and texture-group builtins: the device objects of sprites' and
// groups' textures made now or dropped (the image data stays), their readiness, and the
// lists of a texture group.
#include "Files/Animation/Skeleton.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_Graphic.h"
#include "Files/Function/Function_ResourceBuiltins.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Sprite/Sprite.h"

#include <string>
#include <vector>

// Creates or drops the device textures behind sprites, single textures and texture groups, and
// answers queries about them. The prefetch and flush builtins share their code through a flush
// flag: sprites, sprite lists and groups are broken down into texture ids, and PrefetchOrFlush
// acts on one id at a time. An argument of text kind names a group, while other kinds are read as
// a texture id. The group list queries take a different path, copying one list of the group into
// an array of reals.
#define BUILTIN(name) RESOURCE_BUILTIN(name)

namespace {

void PrefetchOrFlush(int32_t textureId, bool flush)
{
    CD3DTexture* texture = Texture_GetNative(textureId);
    // An id without a native texture is skipped quietly, so the loops over frames, pages and
    // groups carry on with the next one.
    if (!texture) return;
    if (flush) D3DTexture_Flush(texture);
    else D3DTexture_Prefetch(texture);
}

bool IsReady(int32_t textureId)
{
    const CD3DTexture* texture = Texture_GetNative(textureId);
    // Readiness is read from the TEXTURE_UNPACKED flag; an id with no native texture is not ready.
    return texture && (texture->flags & TEXTURE_UNPACKED);
}

// A sprite's textures, its messages in the builtin's name; true when the builtin answers
// 0 (a bitmap sprite, or none), false when it keeps -1 (vector and skeletal sprites).
bool PrefetchOrFlushSprite(const char* name, int32_t index, bool flush)
{
    const CSprite* sprite = Sprite_Get(index);
    if (!sprite) {
        DebugConsole->Output("%s: Sprite id %d not found\n", name, index);
        return true;
    }
    if (sprite->m_kind == SPRITE_VECTOR) {
        DebugConsole->Output("%s: not supported for vector sprites (sprite id %d)\n", name, index);
        return false;
    }
    if (sprite->m_kind == SPRITE_SKELETAL) {
        if (!sprite->m_skeleton) {
            DebugConsole->Output("%s: spine sprite does not have skeleton (sprite id %d)\n", name, index);
            return false;
        }
        const int32_t pages = sprite->m_skeleton->GetAtlasPageCount();
        for (int32_t page = 0; page < pages; page++) {
            const int32_t texture = sprite->m_skeleton->GetAtlasPageTexture(page);
            // A page without a texture is reported and passed over; the remaining pages are still
            // handled.
            if (texture == -1)
                DebugConsole->Output("%s: spine sprite atlas texture not valid (sprite id %d)\n", name, index);
            else PrefetchOrFlush(texture, flush);
        }
        return false;
    }
    for (int32_t frame = 0; frame < sprite->m_frameCount; frame++) {
        const CTexturePageEntry* entry = sprite->GetEntry(frame);
        // A frame with a texture page entry uses the page's texture, and other frames use the
        // sprite's own id. Frames sharing a page repeat the same id here.
        PrefetchOrFlush(entry ? entry->texture : sprite->GetTextureId(frame), flush);
    }
    return true;
}

void SpriteBuiltin(ScriptValue* result, ScriptValue* args, const char* name, bool flush)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // Nothing drawn this frame may still need a texture that goes.
    if (flush && Sprite_Get(index)) Graphics_FlushBatch();
    // The bool becomes the script's answer: true gives 0 and false gives -1. A skeletal sprite
    // therefore answers -1 even when its pages were handled, and a missing sprite answers 0.
    ScriptValue_SetReal(result, PrefetchOrFlushSprite(name, index, flush) ? 0 : -1);
}

// Drops the bool so that the function fits the callback Graphics_ForEachListedIndex takes; in a
// list, one sprite's outcome does not change the answer.
void VisitListedSprite(const char* name, int32_t index, bool flush) { PrefetchOrFlushSprite(name, index, flush); }

void SpriteListBuiltin(ScriptValue* result, ScriptValue* args, const char* name, bool flush)
{
    const bool walked = Graphics_ForEachListedIndex(name, args, flush, VisitListedSprite);
    ScriptValue_SetReal(result, walked ? 0 : -1);
}

// The mask removes any bits outside the kind before the comparison.
bool IsText(const ScriptValue* value) { return (value->kind & VALUE_KIND_MASK) == VALUE_STRING; }

// A group named by a text argument; its absence said on the debug console.
const CTextureGroup* NamedGroup(ScriptValue* args, const char* builtin)
{
    const char* name = Arg_GetString(args, 0);
    const CTextureGroup* group = TextureGroup_Find(name);
    // The name may be null, and printing a null through %s is undefined, so an empty text takes
    // its place.
    if (!group) DebugConsole->Output("%s(): Texture group %s not found\n", builtin, name ? name : "");
    return group;
}

void TextureBuiltin(ScriptValue* result, ScriptValue* args, const char* name, bool flush)
{
    // -1 is the answer on every path, including an unknown group, so a script cannot tell from it
    // whether anything was done.
    ScriptValue_SetReal(result, -1);
    if (!IsText(&args[0])) {
        PrefetchOrFlush(Arg_GetInt32(args, 0), flush);
        return;
    }
    if (const CTextureGroup* group = NamedGroup(args, name))
        for (int32_t texture : group->textures) PrefetchOrFlush(texture, flush);
}

// The group queries: a one-row array of one of the group's lists, empty for a group that
// does not exist.
template <typename List>
void GroupListBuiltin(ScriptValue* result, int32_t argc, ScriptValue* args, const char* name, List list)
{
    // Stands as the answer for a wrong argument count; otherwise the array replaces it.
    ScriptValue_SetReal(result, -1);
    if (argc != 1) {
        Error_Show((std::string(name) + "() - needs the name of the texture group").c_str(), false);
        return;
    }
    std::vector<double> values;
    // Uses TextureGroup_Find directly instead of NamedGroup, so a missing group gives an empty
    // array with no console message.
    if (const CTextureGroup* group = TextureGroup_Find(Arg_GetString(args, 0))) values = list(*group);
    Graphics_ReturnRealArray(result, values.data(), int32_t(values.size()));
}

std::vector<double> Reals(const FileWordList& list)
{
    std::vector<double> values;
    // The words are unsigned in the list; going through int32_t first turns 0xFFFFFFFF into -1
    // instead of 4294967295.
    for (uint32_t i = 0; i < list.count; i++) values.push_back(double(int32_t(list.At(i))));
    return values;
}

} // namespace

BUILTIN(sprite_prefetch) { SpriteBuiltin(result, args, "sprite_prefetch", false); }
// Passing true also makes SpriteBuiltin draw the queued batch before the textures go, provided the
// sprite exists.
BUILTIN(sprite_flush) { SpriteBuiltin(result, args, "sprite_flush", true); }
BUILTIN(sprite_prefetch_multi) { SpriteListBuiltin(result, args, "sprite_prefetch_multi", false); }
BUILTIN(sprite_flush_multi) { SpriteListBuiltin(result, args, "sprite_flush_multi", true); }

BUILTIN(texture_prefetch) { TextureBuiltin(result, args, "texture_prefetch", false); }
BUILTIN(texture_flush) { TextureBuiltin(result, args, "texture_flush", true); }

BUILTIN(texture_is_ready)
{
    bool ready = false;
    if (!IsText(&args[0])) {
        ready = IsReady(Arg_GetInt32(args, 0));
    } else if (const CTextureGroup* group = NamedGroup(args, "texture_is_ready")) {
        // Starts true and is cleared by the first texture that is not ready, after which IsReady
        // is not called again. A group with no textures therefore counts as ready, while an
        // unknown group stays at 0.
        ready = true;
        for (int32_t texture : group->textures) ready = ready && IsReady(texture);
    }
    ScriptValue_SetReal(result, ready ? 1 : 0);
}

BUILTIN(texture_debug_messages)
{
    // Stores the number in a global shared with other code, so the setting holds until it is set
    // again.
    g_TextureDebugMessages = Arg_GetInt32(args, 0);
    ScriptValue_SetReal(result, -1);
}

BUILTIN(texturegroup_get_textures)
{
    GroupListBuiltin(result, argc, args, "texturegroup_get_textures", [](const CTextureGroup& group) {
        // The texture ids can be copied as they are; the sprite, font and tileset lists are file
        // words and go through Reals.
        return std::vector<double>(group.textures.begin(), group.textures.end());
    });
}
BUILTIN(texturegroup_get_sprites)
{
    GroupListBuiltin(result, argc, args, "texturegroup_get_sprites", [](const CTextureGroup& g) { return Reals(g.sprites); });
}
BUILTIN(texturegroup_get_fonts)
{
    GroupListBuiltin(result, argc, args, "texturegroup_get_fonts", [](const CTextureGroup& g) { return Reals(g.fonts); });
}
BUILTIN(texturegroup_get_tilesets)
{
    GroupListBuiltin(result, argc, args, "texturegroup_get_tilesets",
                     [](const CTextureGroup& g) { return Reals(g.tilesets); });
}
