// Sprite and background drawing builtins: draw_self, the draw_sprite and draw_background
// families, the vector-shape builtins, and the typed entries of compiled code. With the
// version-2 flag a game's backgrounds are sprites, drawn from their frame 0.
#include "Files/Function/Function_SpriteDraw.h"

#include "Files/Animation/Skeleton.h"
#include "Files/Background/Background.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_GraphicFamilies.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Object/Instance.h"
#include "Files/Room/Room.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sprite/Sprite.h"

#include <cmath>
#include <cstdio>

namespace {

float DrawAlpha() { return float(Graphics_GetAlphaByte()) / 255.0f; }
float RoomWidth() { return Run_Room ? float(Run_Room->m_width) : 0.0f; }
float RoomHeight() { return Run_Room ? float(Run_Room->m_height) : 0.0f; }
uint32_t Colour(ScriptValue* args, int32_t i) { return uint32_t(Arg_GetInt32(args, i)); }
float F(ScriptValue* args, int32_t i) { return Arg_GetFloat(args, i); }

void MissingSprite() { Error_ReportWithCallStack("Trying to draw non-existing sprite.", false); }

// The part, general and position forms draw bitmap sprites only.
bool BitmapKind(const CSprite* sprite, const char* name)
{
    if (sprite->m_kind == SPRITE_BITMAP) return true;
    char message[96];
    std::snprintf(message, sizeof message, "%s: not supported for %s", name,
                  sprite->m_kind == SPRITE_VECTOR ? "vector sprites" : "skeleton based sprites");
    Error_ReportWithCallStack(message, false);
    return false;
}

// A legacy background builtin: with the version-2 flag the sprite, else the background;
// null for both (after the report) when neither exists.
struct LegacyTarget {
    CSprite* sprite = nullptr;
    CBackground* background = nullptr;
    explicit operator bool() const { return sprite || background; }
};
LegacyTarget LegacyFind(int32_t index)
{
    LegacyTarget t;
    if (g_Version2) t.sprite = Sprite_Get(index);
    else t.background = Background_Get(index);
    return t;
}
LegacyTarget Legacy(ScriptValue* args)
{
    const LegacyTarget t = LegacyFind(Arg_GetInt32(args, 0));
    if (!t) Error_ReportWithCallStack("Trying to draw non-existing background.", false);
    return t;
}

int32_t SubImageOf(CInstance* self, int32_t subImage)
{
    if (subImage >= 0 || !self) return subImage;
    const float index = std::trunc(self->GetImageIndex());
    return std::fabs(index) < 2147483520.0f ? int32_t(index) : 0;
}

// ---- sprites ----

GRAPHIC_SELF_BUILTIN(draw_self, 0) { Direct_draw_self(self); }

GRAPHIC_SELF_BUILTIN(draw_sprite, 4)
{
    CSprite* s;
    int32_t frame;
    if (Graphics_GetSpriteArgs(self, args, &s, &frame)) s->DrawSimple(frame, F(args, 2), F(args, 3));
}

GRAPHIC_SELF_BUILTIN(draw_sprite_ext, 9)
{
    CSprite* s;
    int32_t frame;
    if (Graphics_GetSpriteArgs(self, args, &s, &frame))
        s->DrawExt(float(frame), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), Colour(args, 7),
                   F(args, 8));
}

GRAPHIC_SELF_BUILTIN(draw_sprite_stretched, 6)
{
    CSprite* s;
    int32_t frame;
    if (Graphics_GetSpriteArgs(self, args, &s, &frame))
        s->DrawStretched(frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), 0xFFFFFF, DrawAlpha());
}

GRAPHIC_SELF_BUILTIN(draw_sprite_stretched_ext, 8)
{
    CSprite* s;
    int32_t frame;
    if (Graphics_GetSpriteArgs(self, args, &s, &frame))
        s->DrawStretched(frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), Colour(args, 6), F(args, 7));
}

