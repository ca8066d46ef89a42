// The vector data format read word by word, every count, index, run and length checked
// against the bytes; the textures of gradients and bitmaps made at load; the run-length
// masks; and the sprite's size, box and frames taken from the data.
#include "Files/Sprite/SpriteVector.h"

#include "Files/Code/Conversion.h"
#include "Files/Debug/Console.h"
#include "Files/Graphics/Image.h"
#include "Files/Graphics/Texture.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Support/Stream.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// The data stores frame boxes and object bounds in twentieths of a unit, so a stored 400 becomes
// 20. ReadFrames applies this factor; shape bounds, mesh points and matrices stay as read.
constexpr float kTwip = 0.05f;

// A cursor over bytes it does not own. Each read checks what is left before it moves, so m_pos
// never passes m_size and the unsigned m_size - m_pos cannot wrap. Pointers handed out by Bytes
// stay valid only as long as the caller's buffer does.
class Reader {
public:
    Reader(const uint8_t* bytes, uint32_t size) : m_bytes(bytes), m_size(size) {}

    // Keeps only the first message, so an outer caller that fails again on the way out cannot hide
    // the place where reading first went wrong. It returns false so that a check can end in
    // "return Fail(...)" or "|| Fail(...)".
    bool Fail(const char* what)
    {
        if (!m_error) m_error = what;
        return false;
    }
    const char* Error() const { return m_error; }
    uint32_t Position() const { return m_pos; }

    // Puts the word together byte by byte, lowest first, so neither the alignment of the buffer
    // nor the byte order of the machine matters: bytes 01 02 00 00 give 513. On failure neither
    // *out nor the position changes.
    bool Word(uint32_t* out, const char* what)
    {
        if (m_size - m_pos < 4) return Fail(what);
        const uint8_t* p = m_bytes + m_pos;
        *out = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        m_pos += 4;
        return true;
    }
    bool Int(int32_t* out, const char* what)
    {
        uint32_t w = 0;
        if (!Word(&w, what)) return false;
        *out = int32_t(w);
        return true;
    }
    // Copies the bit pattern instead of converting the number. Any pattern is accepted, so
    // infinities and NaN pass through to the caller.
    bool Float(float* out, const char* what)
    {
        uint32_t w = 0;
        if (!Word(&w, what)) return false;
        std::memcpy(out, &w, 4);
        return true;
    }
    // `count` records of `words` words each fit in what is left.
    bool Fits(uint64_t count, uint64_t words, const char* what)
    {
        // Consumes nothing; it only compares whole words. With 11 bytes left, two words fit and a
        // third does not. The 64-bit product keeps a large 32-bit count from wrapping to a small
        // one.
        return count * words <= (m_size - m_pos) / 4 || Fail(what);
    }
    // The count is checked before the resize, so a damaged count cannot ask for more memory than
    // the data could fill. After that check the single reads cannot run short, which is why their
    // results are ignored.
    bool Floats(std::vector<float>* out, uint32_t count, const char* what)
    {
        if (!Fits(count, 1, what)) return false;
        out->resize(count);
        for (float& f : *out) Float(&f, what);
        return true;
    }
    // 16-bit values, each in the low half of a word.
    bool Shorts(std::vector<uint16_t>* out, uint64_t count, const char* what)
    {
        if (!Fits(count, 1, what)) return false;
        out->resize(size_t(count));
        for (uint16_t& v : *out) {
            uint32_t w = 0;
            Word(&w, what);
            v = uint16_t(w);
        }
        return true;
    }
    // The cast cannot lose anything: once Fits has passed, the byte count is no larger than the
    // 32-bit remainder.
    bool Skip(uint64_t words, const char* what)
    {
        if (!Fits(words, 1, what)) return false;
        m_pos += uint32_t(words * 4);
        return true;
    }
    // `length` bytes padded to a word.
    bool Bytes(uint32_t length, const uint8_t** at, const char* what)
    {
        // Rounds up to a multiple of four: 5 becomes 8, 8 stays 8 and 0 stays 0. The sum is made
        // in 64 bits because a length near the 32-bit limit would otherwise wrap to a tiny one and
        // pass the check. Padding also keeps the position on a word boundary.
        const uint64_t padded = (uint64_t(length) + 3) / 4 * 4;
        if (padded > m_size - m_pos) return Fail(what);
        *at = m_bytes + m_pos;
        m_pos += uint32_t(padded);
        return true;
    }
    // Takes nine words but uses six: the first three go to elements 0, 4 and 12, the next three to
    // 1, 5 and 13. The last three are read only to move the position past them. The ones on the
    // diagonal leave the third and fourth coordinates unchanged.
    bool Matrix(Matrix44* m, const char* what)
    {
        float v[9] = {};
        if (!Fits(9, 1, what)) return false;
        for (float& f : v) Float(&f, what);
        std::memset(m, 0, sizeof *m);
        m->m[0] = v[0];
        m->m[4] = v[1];
        m->m[12] = v[2];
        m->m[1] = v[3];
        m->m[5] = v[4];
        m->m[13] = v[5];
        m->m[10] = m->m[15] = 1;
        return true;
    }

private:
    const uint8_t* m_bytes;
    uint32_t m_size;
    uint32_t m_pos = 0;
    const char* m_error = nullptr;
};

// An empty list passes whatever the limit, even 0, while a list with entries fails against a limit
// of 0. Absent arrays therefore need no special case in ReadMesh.
bool IndicesBelow(const std::vector<uint16_t>& indices, size_t limit)
{
    return std::all_of(indices.begin(), indices.end(), [limit](uint16_t i) { return i < limit; });
}

// Reads one fill, whose length depends on its type. The list in before holds only definitions
// already read, so a bitmap fill can be tied only to a bitmap that stands earlier in the data.
bool ReadFill(Reader& r, int32_t version, const std::vector<VectorDefinition>& before, VectorFillStyle* fill)
{
    if (!r.Int(&fill->type, "fill style")) return false;
    switch (fill->type) {
    case VECTOR_FILL_SOLID: return r.Word(&fill->colour, "solid fill");
    case VECTOR_FILL_GRADIENT: {
        uint32_t stops = 0;
        // The reads are chained in data order and stop at the first failure. The page entry exists
        // only from version 8 on; for older data the field keeps its initial value. The stops are
        // checked at two words each before the list is sized.
        if (!r.Int(&fill->kind, "gradient") || (version >= 8 && !r.Int(&fill->pageEntry, "gradient")) ||
            !r.Matrix(&fill->matrix, "gradient matrix") || !r.Word(&stops, "gradient") ||
            !r.Fits(stops, 2, "gradient stops"))
            return false;
        fill->stops.resize(stops);
        for (VectorGradientStop& s : fill->stops) {
            r.Int(&s.ratio, "gradient stops");
            r.Word(&s.colour, "gradient stops");
        }
        return true;
    }
    case VECTOR_FILL_BITMAP:
        if (!r.Int(&fill->kind, "bitmap fill") || !r.Int(&fill->bitmapId, "bitmap fill") ||
            !r.Matrix(&fill->matrix, "bitmap fill matrix"))
            return false;
        // The search does not stop at a match, so if several bitmaps share the id the last one
        // wins. If none matches, bitmapDefinition keeps its initial value and the fill is still
        // accepted.
        for (size_t i = 0; i < before.size(); i++)
            if (before[i].type == VECTOR_DEFINITION_BITMAP && before[i].id == fill->bitmapId)
                fill->bitmapDefinition = int32_t(i);
        return true;
    // An unknown type is stored as 0 and takes no further words, so reading goes on with the word
    // right after the type.
    default: fill->type = 0; return true;
    }
}

