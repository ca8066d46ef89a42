// The text cores of the string builtins, free of script values. Positions count code
// points from 1 as the builtins do; ranges are byte ranges of the source text. Cores
// that build a text return a new memory-manager block (NUL-terminated, its length in
// *length), or null when the text would pass STRING_MAX_LENGTH.
#pragma once

#include <cstdint>

// The longest text a counted string can hold.
constexpr int64_t STRING_MAX_LENGTH = 0x7FFFFFFE;
// The longest text made from a script's count or width (string_repeat, string_format):
// 64 MB, so that a number cannot ask for gigabytes.
constexpr int64_t STRING_BUILT_MAX_LENGTH = int64_t(1) << 26;

struct TextRange {
    int32_t start;
    int32_t length;
};

TextRange String_CharAtRange(const char* s, int32_t n);
// The code point at n, or -1 beyond the end.
double String_OrdAt(const char* s, int32_t n);
// The byte at n, clamped into the text; 0 for an empty text.
int32_t String_ByteAt(const char* s, int32_t n);
TextRange String_CopyRange(const char* s, int32_t index, int32_t count);
// The code points that string_delete removes (length 0 for none).
TextRange String_DeleteRange(const char* s, int32_t index, int32_t count);
// The byte offset at which string_insert puts its text.
int32_t String_InsertOffset(const char* s, int32_t index);
int32_t String_Count(const char* sub, const char* s);

char* String_Replace(const char* s, const char* sub, const char* with, bool all, int32_t* length);
char* String_Repeat(const char* s, int32_t count, int32_t* length);
char* String_Lower(const char* s, int32_t* length);
char* String_Upper(const char* s, int32_t* length);
// Keeps ASCII letters, digits, or both.
char* String_Filter(const char* s, bool letters, bool digits, int32_t* length);
char* String_HashToNewline(const char* s, int32_t* length);
// x with "%<width>.<dec>f", width total + dec + 1 when dec > 0, else total; null when its
// longest text (the width, or sign, 309 digits, point and the decimals) would pass
// STRING_BUILT_MAX_LENGTH.
int64_t String_FormatLongest(int32_t total, int32_t dec);
char* String_Format(double x, int32_t total, int32_t dec, int32_t* length);

// The UTF-8 bytes of chr (n) and ansi_char (n) into out (at least 5 bytes); the count.
int32_t String_Chr(int32_t n, char* out);
int32_t String_AnsiChar(int32_t n, char* out);
