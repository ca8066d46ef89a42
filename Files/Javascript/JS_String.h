// String objects and String.prototype; the RegExp class and the String methods that take
// regular expressions (JS_RegExp.cpp, JS_StringRegExp.cpp).
//
// A String object holds its text in "[[PrimitiveValue]]", the text's UTF-16 code units
// in "[[PrimitiveValue_UTF16]]" and their count in "length"; its get-own-property hook
// answers the index names "0" to "length - 1" from the code units, and property
// iteration produces those names from the count, so an object holds no property per
// character. The index-based methods count code units; the regular-expression methods
// and RegExp matching count bytes of the UTF-8 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct ScriptValue;
class CInstance;
class ZBObjectBase;
class C_UTF16String;

// String.prototype (class "[[String]]") with its 19 methods, and the String constructor
// with fromCharCode.
void JS_InitStringClass();
// The String hook: an own property that holds a value, else a code unit by its decimal
// index (attribute bits 1), undefined past the end, unset for any other name.
void JS_StringGetOwnProperty(ZBObjectBase* object, ScriptValue* out, const char* name);
// The code units of a text (a string value) for a new String object: shared with the
// last text's when it is the same counted string.
C_UTF16String* JS_NewStringUnits(const ScriptValue* text);
// Lets the last text and its units go.
void JS_ReleaseStringUnitsCache();
// The code units of a String object, or null for any other object.
const C_UTF16String* JS_StringUnits(ZBObjectBase* object);
// The text of a method's this (JS_ToString of it as an object value) in out, as new
// storage; false when it fails, with TypeError "NoMessage" thrown or an exception on
// its way.
bool JS_ThisText(CInstance* self, ScriptValue* out);
// Argument i, or undefined when fewer were passed.
const ScriptValue* JS_Argument(int32_t argc, const ScriptValue* args, int32_t i);

// ---- RegExp (JS_RegExp.cpp) ----

// RegExp.prototype, null until the class is built.
extern ZBObjectBase* g_JSRegExpPrototype;
// RegExp.prototype (class "RegExp", no pattern) with toString, exec and test, and the
// RegExp constructor, which makes a RegExp whether called or constructed.
void JS_InitRegExpClass();
// Frees an object's compiled pattern: the collector calls it as the object goes.
void JS_ReleaseRegExp(ZBObjectBase* object);
bool JS_IsRegExp(const ScriptValue* value);
// A RegExp of the pattern and flags (either may be undefined) in out, as new storage;
// false when the constructor threw (out then holds nothing to release).
bool JS_MakeRegExp(ScriptValue* out, const ScriptValue* pattern, const ScriptValue* flags);
void JS_NewRegExp(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void JS_RegExpExec(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);

// One match of a RegExp: the offset pairs of the whole match and of each group that
// PCRE reports, -1 for a group that did not take part.
struct JS_RegExpMatch {
    int32_t pairs = 0;
    // The pairs' offsets (start, end), owned by the RegExp's match data: valid until the
    // next search with the same RegExp.
    const size_t* offsets = nullptr;
    size_t Start(int32_t pair) const { return offsets[2 * pair]; }
    size_t End(int32_t pair) const { return offsets[2 * pair + 1]; }
    bool Set(int32_t pair) const { return offsets[2 * pair] != ~size_t(0); }
    // The pair's text in the subject; the empty text for a group that did not take part.
    std::string Text(const char* subject, int32_t pair) const
    {
        return Set(pair) ? std::string(subject + Start(pair), End(pair) - Start(pair)) : std::string();
    }
};
// The first match at or after the byte offset: 1 found, 0 none. A limit reached or an
// error counts as none; it is written to the debug console, with unknownText for what
// has no text of its own, unless unknownText is null. The search itself writes nothing
// to the RegExp's properties.
int32_t JS_RegExpSearch(ZBObjectBase* regexp, const char* subject, int64_t length, int64_t start,
                        JS_RegExpMatch* match, const char* unknownText);
// The match loop without a match array: from the start offset, the end offset of the
// match found (with "lastIndex" written to it), or -1 (with "lastIndex" 0) when there is
// none or the start lies outside the subject.
int64_t JS_RegExpExecRaw(ZBObjectBase* regexp, const char* subject, int64_t length, JS_RegExpMatch* match,
                         int64_t start);

// ---- the String methods with regular expressions (JS_StringRegExp.cpp) ----

void JS_StringMatch(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void JS_StringReplace(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void JS_StringSearch(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void JS_StringSplit(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
