// The GIF writer: file layout and the LZW compressor (a hash of prefix and byte to code,
// 12-bit codes at most, the table cleared when it is full).
#include "Files/Graphics/GifWriter.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Graphics/NeuQuant.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr uint32_t kClearCode = 256;
constexpr uint32_t kEndCode = 257;
constexpr uint32_t kFirstCode = 258;
constexpr uint32_t kCodeLimit = 4096;
constexpr int kMinimumCodeSize = 8;

// Bits gathered least significant first into 255-byte sub-blocks.
class CodeWriter {
public:
    explicit CodeWriter(std::vector<uint8_t>& out) : m_out(out) {}
    void Put(uint32_t code, int size)
    {
        m_bits |= code << m_count;
        m_count += size;
        while (m_count >= 8) {
            Byte(uint8_t(m_bits));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    void End()
    {
        if (m_count > 0) Byte(uint8_t(m_bits));
        FlushBlock();
        m_out.push_back(0);
    }

private:
    void Byte(uint8_t b)
    {
        m_block[m_length++] = b;
        if (m_length == 255) FlushBlock();
    }
    void FlushBlock()
    {
        if (!m_length) return;
        m_out.push_back(uint8_t(m_length));
        m_out.insert(m_out.end(), m_block, m_block + m_length);
        m_length = 0;
    }
    std::vector<uint8_t>& m_out;
    uint32_t m_bits = 0;
    int m_count = 0;
    uint8_t m_block[255];
    int m_length = 0;
};

// Strings of the table as (prefix code << 8 | byte) keys, open addressing. Clearing
// starts a new generation, so a frame of a few pixels does not pay for the whole table.
class CodeTable {
public:
    void Clear()
    {
        if (++m_generation == 0) {
            std::fill(std::begin(m_slots), std::end(m_slots), 0);
            m_generation = 1;
        }
    }
    // The code of the key, else the slot where it would go as a negative number - 1.
    int32_t Find(uint32_t key) const
    {
        uint32_t slot = (key * 2654435761u) >> (32 - kBits);
        while (uint32_t(m_slots[slot] >> 32) == m_generation) {
            const uint32_t entry = uint32_t(m_slots[slot]);
            if (entry >> 12 == key) return int32_t(entry & 0xFFF);
            slot = (slot + 1) & (kSize - 1);
        }
        return -int32_t(slot) - 1;
    }
    void Insert(int32_t missing, uint32_t key, uint32_t code)
    {
        m_slots[uint32_t(-missing - 1)] = uint64_t(m_generation) << 32 | key << 12 | code;
    }

private:
    static constexpr int kBits = 13;
    static constexpr uint32_t kSize = 1u << kBits;
    uint64_t m_slots[kSize] = {};
    uint32_t m_generation = 0;
};

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Entries are red, green and blue bytes in a row, as the file lays tables out.
static_assert(sizeof(GifPalette) == 768);
void PutPalette(std::vector<uint8_t>& out, const GifPalette& palette)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(palette.data());
    out.insert(out.end(), bytes, bytes + sizeof palette);
}

GifPalette MakeFixedPalette()
{
    GifPalette p{};
    for (int r = 0; r < 8; r++)
        for (int g = 0; g < 8; g++)
            for (int b = 0; b < 4; b++)
                p[size_t(32 * r + 4 * g + b)] = {uint8_t((r * 2 + 1) * 255 / 16), uint8_t((g * 2 + 1) * 255 / 16),
                                                 uint8_t((b * 2 + 1) * 255 / 8)};
    return p;
}

// The LZW code stream of a raster of 8-bit indices, in sub-blocks of up to 255 bytes
// ending with an empty one; the minimum code size byte comes first.
void Compress(const uint8_t* indices, size_t count, std::vector<uint8_t>& out)
{
    out.push_back(kMinimumCodeSize);
    CodeWriter writer(out);
    // On the heap: a 64 KB thread-local would be carved from every thread's stack, and
    // threads started with small stacks (the platform's audio threads) could not start.
    static thread_local std::unique_ptr<CodeTable> owned;
    if (!owned) owned = std::make_unique<CodeTable>();
    CodeTable& table = *owned;
    table.Clear();
    int size = kMinimumCodeSize + 1;
    uint32_t next = kFirstCode;
    writer.Put(kClearCode, size);
    if (count == 0) {
        writer.Put(kEndCode, size);
        writer.End();
        return;
    }
    uint32_t prefix = indices[0];
    for (size_t i = 1; i < count; i++) {
        const uint32_t key = prefix << 8 | indices[i];
        const int32_t found = table.Find(key);
        if (found >= 0) {
            prefix = uint32_t(found);
            continue;
        }
        writer.Put(prefix, size);
        if (next < kCodeLimit) {
            if (next == 1u << size) size++;
            table.Insert(found, key, next++);
        } else {
            writer.Put(kClearCode, size);
            table.Clear();
            next = kFirstCode;
            size = kMinimumCodeSize + 1;
        }
        prefix = indices[i];
    }
    writer.Put(prefix, size);
    writer.Put(kEndCode, size);
    writer.End();
}

} // namespace

const GifPalette& Gif_FixedPalette()
{
    static const GifPalette palette = MakeFixedPalette();
    return palette;
}

bool Gif_SizeAllowed(int64_t width, int64_t height)
{
    return width >= 1 && height >= 1 && width <= GIF_MAX_SIDE && height <= GIF_MAX_SIDE &&
           width * height <= GIF_MAX_PIXELS;
}

bool Gif_QuantiseFrame(const uint32_t* pixels, int32_t width, int32_t height, int32_t sampling, GifPalette* palette,
                       uint8_t* raster)
{
    NeuQuant quantiser(sampling);
    if (!quantiser.Valid() || !quantiser.SetPixels(pixels, width, height)) return false;
    quantiser.Learn();
    quantiser.Unbias();
    quantiser.Quantise();
    const auto& map = quantiser.ColourMap();
    for (size_t k = 0; k < palette->size(); k++)
        (*palette)[k] = {uint8_t(map[k][2]), uint8_t(map[k][1]), uint8_t(map[k][0])};
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; i++) {
        const uint32_t p = pixels[i];
        raster[i] = uint8_t(quantiser.Lookup(int32_t(p >> 16 & 0xFF), int32_t(p >> 8 & 0xFF), int32_t(p & 0xFF)));
    }
    return true;
}

CGifEncoder::CGifEncoder(int32_t width, int32_t height, uint8_t background)
    : m_width(width), m_height(height), m_background(background)
{
}

bool CGifEncoder::AddFrame(const uint8_t* indices, const GifPalette& palette, int32_t delay)
{
    if (m_frames >= GIF_MAX_FRAMES) return false;
    const size_t before = m_frameBytes.size();
    std::vector<uint8_t>& out = m_frameBytes;
    const uint32_t hundredths = uint32_t(std::clamp(delay, 0, 0xFFFF));
    const uint8_t blocks[] = {
        // The loop extension: forever.
        0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0,
        // The control block: no disposal, no input, the delay, no transparent colour.
        0x21, 0xF9, 4, 0, uint8_t(hundredths), uint8_t(hundredths >> 8), 0xFF, 0,
        // The image: the whole screen, a local table of 256 entries, not interlaced.
        0x2C, 0, 0, 0, 0, uint8_t(m_width), uint8_t(m_width >> 8), uint8_t(m_height), uint8_t(m_height >> 8), 0x87,
    };
    out.insert(out.end(), std::begin(blocks), std::end(blocks));
    PutPalette(out, palette);
    Compress(indices, size_t(m_width) * size_t(m_height), out);
    // The file, with its header, global table and trailer, must fit a buffer.
    if (out.size() + 13 + 768 + 1 > size_t(BUFFER_MAX_SIZE)) {
        out.resize(before);
        return false;
    }
    m_frames++;
    return true;
}

std::vector<uint8_t> CGifEncoder::Finish() const
{
    std::vector<uint8_t> file;
    file.reserve(13 + 768 + m_frameBytes.size() + 1);
    const char* header = m_frames > 0 ? "GIF89a" : "GIF87a";
    file.insert(file.end(), header, header + 6);
    Put16(file, uint32_t(m_width));
    Put16(file, uint32_t(m_height));
    file.push_back(0xF7); // a global table of 256 entries, 8 bits of colour resolution
    file.push_back(m_background);
    file.push_back(0);
    PutPalette(file, Gif_FixedPalette());
    file.insert(file.end(), m_frameBytes.begin(), m_frameBytes.end());
    file.push_back(0x3B);
    return file;
}
