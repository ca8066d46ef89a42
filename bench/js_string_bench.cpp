// The object runtime's texts, with the runtime on, each against a fair yardstick in the
// same run: a RegExp search that fails over 80,000 bytes against one plain PCRE2 search
// of the same pattern and subject; charAt over every unit of a 100,000-unit text against
// the same over a 10,000-unit text, each call wrapping the text as a method call on it
// does (linear: the ratio stays near 10).
#include "BytecodeBench.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Javascript/JS_String.h"
#include "SameRun.h"
#include "tools/datafile/DataFile.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {
void IgnoreRaise(const char*) {}

void LoadRuntime()
{
    static std::vector<uint8_t> bytes = datafile::DataFile::ObjectRuntime().WriteToBytes();
    static bool loaded = false;
    if (loaded) return;
    Error_SetRaiseHook(IgnoreRaise);
    BytecodeBench_Load(bytes);
    loaded = true;
}

// The method of String.prototype or RegExp.prototype by name.
ScriptValue Method(ZBObjectBase* prototype, const char* name)
{
    ScriptValue method = JS_Value(VALUE_UNSET);
    JS_GetPropertyValue(prototype, &method, name);
    return method;
}

void BM_FailingSearchRatio(benchmark::State& state)
{
    LoadRuntime();
    const std::string subject(80000, 'a');
    const char* pattern = "[b-z]a+[0-9]";
    ScriptValue text = JS_Value(VALUE_UNDEFINED), source = JS_Value(VALUE_UNDEFINED);
    ScriptValue_InitString(&text, subject.c_str());
    ScriptValue_InitString(&source, pattern);
    const ScriptValue undefined = JS_Value(VALUE_UNDEFINED);
    ScriptValue regexp;
    if (!JS_MakeRegExp(&regexp, &source, &undefined)) return state.SkipWithError("the pattern does not compile");
    ContextStack_Push(regexp.obj);
    ScriptValue exec = Method(g_JSRegExpPrototype, "exec");
    bool matched = false;
    auto script = [&] {
        ScriptValue result = JS_Value(VALUE_UNDEFINED);
        JS_CallIfFunctionObject(regexp.obj, &result, &exec, 1, &text);
        matched |= ScriptValue_Kind(&result) != VALUE_NULL;
        ScriptValue_Release(&result);
    };
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED,
                                     PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF |
                                         PCRE2_NEVER_UTF,
                                     &error, &offset, nullptr);
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
    auto plain = [&] {
        matched |= pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, data,
                               nullptr) >= 0;
    };
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(21, script, plain);
        state.SetIterationTime(fastest.first * 1e-9);
    }
    if (matched) state.SkipWithError("a search matched");
    SameRun_Count(state, fastest, "exec_us", "pcre2_match_us", 1e-3);
    pcre2_match_data_free(data);
    pcre2_code_free(code);
    ScriptValue_Release(&text);
    ScriptValue_Release(&source);
    ContextStack_Pop();
}
BENCHMARK(BM_FailingSearchRatio)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

void BM_CharAtLinear(benchmark::State& state)
{
    LoadRuntime();
    ScriptValue charAt = Method(g_JSStringPrototype, "charAt");
    // Every call wraps the text in a String, as a method called on a text does.
    auto walk = [&](const ScriptValue& text, int32_t units) {
        return [&text, units, &charAt] {
            for (int32_t i = 0; i < units; i++) {
                ScriptValue wrapper, index = JS_RealValue(i), result = JS_Value(VALUE_UNDEFINED);
                F_JS_ToObject(&wrapper, &text);
                ContextStack_Push(wrapper.obj);
                JS_CallIfFunctionObject(wrapper.obj, &result, &charAt, 1, &index);
                ScriptValue_Release(&result);
                ContextStack_Pop();
            }
        };
    };
    ScriptValue large = JS_Value(VALUE_UNDEFINED), small = JS_Value(VALUE_UNDEFINED);
    ScriptValue_InitString(&large, std::string(100000, 'x').c_str());
    ScriptValue_InitString(&small, std::string(10000, 'x').c_str());
    auto largeWalk = walk(large, 100000);
    auto smallWalk = walk(small, 10000);
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(3, largeWalk, smallWalk);
        state.SetIterationTime(fastest.first * 1e-9);
    }
    SameRun_Count(state, fastest, "units_1e5_ms", "units_1e4_ms", 1e-6);
    ScriptValue_Release(&large);
    ScriptValue_Release(&small);
    GC_StopThread();
}
BENCHMARK(BM_CharAtLinear)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace
