// Text layout: the current font and alignments, splitting a text into lines (at line
// breaks, and by word wrap when a width is given), placing the lines and handing each to
// the font's glyph drawers; measuring.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CFontLM;

// A text as 0-terminated lines of code points inside one array.
struct TextLines {
    std::vector<uint32_t> codes;
    std::vector<uint32_t> starts; // index of each line's first code point
    const uint32_t* Line(size_t i) const { return codes.data() + starts[i]; }
    size_t Count() const { return starts.size(); }
};

// Width below 0: no wrapping. Without version-2 data "#" breaks lines first.
void Graphics_SplitTextLines(const char* text, int32_t width, TextLines* lines);

// sep -1 is the font's line height, width -1 no wrapping.
void Graphics_DrawText(float x, float y, const char* text, int32_t sep, int32_t width);
void Graphics_DrawTextColour(float x, float y, const char* text, int32_t sep, int32_t width, uint32_t c1,
                             uint32_t c2, uint32_t c3, uint32_t c4, float alpha);
void Graphics_DrawTextTransformed(float x, float y, const char* text, int32_t sep, int32_t width, float xScale,
                                  float yScale, float angle);
void Graphics_DrawTextTransformedColour(float x, float y, const char* text, int32_t sep, int32_t width,
                                        float xScale, float yScale, float angle, uint32_t c1, uint32_t c2,
                                        uint32_t c3, uint32_t c4, float alpha);
int32_t Graphics_StringHeight(const char* text, int32_t sep, int32_t width);
int32_t Graphics_StringWidth(const char* text, int32_t sep, int32_t width);

// A font index that holds a font becomes current; anything else readies the default
// font and sets -1.
void Font_SetCurrent(int32_t index);
int32_t Font_GetCurrent();
// The current font, else the default one (made on first need).
const CFontLM* Graphics_TextFont();
// 1 and 2 are kept, anything else is 0.
void Graphics_SetTextHAlign(int32_t value);
void Graphics_SetTextVAlign(int32_t value);
int32_t Graphics_GetTextHAlign();
int32_t Graphics_GetTextVAlign();

// Font -1, alignments 0, draw colour black and alpha 1 (game end and restart).
void Graphics_ResetTextState();
// Deletes the default font and forgets its image, then resets (shutdown).
void Graphics_TextShutdown();
