// Background builtins: backgrounds made, loaded, replaced, copied, saved and deleted at
// run time, their queries, and their textures moved in and out of video memory. A
// missing background answers the query's default; the optional last preload argument
// is true when absent.
#include "Files/Background/Function_Background.h"

#include "Files/Background/Background.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_Graphic.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Image.h"
#include "Files/Graphics/Surface.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Platform/TBitmap.h"

#include <memory>
#include <utility>
#include <vector>

// Implements the script functions for backgrounds on top of the background table. Each one reads
// its inputs from args by position, finds the background by index and writes its answer to result.
// Functions that make a background append an empty slot first and then fill the object in it, so
// the index is known before any pixels exist. The simple queries share Answer, and the flush and
// prefetch functions, single or by list, meet in FlushOne and PrefetchOne. The macro gives the
// definitions one common signature and silences warnings about parameters a body does not use.
#define BUILTIN(name)                                                                                          \
    void F_##name([[maybe_unused]] ScriptValue* result, [[maybe_unused]] CInstance* self,                    \
                  [[maybe_unused]] CInstance* other, [[maybe_unused]] int32_t argc, [[maybe_unused]] ScriptValue* args)

namespace {

// Null when the argument names no existing background, so callers have to check before use.
CBackground* BackgroundArg(ScriptValue* args, int32_t i = 0) { return Background_Get(Arg_GetInt32(args, i)); }
void Report(const char* message) { Error_ReportWithCallStack(message, false); }
// Compares the count with the position: with 3 arguments, position 3 is absent and the answer is
// true.
bool PreloadArg(int32_t argc, ScriptValue* args, int32_t i) { return argc > i ? Arg_GetBool(args, i) : true; }

template <typename Query>
void Answer(ScriptValue* result, ScriptValue* args, Query query)
{
    const CBackground* b = BackgroundArg(args);
    // Flags come back as 1 or 0, so a script can tell a missing background, -1, from a flag that
    // is off.
    ScriptValue_SetReal(result, b ? double(query(*b)) : -1.0);
}

// The device texture behind the background's page, else its own texture.
CD3DTexture* DeviceTexture(const CBackground& b)
{
    return Texture_GetNative(b.pageEntry ? b.pageEntry->texture : b.textureId);
}

void FlushOne(const CBackground& b)
{
    // A background without a device texture is passed over silently.
    if (CD3DTexture* texture = DeviceTexture(b)) D3DTexture_Flush(texture);
}

void PrefetchOne(const CBackground& b)
{
    if (CD3DTexture* texture = DeviceTexture(b)) D3DTexture_Prefetch(texture);
}

// An entry of the list forms.
void PrefetchOrFlushListed(const char* name, int32_t index, bool flush)
{
    // Has the form of a callback for Graphics_ForEachListedIndex. An index that is not found is
    // only logged, under the name of the calling function.
    const CBackground* b = Background_Get(index);
    if (!b) DebugConsole->Output("%s: Background id %d not found\n", name, index);
    else if (flush) FlushOne(*b);
    else PrefetchOne(*b);
}

} // namespace

BUILTIN(background_add)
{
    // The result is -1 when the file is not found. For a URL it is the index of a background that
    // is still empty until the download ends.
    ScriptValue_SetReal(result, Background_AddFromFile(Arg_GetString(args, 0), Arg_GetBool(args, 1),
                                                       Arg_GetBool(args, 2), PreloadArg(argc, args, 3)));
}

BUILTIN(background_add_background)
{
    DebugConsole->Output("unsupported function");
    ScriptValue_SetReal(result, -1);
}

// Shares the answer of the function above: a console message and -1.
BUILTIN(background_replace_background) { F_background_add_background(result, self, other, argc, args); }

BUILTIN(background_replace)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // Background_ReplaceFromFile would accept an empty slot and fill it, so a deleted background
    // has to be refused here.
    if (!Background_Exists(index)) {
        Report("Trying to replace non-existing background.");
        ScriptValue_SetReal(result, 0);
        return;
    }
    const bool replaced = Background_ReplaceFromFile(index, Arg_GetString(args, 1), Arg_GetBool(args, 2),
                                                     Arg_GetBool(args, 3), PreloadArg(argc, args, 4));
    // A URL also gives 0, since its image arrives later.
    ScriptValue_SetReal(result, replaced ? 1 : 0);
}

