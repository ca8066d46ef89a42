// Binary buffers: a block of bytes with a cursor, read and written value by value in
// little-endian encodings, saved, loaded, hashed, encoded and compressed; the table
// through which scripts name buffers by index.
#pragma once

#include "Files/Code/Value.h"

#include <cstdint>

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

// The largest size a buffer may have: size plus alignment still fits an int32.
constexpr int BUFFER_MAX_SIZE = INT32_MAX - 512;

// Bytes a data type takes (0 for the text types and unknown types).
int Buffer_TypeSize(int type);

class IBuffer {
public:
    // A new zero-filled block; the alignment is the smallest power of two not below the
    // request's low 9 bits (so 512 and 1024 give 1).
    IBuffer(int size, int kind, int alignment);
    // Over the caller's memory (memory-manager memory, freed with the buffer when owned).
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
    // The out value is left untouched when the offset lies outside.
    virtual void Peek(int offset, int type, ScriptValue* out);
    virtual void Poke(int offset, int type, const ScriptValue* value);

    // Mode must be 1 (else -4); -2 when the bytes do not fit (an exact fit counts as none).
    int WriteBytes(int mode, const void* source, int count);
    // As `count` Writes of buffer_s32 values, stopping at the first that fails; in one
    // copy where that lays the values out alike.
    int WriteInt32s(const int32_t* values, int count);
    // As `count` Reads of buffer_s32 values, stopping at the first that fails (its result).
    int ReadInt32s(int32_t* values, int count);
    // The new position.
    int Seek(int base, int offset);
    // False, with nothing changed, for a size past the limit or while buffer sounds
    // play from the block (the mixer reads it on its own thread).
    bool Resize(int newSize);

    // A range of the used bytes (a negative size: all of them) into a save-area file.
    bool SaveToFile(const char* name, int offset, int size);
    // 1 when the file (save area first, then the program folder) was copied in.
    int LoadFromFile(const char* name, int sourceOffset, int size, int destinationOffset);
    void Base64Encode(ScriptValue* out, int offset, int size);
    int Base64Decode(const char* text, int destinationOffset, int size);
    // Digests over the whole size; a wrap buffer may hash a range longer than itself.
    void Md5String(ScriptValue* out, int offset, int size);
    void Sha1String(ScriptValue* out, int offset, int size);
    void CopyTo(int sourceOffset, int size, IBuffer* destination, int destinationOffset);
    // Stride below 1: each value padded to the alignment in absolute offsets.
    void Fill(int offset, int size, int type, const ScriptValue* value, int stride, bool zeroPadding);
    void GetSurface(int surface, int mode, int offset, int rowGap);
    void SetSurface(int surface, int offset, int rowGap);
    // New memory-manager blocks that the caller owns, or null.
    uint8_t* Compress(int offset, int size, int* outSize);
    uint8_t* Decompress(int* outSize);

    // The text's bytes and a terminating zero, through the scratch value.
    int WriteString(const char* text);
    // A new copy (memory-manager memory) of the text at the position, or null.
    char* ReadString();
    // Bytes read or written, without alignment.
    int ReadBlock(void* destination, int elementSize, int count);
    int WriteBlock(const void* source, int elementSize, int count);
    // 1 unless the memory is null; grows a grow buffer, wraps a wrap buffer.
    int WriteFromMemory(const void* memory, int length, int sourceOffset, int size, int destinationOffset);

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
    int m_soundRefs = 0; // buffer sounds made over the block
    // Its owner let go while buffer sounds held it: deleted once the last lets go.
    bool m_deleteWhenUnused = false;

    void AddSoundRef() { m_soundRefs++; }
    void ReleaseSoundRef();
    // Queued loads and buffer sounds: while any holds the buffer, it is not deleted.
    int UseCount() const { return m_pendingLoads + m_soundRefs; }

    // Raises the used size to `end`, never past the size.
    void MarkUsed(int64_t end);

private:
    void AlignPosition();
    // Where a range of the used bytes starts and how long it is.
    void UsedRange(int offset, int size, int* start, int* length) const;
    bool GrowToFit(int64_t end);
};

// Standard buffers add nothing to the base.
class Buffer_Standard final : public IBuffer {
public:
    using IBuffer::IBuffer;
};

// The byte-stream variant: buffer_u8 values only, no alignment, growth or wrap.
class Buffer_Fast final : public IBuffer {
public:
    using IBuffer::IBuffer;
    int Write(int type, const ScriptValue* value) override;
    int Read(int type, ScriptValue* out) override;
    void Peek(int offset, int type, ScriptValue* out) override;
    void Poke(int offset, int type, const ScriptValue* value) override;
};

// Copies part of a memory block into a buffer; returns the destination position after
// the copy, or -1. Only a grow buffer grows (to the exact size needed), and only when
// `grow` is set.
int Buffer_CopyMemory(IBuffer* destination, const void* source, int sourceLength, int sourceOffset, int size,
                      int destinationOffset, bool grow, bool destinationWraps, bool sourceWraps);
// The reverse: a buffer's bytes into a memory block with the same clamp and wrap rules.
int Buffer_CopyToMemory(void* destination, int destinationLength, int destinationOffset, const IBuffer* source,
                        int sourceOffset, int size);

// ---- the buffer table ----

// Reserves the lowest free slot under "Buffer_Alloc"; the caller stores the buffer there.
int Buffer_AllocSlot();
// -1 (and no slot taken) for an unknown kind, with the error raised, or a size out of range.
int Buffer_Create(int size, int kind, int alignment);
// A fixed buffer of alignment 1 over the memory, all of it used.
int Buffer_CreateFromMemory(void* memory, int size, bool owned);
// Null for an index outside the table or an empty slot.
IBuffer* Buffer_Get(int index);
// False, and the buffer stays, while buffer sounds play from it.
bool Buffer_Delete(int index);
// Shutdown, once the sounds are gone: deletes every buffer left and empties the table.
void Buffer_FreeAll();
// Deletes the buffer now, or, while buffer sounds play from it, marks it to be deleted
// when the last of them lets go (the audio front end does that).
void Buffer_DeleteWhenUnused(int index);
// Write on the buffer of an index; an invalid index raises "Illegal Buffer Index %d" and gives -1.
int Buffer_WriteValueByIndex(int index, int type, const ScriptValue* value);
int Buffer_WriteBytesByIndex(int index, const void* source, int count);
int Buffer_CountLive();
// Lowers the pending-load count of a buffer whose queued load has been delivered.
void Buffer_EndPendingLoad(int index);
