// The bodies of SPRT entries that are not bitmaps: skeletons with their scrambled texts
// and embedded pages, and vector data (also the whole of a ".zbs" file).
#include "tools/datafile/DataFile.h"

#include <cstring>

namespace datafile {

namespace {

// Appends the least significant byte first, whatever the byte order of the machine. The other Put
// helpers that write words end up here.
void Put(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; i++) out.push_back(uint8_t(v >> (8 * i)));
}
void PutInt(std::vector<uint8_t>& out, int32_t v) { Put(out, uint32_t(v)); }
void PutFloat(std::vector<uint8_t>& out, float f)
{
    // Copies the bit pattern instead of converting the value: 1.0f becomes 0x3F800000, stored as
    // 00 00 80 3F.
    uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    Put(out, v);
}
void PutFloats(std::vector<uint8_t>& out, const std::vector<float>& values)
{
    for (float f : values) PutFloat(out, f);
}
void PutWords(std::vector<uint8_t>& out, const std::vector<uint32_t>& values)
{
    for (uint32_t v : values) Put(out, v);
}
void PutMatrix(std::vector<uint8_t>& out, const VectorMatrix& m)
{
    for (float f : m) PutFloat(out, f);
}
// Bytes padded to a whole word.
void PutPadded(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes)
{
    // The padding looks at the size of the whole output, not of these bytes, so it is right only
    // while the output starts at a word boundary. Five bytes appended at size 8 reach 13 and get
    // three zeros.
    out.insert(out.end(), bytes.begin(), bytes.end());
    while (out.size() % 4) out.push_back(0);
}

// Type 1 is a plain colour, type 2 has a list of stops and type 3 refers to a bitmap by id. Any
// other type is just its type word.
void PutFill(std::vector<uint8_t>& out, const VectorFill& fill, int32_t version)
{
    PutInt(out, fill.type);
    if (fill.type == 1) {
        Put(out, fill.colour);
    } else if (fill.type == 2) {
        PutInt(out, fill.kind);
        // The page entry exists from version 8 on and comes before the matrix, so a wrong version
        // shifts all that follows.
        if (version >= 8) PutInt(out, fill.pageEntry);
        PutMatrix(out, fill.matrix);
        Put(out, uint32_t(fill.stops.size()));
        for (const auto& [ratio, colour] : fill.stops) {
            PutInt(out, ratio);
            Put(out, colour);
        }
    } else if (fill.type == 3) {
        PutInt(out, fill.kind);
        PutInt(out, fill.bitmapId);
        PutMatrix(out, fill.matrix);
    }
}

// All counts come first, then the arrays in the same order. The version tests appear twice, for
// the counts and for the arrays, and must stay alike.
void PutMesh(std::vector<uint8_t>& out, const VectorMesh& m, int32_t version)
{
    Put(out, 0);
    PutInt(out, m.fillStyle);
    PutInt(out, m.lineStyle);
    // The vectors are flat, and the counts are in points, pairs or triangles: 8 floats of fill
    // points count as 4. Lengths must be multiples of 2 or 3, since the division drops a remainder
    // while the arrays are written whole.
    for (size_t count : {m.fillPoints.size() / 2, m.edges.size() / 2, m.fillTriangles.size() / 3, m.linePoints.size() / 2,
                         m.lineTriangles.size() / 3})
        Put(out, uint32_t(count));
    if (version >= 5) {
        Put(out, uint32_t(m.fillFringeEdges.size() / 2));
        Put(out, uint32_t(m.fillFringeOffsets.size() / 2));
    }
    if (version >= 6) {
        Put(out, uint32_t(m.lineFringeEdges.size() / 2));
        Put(out, uint32_t(m.lineFringeOffsets.size() / 2));
    }
    PutFloats(out, m.fillPoints);
    PutWords(out, m.edges);
    PutWords(out, m.fillTriangles);
    PutFloats(out, m.linePoints);
    PutWords(out, m.lineTriangles);
    if (version >= 5) {
        PutWords(out, m.fillFringeEdges);
        PutFloats(out, m.fillFringeOffsets);
    }
    if (version >= 6) {
        PutWords(out, m.lineFringeEdges);
        PutFloats(out, m.lineFringeOffsets);
    }
}

// Type 1 is a shape made of subshapes and type 2 is a bitmap. Other types write their type and id
// alone.
void PutDefinition(std::vector<uint8_t>& out, const VectorDefinition& def, int32_t version)
{
    PutInt(out, def.type);
    PutInt(out, def.id);
    if (def.type == 1) {
        for (int32_t b : def.bounds) PutInt(out, b);
        Put(out, uint32_t(def.subshapes.size()));
        for (const VectorSubshape& sub : def.subshapes) {
            // The three counts stand together before the first fill, since fills vary in length
            // and can't be skipped without being read.
            Put(out, uint32_t(sub.fills.size()));
            Put(out, uint32_t(sub.lines.size()));
            Put(out, uint32_t(sub.meshes.size()));
            for (const VectorFill& fill : sub.fills) PutFill(out, fill, version);
            PutWords(out, sub.lines);
            for (const VectorMesh& mesh : sub.meshes) PutMesh(out, mesh, version);
        }
    } else if (def.type == 2) {
        PutInt(out, def.format);
        PutInt(out, def.width);
        PutInt(out, def.height);
        // From version 8 on the bitmap is named by its page entry, and no image bytes or lengths
        // are written.
        if (version >= 8) {
            PutInt(out, def.pageEntry);
            return;
        }
        Put(out, uint32_t(def.image.size()));
        Put(out, uint32_t(def.alpha.size()));
        Put(out, uint32_t(def.table.size()));
        // The three parts are joined before padding, so there is no gap between them and the
        // lengths above are the true ones. Parts of 3, 2 and 0 bytes take 5 bytes and three zeros
        // of padding.
        std::vector<uint8_t> bytes = def.image;
        bytes.insert(bytes.end(), def.alpha.begin(), def.alpha.end());
        bytes.insert(bytes.end(), def.table.begin(), def.table.end());
        PutPadded(out, bytes);
    }
}

} // namespace

