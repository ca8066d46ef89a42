// Text layout: the current font and alignments, line splitting and word wrap, placing the
// lines, and measuring.
#include "Files/Graphics/Graphics_Text.h"

#include "Files/Base/Utf8.h"
#include "Files/Font/BuiltinFont.h"
#include "Files/Font/Font.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/Texture.h"
#include "Files/IO/WindowHelpers.h"
#include "Files/Runner/GameFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Turns a text into 0-terminated lines of code points and hands each non-empty line to a font draw
// call, or measures the lines instead. Draw and measure calls alike go through Layout, which
// fetches the font in use and has Graphics_SplitTextLines fill a local TextLines, so both see the
// same breaks. The draw calls differ just in the lambda they pass to DrawLines or
// DrawLinesTransformed. The font index, the alignments and the lazily built default font are
// shared in g_text, so they must be set before the call that is to use them.
struct TextState {
    int32_t font = -1;
    int32_t halign = 0, valign = 0;
    std::unique_ptr<CFontLM> defaultFont;
    int32_t debugFontTexture = -1;
};
TextState g_text;

constexpr uint32_t CR = 13, LF = 10;

// Built once and then kept, so g_Version2 must already be right at the first call; a later change
// does not rebuild the font. g_text owns the result, and the pointer is good until
// Graphics_TextShutdown.
const CFontLM* DefaultFont()
{
    if (!g_text.defaultFont) {
        g_text.defaultFont = std::make_unique<CFontLM>();
        if (g_Version2) {
            g_text.defaultFont->CreateBuiltin();
        } else {
            // The image's texture is made just when the remembered index has no slot.
            const CTextureSlot* slot = Texture_GetSlot(g_text.debugFontTexture);
            if (!slot)
                g_text.debugFontTexture = Texture_CreateFromImageData(g_BuiltinFontPng, g_BuiltinFontPngSize);
            g_text.defaultFont->CreateLegacyBuiltin(g_text.debugFontTexture);
        }
    }
    return g_text.defaultFont.get();
}

// Cuts in place: each break is overwritten with 0 and becomes the end of its line, so no code
// points are copied. Codes must end with a 0, which n leaves out. A break at the very end adds no
// empty line after it: "a" LF gives one line, while "a" LF LF "b" gives three.
void SplitAtBreaks(TextLines* lines)
{
    std::vector<uint32_t>& cp = lines->codes;
    const size_t n = cp.size() - 1;
    uint32_t ended = 0; // the break that ended the previous line
    size_t start = 0;
    while (start < n) {
        size_t i = start;
        while (i < n && cp[i] != CR && cp[i] != LF) i++;
        // The second half of a CR LF or LF CR pair makes no line of its own.
        if (i == start && i < n && ((cp[i] == LF && ended == CR) || (cp[i] == CR && ended == LF))) {
            // Forgetting the break keeps pairs apart: in CR LF CR LF the second CR must start a
            // new pair and yield one empty line, not be swallowed as the partner of the LF before
            // it.
            ended = 0;
            start = i + 1;
            continue;
        }
        ended = cp[i];
        cp[i] = 0;
        lines->starts.push_back(uint32_t(start));
        start = i + 1;
    }
}

// Greedy wrap: characters are taken until their shifts reach the width, then the cut moves back to
// the last space. With shifts of 10 and width 60, "hello world" stops at index 6 with sum 60,
// backs up to the space at 5, and gives "hello" and "world". Only LF forces a break here; CR is
// measured like other characters.
void SplitWrapped(TextLines* lines, int32_t width, const CFontLM& font)
{
    std::vector<uint32_t>& cp = lines->codes;
    const size_t n = cp.size() - 1;
    size_t start = 0;
    auto endLine = [&](size_t end) {
        // Trailing spaces go; an empty line is not kept.
        while (end > start && cp[end - 1] == ' ') end--;
        if (end == start) return;
        cp[end] = 0;
        lines->starts.push_back(uint32_t(start));
    };
    while (start < n) {
        // Leading spaces are stepped over unmeasured, but start stays put, so they remain part of
        // the line.
        size_t i = start;
        while (i < n && cp[i] == ' ') i++;
        int32_t sum = 0;
        while (i < n && cp[i] != LF && sum < width) sum += font.GetCharShift(cp[i++]);
        // The loop stops after the character that reached the width. One that went past it is
        // given back; an exact fit stays.
        if (sum > width) i--;
        // A line ended by LF is stored directly, not through endLine, so it keeps its trailing
        // spaces and is kept even when empty. The test has to come before the i == start return,
        // or an empty line would end the whole text.
        if (i < n && cp[i] == LF) {
            cp[i] = 0;
            lines->starts.push_back(uint32_t(start));
            start = i + 1;
            continue;
        }
        // A character wider than the width (or a width of 0) ends the text here.
        if (i == start) return;
        if (i < n && cp[i] != ' ') {
            size_t space = i;
            while (space > start && cp[space - 1] != ' ') space--;
            if (space > start) {
                // Points at the space itself, which endLine may overwrite and the next line skips.
                i = space - 1;
            } else {
                // One word wider than the width keeps its line, unbroken.
                while (i < n && cp[i] != ' ') i++;
            }
        }
        endLine(i);
        start = i + 1;
    }
}

