// match, replace, search and split: the String methods that take regular expressions.
// They count bytes of the UTF-8 text.
#include "Files/Base/Utf8.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Classes.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Javascript/JS_String.h"
#include "Files/Variable/Variable.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// A replace keeps this many matches; later ones are searched for but stay as they are.
constexpr size_t kReplaceRecords = 100;

// A match copied out of the RegExp. The offsets in JS_RegExpMatch last only until the next search,
// but a replace gathers its matches before it builds any text. The plain-text replace fills one in
// by hand, with the needle as its single pair.
struct MatchRecord {
    // Byte offsets into the subject, with end just past the match: "bc" in "abcd" has start 1 and
    // end 3.
    size_t start = 0, end = 0;
    std::vector<std::string> pairs; // pair 0 the whole match; the empty text for a group that did not take part
};

// The text of this, released with the holder.
struct Subject {
    ScriptValue value = JS_Value(VALUE_UNDEFINED);
    bool read = false;
    ~Subject()
    {
        if (read) ScriptValue_Release(&value);
    }
    // The outcome is kept in read as well as returned, so the destructor releases value only when
    // there is a text in it.
    bool Read(CInstance* self) { return read = JS_ThisText(self, &value); }
    const char* Text() const { return ScriptValue_GetStringText(&value); }
};

// The global object in the type that JS_CallIfFunctionObject takes. The overload below with a
// parameter is unrelated: it reads a RegExp's "global" property.
ZBObjectBase* Global() { return reinterpret_cast<ZBObjectBase*>(g_pGlobal); }

// Argument 0 when it is a RegExp, else a RegExp made of it; null when that threw. The
// RegExp stays on the collector's context stack for the caller to pop.
ZBObjectBase* RegExpArgument(int32_t argc, ScriptValue* args)
{
    // The context stack keeps a newly made RegExp from being collected while the caller goes on to
    // run scripts or make objects. Nothing is pushed when null is returned, so a caller pops only
    // after a non-null result.
    const ScriptValue* pattern = JS_Argument(argc, args, 0);
    ScriptValue made;
    const ScriptValue undefined = JS_Value(VALUE_UNDEFINED);
    ZBObjectBase* regexp = JS_IsRegExp(pattern) ? pattern->obj
                           : JS_MakeRegExp(&made, pattern, &undefined) ? made.obj
                                                                       : nullptr;
    if (regexp) ContextStack_Push(regexp);
    return regexp;
}

bool Global(ZBObjectBase* regexp)
{
    // Read as an ordinary property and converted to a boolean.
    ScriptValue value = JS_Value(VALUE_UNDEFINED);
    JS_GetPropertyValue(regexp, &value, "global");
    const bool global = JS_ToBoolean(&value);
    ScriptValue_Release(&value);
    return global;
}

int32_t LastIndex(ZBObjectBase* regexp)
{
    ScriptValue value = JS_Value(VALUE_UNDEFINED), number = JS_RealValue(0);
    JS_GetPropertyValue(regexp, &value, "lastIndex");
    // The converted number arrives in number.real, already brought into the 32-bit range, so the
    // cast below loses nothing.
    JS_ToInt32(&number, &value);
    ScriptValue_Release(&value);
    return int32_t(number.real);
}

void PutLastIndex(ZBObjectBase* regexp, double index)
{
    const ScriptValue value = JS_RealValue(index);
    JS_Put(regexp, &value, "lastIndex", false);
}

MatchRecord Record(const char* subject, const JS_RegExpMatch& match)
{
    MatchRecord record;
    record.start = match.Start(0);
    record.end = match.End(0);
    // Copies every pair reported, so that pairs[n] is group n; a group that took no part keeps its
    // place as an empty text.
    for (int32_t i = 0; i < match.pairs; i++)
        record.pairs.push_back(match.Text(subject, i));
    return record;
}

// The replacement text of one match: $$, $&, $`, $' and, for a regular expression, $n or
// $nn (two digits only when the match has ten pairs or more); a pair number past the
// match's gives nothing; any other $ stays with the character after it.
void Expand(std::string* out, const std::string& replacement, const MatchRecord& match, const char* subject,
            bool numbered)
{
    const size_t count = replacement.size(), pairs = match.pairs.size();
    for (size_t i = 0; i < count; i++) {
        const char c = replacement[i];
        // A $ at the very end has nothing after it to select by and is copied as it is.
        if (c != '$' || i + 1 == count) {
            *out += c;
            continue;
        }
        const char next = replacement[++i];
        if (next == '$') {
            *out += '$';
        } else if (next == '&') {
            *out += match.pairs[0];
        } else if (next == '`') {
            // For "c" matched in "abcd", $` adds "ab" and $' adds "d".
            out->append(subject, match.start);
        } else if (next == '\'') {
            *out += subject + match.end;
        } else if (numbered && next >= '0' && next <= '9') {
            size_t pair = size_t(next - '0');
            // With 3 pairs, "$12" is group 1 followed by a literal 2. With 13 pairs it is group
            // 12. With 11 pairs it is still read as 12, both digits are used up, and nothing is
            // added.
            if (pairs >= 10 && i + 1 < count && replacement[i + 1] >= '0' && replacement[i + 1] <= '9')
                pair = pair * 10 + size_t(replacement[++i] - '0');
            if (pair < pairs) *out += match.pairs[pair];
        } else {
            *out += '$';
            *out += next;
        }
    }
}

// A replacement function's result for one match, appended as the core appends values;
// false when the function threw.
bool CallReplacement(std::string* out, const ScriptValue* function, const MatchRecord& match, const char* subject)
{
    // The function gets the text of every pair, then the match's byte offset, then the whole
    // subject. Matching (\d+)-(\d+) in "2024-05" passes five arguments: "2024-05", "2024", "05", 0
    // and the subject.
    std::vector<ScriptValue> args;
    for (const std::string& pair : match.pairs) {
        args.push_back(JS_Value(VALUE_UNDEFINED));
        ScriptValue_InitString(&args.back(), pair.c_str());
    }
    args.push_back(JS_RealValue(double(match.start)));
    args.push_back(JS_Value(VALUE_UNDEFINED));
    ScriptValue_InitString(&args.back(), subject);
    ScriptValue returned = JS_Value(VALUE_UNDEFINED);
    const bool called = JS_CallIfFunctionObject(Global(), &returned, function, int32_t(args.size()), args.data()) == 0;
    if (called) {
        CStringBuilder text;
        text.AppendValue(&returned);
        // The builder may hold no text at all, in which case nothing is appended.
        if (text.text) out->append(text.text, size_t(text.length));
    }
    // The returned value and the arguments are released whether or not the call succeeded.
    ScriptValue_Release(&returned);
    for (ScriptValue& arg : args) ScriptValue_Release(&arg);
    return called;
}

// The text of a value; false with TypeError "NoMessage" thrown or an exception on its way.
bool TextOf(const ScriptValue* value, std::string* out)
{
    ScriptValue text;
    const int32_t converted = JS_ToString(&text, value);
    if (converted == 1) JS_ThrowTypeError("NoMessage");
    if (converted != 0) return false;
    *out = ScriptValue_GetStringText(&text);
    // The caller gets a std::string copy and has nothing to release.
    ScriptValue_Release(&text);
    return true;
}

