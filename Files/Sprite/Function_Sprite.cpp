// Sprite builtins: queries of a sprite's fields, changes of its origin, box, precision,
// speed and masks, sprites from files, and delete, duplicate, assign, merge and save.
// Flags are whole numbers that count when above 0; a missing sprite answers the query's
// default and changes nothing.
#include "Files/Sprite/Sprite.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Function/Function_ResourceBuiltins.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Image.h"
#include "Files/Platform/TBitmap.h"
#include "Files/Runner/GameFile.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

// Turns script arguments into sprite queries and changes: an index is looked up in the sprite
// table, the sprite's kind is tested where it matters, and the work is done here or handed to the
// sprite or the table. Field queries share Answer or SpeedAnswer, which turn a missing sprite into
// -1. Setters of the origin, box and precision store the change first and then call
// Instance_MarkSpriteChanged with the sprite's index. Operations that need bitmaps test m_kind and
// leave through Refuse before they change anything, and both image savers end in WritePng.
#define BUILTIN(name) RESOURCE_BUILTIN(name)

namespace {

// Null when the index has no sprite, so callers test the pointer before using it.
CSprite* SpriteArg(ScriptValue* args, int32_t i = 0) { return Sprite_Get(Arg_GetInt32(args, i)); }
bool Flag(ScriptValue* args, int32_t i) { return Arg_GetInt32(args, i) > 0; }
// Returns void so that a builtin can report and leave in one statement, as in return Refuse(...).
void Refuse(const char* message) { Error_ReportWithCallStack(message, false); }

// The lambda may yield an int or a floating value; the cast brings both to the one number type
// scripts see. The -1 for a missing sprite can also be a real field value, for example an x origin
// of -1, so a script that must tell them apart asks sprite_exists.
template <typename Query>
void Answer(ScriptValue* result, ScriptValue* args, Query query)
{
    const CSprite* s = SpriteArg(args);
    ScriptValue_SetReal(result, s ? double(query(*s)) : -1.0);
}

// Rows of the BGRA pixels as an RGBA PNG in the save area.
void WritePng(const char* name, const uint8_t* bgra, int32_t width, int32_t height)
{
    // Works on a copy, because the pixels belong to the caller's bitmap and the swap below would
    // change its colours. The size is multiplied as size_t so that a large image does not overflow
    // 32 bits.
    std::vector<uint8_t> rgba(bgra, bgra + size_t(width) * size_t(height) * 4);
    // Bytes 0 and 2 of each pixel change places, alpha stays: 10, 20, 30, 255 becomes 30, 20, 10,
    // 255.
    for (size_t i = 0; i < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
    write_png_file(name, rgba.data(), width, height);
}

} // namespace

BUILTIN(sprite_get_name) { ScriptValue_AssignString(result, Sprite_GetName(Arg_GetInt32(args, 0))); }
BUILTIN(sprite_exists) { ScriptValue_SetReal(result, Sprite_Exists(Arg_GetInt32(args, 0)) ? 1 : 0); }
BUILTIN(sprite_get_number) { Answer(result, args, [](const CSprite& s) { return s.m_frameCount; }); }
BUILTIN(sprite_get_width) { Answer(result, args, [](const CSprite& s) { return s.m_width; }); }
BUILTIN(sprite_get_height) { Answer(result, args, [](const CSprite& s) { return s.m_height; }); }
BUILTIN(sprite_get_transparent) { Answer(result, args, [](const CSprite& s) { return s.m_transparent ? 1 : 0; }); }
BUILTIN(sprite_get_smooth) { Answer(result, args, [](const CSprite& s) { return s.m_smooth ? 1 : 0; }); }
BUILTIN(sprite_get_preload) { Answer(result, args, [](const CSprite& s) { return s.m_preload ? 1 : 0; }); }
BUILTIN(sprite_get_xoffset) { Answer(result, args, [](const CSprite& s) { return s.m_xOrigin; }); }
BUILTIN(sprite_get_yoffset) { Answer(result, args, [](const CSprite& s) { return s.m_yOrigin; }); }
BUILTIN(sprite_get_bbox_mode) { Answer(result, args, [](const CSprite& s) { return s.m_bboxMode; }); }
BUILTIN(sprite_get_bbox_left) { Answer(result, args, [](const CSprite& s) { return s.m_left; }); }
BUILTIN(sprite_get_bbox_right) { Answer(result, args, [](const CSprite& s) { return s.m_right; }); }
BUILTIN(sprite_get_bbox_top) { Answer(result, args, [](const CSprite& s) { return s.m_top; }); }
BUILTIN(sprite_get_bbox_bottom) { Answer(result, args, [](const CSprite& s) { return s.m_bottom; }); }
BUILTIN(sprite_get_precise) { Answer(result, args, [](const CSprite& s) { return s.m_precise ? 1 : 0; }); }

BUILTIN(sprite_collision_mask)
{
    CSprite* s = SpriteArg(args);
    // Without frames there are no pixels to build a mask from, so the call ends silently, as for a
    // missing sprite.
    if (!s || s->m_frameCount <= 0) return;
    if (s->m_kind != SPRITE_BITMAP) return Refuse("sprite_collision_mask: not supported for vector sprites");
    const SpriteBox box{Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), Arg_GetInt32(args, 5), Arg_GetInt32(args, 6)};
    // Set before the masks are made, so SetCollisionMask already runs on a sprite marked precise.
    s->m_precise = true;
    // The tolerance is moved into the top byte, where a 32-bit pixel keeps its alpha: 128 becomes
    // 0x80000000. Only its low eight bits survive the shift.
    s->SetCollisionMask(Flag(args, 1), Arg_GetInt32(args, 2), box, Arg_GetInt32(args, 7),
                        Arg_GetUInt32(args, 8) << 24);
}

