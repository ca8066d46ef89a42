// Draws the data of the two built-in fonts from a monospaced outline face and writes it as
// the C++ source Files/Font/BuiltinFontData.cpp: one 256 x 128 PNG sheet of white glyphs
// on clear texels, the 96 glyph records of the version-2 font (characters 32..127) and the
// 105 rectangles of the legacy font (characters 32..136), one cell each. Characters that
// the face lacks, and 127..136, show the face's U+25AF.
//   qv_builtin_font FACE.ttf OUT.cpp
// With --standin it draws the stand-in data file's font 0 from the same face at the size
// of the game's texts instead, as tools/standin/FontData.cpp: a sheet of coverage bytes
// and the 96 glyph records.
//   qv_builtin_font --standin FACE.ttf OUT.cpp
// With --dialog it draws the glyphs of the host's own dialogs, as
// Host/Dialog/Sdl/DialogFontData.cpp: one cell of coverage bytes per character 32..126,
// then U+25AF for every other character.
//   qv_builtin_font --dialog FACE.ttf OUT.cpp
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

constexpr int kSheetWidth = 256, kSheetHeight = 128;
constexpr int kCellWidth = 14, kCellHeight = 20, kColumns = kSheetWidth / kCellWidth;
constexpr int kPixelSize = 13;
constexpr int kFirst = 32, kGlyphs = 96, kLegacy = 105;
// The game's menu rows lie 10 pixels apart and its longest text line, 19 characters, fits
// the 160-pixel view: a 6-pixel advance.
constexpr int kStandInPixelSize = 10, kStandInColumns = 16;