void RegExpReplace(ScriptValue* result, ZBObjectBase* regexp, const char* subject, const ScriptValue* replaceValue)
{
    const bool global = Global(regexp);
    const bool function = JS_IsCallable(replaceValue);
    std::string replacement;
    // A replacement text is converted once, before the first search, so a failure here ends the
    // call with no matching done.
    if (!function && !TextOf(replaceValue, &replacement)) return;
    const int64_t length = int64_t(std::strlen(subject));
    // All matches are gathered before any replacement is made. A replacement function may use the
    // same RegExp, which would overwrite the match data and "lastIndex" in the middle of the loop.
    std::vector<MatchRecord> records;
    JS_RegExpMatch match;
    if (!global) {
        if (JS_RegExpExecRaw(regexp, subject, length, &match, 0) >= 0) records.push_back(Record(subject, match));
    } else {
        PutLastIndex(regexp, 0);
        for (int64_t p = 0;;) {
            const int64_t e = JS_RegExpExecRaw(regexp, subject, length, &match, p);
            if (e < 0) break;
            // The loop goes on past the last record kept, because it ends only with a failed
            // search, and that is what sets "lastIndex" back to 0.
            if (records.size() < kReplaceRecords) records.push_back(Record(subject, match));
            // A match that ends where its search began would be found again without end, so the
            // next search starts one byte further. Once p lies past the end of the subject,
            // JS_RegExpExecRaw returns -1 and the loop stops.
            p = e == p ? e + 1 : e;
        }
    }
    if (records.empty()) return ScriptValue_AssignString(result, subject);
    // Starts with what precedes the first match; each turn of the loop then adds one replacement
    // and the unchanged text up to the next match. Replacing /\d/g by "#" in "a1b2" builds "a",
    // "a#b", "a#b#".
    std::string text(subject, records[0].start);
    for (size_t i = 0; i < records.size(); i++) {
        const MatchRecord& record = records[i];
        if (function) {
            // When the function throws, the text built so far is dropped and result is left alone.
            if (!CallReplacement(&text, replaceValue, record, subject)) return;
        } else {
            Expand(&text, replacement, record, subject, true);
        }
        // After the last record the rest of the subject follows, including any matches that were
        // not kept.
        const size_t next = i + 1 < records.size() ? records[i + 1].start : size_t(length);
        // The test also keeps the unsigned subtraction from wrapping.
        if (next > record.end) text.append(subject + record.end, next - record.end);
    }
    ScriptValue_AssignString(result, text.c_str());
}

// Appends a text element to the array at its current length.
void AppendText(ScriptValue* array, uint32_t* count, const char* text, size_t bytes)
{
    ScriptValue element = JS_Value(VALUE_UNDEFINED);
    // The piece is copied first because it usually ends in the middle of the subject, where there
    // is no closing zero.
    ScriptValue_InitString(&element, std::string(text, bytes).c_str());
    // The count doubles as the next free index, so the caller must pass the same counter for one
    // array throughout.
    const ScriptValue key = JS_RealValue(*count);
    JS_PutByKey(array, &key, &element);
    ScriptValue_Release(&element);
    ++*count;
}

void RegExpSplit(ScriptValue* array, ZBObjectBase* regexp, const char* subject, int32_t limit, int64_t s)
{
    JS_RegExpMatch match;
    uint32_t k = 0;
    if (s == 0) {
        // An empty subject gives an empty array if the expression matches the empty text, and
        // otherwise an array with one empty text.
        if (JS_RegExpSearch(regexp, subject, 0, 0, &match, nullptr) != 1) AppendText(array, &k, subject, 0);
        return;
    }
    // The limit is compared as unsigned: -1 turns into 4294967295, the value for no limit.
    const uint32_t lim = uint32_t(limit);
    // p is where the piece not yet appended begins, q where the next search begins; q runs ahead
    // of p only while matches are being passed over.
    int64_t p = 0;
    for (int64_t q = 0; q != s;) {
        // The unanchored search gives the first match at or after q: none means none later.
        if (JS_RegExpSearch(regexp, subject, s, q, &match, nullptr) != 1) break;
        const int64_t b = int64_t(match.Start(0)), e = int64_t(match.End(0));
        if (e == p) {
            q = q + 1;
            continue;
        }
        AppendText(array, &k, subject + p, size_t(b - p));
        if (k == lim) return;
        // The groups go into the array between the pieces: "a1b2c" split by /(\d)/ gives "a", "1",
        // "b", "2", "c". They count towards the limit, hence the second test.
        for (int32_t i = 1; i < match.pairs; i++) {
            const std::string group = match.Text(subject, i);
            AppendText(array, &k, group.c_str(), group.size());
            if (k == lim) return;
        }
        p = e;
        q = p;
    }
    AppendText(array, &k, subject + p, size_t(s - p));
}

// The text separator: found only at byte offsets, never at the end.
void TextSplit(ScriptValue* array, const std::string& separator, const char* subject, int32_t limit, int64_t s)
{
    const int64_t r = int64_t(separator.size());
    uint32_t count = 0;
    auto append = [&](int64_t from, int64_t to) {
        char name[16];
        // Elements are stored under the decimal text of their index; ten digits and the closing
        // zero fit in name.
        std::snprintf(name, sizeof name, "%u", count++);
        ScriptValue element = JS_Value(VALUE_UNDEFINED);
        ScriptValue_InitString(&element, std::string(subject + from, size_t(to - from)).c_str());
        JS_PutElementOrProperty(array->obj, &element, name);
        ScriptValue_Release(&element);
    };
    if (s == 0) {
        // An empty subject yields one empty text, or no elements when the separator is empty too.
        if (r != 0) append(0, 0);
        return;
    }
    int64_t p = 0;
    for (int64_t q = 0; q != s;) {
        // Because a separator must fit before the end, q + r is at most s, so q reaches s exactly
        // and the loop's != test holds.
        const bool found = q + r <= s && std::memcmp(subject + q, separator.data(), size_t(r)) == 0;
        // q is never below p, so q + r == p can be true only for an empty separator, which would
        // otherwise cut an empty piece at p. With it "abc" becomes "a", "b", "c".
        if (!found || q + r == p) {
            q++;
            continue;
        }
        append(p, q);
        if (count == uint32_t(limit)) return;
        p = q + r;
        q = p;
    }
    // What follows the last separator is added even when empty: "a," split by "," gives "a" and
    // "".
    append(p, s);
}
} // namespace

void JS_StringMatch(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    Subject s;
    if (!s.Read(self)) return;
    ZBObjectBase* regexp = RegExpArgument(argc, args);
    if (!regexp) return;
    auto* asSelf = reinterpret_cast<CInstance*>(regexp);
    if (!Global(regexp)) {
        // Without "global" the result is that of a single exec, with its groups.
        JS_RegExpExec(result, asSelf, asSelf, 1, &s.value);
        ContextStack_Pop();
        return;
    }
    PutLastIndex(regexp, 0);
    ScriptValue array;
    JS_NewArrayObject(&array, 0);
    // Both the RegExp and the array are on the context stack during the loop, since each exec
    // makes new objects; the two pops after it belong to them.
    ContextStack_Push(array.obj);
    int32_t previous = 0;
    uint32_t n = 0;
    for (;;) {
        ScriptValue found = JS_Value(VALUE_UNDEFINED);
        JS_RegExpExec(&found, asSelf, asSelf, 1, &s.value);
        // Anything but an object means there is no further match, or that exec threw.
        if (ScriptValue_Kind(&found) != VALUE_OBJECT) {
            ScriptValue_Release(&found);
            break;
        }
        int32_t index = LastIndex(regexp);
        // The loop counts on exec having moved "lastIndex" to the end of the match. If it has not
        // moved since the last turn, it is pushed on by one, or the same match would return for
        // ever: an empty match at 0 makes it 1.
        if (index == previous) PutLastIndex(regexp, ++index);
        previous = index;
        ScriptValue whole = JS_Value(VALUE_UNDEFINED);
        const ScriptValue zero = JS_RealValue(0), key = JS_RealValue(n++);
        // Element 0 of exec's array is the whole match; the groups are left out of a global match.
        JS_GetByKey(&found, &zero, &whole);
        const bool stored = JS_PutByKey(&array, &key, &whole);
        ScriptValue_Release(&whole);
        ScriptValue_Release(&found);
        if (!stored) break;
    }
    ContextStack_Pop();
    ContextStack_Pop();
    // No match at all gives null, not an empty array.
    JS_SetResult(result, n ? array : JS_Value(VALUE_NULL));
}

void JS_StringSearch(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    Subject s;
    if (!s.Read(self)) return;
    ZBObjectBase* regexp = RegExpArgument(argc, args);
    if (!regexp) return ScriptValue_SetReal(result, -1);
    JS_RegExpMatch match;
    // Searches from byte 0 whatever "lastIndex" says, and leaves that property alone. The result
    // is a byte offset: the 1 in "é1" is found at 2, because é takes two bytes.
    const bool found =
        JS_RegExpSearch(regexp, s.Text(), int64_t(std::strlen(s.Text())), 0, &match, "unknown error\n") == 1;
    ContextStack_Pop();
    ScriptValue_SetReal(result, found ? double(match.Start(0)) : -1);
}