// Caches mean nothing here.
BUILTIN(sprite_set_cache_size) { ScriptValue_SetReal(result, 0); }

// The answer is 0 for whatever index is given; no sprite is looked up.
BUILTIN(sprite_get_tpe) { ScriptValue_SetReal(result, 0); }

// Both coordinates are stored before the mark, so whatever reacts to it finds the complete new
// origin.
BUILTIN(sprite_set_offset)
{
    CSprite* s = SpriteArg(args);
    if (!s) return;
    s->m_xOrigin = Arg_GetInt32(args, 1);
    s->m_yOrigin = Arg_GetInt32(args, 2);
    Instance_MarkSpriteChanged(s->m_index);
}

BUILTIN(sprite_set_bbox_mode)
{
    CSprite* s = SpriteArg(args);
    if (!s) return;
    // SetBBoxMode ignores a mode outside 0 to 2 or equal to the present one; the instances are
    // marked even then.
    s->SetBBoxMode(Arg_GetInt32(args, 1));
    Instance_MarkSpriteChanged(s->m_index);
}

BUILTIN(sprite_set_bbox)
{
    CSprite* s = SpriteArg(args);
    if (!s) return;
    // The four values are kept only in manual box mode. In the other modes SetBoundingBox leaves
    // the box as it is, since it is derived from the sprite there.
    s->SetBoundingBox(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), Arg_GetInt32(args, 4));
    Instance_MarkSpriteChanged(s->m_index);
}

BUILTIN(sprite_set_precise)
{
    CSprite* s = SpriteArg(args);
    if (!s) return;
    const bool precise = Flag(args, 1);
    // Only switching on is refused, and only while there are no masks: a bitmap sprite is exempt,
    // and switching off is accepted for each kind.
    if (precise && s->m_kind != SPRITE_BITMAP && s->m_masks.empty())
        return Refuse("sprite_set_precise: can't set precise collision on vector sprite with no collision masks "
                      "generated");
    s->SetPrecise(precise);
    Instance_MarkSpriteChanged(s->m_index);
}

BUILTIN(sprite_set_alpha_from_sprite)
{
    CSprite* destination = SpriteArg(args, 0);
    const CSprite* source = SpriteArg(args, 1);
    if (!destination || !source) return;
    // The destination is tested first, so when both are of the wrong kind the message names the
    // destination.
    if (destination->m_kind != SPRITE_BITMAP)
        return Refuse("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a "
                      "vector sprite");
    if (source->m_kind != SPRITE_BITMAP)
        return Refuse("sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive "
                      "transparency from is a vector sprite");
    destination->SetAlphaFromSprite(*source);
}

BUILTIN(sprite_add)
{
    const char* name = Arg_GetString(args, 0);
    const int32_t frames = Arg_GetInt32(args, 1);
    int32_t index;
    // The six-argument form has no places for the first and last of the four flags. Both are
    // passed as false, and the origin is read from arguments 4 and 5 instead of 6 and 7.
    if (argc == 6)
        index = Sprite_AddFromFile(name, frames, false, Flag(args, 2), Flag(args, 3), false, Arg_GetInt32(args, 4),
                                   Arg_GetInt32(args, 5));
    else
        index = Sprite_AddFromFile(name, frames, Flag(args, 2), Flag(args, 3), Flag(args, 4), Flag(args, 5),
                                   Arg_GetInt32(args, 6), Arg_GetInt32(args, 7));
    ScriptValue_SetReal(result, index);
}

