// String builtins: positions count code points from 1, the byte builtins count bytes.
#include "Files/Base/Utf8.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_MathInternal.h"
#include "Files/Function/StringCore.h"
#include "Platform/MemoryManager.h"

#include <cstdio>
#include <cstring>

void Result_AdoptText(ScriptValue* result, char* text, int32_t length) { ScriptValue_AdoptString(result, text, length); }

void Result_SetText(ScriptValue* result, const char* bytes, int32_t length)
{
    CountedString* record = CountedString_Create(bytes, length);
    ScriptValue_Release(result);
    result->str = record;
    result->flags = 0;
    result->kind = VALUE_STRING;
}

namespace {
#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)

void SetRange(ScriptValue* result, const char* s, TextRange range) { Result_SetText(result, s + range.start, range.length); }

// A built text, or the empty text with a report when it would be too long to hold.
void SetBuilt(ScriptValue* result, char* text, int32_t length, const char* builtin)
{
    if (!text) {
        Error_ReportWithCallStack(builtin, false);
        Result_SetText(result, "", 0);
        return;
    }
    Result_AdoptText(result, text, length);
}

// Three byte runs joined into one new string of exactly their size.
void SetJoined(ScriptValue* result, const char* a, int64_t aLength, const char* b, int64_t bLength, const char* c,
               int64_t cLength, const char* tooLong)
{
    int64_t length = aLength + bLength + cLength;
    if (length > STRING_MAX_LENGTH) {
        Error_ReportWithCallStack(tooLong, false);
        Result_SetText(result, "", 0);
        return;
    }
    auto* text = static_cast<char*>(Memory_Alloc(uint32_t(length + 1), __FILE__, __LINE__, false));
    std::memcpy(text, a, size_t(aLength));
    std::memcpy(text + aLength, b, size_t(bLength));
    std::memcpy(text + aLength + bLength, c, size_t(cLength));
    text[length] = '\0';
    Result_AdoptText(result, text, int32_t(length));
}

BUILTIN(string_length) { ScriptValue_SetReal(result, Utf8_Length(Arg_GetString(args, 0))); }
BUILTIN(string_byte_length) { ScriptValue_SetReal(result, double(std::strlen(Arg_GetString(args, 0)))); }

BUILTIN(string_char_at)
{
    const char* s = Arg_GetString(args, 0);
    SetRange(result, s, String_CharAtRange(s, Arg_GetInt32(args, 1)));
}

BUILTIN(string_ord_at)
{
    const char* s = Arg_GetString(args, 0);
    ScriptValue_SetReal(result, String_OrdAt(s, Arg_GetInt32(args, 1)));
}

BUILTIN(string_byte_at)
{
    const char* s = Arg_GetString(args, 0);
    ScriptValue_SetReal(result, String_ByteAt(s, Arg_GetInt32(args, 1)));
}

BUILTIN(string_set_byte_at)
{
    const char* s = Arg_GetString(args, 0);
    int64_t k = int64_t(Arg_GetInt32(args, 1)) - 1;
    int32_t byte = Arg_GetInt32(args, 2);
    int32_t length = int32_t(std::strlen(s));
    Result_SetText(result, s, length);
    if (k < 0 || k >= length) {
        Error_ReportWithCallStack("string_set_byte_at : index beyond end of string", false);
        return;
    }
    result->str->text[k] = char(byte & 0xFF);
    // A zero byte ends the text there.
    result->str->length = int32_t(std::strlen(result->str->text));
}

BUILTIN(string_copy)
{
    const char* s = Arg_GetString(args, 0);
    int32_t index = Arg_GetInt32(args, 1);
    SetRange(result, s, String_CopyRange(s, index, Arg_GetInt32(args, 2)));
}

BUILTIN(string_delete)
{
    const char* s = Arg_GetString(args, 0);
    int32_t index = Arg_GetInt32(args, 1);
    TextRange removed = String_DeleteRange(s, index, Arg_GetInt32(args, 2));
    const char* after = s + removed.start + removed.length;
    SetJoined(result, s, removed.start, after, int64_t(std::strlen(after)), "", 0, "string_delete : result too long");
}

BUILTIN(string_insert)
{
    const char* sub = Arg_GetString(args, 0);
    const char* s = Arg_GetString(args, 1);
    int32_t at = String_InsertOffset(s, Arg_GetInt32(args, 2));
    SetJoined(result, s, at, sub, int64_t(std::strlen(sub)), s + at, int64_t(std::strlen(s + at)),
              "string_insert : result too long");
}

BUILTIN(string_pos)
{
    const char* sub = Arg_GetString(args, 0);
    ScriptValue_SetReal(result, Utf8_Find(sub, Arg_GetString(args, 1)) + 1);
}

BUILTIN(string_count)
{
    const char* sub = Arg_GetString(args, 0);
    ScriptValue_SetReal(result, String_Count(sub, Arg_GetString(args, 1)));
}

void Replace(ScriptValue* result, ScriptValue* args, bool all)
{
    const char* s = Arg_GetString(args, 0);
    const char* sub = Arg_GetString(args, 1);
    const char* with = Arg_GetString(args, 2);
    int32_t length = 0;
    char* text = String_Replace(s, sub, with, all, &length);
    SetBuilt(result, text, length, all ? "string_replace_all : result too long" : "string_replace : result too long");
}

BUILTIN(string_replace) { Replace(result, args, false); }
BUILTIN(string_replace_all) { Replace(result, args, true); }

BUILTIN(string_repeat)
{
    const char* s = Arg_GetString(args, 0);
    int32_t length = 0;
    char* text = String_Repeat(s, Arg_GetInt32(args, 1), &length);
    SetBuilt(result, text, length, "string_repeat : result too long");
}

BUILTIN(string_lower)
{
    int32_t length = 0;
    char* text = String_Lower(Arg_GetString(args, 0), &length);
    SetBuilt(result, text, length, "string_lower : result too long");
}

BUILTIN(string_upper)
{
    int32_t length = 0;
    char* text = String_Upper(Arg_GetString(args, 0), &length);
    SetBuilt(result, text, length, "string_upper : result too long");
}

void Filter(ScriptValue* result, ScriptValue* args, bool letters, bool digits)
{
    int32_t length = 0;
    char* text = String_Filter(Arg_GetString(args, 0), letters, digits, &length);
    Result_AdoptText(result, text, length); // never longer than its argument
}

BUILTIN(string_letters) { Filter(result, args, true, false); }
BUILTIN(string_digits) { Filter(result, args, false, true); }
BUILTIN(string_lettersdigits) { Filter(result, args, true, true); }

BUILTIN(string_hash_to_newline)
{
    char* owned = nullptr;
    const char* s;
    if (ScriptValue_Kind(&args[0]) == VALUE_STRING) {
        s = ScriptValue_GetStringText(&args[0]);
    } else {
        owned = Value_NewText(&args[0]);
        s = owned ? owned : "";
    }
    int32_t length = 0;
    char* text = String_HashToNewline(s, &length);
    Memory_Free(owned);
    SetBuilt(result, text, length, "string_hash_to_newline : result too long");
}

BUILTIN(string_format)
{
    if (args[0].kind == VALUE_STRING) {
        ScriptValue_SetReal(result, 0);
        Op_AssignValue(result, &args[0]);
        return;
    }
    double x = Arg_GetReal(args, 0);
    int32_t total = Arg_GetInt32(args, 1);
    int32_t dec = Arg_GetInt32(args, 2);
    if (const int64_t longest = String_FormatLongest(total, dec); longest > STRING_BUILT_MAX_LENGTH) {
        char message[128];
        std::snprintf(message, sizeof message, "string_format : a result of up to %lld characters is more than %lld",
                      static_cast<long long>(longest), static_cast<long long>(STRING_BUILT_MAX_LENGTH));
        SetBuilt(result, nullptr, 0, message);
        return;
    }
    int32_t length = 0;
    char* text = String_Format(x, total, dec, &length);
    SetBuilt(result, text, length, "string_format : result too long");
}

BUILTIN(chr)
{
    char bytes[5];
    Result_SetText(result, bytes, String_Chr(Arg_GetInt32(args, 0), bytes));
}

BUILTIN(ansi_char)
{
    char bytes[5];
    Result_SetText(result, bytes, String_AnsiChar(Arg_GetInt32(args, 0), bytes));
}

BUILTIN(ord)
{
    const char* s = Arg_GetString(args, 0);
    ScriptValue_SetReal(result, double(Utf8_GetChar(&s)));
}

#undef BUILTIN

const BuiltinRegistration kStringBuiltins[] = {
    {"string_length", F_string_length, 1},
    {"string_byte_length", F_string_byte_length, 1},
    {"string_char_at", F_string_char_at, 2},
    {"string_ord_at", F_string_ord_at, 2},
    {"string_byte_at", F_string_byte_at, 2},
    {"string_set_byte_at", F_string_set_byte_at, 3},
    {"string_copy", F_string_copy, 3},
    {"string_delete", F_string_delete, 3},
    {"string_insert", F_string_insert, 3},
    {"string_pos", F_string_pos, 2},
    {"string_count", F_string_count, 2},
    {"string_replace", F_string_replace, 3},
    {"string_replace_all", F_string_replace_all, 3},
    {"string_repeat", F_string_repeat, 2},
    {"string_lower", F_string_lower, 1},
    {"string_upper", F_string_upper, 1},
    {"string_letters", F_string_letters, 1},
    {"string_digits", F_string_digits, 1},
    {"string_lettersdigits", F_string_lettersdigits, 1},
    {"string_hash_to_newline", F_string_hash_to_newline, 1},
    {"string_format", F_string_format, 3},
    {"chr", F_chr, 1},
    {"ansi_char", F_ansi_char, 1},
    {"ord", F_ord, 1},
};
} // namespace

void Function_RegisterMathStrings()
{
    for (const BuiltinRegistration& entry : kStringBuiltins)
        Function_Add(entry.name, entry.implementation, entry.argumentCount, false);
}
