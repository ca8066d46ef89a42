// A script called a million times through its method value (callv of a function object)
// against the same calls by script index (call.i), in one run, with the object runtime on.
// The bytecode comes from the assembler in a writer-made data file loaded without a
// compiled table.
#include "BytecodeBench.h"
#include "Files/Code/Code.h"
#include "Files/Code/GC.h"
#include "Files/Code/VM.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "SameRun.h"
#include "tools/datafile/Assembler.h"
#include "tools/datafile/DataFile.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
constexpr int kCalls = 1000000;

// s = call(i, s) for i from 0 to kCalls; `prologue` runs first.
std::string CallLoop(const std::string& prologue, const std::string& call)
{
    return BytecodeBench_Loop(kCalls, prologue + "push.d 0\nconv.d.v\npop.v.v local.$s$\n",
                              "push.l.v $i$\npush.l.v $s$\n" + call + "pop.v.v local.$s$\n", "s");
}

struct Programs {
    std::vector<uint8_t> bytes;
    CCode* byMethod = nullptr;
    CCode* byIndex = nullptr;
};

void IgnoreRaise(const char*) {}

Programs& Load()
{
    static Programs p = [] {
        Programs programs;
        datafile::DataFile df = datafile::DataFile::ObjectRuntime();
        // With the collector on, the script's own statements run once at start, with no
        // arguments: they read none then.
        uint32_t add = datafile::AddAssembledCode(df, "lum_Script_scrAdd", R"(
            push.b.v $argument_count$
            push.d 0
            set.d.v gt
            bf bare
            push.b.v $argument0$
            push.b.v $argument1$
            add.v.v
            ret.v
            bare:
            exit.i
        )");
        df.scripts.push_back(datafile::Script{"scrAdd", add, std::nullopt});
        uint32_t byMethod = datafile::AddAssembledCode(
            df, "byMethod",
            CallLoop("push.v global.$scrAdd$\npop.v.v local.$f$\n", "push.v local.$f$\npush.v local.$f$\ncallv.v 2\n"));
        uint32_t byIndex = datafile::AddAssembledCode(df, "byIndex", CallLoop("", "call.i scrAdd 2\n"));
        Error_SetRaiseHook(IgnoreRaise);
        programs.bytes = df.WriteToBytes();
        BytecodeBench_Load(programs.bytes);
        programs.byMethod = new CCode(int32_t(byMethod), 0);
        programs.byIndex = new CCode(int32_t(byIndex), 0);
        return programs;
    }();
    return p;
}

double Run(CCode* code)
{
    ScriptValue result{};
    result.kind = VALUE_UNDEFINED;
    VM_ExecScript(code, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
    const double sum = ScriptValue_Kind(&result) == VALUE_REAL ? result.real : -1;
    ScriptValue_Release(&result);
    return sum;
}

void BM_MethodValueCallRatio(benchmark::State& state)
{
    Programs& p = Load();
    // Both loops must have made every call.
    if (Run(p.byMethod) != Run(p.byIndex) || Run(p.byIndex) != double(kCalls) * (kCalls - 1) / 2) {
        state.SkipWithError("the two loops disagree");
        return;
    }
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(
            3, [&] { benchmark::DoNotOptimize(Run(p.byMethod)); }, [&] { benchmark::DoNotOptimize(Run(p.byIndex)); });
        state.SetIterationTime(fastest.first * 1e-9);
    }
    state.counters["callv_ns"] = fastest.first / kCalls;
    state.counters["call_ns"] = fastest.second / kCalls;
    state.counters["ratio"] = fastest.Ratio();
    // The object runtime started the collector's thread: the program cannot end under it.
    GC_StopThread();
}
BENCHMARK(BM_MethodValueCallRatio)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace
