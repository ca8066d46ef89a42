// The debugger link's wire: little-endian writes into a reply buffer (with fields
// written last, in place) and bounds-checked reads of a request. Shared by the link's
// commands and its data replies; nothing else includes it. What the two share beside the
// wire is defined in DebugLink.cpp and DebugReplies.cpp.
#pragma once

#include "Files/Buffer/Buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

struct ScriptValue;

class DebugWriter {
public:
    explicit DebugWriter(IBuffer* buffer) : m_buffer(buffer) {}

    void Bytes(const void* bytes, size_t count)
    {
        if (!count) return;
        // A grow buffer grows to the exact end of a block written past it: a reply larger than
        // the buffer doubles it instead, or every field would copy all the reply before it.
        const int64_t end = int64_t(m_buffer->m_position) + int64_t(count);
        if (m_buffer->m_kind == buffer_grow && end > m_buffer->m_size && end <= BUFFER_MAX_SIZE)
            m_buffer->Resize(int(std::min<int64_t>(std::max<int64_t>(2 * int64_t(m_buffer->m_size), end), BUFFER_MAX_SIZE)));
        m_buffer->WriteBlock(bytes, 1, int(count));
    }
    template <typename T> void Put(T value) { Bytes(&value, sizeof value); }
    void U8(uint8_t v) { Put(v); }
    void U16(uint16_t v) { Put(v); }
    void U32(uint32_t v) { Put(v); }
    void S32(int32_t v) { Put(v); }
    void F32(float v) { Put(v); }
    void F64(double v) { Put(v); }
    void U64(uint64_t v) { Put(v); }
    void Address(const void* p) { U64(reinterpret_cast<uintptr_t>(p)); }
    // u32 length + 1, the text and its terminating zero; "<null>" for none.
    void String(const char* text)
    {
        if (!text) text = "<null>";
        const size_t n = std::strlen(text) + 1;
        U32(uint32_t(n));
        Bytes(text, n);
    }
    // A value: its kind word, then its payload by kind.
    void Value(const ScriptValue& value);

    // The position of a u32 written now and patched later.
    int Reserve()
    {
        const int at = m_buffer->m_position;
        U32(0);
        return at;
    }
    void Patch(int at, uint32_t value)
    {
        if (at >= 0 && at + 4 <= m_buffer->m_size) std::memcpy(m_buffer->m_data + at, &value, 4);
    }
    int Position() const { return m_buffer->m_position; }
    IBuffer* Buffer() const { return m_buffer; }

private:
    IBuffer* m_buffer;
};

// Reads past the end give 0 and set the failed flag, so a short request never reads
// what lies beyond it; counts are checked against what is left before a loop trusts them.
class DebugReader {
public:
    DebugReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    template <typename T> T Get()
    {
        T value{};
        if (m_size - m_at < sizeof value) {
            m_failed = true;
            m_at = m_size;
            return value;
        }
        std::memcpy(&value, m_bytes + m_at, sizeof value);
        m_at += sizeof value;
        return value;
    }
    uint32_t U32() { return Get<uint32_t>(); }
    int32_t S32() { return Get<int32_t>(); }
    uint64_t U64() { return Get<uint64_t>(); }
    double F64() { return Get<double>(); }
    // n bytes in place; null (and failed) when fewer are left.
    const uint8_t* Bytes(size_t n)
    {
        if (m_size - m_at < n) {
            m_failed = true;
            m_at = m_size;
            return nullptr;
        }
        const uint8_t* at = m_bytes + m_at;
        m_at += n;
        return at;
    }
    // u32 n and n bytes, the terminating zero counted in n; the copy always ends in one.
    std::string String()
    {
        const uint32_t n = U32();
        const uint8_t* at = Bytes(n);
        if (!at) return {};
        std::string text(reinterpret_cast<const char*>(at), n);
        const size_t end = text.find('\0');
        if (end != std::string::npos) text.resize(end);
        return text;
    }
    // A count of items of at least `itemSize` bytes each: never more than could follow.
    uint32_t Count(size_t itemSize)
    {
        const int32_t n = S32();
        if (n <= 0) return 0;
        if (itemSize && uint64_t(n) * itemSize > Left()) {
            m_failed = true;
            return uint32_t(Left() / itemSize);
        }
        return uint32_t(n);
    }
    size_t Left() const { return m_size - m_at; }
    bool Failed() const { return m_failed; }

private:
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_at = 0;
    bool m_failed = false;
};

// ---- what the replies share with the commands ----

// The sub-commands of the data commands; false for an unknown one (reported).
bool Debug_ReadCommand(int32_t subCommand, DebugWriter& reply, DebugReader& request);
// The structure packets of commands 2 and 21, after their headers.
void Debug_WriteGameStructure(DebugWriter& reply);
void Debug_WriteExtendedStructure(DebugWriter& reply);
// Objects and arrays the link sent since the game last ran: the only ones it reads back.
void Debug_RememberSent(const void* address);
bool Debug_WasSent(const void* address);
void Debug_ForgetSent();
// The status reply's frame times (the samples are then reset).
void Debug_WriteFrameTimes(DebugWriter& reply);
// The frame driver's pacing as the tool asks for it (restored when it goes).
void Debug_SetPacing(bool on);
int32_t Debug_PickedInstance();
// A new tool has been sent no global's name yet.
void Debug_ResetNamesSent();
// Heap bytes in use less the link's own buffers.
uint32_t Debug_MemoryFigure();
// The error text sent with the call stack; empty when none.
const std::string& Debug_PendingText();
// The console text for the tool, emptied as it is sent.
std::string Debug_TakeOutput();
// An expression packet: patched and run; false when the packet is malformed.
bool Debug_EvaluatePacket(ScriptValue* result, DebugReader& request);