// XORs with a key stream that depends on the position alone, so a second run restores the text.
// The stream starts again at each call: the first byte meets 0x6B, the second 0x48, the third
// 0xF5.
void ScrambleSkeletonText(uint8_t* bytes, size_t length)
{
    uint8_t key = 0x6B;
    for (size_t i = 0; i < length; i++) {
        bytes[i] ^= key;
        key = uint8_t(key * 17 + 0x2D);
    }
}

// Up to version 1 the header has room for one page, with its sizes among the first words. Later
// versions store a page count there and give each page its own sizes.
std::vector<uint8_t> SkeletonBodyBytes(const SkeletonBody& body)
{
    std::vector<uint8_t> out;
    Put(out, body.version);
    Put(out, uint32_t(body.json.size()));
    Put(out, uint32_t(body.atlas.size()));
    // Stands in for the first page when there is none, so the old header keeps its three page
    // words. It must live as long as the reference taken on the next line.
    const SkeletonPage none;
    const SkeletonPage& first = body.pages.empty() ? none : body.pages.front();
    if (body.version <= 1) {
        Put(out, uint32_t(first.bytes.size()));
        Put(out, first.width);
        Put(out, first.height);
    } else {
        Put(out, uint32_t(body.pages.size()));
    }
    // Each text is scrambled on its own, on a copy, so the key restarts for the atlas and the body
    // stays unchanged. Scrambling keeps the length, so the lengths written above still hold.
    for (const std::string* text : {&body.json, &body.atlas}) {
        std::vector<uint8_t> scrambled(text->begin(), text->end());
        ScrambleSkeletonText(scrambled.data(), scrambled.size());
        out.insert(out.end(), scrambled.begin(), scrambled.end());
    }
    // The old form puts the bare page bytes after the texts; pages beyond the first are not
    // written.
    if (body.version <= 1) {
        out.insert(out.end(), first.bytes.begin(), first.bytes.end());
        return out;
    }
    for (const SkeletonPage& page : body.pages) {
        Put(out, page.width);
        Put(out, page.height);
        Put(out, uint32_t(page.bytes.size()));
        out.insert(out.end(), page.bytes.begin(), page.bytes.end());
    }
    return out;
}

std::vector<uint8_t> VectorDataBytes(const VectorData& data)
{
    std::vector<uint8_t> out;
    // Version 4 has no version word and starts with the header length. The others set the top bit
    // and add the version: a 12-byte header in version 6 starts with 0x8000000C, then 6.
    if (data.version == 4) {
        PutInt(out, int32_t(data.headerBlob.size()));
    } else {
        Put(out, 0x80000000u | uint32_t(data.headerBlob.size()));
        PutInt(out, data.version);
    }
    // Apart from the padded byte runs everything here is a whole word, and the output starts
    // empty, so the words after each run stay aligned to the body's start.
    PutPadded(out, data.headerBlob);
    Put(out, uint32_t(data.definitions.size()));
    for (const VectorDefinition& def : data.definitions) PutDefinition(out, def, data.version);
    Put(out, 0);
    // The frame and mask counts are both given here, ahead of the frames; the masks follow only
    // after the last frame.
    Put(out, uint32_t(data.frames.size()));
    for (float b : data.bounds) PutFloat(out, b);
    Put(out, uint32_t(data.masks.size()));
    PutInt(out, data.width);
    PutInt(out, data.height);
    for (const VectorFrame& frame : data.frames) {
        Put(out, uint32_t(frame.objects.size()));
        for (float b : frame.bounds) PutFloat(out, b);
        for (const VectorObject& o : frame.objects) {
            for (int32_t v : {o.presence, o.definition, o.depth, o.clipDepth}) PutInt(out, v);
            for (int32_t v : o.multiply) PutInt(out, v);
            for (int32_t v : o.offset) PutInt(out, v);
            for (float b : o.bounds) PutFloat(out, b);
            PutMatrix(out, o.matrix);
        }
    }
    // The stored length is without padding: a 3-byte mask has length 3 but takes 4 bytes.
    for (const std::vector<uint8_t>& mask : data.masks) {
        Put(out, uint32_t(mask.size()));
        PutPadded(out, mask);
    }
    return out;
}

} // namespace datafile