// Reads one mesh: first the block of counts, then the arrays in a fixed order. The fills and lines
// of the subshape must be complete before this runs, because the style indices are checked against
// them.
bool ReadMesh(Reader& r, int32_t version, const VectorSubshape& subshape, VectorMesh* mesh)
{
    uint32_t c[12] = {};
    // Later versions add counts at the end of the block: version 4 has 8 words, version 5 adds
    // c[8] and c[9], version 6 adds c[10] and c[11]. Counts that are not present stay 0 from the
    // initialiser, and their arrays are then read as empty.
    const int32_t countWords = version >= 6 ? 12 : version >= 5 ? 10 : 8;
    if (!r.Fits(uint64_t(countWords), 1, "mesh")) return false;
    for (int32_t i = 0; i < countWords; i++) r.Word(&c[i], "mesh");
    mesh->fillStyle = int32_t(c[1]);
    mesh->lineStyle = int32_t(c[2]);
    const uint32_t points = c[3], edges = c[4], triangles = c[5], linePoints = c[6], lineTriangles = c[7];
    const uint32_t fringeEdges = c[8], fringeOffsets = c[9], lineFringeEdges = c[10], lineFringeOffsets = c[11];
    // One check covers all nine arrays. Four points, four edges and two triangles alone need 8 + 8
    // + 6 = 22 words. Once the sum fits, none of the reads below can run short, and the 32-bit
    // doublings such as 2 * points cannot wrap.
    const uint64_t words = 2ull * points + 2ull * edges + 3ull * triangles + 2ull * linePoints + 3ull * lineTriangles +
                           2ull * fringeEdges + 2ull * fringeOffsets + 2ull * lineFringeEdges + 2ull * lineFringeOffsets;
    if (!r.Fits(words, 1, "mesh arrays")) return false;
    r.Floats(&mesh->fillPoints, 2 * points, "mesh");
    // The edges are not kept, but they must be stepped over to reach the triangles.
    r.Skip(2ull * edges, "mesh");
    r.Shorts(&mesh->fillTriangles, 3ull * triangles, "mesh");
    r.Floats(&mesh->linePoints, 2 * linePoints, "mesh");
    r.Shorts(&mesh->lineTriangles, 3ull * lineTriangles, "mesh");
    r.Shorts(&mesh->fillFringeEdges, 2ull * fringeEdges, "mesh");
    r.Floats(&mesh->fillFringeOffsets, 2 * fringeOffsets, "mesh");
    r.Shorts(&mesh->lineFringeEdges, 2ull * lineFringeEdges, "mesh");
    r.Floats(&mesh->lineFringeOffsets, 2 * lineFringeOffsets, "mesh");
    // A negative style passes unchecked; any other must name an entry of the subshape's own lists.
    if (mesh->fillStyle >= 0 && size_t(mesh->fillStyle) >= subshape.fills.size()) return r.Fail("mesh fill style");
    if (mesh->lineStyle >= 0 && size_t(mesh->lineStyle) >= subshape.lines.size()) return r.Fail("mesh line style");
    if (!IndicesBelow(mesh->fillTriangles, points) || !IndicesBelow(mesh->lineTriangles, linePoints))
        return r.Fail("mesh triangle index");
    // A fringe index has to be valid in both the point list and the offset list, so the smaller
    // count is the limit. With 10 points and 6 offsets the highest index allowed is 5, and without
    // offsets there may be no fringe edges.
    if (!IndicesBelow(mesh->fillFringeEdges, std::min(points, fringeOffsets)) ||
        !IndicesBelow(mesh->lineFringeEdges, std::min(linePoints, lineFringeOffsets)))
        return r.Fail("mesh fringe index");
    return true;
}

bool ReadShape(Reader& r, int32_t version, const std::vector<VectorDefinition>& before, VectorDefinition* shape)
{
    uint32_t subshapes = 0;
    for (int32_t& b : shape->bounds)
        if (!r.Int(&b, "shape bounds")) return false;
    // A subshape takes at least its three count words, which bounds the count before the list is
    // sized.
    if (!r.Word(&subshapes, "shape") || !r.Fits(subshapes, 3, "subshape count")) return false;
    shape->subshapes.resize(subshapes);
    for (VectorSubshape& sub : shape->subshapes) {
        uint32_t fills = 0, lines = 0, meshes = 0;
        // The least these lists can take: one word for a fill, one for a line and eight for a
        // mesh. Two fills, one line and one mesh need at least 11 words. Passing does not prove
        // that the lists fit, since gradient and bitmap fills are longer.
        if (!r.Word(&fills, "subshape") || !r.Word(&lines, "subshape") || !r.Word(&meshes, "subshape") ||
            !r.Fits(uint64_t(fills) + lines + 8ull * meshes, 1, "subshape counts"))
            return false;
        sub.fills.resize(fills);
        for (VectorFillStyle& fill : sub.fills)
            if (!ReadFill(r, version, before, &fill)) return false;
        sub.lines.resize(lines);
        for (uint32_t& line : sub.lines)
            if (!r.Word(&line, "line style")) return false;
        // The mesh count is checked again because the fills may have used up words that the first
        // check still counted as free.
        if (!r.Fits(8ull * meshes, 1, "mesh count")) return false;
        sub.meshes.resize(meshes);
        for (VectorMesh& mesh : sub.meshes)
            if (!ReadMesh(r, version, sub, &mesh)) return false;
    }
    return true;
}

