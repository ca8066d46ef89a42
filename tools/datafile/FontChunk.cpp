// FONT: font entries in the layouts before and from format version 17, with their glyph
// records and kerning pairs, pointing at TPAG entries.
#include "tools/datafile/ChunkBuilder.h"
#include "tools/datafile/ChunkWriters.h"
#include "tools/datafile/DataFile.h"

#include <cmath>
#include <cstring>
#include <string>

namespace datafile {

namespace {

// Writes the font list: a count, an offset per font, then each entry with its glyph offsets and
// glyph records. An absent font keeps its place in the list as a zero offset. From version 17 a
// fractional or forced float size is stored as the bits of its negative, so 12.5 becomes
// 0xC1480000, while 12 stays an integer unless forced.
uint32_t SizeWord(const Font& f, bool v17)
{
    if (!v17 || (!f.sizeAsFloat && f.size == std::floor(f.size))) return uint32_t(int32_t(f.size));
    const float negative = -std::fabs(f.size);
    uint32_t bits;
    std::memcpy(&bits, &negative, 4);
    return bits;
}

void WriteEntry(const DataFile& df, ChunkBuilder& b, const Font& f, std::vector<Label>& glyphs)
{
    const bool v17 = df.header.formatVersion >= 17;
    b.Text(f.name);
    b.Text(f.fontName);
    b.U32(SizeWord(f, v17));
    b.U32(f.bold ? 1 : 0);
    b.U32(f.italic ? 1 : 0);
    // Three values share this word. First character 32, charset 1 and antialias 1 give 0x02010020;
    // antialias is stored plus one unless it is 0.
    b.U32(uint32_t(f.first) | uint32_t(f.charset) << 16 | (f.antialias ? uint32_t(f.antialias + 1) << 24 : 0));
    b.S32(f.last);
    if (f.page < 0) b.U32(0);
    else b.Offset(b.Named("tpag:" + std::to_string(f.page)));
    b.F32(f.xScale);
    b.F32(f.yScale);
    if (v17) b.S32(f.verticalOffset);
    b.U32(uint32_t(f.glyphs.size()));
    for (size_t i = 0; i < f.glyphs.size(); i++) {
        glyphs.push_back(b.NewLabel());
        b.Offset(glyphs.back());
    }
}

void WriteGlyph(ChunkBuilder& b, const FontGlyph& g)
{
    b.U16(g.character);
    // The cast keeps the bits of negative values: -1 is written as 0xFFFF.
    for (int16_t v : {g.x, g.y, g.width, g.height, g.shift, g.offset}) b.U16(uint16_t(v));
    b.U16(uint16_t(g.kerning.size()));
    for (const auto& [character, amount] : g.kerning) {
        b.U16(character);
        b.U16(uint16_t(amount));
    }
}

} // namespace

void WriteFontChunk(const DataFile& df, ChunkBuilder& b)
{
    std::vector<Label> entries;
    b.U32(uint32_t(df.fonts.size()));
    for (const auto& font : df.fonts) {
        entries.push_back(b.NewLabel());
        if (font) b.Offset(entries.back());
        else b.U32(0);
    }
    for (size_t i = 0; i < df.fonts.size(); ++i) {
        if (!df.fonts[i]) continue;
        while (b.Size() % 4) b.U8(0);
        b.Bind(entries[i]);
        // WriteEntry adds one label per glyph in order, so label g belongs to glyph g.
        std::vector<Label> glyphs;
        WriteEntry(df, b, *df.fonts[i], glyphs);
        for (size_t g = 0; g < glyphs.size(); g++) {
            b.Bind(glyphs[g]);
            WriteGlyph(b, df.fonts[i]->glyphs[g]);
        }
    }
}

} // namespace datafile
