// The four glyph drawers of a line: glyph quads into the vertex batch (each glyph with a
// one-texel border around its rectangle), or, for sprite fonts, sprite draws.
#include "Files/Font/Font.h"

#include "Files/Graphics/Colour.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/TexturedQuad.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Sprite/Sprite.h"

#include <cmath>

namespace {

// Lays out one line of UTF-32 text by walking a pen from glyph to glyph, drawing each one and then
// stepping by its shift times the horizontal scale. The two single-colour drawers turn texture
// glyphs into six vertices each through SheetOf, GlyphUvs and PutGlyph, and stop at the first
// glyph the batch refuses. The two gradient drawers work out four corner colours per glyph and
// hand the rectangle to the general texture or page drawers instead. Sprite fonts branch off to
// the sprite's own draw calls. A character for which GetGlyph gives null is neither drawn nor
// stepped over.
struct GlyphVertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
};
// PutGlyph casts raw batch memory to this struct, so its size has to equal the format's stride: 2
// floats, a colour and 3 floats make 24 bytes. The assertion checks the size, not the order of the
// fields.
static_assert(sizeof(GlyphVertex) == VERTEX_FORMAT_TEXTURED);

// Where a texture font's glyphs lie: the page entry's texture at its position, else the
// own texture at (0, 0).
struct Sheet {
    // Stays null when the font has neither a page entry nor an own texture. GlyphUvs and PutGlyph
    // dereference it unchecked, so the drawers test it before their loops.
    const CTextureSlot* slot = nullptr;
    float x = 0, y = 0;
};

Sheet SheetOf(const CFontLM& font)
{
    Sheet s;
    if (font.m_entry) {
        s.slot = Texture_GetSlot(font.m_entry->texture);
        s.x = font.m_entry->x;
        s.y = font.m_entry->y;
    } else if (font.m_ownTexture >= 0) {
        s.slot = Texture_GetSlot(font.m_ownTexture);
    }
    return s;
}

// The glyph's rectangle on the sheet with its border, grown by the inset.
struct Uvs {
    float u0, v0, u1, v1;
};
Uvs GlyphUvs(const Sheet& s, const FontGlyph& g, float inset)
{
    // With the sheet at x 100 and a glyph at x 10 of width 8, left is 109 and the right edge 119:
    // the glyph's texels 110 to 118 plus one on either side. The reciprocal sizes then turn texels
    // into texture coordinates.
    const float left = s.x + float(g.x) - 1, top = s.y + float(g.y) - 1;
    return {(left - inset) * s.slot->rcpWidth, (top - inset) * s.slot->rcpHeight,
            (left + float(g.width) + 2 + inset) * s.slot->rcpWidth,
            (top + float(g.height) + 2 + inset) * s.slot->rcpHeight};
}

// One quad of corners TL, TR, BR, BL; false when the batch has no room.
bool PutGlyph(const Sheet& s, const float c[8], const Uvs& t, const uint32_t colours[4])
{
    auto* v = reinterpret_cast<GlyphVertex*>(
        Graphics_AllocVertices(PR_TRIANGLELIST, s.slot->native, VERTEX_FORMAT_TEXTURED, 6));
    // The callers end the line on false, so the remaining glyphs are not tried.
    if (!v) return false;
    const float z = g_GraphicsState.depth;
    const GlyphVertex tl{t.u0, t.v0, colours[0], c[0], c[1], z}, tr{t.u1, t.v0, colours[1], c[2], c[3], z};
    const GlyphVertex br{t.u1, t.v1, colours[2], c[4], c[5], z}, bl{t.u0, t.v1, colours[3], c[6], c[7], z};
    // Two triangles, TL TR BR and BR BL TL, share the diagonal from top left to bottom right, so
    // those two corners are written twice.
    v[0] = tl;
    v[1] = tr;
    v[2] = br;
    v[3] = br;
    v[4] = bl;
    v[5] = tl;
    return true;
}

bool PutAxisGlyph(const Sheet& s, float left, float top, float right, float bottom, const Uvs& t,
                  const uint32_t colours[4])
{
    const float c[8] = {left, top, right, top, right, bottom, left, bottom};
    return PutGlyph(s, c, t, colours);
}

// The gradient's colours at s and s + a of the line's width: top from c1 to c2, bottom from
// c4 to c3. A line of zero width (every shift 0) takes the left-hand colours throughout.
void GradientColours(float s, float a, float width, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                     uint32_t out[4])
{
    // A glyph that starts 10 into a line of width 40 and advances by 20 runs from 0.25 to 0.75 of
    // the gradient. The next one starts at 0.75, so neighbours meet without a step in colour.
    const float from = width != 0 ? s / width : 0, to = width != 0 ? (s + a) / width : 0;
    out[0] = Colour_Merge(c1, c2, from);
    out[1] = Colour_Merge(c1, c2, to);
    out[2] = Colour_Merge(c4, c3, to);
    out[3] = Colour_Merge(c4, c3, from);
}

