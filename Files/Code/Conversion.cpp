// Value conversions, text parsers, the text form of every kind and the frame scratch area.
#include "Files/Code/Conversion.h"

#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Object.h"
#include "Platform/MemoryManager.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Turns script values into numbers, truth values, pointers and text, and parses text into numbers.
// The converters switch on the value's kind; a kind that does not fit raises an error and yields
// zero or false if the raise returns. The text form is recursive: ScriptValue_AppendText enters
// arrays and objects, which call it or toString again, and file-level pass counters stop cycles.
// CStringBuilder and Value_NewText gather that text in a temporary TextBuffer and copy it out. The
// scratch area at the end hands out bytes by advancing a pointer until Scratch_Reset ends the life
// of them all. Counters and scratch pointers are plain globals without locking.
const char Text_Empty[] = "";

int32_t Real_TruncInt32(double value)
{
    // Truncation goes toward zero, so the open bounds lie one beyond the int32 range: 2147483647.9
    // still gives 2147483647. NaN fails both comparisons and falls through to the minimum.
    if (value > -2147483649.0 && value < 2147483648.0) return int32_t(value);
    return INT32_MIN;
}

int64_t Real_TruncInt64(double value)
{
    // The lower bound is inclusive because -2^63 is itself a double and fits, while 2^63 does not.
    // A cast outside this range would be undefined behaviour.
    if (value >= -9223372036854775808.0 && value < 9223372036854775808.0) return int64_t(value);
    return INT64_MIN;
}

// ---- text parsers ----

namespace {
const char* SkipSpace(const char* text)
{
    while (std::isspace(static_cast<unsigned char>(*text))) text++;
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only text is folded, so word must be given in lower case.
bool EqualsIgnoringCase(const char* text, const char* word)
{
    for (; *text && *word; text++, word++)
        if (std::tolower(static_cast<unsigned char>(*text)) != *word) return false;
    // Both must end together, so neither "tru" nor "truex" matches "true".
    return *text == *word;
}

// Reads sign and digits, saturating at the limits; false when no digit was found.
bool ParseInteger(const char* text, int64_t low, int64_t high, int64_t* out)
{
    if (!text) return false;
    const char* at = SkipSpace(text);
    bool negative = false;
    // The sign is compared and stepped over in one expression; a plus leaves negative false.
    if (*at == '+' || *at == '-') negative = *at++ == '-';
    if (!IsDigit(*at)) return false;
    // Accumulate toward the sign's limit, so the lowest value is reachable.
    int64_t value = 0;
    int64_t limit = negative ? low : high;
    bool saturated = false;
    for (; IsDigit(*at); at++) {
        int digit = *at - '0';
        // Once saturated, the remaining digits are skipped without touching value.
        if (saturated) continue;
        if (negative) {
            // The test comes before the multiplication, so value cannot overflow even with 64-bit
            // limits. For int32, value -214748364 with digit 8 compares against -214748364 and is
            // accepted as -2147483648; digit 9 compares against -214748363 and saturates.
            if (value < (limit + digit) / 10) saturated = true;
            else value = value * 10 - digit;
        } else {
            // Mirror of the negative test: 214748364 followed by 7 still fits int32, followed by 8
            // it saturates to 2147483647.
            if (value > (limit - digit) / 10) saturated = true;
            else value = value * 10 + digit;
        }
    }
    *out = saturated ? limit : value;
    return true;
}
} // namespace

bool Text_ParseReal(const char* text, double* out)
{
    if (!text) return false;
    const char* begin = SkipSpace(text);
    const char* at = begin;
    if (*at == '+' || *at == '-') at++;
    // Digits on both sides of the point count together, so ".5" and "5." are numbers while "." and
    // "-" are not.
    size_t digits = 0;
    while (IsDigit(*at)) at++, digits++;
    if (*at == '.') {
        at++;
        while (IsDigit(*at)) at++, digits++;
    }
    if (digits == 0) return false;
    if (*at == 'e' || *at == 'E') {
        const char* e = at + 1;
        if (*e == '+' || *e == '-') e++;
        // The exponent is taken only when a digit follows it. For "2e+" the end stays before the e
        // and the result is 2.
        if (IsDigit(*e)) {
            while (IsDigit(*e)) e++;
            at = e;
        }
    }
    // Only the decimal literal goes to strtod, which would also take hex and "inf".
    std::string literal(begin, size_t(at - begin));
    *out = std::strtod(literal.c_str(), nullptr);
    return true;
}

bool Text_ParseInt32(const char* text, int32_t* out)
{
    int64_t value;
    // Parsing in 64 bits with int32 limits means the saturated result already fits the cast below.
    if (!ParseInteger(text, INT32_MIN, INT32_MAX, &value)) return false;
    *out = int32_t(value);
    return true;
}

bool Text_ParseInt64(const char* text, int64_t* out) { return ParseInteger(text, INT64_MIN, INT64_MAX, out); }

// Numbers are tried first and may have trailing characters, so "1abc" is true and "0.5" is false.
// The words must match the whole text, without surrounding white space.
bool Text_ParseBool(const char* text, bool* out)
{
    if (!text) return false;
    double number;
    if (Text_ParseReal(text, &number)) {
        *out = number > 0.5;
        return true;
    }
    if (EqualsIgnoringCase(text, "true")) {
        *out = true;
        return true;
    }
    if (EqualsIgnoringCase(text, "false")) {
        *out = false;
        return true;
    }
    return false;
}

char* Text_FromInt(int64_t value, char* out, int32_t radix)
{
    if (radix < 2 || radix > 36) radix = 10;
    // Radix 2 needs the most room, 64 digits for a value with its top bit set.
    char digits[66];
    int n = 0;
    bool negative = radix == 10 && value < 0;
    // Negating as unsigned is defined for the lowest int64 too, whose magnitude 2^63 has no
    // positive int64. In radix 16 the bits are taken as they are, so -1 becomes sixteen f's.
    uint64_t magnitude = negative ? 0 - uint64_t(value) : uint64_t(value);
    // Digits come out lowest first and are reversed on copying. The body runs at least once, so
    // zero gives "0".
    do {
        int digit = int(magnitude % uint64_t(radix));
        digits[n++] = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
        magnitude /= uint64_t(radix);
    } while (magnitude);
    char* at = out;
    if (negative) *at++ = '-';
    while (n) *at++ = digits[--n];
    *at = '\0';
    return out;
}

// ---- value conversions ----

double ScriptValue_ToReal(const ScriptValue* value)
{
    switch (ScriptValue_Kind(value)) {
    case VALUE_REAL:
    // Bools keep their truth in the real member, so both kinds share one read here and in the
    // other converters.
    case VALUE_BOOL: return value->real;
    case VALUE_STRING: {
        const char* text = ScriptValue_GetStringPtr(value);
        // A string without text counts as zero and raises nothing; only text that does not parse
        // is an error.
        if (!text) return 0.0;
        double number;
        if (Text_ParseReal(text, &number)) return number;
        Error_Raise("unable to convert string \"%s\" to number", text);
        return 0.0;
    }
    case VALUE_ARRAY: Error_Raise("REAL argument is array"); return 0.0;
    // A pointer is read as a signed 32-bit integer here, not at full width.
    case VALUE_PTR:
    case VALUE_INT32: return double(value->i32);
    case VALUE_UNDEFINED: Error_Raise("REAL argument is undefined"); return 0.0;
    case VALUE_INT64: return double(value->i64);
    case VALUE_UNSET: Error_Raise("REAL argument is unset"); return 0.0;
    default: Error_Raise("REAL argument incorrect type %d", int(ScriptValue_Kind(value))); return 0.0;
    }
}

bool ScriptValue_ToBool(const ScriptValue* value)
{
    switch (ScriptValue_Kind(value)) {
    case VALUE_REAL:
    // The same threshold as in Text_ParseBool: 0.5 is false, 0.51 is true.
    case VALUE_BOOL: return value->real > 0.5;
    case VALUE_STRING: {
        const char* text = ScriptValue_GetStringPtr(value);
        if (!text) return false;
        bool truth;
        if (Text_ParseBool(text, &truth)) return truth;
        Error_Raise("unable to convert string \"%s\" to bool", text);
        return false;
    }
    case VALUE_ARRAY: Error_Raise("bool argument is array"); return false;
    case VALUE_PTR: Error_Raise("bool argument is ptr"); return false;
    // Negative integers are false, not just zero, in line with the comparison for reals.
    case VALUE_INT32: return value->i32 > 0;
    case VALUE_INT64: return value->i64 > 0;
    // Undefined is quietly false here, whereas the numeric converters raise an error for it.
    case VALUE_UNDEFINED: return false;
    case VALUE_UNSET: Error_Raise("bool argument is unset"); return false;
    default: Error_Raise("bool argument incorrect type %d", int(ScriptValue_Kind(value))); return false;
    }
}

int32_t ScriptValue_ToInt32(const ScriptValue* value)
{
    switch (ScriptValue_Kind(value)) {
    case VALUE_REAL:
    case VALUE_BOOL: return Real_TruncInt32(value->real);
    case VALUE_STRING: {
        const char* text = ScriptValue_GetStringPtr(value);
        if (!text) return 0;
        int32_t number;
        if (Text_ParseInt32(text, &number)) return number;
        Error_Raise("unable to convert string \"%s\" to integer", text);
        return 0;
    }
    case VALUE_ARRAY: Error_Raise("I32 argument is array"); return 0;
    case VALUE_PTR:
    case VALUE_INT32:
    // An int64 is cut to its low 32 bits rather than saturated: 4294967297 gives 1. Reals and
    // texts out of range behave differently, ending at a limit.
    case VALUE_INT64: return value->i32;
    case VALUE_UNDEFINED: Error_Raise("I32 argument is undefined"); return 0;
    case VALUE_UNSET: Error_Raise("I32 argument is unset"); return 0;
    default: Error_Raise("I32 argument incorrect type %d", int(ScriptValue_Kind(value))); return 0;
    }
}

int64_t ScriptValue_ToInt64(const ScriptValue* value)
{
    switch (ScriptValue_Kind(value)) {
    case VALUE_REAL:
    case VALUE_BOOL: return Real_TruncInt64(value->real);
    case VALUE_STRING: {
        const char* text = ScriptValue_GetStringPtr(value);
        if (!text) return 0;
        int64_t number;
        if (Text_ParseInt64(text, &number)) return number;
        Error_Raise("unable to convert string \"%s\" to int64", text);
        return 0;
    }
    case VALUE_ARRAY: Error_Raise("INT64 argument is array"); return 0;
    case VALUE_PTR:
    // The 32-bit member is sign-extended, so an int32 of -1 stays -1; a pointer keeps only its low
    // 32 bits.
    case VALUE_INT32: return value->i32;
    case VALUE_INT64: return value->i64;
    case VALUE_UNDEFINED: Error_Raise("I64 argument is undefined"); return 0;
    case VALUE_UNSET: Error_Raise("I64 argument is unset"); return 0;
    default: Error_Raise("I64 argument incorrect type %d", int(ScriptValue_Kind(value))); return 0;
    }
}

intptr_t ScriptValue_ToPointer(const ScriptValue* value)
{
    switch (ScriptValue_Kind(value)) {
    case VALUE_REAL:
    // Truncating to 64 bits first and then cutting to 32 lets 4294967295.0 become -1, where
    // Real_TruncInt32 would give the lowest int32.
    case VALUE_BOOL: return int32_t(Real_TruncInt64(value->real));
    case VALUE_STRING: {
        const char* text = ScriptValue_GetStringPtr(value);
        if (!text) return 0;
        // Text is read as hexadecimal, with or without 0x, and cut to 32 signed bits: "ffffffff"
        // gives -1. Text without hex digits gives 0 and raises nothing.
        return int32_t(std::strtoull(text, nullptr, 16));
    }
    case VALUE_ARRAY: Error_Raise("PTR argument is array"); return 0;
    // Pointers are full width here; integers keep the 32 bits they always had.
    case VALUE_PTR:
    case VALUE_OBJECT: return intptr_t(value->ptr);
    case VALUE_INT32:
    case VALUE_INT64: return value->i32;
    case VALUE_UNDEFINED: Error_Raise("PTR argument is undefined"); return 0;
    case VALUE_UNSET: Error_Raise("PTR argument is unset"); return 0;
    default: Error_Raise("PTR argument incorrect type %d", int(ScriptValue_Kind(value))); return 0;
    }
}

// ---- text form ----

namespace {
// Grows with every ScriptValue_AppendText call, nested ones included, and is never set back, so
// stamps left by earlier passes stay below the next pass's start.
uint32_t g_textPassCounter = 0;
// Nesting level of ScriptValue_AppendText; zero means the next call starts a new pass.
int32_t g_textPassDepth = 0;
// Counter value at the outermost call. An array or object stamped with this or more was already
// met in the current pass.
uint32_t g_textPassStamp = 0;

void AppendReal(TextBuffer* buffer, double real)
{
    // NaN must be caught first: it would truncate to the lowest int64, fail the equality below and
    // reach the two-decimal format.
    if (std::isnan(real)) {
        TextBuffer_AppendText(buffer, "NaN");
        return;
    }
    int64_t whole = Real_TruncInt64(real);
    // Whole numbers within int64 print without decimals: 3.0 gives "3", 3.14159 gives "3.14".
    if (double(whole) == real) {
        char work[256];
        std::snprintf(work, sizeof work, "%lld", static_cast<long long>(whole));
        TextBuffer_AppendText(buffer, work);
    } else {
        // Reals beyond int64 also land here; the largest double needs 309 digits plus sign, point
        // and decimals, which fits.
        char work[512];
        std::snprintf(work, sizeof work, "%.2f", real);
        TextBuffer_AppendText(buffer, work);
    }
}

// One row holding 1 and 2 gives "{ { 1,2 },  }", as each row, the last included, ends with a comma
// and a space.
void AppendArray(TextBuffer* buffer, CountedArray* array)
{
    TextBuffer_AppendText(buffer, "{ ");
    if (array && array->visitStamp < g_textPassStamp) {
        // Stamped before the elements are visited, so an array that contains itself ends the
        // recursion. If the pass starts at 8, the array gets 8; its element runs as call 9, finds
        // 8 not below 8 and writes "undefined". A second, non-cyclic mention of the same array
        // gives the same word.
        array->visitStamp = g_textPassCounter;
        for (int32_t row = 0; row < array->rowCount; row++) {
            TextBuffer_AppendText(buffer, "{ ");
            const ArrayRow& line = array->rows[row];
            for (int32_t column = 0; column < line.length; column++) {
                if (column > 0) TextBuffer_AppendText(buffer, ",");
                ScriptValue_AppendText(buffer, &line.items[column]);
            }
            TextBuffer_AppendText(buffer, " }, ");
        }
    } else {
        TextBuffer_AppendText(buffer, "undefined");
    }
    TextBuffer_AppendText(buffer, " }");
}

void AppendObject(TextBuffer* buffer, ZBObjectBase* object)
{
    if (!object) {
        TextBuffer_AppendText(buffer, "null");
        return;
    }
    uint32_t* stamp = JS_VisitStamp(object);
    // An object already met in this pass adds nothing, unlike a repeated array. This also stops a
    // toString that leads back to its own object.
    if (*stamp >= g_textPassStamp) return;
    *stamp = g_textPassCounter;
    ScriptValue method;
    // The value starts as undefined so that the callable check and the release below see a defined
    // kind even if the lookup stores nothing.
    method.i64 = 0;
    method.flags = 0;
    method.kind = VALUE_UNDEFINED;
    JS_GetProperty(object, &method, "toString");
    if (JS_IsCallable(&method)) {
        ScriptValue result;
        result.i64 = 0;
        result.flags = 0;
        result.kind = VALUE_UNDEFINED;
        JS_CallIfFunctionObject(object, &result, &method, 0, nullptr);
        const char* text = ScriptValue_GetStringPtr(&result);
        // The text is appended before the result is released, since it may belong to the result.
        if (text) TextBuffer_AppendText(buffer, text);
        ScriptValue_Release(&result);
    }
    ScriptValue_Release(&method);
}
} // namespace

void TextBuffer_Init(TextBuffer* buffer, int32_t capacity)
{
    // One byte is the minimum because the zero-filled block must hold the terminator of the empty
    // text.
    if (capacity < 1) capacity = 1;
    buffer->start = static_cast<char*>(Memory_Alloc(uint32_t(capacity), __FILE__, __LINE__, true));
    buffer->position = buffer->start;
    buffer->capacity = capacity;
}

void TextBuffer_Free(TextBuffer* buffer)
{
    Memory_Free(buffer->start);
    buffer->start = buffer->position = nullptr;
    buffer->capacity = 0;
}

void TextBuffer_AppendText(TextBuffer* buffer, const char* text)
{
    if (!text) return;
    int64_t length = int64_t(std::strlen(text));
    // The offset is kept because reallocation may move the block; position is rebuilt from it.
    int64_t used = buffer->position - buffer->start;
    int64_t needed = length + used + 1;
    if (buffer->capacity < needed) {
        // Doubling keeps repeated appends cheap, and needed + 1 covers one large piece. With 250
        // of 256 bytes used, adding 10 needs 261 and grows to 512.
        int64_t capacity = std::max<int64_t>(2 * int64_t(buffer->capacity), needed + 1);
        buffer->start = static_cast<char*>(Memory_Realloc(buffer->start, uint32_t(capacity), "Files\\Code\\Code_Main", 1013));
        buffer->position = buffer->start + used;
        buffer->capacity = int32_t(capacity);
    }
    std::memcpy(buffer->position, text, size_t(length) + 1);
    // Position stops on the copied terminator, so the next append overwrites it.
    buffer->position += length;
}

int32_t TextBuffer_AppendText(char* buffer, int32_t size, const char* text)
{
    // The bounded scan never leaves the buffer; without a terminator, used equals size and the
    // append is refused.
    size_t used = strnlen(buffer, size_t(size)), length = std::strlen(text);
    // A size of 8 holding "abcde" still takes "fg" (5 + 2 + 1) and returns 3; "fgh" returns 0 and
    // leaves the buffer as it was.
    if (used + length + 1 > size_t(size)) return 0;
    std::memcpy(buffer + used, text, length + 1);
    return int32_t(length) + 1;
}

int32_t TextBuffer_AppendChar(char* buffer, int32_t size, char c)
{
    // A zero character makes an empty text: nothing visible is added, and the result is 1 if the
    // terminator fits.
    const char text[2] = {c, '\0'};
    return TextBuffer_AppendText(buffer, size, text);
}

void ScriptValue_AppendText(TextBuffer* buffer, const ScriptValue* value)
{
    g_textPassCounter++;
    // Only the outermost call fixes the pass start; nested calls compare against it. A toString
    // that formats values again joins the same pass.
    if (g_textPassDepth == 0) g_textPassStamp = g_textPassCounter;
    g_textPassDepth++;

    switch (ScriptValue_Kind(value)) {
    case VALUE_UNSET: Error_Raise("STRING argument is unset"); break;
    case VALUE_REAL: AppendReal(buffer, value->real); break;
    case VALUE_STRING: TextBuffer_AppendText(buffer, ScriptValue_GetStringPtr(value)); break;
    case VALUE_ARRAY: AppendArray(buffer, value->arr); break;
    case VALUE_PTR: {
        char work[256];
        std::snprintf(work, sizeof work, "%p", value->ptr);
        TextBuffer_AppendText(buffer, work);
        break;
    }
    case VALUE_UNDEFINED: TextBuffer_AppendText(buffer, "undefined"); break;
    case VALUE_OBJECT: AppendObject(buffer, value->obj); break;
    case VALUE_INT32: {
        char work[256];
        std::snprintf(work, sizeof work, "%d", value->i32);
        TextBuffer_AppendText(buffer, work);
        break;
    }
    case VALUE_INT64: {
        char work[256];
        std::snprintf(work, sizeof work, "%lld", static_cast<long long>(value->i64));
        TextBuffer_AppendText(buffer, work);
        break;
    }
    // Any real other than zero prints "1", so the 0.5 threshold of ScriptValue_ToBool does not
    // apply here.
    case VALUE_BOOL: TextBuffer_AppendText(buffer, value->real == 0.0 ? "0" : "1"); break;
    default: break;
    }

    // Each path through the switch must reach this line, or the next outermost call would not
    // start a new pass.
    g_textPassDepth--;
}

CStringBuilder::~CStringBuilder() { Memory_Free(text); }

// Does not advance length: the caller writes at the returned position, terminator included, and
// then adds the count itself. The pointer holds only until a later call grows the block.
char* CStringBuilder::Reserve(int32_t n)
{
    if (n < 0) n = 0;
    // Room is kept for n bytes, the terminator and one spare. A first request of 10 allocates 16;
    // after those 10, a request of 5 finds 5 < 6 and grows to 24.
    if (int64_t(capacity) - length - 1 < int64_t(n) + 1) {
        int64_t grown = text ? int64_t(capacity) * 3 / 2 : (int64_t(n) + 1) * 3 / 2;
        int64_t needed = int64_t(length) + n + 1;
        if (grown < needed) grown = needed * 3 / 2;
        auto* block = static_cast<char*>(Memory_Alloc(uint32_t(grown), __FILE__, __LINE__, true));
        // The old text moves with its terminator before its block is freed.
        if (text) std::memcpy(block, text, size_t(length) + 1);
        Memory_Free(text);
        text = block;
        capacity = int32_t(grown);
    }
    return text + length;
}

void CStringBuilder::AppendValue(const ScriptValue* value)
{
    // Checked here because the text form would write the word "undefined". Undefined elements
    // inside an array are still written that way.
    if (ScriptValue_Kind(value) == VALUE_UNDEFINED) {
        Error_Raise("unable to add undefined to a string");
        return;
    }
    TextBuffer piece;
    // The value is written to a separate buffer first, as its length is unknown until the text is
    // complete.
    TextBuffer_Init(&piece, 256);
    ScriptValue_AppendText(&piece, value);
    int32_t pieceLength = int32_t(piece.position - piece.start);
    char* at = Reserve(pieceLength);
    std::memcpy(at, piece.start, size_t(pieceLength) + 1);
    length += pieceLength;
    TextBuffer_Free(&piece);
}

void CStringBuilder::Append(const char* piece)
{
    if (!piece) return;
    int32_t pieceLength = int32_t(std::strlen(piece));
    std::memcpy(Reserve(pieceLength), piece, size_t(pieceLength) + 1);
    length += pieceLength;
}

char* Value_NewText(const ScriptValue* value)
{
    TextBuffer buffer;
    TextBuffer_Init(&buffer, 256);
    ScriptValue_AppendText(&buffer, value);
    // The duplicate leaves the working buffer's spare room behind; the caller owns it and must
    // free it.
    char* text = String_Duplicate(buffer.start);
    TextBuffer_Free(&buffer);
    return text;
}

// ---- frame scratch area ----

namespace {
char* g_scratchStart = nullptr;
// Next free byte of the current block; its distance from the start is the part in use.
char* g_scratchCurrent = nullptr;
uint32_t g_scratchCapacity = 0;
// Blocks outgrown since the last reset: texts handed out from them must stay readable
// until the reset, so growth never moves them.
std::vector<char*> g_scratchRetired;
} // namespace

// The bytes are not cleared and requests are packed without padding: after a 3-byte request the
// next block begins 3 bytes on.
void* Scratch_Reserve(uint32_t size)
{
    uint64_t used = uint64_t(g_scratchCurrent - g_scratchStart);
    if (!g_scratchStart || used + size > g_scratchCapacity) {
        uint64_t capacity = uint64_t(g_scratchCapacity) * 3 / 2;
        // Sized for the bytes in use plus the request, half as much again. A first request of 100
        // allocates 150; 60 more would need 160, so a block of 240 replaces it.
        uint64_t wanted = (used + size) * 3 / 2;
        if (capacity < wanted) capacity = wanted;
        if (capacity < 64) capacity = 64;
        // The full block is set aside rather than freed or copied, and the new one starts empty.
        if (g_scratchStart) g_scratchRetired.push_back(g_scratchStart);
        g_scratchStart = static_cast<char*>(Memory_Alloc(uint32_t(capacity), "Platform/MemoryManager", 74, false));
        g_scratchCurrent = g_scratchStart;
        g_scratchCapacity = uint32_t(capacity);
    }
    void* block = g_scratchCurrent;
    g_scratchCurrent += size;
    return block;
}

void Scratch_Reset()
{
    // Pointers from Scratch_Reserve are dead after this. The current block stays with its
    // capacity, so later frames can fill it again without allocating.
    for (char* block : g_scratchRetired) Memory_Free(block);
    g_scratchRetired.clear();
    g_scratchCurrent = g_scratchStart;
}
