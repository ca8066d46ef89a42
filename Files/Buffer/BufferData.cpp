// Buffers and the outside: files, Base64, digests, zlib and surfaces.
#include "Files/Buffer/Buffer.h"

#include "Files/Base/Base64.h"
#include "Files/Base/Digest.h"
#include "Files/Debug/Console.h"
#include "Files/Graphics/Surface.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Support/Stream.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

// Moves bytes between a buffer and files, Base64 text, digests, zlib streams and surface pixels.
// Saving, encoding and compressing first pass their offset and size through UsedRange, which cuts
// them to the bytes in use, while digests go by the whole m_size. File loads and Base64 decoding
// gather a complete block first and then hand it to WriteFromMemory, so a failed read leaves the
// buffer untouched. Compress and Decompress return blocks from Memory_Alloc that the caller then
// owns, or null.
void IBuffer::UsedRange(int offset, int size, int* start, int* length) const
{
    *start = 0;
    *length = 0;
    // With nothing in use the range stays 0 and 0. The early return also keeps clamp from getting
    // an upper bound of -1, below its lower one.
    if (m_usedSize <= 0) return;
    *start = std::clamp(offset, 0, m_usedSize - 1);
    // A negative size means up to the end of the used bytes. With 10 bytes used, offset 8 and size
    // 5 give start 8 and length 2, and so does size -1.
    int n = size < 0 ? m_usedSize : size;
    *length = std::min(n, m_usedSize - *start);
}

bool IBuffer::SaveToFile(const char* name, int offset, int size)
{
    int start = 0, length = 0;
    UsedRange(offset, size, &start, &length);
    // An empty range still goes to the write call, with a length of 0 and a pointer that is not
    // null.
    const void* bytes = length ? static_cast<const void*>(m_data + start) : "";
    if (File_WriteToSaveArea(name, bytes, size_t(length))) return true;
    File_ReportFailedSave(name);
    return false;
}

// Returns what WriteFromMemory returns, or 0 when the name is refused, the file is not found or
// cannot be read, or it is larger than a buffer may be.
int IBuffer::LoadFromFile(const char* name, int sourceOffset, int size, int destinationOffset)
{
    if (!name || !std::strncmp(name, "http://", 7) || !std::strncmp(name, "https://", 8)) return 0;
    std::string block;
    bool read = false;
    // A file in the save area hides a bundled one of the same name. If it exists but cannot be
    // read, the bundle is not tried.
    if (File_ExistsInSaveArea(name)) read = File_LoadFromSaveArea(name, block);
    else if (File_ExistsInBundle(name)) read = File_LoadFromBundle(name, block);
    if (!read || block.size() > size_t(BUFFER_MAX_SIZE)) return 0;
    return WriteFromMemory(block.data(), int(block.size()), sourceOffset, size, destinationOffset);
}

void IBuffer::Base64Encode(ScriptValue* out, int offset, int size)
{
    int start = 0, length = 0;
    UsedRange(offset, size, &start, &length);
    // Four characters for each full group of three bytes, four more for a partial group and one
    // for the terminator. For 10 bytes that is 3 * 4 + 5 = 17: 16 characters and the zero.
    std::string text(size_t(length) / 3 * 4 + 5, '\0');
    Base64_Encode(length ? m_data + start : nullptr, length, text.data());
    ScriptValue_AssignString(out, text.c_str());
}

// Returns 0 without touching the buffer when the text decodes to nothing.
int IBuffer::Base64Decode(const char* text, int destinationOffset, int size)
{
    int32_t length = Base64_DecodedLength(text);
    if (length <= 0) return 0;
    std::vector<uint8_t> block(static_cast<size_t>(length));
    Base64_Decode(text, length, block.data(), false);
    return WriteFromMemory(block.data(), length, 0, size, destinationOffset);
}

namespace {
// Feeds the digest from the offset to the end, then from 0 on, until size bytes are in.
template <typename Digest> std::string DigestRange(const IBuffer& buffer, int offset, int size)
{
    Digest digest;
    // Digests cover the allocated size, so bytes never written count too.
    int64_t total = buffer.m_size;
    int64_t n = size < 0 ? total : size;
    int64_t at = 0;
    if (total > 0) {
        if (buffer.m_kind == buffer_wrap) {
            // A wrap buffer takes offsets beyond either end. With 10 bytes, offset -3 leaves
            // remainder -3 and becomes 7; size 5 then feeds bytes 7 to 9, followed by 0 and 1.
            at = offset % total;
            if (at < 0) at += total;
        } else {
            at = std::clamp<int64_t>(offset, 0, total - 1);
            // For the other kinds the range stops at the end, so the loop below runs at most once.
            n = std::min(n, total - at);
        }
        while (n > 0) {
            int64_t piece = std::min(n, total - at);
            digest.Add(buffer.m_data + at, size_t(piece));
            n -= piece;
            at = 0;
        }
    }
    return digest.Finish();
}
} // namespace

// A buffer of size 0 leaves out as it was, whereas Sha1String stores the digest of no input.
void IBuffer::Md5String(ScriptValue* out, int offset, int size)
{
    if (m_size == 0) return;
    ScriptValue_AssignString(out, DigestRange<Md5Digest>(*this, offset, size).c_str());
}

