// RegExp objects: the pattern compiled by PCRE2 in byte mode, exec, test and toString,
// and the search that the String methods share.
//
// The compiled pattern sits in the object's pattern field and the match data made from
// it in the study field; both go with the object. Offsets are bytes of the UTF-8 text.
// One unanchored search covers every later start, so "no match" ends a loop at once.
#include "Files/Javascript/JS_String.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Classes.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Object/Instance.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cctype>
#include <cstring>
#include <string>

ZBObjectBase* g_JSRegExpPrototype = nullptr;

namespace {
// Backtracking bounds: a pattern that explodes on its subject ends as "no match".
constexpr uint32_t kMatchLimit = 10000000;
constexpr uint32_t kDepthLimit = 100000;
constexpr uint32_t kHeapLimitKiB = 65536;

// exec and test reuse the constructor's text.
const char* const kPatternText = "Could not convert pattern argument to a string in new RegExp";

constexpr uint32_t kCompileOptions =
    PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF | PCRE2_NEVER_UTF;

// Whether a quantifier (?, *, + or a counted {n}, {n,} or {n,m}) begins at the position.
bool QuantifierAt(const std::string& pattern, size_t at)
{
    if (at >= pattern.size()) return false;
    if (pattern[at] == '?' || pattern[at] == '*' || pattern[at] == '+') return true;
    if (pattern[at] != '{') return false;
    size_t i = at + 1;
    const size_t first = i;
    while (i < pattern.size() && std::isdigit(uint8_t(pattern[i]))) i++;
    if (i == first) return false;
    if (i < pattern.size() && pattern[i] == ',')
        for (i++; i < pattern.size() && std::isdigit(uint8_t(pattern[i]));) i++;
    return i < pattern.size() && pattern[i] == '}';
}

// The library never matches a quantified empty class ([]? or []* never match the empty
// text) but does match the same class in a group: each quantified [] is compiled as (?:[]).
std::string GroupQuantifiedEmptyClasses(const std::string& pattern)
{
    if (pattern.find("[]") == std::string::npos) return pattern;
    std::string out;
    bool inClass = false;
    for (size_t i = 0; i < pattern.size(); i++) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            out += c;
            out += pattern[++i];
        } else if (inClass) {
            // A class's first ] closes it, even right after [ or [^.
            inClass = c != ']';
            out += c;
        } else if (c == '[' && pattern.compare(i, 2, "[]") == 0 && QuantifierAt(pattern, i + 2)) {
            out += "(?:[])";
            i++;
        } else {
            inClass = c == '[';
            out += c;
        }
    }
    return out;
}

pcre2_match_context* MatchContext()
{
    static pcre2_match_context* context = [] {
        pcre2_match_context* made = pcre2_match_context_create(nullptr);
        pcre2_set_match_limit(made, kMatchLimit);
        pcre2_set_depth_limit(made, kDepthLimit);
        pcre2_set_heap_limit(made, kHeapLimitKiB);
        return made;
    }();
    return context;
}

const char* ErrorText(int rc, const char* unknownText)
{
    switch (rc) {
    case PCRE2_ERROR_NULL: return "PCRE_ERROR_NULL error\n";
    case PCRE2_ERROR_BADOPTION: return "PCRE_ERROR_BADOPTION error\n";
    case PCRE2_ERROR_BADMAGIC: return "PCRE_ERROR_BADMAGIC error\n";
    case PCRE2_ERROR_NOMEMORY: return "PCRE_ERROR_NOMEMORY error\n";
    default: return unknownText;
    }
}

ScriptValue Property(ZBObjectBase* object, const char* name)
{
    ScriptValue value = JS_Value(VALUE_UNDEFINED);
    JS_GetPropertyValue(object, &value, name);
    return value;
}

bool BoolProperty(ZBObjectBase* object, const char* name)
{
    ScriptValue value = Property(object, name);
    const bool truth = Arg_GetBool(&value, 0);
    ScriptValue_Release(&value);
    return truth;
}

int32_t IntProperty(ZBObjectBase* object, const char* name)
{
    ScriptValue value = Property(object, name);
    const int32_t number = Arg_GetInt32(&value, 0);
    ScriptValue_Release(&value);
    return number;
}

std::string TextProperty(ZBObjectBase* object, const char* name)
{
    ScriptValue value = Property(object, name);
    const char* read = Arg_GetString(&value, 0);
    std::string text = read ? read : "";
    ScriptValue_Release(&value);
    return text;
}

void PutLastIndex(ZBObjectBase* regexp, int64_t index, bool throwFlag)
{
    const ScriptValue value = JS_RealValue(double(index));
    JS_Put(regexp, &value, "lastIndex", throwFlag);
}

// The text of a value; false, with the constructor's TypeError of the message thrown or
// an exception on its way.
bool ArgumentText(const ScriptValue* value, ScriptValue* out, const char* message)
{
    const int32_t converted = JS_ToString(out, value);
    if (converted == 1) JS_ThrowTypeError(message);
    return converted == 0;
}

