// UTF-16 code units of a UTF-8 text, and back.
#include "Files/Javascript/JS_UTF16String.h"

#include "Files/Base/Utf8.h"
#include "Platform/MemoryManager.h"

// Turns UTF-8 text into a counted block of 16-bit units in two passes, one to size the block and
// one to fill it, and turns ranges of units back into UTF-8. Copies share one block through the
// count in its first word.
C_UTF16String::C_UTF16String(const char* text)
{
    if (!text) return;
    // Utf8_GetChar gives 0 at the terminator, also when a sequence is cut short by it.
    for (const char* at = text; uint32_t c = Utf8_GetChar(&at);) m_length += c > 0xFFFF ? 2 : 1;
    if (m_length == 0) return;
    // Two int32 words come before the units: the count in m_block[0] and an unused one, so the
    // units start at m_block + 2.
    constexpr uint32_t header = 2 * sizeof(int32_t);
    m_block = static_cast<int32_t*>(Memory_Alloc(header + uint32_t(m_length) * uint32_t(sizeof(uint16_t)),
                                                 "Files\\Javascript\\JS_String", __LINE__, true));
    m_block[0] = 1;
    m_units = reinterpret_cast<uint16_t*>(m_block + 2);
    int32_t n = 0;
    for (const char* at = text; uint32_t c = Utf8_GetChar(&at);) {
        if (c > 0xFFFF) {
            // U+1F600 becomes 0xD83D 0xDE00: 0xF600 >> 10 is 0x3D, and the low ten bits are 0x200.
            m_units[n++] = uint16_t(((c - 0x10000) >> 10) | 0xD800);
            m_units[n++] = uint16_t((c & 0x3FF) | 0xDC00);
        } else {
            m_units[n++] = uint16_t(c);
        }
    }
}

C_UTF16String::C_UTF16String(const C_UTF16String& shared)
    : COwnedObject(), m_units(shared.m_units), m_length(shared.m_length), m_block(shared.m_block)
{
    if (m_block) m_block[0]++;
}

C_UTF16String::~C_UTF16String()
{
    if (m_block && --m_block[0] == 0) Memory_Free(m_block);
}

std::string C_UTF16String::Text(int32_t start, int32_t end) const
{
    if (start < 0) start = 0;
    if (end > m_length) end = m_length;
    // An empty string has length 0, so its null m_units is never read.
    return start < end ? JS_UnitsToText(m_units + start, end - start) : std::string();
}

std::string JS_UnitsToText(const uint16_t* units, int32_t count)
{
    std::string text;
    text.reserve(size_t(count));
    char bytes[4];
    for (int32_t i = 0; i < count; i++) {
        uint32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
            const uint32_t low = units[i + 1];
            // Only the high unit is skipped; the next round handles the unit after it.
            if (low < 0xDC00 || low > 0xDFFF) continue;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i++;
        }
        if (c == 0) break;
        char* at = bytes;
        Utf8_PutChar(&at, c);
        text.append(bytes, size_t(at - bytes));
    }
    return text;
}
