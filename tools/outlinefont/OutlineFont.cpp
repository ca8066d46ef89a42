// TrueType faces from a description: the tables FreeType needs (head, hhea, maxp, hmtx,
// cmap with a format 4 Unicode map, loca, glyf), and kern and prep when asked for.
#include "tools/outlinefont/OutlineFont.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace outlinefont {

namespace {

// Builds a TrueType file in memory as big-endian bytes. Write lays out the outlines first, because
// loca, hmtx, head, hhea and maxp need offsets and extremes gathered in that loop; it then
// collects the tables by tag, writes the directory and the tables, and patches the whole-file
// checksum last. CharacterMap and Kerning number a glyph as its position in face.glyphs plus one,
// which must match the empty glyph Write puts at index 0. FixtureFace only describes a face; Write
// turns it into bytes.
class Bytes {
public:
    // Keeps the low eight bits, so the wider writers can pass shifted values unmasked.
    void U8(uint32_t v) { m_out.push_back(uint8_t(v)); }
    void U16(uint32_t v)
    {
        U8(v >> 8);
        U8(v);
    }
    void U32(uint32_t v)
    {
        U16(v >> 16);
        U16(v);
    }
    void I16(int32_t v) { U16(uint32_t(v) & 0xFFFF); }
    // Aligns to the start of this buffer: 5 bytes become 8, and 8 stay 8.
    void Pad4()
    {
        while (m_out.size() % 4) U8(0);
    }
    size_t Size() const { return m_out.size(); }
    std::vector<uint8_t>& Out() { return m_out; }

private:
    std::vector<uint8_t> m_out;
};

// The binary-search fields of a table of n entries of the given size.
struct Search {
    uint32_t range, selector, shift;
};
// Finds the largest power of two not above n. Seven entries of 16 bytes give power 4: range 64,
// selector 2, shift 112 - 64 = 48. n must be at least 1, or the shift wraps below zero; the cmap's
// closing segment and the check for kerning before Kerning is called ensure that.
Search SearchFields(uint32_t n, uint32_t entrySize)
{
    uint32_t power = 1, log = 0;
    while (power * 2 <= n) {
        power *= 2;
        log++;
    }
    return {power * entrySize, log, n * entrySize - power * entrySize};
}

// Sums big-endian 32-bit words, wrapping on overflow. Bytes beyond the length count as zero, so an
// unpadded table has the same sum as its padded copy in the file.
uint32_t Checksum(const std::vector<uint8_t>& data, size_t from, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < length; i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; k++) word = word << 8 | (i + k < length ? data[from + i + k] : 0);
        sum += word;
    }
    return sum;
}