// Reads a bitmap's header and notes where its bytes lie, without copying or decoding them. For the
// raw pixel formats it proves here that each later access by BitmapTexture stays inside the data.
bool ReadBitmap(Reader& r, int32_t version, VectorDefinition* bitmap)
{
    if (!r.Int(&bitmap->format, "bitmap") || !r.Int(&bitmap->width, "bitmap") || !r.Int(&bitmap->height, "bitmap"))
        return false;
    // From version 8 on the record ends with a page entry, and no pixel bytes follow it.
    if (version >= 8) return r.Int(&bitmap->pageEntry, "bitmap");
    if (!r.Word(&bitmap->imageLength, "bitmap") || !r.Word(&bitmap->alphaLength, "bitmap") ||
        !r.Word(&bitmap->tableLength, "bitmap"))
        return false;
    // The three blocks lie back to back and are padded once as a whole: lengths of 5, 2 and 1 take
    // 8 bytes. Their sum is made in 64 bits and held to the 32-bit range before the cast.
    const uint64_t total = uint64_t(bitmap->imageLength) + bitmap->alphaLength + bitmap->tableLength;
    const uint8_t* at = nullptr;
    if (total > 0xFFFFFFFFull || !r.Bytes(uint32_t(total), &at, "bitmap bytes")) return r.Fail("bitmap bytes");
    bitmap->image = at;
    bitmap->alpha = at + bitmap->imageLength;
    bitmap->table = bitmap->alpha + bitmap->alphaLength;
    // Negative sizes count as 0 and so pass the checks below; BitmapTexture later gives such a
    // bitmap no texture. Even the largest sizes, multiplied together and by four, stay just below
    // the 64-bit limit.
    const uint64_t w = uint64_t(std::max(bitmap->width, 0)), h = uint64_t(std::max(bitmap->height, 0));
    switch (bitmap->format) {
    case 5:
    case 8: {
        // Rows of one-byte indices are padded to a multiple of four. A bitmap 5 wide and 3 high
        // has rows of 8 bytes and needs 24.
        if ((w + 3) / 4 * 4 * h > bitmap->imageLength) return r.Fail("bitmap pixels");
        // A colour takes four bytes and a partial one at the end does not count: a table of 10
        // bytes has 2 entries. Checking each pixel here lets BitmapTexture look colours up without
        // a test.
        const uint32_t entries = bitmap->tableLength / 4;
        // Rows of no columns hold nothing to check, however many there are.
        for (uint64_t y = 0; w > 0 && y < h; y++)
            for (uint64_t x = 0; x < w; x++)
                if (bitmap->image[y * ((w + 3) / 4 * 4) + x] >= entries) return r.Fail("bitmap colour index");
        return true;
    }
    case 6:
    case 7:
    case 9: return w * h * 4 <= bitmap->imageLength || r.Fail("bitmap pixels");
    default: return true;
    }
}

// Reads the frames and their objects. It must run after the definitions, since object indices are
// checked against that list. The number of masks goes back to Vector_Parse, which reads them next.
bool ReadFrames(Reader& r, VectorParse* out, uint32_t* maskCount)
{
    SpriteVectorData& data = out->data;
    uint32_t skipped = 0, frames = 0;
    if (!r.Word(&skipped, "frame list") || !r.Word(&frames, "frame list") || !r.Float(&data.left, "frame list") ||
        !r.Float(&data.right, "frame list") || !r.Float(&data.top, "frame list") ||
        !r.Float(&data.bottom, "frame list") || !r.Word(maskCount, "frame list") ||
        !r.Int(&out->width, "frame list") || !r.Int(&out->height, "frame list") || !r.Fits(frames, 5, "frame count"))
        return false;
    data.left *= kTwip, data.right *= kTwip, data.top *= kTwip, data.bottom *= kTwip;
    data.frames.resize(frames);
    for (VectorFrame& frame : data.frames) {
        uint32_t objects = 0;
        // An object takes 25 words: twelve integers, its bounds and the nine words of its matrix.
        // With that checked, the reads inside the object loop cannot run short and their results
        // are ignored.
        if (!r.Word(&objects, "frame") || !r.Float(&frame.left, "frame") || !r.Float(&frame.right, "frame") ||
            !r.Float(&frame.top, "frame") || !r.Float(&frame.bottom, "frame") || !r.Fits(objects, 25, "object count"))
            return false;
        frame.left *= kTwip, frame.right *= kTwip, frame.top *= kTwip, frame.bottom *= kTwip;
        frame.objects.resize(objects);
        for (VectorObject& o : frame.objects) {
            int32_t w[12] = {};
            for (int32_t& v : w) r.Int(&v, "object");
            o.presence = w[0];
            o.definition = w[1];
            o.depth = w[2];
            o.clipDepth = w[3];
            // Words 4 to 7 hold the multipliers and 8 to 11 the offsets, with the first and third
            // of each group swapped on the way in: words a, b, c, d are stored as c, b, a, d.
            const int32_t multiply[4] = {w[6], w[5], w[4], w[7]}, offset[4] = {w[10], w[9], w[8], w[11]};
            // The same as the offsets, but with the first element held at 0.
            const int32_t fringe[4] = {0, w[9], w[8], w[11]};
            std::memcpy(o.multiply, multiply, sizeof multiply);
            std::memcpy(o.offset, offset, sizeof offset);
            std::memcpy(o.fringeOffset, fringe, sizeof fringe);
            for (float& b : o.bounds) {
                r.Float(&b, "object");
                b *= kTwip;
            }
            r.Matrix(&o.matrix, "object");
            // An object whose presence is 0 may carry any definition index, so code that uses the
            // index has to look at presence first.
            if (o.presence != 0 && (o.definition < 0 || size_t(o.definition) >= data.definitions.size()))
                return r.Fail("object definition index");
        }
    }
    return true;
}

