// Value conversions for compiled code and the operators, the text form of every kind,
// the small text parsers behind them, and the frame scratch area.
#pragma once

#include <cstdint>

struct ScriptValue;

// ---- value conversions (errors through Error_Raise; the fallback when it returns) ----

double ScriptValue_ToReal(const ScriptValue* value);
bool ScriptValue_ToBool(const ScriptValue* value);
int32_t ScriptValue_ToInt32(const ScriptValue* value);
int64_t ScriptValue_ToInt64(const ScriptValue* value);
// Integer kinds give their low 32 bits sign-extended; pointers and objects are full width.
intptr_t ScriptValue_ToPointer(const ScriptValue* value);

// Machine truncations as the runtime's conversions make them: NaN and out-of-range
// values give the type's lowest value.
int32_t Real_TruncInt32(double value);
int64_t Real_TruncInt64(double value);

// ---- text parsers: true when at least one character was taken ----

bool Text_ParseBool(const char* text, bool* out);
// The longest leading decimal number (white space skipped); trailing characters are fine.
bool Text_ParseReal(const char* text, double* out);
// The longest leading base-10 integer; out-of-range values saturate.
bool Text_ParseInt32(const char* text, int32_t* out);
bool Text_ParseInt64(const char* text, int64_t* out);
// Writes the integer in the radix (2 to 36) into out, which holds at least 66 bytes;
// in radix 10 a negative value gets a minus sign, in other radixes its bits are used.
char* Text_FromInt(int64_t value, char* out, int32_t radix);
extern const char Text_Empty[];

// ---- text form ----

// A growable text in memory-manager memory: always terminated at the position.
struct TextBuffer {
    char* position;
    char* start;
    int32_t capacity;
};
// A zero-filled block of the given capacity (at least 1).
void TextBuffer_Init(TextBuffer* buffer, int32_t capacity);
void TextBuffer_Free(TextBuffer* buffer);
void TextBuffer_AppendText(TextBuffer* buffer, const char* text);
// Appends the value's text form (numbers, texts, arrays row by row, objects through
// their toString).
void ScriptValue_AppendText(TextBuffer* buffer, const ScriptValue* value);

// Appends to the zero-terminated text in a fixed buffer of the given size: the number of
// bytes appended plus one, or 0 (nothing appended) when they do not fit.
int32_t TextBuffer_AppendChar(char* buffer, int32_t size, char c);
int32_t TextBuffer_AppendText(char* buffer, int32_t size, const char* text);

// A growable text that its owner frees.
struct CStringBuilder {
    char* text = nullptr;
    int32_t capacity = 0;
    int32_t length = 0;

    CStringBuilder() = default;
    ~CStringBuilder();
    CStringBuilder(const CStringBuilder&) = delete;
    CStringBuilder& operator=(const CStringBuilder&) = delete;

    // Appends the value's text form; undefined raises "unable to add undefined to a string".
    void AppendValue(const ScriptValue* value);
    // Appends the text (nothing for null).
    void Append(const char* text);
    // The write position after making room for n more bytes.
    char* Reserve(int32_t n);
};

// A new block holding exactly the value's text form.
char* Value_NewText(const ScriptValue* value);

// ---- frame scratch area ----

// size fresh bytes that stay readable until the next Scratch_Reset.
void* Scratch_Reserve(uint32_t size);
// Empties the area; runs at the start of every frame and every bytecode run.
void Scratch_Reset();
