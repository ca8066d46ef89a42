// Value copy and release: strings and arrays shared by count, arrays copied on write.
#include "Files/Code/Value.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <thread>

namespace {
ScriptValue Real(double d)
{
    ScriptValue v;
    v.real = d;
    v.flags = 0;
    v.kind = VALUE_REAL;
    return v;
}

ScriptValue MakeArray(int length)
{
    ScriptValue v = Real(0);
    for (int i = length - 1; i >= 0; i--) {
        ScriptValue item = Real(i);
        ScriptValue_SetIndexed(&v, &item, i);
    }
    return v;
}

void BM_Value_CopyReleaseReal(benchmark::State& state)
{
    ScriptValue source = Real(1.5), copy;
    for (auto _ : state) {
        Op_CopyValue(&copy, &source);
        benchmark::DoNotOptimize(copy);
        ScriptValue_Release(&copy);
    }
}
BENCHMARK(BM_Value_CopyReleaseReal);

void BM_Value_CopyReleaseString(benchmark::State& state)
{
    ScriptValue source = Real(0), copy;
    ScriptValue_AssignString(&source, "a string of some length");
    for (auto _ : state) {
        Op_CopyValue(&copy, &source);
        benchmark::DoNotOptimize(copy);
        ScriptValue_Release(&copy);
    }
    ScriptValue_Release(&source);
}
BENCHMARK(BM_Value_CopyReleaseString);

// The standard library's counted pointer, the yardstick for the string copy above.
void BM_SharedPtr_CopyRelease(benchmark::State& state)
{
    auto source = std::make_shared<std::string>("a string of some length");
    for (auto _ : state) {
        std::shared_ptr<std::string> copy = source;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_SharedPtr_CopyRelease);

void BM_Value_AssignStringOverString(benchmark::State& state)
{
    ScriptValue a = Real(0), b = Real(0), target = Real(0);
    ScriptValue_AssignString(&a, "first");
    ScriptValue_AssignString(&b, "second");
    bool flip = false;
    for (auto _ : state) {
        Op_AssignValue(&target, flip ? &a : &b);
        flip = !flip;
    }
    ScriptValue_Release(&target);
    ScriptValue_Release(&a);
    ScriptValue_Release(&b);
}
BENCHMARK(BM_Value_AssignStringOverString);

void BM_Value_NewStringRelease(benchmark::State& state)
{
    ScriptValue v = Real(0);
    for (auto _ : state) {
        ScriptValue_AssignString(&v, "a fresh text");
        benchmark::DoNotOptimize(v);
    }
    ScriptValue_Release(&v);
}
BENCHMARK(BM_Value_NewStringRelease);

void BM_Value_CopyReleaseArray(benchmark::State& state)
{
    ScriptValue source = MakeArray(100), copy;
    for (auto _ : state) {
        Op_CopyValue(&copy, &source);
        benchmark::DoNotOptimize(copy);
        ScriptValue_Release(&copy);
    }
    ScriptValue_Release(&source);
}
BENCHMARK(BM_Value_CopyReleaseArray);

// The owner writes in place.
void BM_Value_OwnerElementWrite(benchmark::State& state)
{
    ScriptValue array = MakeArray(100), item = Real(3);
    int i = 0;
    for (auto _ : state) {
        ScriptValue_SetIndexed(&array, &item, i);
        i = (i + 1) % 100;
    }
    ScriptValue_Release(&array);
}
BENCHMARK(BM_Value_OwnerElementWrite);

// A shared array written by a value that does not own it: copy on write, then release.
void BM_Value_CopyOnWrite(benchmark::State& state)
{
    ScriptValue source = MakeArray(int(state.range(0))), item = Real(3);
    for (auto _ : state) {
        ScriptValue copy = Real(0);
        Op_AssignValue(&copy, &source);
        ScriptValue_SetIndexed(&copy, &item, 0);
        ScriptValue_Release(&copy);
    }
    ScriptValue_Release(&source);
}
BENCHMARK(BM_Value_CopyOnWrite)->Arg(10)->Arg(100);

void BM_Value_BuildAndReleaseArray(benchmark::State& state)
{
    for (auto _ : state) {
        ScriptValue array = MakeArray(100);
        ScriptValue_Release(&array);
    }
}
BENCHMARK(BM_Value_BuildAndReleaseArray);

// The same two copies once the process has had a second thread: both then count
// atomically, as the game does with its audio and collector threads. Registered last,
// since the process never goes back to counting plainly.
void StartSecondThread(const benchmark::State&) { std::thread([] {}).join(); }

void BM_Threaded_Value_CopyReleaseString(benchmark::State& state) { BM_Value_CopyReleaseString(state); }
BENCHMARK(BM_Threaded_Value_CopyReleaseString)->Setup(StartSecondThread);

void BM_Threaded_SharedPtr_CopyRelease(benchmark::State& state) { BM_SharedPtr_CopyRelease(state); }
BENCHMARK(BM_Threaded_SharedPtr_CopyRelease)->Setup(StartSecondThread);
} // namespace
