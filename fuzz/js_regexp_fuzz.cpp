// Regular expressions from arbitrary bytes: a pattern, its flags, a subject and a
// replacement text through the RegExp constructor, exec, test, and the String methods
// match, search, replace and split, on a writer-made game with the object runtime on.
// Whatever the pattern, each call must end within the match limits, touch no memory it
// does not own and release what it made.
#include "GameFuzz.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Javascript/JS_String.h"
#include "Files/Variable/Variable.h"
#include "tools/datafile/DataFile.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {
std::vector<uint8_t> g_file;
std::set<ZBObjectBase*> g_before;

void NoTable(CompiledCodeLink* table) { table->functionCount = 0; }

void Setup()
{
    datafile_fuzz::Setup(true);
    Code_SetCompiledCodeProvider(NoTable);
    Variable_RegisterBuiltIns();
    g_file = datafile::DataFile::ObjectRuntime().WriteToBytes();
    if (!game_fuzz::Load(g_file)) std::abort();
    // The process ends without a game end: no collector thread may be left running.
    GC_StopThread();
    for (int32_t i = 0; i < ObjectTable_Capacity(); i++)
        if (ZBObjectBase* object = ObjectTable_Get(i)) g_before.insert(object);
}

void TakeException()
{
    if (!JS_ExceptionPending()) return;
    ScriptValue thrown;
    JS_TakeException(&thrown);
    ScriptValue_Release(&thrown);
}

ScriptValue Text(const std::string& text)
{
    ScriptValue value = JS_Value(VALUE_UNDEFINED);
    ScriptValue_InitString(&value, text.c_str());
    return value;
}

// The method of the prototype called on self; the result and the arguments released.
void Call(ZBObjectBase* prototype, const char* name, ZBObjectBase* self, std::vector<ScriptValue> args)
{
    ScriptValue method = JS_Value(VALUE_UNSET), result = JS_Value(VALUE_UNDEFINED);
    JS_GetPropertyValue(prototype, &method, name);
    JS_CallIfFunctionObject(self, &result, &method, int32_t(args.size()), args.data());
    ScriptValue_Release(&result);
    ScriptValue_Release(&method);
    for (ScriptValue& arg : args) ScriptValue_Release(&arg);
    TakeException();
}

// The next field: the bytes up to a zero byte or the end.
std::string Field(const uint8_t** at, const uint8_t* end)
{
    std::string field;
    while (*at < end && **at) field += char(*(*at)++);
    if (*at < end) ++*at;
    return field;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (Setup(), true);
    (void)ready;
    if (size < 1 || size > 4096) return 0;
    const uint8_t* at = data + 1;
    const uint8_t* end = data + size;
    std::string flags;
    for (int bit = 0; bit < 4; bit++)
        if (data[0] & (1 << bit)) flags += "gimx"[bit];
    const std::string pattern = Field(&at, end), subject = Field(&at, end), replacement = Field(&at, end);

    ScriptValue source = Text(pattern), flagText = Text(flags), regexp;
    if (JS_MakeRegExp(&regexp, &source, &flagText)) {
        ContextStack_Push(regexp.obj);
        ScriptValue wrapped, text = Text(subject);
        JS_NewStringObject(&wrapped, nullptr, nullptr, 1, &text);
        ContextStack_Push(wrapped.obj);
        Call(g_JSRegExpPrototype, "exec", regexp.obj, {Text(subject)});
        Call(g_JSRegExpPrototype, "test", regexp.obj, {Text(subject)});
        Call(g_JSStringPrototype, "match", wrapped.obj, {regexp});
        Call(g_JSStringPrototype, "search", wrapped.obj, {regexp});
        Call(g_JSStringPrototype, "replace", wrapped.obj, {regexp, Text(replacement)});
        Call(g_JSStringPrototype, "replace", wrapped.obj, {Text(pattern), Text(replacement)});
        Call(g_JSStringPrototype, "split", wrapped.obj, {regexp, JS_RealValue(data[0] >> 4)});
        Call(g_JSStringPrototype, "split", wrapped.obj, {Text(pattern)});
        ScriptValue_Release(&text);
        ContextStack_Pop();
        ContextStack_Pop();
    }
    TakeException();
    ScriptValue_Release(&source);
    ScriptValue_Release(&flagText);
    std::vector<ZBObjectBase*> made;
    for (int32_t i = 0; i < ObjectTable_Capacity(); i++)
        if (ZBObjectBase* object = ObjectTable_Get(i); object && !g_before.count(object)) made.push_back(object);
    for (ZBObjectBase* object : made) GC_DisposeObject(object, false);
    return 0;
}
