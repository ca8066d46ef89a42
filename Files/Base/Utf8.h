// The runtime's small UTF-8 toolkit: decode, encode, count, compare and search texts
// by code point. Texts are NUL-terminated; no decoder reads past the terminator.
#pragma once

#include <cstdint>

// The code point at the position; the position advances by the sequence length, or to
// the terminator when a sequence is cut short by it. Following bytes are not checked.
uint32_t Utf8_GetChar(const char** position);
// Writes 1 to 4 bytes and advances.
void Utf8_PutChar(char** position, uint32_t codePoint);
// Bytes that Utf8_PutChar writes for the code point.
int32_t Utf8_EncodedLength(uint32_t codePoint);
// Code points of the text; 0 for null.
int32_t Utf8_Length(const char* text);
// The byte offset of a 0-based code-point index, clamped to the end of the text.
int32_t Utf8_ByteOffset(const char* text, int32_t index);

// 0 when the first n code points of a match b byte for byte (or n is 0); otherwise the
// difference of the first differing code points, the end of a text counting as 0, or of
// the first differing bytes where malformed sequences decode alike.
int32_t Utf8_CompareN(const char* a, const char* b, int32_t n);
// As a whole-text comparison with ASCII letters folded to lower case.
int32_t Utf8_CompareNoCase(const char* a, const char* b);
// 0-based code-point index of the first occurrence; -1 when absent or either is empty.
int32_t Utf8_Find(const char* needle, const char* haystack);
// The first occurrence, or null; `end`, when given, receives where the match ends.
const char* Utf8_FindPointer(const char* text, const char* needle, const char** end = nullptr);
// The last code point equal to either character, or null.
const char* Utf8_FindLastOfTwo(const char* text, char c1, char c2);
// Removes count code points from the 0-based index, in place; nothing when the index
// is outside the text or count is not positive.
void Utf8_DeleteChars(char* text, int32_t index, int32_t count);
// Replaces *out (a memory-manager block or null) with a new copy of count code points
// of the text from the 0-based start; an empty text when start is at or past the end.
void Utf8_Substring(char** out, const char* text, int32_t start, int32_t count);

// A new byte text holding the low byte of every 16-bit unit up to the terminating zero.
char* Text_NarrowFromWide(const uint16_t* text);