// One run-length mask of width x height; its runs are cut at the mask's end.
std::vector<uint8_t> ExpandMask(const uint8_t* runs, uint32_t length, int32_t width, int32_t height)
{
    // The sizes must not be negative, since the cast would turn them into huge ones. Vector_Parse
    // rejects such sizes before it calls this.
    const size_t size = size_t(width) * size_t(height);
    std::vector<uint8_t> mask(size, 0);
    size_t at = 0;
    for (uint32_t i = 0; i < length && at < size; i++) {
        // The low seven bits hold the run length less one and the top bit its value. 0x83 gives
        // four pixels of 1 and 0x05 gives six pixels of 0.
        const size_t run = std::min(size_t(runs[i] & 0x7F) + 1, size - at);
        std::memset(mask.data() + at, runs[i] >> 7, run);
        at += run;
    }
    return mask;
}

int32_t Byte(uint32_t colour, int32_t k) { return int32_t(colour >> (8 * k) & 0xFF); }

// Red-first pixels from 0xAARRGGBB words.
void PutPixel(uint8_t* out, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

// Turns a gradient into a texture that can be sampled. Kind 0 becomes a strip of 256 texels, one
// for each ratio; kind 1 becomes a 64 by 64 disc. Other kinds get no texture and return -1.
int32_t GradientTexture(const VectorFillStyle& fill)
{
    if (fill.kind == 0) {
        std::vector<uint8_t> texels(256 * 4);
        for (int32_t i = 0; i < 256; i++) {
            const uint32_t c = Vector_GradientColour(fill.stops, i);
            PutPixel(&texels[size_t(i) * 4], uint8_t(Byte(c, 0)), uint8_t(Byte(c, 1)), uint8_t(Byte(c, 2)),
                     uint8_t(Byte(c, 3)));
        }
        return Texture_CreateFromPixels(256, 1, texels.data(), uint32_t(texels.size()));
    }
    if (fill.kind != 1) return -1;
    std::vector<uint8_t> texels(64 * 64 * 4);
    for (int32_t j = 0; j < 64; j++)
        for (int32_t i = 0; i < 64; i++) {
            // The centre is texel (31, 31), and 31 texels out stand for ratio 255. A distance of
            // 15 gives 123. The corner (63, 63) is about 45 away and gives 372, which
            // Vector_GradientColour clamps to 255, so the last colour fills the corners.
            const double d = std::sqrt(double((i - 31) * (i - 31) + (j - 31) * (j - 31)));
            const uint32_t c = Vector_GradientColour(fill.stops, int32_t(d / 31 * 255));
            PutPixel(&texels[size_t(j * 64 + i) * 4], uint8_t(Byte(c, 0)), uint8_t(Byte(c, 1)), uint8_t(Byte(c, 2)),
                     uint8_t(Byte(c, 3)));
        }
    return Texture_CreateFromPixels(64, 64, texels.data(), uint32_t(texels.size()));
}

// Decoded pixels into a texture; the decoder's block is freed here.
int32_t FromDecoded(uint8_t* pixels, int32_t width, int32_t height, VectorDefinition* bitmap, bool png)
{
    if (!pixels) return -1;
    bitmap->pixelWidth = width;
    bitmap->pixelHeight = height;
    const int32_t id = Texture_CreateFromPixels(width, height, pixels, uint32_t(width) * uint32_t(height) * 4);
    // The block can go only after the texture call has read it. PNG pixels are released through
    // their decoder, the others as a plain memory block.
    if (png) Image_FreePngDecoder();
    else Memory_Free(pixels);
    return id;
}

// Makes the texture for one bitmap according to its format, or returns -1 if that cannot be done.
// The image, alpha and table pointers still point into the parsed bytes, so those must be alive.
int32_t BitmapTexture(VectorDefinition* bitmap, const uint8_t* blob, uint32_t blobLength)
{
    int32_t width = 0, height = 0;
    const uint8_t* image = bitmap->image;
    const uint32_t length = bitmap->imageLength;
    switch (bitmap->format) {
    case 0: {
        // This format's image is decoded together with the header blob, which is put in front of
        // it so that the decoder gets one continuous stream.
        std::vector<uint8_t> joined(blob, blob + blobLength);
        joined.insert(joined.end(), image, image + length);
        return FromDecoded(Image_DecodeJpeg(joined.data(), uint32_t(joined.size()), &width, &height), width, height,
                           bitmap, false);
    }
    case 1: return FromDecoded(Image_DecodeJpeg(image, length, &width, &height), width, height, bitmap, false);
    case 2: {
        uint8_t* pixels = Image_DecodeJpeg(image, length, &width, &height);
        if (!pixels) return -1;
        const int64_t count = int64_t(width) * height;
        CStream packed;
        packed.Attach(bitmap->alpha, bitmap->alphaLength);
        CStream alpha;
        // The alpha block is unpacked separately, one byte for each pixel, and byte i goes to
        // pixels[i * 4 + 3]. If unpacking fails, the decoded alpha stays; if it gives too few
        // bytes, only the first n pixels change.
        if (Stream_Inflate(&packed, &alpha, count) == 0) {
            const int64_t n = std::min(count, alpha.GetSize());
            for (int64_t i = 0; i < n; i++) pixels[i * 4 + 3] = alpha.GetBuffer()[i];
        }
        return FromDecoded(pixels, width, height, bitmap, false);
    }
    case 3: return FromDecoded(Image_DecodePng(image, length, &width, &height, false), width, height, bitmap, true);
    case 4: return FromDecoded(Image_DecodeGif(image, length, &width, &height), width, height, bitmap, false);
    case 5:
    case 6:
    case 7:
    case 8:
    case 9: {
        width = bitmap->width, height = bitmap->height;
        if (width <= 0 || height <= 0) return -1;
        const bool mapped = bitmap->format == 5 || bitmap->format == 8;
        const size_t stride = (size_t(width) + 3) / 4 * 4;
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        for (size_t y = 0; y < size_t(height); y++)
            for (size_t x = 0; x < size_t(width); x++) {
                // Indexed rows use the padded stride, direct pixels the plain width. At width 5,
                // pixel (2, 1) is index byte 8 + 2 = 10 in the first case and starts at byte (5 +
                // 2) * 4 = 28 in the second.
                const uint8_t* c = mapped ? bitmap->table + size_t(image[y * stride + x]) * 4
                                          : image + (y * size_t(width) + x) * 4;
                PutPixel(&pixels[(y * size_t(width) + x) * 4], c[0], c[1], c[2], c[3]);
            }
        bitmap->pixelWidth = width;
        bitmap->pixelHeight = height;
        return Texture_CreateFromPixels(width, height, pixels.data(), uint32_t(pixels.size()));
    }
    default: return -1;
    }
}

int32_t Truncated(float v) { return Real_TruncInt32(v); }

} // namespace