struct Box {
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

Box BoxOf(const Glyph& g)
{
    Box b;
    bool first = true;
    for (const Contour& c : g.contours)
        for (const Point& p : c) {
            // Starting from the first point keeps the zero defaults out of the box; otherwise a
            // glyph beginning at x 64 would report xMin 0. Control points count as well, and a
            // glyph without points keeps the zeros.
            if (first) {
                b = {p.x, p.y, p.x, p.y};
                first = false;
            }
            b.xMin = std::min(b.xMin, p.x);
            b.yMin = std::min(b.yMin, p.y);
            b.xMax = std::max(b.xMax, p.x);
            b.yMax = std::max(b.yMax, p.y);
        }
    return b;
}

void WriteGlyph(Bytes& glyf, const Glyph& g)
{
    // Writing nothing leaves two equal loca offsets, which is how the format marks a glyph without
    // an outline.
    if (g.contours.empty()) return;
    const Box b = BoxOf(g);
    glyf.I16(int32_t(g.contours.size()));
    glyf.I16(b.xMin);
    glyf.I16(b.yMin);
    glyf.I16(b.xMax);
    glyf.I16(b.yMax);
    uint32_t end = 0;
    for (const Contour& c : g.contours) {
        end += uint32_t(c.size());
        // The index of the contour's last point, counted through the whole glyph: contours of 12
        // and 4 points give 11 and 15.
        glyf.U16(end - 1);
    }
    glyf.U16(0); // no instructions
    // Only the on-curve bit is ever set, so a reader expects one flag per point and a full
    // two-byte delta for each coordinate, even when the delta is zero.
    for (const Contour& c : g.contours)
        for (const Point& p : c) glyf.U8(p.onCurve ? 1 : 0);
    // Coordinates as 16-bit deltas from the previous point.
    int32_t last = 0;
    // The previous point carries over between contours: a hole's first point is relative to the
    // outer contour's last one.
    for (const Contour& c : g.contours)
        for (const Point& p : c) {
            glyf.I16(p.x - last);
            last = p.x;
        }
    last = 0;
    for (const Contour& c : g.contours)
        for (const Point& p : c) {
            glyf.I16(p.y - last);
            last = p.y;
        }
    glyf.Pad4();
}

Bytes CharacterMap(const Face& face)
{
    // Runs where both the character and the glyph index go up by one share a segment.
    std::map<uint16_t, uint16_t> glyphOf;
    // If a character occurs twice, the later glyph wins.
    for (size_t i = 0; i < face.glyphs.size(); i++) glyphOf[face.glyphs[i].character] = uint16_t(i + 1);
    struct Segment {
        uint16_t start, end, glyph;
    };
    std::vector<Segment> segments;
    for (const auto& [character, glyph] : glyphOf) {
        // This code is kept for the closing segment that format 4 requires.
        if (character == 0xFFFF) continue;
        // Characters 65, 66 and 68 with glyphs 1, 2 and 3 make two segments, 65 to 66 and 68
        // alone, because one delta must serve a whole segment.
        if (!segments.empty() && segments.back().end + 1 == character &&
            segments.back().glyph + (segments.back().end - segments.back().start) + 1 == glyph)
            segments.back().end = character;
        else
            segments.push_back({character, character, glyph});
    }
    segments.push_back({0xFFFF, 0xFFFF, 0}); // maps to glyph 0 with delta 1
    const uint32_t count = uint32_t(segments.size());
    const Search s = SearchFields(count, 2);

    Bytes cmap;
    cmap.U16(0);
    cmap.U16(1);
    cmap.U16(3); // Windows, Unicode BMP
    cmap.U16(1);
    cmap.U32(12);
    cmap.U16(4);
    // 14 bytes of fields, 2 of padding between the end and start codes, and four 2-byte arrays:
    // two segments take 32 bytes.
    cmap.U16(16 + 8 * count);
    cmap.U16(0);
    cmap.U16(2 * count);
    cmap.U16(s.range);
    cmap.U16(s.selector);
    cmap.U16(s.shift);
    for (const Segment& g : segments) cmap.U16(g.end);
    cmap.U16(0);
    for (const Segment& g : segments) cmap.U16(g.start);
    // The reader adds the delta modulo 65536. For a segment starting at character 32 with glyph 1
    // it is 65505, and character 65 gives 65570 - 65536 = 34.
    for (const Segment& g : segments) cmap.U16(g.start == 0xFFFF ? 1 : uint32_t(g.glyph - g.start) & 0xFFFF);
    // A zero range offset tells the reader to use the delta alone, so no glyph array follows.
    for (size_t i = 0; i < segments.size(); i++) cmap.U16(0);
    return cmap;
}

Bytes Kerning(const Face& face)
{
    std::map<uint16_t, uint16_t> glyphOf;
    for (size_t i = 0; i < face.glyphs.size(); i++) glyphOf[face.glyphs[i].character] = uint16_t(i + 1);
    std::map<uint32_t, int16_t> pairs; // sorted by left glyph, then right glyph
    // With the left glyph in the high half, the map's order is the order a binary search needs,
    // and U32 writes left before right. A repeated pair keeps its last amount.
    for (const KerningPair& k : face.kerning)
        pairs[uint32_t(glyphOf[k.left]) << 16 | glyphOf[k.right]] = k.amount;
    const uint32_t n = uint32_t(pairs.size());
    const Search s = SearchFields(n, 6);
    Bytes kern;
    kern.U16(0);
    kern.U16(1);
    kern.U16(0);
    // The subtable's length leaves out the 4-byte table header before it: three pairs give 14 + 18
    // = 32.
    kern.U16(14 + 6 * n);
    kern.U16(1); // horizontal, format 0
    kern.U16(n);
    kern.U16(s.range);
    kern.U16(s.selector);
    kern.U16(s.shift);
    for (const auto& [key, amount] : pairs) {
        kern.U32(key);
        kern.I16(amount);
    }
    return kern;
}

} // namespace

