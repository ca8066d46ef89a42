// The random generator: raw draws, the bounded draws that level generation makes, and
// choose over a handful of values.
#include "Files/Code/Value.h"
#include "Files/Function/Function_Math.h"
#include "Files/Function/Random.h"

#include <benchmark/benchmark.h>

namespace {
void BM_RandomNext(benchmark::State& state)
{
    // Google Benchmark may call this function several times with different iteration counts;
    // seeding first makes each call start from the same point of the sequence, so the runs draw
    // alike.
    Random_SetSeed(1);
    for (auto _ : state) benchmark::DoNotOptimize(Random_Next());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomNext);

void BM_RandomReal(benchmark::State& state)
{
    Random_SetSeed(1);
    for (auto _ : state) benchmark::DoNotOptimize(Direct_random(100.0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomReal);

void BM_IrandomRange(benchmark::State& state)
{
    Random_SetSeed(1);
    for (auto _ : state) benchmark::DoNotOptimize(Direct_irandom_range(-8, 24));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IrandomRange);

void BM_ChooseOfFive(benchmark::State& state)
{
    Random_SetSeed(1);
    // The values and the pointers to them are built once, outside the timed loop, and stay in
    // place while it runs, since the call takes an array of pointers into this one.
    ScriptValue values[5];
    ScriptValue* pointers[5];
    for (int i = 0; i < 5; i++) {
        values[i].real = i;
        values[i].flags = 0;
        values[i].kind = VALUE_REAL;
        pointers[i] = &values[i];
    }
    ScriptValue result;
    for (auto _ : state) {
        Direct_choose(&result, 5, pointers);
        // Without this use of the result the compiler could treat the written value as dead.
        benchmark::DoNotOptimize(result.real);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChooseOfFive);
} // namespace
