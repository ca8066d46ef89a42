// CStream and the zlib inflate loop behind ZDecompressStream.
#include "Files/Support/Stream.h"

#include "Files/Debug/Console.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Platform/MemoryManager.h"

#include <cstring>
#include <string>
#include <zlib.h>

namespace {
// Stream sizes are kept as int64_t, so a size can be compared with this limit before it is
// narrowed to uint32_t for an allocation.
constexpr int64_t kMaxBlock = 0xFFFFFFFFll; // the memory manager's block sizes are 32-bit
constexpr uint32_t kChunk = 0x4000;

// Returns -1 for anything but a hex digit, the terminating zero included, which is what stops the
// scan in FromHex.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

voidpf Stream_ZAlloc(voidpf, uInt count, uInt size)
{
    // The product is taken in 64 bits: 0x10000 items of 0x10000 bytes would wrap to 0 in 32 bits,
    // but here exceed the limit and give Z_NULL, which zlib handles as out of memory.
    uint64_t bytes = uint64_t(count) * size;
    if (bytes == 0 || bytes > uint64_t(kMaxBlock)) return Z_NULL;
    return Memory_Alloc(uint32_t(bytes), __FILE__, __LINE__, true);
}

void Stream_ZFree(voidpf, voidpf block) { Memory_Free(block); }
} // namespace

CStream::CStream(int64_t initialSize)
{
    if (initialSize > 0 && initialSize <= kMaxBlock) {
        m_data = static_cast<uint8_t*>(Memory_Alloc(uint32_t(initialSize), __FILE__, __LINE__, true));
        m_size = initialSize;
    }
}

CStream::~CStream() { FreeData(); }

// Memory that is only borrowed is dropped, not freed. The ownership flag keeps its old value, so
// whoever fills the stream next has to set it.
void CStream::FreeData()
{
    if (!m_notOwner) Memory_Free(m_data);
    m_data = nullptr;
    m_size = 0;
}

// The stream only borrows the bytes, so they must outlive it or its first growth, when Reserve
// makes a private copy. A write that fits in the present size goes straight into the borrowed
// bytes.
void CStream::Attach(const void* bytes, int64_t size)
{
    FreeData();
    m_notOwner = 1;
    m_data = static_cast<uint8_t*>(const_cast<void*>(bytes));
    m_size = size;
    m_position = 0;
}

// Nothing is clamped: the position may end up negative or past the end, and the read and write
// methods check for that themselves. An unknown origin leaves it unchanged.
int64_t CStream::Seek(int64_t offset, int16_t origin)
{
    switch (origin) {
    case 0: m_position = offset; break;
    case 1: m_position += offset; break;
    case 2: m_position = m_size + offset; break;
    default: break;
    }
    return m_position;
}

// Near the end this is a short read: callers must use the returned count, which is 0 when nothing
// could be copied.
int64_t CStream::ReadBytes(void* destination, int64_t count)
{
    int64_t n = count < Remaining() ? count : Remaining();
    if (!destination || n <= 0 || m_position < 0) return 0;
    std::memcpy(destination, m_data + m_position, size_t(n));
    m_position += n;
    return n;
}

// A number cut by the end of the data reads as 0 and leaves the position at the end.
int32_t CStream::ReadInt32()
{
    if (m_position < 0 || m_position >= m_size) return 0;
    if (Remaining() < 4) {
        m_position = m_size;
        return 0;
    }
    // Put together byte by byte, lowest first, so the result doesn't depend on the machine's byte
    // order: 01 02 00 00 reads as 513.
    uint32_t v = uint32_t(m_data[m_position]) | uint32_t(m_data[m_position + 1]) << 8 |
                 uint32_t(m_data[m_position + 2]) << 16 | uint32_t(m_data[m_position + 3]) << 24;
    m_position += 4;
    return int32_t(v);
}