std::vector<uint8_t> Write(const Face& face)
{
    std::vector<Glyph> glyphs = {Glyph{0, uint16_t(face.unitsPerEm / 2), {}}};
    glyphs.insert(glyphs.end(), face.glyphs.begin(), face.glyphs.end());
    const uint32_t numGlyphs = uint32_t(glyphs.size());

    Bytes glyf, loca, hmtx;
    Box all;
    uint32_t maxPoints = 0, maxContours = 0, maxAdvance = 0;
    for (const Glyph& g : glyphs) {
        // Taken before the glyph is written; with the closing offset after the loop, each glyph's
        // length is the next offset minus its own.
        loca.U32(uint32_t(glyf.Size()));
        WriteGlyph(glyf, g);
        const Box b = BoxOf(g);
        all = {std::min(all.xMin, b.xMin), std::min(all.yMin, b.yMin), std::max(all.xMax, b.xMax),
               std::max(all.yMax, b.yMax)};
        uint32_t points = 0;
        for (const Contour& c : g.contours) points += uint32_t(c.size());
        maxPoints = std::max(maxPoints, points);
        maxContours = std::max(maxContours, uint32_t(g.contours.size()));
        maxAdvance = std::max<uint32_t>(maxAdvance, g.advance);
        hmtx.U16(g.advance);
        // The bearing equals xMin, so the outline is not shifted, and all.xMax can serve as the
        // largest extent in hhea.
        hmtx.I16(g.contours.empty() ? 0 : b.xMin);
    }
    loca.U32(uint32_t(glyf.Size()));

    Bytes head;
    head.U32(0x00010000);
    head.U32(0x00010000);
    head.U32(0); // checksum adjustment, set last
    head.U32(0x5F0F3CF5);
    head.U16(0x000B);
    head.U16(face.unitsPerEm);
    for (int i = 0; i < 4; i++) head.U32(0); // created, modified
    head.I16(all.xMin);
    head.I16(all.yMin);
    head.I16(all.xMax);
    head.I16(all.yMax);
    head.U16(0);
    head.U16(8);
    head.I16(2);
    head.I16(1); // long loca offsets
    head.I16(0);

    Bytes hhea;
    hhea.U32(0x00010000);
    hhea.I16(face.ascender);
    hhea.I16(face.descender);
    hhea.I16(face.lineGap);
    hhea.U16(maxAdvance);
    hhea.I16(0);
    hhea.I16(0);
    hhea.I16(all.xMax);
    hhea.I16(1);
    for (int i = 0; i < 7; i++) hhea.I16(0);
    // Every glyph has its own advance and bearing in hmtx, so this count is the full glyph count.
    hhea.U16(numGlyphs);

    Bytes maxp;
    maxp.U32(0x00010000);
    maxp.U16(numGlyphs);
    maxp.U16(maxPoints);
    maxp.U16(maxContours);
    maxp.U16(0);
    maxp.U16(0);
    maxp.U16(2);
    for (int i = 0; i < 4; i++) maxp.U16(0);
    maxp.U16(16); // stack elements
    for (int i = 0; i < 3; i++) maxp.U16(0);

    // The directory must be in ascending tag order, which the map supplies. Both loops below walk
    // it alike, so the offsets match the tables' places.
    std::map<std::string, Bytes> tables;
    tables["head"] = std::move(head);
    tables["hhea"] = std::move(hhea);
    tables["maxp"] = std::move(maxp);
    tables["hmtx"] = std::move(hmtx);
    tables["cmap"] = CharacterMap(face);
    tables["loca"] = std::move(loca);
    tables["glyf"] = std::move(glyf);
    if (!face.kerning.empty()) tables["kern"] = Kerning(face);
    if (face.controlProgram) tables["prep"].U8(0x00); // SVTCA[y]: changes nothing

    const uint32_t count = uint32_t(tables.size());
    const Search s = SearchFields(count, 16);
    Bytes font;
    font.U32(0x00010000);
    font.U16(count);
    font.U16(s.range);
    font.U16(s.selector);
    font.U16(s.shift);
    uint32_t offset = 12 + 16 * count;
    size_t headAt = 0;
    for (auto& [tag, table] : tables) {
        for (char c : tag) font.U8(uint8_t(c));
        font.U32(Checksum(table.Out(), 0, table.Size()));
        font.U32(offset);
        font.U32(uint32_t(table.Size()));
        if (tag == "head") headAt = offset;
        // Rounds up as Pad4 does: a one-byte prep moves the offset by 4, while its directory entry
        // still says 1.
        offset += uint32_t((table.Size() + 3) / 4 * 4);
    }
    for (auto& [tag, table] : tables) {
        font.Out().insert(font.Out().end(), table.Out().begin(), table.Out().end());
        font.Pad4();
    }
    // Summed while the field in head is still zero; once the adjustment is stored, the whole file
    // sums to 0xB1B0AFBA.
    const uint32_t adjustment = 0xB1B0AFBA - Checksum(font.Out(), 0, font.Size());
    for (int k = 0; k < 4; k++) font.Out()[headAt + 8 + size_t(k)] = uint8_t(adjustment >> (24 - 8 * k));
    return std::move(font.Out());
}