// Finds the colour at a ratio from 0 to 255 by blending the two stops around it. The search takes
// the first stop at or above the ratio, so the stops are expected in rising order. No stops give
// 0, and ratios outside the stops take the nearest end's colour.
uint32_t Vector_GradientColour(const std::vector<VectorGradientStop>& stops, int32_t ratio)
{
    if (stops.empty()) return 0;
    ratio = std::clamp(ratio, 0, 255);
    if (ratio < stops.front().ratio) return stops.front().colour;
    size_t k = 0;
    while (k < stops.size() && stops[k].ratio < ratio) k++;
    if (k == stops.size()) return stops.back().colour;
    if (k == 0) return stops[0].colour;
    const int64_t span = int64_t(stops[k].ratio) - stops[k - 1].ratio;
    // The weight of the upper stop, from 0 to 256. Between stops at 0 and 255, ratio 128 gives 128
    // * 256 / 255 = 128, about half. A ratio that lies on a stop gives 256 and so that stop's
    // exact colour.
    const int64_t t = span == 0 ? 0 : (int64_t(ratio) - stops[k - 1].ratio) * 256 / span;
    uint32_t out = 0;
    for (int32_t b = 0; b < 4; b++) {
        // Each byte is blended by itself, and both products are cut to whole numbers before they
        // are added.
        const int64_t value = t * Byte(stops[k].colour, b) / 256 + (256 - t) * Byte(stops[k - 1].colour, b) / 256;
        out |= uint32_t(std::clamp<int64_t>(value, 0, 255)) << (8 * b);
    }
    return out;
}