void JS_StringReplace(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    Subject s;
    if (!s.Read(self)) return;
    const ScriptValue* searchValue = JS_Argument(argc, args, 0);
    const ScriptValue* replaceValue = JS_Argument(argc, args, 1);
    if (JS_IsRegExp(searchValue)) return RegExpReplace(result, searchValue->obj, s.Text(), replaceValue);
    std::string needle;
    if (!TextOf(searchValue, &needle)) return;
    const char* subject = s.Text();
    const char* matchEnd = nullptr;
    // Only the first occurrence is replaced: "a.b.c" with "." and "-" gives "a-b.c". The end comes
    // back from the search itself and is used for the text that follows.
    const char* at = Utf8_FindPointer(subject, needle.c_str(), &matchEnd);
    if (!at) return ScriptValue_AssignString(result, subject);
    const size_t pos = size_t(at - subject), after = size_t(matchEnd - subject);
    std::string text(subject, pos);
    if (JS_IsCallable(replaceValue)) {
        std::string returned;
        // The same argument order as for a RegExp without groups: the matched text, its byte
        // offset, the subject.
        ScriptValue args3[3] = {JS_Value(VALUE_UNDEFINED), JS_RealValue(double(pos)), JS_Value(VALUE_UNDEFINED)};
        ScriptValue_InitString(&args3[0], needle.c_str());
        ScriptValue_InitString(&args3[2], subject);
        ScriptValue called = JS_Value(VALUE_UNDEFINED);
        const int32_t status = JS_CallIfFunctionObject(Global(), &called, replaceValue, 3, args3);
        // The returned value is converted only if the call succeeded, and before it is released
        // below.
        bool ok = status == 0 && TextOf(&called, &returned);
        for (ScriptValue& arg : args3) ScriptValue_Release(&arg);
        ScriptValue_Release(&called);
        if (!ok) return;
        text += returned;
    } else {
        std::string replacement;
        if (!TextOf(replaceValue, &replacement)) return;
        MatchRecord record;
        record.start = pos;
        record.end = after;
        record.pairs.push_back(needle);
        // A text search has no groups, so numbered is false and "$1" is copied as it stands; $$,
        // $&, $` and $' still work.
        Expand(&text, replacement, record, subject, false);
    }
    text += subject + after;
    ScriptValue_AssignString(result, text.c_str());
}

void JS_StringSplit(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    Subject s;
    if (!s.Read(self)) return;
    ScriptValue array;
    JS_NewArrayObject(&array, 0);
    ContextStack_Push(array.obj);
    int32_t limit = -1; // 2^32 - 1 as a signed limit: never reached
    bool ok = true;
    if (argc >= 2 && ScriptValue_Kind(&args[1]) != VALUE_UNDEFINED) {
        ScriptValue number = JS_RealValue(0);
        // The limit is converted before the separator. A failure here skips all the splitting but
        // still reaches the pop below.
        ok = JS_ToUint32(&number, &args[1]) != 2;
        limit = int32_t(uint32_t(number.real));
    }
    const ScriptValue* separator = JS_Argument(argc, args, 0);
    const char* subject = s.Text();
    const int64_t length = int64_t(std::strlen(subject));
    uint32_t none = 0;
    if (!ok) {
    } else if (ScriptValue_Kind(separator) == VALUE_UNDEFINED) {
        AppendText(&array, &none, subject, size_t(length));
    } else if (JS_IsRegExp(separator)) {
        // A limit of 0 has to be caught here: the split functions compare the count after
        // appending, when it is already at least 1.
        if (limit != 0) RegExpSplit(&array, separator->obj, subject, limit, length);
    } else {
        std::string text;
        // The separator is converted even when the limit is 0, so an exception from its conversion
        // still comes through.
        ok = TextOf(separator, &text);
        if (ok && limit != 0) TextSplit(&array, text, subject, limit, length);
    }
    ContextStack_Pop();
    // After a failure the array is abandoned to the collector and result stays unset by this
    // method.
    if (ok) JS_SetResult(result, array);
}