bool Undefined(const ScriptValue* value) { return ScriptValue_Kind(value) == VALUE_UNDEFINED; }

// exec's and test's this and subject; false with the error thrown.
bool ExecArguments(CInstance* self, int32_t argc, ScriptValue* args, ZBObjectBase** regexp, ScriptValue* subject)
{
    *regexp = JS_ThisObject(self);
    if (!JS_HasClass(*regexp, "RegExp")) {
        JS_ThrowTypeError("NoMessage");
        return false;
    }
    return ArgumentText(JS_Argument(argc, args, 0), subject, kPatternText);
}

// The start of exec and test: "lastIndex" when global, else 0.
int64_t StartOffset(ZBObjectBase* regexp)
{
    const int32_t lastIndex = IntProperty(regexp, "lastIndex");
    return BoolProperty(regexp, "global") ? lastIndex : 0;
}

// The match array: the whole match and each group (the empty text for a group that did
// not take part below the reported pairs, undefined past them), "index" and "input".
void MatchArray(ScriptValue* out, ZBObjectBase* regexp, const char* subject, const JS_RegExpMatch& match)
{
    uint32_t groups = 0;
    pcre2_pattern_info(static_cast<pcre2_code*>(regexp->m_regex), PCRE2_INFO_CAPTURECOUNT, &groups);
    JS_NewArrayObject(out, groups + 1);
    ZBObjectBase* array = out->obj;
    ContextStack_Push(array);
    array->AddRealProperty("index", double(match.Start(0)), JS_ATTRIBUTES);
    array->AddStringProperty("input", subject, JS_ATTRIBUTES);
    const ScriptValue length = JS_RealValue(groups + 1);
    JS_Put(array, &length, "length", false);
    for (uint32_t i = 0; i <= groups; i++) {
        ScriptValue element = JS_Value(VALUE_UNDEFINED);
        if (int32_t(i) < match.pairs) ScriptValue_InitString(&element, match.Text(subject, int32_t(i)).c_str());
        const ScriptValue key = JS_RealValue(i);
        JS_PutByKey(out, &key, &element);
        ScriptValue_Release(&element);
    }
    ContextStack_Pop();
}

} // namespace

void JS_RegExpExec(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* regexp;
    ScriptValue subject;
    if (!ExecArguments(self, argc, args, &regexp, &subject)) return;
    const char* text = ScriptValue_GetStringText(&subject);
    JS_RegExpMatch match;
    const int64_t end = JS_RegExpExecRaw(regexp, text, int64_t(std::strlen(text)), &match, StartOffset(regexp));
    if (end < 0) {
        JS_SetResult(result, JS_Value(VALUE_NULL));
    } else {
        ScriptValue array;
        MatchArray(&array, regexp, text, match);
        JS_SetResult(result, array);
    }
    ScriptValue_Release(&subject);
}

namespace {
void RegExp_Test(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* regexp;
    ScriptValue subject;
    if (!ExecArguments(self, argc, args, &regexp, &subject)) return;
    const char* text = ScriptValue_GetStringText(&subject);
    JS_RegExpMatch match;
    const bool found = JS_RegExpSearch(regexp, text, int64_t(std::strlen(text)), StartOffset(regexp), &match,
                                       "unkown error\n") == 1;
    JS_SetResult(result, JS_BoolValue(found));
    ScriptValue_Release(&subject);
}

void RegExp_ToString(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    ZBObjectBase* regexp = JS_ThisObject(self);
    if (!JS_HasClass(regexp, "RegExp")) return JS_ThrowTypeError("NoMessage");
    std::string text = TextProperty(regexp, "source");
    text.insert(text.begin(), '/');
    text += '/';
    if (BoolProperty(regexp, "global")) text += 'g';
    if (BoolProperty(regexp, "ignoreCase")) text += 'i';
    if (BoolProperty(regexp, "multiline")) text += 'm';
    ScriptValue_AssignString(result, text.c_str());
}

constexpr JS_MethodEntry kMethods[] = {
    {"toString", RegExp_ToString, 0, JS_METHOD_ATTRIBUTES},
    {"exec", JS_RegExpExec, 1, JS_METHOD_ATTRIBUTES},
    {"test", RegExp_Test, 1, JS_METHOD_ATTRIBUTES},
};
} // namespace

bool JS_IsRegExp(const ScriptValue* value)
{
    return ScriptValue_Kind(value) == VALUE_OBJECT && value->obj && JS_HasClass(value->obj, "RegExp");
}

bool JS_MakeRegExp(ScriptValue* out, const ScriptValue* pattern, const ScriptValue* flags)
{
    std::string source, flagText;
    if (JS_IsRegExp(pattern)) {
        if (!Undefined(flags)) {
            JS_ThrowTypeError("flags is not undefined at RegExp construction");
            return false;
        }
        ZBObjectBase* from = pattern->obj;
        source = TextProperty(from, "source");
        if (BoolProperty(from, "global")) flagText += 'g';
        if (BoolProperty(from, "ignoreCase")) flagText += 'i';
        if (BoolProperty(from, "multiline")) flagText += 'm';
    } else {
        ScriptValue text;
        if (!Undefined(pattern)) {
            if (!ArgumentText(pattern, &text, kPatternText)) return false;
            source = ScriptValue_GetStringText(&text);
            ScriptValue_Release(&text);
        }
        if (!Undefined(flags)) {
            if (!ArgumentText(flags, &text, "Could not convert flags argument to a string in new RegExp")) return false;
            flagText = ScriptValue_GetStringText(&text);
            ScriptValue_Release(&text);
        }
    }
    bool global = false, ignoreCase = false, multiline = false, malformed = false;
    for (char c : flagText) {
        bool* flag = c == 'g' ? &global : c == 'i' ? &ignoreCase : c == 'm' ? &multiline : nullptr;
        if (!flag || *flag) malformed = true;
        else *flag = true;
    }
    if (malformed) JS_ThrowSyntaxError("malformed flags in RegExp");
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    const uint32_t options = kCompileOptions | (ignoreCase ? PCRE2_CASELESS : 0) | (multiline ? PCRE2_MULTILINE : 0);
    const std::string compiled = GroupQuantifiedEmptyClasses(source);
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(compiled.c_str()), compiled.size(), options, &error,
                                     &errorOffset, nullptr);
    if (!code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        JS_ThrowSyntaxError(reinterpret_cast<const char*>(message));
        return false;
    }
    if (malformed) {
        pcre2_code_free(code);
        return false;
    }
    JS_NewPlainObject(out);
    ZBObjectBase* regexp = out->obj;
    regexp->m_prototype = g_JSRegExpPrototype;
    if (g_JSRegExpPrototype) GC_WriteBarrier(regexp, g_JSRegExpPrototype);
    regexp->m_className = "RegExp";
    regexp->m_regex = code;
    regexp->m_flags |= OBJECT_FLAG_REGEX;
    regexp->m_regexStudy = pcre2_match_data_create_from_pattern(code, nullptr);
    regexp->AddStringProperty("source", source.c_str(), 0);
    regexp->AddBoolProperty("global", global, 0);
    regexp->AddBoolProperty("ignoreCase", ignoreCase, 0);
    regexp->AddBoolProperty("multiline", multiline, 0);
    regexp->AddRealProperty("lastIndex", 0, JS_WRITABLE);
    return true;
}

void JS_NewRegExp(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    ScriptValue regexp;
    if (JS_MakeRegExp(&regexp, JS_Argument(argc, args, 0), JS_Argument(argc, args, 1))) JS_SetResult(result, regexp);
}

void JS_ReleaseRegExp(ZBObjectBase* object)
{
    pcre2_match_data_free(static_cast<pcre2_match_data*>(object->m_regexStudy));
    pcre2_code_free(static_cast<pcre2_code*>(object->m_regex));
    object->m_regexStudy = nullptr;
    object->m_regex = nullptr;
    object->m_flags &= ~OBJECT_FLAG_REGEX;
}

int32_t JS_RegExpSearch(ZBObjectBase* regexp, const char* subject, int64_t length, int64_t start,
                        JS_RegExpMatch* match, const char* unknownText)
{
    if (start < 0 || start > length) return 0;
    auto* code = static_cast<const pcre2_code*>(regexp->m_regex);
    auto* data = static_cast<pcre2_match_data*>(regexp->m_regexStudy);
    // RegExp.prototype has no pattern.
    const int rc = code && data ? pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject), PCRE2_SIZE(length),
                                              PCRE2_SIZE(start), 0, data, MatchContext())
                                : PCRE2_ERROR_NULL;
    if (rc > 0) {
        match->pairs = rc;
        match->offsets = pcre2_get_ovector_pointer(data);
        return 1;
    }
    if (rc != PCRE2_ERROR_NOMATCH && unknownText) DebugConsole->Output("%s", ErrorText(rc, unknownText));
    return 0;
}

int64_t JS_RegExpExecRaw(ZBObjectBase* regexp, const char* subject, int64_t length, JS_RegExpMatch* match,
                         int64_t start)
{
    if (JS_RegExpSearch(regexp, subject, length, start, match, "unkown error\n") != 1) {
        PutLastIndex(regexp, 0, false);
        return -1;
    }
    const int64_t end = int64_t(match->End(0));
    PutLastIndex(regexp, end, true);
    return end;
}

void JS_InitRegExpClass()
{
    ZBObjectBase* prototype = JS_NewClassObject("RegExp");
    g_JSRegExpPrototype = prototype;
    JS_AddMethods(prototype, kMethods);
    ScriptValue constructor;
    JS_NewConstructor(&constructor, JS_NewRegExp, 2, prototype, JS_METHOD_ATTRIBUTES);
    prototype->AddValueProperty("constructor", &constructor, 0);
    if (g_pGlobal) g_pGlobal->AddValueProperty("RegExp", &constructor, 0);
    ContextStack_Pop();
}
