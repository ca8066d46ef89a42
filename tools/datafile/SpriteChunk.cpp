// SPRT: sprite entries in the classic and the extended form, with page-entry offsets into
// TPAG and masks packed a bit per pixel, most significant bit first.
#include "tools/datafile/ChunkBuilder.h"
#include "tools/datafile/ChunkWriters.h"
#include "tools/datafile/DataFile.h"

#include <cstring>
#include <string>

namespace datafile {

namespace {

// Takes one byte per pixel, row by row, and sets a bit for every nonzero one. Each row starts on a
// new byte.
void WriteMask(ChunkBuilder& b, const Sprite& s, const std::vector<uint8_t>& mask)
{
    // Rounds up, so a width of 10 takes 2 bytes. The pixel at x = 9 is then bit 0x40 of the second
    // byte, and the last 6 bits stay 0.
    const size_t rowBytes = (size_t(s.width) + 7) / 8;
    for (int32_t y = 0; y < s.height; y++) {
        std::vector<uint8_t> row(rowBytes, 0);
        for (int32_t x = 0; x < s.width; x++) {
            const size_t at = size_t(y) * size_t(s.width) + size_t(x);
            // Pixels beyond the end of a short mask count as clear.
            if (at < mask.size() && mask[at]) row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
        }
        b.Bytes(row);
    }
}

// The fixed fields come first, then a body chosen by kind. Vector, skeleton and raw bodies return
// early, so the frame list and masks at the end are for kind 0.
void WriteEntry(const DataFile& df, ChunkBuilder& b, const Sprite& s)
{
    const bool version2 = df.header.majorVersion >= 2;
    b.Text(s.name);
    for (int32_t v : {s.width, s.height, s.left, s.right, s.bottom, s.top}) b.S32(v);
    for (bool flag : {s.transparent, s.smooth, s.preload}) b.U32(flag ? 1 : 0);
    for (int32_t v : {s.bboxMode, s.collisionKind, s.xOrigin, s.yOrigin}) b.S32(v);
    int32_t frameCount = 0;
    if (s.extended) {
        // The -1 stands where a classic entry has its frame count, and so marks the extended form.
        b.S32(-1);
        b.U32(s.formatVersion);
        b.S32(s.kind);
        if (version2) {
            b.F32(s.playbackSpeed);
            b.U32(s.playbackSpeedType);
        }
    } else {
        frameCount = int32_t(s.frames.size());
        b.S32(frameCount);
    }
    // The kind alone is not enough: without parsed vector data the entry falls through to the raw
    // body below, as a skeleton entry does.
    if (s.kind == 1 && s.vector) {
        b.U32(s.vectorBodyVersion);
        if (s.vectorBodyVersion >= 8) {
            b.U32(uint32_t(s.frames.size()));
            for (int32_t frame : s.frames) {
                // A negative frame has no page entry and becomes a zero offset. The others use the
                // name under which TPAG binds its entries.
                if (frame < 0) b.U32(0);
                else b.Offset(b.Named("tpag:" + std::to_string(frame)));
            }
        }
        b.Bytes(VectorDataBytes(*s.vector));
        return;
    }
    if (s.kind == 2 && s.skeleton) {
        b.Bytes(SkeletonBodyBytes(*s.skeleton));
        return;
    }
    if (s.kind != 0) {
        b.Bytes(s.body);
        return;
    }
    // For an extended entry frameCount is still 0, since -1 took the place of its count, so the
    // real number goes here.
    if (version2 && frameCount == 0) b.U32(uint32_t(s.frames.size()));
    // Without the count word an extended entry has no frames to list.
    const size_t listed = version2 || !s.extended ? s.frames.size() : 0;
    for (size_t i = 0; i < listed; i++) {
        if (s.frames[i] < 0) b.U32(0);
        else b.Offset(b.Named("tpag:" + std::to_string(s.frames[i])));
    }
    b.U32(uint32_t(s.masks.size()));
    for (const std::vector<uint8_t>& mask : s.masks) WriteMask(b, s, mask);
}

} // namespace

void WriteSpriteChunk(const DataFile& df, ChunkBuilder& b)
{
    std::vector<Label> entries;
    b.U32(uint32_t(df.sprites.size()));
    for (size_t i = 0; i < df.sprites.size(); ++i) {
        entries.push_back(b.NewLabel());
        if (df.sprites[i]) b.Offset(entries.back());
        else b.U32(0);
    }
    for (size_t i = 0; i < df.sprites.size(); ++i) {
        if (!df.sprites[i]) continue;
        // Entries start on a word boundary, as the real files have them.
        while (b.Size() % 4) b.U8(0);
        // Binding comes after the padding, so the offset points at the entry and not at the filler
        // bytes.
        b.Bind(entries[i]);
        WriteEntry(df, b, *df.sprites[i]);
    }
}

} // namespace datafile
