// TBitmap: BMP data read from streams, blocks made in memory, and row access.
#include "Files/Platform/TBitmap.h"

#include "Files/Graphics/Image.h"
#include "Files/Support/Stream.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>

namespace {
// Offsets inside a block (the BMP file from its third byte on).
constexpr uint32_t kPixelOffset = 8;
constexpr uint32_t kHeaderSize = 12;
constexpr uint32_t kWidth = 16;
constexpr uint32_t kHeight = 20;
constexpr uint32_t kPlanes = 24;
constexpr uint32_t kBitCount = 26;
constexpr uint32_t kCompression = 28;
constexpr uint32_t kColoursUsed = 44;
constexpr uint32_t kInfoHeaderBytes = 40;

// Puts the value together byte by byte, low byte first, so neither alignment nor the host's byte
// order matters; bytes 34 12 00 00 read as 0x1234.
uint32_t ReadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void WriteU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; i++) p[i] = uint8_t(v >> (8 * i));
}
void WriteU16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// 0 for a bit count no format stands for.
int32_t FormatForBitCount(uint32_t bits)
{
    switch (bits) {
    case 1: return BITMAP_1BIT;
    case 4: return BITMAP_4BIT;
    case 8: return BITMAP_8BIT;
    case 15: return BITMAP_15BIT;
    case 16: return BITMAP_16BIT;
    case 24: return BITMAP_24BIT;
    case 32: return BITMAP_32BIT;
    default: return 0;
    }
}

uint16_t BitCountForFormat(int32_t format)
{
    // Indexed by format code, with entry 0 as a filler because the codes start at 1; format 6
    // gives 24, and a code out of range falls back to 32.
    static const uint16_t kBits[] = {0, 1, 4, 8, 15, 16, 24, 32};
    return format >= BITMAP_1BIT && format <= BITMAP_32BIT ? kBits[format] : 32;
}

bool SideInRange(int64_t side) { return side >= 1 && side <= IMAGE_MAX_SIDE; }

void WriteHeader(uint8_t* block, uint32_t size, int32_t width, int32_t height, uint16_t bitCount)
{
    // Fields not written below stay zero, among them the compression field, where 0 means plain
    // rows, and the palette colour count.
    std::memset(block, 0, BITMAP_HEADER_SIZE);
    WriteU32(block, size + 2); // the file size counts the signature
    WriteU32(block + kPixelOffset, BITMAP_HEADER_SIZE);
    WriteU32(block + kHeaderSize, kInfoHeaderBytes);
    WriteU32(block + kWidth, uint32_t(width));
    WriteU32(block + kHeight, uint32_t(height));
    WriteU16(block + kPlanes, 1);
    WriteU16(block + kBitCount, bitCount);
}
} // namespace

// The pitch has no padding, unlike rows in a BMP file. A width of 10 takes 17 / 8 = 2 bytes at 1
// bit, and a width of 5 takes 3 bytes at 4 bits.
int32_t Bitmap_Pitch(int32_t format, int32_t width)
{
    if (width <= 0) return 0;
    // Rows of the two sub-byte depths round up, so the last pixels of a row are kept.
    switch (format) {
    case BITMAP_1BIT: return (width + 7) / 8;
    case BITMAP_4BIT: return (width + 1) / 2;
    case BITMAP_8BIT: return width;
    case BITMAP_15BIT:
    case BITMAP_16BIT: return 2 * width;
    case BITMAP_24BIT: return 3 * width;
    case BITMAP_32BIT: return 4 * width;
    default: return 0;
    }
}

uint8_t* Bitmap_MakeBlock32(const void* pixels, int32_t width, int32_t height, uint32_t* size)
{
    *size = 0;
    if (!SideInRange(width) || !SideInRange(height)) return nullptr;
    uint32_t bytes = uint32_t(width) * uint32_t(height) * 4;
    // A 2 x 3 image has 24 bytes of pixels and a block of 76; the size field in its header then
    // says 78.
    uint32_t total = BITMAP_HEADER_SIZE + bytes;
    auto* block = static_cast<uint8_t*>(Memory_Alloc(total, __FILE__, __LINE__, pixels == nullptr));
    WriteHeader(block, total, width, height, 32);
    if (pixels) std::memcpy(block + BITMAP_HEADER_SIZE, pixels, bytes);
    *size = total;
    return block;
}