int64_t CStream::ReadInt64()
{
    if (m_position < 0 || m_position >= m_size) return 0;
    if (Remaining() < 8) {
        m_position = m_size;
        return 0;
    }
    uint64_t v = 0;
    for (int i = 7; i >= 0; i--) v = v << 8 | m_data[m_position + i];
    m_position += 8;
    return int64_t(v);
}

double CStream::ReadReal()
{
    int64_t bits = ReadInt64();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// The text is stored as a 32-bit length and then its bytes. A length of zero or less gives a null
// pointer, not an empty string; otherwise the caller owns the new block.
int64_t CStream::ReadString(char** out)
{
    int32_t length = ReadInt32();
    *out = nullptr;
    if (length <= 0) return 0;
    // Never more than the data holds, whatever the length claims.
    int64_t n = length < Remaining() ? length : Remaining();
    char* text = static_cast<char*>(Memory_Alloc(uint32_t(n + 1), __FILE__, __LINE__, true));
    ReadBytes(text, n);
    *out = text;
    return n;
}

// Makes room for count bytes at the position. Size 100, position 90 and count 20 need 110, but
// doubling gives 200; if doubling passes the block limit, just the needed size is tried. Since
// m_size then includes spare room, after writing it is the position that marks the end of the
// data.
bool CStream::Reserve(int64_t count)
{
    if (m_position < 0) return false;
    if (m_size - m_position >= count) return true;
    int64_t wanted = m_size * 2 > m_position + count ? m_size * 2 : m_position + count;
    if (wanted > kMaxBlock) wanted = m_position + count;
    if (wanted > kMaxBlock) return false;
    // Borrowed memory can't be reallocated, so the contents move to a block of the stream's own,
    // and clearing the flag makes FreeData release it later.
    if (m_notOwner) {
        auto* data = static_cast<uint8_t*>(Memory_Alloc(uint32_t(wanted), __FILE__, __LINE__, true));
        if (m_data && m_size > 0) std::memcpy(data, m_data, size_t(m_size));
        m_data = data;
        m_notOwner = 0;
    } else {
        // Reallocating through a local pointer keeps m_data intact if no block comes back.
        void* block = m_data;
        Memory_ReallocInPlace(&block, uint32_t(wanted), __FILE__, __LINE__);
        if (!block) return false;
        m_data = static_cast<uint8_t*>(block);
    }
    m_size = wanted;
    return true;
}

// All or nothing: returns either count or 0, never a partial write.
int64_t CStream::WriteBytes(const void* bytes, int64_t count)
{
    if (count <= 0 || !bytes || !Reserve(count)) return 0;
    std::memcpy(m_data + m_position, bytes, size_t(count));
    m_position += count;
    return count;
}

void CStream::WriteInt32(int32_t value)
{
    uint8_t bytes[4];
    for (int i = 0; i < 4; i++) bytes[i] = uint8_t(uint32_t(value) >> (8 * i));
    WriteBytes(bytes, 4);
}

void CStream::WriteInt64(int64_t value)
{
    uint8_t bytes[8];
    for (int i = 0; i < 8; i++) bytes[i] = uint8_t(uint64_t(value) >> (8 * i));
    WriteBytes(bytes, 8);
}

void CStream::WriteReal(double value)
{
    int64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteInt64(bits);
}

// Null is written like an empty text, as length 0 with no bytes, and no terminator is stored.
void CStream::WriteString(const char* text)
{
    size_t length = text ? std::strlen(text) : 0;
    WriteInt32(int32_t(length));
    WriteBytes(text, int64_t(length));
}

// Converts the bytes before the position, not the whole block, so spare room from growth stays
// out. The caller owns the text.
char* CStream::ToHex() const
{
    if (m_position <= 0) return nullptr;
    int64_t n = m_position < m_size ? m_position : m_size;
    // Two digits a byte: a stream past half the largest block has no text form.
    if (n <= 0 || 2 * n + 1 > kMaxBlock) return nullptr;
    static const char digits[] = "0123456789ABCDEF";
    char* text = static_cast<char*>(Memory_Alloc(uint32_t(2 * n + 1), __FILE__, __LINE__, false));
    for (int64_t i = 0; i < n; i++) {
        text[2 * i] = digits[m_data[i] >> 4];
        text[2 * i + 1] = digits[m_data[i] & 15];
    }
    text[2 * n] = 0;
    return text;
}

// Reading stops at the first pair that isn't two hex digits, so "ABC" gives the single byte AB.
// Null or empty text leaves the stream as it was.
void CStream::FromHex(const char* text)
{
    if (!text || !*text) return;
    int64_t pairs = 0;
    while (HexDigit(text[2 * pairs]) >= 0 && HexDigit(text[2 * pairs + 1]) >= 0) pairs++;
    if (pairs > kMaxBlock) pairs = kMaxBlock;
    FreeData();
    m_notOwner = 0;
    if (pairs > 0) m_data = static_cast<uint8_t*>(Memory_Alloc(uint32_t(pairs), __FILE__, __LINE__, false));
    for (int64_t i = 0; i < pairs; i++)
        m_data[i] = uint8_t(HexDigit(text[2 * i]) << 4 | HexDigit(text[2 * i + 1]));
    m_size = pairs;
    m_position = 0;
}

// The save area takes precedence over the bundle. The old contents are gone even when loading
// fails; a skip past the end succeeds with an empty stream.
bool CStream::LoadFromFile(const char* name, int64_t skip)
{
    FreeData();
    m_notOwner = 0;
    std::string bytes;
    if (!File_LoadFromSaveArea(name, bytes) && !File_LoadFromBundle(name, bytes)) return false;
    if (skip < 0) skip = 0;
    int64_t n = int64_t(bytes.size()) > skip ? int64_t(bytes.size()) - skip : 0;
    if (n > kMaxBlock) return false;
    if (n > 0) {
        m_data = static_cast<uint8_t*>(Memory_Alloc(uint32_t(n), __FILE__, __LINE__, false));
        std::memcpy(m_data, bytes.data() + skip, size_t(n));
    }
    m_size = n;
    return true;
}

int64_t CStream::TakeFrom(CStream* parent, int64_t count, bool share)
{
    FreeData();
    m_notOwner = share ? 1 : 0;
    // Zero means the whole parent from its first byte, wherever its position is, and always as a
    // copy, even when sharing was asked for.
    if (count == 0) {
        m_notOwner = 0;
        int64_t n = parent->m_size;
        if (n > 0) {
            m_data = static_cast<uint8_t*>(Memory_Alloc(uint32_t(n), __FILE__, __LINE__, false));
            std::memcpy(m_data, parent->m_data, size_t(n));
        }
        m_size = n;
        m_position = 0;
        parent->m_position = parent->m_size;
        return n;
    }
    // A count past the parent's end takes only what is there.
    int64_t n = count < parent->Remaining() ? count : parent->Remaining();
    if (n < 0) n = 0;
    // A shared stream points into the parent's block, so the parent must neither be freed nor grow
    // while it is in use. Its position starts at the end, and a reader has to rewind it first.
    if (share) {
        m_data = n > 0 ? parent->m_data + parent->m_position : nullptr;
        m_size = n;
        m_position = n;
    } else {
        if (n > 0) {
            m_data = static_cast<uint8_t*>(Memory_Alloc(uint32_t(n), __FILE__, __LINE__, false));
            std::memcpy(m_data, parent->m_data + parent->m_position, size_t(n));
        }
        m_size = n;
        m_position = 0;
    }
    // Advances by the requested count, not by what was taken: with 10 bytes left and a count of 50
    // the parent ends 40 past its end, where reads return nothing.
    parent->m_position += count;
    return n;
}

// The seed alone determines the tables. Swapping entries keeps forward a permutation of 0 to 255,
// which is why an inverse exists: if forward[3] is 200, inverse[200] is 3.
void CStream::BuildSubstitutionTables(uint32_t seed, uint8_t forward[256], uint8_t inverse[256])
{
    for (int i = 0; i < 256; i++) forward[i] = uint8_t(i);
    uint32_t state = seed;
    for (int i = 0; i < 10000; i++) {
        state = state * 1664525u + 1013904223u;
        int a = int(state >> 24);
        state = state * 1664525u + 1013904223u;
        int b = int(state >> 24);
        uint8_t t = forward[a];
        forward[a] = forward[b];
        forward[b] = t;
    }
    for (int i = 0; i < 256; i++) inverse[forward[i]] = uint8_t(i);
}

// Works in place and leaves the position alone. A length of zero or less runs to the end; a
// negative start is moved to 0 before the length is added, so -5 with length 10 covers bytes 0 to
// 9.
void CStream::Unscramble(uint32_t seed, int64_t start, int64_t length)
{
    uint8_t forward[256], inverse[256];
    BuildSubstitutionTables(seed, forward, inverse);
    if (start < 0) start = 0;
    int64_t end = length <= 0 ? m_size : start + length;
    if (end > m_size) end = m_size;
    for (int64_t i = start; i < end; i++) m_data[i] = inverse[m_data[i]];
}

// Inflates from the source's position to the destination's and returns Z_OK only once the end of
// the zlib stream was reached. On failure the destination keeps whatever was already written.
int32_t Stream_Inflate(CStream* source, CStream* destination, int64_t limit)
{
    z_stream z{};
    z.zalloc = Stream_ZAlloc;
    z.zfree = Stream_ZFree;
    int ret = inflateInit(&z);
    if (ret != Z_OK) return ret;
    uint8_t in[kChunk];
    uint8_t out[kChunk];
    int64_t produced = 0;
    do {
        int64_t got = source->ReadBytes(in, kChunk);
        if (got <= 0) break;
        z.avail_in = uInt(got);
        z.next_in = in;
        // A full output buffer may mean that zlib holds more output, so it is drained before new
        // input replaces the old.
        do {
            z.avail_out = kChunk;
            z.next_out = out;
            ret = inflate(&z, Z_NO_FLUSH);
            // No preset dictionary is ever supplied, so a stream asking for one can't be
            // continued.
            if (ret == Z_NEED_DICT) ret = Z_DATA_ERROR;
            if (ret == Z_DATA_ERROR || ret == Z_MEM_ERROR || ret == Z_STREAM_ERROR) {
                inflateEnd(&z);
                return ret == Z_STREAM_ERROR ? Z_DATA_ERROR : ret;
            }
            int64_t have = kChunk - z.avail_out;
            produced += have;
            // A block that would inflate past the limit is treated as corrupt.
            if (produced > limit || destination->WriteBytes(out, have) != have) {
                inflateEnd(&z);
                return produced > limit ? Z_DATA_ERROR : -1;
            }
        } while (z.avail_out == 0 && ret != Z_STREAM_END);
    } while (ret != Z_STREAM_END);
    inflateEnd(&z);
    // Input that runs out early, or was empty from the start, leaves the loop without Z_STREAM_END
    // and counts as corrupt.
    return ret == Z_STREAM_END ? Z_OK : Z_DATA_ERROR;
}

// Expects a 32-bit length and then the compressed block, which is shared with the parent, not
// copied. Returns null if inflating fails; otherwise the caller owns the new stream.
CStream* ZDecompressStream(CStream* parent)
{
    int32_t length = parent->ReadInt32();
    auto* block = new CStream(0);
    if (length > 0) {
        block->TakeFrom(parent, length, true);
    } else {
        block->TakeFrom(parent, 0, false);
    }
    // Needed because a shared block starts at its end, and inflating would find no input there.
    block->SetPosition(0);
    DebugConsole->Output("ZDecompressStream %d\n", length);
    auto* result = new CStream(0);
    if (Stream_Inflate(block, result) != Z_OK) {
        delete result;
        result = nullptr;
    }
    DebugConsole->Output("Done ZDecompressStream\n");
    CStream::Free(block);
    if (result) {
        // Only the inflated bytes, not the spare room of the last growth.
        result->m_size = result->m_position;
        result->SetPosition(0);
    }
    return result;
}