// Lines of the text in the font in use, split as the width says.
const CFontLM* Layout(const char* text, int32_t width, TextLines* lines)
{
    const CFontLM* font = Graphics_TextFont();
    Graphics_SplitTextLines(text, width, lines);
    return font;
}

// Any negative sep selects the font's line height; 0 is a real value and puts all lines on one y.
int32_t Separation(int32_t sep, const CFontLM& font) { return sep < 0 ? font.GetLineHeight() : sep; }

// The first line's y by the vertical alignment, in whole numbers.
float FirstLineY(float y, size_t count, int32_t sep)
{
    // Integer halves keep the offset whole: 3 lines with sep 15 make a block of 45, and centring
    // moves up by 22.
    const int32_t block = int32_t(count) * sep;
    if (g_text.valign == 1) return y - float(block / 2);
    if (g_text.valign == 2) return y - float(block);
    return y;
}

float LineX(const CFontLM& font, const uint32_t* line)
{
    if (g_text.halign == 0) return 0;
    const int32_t w = font.GetTextWidth(line);
    return g_text.halign == 1 ? float(-(w / 2)) : float(-w);
}

template <typename DrawLine>
void DrawLines(float x, float y, const char* text, int32_t sep, int32_t width, DrawLine draw)
{
    TextLines lines;
    const CFontLM* font = Layout(text, width, &lines);
    sep = Separation(sep, *font);
    float lineY = FirstLineY(y, lines.Count(), sep);
    for (size_t i = 0; i < lines.Count(); i++) {
        const uint32_t* line = lines.Line(i);
        // An empty line draws nothing but still takes its sep below.
        if (*line) draw(*font, x + LineX(*font, line), lineY, line);
        lineY += float(sep);
    }
}

// Like DrawLines, but the steps run along turned axes and are not rounded. With y growing
// downwards, a positive angle turns the text counterclockwise: at 90 degrees the baseline runs up
// the screen and each next line lies to the right.
template <typename DrawLine>
void DrawLinesTransformed(float x, float y, const char* text, int32_t sep, int32_t width, float xScale, float yScale,
                          float angle, DrawLine draw)
{
    TextLines lines;
    const CFontLM* font = Layout(text, width, &lines);
    sep = Separation(sep, *font);
    const float r = angle * 3.1415927f / 180.0f;
    const float s = float(std::sin(double(r))), c = float(std::cos(double(r)));
    // The step from one line to the next, at right angles to the baseline. sep is scaled by yScale
    // alone, without the font's own m_yScale.
    const float dx = s * yScale * float(sep), dy = c * yScale * float(sep);
    const float count = float(lines.Count());
    float px = x, py = y;
    if (g_text.valign == 1) {
        px -= count * dx / 2;
        py -= count * dy / 2;
    } else if (g_text.valign == 2) {
        px -= count * dx;
        py -= count * dy;
    }
    const float xs = font->m_xScale * xScale, ys = font->m_yScale * yScale;
    for (size_t i = 0; i < lines.Count(); i++) {
        const uint32_t* line = lines.Line(i);
        float q = 0;
        if (g_text.halign != 0) {
            const float w = float(font->GetTextWidth(line)) * xScale;
            q = g_text.halign == 1 ? -(w * 0.5f) : -w;
        }
        // q is the alignment offset along the baseline, so it is turned too: at angle 0 it moves x
        // only, at 90 degrees y only.
        if (*line) draw(*font, px + q * c, py - q * s, line, xs, ys);
        px += dx;
        py += dy;
    }
}

} // namespace

void Graphics_SplitTextLines(const char* text, int32_t width, TextLines* lines)
{
    lines->codes.clear();
    lines->starts.clear();
    if (!text) return;
    // The hash conversion writes into its buffer, so it works on a copy and the caller's text
    // stays as it was.
    std::string copy(text);
    const int32_t count = Text_ConvertHashNewlines(copy.data());
    lines->codes.reserve(size_t(count) + 1);
    for (const char* p = copy.c_str(); *p;) lines->codes.push_back(Utf8_GetChar(&p));
    // Both splitters take size() - 1 as the text's length, so this 0 must be there even for a text
    // without characters, which then gives no lines.
    lines->codes.push_back(0);
    if (width < 0) SplitAtBreaks(lines);
    else SplitWrapped(lines, width, *Graphics_TextFont());
}