GRAPHIC_SELF_BUILTIN(draw_sprite_part, 8)
{
    CSprite* s;
    int32_t frame;
    if (Graphics_GetSpriteArgs(self, args, &s, &frame) && BitmapKind(s, "draw_sprite_part"))
        s->DrawPart(frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7), 1, 1, 0xFFFFFF,
                    DrawAlpha());
}

GRAPHIC_SELF_BUILTIN(draw_sprite_part_ext, 12)
{
    CSprite* s;
    int32_t frame;
    if (Graphics_GetSpriteArgs(self, args, &s, &frame) && BitmapKind(s, "draw_sprite_part_ext"))
        s->DrawPart(frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7), F(args, 8),
                    F(args, 9), Colour(args, 10), F(args, 11));
}

GRAPHIC_SELF_BUILTIN(draw_sprite_general, 16)
{
    CSprite* s;
    int32_t frame;
    if (!Graphics_GetSpriteArgs(self, args, &s, &frame) || !BitmapKind(s, "draw_sprite_general")) return;
    const uint32_t colours[4] = {Colour(args, 11), Colour(args, 12), Colour(args, 13), Colour(args, 14)};
    s->DrawGeneral(frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7), F(args, 8),
                   F(args, 9), F(args, 10), colours, F(args, 15));
}

GRAPHIC_SELF_BUILTIN(draw_sprite_pos, 11)
{
    CSprite* s = Sprite_Get(Arg_GetInt32(args, 0));
    if (!s) return MissingSprite();
    if (!BitmapKind(s, "draw_sprite_pos")) return;
    float corners[8];
    for (int32_t i = 0; i < 8; i++) corners[i] = F(args, 2 + i);
    s->DrawPos(Arg_GetInt32(args, 1), corners, 0xFFFFFFFF, F(args, 10));
}

GRAPHIC_SELF_BUILTIN(draw_sprite_tiled, 4)
{
    CSprite* s;
    int32_t frame;
    if (Graphics_GetSpriteArgs(self, args, &s, &frame))
        s->DrawTiled(frame, F(args, 2), F(args, 3), 1, 1, true, true, 0, 0, RoomWidth(), RoomHeight(), 0xFFFFFF,
                     DrawAlpha());
}

GRAPHIC_SELF_BUILTIN(draw_sprite_tiled_ext, 8)
{
    CSprite* s;
    int32_t frame;
    if (Graphics_GetSpriteArgs(self, args, &s, &frame))
        s->DrawTiled(frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), true, true, 0, 0, RoomWidth(),
                     RoomHeight(), Colour(args, 6), F(args, 7));
}

// ---- legacy backgrounds ----

GRAPHIC_SELF_BUILTIN(draw_background, 3)
{
    const LegacyTarget t = Legacy(args);
    if (t.sprite) t.sprite->DrawSimple(0, F(args, 1), F(args, 2));
    else if (t.background) t.background->DrawSimple(F(args, 1), F(args, 2));
}

GRAPHIC_SELF_BUILTIN(draw_background_ext, 8)
{
    const LegacyTarget t = Legacy(args);
    const float x = F(args, 1), y = F(args, 2), xs = F(args, 3), ys = F(args, 4), angle = F(args, 5), alpha = F(args, 7);
    if (t.sprite) t.sprite->DrawExt(0, x, y, xs, ys, angle, Colour(args, 6), alpha);
    else if (t.background) t.background->DrawExt(x, y, xs, ys, angle, Colour(args, 6), alpha);
}

void Stretched(const LegacyTarget& t, ScriptValue* args, uint32_t colour, float alpha)
{
    const float x = F(args, 1), y = F(args, 2), w = F(args, 3), h = F(args, 4);
    if (t.sprite) t.sprite->DrawStretched(0, x, y, w, h, colour, alpha);
    else if (t.background) t.background->DrawStretched(x, y, w, h, colour, alpha);
}

GRAPHIC_SELF_BUILTIN(draw_background_stretched, 5)
{
    if (const LegacyTarget t = Legacy(args)) Stretched(t, args, 0xFFFFFF, DrawAlpha());
}

