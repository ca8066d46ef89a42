// Array.prototype.sort in its default order over 100,000 texts against std::sort of the
// same texts as std::string, in one run, with the object runtime on.
#include "BytecodeBench.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Object/Instance.h"
#include "SameRun.h"
#include "tools/datafile/DataFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {
constexpr uint32_t kTexts = 100000;

void IgnoreRaise(const char*) {}

// The fixed seed gives the same texts on every run with the same standard library. They hold only
// the letters a to z, 4 to 16 of them, so plain byte order is also the script's default order and
// the two results can be compared.
std::vector<std::string> Texts()
{
    std::mt19937 generator(20261219);
    std::uniform_int_distribution<int> length(4, 16), letter('a', 'z');
    std::vector<std::string> texts(kTexts);
    for (std::string& text : texts)
        for (int n = length(generator); n > 0; n--) text += char(letter(generator));
    return texts;
}

void BM_DefaultSortRatio(benchmark::State& state)
{
    static std::vector<uint8_t> bytes = datafile::DataFile::ObjectRuntime().WriteToBytes();
    Error_SetRaiseHook(IgnoreRaise);
    BytecodeBench_Load(bytes);
    const std::vector<std::string> texts = Texts();
    ScriptValue array;
    JS_NewArrayObject(&array, kTexts);
    ContextStack_Push(array.obj);
    ZBObjectBase* elements = JS_ArrayElements(array.obj);
    std::vector<ScriptValue> strings(kTexts);
    for (uint32_t i = 0; i < kTexts; i++) ScriptValue_InitString(&strings[i], texts[i].c_str());
    ScriptValue sort = JS_Value(VALUE_UNSET);
    JS_GetPropertyValue(g_JSArrayPrototype, &sort, "sort");
    auto sortScript = [&] {
        // The sort works in place, so each turn first puts the unsorted texts back; without this,
        // every turn but the first would sort a sorted array. The native side pays for its own
        // refill in the same way.
        for (uint32_t i = 0; i < kTexts; i++) JS_ArraySetElement(elements, i, &strings[i]);
        ScriptValue result = JS_Value(VALUE_UNDEFINED);
        JS_CallIfFunctionObject(array.obj, &result, &sort, 0, nullptr);
        ScriptValue_Release(&result);
    };
    // Kept outside the lambda so that its storage is reused between turns and the check below can
    // read it.
    std::vector<std::string> copy;
    auto sortNative = [&] {
        copy = texts;
        std::sort(copy.begin(), copy.end());
    };
    // One turn of each outside the timing leaves both results to be compared; equal texts look
    // alike, so the order among duplicates cannot cause a mismatch.
    sortScript();
    sortNative();
    for (uint32_t i = 0; i < kTexts; i++)
        if (copy[i] != ScriptValue_GetStringText(&elements->m_slots[i])) {
            state.SkipWithError("the two sorts disagree");
            return;
        }
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(5, sortScript, sortNative);
        // Nanoseconds to the seconds that SetIterationTime takes: 50,000,000 ns becomes 0.05 s.
        state.SetIterationTime(fastest.first * 1e-9);
    }
    state.counters["sort_ms"] = fastest.first * 1e-6;
    state.counters["std_sort_ms"] = fastest.second * 1e-6;
    state.counters["ratio"] = fastest.Ratio();
    for (ScriptValue& text : strings) ScriptValue_Release(&text);
    ContextStack_Pop();
    GC_StopThread();
}
BENCHMARK(BM_DefaultSortRatio)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace
