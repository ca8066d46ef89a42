// Binary buffers: construction, aligned typed reads and writes, seeking and growth.
#include "Files/Buffer/Buffer.h"

#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>

namespace {
int RoundAlignment(int requested)
{
    int wanted = requested & 511;
    int alignment = 1;
    while (alignment < wanted) alignment <<= 1;
    return alignment;
}

// Numeric views of a value for the typed writes, until the builtin-argument
// conversions take their place.
double AsReal(const ScriptValue* value)
{
    switch (ScriptValue_Kind(value)) {
    case VALUE_REAL:
    case VALUE_BOOL: return value->real;
    case VALUE_INT32: return value->i32;
    case VALUE_INT64: return double(value->i64);
    default: return 0.0;
    }
}

int64_t AsInt64(const ScriptValue* value)
{
    switch (ScriptValue_Kind(value)) {
    case VALUE_INT32: return value->i32;
    case VALUE_INT64: return value->i64;
    default: {
        double real = AsReal(value);
        // Out-of-range and NaN reals have no integer; they write as 0.
        return (real > -9.2e18 && real < 9.2e18) ? int64_t(real) : 0;
    }
    }
}

void SetInt32(ScriptValue* out, int32_t number)
{
    out->i64 = 0;
    out->i32 = number;
    out->kind = VALUE_INT32;
}

void SetInt64(ScriptValue* out, int64_t number)
{
    out->i64 = number;
    out->kind = VALUE_INT64;
}

void SetReal(ScriptValue* out, double number)
{
    out->real = number;
    out->kind = VALUE_REAL;
}
} // namespace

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
    m_size = std::max(size, 0);
    m_kind = kind;
    m_allocatedSize = m_size + m_alignment;
    m_rawBlock = static_cast<uint8_t*>(Memory_Alloc(uint32_t(m_allocatedSize), __FILE__, __LINE__, true));
    auto address = reinterpret_cast<uintptr_t>(m_rawBlock);
    m_data = reinterpret_cast<uint8_t*>((address + uintptr_t(m_alignment) - 1) & ~uintptr_t(m_alignment - 1));
    m_scratch.i64 = 0;
    m_scratch.flags = 0;
    m_scratch.kind = VALUE_REAL;
}

IBuffer::IBuffer(void* memory, int size, int kind, int alignment, bool owned)
{
    m_alignment = RoundAlignment(alignment);
    m_rawBlock = static_cast<uint8_t*>(memory);
    m_data = m_rawBlock;
    m_size = memory ? std::max(size, 0) : 0;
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
    if (m_ownsData) Memory_Free(m_rawBlock);
}

void IBuffer::AlignPosition()
{
    int64_t a = m_alignment;
    int64_t aligned = ((int64_t(m_position) + m_phase + a - 1) & ~(a - 1)) - m_phase;
    m_position = int(std::min<int64_t>(aligned, INT32_MAX));
}

int IBuffer::Write(int type, const ScriptValue* value)
{
    AlignPosition();
    if (m_position >= m_size && m_kind != buffer_grow) return -2;

    uint8_t bytes[8];
    const uint8_t* from = bytes;
    int n = Buffer_TypeSize(type);
    switch (type) {
    case buffer_u8:
    case buffer_s8: bytes[0] = uint8_t(AsInt64(value)); break;
    case buffer_bool: bytes[0] = AsReal(value) > 0.5 ? 1 : 0; break;
    case buffer_u16:
    case buffer_s16: {
        auto v = uint16_t(AsInt64(value));
        std::memcpy(bytes, &v, 2);
        break;
    }
    case buffer_u32:
    case buffer_s32: {
        auto v = uint32_t(AsInt64(value));
        std::memcpy(bytes, &v, 4);
        break;
    }
    case buffer_f32: {
        auto v = float(AsReal(value));
        std::memcpy(bytes, &v, 4);
        break;
    }
    case buffer_f64: {
        double v = AsReal(value);
        std::memcpy(bytes, &v, 8);
        break;
    }
    case buffer_u64: {
        int64_t v = AsInt64(value);
        std::memcpy(bytes, &v, 8);
        break;
    }
    case buffer_string:
    case buffer_text: {
        const char* text = ScriptValue_GetStringPtr(value);
        if (!text) return -1;
        from = reinterpret_cast<const uint8_t*>(text);
        n = int(std::strlen(text)) + (type == buffer_string ? 1 : 0);
        break;
    }
    default: return -1;
    }

    if (int64_t(m_position) + n > m_size) {
        if (m_kind != buffer_grow) return -2;
        int64_t size = std::max(m_size, 1);
        while (size < int64_t(m_position) + n) size *= 2;
        if (size > INT32_MAX - 512) return -2;
        Resize(int(size));
    }
    std::memcpy(m_data + m_position, from, size_t(n));
    m_position += n;
    m_usedSize = std::min(std::max(m_usedSize, m_position), m_size);
    return 0;
}