BUILTIN(sprite_replace)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // A missing sprite or another argument count answers -1 before the file name is read. A
    // replacement that was tried answers 1 or 0, so scripts can tell the two failures apart.
    if (!Sprite_Exists(index) || (argc != 7 && argc != 9)) return ScriptValue_SetReal(result, -1);
    const char* name = Arg_GetString(args, 1);
    const int32_t frames = Arg_GetInt32(args, 2);
    bool done;
    // The short form fills the two flags it lacks with true, where the short form of sprite_add
    // fills them with false.
    if (argc == 7)
        done = Sprite_Replace(index, name, frames, true, Flag(args, 3), Flag(args, 4), true, Arg_GetInt32(args, 5),
                              Arg_GetInt32(args, 6));
    else
        done = Sprite_Replace(index, name, frames, Flag(args, 3), Flag(args, 4), Flag(args, 5), Flag(args, 6),
                              Arg_GetInt32(args, 7), Arg_GetInt32(args, 8));
    ScriptValue_SetReal(result, done ? 1 : 0);
}

// Adds no sprite: the script gets -1, the same answer as for a missing sprite elsewhere.
BUILTIN(sprite_add_sprite)
{
    DebugConsole->Output("unsupported function");
    ScriptValue_SetReal(result, -1);
}

BUILTIN(sprite_save_strip)
{
    const CSprite* s = SpriteArg(args);
    const char* name = Arg_GetString(args, 1);
    if (!s || !name || !*name) return;
    if (s->m_kind != SPRITE_BITMAP) return Refuse("sprite_save_strip: not supported for vector sprites");
    if (s->m_frameCount <= 0) return;
    // One row of frames, side by side: 4 frames of 32 by 16 make a strip of 128 by 16.
    std::unique_ptr<CBitmap32> strip(CBitmap32::ConstructFilled(s->m_frameCount * s->m_width, s->m_height, 0));
    if (!strip->IsValid()) return;
    // Starts as opaque black, which stays visible wherever a frame's bitmap is smaller than the
    // sprite.
    std::fill_n(strip->GetPixels(), size_t(strip->GetWidth()) * size_t(strip->GetHeight()), 0xFF000000u);
    for (int32_t i = 0; i < s->m_frameCount; i++) {
        // The bitmap list can be shorter than the frame count, so both are tested. Leaving here
        // drops the strip before anything is written, so no partial file appears.
        if (size_t(i) >= s->m_bitmaps.size() || !s->m_bitmaps[size_t(i)]->IsValid()) {
            DebugConsole->Output("sprite_save_strip() failed - Missing bitmap data\n");
            return;
        }
        const CBitmap32* frame = s->m_bitmaps[size_t(i)];
        // Clipped to the sprite's size, so that a larger bitmap cannot run into the next frame's
        // place or below the strip.
        const int32_t w = std::min(frame->GetWidth(), s->m_width), h = std::min(frame->GetHeight(), s->m_height);
        // Copied row by row because the frame and the strip have different row lengths. With a
        // width of 32, frame 2 starts at pixel 64 of each strip row.
        for (int32_t y = 0; y < h; y++)
            std::copy_n(frame->GetPixels() + size_t(y) * size_t(frame->GetWidth()), w,
                        strip->GetPixels() + size_t(y) * size_t(strip->GetWidth()) + size_t(i) * size_t(s->m_width));
    }
    WritePng(name, reinterpret_cast<const uint8_t*>(strip->GetPixels()), strip->GetWidth(), strip->GetHeight());
}

BUILTIN(sprite_delete)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // Tested apart from the deletion, so -1 means there was no such sprite and 0 means the
    // deletion failed.
    if (!Sprite_Exists(index)) return ScriptValue_SetReal(result, -1);
    ScriptValue_SetReal(result, Sprite_Delete(index) ? 1 : 0);
}

BUILTIN(sprite_duplicate)
{
    const int32_t index = Arg_GetInt32(args, 0);
    const CSprite* s = Sprite_Get(index);
    if (!s) return ScriptValue_SetReal(result, -1);
    // The two refusals leave before the result is set; the new index is written only when
    // Sprite_Duplicate is reached.
    if (s->m_kind == SPRITE_VECTOR) return Refuse("sprite_duplicate: not supported for vector sprites");
    if (s->m_kind == SPRITE_SKELETAL) return Refuse("sprite_duplicate: not supported for skeleton based sprites");
    ScriptValue_SetReal(result, Sprite_Duplicate(index));
}

