// Text cores of the string builtins. Every result is measured before it is written,
// so each is one allocation of its final size and no length can wrap.
#include "Files/Function/StringCore.h"

#include "Files/Base/CaseMap.h"
#include "Files/Base/Utf8.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
char* NewText(int64_t length)
{
    auto* text = static_cast<char*>(Memory_Alloc(uint32_t(length + 1), __FILE__, __LINE__, false));
    text[length] = '\0';
    return text;
}

// A 1-based position as a 0-based offset, never below 0, without overflowing.
int64_t ZeroBased(int32_t position)
{
    int64_t k = int64_t(position) - 1;
    return k < 0 ? 0 : k;
}

const char* SkipChars(const char* p, int64_t count)
{
    for (int64_t i = 0; i < count && *p; i++) Utf8_GetChar(&p);
    return p;
}

// Runs the two passes of a text mapping: the writer is called with null to measure.
template <typename Writer> char* Build(Writer write, int32_t* length)
{
    int64_t needed = write(nullptr);
    if (needed > STRING_MAX_LENGTH) {
        *length = 0;
        return nullptr;
    }
    char* text = NewText(needed);
    write(text);
    *length = int32_t(needed);
    return text;
}

int64_t Put(char* out, int64_t at, const char* bytes, int64_t count)
{
    if (out && count > 0) std::memcpy(out + at, bytes, size_t(count));
    return at + count;
}

template <typename Mapper> char* MapCase(const char* s, Mapper map, int32_t* length)
{
    return Build(
        [&](char* out) {
            int64_t at = 0;
            for (const char* p = s; *p;) {
                uint32_t code = map(Utf8_GetChar(&p));
                if (out) {
                    char* q = out + at;
                    Utf8_PutChar(&q, code);
                }
                at += Utf8_EncodedLength(code);
            }
            return at;
        },
        length);
}
} // namespace

TextRange String_CharAtRange(const char* s, int32_t n)
{
    const char* from = SkipChars(s, ZeroBased(n));
    const char* to = from;
    if (*to) Utf8_GetChar(&to);
    return {int32_t(from - s), int32_t(to - from)};
}

double String_OrdAt(const char* s, int32_t n)
{
    const char* p = SkipChars(s, ZeroBased(n));
    if (!*p) return -1.0;
    return double(Utf8_GetChar(&p));
}

int32_t String_ByteAt(const char* s, int32_t n)
{
    int64_t bytes = int64_t(std::strlen(s));
    int64_t k = ZeroBased(n);
    if (k > bytes - 1) k = bytes - 1;
    // An empty text has only its terminator to read.
    if (k < 0) k = 0;
    return uint8_t(s[k]);
}

TextRange String_CopyRange(const char* s, int32_t index, int32_t count)
{
    const char* from = SkipChars(s, ZeroBased(index < 1 ? 1 : index));
    const char* to = SkipChars(from, count < 0 ? 0 : count);
    return {int32_t(from - s), int32_t(to - from)};
}

TextRange String_DeleteRange(const char* s, int32_t index, int32_t count)
{
    int64_t k = int64_t(index) - 1;
    if (count <= 0 || k < 0) return {0, 0};
    const char* from = SkipChars(s, k);
    const char* to = SkipChars(from, count);
    return {int32_t(from - s), int32_t(to - from)};
}

int32_t String_InsertOffset(const char* s, int32_t index) { return int32_t(SkipChars(s, ZeroBased(index)) - s); }

int32_t String_Count(const char* sub, const char* s)
{
    int32_t subLength = Utf8_Length(sub);
    // An empty text matches at every byte.
    if (subLength == 0) return int32_t(std::strlen(s));
    int32_t count = 0;
    // Overlapping matches count: the search goes on one code point after the start of
    // a match. (One byte after it would land inside a multi-byte match and lose step.)
    // It stops where what is left is shorter than the text sought, so that long runs of
    // one character stay linear.
    for (int64_t left = Utf8_Length(s); *s && left >= subLength; left--, Utf8_GetChar(&s))
        if (Utf8_CompareN(s, sub, subLength) == 0) count++;
    return count;
}

