// UTF-8 by the runtime's lenient rule: the lead byte alone decides the sequence length.
#include "Files/Base/Utf8.h"

#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>

namespace {
// Plain char may be signed; unsigned bytes keep a lead such as 0xE2 from turning negative in the
// shifts and masks.
inline const uint8_t* Bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

// Sequence length by the lead byte; stray continuation bytes and 0xF8-0xFF lead too.
inline int32_t LeadLength(uint8_t lead)
{
    if (lead < 0x80) return 1;
    // Tested before bit 0x20, which the four-byte leads also have set. By these tests 0xC3 gives
    // 2, 0xE2 gives 3, 0xF0 gives 4, 0xF8 gives 3 and a stray 0x80 gives 2.
    if ((lead & 0xF8) == 0xF0) return 4;
    if (lead & 0x20) return 3;
    return 2;
}

// The start of the code point after the one at p, never past the terminator.
inline const char* NextChar(const char* p)
{
    // Must not be called at the terminator, as the first step is taken untested; the loops in this
    // file check *p beforehand.
    int32_t length = LeadLength(uint8_t(*p));
    const char* q = p + 1;
    for (int32_t i = 1; i < length && *q; i++) q++;
    return q;
}

inline uint32_t FoldAscii(uint32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
} // namespace

uint32_t Utf8_GetChar(const char** position)
{
    const uint8_t* p = Bytes(*position);
    uint32_t lead = p[0];
    if (lead < 0x80) {
        // The position stays on the terminator, so further calls keep returning 0 and do not run
        // out of the text.
        if (lead) (*position)++;
        return lead;
    }
    int32_t length = LeadLength(uint8_t(lead));
    // Strips the length marks from the lead byte, then each following byte adds six bits: E2 82 AC
    // goes 0x02, 0x82, 0x20AC.
    uint32_t code = lead & (length == 4 ? 0x07 : length == 3 ? 0x0F : 0x1F);
    int32_t i = 1;
    for (; i < length && p[i]; i++) code = (code << 6) | (p[i] & 0x3F);
    *position += i;
    return code;
}

// Writes no terminator, and the caller must have room for up to four bytes. Surrogates are encoded
// like other values, and bits above the 21st are dropped.
void Utf8_PutChar(char** position, uint32_t codePoint)
{
    auto* p = reinterpret_cast<uint8_t*>(*position);
    if (codePoint < 0x80) {
        *p++ = uint8_t(codePoint);
    } else if (codePoint < 0x800) {
        *p++ = uint8_t(0xC0 | ((codePoint >> 6) & 0x1F));
        *p++ = uint8_t(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        *p++ = uint8_t(0xE0 | ((codePoint >> 12) & 0x0F));
        *p++ = uint8_t(0x80 | ((codePoint >> 6) & 0x3F));
        *p++ = uint8_t(0x80 | (codePoint & 0x3F));
    } else {
        *p++ = uint8_t(0xF0 | ((codePoint >> 18) & 0x07));
        *p++ = uint8_t(0x80 | ((codePoint >> 12) & 0x3F));
        *p++ = uint8_t(0x80 | ((codePoint >> 6) & 0x3F));
        *p++ = uint8_t(0x80 | (codePoint & 0x3F));
    }
    *position = reinterpret_cast<char*>(p);
}

// The limits must stay equal to those in Utf8_PutChar, or a text sized by this would not match
// what is written.
int32_t Utf8_EncodedLength(uint32_t codePoint)
{
    if (codePoint < 0x80) return 1;
    if (codePoint < 0x800) return 2;
    if (codePoint < 0x10000) return 3;
    return 4;
}

int32_t Utf8_Length(const char* text)
{
    if (!text) return 0;
    int32_t count = 0;
    for (const char* p = text; *p; p = NextChar(p)) count++;
    return count;
}

// A negative index gives 0, since the loop does not run. In a text of one two-byte character and
// one ASCII letter, index 1 gives offset 2.
int32_t Utf8_ByteOffset(const char* text, int32_t index)
{
    if (!text) return 0;
    const char* p = text;
    for (int32_t i = 0; i < index && *p; i++) p = NextChar(p);
    return int32_t(p - text);
}

int32_t Utf8_CompareN(const char* a, const char* b, int32_t n)
{
    for (int32_t i = 0; i < n; i++) {
        const char* fromA = a;
        const char* fromB = b;
        uint32_t ca = Utf8_GetChar(&a);
        uint32_t cb = Utf8_GetChar(&b);
        if (ca != cb) return int32_t(ca - cb);
        // A malformed sequence (a stray continuation byte leading, an overlong form) can
        // decode as another's code point: equal only when the bytes are.
        const size_t length = size_t(std::max(a - fromA, b - fromB));
        for (size_t k = 0; k < length; k++)
            if (fromA[k] != fromB[k]) return int32_t(uint8_t(fromA[k])) - int32_t(uint8_t(fromB[k]));
        // Neither position moved, so both texts ended together before n code points were compared.
        if (length == 0) return 0;
    }
    return 0;
}

// Compares decoded code points only, so unlike Utf8_CompareN it treats byte sequences that decode
// alike as equal.
int32_t Utf8_CompareNoCase(const char* a, const char* b)
{
    for (;;) {
        uint32_t ca = FoldAscii(Utf8_GetChar(&a));
        uint32_t cb = FoldAscii(Utf8_GetChar(&b));
        if (ca != cb) return int32_t(ca - cb);
        if (ca == 0) return 0;
    }
}

int32_t Utf8_Find(const char* needle, const char* haystack)
{
    if (!needle || !haystack || !*needle || !*haystack) return -1;
    // Counted in code points, as Utf8_CompareN expects, and the result counts the same way: a
    // match after one two-byte character has index 1, not 2.
    int32_t needleLength = Utf8_Length(needle);
    int32_t index = 0;
    for (const char* p = haystack; *p; p = NextChar(p), index++)
        if (Utf8_CompareN(p, needle, needleLength) == 0) return index;
    return -1;
}

const char* Utf8_FindPointer(const char* text, const char* needle, const char** end)
{
    if (!text || !needle) return nullptr;
    int32_t needleLength = Utf8_Length(needle);
    // An empty needle matches at the start, even in an empty text, whereas Utf8_Find answers -1.
    const char* found = needleLength == 0 ? text : nullptr;
    for (const char* p = text; *p && !found; p = NextChar(p))
        if (Utf8_CompareN(p, needle, needleLength) == 0) found = p;
    if (found && end) {
        *end = found;
        // Walks the match by the needle's count of code points; without a match `end` is left as
        // it was.
        for (int32_t i = 0; i < needleLength; i++) *end = NextChar(*end);
    }
    return found;
}

const char* Utf8_FindLastOfTwo(const char* text, char c1, char c2)
{
    if (!text) return nullptr;
    // Whole code points are compared: a character such as U+015C must not pass for a
    // backslash because its low byte is 0x5C.
    uint32_t first = uint8_t(c1);
    // The cast keeps a character above 0x7F from being sign-extended to a huge number that no code
    // point would equal.
    uint32_t second = uint8_t(c2);
    const char* found = nullptr;
    for (const char* p = text; *p;) {
        const char* start = p;
        uint32_t code = Utf8_GetChar(&p);
        if (code == first || code == second) found = start;
    }
    return found;
}

void Utf8_DeleteChars(char* text, int32_t index, int32_t count)
{
    if (!text || index < 0 || count <= 0) return;
    char* from = text + Utf8_ByteOffset(text, index);
    // An index past the text was clamped to the terminator, so there is nothing to remove.
    if (!*from) return;
    const char* to = from;
    for (int32_t i = 0; i < count && *to; i++) to = NextChar(to);
    // The ranges overlap, hence memmove; the extra byte brings the terminator along.
    std::memmove(from, to, std::strlen(to) + 1);
}

void Utf8_Substring(char** out, const char* text, int32_t start, int32_t count)
{
    const char* from = text ? text + Utf8_ByteOffset(text, start < 0 ? 0 : start) : "";
    const char* to = from;
    for (int32_t i = 0; i < count && *to; i++) to = NextChar(to);
    size_t length = size_t(to - from);
    auto* copy = static_cast<char*>(Memory_Alloc(uint32_t(length + 1), __FILE__, __LINE__, false));
    std::memcpy(copy, from, length);
    copy[length] = '\0';
    // The old block is freed only after the copy, so the text may lie inside *out itself.
    Memory_Free(*out);
    *out = copy;
}

char* Text_NarrowFromWide(const uint16_t* text)
{
    size_t count = 0;
    if (text)
        while (text[count]) count++;
    // A null text gives an empty one, and the block is the caller's to free. Units above 0xFF lose
    // their high byte: 0x0141 becomes 0x41.
    auto* narrow = static_cast<char*>(Memory_Alloc(uint32_t(count + 1), "Files\\Base\\Common", 229, false));
    for (size_t i = 0; i < count; i++) narrow[i] = char(text[i] & 0xFF);
    narrow[count] = '\0';
    return narrow;
}
