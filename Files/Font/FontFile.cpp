// Fonts from outline files at run time: the file read through the save area or the
// program folder, the face opened on it, a glyph record with metrics and kerning pairs
// for every character of the face, and the cache that glyph images are rendered into.
#include "Files/Font/Font.h"

#include "Files/Code/Conversion.h"
#include "Files/Debug/Console.h"
#include "Files/Font/GlyphCache.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/IO/Win32/SaveArea.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

namespace {

FT_Library g_library = nullptr;

constexpr size_t kMaxKerningPairs = 128;
constexpr uint32_t kLastCharacter = 0xFFFF;

int16_t ToField(int64_t value) { return int16_t(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); }

struct KerningPair {
    uint16_t character;
    int16_t amount;
};
static_assert(sizeof(KerningPair) == 4);

// The characters of the face below 0x10000 in its order, with their glyph indices.
struct FaceCharacter {
    uint32_t code;
    FT_UInt glyph;
};
std::vector<FaceCharacter> Characters(FT_Face face)
{
    std::vector<FaceCharacter> list;
    FT_UInt glyph = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0 && code <= kLastCharacter;
         code = FT_Get_Next_Char(face, code, &glyph))
        list.push_back({uint32_t(code), glyph});
    return list;
}

// The record of a loaded glyph: position none yet, sizes from its metrics.
FontGlyph RecordOf(FT_Face face, uint32_t character, bool loaded)
{
    FontGlyph g{uint16_t(character), -1, -1, 0, 0, 0, 0, 0};
    if (!loaded) return g;
    const FT_Glyph_Metrics& m = face->glyph->metrics;
    g.width = ToField(FontPixelsCeil(m.width));
    g.height = ToField(FontPixelsCeil(face->size->metrics.ascender + m.height - m.horiBearingY));
    g.shift = ToField(FontPixelsCeil(m.horiAdvance));
    g.offset = ToField(FontPixelsCeil(m.horiBearingX));
    return g;
}

// For each character, the characters before it in the face's order that may kern with it
// on their right. Asking the library for every earlier character costs a second for a face
// of a few thousand: where the face keeps its pairs in a kerning table of the layout the
// library reads, only the characters of glyphs paired there are asked (the library still
// gives each amount); for any other face, every earlier character.
class KerningPartners {
public:
    KerningPartners(FT_Face face, const std::vector<FaceCharacter>& list) : m_list(list)
    {
        std::vector<FT_Byte> table;
        FT_ULong length = 0;
        if (!FT_IS_SFNT(face) || FT_Load_Sfnt_Table(face, TTAG_kern, 0, nullptr, &length) || length < 4) return;
        table.resize(length);
        if (FT_Load_Sfnt_Table(face, TTAG_kern, 0, table.data(), &length)) return;
        auto word = [&](size_t at) { return uint32_t(table[at]) << 8 | table[at + 1]; };
        // Subtables as the library walks them: at most 32, ending at one too short to hold
        // pairs; pairs of every subtable of format 0, so that none the library uses is missed.
        const size_t count = std::min<uint32_t>(word(2), 32);
        size_t at = 4;
        for (size_t n = 0; n < count && at + 6 <= table.size(); n++) {
            const uint32_t size = word(at + 2), coverage = word(at + 4);
            if (size <= 14) break;
            const size_t next = std::min(at + size, table.size());
            if (coverage >> 8 == 0 && at + 14 <= next) {
                const size_t pairs = std::min<size_t>(word(at + 6), (next - at - 14) / 6);
                for (size_t i = 0; i < pairs; i++) {
                    const size_t pair = at + 14 + 6 * i;
                    m_leftOf[word(pair + 2)].push_back(word(pair));
                }
            }
            at = next;
        }
        for (size_t k = 0; k < list.size(); k++) m_positionsOf[list[k].glyph].push_back(k);
        m_all = false;
    }