TBitmap* TBitmap_Create() { return new TBitmap(); }

TBitmap::~TBitmap() { Memory_Free(m_block); }

// One call can raise the count more than once: a successful LoadFromStream counts in FreePixels
// and again at its end. Test for a different count, not for a number of edits.
void TBitmap::Changed() { m_changes++; }

// Width, height, format and pitch stay as they were, so a later LockRow can make a blank block of
// the same shape.
void TBitmap::FreePixels()
{
    Memory_Free(m_block);
    m_block = nullptr;
    m_blockSize = 0;
    m_firstRow = nullptr;
    Changed();
}

// Only the fields change here. The block is left alone until LockRow finds it too small for the
// new shape and replaces it with a blank one.
void TBitmap::SetWidth(int32_t width)
{
    m_width = width;
    m_pitch = Bitmap_Pitch(m_format, m_width);
    Changed();
}

void TBitmap::SetHeight(int32_t height)
{
    m_height = height;
    m_pitch = Bitmap_Pitch(m_format, m_width);
    Changed();
}

void TBitmap::SetFormat(int32_t format)
{
    m_format = format;
    m_pitch = Bitmap_Pitch(m_format, m_width);
    Changed();
}

bool TBitmap::ReadBlockHeader()
{
    const uint8_t* b = m_block;
    bool ok = m_blockSize >= BITMAP_HEADER_SIZE;
    int32_t width = 0, height = 0, format = 0;
    uint64_t pixelStart = 0;
    if (ok) {
        // The header size field counts from its own position, so a 40-byte header ends at 12 + 40
        // = 52.
        uint64_t headerEnd = uint64_t(kHeaderSize) + ReadU32(b + kHeaderSize);
        width = int32_t(ReadU32(b + kWidth));
        height = int32_t(ReadU32(b + kHeight));
        format = FormatForBitCount(ReadU16(b + kBitCount));
        pixelStart = ReadU32(b + kPixelOffset);
        // The sides are tested before the pitch is worked out from them, and the sum is taken in
        // 64 bits so that a large pixel offset cannot wrap round to a small one.
        ok = ReadU32(b + kHeaderSize) >= kInfoHeaderBytes && pixelStart >= headerEnd && format != 0 &&
             SideInRange(width) && SideInRange(height) &&
             pixelStart + uint64_t(Bitmap_Pitch(format, width)) * uint64_t(height) <= m_blockSize;
    }
    if (!ok) {
        FreePixels();
        return false;
    }
    // Fields are taken over only after every test has passed; a rejected header costs the pixels
    // but leaves the earlier width, height and format.
    m_width = width;
    m_height = height;
    m_format = format;
    m_pitch = Bitmap_Pitch(format, width);
    m_firstRow = m_block + pixelStart;
    return true;
}

