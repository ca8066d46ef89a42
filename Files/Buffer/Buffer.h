// Binary buffers: a block of bytes with a cursor, read and written value by value in
// little-endian encodings. Fixed, grow and vertex buffers; wrap and fast buffers, the
// half-precision type and the buffer table are not here yet.
#pragma once

#include "Files/Code/Value.h"

enum : int { buffer_fixed = 0, buffer_grow = 1, buffer_wrap = 2, buffer_fast = 3, buffer_vbuffer = 4 };

enum : int {
    buffer_u8 = 1,
    buffer_s8 = 2,
    buffer_u16 = 3,
    buffer_s16 = 4,
    buffer_u32 = 5,
    buffer_s32 = 6,
    buffer_f16 = 7,
    buffer_f32 = 8,
    buffer_f64 = 9,
    buffer_bool = 10,
    buffer_string = 11,
    buffer_u64 = 12,
    buffer_text = 13,
};

enum : int { buffer_seek_start = 0, buffer_seek_relative = 1, buffer_seek_end = 2 };

// Bytes a data type takes (0 for the text types and unknown types).
int Buffer_TypeSize(int type);

class IBuffer {
public:
    // A new zero-filled block; the alignment is rounded up to a power of two (1 to 256).
    IBuffer(int size, int kind, int alignment);
    // Over the caller's memory, freed with the buffer when owned (memory-manager memory).
    IBuffer(void* memory, int size, int kind, int alignment, bool owned);
    // No block: size 0, a grow buffer.
    IBuffer();
    virtual ~IBuffer();
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;

    // 0 written; -1 an invalid type or a null text; -2 no room.
    virtual int Write(int type, const ScriptValue* value);
    // 0 read; -1 with the real -3 in the out value when the value lies outside the
    // buffer; -1 for an invalid type. Integers read back as int32 or int64 values.
    virtual int Read(int type, ScriptValue* out);
    // The new position.
    virtual int Seek(int base, int offset);
    virtual void Resize(int newSize);

    // The text's bytes and a terminating zero, through the scratch value.
    int WriteString(const char* text);
    // A new copy (memory-manager memory) of the text at the position, or null.
    char* ReadString();
    // Bytes written, without alignment.
    int WriteBlock(const void* source, int elementSize, int count);

    uint8_t* m_rawBlock = nullptr;
    int m_allocatedSize = 0;
    uint8_t* m_data = nullptr;
    int m_size = 0;
    int m_alignment = 1;
    int m_kind = buffer_grow;
    int m_position = 0;
    int m_usedSize = 0;
    int m_phase = 0;
    ScriptValue m_scratch;
    bool m_ownsData = true;
    int m_pendingLoads = 0;

private:
    void AlignPosition();
};