    // Positions below k, in order.
    void Before(size_t k, std::vector<size_t>& out) const
    {
        out.clear();
        if (m_all) {
            for (size_t o = 0; o < k; o++) out.push_back(o);
            return;
        }
        const auto left = m_leftOf.find(m_list[k].glyph);
        if (left == m_leftOf.end()) return;
        for (FT_UInt glyph : left->second)
            if (const auto positions = m_positionsOf.find(glyph); positions != m_positionsOf.end())
                for (size_t o : positions->second)
                    if (o < k) out.push_back(o);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    const std::vector<FaceCharacter>& m_list;
    bool m_all = true;
    std::unordered_map<FT_UInt, std::vector<FT_UInt>> m_leftOf; // right glyph: its left glyphs
    std::unordered_map<FT_UInt, std::vector<size_t>> m_positionsOf;
};

void Append(std::vector<uint8_t>& block, const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    block.insert(block.end(), bytes, bytes + size);
}

} // namespace

bool Font_StartFreeType()
{
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (const FT_Error error = FT_Init_FreeType(&g_library)) {
            DebugConsole->Output("Error while initialising FreeType %d\n", error);
            g_library = nullptr;
        }
    }
    return g_library != nullptr;
}

void CFontLM::CreateFromFile(const char* fileName, float size, bool bold, bool italic, int32_t first, int32_t last)
{
    Clear();
    m_fontName = fileName ? fileName : "";
    m_bold = bold;
    m_italic = italic;
    m_size = size;
    m_charset = 0;
    m_first = std::max(first, 0);
    m_last = std::min(last, 255);
    m_antialias = g_FontAddAntialias ? 3 : 0;
    LoadFreeType();
    if (m_ownTexture < 0) CreateAlphaTexture();
}

void CFontLM::LoadFreeType()
{
    // Only the two folders of the file builtins: a name that leads outside is not found.
    std::string file;
    const char* name = m_fontName.c_str();
    const bool read = File_ExistsInSaveArea(name) ? File_LoadFromSaveArea(name, file)
                                                  : File_ExistsInBundle(name) && File_LoadFromBundle(name, file);
    if (!read) {
        DebugConsole->Output("FreeType :: unable to find font file %s\n", name);
        return;
    }
    LoadFreeTypeFrom(std::vector<uint8_t>(file.begin(), file.end()));
}