BUILTIN(background_create_colour)
{
    // Nothing can be inserted between the append and the lookup, so Background_Get finds the new
    // object and needs no null check.
    const int32_t index = Background_AddEmpty();
    Background_Get(index)->CreateColour(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetUInt32(args, 2),
                                        PreloadArg(argc, args, 3));
    ScriptValue_SetReal(result, index);
}

BUILTIN(background_create_gradient)
{
    const int32_t index = Background_AddEmpty();
    // Arguments 0 and 1 are read as signed, 2 and 3 as unsigned, and 4 as signed again; preload
    // moves to position 5.
    Background_Get(index)->CreateGradient(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetUInt32(args, 2),
                                          Arg_GetUInt32(args, 3), Arg_GetInt32(args, 4), PreloadArg(argc, args, 5));
    ScriptValue_SetReal(result, index);
}

BUILTIN(background_create_from_screen)
{
    const int32_t index = Background_AddEmpty();
    // Set before the grab, so when no image comes back the script still receives the index of an
    // empty background.
    ScriptValue_SetReal(result, index);
    // The pointer owns the grabbed bitmap and frees it on return; CreateFromTBitmap is only lent
    // it.
    std::unique_ptr<TBitmap> image(
        Graphics_GrabScreenRect(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                Arg_GetInt32(args, 3)));
    if (!image) return;
    const bool remove = Arg_GetInt32(args, 4) > 0, smooth = Arg_GetInt32(args, 5) > 0;
    // With the preload argument the image's own alpha is not kept.
    const bool preload = argc > 6 && Arg_GetInt32(args, 6) > 0;
    // With 6 arguments and remove off, preload is false and the image's alpha is kept. A seventh
    // argument greater than 0 turns preload on and the alpha off. Here an absent preload means
    // false, unlike in PreloadArg.
    Background_Get(index)->CreateFromTBitmap(image.get(), remove, smooth, preload, argc > 6 ? false : !remove);
}

BUILTIN(background_create_from_surface)
{
    const int32_t index = Background_AddEmpty();
    ScriptValue_SetReal(result, index);
    // Arguments 0 to 4 go to the surface read, which shifts remove, smooth and preload to 5, 6 and
    // 7.
    std::unique_ptr<TBitmap> image(Surface_GetPixels(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1),
                                                     Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                                                     Arg_GetInt32(args, 4)));
    if (!image) return;
    // Alpha follows remove alone here, whether or not preload is given.
    const bool remove = Arg_GetBool(args, 5);
    Background_Get(index)->CreateFromTBitmap(image.get(), remove, Arg_GetBool(args, 6), PreloadArg(argc, args, 7),
                                             !remove);
}

BUILTIN(background_delete)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // Checked first so that a script deleting the same index twice gets a reported error and 0.
    if (!Background_Exists(index)) {
        Report("Trying to delete non-existing background.");
        ScriptValue_SetReal(result, 0);
        return;
    }
    ScriptValue_SetReal(result, Background_Delete(index) ? 1 : 0);
}

BUILTIN(background_duplicate)
{
    const int32_t index = Arg_GetInt32(args, 0);
    if (!Background_Exists(index)) {
        Report("Trying to duplicate non-existing background.");
        ScriptValue_SetReal(result, -1);
        return;
    }
    // Gives the index of the copy, which is a new slot at the end of the table.
    ScriptValue_SetReal(result, Background_Duplicate(index));
}

BUILTIN(background_assign)
{
    // Fails when the source does not exist or the destination is outside the table. An empty
    // destination slot is accepted.
    if (!Background_Assign(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1))) Report("Error assigning a background.");
}

BUILTIN(background_exists) { ScriptValue_SetReal(result, Background_Exists(Arg_GetInt32(args, 0)) ? 1 : 0); }

BUILTIN(background_get_name)
{
    // A missing background gives the text "<undefined>", not an empty string.
    ScriptValue_AssignString(result, Background_GetName(Arg_GetInt32(args, 0)));
}