// The old pixels go first, so each early return leaves a bitmap without pixels. The signature is
// consumed before the rest is checked, which is why offsets below are 2 less than in a BMP file.
void TBitmap::LoadFromStream(CStream* stream)
{
    FreePixels();
    if (!stream || stream->Remaining() <= 0) return;
    char signature[2] = {};
    if (stream->Read(signature, 2) != 2 || signature[0] != 'B' || signature[1] != 'M') return;
    int64_t fileBytes = stream->Remaining();
    // At least 52 bytes must remain, which covers each header field read below; the upper limit
    // keeps block sizes within 32 bits.
    if (fileBytes < int64_t(BITMAP_HEADER_SIZE) || fileBytes > int64_t(UINT32_MAX)) return;

    // The file as it stands, checked before anything is sized from it.
    const uint8_t* file = stream->GetBuffer() + stream->GetPosition();
    uint32_t headerSize = ReadU32(file + kHeaderSize);
    int32_t width = int32_t(ReadU32(file + kWidth));
    int32_t height = int32_t(ReadU32(file + kHeight));
    uint32_t bits = ReadU16(file + kBitCount);
    uint32_t compression = ReadU32(file + kCompression);
    int32_t format = FormatForBitCount(bits);
    uint64_t headerEnd = uint64_t(kHeaderSize) + headerSize;
    uint32_t fileOffset = ReadU32(file + kPixelOffset);
    // A file offset of 54 becomes 52 here. Offsets below 2 become 0, which the comparison with
    // headerEnd then rejects.
    uint64_t pixelStart = fileOffset >= 2 ? fileOffset - 2 : 0;
    // Uncompressed rows only; 16- and 32-bit bit-field images are read as plain rows.
    bool plain = compression == 0 || (compression == 3 && (bits == 16 || bits == 32));
    if (headerSize < kInfoHeaderBytes || format == 0 || !plain || !SideInRange(width) || !SideInRange(height) ||
        pixelStart < headerEnd)
        return;
    uint32_t pitch = uint32_t(Bitmap_Pitch(format, width));
    // A 24-bit row of 5 pixels has a pitch of 15 and a stride of 16.
    uint64_t stride = (uint64_t(pitch) + 3) & ~uint64_t(3); // file rows are padded to 4 bytes
    // The last row must have its padding too, since the full stride is counted for each row.
    if (pixelStart + stride * uint64_t(height) > uint64_t(fileBytes)) return;

    // The header and palette as they are, then the rows top first and unpadded; the pixel
    // offset now counts from the block.
    uint32_t size = uint32_t(pixelStart) + pitch * uint32_t(height);
    auto* block = static_cast<uint8_t*>(Memory_Alloc(size, __FILE__, __LINE__, false));
    std::memcpy(block, file, size_t(pixelStart));
    WriteU32(block + kPixelOffset, uint32_t(pixelStart));
    // File rows run bottom first, so with a height of 3 block row 0 comes from file row 2; padding
    // is dropped by copying only pitch bytes.
    for (int32_t row = 0; row < height; row++)
        std::memcpy(block + pixelStart + uint64_t(row) * pitch, file + pixelStart + uint64_t(height - 1 - row) * stride,
                    pitch);
    // The position still stands just after the signature, so this moves to the end of the stream,
    // past anything that follows the pixels.
    stream->SetPosition(stream->GetPosition() + fileBytes);

    m_block = block;
    m_blockSize = size;
    // This sets m_firstRow, the sides and the pitch, which ConvertPaletteTo32 reads, so it has to
    // come first.
    if (!ReadBlockHeader()) return;
    if (format == BITMAP_8BIT) {
        uint32_t declared = ReadU32(block + kColoursUsed);
        uint64_t room = (pixelStart - headerEnd) / 4;
        // A declared count of 0 means 256. The count is also held to the 4-byte entries that fit
        // between header and pixels: with the header ending at 52 and pixels at 116, there are 16.
        uint32_t entries = uint32_t(std::min<uint64_t>({declared ? declared : 256u, 256u, room}));
        ConvertPaletteTo32(uint32_t(headerEnd), entries);
    }
    Changed();
}