constexpr float kDegreesToRadians = 0.017453292f;

} // namespace

void CFontLM::DrawLine(float x, float y, const uint32_t* text, uint32_t colour, float alpha) const
{
    const float xs = m_xScale, ys = m_yScale;
    const int32_t n = Text_Utf32Length(text);
    // A positive offset raises the whole line, by an amount that grows with the vertical scale.
    y -= float(m_verticalOffset) * ys;
    if (m_sprite >= 0) {
        CSprite* sprite = Sprite_Get(m_sprite);
        if (!sprite) return;
        for (int32_t i = 0; i < n; i++) {
            const FontGlyph* g = GetGlyph(text[i]);
            if (!g) continue;
            // For a sprite font the record's width goes to the sprite as its first argument; no
            // size is computed from it. A space draws nothing but still moves the pen below.
            if (g->character != ' ') sprite->DrawExt(g->width, x + float(g->offset) * xs, y, xs, ys, 0, colour, alpha);
            x += float(g->shift) * xs;
        }
        return;
    }
    const Sheet s = SheetOf(*this);
    if (!s.slot) return;
    // The corner colours depend only on colour and alpha, so one fetch serves every glyph of the
    // line.
    const uint32_t* colours = Graphics_GetCornerColours(colour, alpha);
    const float inset = m_texelInset;
    for (int32_t i = 0; i < n; i++) {
        const FontGlyph* g = GetGlyph(text[i]);
        if (!g) continue;
        // At scale 1 with the pen at 100, offset 3 and width 8, the quad spans 102 to 112, ten
        // pixels for the ten texels GlyphUvs selects. The inset widens quad and texture rectangle
        // alike.
        const float left = x + float(g->offset) * xs - 1;
        if (!PutAxisGlyph(s, left - inset, y - 1 - inset, left + inset + float(g->width + 2) * xs,
                          y - 1 + inset + float(g->height + 2) * ys, GlyphUvs(s, *g, inset), colours))
            return;
        x += float(g->shift) * xs;
    }
}

void CFontLM::DrawLineColour(float x, float y, const uint32_t* text, uint32_t c1, uint32_t c2, uint32_t c3,
                             uint32_t c4, float alpha) const
{
    const float xs = m_xScale, ys = m_yScale;
    const int32_t n = Text_Utf32Length(text);
    const float width = float(GetTextWidth(text));
    CSprite* sprite = m_sprite >= 0 ? Sprite_Get(m_sprite) : nullptr;
    if (m_sprite >= 0 && !sprite) return;
    if (!sprite && !m_entry && m_ownTexture < 0) return;
    // Distance covered since the line's start, kept apart from x because the gradient is measured
    // from 0 wherever the line is drawn.
    float run = 0;
    for (int32_t i = 0; i < n; i++) {
        const FontGlyph* g = GetGlyph(text[i]);
        if (!g) continue;
        const float a = float(g->shift) * xs;
        uint32_t colours[4];
        GradientColours(run, a, width, c1, c2, c3, c4, colours);
        const float top = y - float(m_verticalOffset) * ys;
        if (sprite) {
            if (g->character != ' ')
                sprite->DrawGeneral(g->width, 0, 0, float(sprite->m_width), float(sprite->m_height),
                                    x + float(g->offset) * xs, top, xs, ys, 0, colours, alpha);
        } else if (m_entry) {
            // The glyph position is passed relative to the page entry, which goes along as an
            // argument; GlyphUvs has to add the entry's position itself.
            TexturePage_DrawGeneral(m_entry, float(g->x - 1), float(g->y - 1), float(g->width + 2),
                                    float(g->height + 2), x + float(g->offset) - 1, top - 1, xs, ys, 0, colours, alpha);
        } else {
            Texture_DrawGeneral(m_ownTexture, float(g->x - 1), float(g->y - 1), float(g->width + 2),
                                float(g->height + 2), x + float(g->offset) - 1, top - 1, 1, 1, 0, colours, alpha);
        }
        run += a;
        x += a;
    }
}