int IBuffer::Read(int type, ScriptValue* out)
{
    ScriptValue_Release(out);
    out->i64 = 0;
    SetReal(out, 0.0);
    AlignPosition();
    if (m_position < 0 || m_position >= m_size) {
        SetReal(out, -3.0);
        return -1;
    }
    if (type == buffer_string || type == buffer_text) {
        const uint8_t* start = m_data + m_position;
        const void* zero = std::memchr(start, 0, size_t(m_size - m_position));
        int length = zero ? int(static_cast<const uint8_t*>(zero) - start) : m_size - m_position;
        out->str = CountedString_Create(reinterpret_cast<const char*>(start), length);
        out->kind = VALUE_STRING;
        m_position += length + 1;
        return 0;
    }
    int n = Buffer_TypeSize(type);
    if (n == 0 || type == buffer_f16) return -1;
    if (int64_t(m_position) + n > m_size) {
        SetReal(out, -3.0);
        return -1;
    }
    const uint8_t* at = m_data + m_position;
    m_position += n;
    switch (type) {
    case buffer_u8: SetInt32(out, at[0]); break;
    case buffer_s8: SetInt32(out, int8_t(at[0])); break;
    case buffer_bool: SetInt32(out, at[0] != 0); break;
    case buffer_u16: {
        uint16_t v;
        std::memcpy(&v, at, 2);
        SetInt32(out, v);
        break;
    }
    case buffer_s16: {
        int16_t v;
        std::memcpy(&v, at, 2);
        SetInt32(out, v);
        break;
    }
    case buffer_u32: {
        uint32_t v;
        std::memcpy(&v, at, 4);
        SetInt64(out, v);
        break;
    }
    case buffer_s32: {
        int32_t v;
        std::memcpy(&v, at, 4);
        SetInt32(out, v);
        break;
    }
    case buffer_f32: {
        float v;
        std::memcpy(&v, at, 4);
        SetReal(out, v);
        break;
    }
    case buffer_f64: {
        double v;
        std::memcpy(&v, at, 8);
        SetReal(out, v);
        break;
    }
    case buffer_u64: {
        int64_t v;
        std::memcpy(&v, at, 8);
        SetInt64(out, v);
        break;
    }
    default: break;
    }
    return 0;
}

int IBuffer::Seek(int base, int offset)
{
    switch (base) {
    case buffer_seek_start:
        m_phase = 0;
        m_position = std::max(offset, 0);
        break;
    case buffer_seek_end:
        m_phase = 0;
        m_position = m_size - std::min(std::max(offset, 0), m_size);
        break;
    case buffer_seek_relative: m_position = int(std::max(int64_t(m_position) + offset, int64_t(0))); break;
    default: break;
    }
    return m_position;
}

void IBuffer::Resize(int newSize)
{
    newSize = std::max(newSize, 0);
    int allocated = newSize + m_alignment;
    auto* raw = static_cast<uint8_t*>(Memory_Alloc(uint32_t(allocated), __FILE__, __LINE__, true));
    auto address = reinterpret_cast<uintptr_t>(raw);
    auto* data = reinterpret_cast<uint8_t*>((address + uintptr_t(m_alignment) - 1) & ~uintptr_t(m_alignment - 1));
    if (m_data) std::memcpy(data, m_data, size_t(std::min(m_size, newSize)));
    if (m_ownsData) Memory_Free(m_rawBlock);
    m_rawBlock = raw;
    m_allocatedSize = allocated;
    m_data = data;
    m_size = newSize;
    m_ownsData = true;
    if (m_position >= newSize) {
        m_position = 0;
        m_phase = 0;
    }
    m_usedSize = std::min(std::max(m_position, m_usedSize), newSize);
}

int IBuffer::WriteString(const char* text)
{
    ScriptValue_AssignString(&m_scratch, text);
    int result = Write(buffer_string, &m_scratch);
    ScriptValue_SetReal(&m_scratch, 0.0);
    return result;
}

char* IBuffer::ReadString()
{
    char* copy = nullptr;
    if (Read(buffer_string, &m_scratch) == 0) copy = String_Duplicate(ScriptValue_GetStringPtr(&m_scratch));
    ScriptValue_SetReal(&m_scratch, 0.0);
    return copy;
}

int IBuffer::WriteBlock(const void* source, int elementSize, int count)
{
    int64_t wanted = int64_t(elementSize) * count;
    if (wanted <= 0 || !source) return 0;
    m_position = std::max(m_position, 0);
    if (m_kind == buffer_grow) {
        if (int64_t(m_position) + wanted > INT32_MAX - 512) return 0;
        if (m_position + wanted > m_size) Resize(int(m_position + wanted));
    }
    if (m_position >= m_size) return 0;
    int n = int(std::min(wanted, int64_t(m_size - m_position)));
    std::memcpy(m_data + m_position, source, size_t(n));
    m_position += n;
    m_usedSize = std::min(std::max(m_usedSize, m_position), m_size);
    return n;
}
