// The FONT reader over arbitrary data files: the chunk pass reads the font entries; then
// every glyph of every font is looked up, measured and drawn, and its page entry followed.
#include "DataFileFuzz.h"

#include "Files/Font/Font.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Room/RoomTable.h"
#include "Files/Sprite/Sprite.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (datafile_fuzz::Setup(true), true);
    (void)ready;
    if (size > (1u << 22)) return 0;

    std::vector<uint8_t> file = datafile_fuzz::Load(data, size);
    volatile uint32_t sum = 0;
    for (int32_t i = 0; i < Font_Count(); i++) {
        const CFontLM* font = Font_Get(i);
        if (!font) continue;
        std::vector<uint32_t> line;
        for (const FontGlyph* g : font->m_glyphs) {
            sum = sum + uint32_t(g->width) + uint32_t(g->kerningCount);
            if (line.size() < 256) line.push_back(g->character);
        }
        line.push_back(0);
        sum = sum + uint32_t(font->GetTextWidth(line.data())) + uint32_t(font->GetLineHeight());
        if (font->m_entry) sum = sum + uint32_t(font->m_entry->cropWidth);
        font->DrawLine(0, 0, line.data(), 0xFFFFFF, 1);
        font->DrawLineTransformedColour(0, 0, line.data(), 1, 1, 30, 0, 0xFF, 0xFF00, 0xFF0000, 1);
    }
    Font_Init();
    Sprite_Init();
    Room_FreeAll();
    Texture_FreeAll();
    datafile_fuzz::FreeTables();
    return 0;
}
