// Outline font files on arbitrary bytes: the face opened from memory, every glyph record
// made, then every character drawn over two frames into a small cache (so glyphs are
// rendered, evicted and rendered again) and measured. The first byte picks the size, the
// cache's texture size and antialiasing; the rest is the file.
#include "DataFileFuzz.h"

#include "Files/Font/Font.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (datafile_fuzz::Setup(true), true);
    (void)ready;
    if (size < 1 || size > (1u << 20)) return 0;

    static const float kSizes[] = {1, 6, 12, 24, 48, 96, 200, -12};
    static const int32_t kTextureSizes[] = {16, 64, 256, 1024};
    g_FontDynamicTextureSize = kTextureSizes[data[0] >> 3 & 3];
    CFontLM font;
    font.m_fontName = "fuzz.ttf";
    font.m_size = kSizes[data[0] & 7];
    font.m_first = 32;
    font.m_last = data[0] & 0x40 ? 33 : 126;
    font.m_antialias = data[0] & 0x80 ? 3 : 0;
    font.LoadFreeTypeFrom(std::vector<uint8_t>(data + 1, data + size));

    std::vector<uint32_t> line;
    for (const FontGlyph* g : font.m_glyphs)
        if (line.size() < 256) line.push_back(g->character);
    line.push_back(0);
    for (int frame = 0; frame < 2; frame++) {
        VertexBuilder_StartFrame();
        font.DrawLine(0, 0, line.data(), 0xFFFFFF, 1);
        volatile int32_t width = font.GetTextWidth(line.data()) + font.GetLineHeight();
        (void)width;
    }
    font.Clear();
    Texture_FreeAll();
    g_FontDynamicTextureSize = 1024;
    return 0;
}