GRAPHIC_SELF_BUILTIN(draw_background_stretched_ext, 7)
{
    if (const LegacyTarget t = Legacy(args)) Stretched(t, args, Colour(args, 5), F(args, 6));
}

void Part(const LegacyTarget& t, ScriptValue* args, float xScale, float yScale, uint32_t colour, float alpha)
{
    const float left = F(args, 1), top = F(args, 2), w = F(args, 3), h = F(args, 4), x = F(args, 5), y = F(args, 6);
    if (t.sprite) t.sprite->DrawPart(0, left, top, w, h, x, y, xScale, yScale, colour, alpha);
    else if (t.background) t.background->DrawPart(left, top, w, h, x, y, xScale, yScale, colour, alpha);
}

GRAPHIC_SELF_BUILTIN(draw_background_part, 7)
{
    if (const LegacyTarget t = Legacy(args)) Part(t, args, 1, 1, 0xFFFFFF, DrawAlpha());
}

GRAPHIC_SELF_BUILTIN(draw_background_part_ext, 11)
{
    if (const LegacyTarget t = Legacy(args)) Part(t, args, F(args, 7), F(args, 8), Colour(args, 9), F(args, 10));
}

GRAPHIC_SELF_BUILTIN(draw_background_general, 15)
{
    const LegacyTarget t = Legacy(args);
    if (!t) return;
    const uint32_t colours[4] = {Colour(args, 10), Colour(args, 11), Colour(args, 12), Colour(args, 13)};
    const float left = F(args, 1), top = F(args, 2), w = F(args, 3), h = F(args, 4), x = F(args, 5), y = F(args, 6);
    const float xs = F(args, 7), ys = F(args, 8), angle = F(args, 9), alpha = F(args, 14);
    if (t.sprite) t.sprite->DrawGeneral(0, left, top, w, h, x, y, xs, ys, angle, colours, alpha);
    else t.background->DrawGeneral(left, top, w, h, x, y, xs, ys, angle, colours, alpha);
}

// Over the room's area, tiled both ways or once.
void OverRoom(const LegacyTarget& t, float x, float y, float xScale, float yScale, bool tiled, uint32_t colour,
              float alpha)
{
    if (t.sprite)
        t.sprite->DrawTiled(0, x, y, xScale, yScale, tiled, tiled, 0, 0, RoomWidth(), RoomHeight(), colour, alpha);
    else if (t.background)
        t.background->DrawTiled(x, y, xScale, yScale, tiled, tiled, 0, 0, RoomWidth(), RoomHeight(), colour, alpha);
}

void Tiled(const LegacyTarget& t, ScriptValue* args, float xScale, float yScale, uint32_t colour, float alpha)
{
    OverRoom(t, F(args, 1), F(args, 2), xScale, yScale, true, colour, alpha);
}

GRAPHIC_SELF_BUILTIN(draw_background_tiled, 3)
{
    if (const LegacyTarget t = Legacy(args)) Tiled(t, args, 1, 1, 0xFFFFFF, DrawAlpha());
}

GRAPHIC_SELF_BUILTIN(draw_background_tiled_ext, 7)
{
    if (const LegacyTarget t = Legacy(args)) Tiled(t, args, F(args, 3), F(args, 4), Colour(args, 5), F(args, 6));
}

// ---- vector shapes ----

GRAPHIC_SELF_BUILTIN(draw_shape, 12)
{
    CSprite* s = Sprite_Get(Arg_GetInt32(args, 0));
    if (!s) return MissingSprite();
    s->DrawShape(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), F(args, 4), F(args, 5),
                 F(args, 6), F(args, 7), F(args, 8), Colour(args, 9), Colour(args, 10), F(args, 11));
}

// Accepted and ignored: text shapes draw nothing.
GRAPHIC_SELF_BUILTIN(draw_shape_string, 11)
{
    if (!Sprite_Exists(Arg_GetInt32(args, 0))) MissingSprite();
}