namespace {

// The refusals shared by sprite_assign and sprite_merge, in their order; true to go on.
bool PairAccepted(const char* verb, const CSprite* destination, const CSprite* source)
{
    char message[160];
    // Each format holds one %s for the verb, so "assign" yields "sprite_assign: ...". It returns
    // false, which lets each test report and leave in one statement.
    auto refuse = [&](const char* format) {
        std::snprintf(message, sizeof message, format, verb);
        Refuse(message);
        return false;
    };
    // Must come first, since the tests below read m_kind through both pointers.
    if (!destination || !source) return refuse("Cannot %s to or from non-existing sprite");
    if (destination->m_kind == SPRITE_VECTOR)
        return refuse("sprite_%s: not supported for vector sprites - destination sprite is a vector sprite");
    if (source->m_kind == SPRITE_VECTOR)
        return refuse("sprite_%s: not supported for vector sprites - source sprite is a vector sprite");
    if (destination->m_kind == SPRITE_SKELETAL)
        return refuse("sprite_%s: not supported for skeleton based sprites - destination sprite is a skeleton sprite");
    if (source->m_kind == SPRITE_SKELETAL)
        return refuse("sprite_%s: not supported for skeleton based sprites - source sprite is a skeleton sprite");
    return true;
}

} // namespace

BUILTIN(sprite_assign)
{
    const int32_t destination = Arg_GetInt32(args, 0), source = Arg_GetInt32(args, 1);
    // The pointers serve only for the checks; the assignment itself works on the two indexes.
    if (!PairAccepted("assign", Sprite_Get(destination), Sprite_Get(source))) return;
    if (!Sprite_Assign(destination, source)) Refuse("Error assigning a sprite.");
}

BUILTIN(sprite_merge)
{
    CSprite* destination = SpriteArg(args, 0);
    const CSprite* source = SpriteArg(args, 1);
    if (PairAccepted("merge", destination, source)) destination->Merge(*source);
}

BUILTIN(sprite_save)
{
    const CSprite* s = SpriteArg(args);
    if (!s) return;
    if (s->m_kind != SPRITE_BITMAP) return Refuse("sprite_save: not supported for vector sprites");
    // The bitmap is a new one that this function owns and frees. GetBitmap does not wrap the frame
    // number: with 4 frames, both -1 and 4 give null and end in the message below.
    std::unique_ptr<TBitmap> image(s->GetBitmap(Arg_GetInt32(args, 1)));
    const char* name = Arg_GetString(args, 2);
    if (!image) {
        DebugConsole->Output("sprite_save() failed - no bitmap data available\n");
        return;
    }
    uint8_t* rows = nullptr;
    int32_t pitch = 0;
    // WritePng reads the rows as one block without gaps, so the pitch must be exactly four bytes a
    // pixel: 400 for a width of 100. With a padded, bottom-up or differently sized bitmap nothing
    // is written.
    if (image->LockRow(0, &rows, &pitch) && rows && pitch == s->m_width * 4 && image->GetWidth() == s->m_width &&
        image->GetHeight() == s->m_height)
        WritePng(name, rows, s->m_width, s->m_height);
}

BUILTIN(sprite_set_speed)
{
    CSprite* s = SpriteArg(args);
    if (!s) {
        DebugConsole->Output("Sprite id %d not found\n", Arg_GetInt32(args, 0));
        return;
    }
    s->m_playbackSpeed = Arg_GetFloat(args, 1);
    s->m_playbackSpeedType = Arg_GetInt32(args, 2);
}

namespace {

// Like Answer, but a missing sprite is also named in the console before -1 is returned.
template <typename Query>
void SpeedAnswer(ScriptValue* result, ScriptValue* args, Query query)
{
    const CSprite* s = SpriteArg(args);
    if (!s) DebugConsole->Output("Sprite id %d not found\n", Arg_GetInt32(args, 0));
    ScriptValue_SetReal(result, s ? double(query(*s)) : -1.0);
}

} // namespace

BUILTIN(sprite_get_speed) { SpeedAnswer(result, args, [](const CSprite& s) { return s.m_playbackSpeed; }); }
BUILTIN(sprite_get_speed_type) { SpeedAnswer(result, args, [](const CSprite& s) { return s.m_playbackSpeedType; }); }

#undef BUILTIN