void IBuffer::Sha1String(ScriptValue* out, int offset, int size)
{
    ScriptValue_AssignString(out, DigestRange<Sha1Digest>(*this, offset, size).c_str());
}

// Sets outSize only on success. Null means an empty range, a range too large or a zlib failure.
uint8_t* IBuffer::Compress(int offset, int size, int* outSize)
{
    int start = 0, length = 0;
    UsedRange(offset, size, &start, &length);
    if (length == 0) return nullptr;
    // This is zlib's worst case for the length, so compress cannot run out of room. The limit is
    // tested against it too, which refuses some data that would have shrunk below the limit.
    uLongf capacity = compressBound(uLong(length));
    if (capacity > uLongf(BUFFER_MAX_SIZE)) return nullptr;
    auto* block = static_cast<uint8_t*>(Memory_Alloc(uint32_t(capacity), __FILE__, __LINE__, false));
    // capacity goes in as the room available and comes back as the bytes written. The block keeps
    // its first allocation size.
    if (compress(block, &capacity, m_data + start, uLong(length)) != Z_OK) {
        Memory_Free(block);
        return nullptr;
    }
    *outSize = int(capacity);
    return block;
}

// Expects a zlib stream starting at byte 0 of the used bytes.
uint8_t* IBuffer::Decompress(int* outSize)
{
    if (!m_data || m_usedSize <= 0) return nullptr;
    // Zeroed fields make zlib use its own allocator.
    z_stream stream{};
    int result = inflateInit(&stream);
    if (result != Z_OK) {
        DebugConsole->Output("inflateInit failed with error:%d\n", result);
        return nullptr;
    }
    // Inflation stops where CStream's does: more output than that is damage.
    const int64_t limit = std::min<int64_t>(STREAM_INFLATE_LIMIT, BUFFER_MAX_SIZE);
    // The first block is twice the input but at least 8192 bytes: 100 bytes of input start with
    // 8192, 10000 with 20000.
    const int64_t step = std::min<int64_t>(std::max<int64_t>(8192, 2 * int64_t(m_usedSize)), limit);
    int64_t capacity = step;
    auto* block = static_cast<uint8_t*>(Memory_Alloc(uint32_t(capacity), __FILE__, __LINE__, false));
    stream.next_in = m_data;
    stream.avail_in = uInt(m_usedSize);
    stream.next_out = block;
    stream.avail_out = uInt(capacity);
    const char* failure = nullptr;
    for (;;) {
        if (stream.avail_out == 0) {
            if (capacity >= limit) {
                result = Z_DATA_ERROR;
                failure = "inflated data too large";
                break;
            }
            // Doubling keeps highly compressed data from being copied over and over.
            int64_t grown = std::min(capacity + std::max(step, capacity), limit);
            block = static_cast<uint8_t*>(Memory_Realloc(block, uint32_t(grown), __FILE__, __LINE__));
            // The block may have moved, so the output pointer is rebuilt from its new address and
            // the bytes already produced.
            stream.next_out = block + capacity;
            stream.avail_out = uInt(grown - capacity);
            capacity = grown;
        }
        result = inflate(&stream, Z_NO_FLUSH);
        // Only the end mark of the stream counts as success. Input that is cut short runs dry and
        // ends as Z_BUF_ERROR, for which zlib may leave msg null.
        if (result == Z_STREAM_END) break;
        if (result != Z_OK) {
            failure = stream.msg ? stream.msg : "";
            break;
        }
    }
    int64_t produced = int64_t(stream.total_out);
    inflateEnd(&stream);
    if (failure) {
        DebugConsole->Output("inflate failed with error:%d %s\n", result, failure);
        Memory_Free(block);
        return nullptr;
    }
    *outSize = int(produced);
    return block;
}

void IBuffer::GetSurface(int surface, int, int offset, int rowGap)
{
    const CSurface* record = Surface_Get(surface);
    if (!record) return;
    const int width = record->width, height = record->height;
    if (width <= 0 || height <= 0 || offset < 0 || rowGap < 0) return;
    // The rows with the gaps between them must all fit.
    int64_t row = int64_t(width) * 4;
    // The last row has no gap after it. Width 2, height 3 and gap 4 need 8 * 3 + 4 * 2 = 32 bytes,
    // with rows at 0, 12 and 24 from the offset.
    int64_t need = row * height + int64_t(rowGap) * (height - 1);
    if (int64_t(offset) + need > m_size) return;
    uint8_t* pixels = Surface_ReadPixels(surface, 0, 0, width, height);
    if (!pixels) return;
    for (int64_t y = 0; y < height; y++)
        std::memcpy(m_data + offset + y * (row + rowGap), pixels + y * row, size_t(row));
    Memory_Free(pixels);
    MarkUsed(int64_t(offset) + need);
}

// Reads the pixels as packed rows of four bytes each, without gaps, and does nothing unless the
// whole surface's worth lies inside the buffer.
void IBuffer::SetSurface(int surface, int offset, int)
{
    const CSurface* record = Surface_Get(surface);
    if (!record || record->width <= 0 || record->height <= 0 || offset < 0) return;
    if (int64_t(offset) + int64_t(record->width) * record->height * 4 > m_size) return;
    Surface_WritePixels(surface, m_data + offset);
}
