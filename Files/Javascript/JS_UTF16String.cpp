// UTF-16 code units of a UTF-8 text.
#include "Files/Javascript/JS_UTF16String.h"

#include "Files/Base/Utf8.h"
#include "Platform/MemoryManager.h"

C_UTF16String::C_UTF16String(const char* text)
{
    if (!text) return;
    // Utf8_GetChar gives 0 at the terminator, also when a sequence is cut short by it.
    for (const char* at = text; uint32_t c = Utf8_GetChar(&at);) m_length += c > 0xFFFF ? 2 : 1;
    if (m_length == 0) return;
    m_units = static_cast<uint16_t*>(
        Memory_Alloc(uint32_t(m_length) * uint32_t(sizeof(uint16_t)), "Files\\Javascript\\JS_String", __LINE__, true));
    int32_t n = 0;
    for (const char* at = text; uint32_t c = Utf8_GetChar(&at);) {
        if (c > 0xFFFF) {
            m_units[n++] = uint16_t(((c - 0x10000) >> 10) | 0xD800);
            m_units[n++] = uint16_t((c & 0x3FF) | 0xDC00);
        } else {
            m_units[n++] = uint16_t(c);
        }
    }
}

C_UTF16String::~C_UTF16String() { Memory_Free(m_units); }