// Reads the whole block in order: header, definitions, frames, masks. The result keeps pointers
// into bytes, so the buffer must live until Vector_MakeTextures has run. After a failure out may
// be partly filled and only its error should be used.
bool Vector_Parse(const uint8_t* bytes, uint32_t size, VectorParse* out)
{
    Reader r(bytes, size);
    int32_t header = 0, version = 4;
    uint32_t definitions = 0, masks = 0;
    bool ok = r.Int(&header, "header");
    // The top bit of the first word says that a version word follows; the other bits are the
    // length of the header blob. 0x80000010 means 16 bytes and an explicit version, while plain
    // 0x10 means 16 bytes and version 4.
    if (ok && header < 0) {
        header &= 0x7FFFFFFF;
        ok = r.Int(&version, "header");
    }
    const uint8_t* blob = nullptr;
    ok = ok && r.Bytes(uint32_t(header), &blob, "header blob") && r.Word(&definitions, "definition count") &&
         r.Fits(definitions, 2, "definition count");
    if (ok) {
        out->headerBlob = blob;
        out->headerLength = uint32_t(header);
        std::vector<VectorDefinition>& defs = out->data.definitions;
        defs.reserve(definitions);
        for (uint32_t i = 0; ok && i < definitions; i++) {
            VectorDefinition def;
            ok = r.Int(&def.type, "definition") && r.Int(&def.id, "definition");
            if (ok && def.type == VECTOR_DEFINITION_SHAPE) ok = ReadShape(r, version, defs, &def);
            else if (ok && def.type == VECTOR_DEFINITION_BITMAP) ok = ReadBitmap(r, version, &def);
            // Added only after it has been read, so a shape never sees itself in the list. A
            // definition of another type consists of just its type and id.
            defs.push_back(std::move(def));
        }
    }
    ok = ok && ReadFrames(r, out, &masks) && r.Fits(masks, 1, "mask count");
    // Negative sizes matter only when there are masks, because ExpandMask turns the sizes into
    // unsigned ones.
    if (ok && masks > 0 && (out->width < 0 || out->height < 0)) ok = r.Fail("mask size");
    for (uint32_t i = 0; ok && i < masks; i++) {
        uint32_t length = 0;
        const uint8_t* runs = nullptr;
        ok = r.Word(&length, "mask") && r.Bytes(length, &runs, "mask bytes");
        // Each byte covers at most 128 pixels: runs that cannot fill the mask are damage.
        if (ok && uint64_t(out->width) * uint64_t(out->height) > 128ull * length) ok = r.Fail("mask runs");
        // The check above also limits the memory a mask can take: 100 by 100 pixels need at least
        // 79 bytes of runs, since 78 reach only 9984.
        if (ok) out->masks.push_back(ExpandMask(runs, length, out->width, out->height));
    }
    if (!ok) {
        out->error = r.Error();
        DebugConsole->Output("Vector data is damaged: %s at byte %u\n", r.Error(), r.Position());
    }
    return ok;
}

// Has to run while the parsed bytes are still alive. Bitmaps and gradients that have a page entry
// get no texture here.
void Vector_MakeTextures(VectorParse* parse)
{
    for (VectorDefinition& def : parse->data.definitions) {
        if (def.type == VECTOR_DEFINITION_BITMAP && def.pageEntry < 0 && def.image)
            def.texture = BitmapTexture(&def, parse->headerBlob, parse->headerLength);
        // The pointers lead into the caller's buffer, which may be gone once loading ends, so none
        // is kept.
        def.image = def.alpha = def.table = nullptr;
        for (VectorSubshape& sub : def.subshapes)
            for (VectorFillStyle& fill : sub.fills)
                if (fill.type == VECTOR_FILL_GRADIENT && fill.pageEntry < 0) fill.texture = GradientTexture(fill);
    }
}