void CFontLM::DrawLineTransformed(float x, float y, const uint32_t* text, float xs, float ys, float angle,
                                  uint32_t colour, float alpha) const
{
    const int32_t n = Text_Utf32Length(text);
    CSprite* sprite = m_sprite >= 0 ? Sprite_Get(m_sprite) : nullptr;
    if (m_sprite >= 0 && !sprite) return;
    // A sprite font leaves the sheet empty and the colours null; both are used only in the
    // branches without a sprite.
    const Sheet s = sprite ? Sheet{} : SheetOf(*this);
    if (!sprite && !s.slot) return;
    const uint32_t* colours = sprite ? nullptr : Graphics_GetCornerColours(colour, alpha);
    const float inset = m_texelInset;

    // The angle is in degrees. Nearly level text keeps upright rectangles and needs no sine or
    // cosine. The angle is not reduced first, so 360 takes the rotated path.
    if (std::fabs(angle) < 0.001f) {
        y -= float(m_verticalOffset) * ys;
        for (int32_t i = 0; i < n; i++) {
            const FontGlyph* g = GetGlyph(text[i]);
            if (!g) continue;
            if (sprite) {
                if (g->character != ' ')
                    sprite->DrawExt(g->width, x + float(g->offset) * xs, y, xs, ys, angle, colour, alpha);
            } else {
                // Here the border is scaled with the glyph: at xs 2 and offset 3 the quad starts 4
                // to the right of the pen, before the inset.
                const float left = x + float(g->offset - 1) * xs;
                if (!PutAxisGlyph(s, left - inset, y - ys - inset, left + float(g->width + 2) * xs + inset,
                                  y - ys + float(g->height + 2) * ys + inset, GlyphUvs(s, *g, inset), colours))
                    return;
            }
            x += float(g->shift) * xs;
        }
        return;
    }

    const float t = angle * kDegreesToRadians, sn = std::sin(t), cs = std::cos(t);
    // The vertical offset turns with the line. At 90 degrees the sine is 1 and the cosine 0, so
    // the line shifts left instead of up.
    x -= sn * ys * float(m_verticalOffset);
    y -= cs * ys * float(m_verticalOffset);
    for (int32_t i = 0; i < n; i++) {
        const FontGlyph* g = GetGlyph(text[i]);
        if (!g) continue;
        const float along = float(g->offset) * xs;
        if (sprite) {
            if (g->character != ' ')
                sprite->DrawExt(g->width, x + along * cs, y - along * sn, xs, ys, angle, colour, alpha);
        } else {
            const float px = x + along * cs - 1, py = y - along * sn + 1;
            // (wx, wy) is the glyph's top edge and (hx, hy) its left edge, both rotated. At 90
            // degrees the top edge points straight up the screen and the left edge to the right;
            // the corners are sums of the two.
            const float wx = float(g->width + 2) * xs * cs, wy = -float(g->width + 2) * xs * sn;
            const float hx = float(g->height + 2) * ys * sn, hy = float(g->height + 2) * ys * cs;
            // The top corners move up and left by the inset, the bottom ones down and right.
            const float c[8] = {px - inset,           py - inset,           px + wx - inset,      py + wy - inset,
                                px + wx + hx + inset, py + wy + hy + inset, px + hx + inset,      py + hy + inset};
            if (!PutGlyph(s, c, GlyphUvs(s, *g, inset), colours)) return;
        }
        // The pen moves along the rotated baseline: a shift of 10 at 90 degrees and scale 1 leaves
        // x alone and lowers y by 10.
        x += float(g->shift) * xs * cs;
        y -= float(g->shift) * xs * sn;
    }
}

void CFontLM::DrawLineTransformedColour(float x, float y, const uint32_t* text, float xs, float ys, float angle,
                                        uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) const
{
    const int32_t n = Text_Utf32Length(text);
    CSprite* sprite = m_sprite >= 0 ? Sprite_Get(m_sprite) : nullptr;
    if (m_sprite >= 0 && !sprite) return;
    if (!sprite && !m_entry && m_ownTexture < 0) return;
    const float t = angle * kDegreesToRadians, sn = std::sin(t), cs = std::cos(t);
    x -= sn * ys * float(m_verticalOffset);
    y -= cs * ys * float(m_verticalOffset);
    const float width = float(GetTextWidth(text));
    float run = 0;
    for (int32_t i = 0; i < n; i++) {
        const FontGlyph* g = GetGlyph(text[i]);
        if (!g) continue;
        // The gradient advances by the font's own scale, the pen by xs. Since width is measured
        // without xs, run must leave it out too: with shift 10, m_xScale 1 and xs 3, run grows by
        // 10 while the pen moves 30.
        const float a = float(g->shift) * m_xScale;
        uint32_t colours[4];
        GradientColours(run, a, width, c1, c2, c3, c4, colours);
        if (sprite) {
            const float along = float(g->offset) * xs;
            if (g->character != ' ')
                sprite->DrawGeneral(g->width, 0, 0, float(sprite->m_width), float(sprite->m_height), x + along * cs,
                                    y - along * sn, xs, ys, angle, colours, alpha);
        } else {
            const float along = float(g->offset - 1) * xs;
            const float left = float(g->x - 1), top = float(g->y - 1);
            const float w = float(g->width + 2), h = float(g->height + 2);
            // Both texture drawers get the angle in radians as t, whereas the sprite call above
            // gets it in degrees.
            if (m_entry)
                TexturePage_DrawGeneral(m_entry, left, top, w, h, x + along * cs, y - along * sn, xs, ys, t, colours,
                                        alpha);
            else
                Texture_DrawGeneral(m_ownTexture, left, top, w, h, x + along * cs, y - along * sn, xs, ys, t, colours,
                                    alpha);
        }
        x += float(g->shift) * xs * cs;
        y -= float(g->shift) * xs * sn;
        run += a;
    }
}