void AppendPng(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

bool EncodePng(const Bytes& rgba, Bytes* out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendPng, nullptr);
    png_set_IHDR(png, info, kSheetWidth, kSheetHeight, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    for (int y = 0; y < kSheetHeight; y++) png_write_row(png, rgba.data() + size_t(y) * kSheetWidth * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

struct Cell {
    int x, y, width, height, advance;
};

// Renders the character into its cell's box, clipped to the box; the baseline lies at
// the face's ascender.
void DrawGlyph(FT_Face face, uint32_t character, const Cell& cell, int ascender, int sheetWidth, Bytes* sheet)
{
    FT_UInt index = FT_Get_Char_Index(face, character);
    if (!index || (character >= 127 && character <= 136)) index = FT_Get_Char_Index(face, 0x25AF);
    if (!index || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) return;
    const FT_Bitmap& b = face->glyph->bitmap;
    for (unsigned row = 0; row < b.rows; row++)
        for (unsigned col = 0; col < b.width; col++) {
            const int x = face->glyph->bitmap_left + int(col), y = ascender - face->glyph->bitmap_top + int(row);
            if (x < 0 || y < 0 || x >= cell.width || y >= cell.height) continue;
            uint8_t* texel = &(*sheet)[(size_t(cell.y + y) * size_t(sheetWidth) + size_t(cell.x + x)) * 4];
            texel[3] = b.buffer[row * unsigned(b.pitch) + col];
        }
}

// The face's line metrics at its pixel size.
struct Metrics {
    int ascender, height, advance;
};
Metrics MetricsOf(FT_Face face)
{
    const FT_Size_Metrics& m = face->size->metrics;
    return {int(m.ascender >> 6), int((m.ascender - m.descender) >> 6), int(m.max_advance >> 6)};
}

std::FILE* OpenOutput(const char* path)
{
    std::FILE* out = std::fopen(path, "w");
    if (!out) std::fprintf(stderr, "qv_builtin_font: cannot write %s\n", path);
    return out;
}

// Bytes as a C++ initialiser list, 24 to a line: every `stride`-th byte from `first`.
void WriteBytes(std::FILE* out, const Bytes& bytes, size_t first = 0, size_t stride = 1)
{
    for (size_t i = 0; first + i * stride < bytes.size(); i++)
        std::fprintf(out, "%u,%s", bytes[first + i * stride], i % 24 == 23 ? "\n" : "");
}

// The runtime's two built-in fonts, written as Files/Font/BuiltinFontData.cpp.
int WriteBuiltinFonts(FT_Face face, const char* path)
{
    const Metrics m = MetricsOf(face);
    if (m.height + 2 > kCellHeight || m.advance + 2 > kCellWidth) {
        std::fprintf(stderr, "qv_builtin_font: the face does not fit the cells\n");
        return 1;
    }

    // White texels, clear until a glyph covers them; a glyph's box starts one texel into
    // its cell, so the one-texel border that drawing adds stays clear.
    Bytes sheet(size_t(kSheetWidth) * kSheetHeight * 4, 0);
    for (size_t i = 0; i < sheet.size(); i += 4) sheet[i] = sheet[i + 1] = sheet[i + 2] = 255;
    std::vector<Cell> cells;
    for (int i = 0; i < kLegacy; i++) {
        const Cell cell{(i % kColumns) * kCellWidth + 1, (i / kColumns) * kCellHeight + 1, m.advance, m.height,
                        m.advance};
        DrawGlyph(face, uint32_t(kFirst + i), cell, m.ascender, kSheetWidth, &sheet);
        cells.push_back(cell);
    }
    Bytes png;
    if (!EncodePng(sheet, &png)) {
        std::fprintf(stderr, "qv_builtin_font: PNG encoding failed\n");
        return 1;
    }

    std::FILE* out = OpenOutput(path);
    if (!out) return 1;
    std::fprintf(out, "// Generated by tools/builtin_font from %s at %d pixels; do not edit.\n"
                      "#include \"Files/Font/BuiltinFont.h\"\n\n"
                      "const uint8_t g_BuiltinFontPng[] = {\n",
                 face->family_name, kPixelSize);
    WriteBytes(out, png);
    std::fprintf(out, "};\nconst uint32_t g_BuiltinFontPngSize = %zu;\n\n", png.size());
    std::fprintf(out, "const int16_t g_BuiltinFontGlyphs[96][8] = {\n");
    for (int i = 0; i < kGlyphs; i++) {
        const Cell& c = cells[size_t(i)];
        std::fprintf(out, "    {%d, %d, %d, %d, %d, %d, 0, 0},\n", kFirst + i, c.x, c.y, c.width, c.height, c.advance);
    }
    std::fprintf(out, "};\n\nconst uint8_t g_LegacyFontRects[105][4] = {\n");
    for (const Cell& c : cells) std::fprintf(out, "    {%d, %d, %d, %d},\n", c.x, c.y, c.width, c.height);
    std::fprintf(out, "};\n");
    std::fclose(out);
    return 0;
}

// The rows the printable characters' ink covers, from the highest to the lowest: the
// face's own line adds empty rows above and below them.
Metrics InkOf(FT_Face face)
{
    int top = 0, bottom = 0;
    for (uint32_t c = kFirst + 1; c < kFirst + kGlyphs - 1; c++) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) continue;
        top = std::max(top, face->glyph->bitmap_top);
        bottom = std::min(bottom, face->glyph->bitmap_top - int(face->glyph->bitmap.rows));
    }
    return {top, top - bottom, MetricsOf(face).advance};
}

// The stand-in's font: glyph boxes as high as the ink (the game's texts and menu rows lie
// 10 pixels apart, one line of the face's ink), in cells one texel larger on every side, a
// sheet of coverage bytes, written as tools/standin/FontData.cpp.
int WriteStandInFont(FT_Face face, const char* path)
{
    const Metrics m = InkOf(face);
    const int cellWidth = m.advance + 2, cellHeight = m.height + 2;
    const int sheetWidth = kStandInColumns * cellWidth;
    const int sheetHeight = (kGlyphs + kStandInColumns - 1) / kStandInColumns * cellHeight;
    Bytes sheet(size_t(sheetWidth) * size_t(sheetHeight) * 4, 0);
    std::vector<Cell> cells;
    for (int i = 0; i < kGlyphs; i++) {
        const Cell cell{(i % kStandInColumns) * cellWidth + 1, (i / kStandInColumns) * cellHeight + 1, m.advance,
                        m.height, m.advance};
        DrawGlyph(face, uint32_t(kFirst + i), cell, m.ascender, sheetWidth, &sheet);
        cells.push_back(cell);
    }
    std::FILE* out = OpenOutput(path);
    if (!out) return 1;
    std::fprintf(out, "// Generated by tools/builtin_font --standin from %s at %d pixels; do not edit.\n"
                      "#include \"tools/standin/FontData.h\"\n\nnamespace standin {\n\n"
                      "const int32_t kFontSheetWidth = %d, kFontSheetHeight = %d;\n"
                      "const uint8_t kFontSheet[] = {\n",
                 face->family_name, kStandInPixelSize, sheetWidth, sheetHeight);
    WriteBytes(out, sheet, 3, 4);
    std::fprintf(out, "};\n\nconst int16_t kFontGlyphs[96][6] = {\n");
    for (int i = 0; i < kGlyphs; i++) {
        const Cell& c = cells[size_t(i)];
        std::fprintf(out, "    {%d, %d, %d, %d, %d, %d},\n", kFirst + i, c.x, c.y, c.width, c.height, c.advance);
    }
    std::fprintf(out, "};\n\n} // namespace standin\n");
    std::fclose(out);
    return 0;
}

// The dialogs' glyphs: cells of the advance and the line height, one after another.
int WriteDialogFont(FT_Face face, const char* path)
{
    const Metrics m = MetricsOf(face);
    Bytes sheet(size_t(m.advance) * size_t(m.height) * kGlyphs * 4, 0);
    for (int i = 0; i < kGlyphs; i++) {
        const Cell cell{0, i * m.height, m.advance, m.height, m.advance};
        DrawGlyph(face, i == kGlyphs - 1 ? 0x25AF : uint32_t(kFirst + i), cell, m.ascender, m.advance, &sheet);
    }
    std::FILE* out = OpenOutput(path);
    if (!out) return 1;
    std::fprintf(out, "// Generated by tools/builtin_font --dialog from %s at %d pixels; do not edit.\n"
                      "#include \"Host/Dialog/Sdl/DialogFont.h\"\n\nnamespace Host {\n\n"
                      "const int kDialogGlyphWidth = %d, kDialogGlyphHeight = %d;\n"
                      "const uint8_t kDialogGlyphs[] = {\n",
                 face->family_name, kPixelSize, m.advance, m.height);
    WriteBytes(out, sheet, 3, 4);
    std::fprintf(out, "};\n\n} // namespace Host\n");
    std::fclose(out);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc == 4 ? argv[1] : "";
    const bool standIn = mode == "--standin", dialog = mode == "--dialog";
    if (argc != 3 && !standIn && !dialog) {
        std::fprintf(stderr, "usage: qv_builtin_font [--standin | --dialog] FACE.ttf OUT.cpp\n");
        return 2;
    }
    const char* facePath = argv[argc - 2];
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, facePath, 0, &face) ||
        FT_Set_Pixel_Sizes(face, 0, standIn ? kStandInPixelSize : kPixelSize)) {
        std::fprintf(stderr, "qv_builtin_font: cannot open the face %s\n", facePath);
        return 1;
    }
    const int result = standIn  ? WriteStandInFont(face, argv[argc - 1])
                       : dialog ? WriteDialogFont(face, argv[argc - 1])
                                : WriteBuiltinFonts(face, argv[argc - 1]);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return result;
}