void CFontLM::LoadFreeTypeFrom(std::vector<uint8_t> file)
{
    // A face opened before reads the old file: it closes first, with what was made from it.
    m_glyphCache.reset();
    m_cells.clear();
    m_glyphs.clear();
    m_glyphBlock.clear();
    ReleaseTexture();
    m_fontFile = std::move(file);
    FT_Face face = nullptr;
    FT_Error error = Font_StartFreeType() ? FT_Err_Ok : FT_Err_Invalid_Library_Handle;
    if (!error) error = FT_New_Memory_Face(g_library, m_fontFile.data(), FT_Long(m_fontFile.size()), 0, &face);
    if (error) {
        DebugConsole->Output("FreeType :: error = %08x(%d) :: Unable to open font file %s\n", error, error,
                             m_fontName.c_str());
        m_fontFile.clear();
        return;
    }
    // The cache owns the face from here on and closes it with the font.
    m_glyphCache = std::make_unique<GlyphCache>();
    m_glyphCache->face = face;
    const char* failed = nullptr;
    if ((error = FT_Set_Char_Size(face, 0, FT_F26Dot6(Real_TruncInt64(double(m_size) * 64)), 96, 96)))
        failed = "Unable to set font pixel size";
    else if ((error = FT_Select_Charmap(face, FT_ENCODING_UNICODE)))
        failed = "Unable to select unicode font character map";
    if (failed) {
        DebugConsole->Output("FreeType :: error = %08x(%d) :: %s\n", error, error, failed);
        m_glyphCache.reset();
        m_fontFile.clear();
        return;
    }

    const std::vector<FaceCharacter> list = Characters(face);
    const bool kerning = FT_HAS_KERNING(face);
    const KerningPartners partners(face, list);
    std::vector<size_t> before;
    // Record 0 is a space without an image, as wide as the face's own.
    FontGlyph space{' ', 0, 0, 0, 0, 0, 0, 0};
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, ' '), FT_LOAD_DEFAULT) == 0)
        space.shift = ToField(FontPixelsCeil(face->glyph->metrics.horiAdvance));
    std::vector<size_t> offsets = {0};
    Append(m_glyphBlock, &space, sizeof space);
    std::vector<KerningPair> pairs;
    for (size_t k = 0; k < list.size(); k++) {
        const FaceCharacter& c = list[k];
        FontGlyph g = RecordOf(face, c.code, FT_Load_Glyph(face, c.glyph, FT_LOAD_DEFAULT) == 0);
        // Pairs with the characters before this one in the face's order, this one on the right.
        pairs.clear();
        if (kerning) partners.Before(k, before);
        for (size_t i = 0; kerning && i < before.size() && pairs.size() < kMaxKerningPairs; i++) {
            const FaceCharacter& o = list[before[i]];
            FT_Vector amount{};
            if (FT_Get_Kerning(face, o.glyph, c.glyph, FT_KERNING_DEFAULT, &amount) == 0 && amount.x != 0)
                pairs.push_back({uint16_t(o.code), ToField(FontPixelsCeil(amount.x))});
        }
        g.kerningCount = int16_t(pairs.size());
        if (c.code == '!')
            DebugConsole->Output("Font character (%04x) glyph=%d width=%d, shift=%d, offset=%d\n", c.code,
                                 int(c.glyph), g.width, g.shift, g.offset);
        offsets.push_back(m_glyphBlock.size());
        Append(m_glyphBlock, &g, sizeof g);
        Append(m_glyphBlock, pairs.data(), pairs.size() * sizeof(KerningPair));
    }
    for (size_t offset : offsets) m_glyphs.push_back(reinterpret_cast<const FontGlyph*>(&m_glyphBlock[offset]));
    SortGlyphs();
    m_lineHeight = int32_t(std::clamp<int64_t>(FontPixelsCeil(face->size->metrics.height), 0, INT32_MAX));

    // The cache holds the range asked for, or every glyph, on the smallest texture whose
    // cells are not more than four times that.
    const int64_t count = int64_t(m_glyphs.size());
    const int64_t cellWidth = FontPixelsCeil(face->size->metrics.max_advance) + 4;
    const int64_t cellHeight = FontPixelsCeil(face->size->metrics.height) + 4;
    int64_t wanted = int64_t(m_last) - m_first;
    if (wanted < 1) wanted = count;
    wanted = std::min(wanted + 1, count);
    int64_t side = std::clamp<int64_t>(g_FontDynamicTextureSize, 1, D3DTexture_GetMaxSize());
    while (cellWidth > 0 && cellHeight > 0 && side * side / (cellWidth * cellHeight) > 4 * wanted) side /= 2;
    m_glyphCache->Init(int32_t(side), int32_t(side), face, int32_t(wanted));
    m_cells.assign(m_glyphs.size(), nullptr);
    m_ownTexture = m_glyphCache->textureId;
    m_texelInset = 0;
}

const FontGlyph* CFontLM::CachedGlyph(size_t index) const
{
    // Run-time glyphs live in this font's own block: their place in the cache changes.
    auto* glyph = const_cast<FontGlyph*>(m_glyphs[index]);
    const uint64_t frame = Graphics_GetFrameNumber();
    if (glyph->x == -1 && glyph->y == -1) m_cells[index] = m_glyphCache->Assign(glyph, frame, m_antialias != 0);
    if (GlyphCacheCell* cell = m_cells[index]) cell->lastUsed = frame;
    return glyph;
}
