// CStream: the growable in-memory byte stream with little-endian typed reads and writes,
// its upper-case hexadecimal text form and zlib decompression of length-prefixed blocks.
#pragma once

#include <cstdint>

class CStream {
public:
    explicit CStream(int64_t initialSize = 0);
    ~CStream();
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;
    static void Free(CStream* stream) { delete stream; }

    // Reads from the caller's bytes, which must outlive the stream.
    void Attach(const void* bytes, int64_t size);
    uint8_t* GetBuffer() const { return m_data; }
    int64_t GetSize() const { return m_size; }
    int64_t GetPosition() const { return m_position; }
    void SetPosition(int64_t position) { m_position = position; }
    // Bytes between the position and the size (0 when past it).
    int64_t Remaining() const { return m_position < m_size ? m_size - m_position : 0; }
    int64_t Seek(int64_t offset, int16_t origin);

    int64_t ReadBytes(void* destination, int64_t count);
    int64_t Read(void* destination, int64_t count) { return ReadBytes(destination, count); }
    int32_t ReadInt32();
    int64_t ReadInt64();
    double ReadReal();
    // A new zero-filled text (Memory_Free it) or null for length 0; returns the bytes read.
    int64_t ReadString(char** out);

    int64_t WriteBytes(const void* bytes, int64_t count);
    void WriteInt32(int32_t value);
    void WriteInt64(int64_t value);
    void WriteReal(double value);
    void WriteString(const char* text);

    // A new text (Memory_Free it) of the bytes before the position; null when there are none
    // or when the text would not fit one memory block.
    char* ToHex() const;
    void FromHex(const char* text);
    // The file from the save area, else from the bundle, less its first `skip` bytes;
    // false (and no data) when it is in neither. The position does not change.
    bool LoadFromFile(const char* name, int64_t skip);
    int64_t TakeFrom(CStream* parent, int64_t count, bool share);
    void Unscramble(uint32_t seed, int64_t start, int64_t length);

    // Shared with the scrambling writer so that the two agree.
    static void BuildSubstitutionTables(uint32_t seed, uint8_t forward[256], uint8_t inverse[256]);

private:
    friend CStream* ZDecompressStream(CStream* parent);
    bool Reserve(int64_t count);
    void FreeData();

    int32_t m_notOwner = 0;
    uint8_t* m_data = nullptr;
    int64_t m_size = 0;
    int64_t m_position = 0;
};

// The seed of stored script texts. Its substitution keeps the zero byte, so a scrambled
// text stays one zero-terminated text.
constexpr uint32_t STREAM_SCRIPT_TEXT_SEED = 66;

// The most bytes one decompression may produce; a larger result is refused as corrupt.
constexpr int64_t STREAM_INFLATE_LIMIT = int64_t(256) << 20;

// 0 or a zlib error code; the destination receives at most `limit` bytes.
int32_t Stream_Inflate(CStream* source, CStream* destination, int64_t limit = STREAM_INFLATE_LIMIT);
// A new stream (CStream::Free it) holding the inflated block at the parent's position, or null.
CStream* ZDecompressStream(CStream* parent);