void Graphics_DrawText(float x, float y, const char* text, int32_t sep, int32_t width)
{
    const uint32_t colour = Graphics_GetColour();
    const float alpha = Graphics_GetAlpha();
    DrawLines(x, y, text, sep, width, [&](const CFontLM& font, float lx, float ly, const uint32_t* line) {
        font.DrawLine(lx, ly, line, colour, alpha);
    });
}

void Graphics_DrawTextColour(float x, float y, const char* text, int32_t sep, int32_t width, uint32_t c1,
                             uint32_t c2, uint32_t c3, uint32_t c4, float alpha)
{
    DrawLines(x, y, text, sep, width, [&](const CFontLM& font, float lx, float ly, const uint32_t* line) {
        font.DrawLineColour(lx, ly, line, c1, c2, c3, c4, alpha);
    });
}

void Graphics_DrawTextTransformed(float x, float y, const char* text, int32_t sep, int32_t width, float xScale,
                                  float yScale, float angle)
{
    const uint32_t colour = Graphics_GetColour();
    const float alpha = Graphics_GetAlpha();
    DrawLinesTransformed(x, y, text, sep, width, xScale, yScale, angle,
                         [&](const CFontLM& font, float lx, float ly, const uint32_t* line, float xs, float ys) {
                             font.DrawLineTransformed(lx, ly, line, xs, ys, angle, colour, alpha);
                         });
}

void Graphics_DrawTextTransformedColour(float x, float y, const char* text, int32_t sep, int32_t width,
                                        float xScale, float yScale, float angle, uint32_t c1, uint32_t c2,
                                        uint32_t c3, uint32_t c4, float alpha)
{
    DrawLinesTransformed(x, y, text, sep, width, xScale, yScale, angle,
                         [&](const CFontLM& font, float lx, float ly, const uint32_t* line, float xs, float ys) {
                             font.DrawLineTransformedColour(lx, ly, line, xs, ys, angle, c1, c2, c3, c4, alpha);
                         });
}

int32_t Graphics_StringHeight(const char* text, int32_t sep, int32_t width)
{
    TextLines lines;
    const CFontLM* font = Layout(text, width, &lines);
    // Also keeps Count() - 1 below from wrapping round, as the count is unsigned.
    if (lines.Count() == 0) return 0;
    // The last line adds its own height and not sep: 3 lines with height 16 and sep 20 measure 16
    // + 40 = 56, whereas vertical alignment counts 3 * 20 = 60.
    return font->GetLineHeight() + Separation(sep, *font) * int32_t(lines.Count() - 1);
}

// The spacing has no effect on width, so that parameter is unnamed. The result is the widest line,
// or 0 without lines.
int32_t Graphics_StringWidth(const char* text, int32_t, int32_t width)
{
    TextLines lines;
    const CFontLM* font = Layout(text, width, &lines);
    int32_t widest = 0;
    for (size_t i = 0; i < lines.Count(); i++) widest = std::max(widest, font->GetTextWidth(lines.Line(i)));
    return widest;
}

void Font_SetCurrent(int32_t index)
{
    if (Font_Exists(index)) {
        g_text.font = index;
        return;
    }
    DefaultFont();
    g_text.font = -1;
}

int32_t Font_GetCurrent() { return g_text.font; }

const CFontLM* Graphics_TextFont()
{
    // Looked up on each call, so an index whose font has gone since falls back to the default
    // font, though Font_GetCurrent still returns that index.
    if (const CFontLM* font = Font_Get(g_text.font)) return font;
    return DefaultFont();
}

// LineX treats whatever is neither 0 nor 1 as right-aligned, so other values must be turned into 0
// here.
void Graphics_SetTextHAlign(int32_t value) { g_text.halign = value == 1 || value == 2 ? value : 0; }
void Graphics_SetTextVAlign(int32_t value) { g_text.valign = value == 1 || value == 2 ? value : 0; }
int32_t Graphics_GetTextHAlign() { return g_text.halign; }
int32_t Graphics_GetTextVAlign() { return g_text.valign; }

void Graphics_ResetTextState()
{
    g_text.font = -1;
    g_text.halign = g_text.valign = 0;
    Direct_draw_set_colour(0);
    Graphics_SetAlpha(1.0);
}

void Graphics_TextShutdown()
{
    // Pointers handed out earlier by Graphics_TextFont for the default font end here; the next
    // request builds a new one.
    g_text.defaultFont.reset();
    g_text.debugFontTexture = -1;
    Graphics_ResetTextState();
}