Face FixtureFace()
{
    constexpr int16_t px = kFixturePixel;
    Face face;
    // Consecutive characters get consecutive glyphs, so the printable range fits one cmap segment.
    for (int c = 32; c <= 126; c++) {
        // For 'A' (65) the advance is 6 pixels or 384 units, the left edge 64, the right edge 320
        // and the top 640.
        Glyph g{uint16_t(c), uint16_t(FixtureAdvance(c) * px), {}};
        const int16_t left = px, right = int16_t((FixtureAdvance(c) - 1) * px), top = int16_t(FixtureTop(c) * px);
        const int16_t bottom = std::strchr("gjpqy", c) ? int16_t(-3 * px) : int16_t(0);
        const bool holed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
        if (c == ' ') {
        } else if (c == '/') {
            g.contours = {{{left, bottom}, {right, top}, {right, bottom}}};
        } else if (!holed) {
            g.contours = {{{left, bottom}, {left, top}, {right, top}, {right, bottom}}};
        } else {
            // Corners rounded by half a pixel through their control points.
            const int16_t r = px / 2;
            // Each corner is a control point between two on-curve points 32 units away; the last
            // one curves back to the first point.
            g.contours = {{{left, int16_t(bottom + r)},
                           {left, int16_t(top - r)},
                           {left, top, false},
                           {int16_t(left + r), top},
                           {int16_t(right - r), top},
                           {right, top, false},
                           {right, int16_t(top - r)},
                           {right, int16_t(bottom + r)},
                           {right, bottom, false},
                           {int16_t(right - r), bottom},
                           {int16_t(left + r), bottom},
                           {left, bottom, false}}};
            // The hole runs the opposite way round to the outer contour, so it stays unfilled. For
            // '0', 3 pixels wide and 5 high, it is 1 by 3 pixels.
            if (right - left > 2 * px && top - bottom > 2 * px)
                g.contours.push_back({{int16_t(left + px), int16_t(bottom + px)},
                                      {int16_t(right - px), int16_t(bottom + px)},
                                      {int16_t(right - px), int16_t(top - px)},
                                      {int16_t(left + px), int16_t(top - px)}});
        }
        face.glyphs.push_back(std::move(g));
    }
    face.kerning = {{'A', 'V', -64}, {'V', 'A', -128}, {'T', 'o', -64}};
    return face;
}

} // namespace outlinefont
