// Binary buffers: construction, the typed values and their encodings, aligned reads and
// writes with the wrap phase, peeks and pokes, seeking, growth, block copies and fills.
#include "Files/Buffer/Buffer.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Debug/Console.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>

namespace {
// Keeps the low nine bits and rounds up to a power of two from 1 to 512: 0 gives 1, 3 gives 4, 300
// gives 512. AlignPosition and NewAlignedBlock use masks that are right only for powers of two.
int RoundAlignment(int requested)
{
    int wanted = requested & 511;
    int alignment = 1;
    while (alignment < wanted) alignment <<= 1;
    return alignment;
}

// A remainder in [0, divisor) for any sign of the value; the divisor is above 0.
int64_t Wrapped(int64_t value, int64_t divisor)
{
    // C++ remainders take the sign of the value: -3 % 10 is -3, which is moved up to 7.
    int64_t rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

int ClampToInt(int64_t value) { return int(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// IEEE 754 half precision from single precision, rounding half up at the lowest kept bit.
uint16_t FloatToHalf(float value)
{
    uint32_t f;
    std::memcpy(&f, &value, 4);
    uint32_t sign = (f >> 16) & 0x8000u;
    int32_t exponent = int32_t((f >> 23) & 0xFF);
    uint32_t mantissa = f & 0x7FFFFFu;
    // Infinity keeps an empty fraction. A NaN gets bit 0x200 set, so that it cannot lose its
    // fraction in the shift and turn into infinity.
    if (exponent == 255) return uint16_t(sign | 0x7C00u | (mantissa ? 0x200u | (mantissa >> 13) : 0u));
    // Moves the exponent from a bias of 127 to one of 15: 1.0 has 127 and gets 15. From 31 on the
    // value is too large and becomes infinity, as 65536 does.
    int32_t e = exponent - 127 + 15;
    if (e >= 31) return uint16_t(sign | 0x7C00u);
    if (e <= 0) {
        if (e < -10) return uint16_t(sign);
        // Half subnormals have no implied leading bit, so it is made explicit and shifted into the
        // fraction. For 2^-24, e is -9 and the shift 23, which leaves 1, the smallest half above
        // zero.
        mantissa |= 0x800000u;
        int shift = 14 - e;
        uint32_t half = mantissa >> shift;
        if ((mantissa >> (shift - 1)) & 1u) half++;
        return uint16_t(sign | half);
    }
    // A carry out of the fraction moves into the exponent, up to infinity.
    uint32_t half = sign | (uint32_t(e) << 10) | (mantissa >> 13);
    // Bit 12 is the highest of the thirteen bits dropped, so it alone decides the rounding.
    if (mantissa & 0x1000u) half++;
    return uint16_t(half);
}

float HalfToFloat(uint16_t half)
{
    uint32_t sign = uint32_t(half & 0x8000u) << 16;
    uint32_t exponent = (half >> 10) & 0x1Fu;
    uint32_t mantissa = half & 0x3FFu;
    uint32_t f;
    if (exponent == 31) {
        f = sign | 0x7F800000u | (mantissa << 13);
    } else if (exponent != 0) {
        // 112 is the difference of the biases, 127 - 15: the half 0x3C00 has exponent 15, gets 127
        // and reads as 1.0.
        f = sign | ((exponent + 112) << 23) | (mantissa << 13);
    } else if (mantissa == 0) {
        f = sign;
    } else {
        // The fraction is not zero here, which __builtin_clz requires. A fraction of 1 has 31
        // leading zeros, so it shifts by 10 and gets exponent 103, which is 2^-24.
        int shift = __builtin_clz(mantissa) - 21; // moves the top set bit to bit 10
        mantissa = (mantissa << shift) & 0x3FFu;
        f = sign | (uint32_t(113 - shift) << 23) | (mantissa << 13);
    }
    float value;
    std::memcpy(&value, &f, 4);
    return value;
}

// The bytes a value is written as.
struct ValueBytes {
    uint8_t bytes[8];
    // Points at the array above for numbers, but at the value's own text for strings, which are
    // not copied. The script value must therefore outlive this, and a copy of the struct would
    // still point into the original.
    const uint8_t* data = bytes;
    int64_t size = 0;
};

template <typename T> void Put(ValueBytes* out, T number)
{
    std::memcpy(out->bytes, &number, sizeof number);
    out->size = sizeof number;
}

// False for an invalid type or a null text.
bool FormValue(int type, const ScriptValue* value, ValueBytes* out)
{
    switch (type) {
    case buffer_u8:
    // Narrowing keeps the low bits: an int32 of 300 is stored as 44, and -1 as 255, which
    // buffer_s8 reads back as -1.
    case buffer_s8: Put(out, uint8_t(Arg_GetInt32(value, 0))); return true;
    case buffer_u16: Put(out, uint16_t(Arg_GetUInt32(value, 0))); return true;
    case buffer_s16: Put(out, uint16_t(Arg_GetInt32(value, 0))); return true;
    case buffer_u32: Put(out, Arg_GetUInt32(value, 0)); return true;
    case buffer_s32: Put(out, Arg_GetInt32(value, 0)); return true;
    case buffer_f16: Put(out, FloatToHalf(float(Arg_GetReal(value, 0)))); return true;
    case buffer_f32: Put(out, float(Arg_GetReal(value, 0))); return true;
    case buffer_f64: Put(out, Arg_GetReal(value, 0)); return true;
    case buffer_bool: Put(out, uint8_t(Arg_GetBool(value, 0) ? 1 : 0)); return true;
    // Stored as the bits of a signed 64-bit number and read back as signed, so eight bytes of 0xFF
    // come back as -1.
    case buffer_u64: Put(out, ScriptValue_ToInt64(value)); return true;
    case buffer_string:
    case buffer_text: {
        // A string value without text is refused before Arg_GetString is asked for it.
        if (ScriptValue_Kind(value) == VALUE_STRING && !ScriptValue_GetStringPtr(value)) return false;
        const char* text = Arg_GetString(value, 0);
        out->data = reinterpret_cast<const uint8_t*>(text);
        // buffer_string stores the terminating zero and buffer_text does not: "abc" takes 4 bytes
        // or 3. An empty buffer_text has size 0, which is why the writers test the size before
        // copying.
        out->size = int64_t(std::strlen(text)) + (type == buffer_string ? 1 : 0);
        return true;
    }
    default: return false;
    }
}

void SetInt32(ScriptValue* out, int32_t number)
{
    ScriptValue_SetReal(out, 0.0);
    out->i64 = 0;
    out->i32 = number;
    // Set last, as ScriptValue_SetReal has just made the value a real.
    out->kind = VALUE_INT32;
}

void SetInt64(ScriptValue* out, int64_t number)
{
    ScriptValue_SetReal(out, 0.0);
    out->i64 = number;
    out->kind = VALUE_INT64;
}

template <typename T> T Get(const uint8_t* at)
{
    T number;
    // Copied instead of read through a cast pointer, because with a small alignment or a peek the
    // bytes can start at any address.
    std::memcpy(&number, at, sizeof number);
    return number;
}

// The value of a type's bytes, as reading gives it back.
void ConvertBytes(int type, const uint8_t* at, ScriptValue* out)
{
    switch (type) {
    case buffer_u8: SetInt32(out, at[0]); break;
    case buffer_s8: SetInt32(out, int8_t(at[0])); break;
    case buffer_bool: SetInt32(out, at[0] != 0); break;
    case buffer_u16: SetInt32(out, Get<uint16_t>(at)); break;
    case buffer_s16: SetInt32(out, Get<int16_t>(at)); break;
    // Goes out as an int64, since numbers from 2147483648 up do not fit an int32.
    case buffer_u32: SetInt64(out, Get<uint32_t>(at)); break;
    case buffer_s32: SetInt32(out, Get<int32_t>(at)); break;
    case buffer_f16: ScriptValue_SetReal(out, HalfToFloat(Get<uint16_t>(at))); break;
    case buffer_f32: ScriptValue_SetReal(out, Get<float>(at)); break;
    case buffer_f64: ScriptValue_SetReal(out, Get<double>(at)); break;
    case buffer_u64: SetInt64(out, Get<int64_t>(at)); break;
    default: ScriptValue_SetReal(out, 0.0); break;
    }
}

// Copies n bytes out of a block of `size` bytes from `at` on, continuing at 0.
void TakeWrapped(const uint8_t* data, int64_t size, int64_t at, uint8_t* out, int64_t n)
{
    // The size must be above 0, which the callers check. With size 8, at 6 and n 4, two bytes come
    // from 6 and 7 and two from 0 and 1; an n above the size goes round more than once.
    at = Wrapped(at, size);
    while (n > 0) {
        int64_t piece = std::min(n, size - at);
        std::memmove(out, data + at, size_t(piece));
        out += piece;
        n -= piece;
        at = 0;
    }
}

void PutWrapped(uint8_t* data, int64_t size, int64_t at, const uint8_t* bytes, int64_t n)
{
    at = Wrapped(at, size);
    while (n > 0) {
        int64_t piece = std::min(n, size - at);
        // The source may lie in the same block, hence memmove. When n exceeds the size, later
        // bytes overwrite earlier ones.
        std::memmove(data + at, bytes, size_t(piece));
        bytes += piece;
        n -= piece;
        at = 0;
    }
}

// Allocates `alignment` bytes more than asked, so that rounding the start up still leaves `size`
// bytes: with alignment 16, address 0x1003 becomes 0x1010. The returned raw pointer is the one to
// free; *data is the one to use.
uint8_t* NewAlignedBlock(int size, int alignment, uint8_t** data)
{
    auto* raw = static_cast<uint8_t*>(Memory_Alloc(uint32_t(size + alignment), __FILE__, __LINE__, true));
    auto address = reinterpret_cast<uintptr_t>(raw);
    *data = reinterpret_cast<uint8_t*>((address + uintptr_t(alignment) - 1) & ~uintptr_t(alignment - 1));
    return raw;
}
} // namespace

// 0 stands for the text types as well as unknown ones; Read handles texts before it asks, and Peek
// gives 0.0 for such a type.
int Buffer_TypeSize(int type)
{
    switch (type) {
    case buffer_u8:
    case buffer_s8:
    case buffer_bool: return 1;
    case buffer_u16:
    case buffer_s16:
    case buffer_f16: return 2;
    case buffer_u32:
    case buffer_s32:
    case buffer_f32: return 4;
    case buffer_f64:
    case buffer_u64: return 8;
    default: return 0;
    }
}

IBuffer::IBuffer(int size, int kind, int alignment)
{
    m_alignment = RoundAlignment(alignment);
    m_size = std::clamp(size, 0, BUFFER_MAX_SIZE);
    m_kind = kind;
    m_allocatedSize = m_size + m_alignment;
    m_rawBlock = NewAlignedBlock(m_size, m_alignment, &m_data);
    m_scratch.i64 = 0;
    m_scratch.flags = 0;
    m_scratch.kind = VALUE_REAL;
}

// Uses the caller's block where it is: the start is not rounded, so the alignment here governs
// positions only. With `owned` the destructor passes the block to Memory_Free, so it must then
// come from the memory manager. A null block gives size 0.
IBuffer::IBuffer(void* memory, int size, int kind, int alignment, bool owned)
{
    m_alignment = RoundAlignment(alignment);
    m_rawBlock = static_cast<uint8_t*>(memory);
    m_data = m_rawBlock;
    m_size = memory ? std::clamp(size, 0, BUFFER_MAX_SIZE) : 0;
    m_allocatedSize = m_size;
    m_kind = kind;
    m_ownsData = owned;
    m_scratch.i64 = 0;
    m_scratch.flags = 0;
    m_scratch.kind = VALUE_REAL;
}

IBuffer::IBuffer()
{
    m_scratch.i64 = 0;
    m_scratch.flags = 0;
    m_scratch.kind = VALUE_REAL;
}

IBuffer::~IBuffer()
{
    ScriptValue_Release(&m_scratch);
    // Frees the raw block, not m_data, which may have been rounded up from it.
    if (m_ownsData) Memory_Free(m_rawBlock);
}

// The used size is a high-water mark: writing again further back does not lower it, and an end
// beyond the buffer counts as its size.
void IBuffer::MarkUsed(int64_t end) { m_usedSize = int(std::min<int64_t>(std::max<int64_t>(m_usedSize, end), m_size)); }

void IBuffer::AlignPosition()
{
    int64_t a = m_alignment;
    // The phase is what earlier turns round the buffer add to the position, modulo the alignment.
    // With alignment 4, position 5 and phase 0 it gives 8. With size 10 and one turn done, the
    // phase is 2 and position 0 moves to 2, which is byte 12 of the unrolled stream.
    int64_t aligned = ((int64_t(m_position) + m_phase + a - 1) & ~(a - 1)) - m_phase;
    if (m_kind == buffer_wrap && m_size > 0 && aligned >= m_size) {
        // Each turn round the buffer carries the part of its size that is not a multiple
        // of the alignment into the phase, so values stay aligned in the unrolled stream.
        int64_t turns = aligned / m_size;
        aligned -= turns * m_size;
        m_phase = int((m_phase + Wrapped(turns * m_size, a)) % a);
    }
    // Alignment can carry a position near the largest int beyond it, so the sum is made in 64 bits
    // and clamped.
    m_position = ClampToInt(aligned);
}

bool IBuffer::GrowToFit(int64_t end)
{
    if (end > BUFFER_MAX_SIZE) return false;
    // A buffer of size 0 starts from 1, so doubling reaches any end.
    int64_t size = std::max(m_size, 1);
    while (size < end) size *= 2;
    // Doubling from the current size keeps repeated small writes from copying each time: size 10
    // with end 35 grows to 40. The last doubling may pass the limit, so it is cut there.
    return Resize(int(std::min<int64_t>(size, BUFFER_MAX_SIZE)));
}

// Returns 0 when written, -1 for a value that cannot be formed and -2 for lack of room. The
// position is aligned first, and stays aligned even when the write then fails.
int IBuffer::Write(int type, const ScriptValue* value)
{
    AlignPosition();
    // A growing buffer goes on, as it can make room below. AlignPosition has already brought a
    // wrapping buffer's position inside, so of that kind only an empty one stops here.
    if (m_position >= m_size && m_kind != buffer_grow) return -2;
    ValueBytes v;
    if (!FormValue(type, value, &v)) return -1;
    int64_t end = int64_t(m_position) + v.size;
    if (end > m_size) {
        if (m_kind == buffer_grow) {
            if (!GrowToFit(end)) return -2;
        } else if (m_kind != buffer_wrap) {
            return -2;
        }
    }
    // Outside the wrapping kind a value is written whole or not at all, since the room was settled
    // above.
    if (m_kind != buffer_wrap) {
        if (v.size) std::memcpy(m_data + m_position, v.data, size_t(v.size));
        m_position = int(end);
        MarkUsed(m_position);
        return 0;
    }
    const uint8_t* from = v.data;
    int64_t left = v.size;
    while (left > 0) {
        // Splits the value at the buffer's end. A text longer than the buffer goes round more than
        // once, and its last bytes win.
        int64_t piece = std::min<int64_t>(left, m_size - m_position);
        std::memcpy(m_data + m_position, from, size_t(piece));
        from += piece;
        left -= piece;
        m_position += int(piece);
        MarkUsed(m_position);
        if (m_position >= m_size) {
            m_position = 0;
            // Done on reaching the end exactly, too, so the position stays below the size. With
            // size 10 and alignment 4, the first turn makes the phase 2 and the second makes it 0
            // again.
            m_phase = (m_phase + m_size) % m_alignment;
        }
    }
    return 0;
}

int IBuffer::WriteInt32s(const int32_t* values, int count)
{
    // Once aligned, each value starts where the last ended when the alignment divides 4
    // and the buffer does not wrap; growing to the end at once doubles to the same size as
    // growing value by value. The byte-stream buffer has a Write of its own.
    if (count > 0 && m_kind != buffer_wrap && 4 % m_alignment == 0 && !dynamic_cast<Buffer_Fast*>(this)) {
        AlignPosition();
        const int64_t end = int64_t(m_position) + 4 * int64_t(count);
        if (end <= m_size || (m_kind == buffer_grow && GrowToFit(end))) {
            std::memcpy(m_data + m_position, values, 4 * size_t(count));
            m_position = int(end);
            MarkUsed(m_position);
            return 0;
        }
    }
    // Also reached when a fixed buffer lacks room for all: the values that fit are written one by
    // one before Write returns -2.
    for (int i = 0; i < count; i++) {
        // Passing through a real loses nothing, as a double holds each int32 exactly.
        ScriptValue_SetReal(&m_scratch, values[i]);
        if (int result = Write(buffer_s32, &m_scratch)) return result;
    }
    return 0;
}

int IBuffer::ReadInt32s(int32_t* values, int count)
{
    // The layout of WriteInt32s, read back the same way.
    if (count > 0 && m_kind != buffer_wrap && 4 % m_alignment == 0 && !dynamic_cast<Buffer_Fast*>(this)) {
        AlignPosition();
        const int64_t end = int64_t(m_position) + 4 * int64_t(count);
        if (end <= m_size) {
            std::memcpy(values, m_data + m_position, 4 * size_t(count));
            m_position = int(end);
            return 0;
        }
    }
    // When the buffer ends early, the values read so far stay in the array and the error of the
    // failing Read is returned.
    ScriptValue value{};
    for (int i = 0; i < count; i++) {
        if (int result = Read(buffer_s32, &value)) return result;
        values[i] = value.i32;
    }
    return 0;
}

int IBuffer::Read(int type, ScriptValue* out)
{
    // The result is set before anything can fail: an unknown type leaves 0.0, and a read past the
    // end leaves -3.0.
    ScriptValue_SetReal(out, 0.0);
    AlignPosition();
    if (m_position >= m_size) {
        ScriptValue_SetReal(out, -3.0);
        return -1;
    }
    if (type == buffer_string || type == buffer_text) {
        const uint8_t* start = m_data + m_position;
        // The text ends at the first zero or at the buffer's end; it does not continue at 0 in a
        // wrapping buffer. Both text types read alike, so a text written as buffer_text runs on
        // into the bytes after it up to the next zero.
        const void* zero = std::memchr(start, 0, size_t(m_size - m_position));
        int length = zero ? int(static_cast<const uint8_t*>(zero) - start) : m_size - m_position;
        ScriptValue_Release(out);
        out->flags = 0;
        out->str = CountedString_Create(reinterpret_cast<const char*>(start), length);
        out->kind = VALUE_STRING;
        // Steps over the zero as well: "abc" read from 0 leaves the position at 4. Without a zero
        // it ends one past the size, which the next AlignPosition wraps or the next Read refuses.
        m_position = ClampToInt(int64_t(m_position) + length + 1);
        return 0;
    }
    int n = Buffer_TypeSize(type);
    if (n == 0) return -1;
    int64_t end = int64_t(m_position) + n;
    if (m_kind != buffer_wrap) {
        if (end > m_size) {
            ScriptValue_SetReal(out, -3.0);
            return -1;
        }
        ConvertBytes(type, m_data + m_position, out);
        m_position = int(end);
        return 0;
    }
    uint8_t bytes[8];
    TakeWrapped(m_data, m_size, m_position, bytes, n);
    // With size 10, position 8 and a 4-byte value, the end is 12: one turn, new position 2, and
    // the phase grows by 10 modulo the alignment.
    int64_t turns = end / m_size;
    m_position = int(end - turns * m_size);
    m_phase = int((m_phase + Wrapped(turns * m_size, m_alignment)) % m_alignment);
    ConvertBytes(type, bytes, out);
    return 0;
}

// Neither aligns nor moves the position. An offset out of range returns early and leaves *out as
// it was, so the caller's earlier value stands.
void IBuffer::Peek(int offset, int type, ScriptValue* out)
{
    int n = Buffer_TypeSize(type);
    if (offset < 0) return;
    if (m_kind == buffer_wrap) {
        if (m_size == 0) return;
        offset = int(Wrapped(offset, m_size));
    } else if (int64_t(offset) > int64_t(m_size) - n) {
        return;
    }
    ScriptValue_SetReal(out, 0.0);
    if (n == 0) return;
    uint8_t bytes[8];
    TakeWrapped(m_data, m_size, offset, bytes, n);
    ConvertBytes(type, bytes, out);
}

// Leaves the position alone and does not grow the buffer, not even the growing kind: outside a
// wrapping buffer, a value that does not fit whole is dropped.
void IBuffer::Poke(int offset, int type, const ScriptValue* value)
{
    if (offset < 0) return;
    ValueBytes v;
    if (!FormValue(type, value, &v)) return;
    if (m_kind == buffer_wrap) {
        if (m_size == 0) return;
        offset = int(Wrapped(offset, m_size));
        PutWrapped(m_data, m_size, offset, v.data, v.size);
    } else {
        if (int64_t(offset) > int64_t(m_size) - v.size) return;
        if (v.size) std::memcpy(m_data + offset, v.data, size_t(v.size));
    }
    // After a wrap the sum can pass the end; MarkUsed limits it to the size, which is right since
    // the last byte was reached.
    MarkUsed(int64_t(offset) + v.size);
}

int IBuffer::WriteBytes(int mode, const void* source, int count)
{
    // Only mode 1 is accepted. The bytes go in at the position as it is, with no alignment.
    if (mode != 1) return -4;
    if (count < 0 || !source) return -2;
    int64_t end = int64_t(m_position) + count;
    if (end >= m_size) {
        if (m_kind != buffer_grow || end > BUFFER_MAX_SIZE) return -2;
        // Grows to twice the size or to the end, whichever is larger: from 16, an end of 20 gives
        // 32 and an end of 40 gives 40.
        if (!Resize(int(std::min<int64_t>(std::max<int64_t>(2 * int64_t(m_size), end), BUFFER_MAX_SIZE))))
            return -2;
    }
    if (count) std::memcpy(m_data + m_position, source, size_t(count));
    m_position = int(end);
    MarkUsed(m_position);
    return 0;
}

int IBuffer::Seek(int base, int offset)
{
    switch (base) {
    case buffer_seek_start:
        m_phase = 0;
        // Not limited to the size: a position beyond the end is kept, a later Read reports the
        // end, and Write on a growing buffer makes room for it.
        m_position = std::max(offset, 0);
        break;
    case buffer_seek_end:
        m_phase = 0;
        // The offset counts back from the end: with size 10, an offset of 3 gives 7, a negative
        // one gives 10 and one above 10 gives 0.
        m_position = m_size - std::min(std::max(offset, 0), m_size);
        break;
    case buffer_seek_relative: {
        int64_t p = int64_t(m_position) + offset;
        if (m_kind == buffer_wrap && m_size > 0) {
            int64_t a = m_alignment;
            if (p < 0) {
                // Rounds up to the number of turns that bring the position to 0 or more: size 10
                // and p = -3 take one turn and give 7.
                int64_t turns = (-p + m_size - 1) / m_size;
                p += turns * m_size;
                // Going back a turn takes the size off the phase. To stay above zero, the code
                // adds what the size lacks to a multiple of the alignment: for size 10 and
                // alignment 4 that is 2, and -10 modulo 4 is 2 as well.
                m_phase = int(Wrapped(m_phase + turns * Wrapped(a - m_size % a, a), a));
            } else if (p >= m_size) {
                int64_t turns = p / m_size;
                p -= turns * m_size;
                m_phase = int(Wrapped(m_phase + turns * m_size, a));
            }
        }
        m_position = ClampToInt(std::max<int64_t>(p, 0));
        break;
    }
    default: break;
    }
    return m_position;
}

bool IBuffer::Resize(int newSize)
{
    newSize = std::max(newSize, 0);
    // Refused while sound references are held, because a resize moves the data to a new block and
    // ends pointers into the old one.
    if (newSize > BUFFER_MAX_SIZE || m_soundRefs > 0) return false;
    uint8_t* data = nullptr;
    uint8_t* raw = NewAlignedBlock(newSize, m_alignment, &data);
    // Copies what both sizes share before the old block is freed.
    if (m_data) std::memcpy(data, m_data, size_t(std::min(m_size, newSize)));
    // Memory lent to the buffer is left to its owner; from here on the buffer owns the new block,
    // whoever owned the old.
    if (m_ownsData) Memory_Free(m_rawBlock);
    m_rawBlock = raw;
    m_allocatedSize = newSize + m_alignment;
    m_data = data;
    m_size = newSize;
    m_ownsData = true;
    // A position at or past the new end goes back to the start, not to the end. The growing
    // writers ask for a size above the position whenever they have bytes to add, so theirs is
    // kept.
    if (m_position >= newSize) {
        m_position = 0;
        m_phase = 0;
    }
    // A position moved ahead by Seek counts as used: position 20 with 4 bytes used, resized to 40,
    // gives 20.
    m_usedSize = std::min(std::max(m_position, m_usedSize), newSize);
    return true;
}

void IBuffer::ReleaseSoundRef()
{
    // The count stops at 0, so an extra release is logged and cannot turn it negative.
    if (m_soundRefs == 0) {
        DebugConsole->Output("Decrementing buffer ref count to less than zero\n");
        return;
    }
    m_soundRefs--;
}

int IBuffer::WriteString(const char* text)
{
    ScriptValue_AssignString(&m_scratch, text);
    int result = Write(buffer_string, &m_scratch);
    // Resets the shared scratch value whether or not the write succeeded, so the text does not
    // stay in it.
    ScriptValue_SetReal(&m_scratch, 0.0);
    return result;
}

char* IBuffer::ReadString()
{
    char* copy = nullptr;
    // Duplicated before the scratch value is reset; null when nothing could be read. The copy is
    // the caller's.
    if (Read(buffer_string, &m_scratch) == 0) copy = String_Duplicate(ScriptValue_GetStringPtr(&m_scratch));
    ScriptValue_SetReal(&m_scratch, 0.0);
    return copy;
}

int IBuffer::ReadBlock(void* destination, int elementSize, int count)
{
    // Multiplied in 64 bits and cut to what the int result can report. The result counts bytes,
    // not elements.
    int64_t n = std::min<int64_t>(int64_t(elementSize) * count, INT32_MAX);
    if (n <= 0 || !destination) return 0;
    auto* out = static_cast<uint8_t*>(destination);
    if (m_kind == buffer_wrap) {
        if (m_size == 0) return 0;
        int64_t at = Wrapped(m_position, m_size);
        // A wrapping buffer gives the full count, going round as often as needed; the other kinds
        // give what is left before the end.
        TakeWrapped(m_data, m_size, at, out, n);
        m_position = int(Wrapped(at + n, m_size));
        return int(n);
    }
    m_position = std::max(m_position, 0);
    if (m_position >= m_size) return 0;
    n = std::min<int64_t>(n, m_size - m_position);
    std::memcpy(out, m_data + m_position, size_t(n));
    m_position += int(n);
    return int(n);
}

int IBuffer::WriteBlock(const void* source, int elementSize, int count)
{
    int64_t n = int64_t(elementSize) * count;
    if (n <= 0 || !source) return 0;
    const auto* from = static_cast<const uint8_t*>(source);
    if (m_kind == buffer_grow) {
        m_position = std::max(m_position, 0);
        int64_t end = int64_t(m_position) + n;
        if (end > BUFFER_MAX_SIZE) return 0;
        // Grows to exactly the end, without doubling. A growing buffer takes the whole block or
        // nothing, while a fixed one takes what fits and returns that many bytes.
        if (end > m_size && !Resize(int(end))) return 0;
    }
    if (m_size == 0) return 0;
    if (m_kind == buffer_wrap) {
        n = std::min<int64_t>(n, INT32_MAX);
        int64_t at = Wrapped(m_position, m_size);
        for (int64_t left = n; left > 0;) {
            int64_t piece = std::min(left, m_size - at);
            std::memmove(m_data + at, from, size_t(piece));
            MarkUsed(at + piece);
            from += piece;
            left -= piece;
            // A piece that ends at the buffer's end gives 0 here, so the next one has room again.
            at = Wrapped(at + piece, m_size);
        }
        m_position = int(at);
        return int(n);
    }
    m_position = std::max(m_position, 0);
    if (m_position >= m_size) return 0;
    n = std::min<int64_t>(n, m_size - m_position);
    std::memmove(m_data + m_position, from, size_t(n));
    m_position += int(n);
    MarkUsed(m_position);
    return int(n);
}

void IBuffer::Fill(int offset, int size, int type, const ScriptValue* value, int stride, bool zeroPadding)
{
    if (m_size == 0) return;
    ValueBytes v;
    if (!FormValue(type, value, &v)) return;
    // A negative size means as many bytes as the buffer has. In a wrapping buffer the range may
    // run past the end and go on at 0; otherwise it is cut at the end.
    int64_t length = size < 0 ? m_size : size;
    int64_t start = offset;
    if (m_kind == buffer_wrap) {
        start = Wrapped(start, m_size);
    } else {
        if (start < 0 || start >= m_size) return;
        length = std::min<int64_t>(length, m_size - start);
    }
    const int64_t end = start + length;
    const int64_t a = m_alignment;
    // A stride shorter than the value cuts it: a 4-byte value with stride 2 stores its first two
    // bytes each time.
    const int64_t part = stride >= 1 ? std::min<int64_t>(v.size, stride) : v.size;
    static const uint8_t kZeros[64] = {};

    int64_t at = start;
    int64_t elementStart = start;
    // Value turns and padding turns alternate. Without a stride, an unaligned start begins with
    // padding: from 3 with alignment 4, the first value goes to 4.
    bool valueTurn = stride >= 1 || start % a == 0;
    int64_t lastCycleStart = -1;
    while (at < end) {
        if (valueTurn) {
            // A cycle of one value turn and one padding turn that covers nothing cannot
            // cover anything later either: the fill ends.
            if (at == lastCycleStart) break;
            lastCycleStart = at;
            elementStart = at;
            // A value that does not fit whole before the end is left out: a 4-byte value over 6
            // bytes with alignment 1 is written once, and bytes 4 and 5 stay as they were.
            if (part <= end - at) {
                if (part) PutWrapped(m_data, m_size, at, v.data, part);
                at += part;
            }
        } else {
            // With a stride the next element is counted from the last one's start, so a one-byte
            // value with stride 4 goes to 0, 4 and 8. Without one, the position is rounded up to
            // the alignment.
            int64_t target = stride >= 1 ? elementStart + stride : (at + a - 1) / a * a;
            target = std::min(target, end);
            // Unless zeros are asked for, the gaps keep their old bytes. They count as used either
            // way, since MarkUsed runs after both kinds of turn.
            if (zeroPadding)
                for (int64_t p = at; p < target;) {
                    int64_t piece = std::min<int64_t>(target - p, sizeof kZeros);
                    PutWrapped(m_data, m_size, p, kZeros, piece);
                    p += piece;
                }
            at = std::max(at, target);
        }
        MarkUsed(at);
        valueTurn = !valueTurn;
    }
}

int IBuffer::WriteFromMemory(const void* memory, int length, int sourceOffset, int size, int destinationOffset)
{
    if (!memory) return 0;
    bool grow = m_kind == buffer_grow || m_size == 0;
    Buffer_CopyMemory(this, memory, length, sourceOffset, size, destinationOffset, grow, m_kind == buffer_wrap,
                      false);
    // Tells only that there was memory to copy from; the result of Buffer_CopyMemory is not passed
    // on.
    return 1;
}

// Whether the source wraps depends on this buffer's kind, whether the target wraps or grows on the
// destination's.
void IBuffer::CopyTo(int sourceOffset, int size, IBuffer* destination, int destinationOffset)
{
    if (!destination) return;
    bool grow = destination->m_kind == buffer_grow || destination->m_size == 0;
    Buffer_CopyMemory(destination, m_data, m_size, sourceOffset, size, destinationOffset, grow,
                      destination->m_kind == buffer_wrap, m_kind == buffer_wrap);
}

// ---- the fast buffer ----

int Buffer_Fast::Write(int type, const ScriptValue* value)
{
    // This buffer handles single unsigned bytes alone, with no alignment, wrapping or growth;
    // other types return -4.
    if (type != buffer_u8) return -4;
    if (m_position >= m_size) return -2;
    m_usedSize = std::max(m_usedSize, m_position);
    m_data[m_position++] = uint8_t(Arg_GetInt32(value, 0));
    return 0;
}

int Buffer_Fast::Read(int type, ScriptValue* out)
{
    ScriptValue_SetReal(out, 0.0);
    if (type != buffer_u8) return -4;
    if (m_position < 0 || m_position >= m_size) return -2;
    // Gives a real, where IBuffer::Read gives an int32 for the same type.
    ScriptValue_SetReal(out, m_data[m_position++]);
    return 0;
}

void Buffer_Fast::Peek(int offset, int type, ScriptValue* out)
{
    // An offset or type that cannot be read gives 0.0, unlike IBuffer::Peek, which leaves the
    // result alone for an offset out of range.
    ScriptValue_SetReal(out, 0.0);
    if (type == buffer_u8 && offset >= 0 && offset < m_size) ScriptValue_SetReal(out, m_data[offset]);
}

void Buffer_Fast::Poke(int offset, int type, const ScriptValue* value)
{
    if (type != buffer_u8 || offset < 0 || offset >= m_size) return;
    m_usedSize = std::max(m_usedSize, offset);
    m_data[offset] = uint8_t(Arg_GetInt32(value, 0));
}

// ---- copies between buffers and memory ----

namespace {
// Copies n bytes in pieces that stop at either end, each side continuing at 0; the
// furthest destination end reached goes to `furthest`. Returns the final position.
int64_t CopyPieces(uint8_t* destination, int64_t destinationSize, int64_t d, const uint8_t* source,
                   int64_t sourceLength, int64_t s, int64_t n, bool wrapping, int64_t* furthest)
{
    // Without wrapping, the caller has already cut n to fit both sides, so one move does it;
    // memmove allows both to be the same block.
    if (!wrapping) {
        std::memmove(destination + d, source + s, size_t(n));
        *furthest = d + n;
        return d + n;
    }
    *furthest = 0;
    while (n > 0) {
        // The piece stops at whichever end comes first. With target size 8 from 6, source length 5
        // from 0 and n 6, the pieces are 2, 3 and 1, and the final position is 4.
        int64_t piece = std::min({n, destinationSize - d, sourceLength - s});
        std::memmove(destination + d, source + s, size_t(piece));
        *furthest = std::max(*furthest, d + piece);
        n -= piece;
        s = (s + piece) % sourceLength;
        d = (d + piece) % destinationSize;
    }
    return d;
}

// The source side of a copy: its start and the bytes it can give; true when it wraps.
bool SourceRange(int64_t length, int64_t offset, int64_t* start, int64_t* n, bool wraps)
{
    // The length must be at least 1. A wrapping source keeps n whole: length 8, offset 6 and n 4
    // pass the end, so the answer is true. Otherwise the offset is clamped to the last byte and n
    // is cut: offset 20 gives start 7 and n 1.
    if (wraps) {
        *start = Wrapped(offset, length);
        return *start + *n > length;
    }
    *start = std::clamp<int64_t>(offset, 0, length - 1);
    *n = std::min(*n, length - *start);
    return false;
}
} // namespace

int Buffer_CopyMemory(IBuffer* destination, const void* source, int sourceLength, int sourceOffset, int size,
                      int destinationOffset, bool grow, bool destinationWraps, bool sourceWraps)
{
    // -1 means that nothing was copied; otherwise the result is the destination position after the
    // copy.
    if (!destination || !source || sourceLength < 1) return -1;
    int64_t n = size < 0 ? sourceLength : size;
    int64_t s = 0;
    bool wrapping = SourceRange(sourceLength, sourceOffset, &s, &n, sourceWraps);
    int64_t d = 0;
    if (grow && destination->m_kind == buffer_grow) {
        d = std::max(destinationOffset, 0);
        if (d + n > destination->m_size) {
            if (d + n > BUFFER_MAX_SIZE) return -1;
            // Grows to exactly the end of the copy, and only when that lies beyond the present
            // size.
            if (!destination->Resize(int(d + n))) return -1;
        }
    } else {
        int64_t total = destination->m_size;
        if (total == 0) return -1;
        if (destinationWraps) {
            d = Wrapped(destinationOffset, total);
            // Either side passing its end is enough to need the copy in pieces.
            wrapping = wrapping || d + n > total;
        } else {
            d = std::max(destinationOffset, 0);
            if (d >= total) return -1;
            // A destination that neither grows nor wraps takes only what fits before its end.
            n = std::min(n, total - d);
        }
    }
    if (n == 0) return int(d);
    int64_t furthest = 0;
    int64_t at = CopyPieces(destination->m_data, destination->m_size, d, static_cast<const uint8_t*>(source),
                            sourceLength, s, n, wrapping, &furthest);
    // Uses the furthest end, not the final position: 4 bytes copied to 8 in a wrapping buffer of
    // 10 finish at 2, yet all 10 bytes count as reached.
    destination->MarkUsed(furthest);
    return int(at);
}

int Buffer_CopyToMemory(void* destination, int destinationLength, int destinationOffset, const IBuffer* source,
                        int sourceOffset, int size)
{
    // An empty source is refused here because SourceRange needs a length of at least 1.
    if (!destination || !source || destinationLength < 1 || source->m_size < 1) return -1;
    int64_t n = size < 0 ? source->m_size : size;
    int64_t s = 0;
    bool wrapping = SourceRange(source->m_size, sourceOffset, &s, &n, source->m_kind == buffer_wrap);
    int64_t d = std::max(destinationOffset, 0);
    if (d >= destinationLength) return -1;
    // The memory block does not wrap, so n is cut to the room in it; only the source can then pass
    // its end during the copy.
    n = std::min<int64_t>(n, destinationLength - d);
    if (n == 0) return int(d);
    // CopyPieces needs a place for this, but plain memory has no used size to update.
    int64_t furthest = 0;
    return int(CopyPieces(static_cast<uint8_t*>(destination), destinationLength, d, source->m_data, source->m_size,
                          s, n, wrapping, &furthest));
}