// Replaces an 8-bit block by a 32-bit one in which each index has become its palette colour.
void TBitmap::ConvertPaletteTo32(uint32_t paletteStart, uint32_t paletteEntries)
{
    const uint8_t* palette = m_block + paletteStart;
    uint32_t bytes = uint32_t(m_width) * uint32_t(m_height) * 4;
    auto* block = static_cast<uint8_t*>(Memory_Alloc(BITMAP_HEADER_SIZE + bytes, __FILE__, __LINE__, false));
    std::memcpy(block, m_block, BITMAP_HEADER_SIZE);
    WriteU32(block + kPixelOffset, BITMAP_HEADER_SIZE);
    WriteU32(block + kHeaderSize, kInfoHeaderBytes);
    WriteU16(block + kBitCount, 32);
    uint8_t* out = block + BITMAP_HEADER_SIZE;
    for (int32_t y = 0; y < m_height; y++) {
        const uint8_t* in = m_firstRow + int64_t(y) * m_pitch;
        for (int32_t x = 0; x < m_width; x++, out += 4) {
            uint32_t index = in[x];
            // One index beyond the palette gives up the whole image, so no half-converted pixels
            // remain.
            if (index >= paletteEntries) {
                Memory_Free(block);
                FreePixels();
                return;
            }
            // Palette entries are blue, green, red and a spare byte; the spare byte is not copied,
            // and alpha is set to opaque instead.
            std::memcpy(out, palette + 4 * index, 3);
            out[3] = 255;
        }
    }
    // The old block can go only now, because palette and m_firstRow pointed into it throughout the
    // loop.
    Memory_Free(m_block);
    m_block = block;
    m_blockSize = BITMAP_HEADER_SIZE + bytes;
    m_format = BITMAP_32BIT;
    m_pitch = 4 * m_width;
    m_firstRow = block + BITMAP_HEADER_SIZE;
}

// Makes the pixel block on first use, so a bitmap given only a size and format costs no pixel
// memory until a row is asked for.
uint8_t* TBitmap::LockRow(int32_t row, uint8_t** rowPointer, int32_t* pitch)
{
    *rowPointer = nullptr;
    *pitch = m_pitch;
    uint64_t needed = uint64_t(m_pitch > 0 ? m_pitch : 0) * uint64_t(m_height > 0 ? m_height : 0);
    // A block that no longer holds the rows its size and format ask for is replaced.
    if (m_block && uint64_t(m_block + m_blockSize - m_firstRow) < needed) FreePixels();
    if (!m_block) {
        // A pitch of 0 also stands for an unknown format, so that case stops here as well.
        if (m_pitch <= 0 || !SideInRange(m_width) || !SideInRange(m_height)) return nullptr;
        m_blockSize = BITMAP_HEADER_SIZE + uint32_t(needed);
        m_block = static_cast<uint8_t*>(Memory_Alloc(m_blockSize, __FILE__, __LINE__, true));
        WriteHeader(m_block, m_blockSize, m_width, m_height, BitCountForFormat(m_format));
        m_firstRow = m_block + BITMAP_HEADER_SIZE;
        Changed();
    }
    // A row out of range leaves *rowPointer null, yet the first row is still returned; callers
    // must look at the one they use.
    if (row >= 0 && row < m_height) *rowPointer = m_firstRow + int64_t(row) * m_pitch;
    return m_firstRow;
}

void TBitmap::Assign(const IBitmap& other)
{
    FreePixels();
    m_width = other.GetWidth();
    m_height = other.GetHeight();
    m_pitch = Bitmap_Pitch(m_format, m_width);
    // Only a TBitmap has a block to copy. From another kind of bitmap, or one without pixels, just
    // the width and height are taken and this bitmap keeps its own format.
    const auto* source = dynamic_cast<const TBitmap*>(&other);
    if (source && source->m_block) {
        m_block = static_cast<uint8_t*>(Memory_Alloc(source->m_blockSize, __FILE__, __LINE__, false));
        std::memcpy(m_block, source->m_block, source->m_blockSize);
        m_blockSize = source->m_blockSize;
        ReadBlockHeader();
    }
    Changed();
}

// The block belongs to the bitmap from here on, even if its header is rejected, in which case it
// is freed at once.
void TBitmap::AttachPixels(uint8_t* block, uint32_t size)
{
    FreePixels();
    m_block = block;
    m_blockSize = block ? size : 0;
    if (block && ReadBlockHeader()) {
        // ReadBlockHeader tested the fit at the header's own depth: a 10 x 10 block marked 24-bit
        // passes with 300 bytes of pixels but needs 400 as 32-bit, hence the second test.
        m_format = BITMAP_32BIT;
        m_pitch = 4 * m_width;
        // The rows of a 32-bit block must fit whatever its header said its depth was.
        if (uint64_t(m_block + m_blockSize - m_firstRow) < uint64_t(m_pitch) * uint64_t(m_height)) FreePixels();
    }
}