char* String_Replace(const char* s, const char* sub, const char* with, bool all, int32_t* length)
{
    if (!sub || !*sub) return Build([&](char* out) { return Put(out, 0, s, int64_t(std::strlen(s))); }, length);
    int32_t subLength = Utf8_Length(sub);
    int64_t withBytes = int64_t(std::strlen(with));
    return Build(
        [&](char* out) {
            int64_t at = 0;
            const char* rest = s;
            for (;;) {
                int32_t found = Utf8_Find(sub, rest);
                if (found < 0) break;
                const char* match = SkipChars(rest, found);
                at = Put(out, at, rest, match - rest);
                at = Put(out, at, with, withBytes);
                rest = SkipChars(match, subLength);
                if (!all) break;
            }
            return Put(out, at, rest, int64_t(std::strlen(rest)));
        },
        length);
}

char* String_Repeat(const char* s, int32_t count, int32_t* length)
{
    int64_t bytes = int64_t(std::strlen(s));
    if (count <= 0 || bytes == 0) count = 0;
    if (bytes * count > STRING_BUILT_MAX_LENGTH) {
        *length = 0;
        return nullptr;
    }
    char* text = NewText(bytes * count);
    for (int32_t i = 0; i < count; i++) std::memcpy(text + bytes * i, s, size_t(bytes));
    *length = int32_t(bytes * count);
    return text;
}

char* String_Lower(const char* s, int32_t* length) { return MapCase(s, CaseMap_ToLower, length); }
char* String_Upper(const char* s, int32_t* length) { return MapCase(s, CaseMap_ToUpper, length); }

char* String_Filter(const char* s, bool letters, bool digits, int32_t* length)
{
    return Build(
        [&](char* out) {
            int64_t at = 0;
            for (const char* p = s; *p;) {
                uint32_t c = Utf8_GetChar(&p);
                bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
                bool digit = c >= '0' && c <= '9';
                if ((letters && letter) || (digits && digit)) {
                    char byte = char(c);
                    at = Put(out, at, &byte, 1);
                }
            }
            return at;
        },
        length);
}

char* String_HashToNewline(const char* s, int32_t* length)
{
    return Build(
        [&](char* out) {
            int64_t at = 0;
            uint32_t previous = 0;
            for (const char* p = s; *p;) {
                const char* start = p;
                uint32_t c = Utf8_GetChar(&p);
                if (c == '#' && previous != '\\')
                    at = Put(out, at, "\r\n", 2);
                else
                    at = Put(out, at, start, p - start);
                previous = c;
            }
            return at;
        },
        length);
}

namespace {
int64_t FormatWidth(int32_t total, int32_t dec)
{
    const int64_t digits = total < 0 ? 0 : total, decimals = dec < 0 ? 0 : dec;
    return decimals > 0 ? digits + decimals + 1 : digits;
}
} // namespace

int64_t String_FormatLongest(int32_t total, int32_t dec)
{
    return std::max(FormatWidth(total, dec), int64_t(dec < 0 ? 0 : dec) + 312);
}

char* String_Format(double x, int32_t total, int32_t dec, int32_t* length)
{
    *length = 0;
    const int64_t width = FormatWidth(total, dec), decimals = dec < 0 ? 0 : dec;
    // Refused before the formatter is asked to build it.
    if (String_FormatLongest(total, dec) > STRING_BUILT_MAX_LENGTH) return nullptr;
    int needed = std::snprintf(nullptr, 0, "%*.*f", int(width), int(decimals), x);
    if (needed < 0) return nullptr;
    char* text = NewText(needed);
    std::snprintf(text, size_t(needed) + 1, "%*.*f", int(width), int(decimals), x);
    *length = needed;
    return text;
}

int32_t String_Chr(int32_t n, char* out)
{
    uint32_t code = n <= 0x7F ? uint32_t(n) & 0x7F : uint32_t(n);
    if (code == 0) return 0;
    char* p = out;
    Utf8_PutChar(&p, code);
    return int32_t(p - out);
}

int32_t String_AnsiChar(int32_t n, char* out)
{
    out[0] = char(n & 0xFF);
    return out[0] ? 1 : 0;
}
