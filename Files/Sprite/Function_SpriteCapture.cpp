// Sprites from the screen and from surfaces: a new sprite from a captured rectangle, or a
// captured frame appended to a sprite.
#include "Files/Sprite/Sprite.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Function/Function_ResourceBuiltins.h"
#include "Files/Debug/Error.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Surface.h"
#include "Files/Platform/TBitmap.h"

#include <memory>

// Captures pixels first and then turns them into a sprite or an extra frame. The create calls pass
// the capture to CreateFrom, the add calls check the target sprite and pass it to AppendTo. Both
// helpers take ownership of the captured bitmap and accept null for a capture that failed. The
// argument count selects between a short form with fixed flags and a long form that reads them.
#define BUILTIN(name) RESOURCE_BUILTIN(name)

namespace {

bool Flag(ScriptValue* args, int32_t i) { return Arg_GetInt32(args, i) > 0; }

// A new sprite whose index is the result whatever the capture gives.
int32_t CreateFrom(TBitmap* captured, bool precise, bool transparent, bool smooth, bool preload, int32_t xOrigin,
                   int32_t yOrigin, bool alphaAsIs)
{
    const int32_t index = Sprite_AddEmpty();
    // Frees the capture on leaving, so the sprite may not rely on this bitmap after
    // CreateFromBitmap returns.
    std::unique_ptr<TBitmap> image(captured);
    // Without a capture the sprite stays as Sprite_AddEmpty made it, and its index is still valid
    // for the script.
    if (image) Sprite_Get(index)->CreateFromBitmap(image.get(), precise, transparent, smooth, preload, xOrigin, yOrigin,
                                                   alphaAsIs);
    return index;
}

} // namespace

BUILTIN(sprite_create_from_screen)
{
    TBitmap* image =
        Graphics_GrabScreenRect(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3));
    int32_t index;
    // The short form is precise and preloaded, and takes alpha as it is exactly when transparency
    // is not asked for. The long form reads precise and preload from arguments 4 and 7 and does
    // not take alpha as it is.
    if (argc == 8)
        index = CreateFrom(image, true, Flag(args, 4), Flag(args, 5), true, Arg_GetInt32(args, 6), Arg_GetInt32(args, 7),
                           !Flag(args, 4));
    else
        index = CreateFrom(image, Flag(args, 4), Flag(args, 5), Flag(args, 6), Flag(args, 7), Arg_GetInt32(args, 8),
                           Arg_GetInt32(args, 9), false);
    ScriptValue_SetReal(result, index);
}

BUILTIN(sprite_create_from_surface)
{
    // Argument 0 is the surface, so the rectangle and what follows sit one place later than in the
    // screen version.
    TBitmap* image = Surface_GetPixels(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                       Arg_GetInt32(args, 3), Arg_GetInt32(args, 4));
    int32_t index;
    // Differs from the screen version in two fixed values: the short form does not preload, and
    // the long form takes alpha as it is.
    if (argc == 9)
        index = CreateFrom(image, true, Flag(args, 5), Flag(args, 6), false, Arg_GetInt32(args, 7), Arg_GetInt32(args, 8),
                           !Flag(args, 5));
    else
        index = CreateFrom(image, Flag(args, 5), Flag(args, 6), Flag(args, 7), Flag(args, 8), Arg_GetInt32(args, 9),
                           Arg_GetInt32(args, 10), true);
    ScriptValue_SetReal(result, index);
}

namespace {

// Appends the captured frame; false when the sprite refused it.
void AppendTo(CSprite* s, TBitmap* captured, bool removeBack, bool smooth)
{
    std::unique_ptr<TBitmap> image(captured);
    // The last flag is the opposite of removeBack, the same pairing the short create forms use for
    // alphaAsIs.
    if (image) s->AddFrameFromBitmap(image.get(), removeBack, smooth, !removeBack);
}

} // namespace

BUILTIN(sprite_add_from_screen)
{
    CSprite* s = Sprite_Get(Arg_GetInt32(args, 0));
    if (!s) return;
    // Tested before the grab, so a refused sprite costs no capture and leaves no bitmap to free.
    if (s->m_kind != SPRITE_BITMAP)
        return Error_ReportWithCallStack("sprite_add_from_screen: not supported with vector sprites", false);
    AppendTo(s,
             Graphics_GrabScreenRect(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                                     Arg_GetInt32(args, 4)),
             Flag(args, 5), Flag(args, 6));
}

BUILTIN(sprite_add_from_surface)
{
    CSprite* s = Sprite_Get(Arg_GetInt32(args, 0));
    if (!s) return;
    if (s->m_kind != SPRITE_BITMAP)
        return Error_ReportWithCallStack("sprite_add_from_surface: not supported with vector sprites", false);
    // Must hold before AppendTo adds a frame; the message tells the script to duplicate the sprite
    // first.
    if (!s->HoldsBitmaps())
        return Error_ReportWithCallStack("sprite_add_from_surface() requires the destination sprite to have been "
                                         "duplicated",
                                         false);
    AppendTo(s,
             Surface_GetPixels(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                               Arg_GetInt32(args, 4), Arg_GetInt32(args, 5)),
             Flag(args, 6), Flag(args, 7));
}

#undef BUILTIN