BUILTIN(background_get_width) { Answer(result, args, [](const CBackground& b) { return b.width; }); }
BUILTIN(background_get_height) { Answer(result, args, [](const CBackground& b) { return b.height; }); }
BUILTIN(background_get_transparent)
{
    Answer(result, args, [](const CBackground& b) { return b.transparent ? 1 : 0; });
}
BUILTIN(background_get_smooth) { Answer(result, args, [](const CBackground& b) { return b.smooth ? 1 : 0; }); }
BUILTIN(background_get_preload)
{
    Answer(result, args, [](const CBackground& b) { return b.preload ? 1 : 0; });
}

BUILTIN(background_set_alpha_from_background)
{
    CBackground* target = BackgroundArg(args);
    const CBackground* source = BackgroundArg(args, 1);
    // If either background is missing, nothing happens and nothing is reported.
    if (target && source) target->SetAlphaFromBackground(*source);
}

BUILTIN(background_save)
{
    const CBackground* b = BackgroundArg(args);
    const char* name = Arg_GetString(args, 1);
    if (!b || !name) return Report("Trying to save non-existing background bitmap.");
    // Saving works from the bitmap in memory, so a background without one cannot be written, even
    // if it has a texture.
    if (!b->bitmap || !b->bitmap->IsValid()) {
        DebugConsole->Output("background_save() failed - no bitmap data available\n");
        return;
    }
    // The copy below takes w x h x 4 bytes in one piece, which relies on rows without padding.
    // Working on a copy leaves the background's own pixels unchanged.
    const int32_t w = b->bitmap->GetWidth(), h = b->bitmap->GetHeight();
    // Bitmap words are 0xAARRGGBB; the file wants red first.
    std::vector<uint8_t> rgba(reinterpret_cast<const uint8_t*>(b->bitmap->GetPixels()),
                              reinterpret_cast<const uint8_t*>(b->bitmap->GetPixels()) + size_t(w) * size_t(h) * 4);
    // On a little-endian machine 0x80FF2010 lies in memory as 10 20 FF 80; swapping bytes 0 and 2
    // gives FF 20 10 80, which is red, green, blue, alpha.
    for (size_t i = 0; i < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
    write_png_file(name, rgba.data(), w, h);
}

BUILTIN(background_flush)
{
    // Set first, so the answer is 0 on the early return too.
    ScriptValue_SetReal(result, 0);
    const int32_t index = Arg_GetInt32(args, 0);
    const CBackground* b = Background_Get(index);
    if (!b) {
        DebugConsole->Output("background_flush: Background id %d not found\n", index);
        return;
    }
    // Drawing that is already batched may still need the texture, so the batch goes out before the
    // texture is flushed.
    Graphics_FlushBatch();
    FlushOne(*b);
}

BUILTIN(background_prefetch)
{
    ScriptValue_SetReal(result, 0);
    const int32_t index = Arg_GetInt32(args, 0);
    if (const CBackground* b = Background_Get(index)) PrefetchOne(*b);
    else DebugConsole->Output("background_prefetch: Background id %d not found\n", index);
}

BUILTIN(background_flush_multi)
{
    ScriptValue_SetReal(result, 0);
    // True selects flushing in the shared callback; the prefetch form below passes false.
    Graphics_ForEachListedIndex("background_flush_multi", args, true, PrefetchOrFlushListed);
}

BUILTIN(background_prefetch_multi)
{
    ScriptValue_SetReal(result, 0);
    Graphics_ForEachListedIndex("background_prefetch_multi", args, false, PrefetchOrFlushListed);
}

BUILTIN(background_get_texture)
{
    const CBackground* b = BackgroundArg(args);
    // Only the error is reported on this path; result is not written.
    if (!b) return Report("Trying to get texture from non-existing background.");
    Graphics_ReturnTextureHandle(result, b->GetTexture());
}

BUILTIN(background_get_uvs)
{
    const CBackground* b = BackgroundArg(args);
    if (!b) return Report("Trying to get texture from non-existing background.");
    // An image on a texture page covers just its own rectangle, while one with its own texture
    // covers all of it.
    if (b->pageEntry) Graphics_ReturnEntryUVs(result, b->pageEntry);
    else Graphics_ReturnFullTextureUVs(result);
}