void Vector_FreeTextures(SpriteVectorData* data)
{
    for (VectorDefinition& def : data->definitions) {
        // 0 counts as a real texture and only negative ids mean none. Setting the id to -1
        // afterwards makes a second call free nothing.
        if (def.texture >= 0) Texture_Free(def.texture);
        def.texture = -1;
        for (VectorSubshape& sub : def.subshapes)
            for (VectorFillStyle& fill : sub.fills) {
                if (fill.texture >= 0) Texture_Free(fill.texture);
                fill.texture = -1;
            }
    }
}

// ---- the sprite ----

bool CSprite::LoadVectorData(const uint8_t* data, uint32_t size, int32_t xOrigin, int32_t yOrigin)
{
    if (!data) return false;
    VectorParse parse;
    if (!Vector_Parse(data, size, &parse)) return false;
    // The old data goes only after the new data has parsed, so a failed load leaves the sprite as
    // it was.
    FreeVectorData();
    // Comes before the move, while the data still lies in parse and its pointers into the input
    // are valid.
    Vector_MakeTextures(&parse);
    m_vector = std::make_unique<SpriteVectorData>(std::move(parse.data));
    const SpriteVectorData& v = *m_vector;
    // For a sprite marked as coming from a file, the precise, box mode and preload settings
    // already on it are respected; otherwise they are set from the data.
    const bool fromFile = m_vectorFromFile;
    if (!parse.masks.empty()) {
        m_width = parse.width;
        m_height = parse.height;
        if (!fromFile) m_precise = true;
        FreeMasks();
        // Masks are kept only for a precise sprite. One from a file that is not precise still
        // takes its size from them.
        if (m_precise) {
            m_masks = std::move(parse.masks);
            m_masksBuilt = true;
        }
    } else {
        m_width = Truncated(v.right);
        m_height = Truncated(v.bottom);
        if (!fromFile) m_precise = false;
    }
    // A sprite from a file that is not precise keeps its own box and origin, and the origin passed
    // in is ignored.
    if (!fromFile || m_precise) {
        if (!fromFile) {
            m_bboxMode = SPRITE_BBOX_AUTOMATIC;
            m_preload = true;
        }
        m_left = Truncated(v.left);
        m_right = Truncated(v.right);
        m_top = Truncated(v.top);
        m_bottom = Truncated(v.bottom);
        m_xOrigin = xOrigin;
        m_yOrigin = yOrigin;
    }
    m_frameCount = int32_t(v.frames.size());
    m_transparent = true;
    // The radius is the distance from the origin to the farthest corner, so it must follow the box
    // and origin above. A box from (0, 0) to (30, 40) with its origin at (0, 0) gives 50.
    const int32_t corners[4][2] = {{m_left, m_top}, {m_right, m_top}, {m_left, m_bottom}, {m_right, m_bottom}};
    double radius = 0;
    for (const auto& c : corners)
        radius = std::max(radius, std::hypot(double(c[0]) - m_xOrigin, double(c[1]) - m_yOrigin));
    m_radius = Real_TruncInt32(radius);
    return true;
}

bool CSprite::LoadVectorFromFile(const char* path, int32_t xOrigin, int32_t yOrigin)
{
    std::string bytes;
    // A file in the save area takes precedence; the bundle is tried only if that load fails.
    if (!File_LoadFromSaveArea(path, bytes) && !File_LoadFromBundle(path, bytes)) return false;
    if (bytes.size() > 0xFFFFFFFFu) return false;
    // The sprite is cleared before parsing, so unlike LoadVectorData alone, a file that cannot be
    // read here does not leave the earlier contents in place.
    Clear();
    if (!LoadVectorData(reinterpret_cast<const uint8_t*>(bytes.data()), uint32_t(bytes.size()), xOrigin, yOrigin)) {
        DebugConsole->Output("sprite_add: \"%s\" is not a vector sprite that can be read\n", path);
        return false;
    }
    m_kind = SPRITE_VECTOR;
    return true;
}

void CSprite::FreeVectorData()
{
    if (!m_vector) return;
    // The texture ids live inside the data, so they must be freed before it is dropped.
    Vector_FreeTextures(m_vector.get());
    m_vector.reset();
}