GRAPHIC_SELF_BUILTIN(collision_shape, 9)
{
    CSprite* s = Sprite_Get(Arg_GetInt32(args, 0));
    if (!s) MissingSprite();
    ScriptValue_SetBool(result, s && s->CollisionShape(Arg_GetInt32(args, 1), F(args, 2), F(args, 3), F(args, 4),
                                                        F(args, 5), F(args, 6), F(args, 7), F(args, 8)));
}

const GraphicRow kSpriteDrawing[] = {
    GRAPHIC_ROW(draw_self),
    GRAPHIC_ROW(draw_sprite),
    GRAPHIC_ROW(draw_sprite_ext),
    GRAPHIC_ROW(draw_sprite_stretched),
    GRAPHIC_ROW(draw_sprite_stretched_ext),
    GRAPHIC_ROW(draw_sprite_part),
    GRAPHIC_ROW(draw_sprite_part_ext),
    GRAPHIC_ROW(draw_sprite_general),
    GRAPHIC_ROW(draw_sprite_pos),
    GRAPHIC_ROW(draw_sprite_tiled),
    GRAPHIC_ROW(draw_sprite_tiled_ext),
    GRAPHIC_ROW(draw_background),
    GRAPHIC_ROW(draw_background_ext),
    GRAPHIC_ROW(draw_background_stretched),
    GRAPHIC_ROW(draw_background_stretched_ext),
    GRAPHIC_ROW(draw_background_part),
    GRAPHIC_ROW(draw_background_part_ext),
    GRAPHIC_ROW(draw_background_general),
    GRAPHIC_ROW(draw_background_tiled),
    GRAPHIC_ROW(draw_background_tiled_ext),
    GRAPHIC_ROW(draw_shape),
    GRAPHIC_ROW(draw_shape_string),
    GRAPHIC_ROW(collision_shape),
};

} // namespace

bool Graphics_GetSpriteArgs(CInstance* self, ScriptValue* args, CSprite** sprite, int32_t* subImage)
{
    *subImage = Arg_GetInt32(args, 1);
    if (*subImage < 0 && self) {
        const double index = std::floor(double(self->GetImageIndex()));
        *subImage = std::fabs(index) < 2147483520.0 ? int32_t(index) : 0;
    }
    *sprite = Sprite_Get(Arg_GetInt32(args, 0));
    if (!*sprite) MissingSprite();
    return *sprite != nullptr;
}

bool Graphics_DrawLegacyBackground(int32_t index, float x, float y, bool tiled)
{
    const LegacyTarget t = LegacyFind(index);
    OverRoom(t, x, y, 1, 1, tiled, 0xFFFFFF, 1);
    return bool(t);
}

void Direct_draw_self(CInstance* self)
{
    // Code that runs for no instance (a with-block over a script object) has no self to draw.
    if (!self) return;
    CSprite* sprite = Sprite_Get(self->m_spriteIndex);
    if (!sprite) return MissingSprite();
    Graphics_DrawingInstance = self;
    sprite->DrawExt(self->GetImageIndex(), self->m_x, self->m_y, self->m_imageXScale, self->m_imageYScale,
                    self->m_imageAngle, self->m_imageBlend, self->m_imageAlpha);
    Graphics_DrawingInstance = nullptr;
}

void Direct_draw_sprite(CInstance* self, int32_t sprite, int32_t subImage, float x, float y)
{
    CSprite* s = Sprite_Get(sprite);
    if (!s) return Error_Raise("Unable to render sprite %d\n", sprite);
    s->DrawSimple(SubImageOf(self, subImage), x, y);
}

void Direct_draw_sprite_ext(CInstance* self, int32_t sprite, int32_t subImage, float x, float y, float xScale,
                            float yScale, float rotation, int32_t colour, float alpha)
{
    CSprite* s = Sprite_Get(sprite);
    if (!s) return Error_Raise("Unable to render sprite %d\n", sprite);
    s->DrawExt(float(SubImageOf(self, subImage)), x, y, xScale, yScale, rotation, uint32_t(colour) & 0xFFFFFF, alpha);
}

void Function_RegisterSpriteDrawing() { Graphics_AddRows(kSpriteDrawing); }
