// One step of a real room from a writer-made file (Run_Step with every pass) at 10,000
// and 100,000 instances: objects without events, and the same room with a Step event on
// one instance in ten. Items are instances, so the time per item is the cost of an
// instance in one step: the work per instance does not grow with the room, only what the
// caches no longer hold.
#include "bench/BenchRoom.h"
#include "bench/SameRun.h"
#include "Files/Code/Code.h"
#include "Files/Debug/Console.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {
constexpr int32_t kPlainObjects = 9;
constexpr int32_t kStepObject = kPlainObjects; // the one object with a Step event

int64_t g_steps = 0;
void StepEvent(CInstance*, CInstance*) { g_steps++; }
const CompiledFunction kCode[] = {{"lum_bench_step", &StepEvent}};

class StepWorld {
public:
    StepWorld()
    {
        static DummyConsole quiet;
        DebugConsole = &quiet;
        OutputConsole = &quiet;
        Code_SetCompiledFunctions(kCode, 1);
        datafile::DataFile df;
        for (int32_t i = 0; i <= kPlainObjects; i++) {
            char name[16];
            std::snprintf(name, sizeof name, "obj%d", int(i));
            datafile::Object o;
            o.name = name;
            if (i == kStepObject) o.events.push_back(datafile::Event{3, 0, 0});
            df.objects.push_back(o);
        }
        BenchRoom_Load(df, m_file);
    }

    // A fresh room of `count` instances; with `stepping`, every tenth is of the object
    // with the Step event, the rest spread over the plain ones.
    void Fill(int64_t count, bool stepping)
    {
        Run_FreeRooms();
        Run_StartRoom(0, false);
        for (int64_t i = 0; i < count; i++) {
            int32_t object = stepping && i % 10 == 0 ? kStepObject : int32_t(i % kPlainObjects);
            Run_Room->CreateInstance(float(i % 1000), float(i / 1000), object);
        }
        Run_FlushInstances();
    }

private:
    datafile::Written m_file;
};

void StepRoom(benchmark::State& state, bool stepping)
{
    StepWorld world;
    world.Fill(state.range(0), stepping);
    g_steps = 0;
    for (auto _ : state) Run_Step();
    if (stepping && g_steps != int64_t(state.iterations()) * state.range(0) / 10)
        state.SkipWithError("the Step events did not all run");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Run_FreeRooms();
}

void BM_RoomStep_NoEvents(benchmark::State& state) { StepRoom(state, false); }
void BM_RoomStep_StepOnTenth(benchmark::State& state) { StepRoom(state, true); }

// The two sizes in turns within one run: ten steps of a room of 10,000 against one of a
// room of 100,000, the same number of instance steps, each room made afresh and stepped
// twice before its turn. The ratio is the cost of an instance's step at 100,000 over its
// cost at 10,000, the median over the rounds (1 is linear); the ratio of the fastest turns
// beside it.
void StepScale(benchmark::State& state, bool stepping)
{
    constexpr int64_t kSmall = 10000, kLarge = 100000;
    constexpr int kSmallSteps = int(kLarge / kSmall);
    StepWorld world;
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_FastestPrepared(
            6,
            [&world, stepping](bool small) {
                world.Fill(small ? kSmall : kLarge, stepping);
                Run_Step();
                Run_Step();
            },
            [] {
                for (int i = 0; i < kSmallSteps; i++) Run_Step();
            },
            [] { Run_Step(); });
    }
    Run_FreeRooms();
    state.counters["ns_each_10k"] = fastest.first / double(kLarge);
    state.counters["ns_each_100k"] = fastest.second / double(kLarge);
    state.counters["ratio"] = 1 / fastest.MedianRoundRatio();
    state.counters["ratio_of_fastest"] = fastest.second / fastest.first;
}

void BM_RoomStepScale_NoEvents(benchmark::State& state) { StepScale(state, false); }
void BM_RoomStepScale_StepOnTenth(benchmark::State& state) { StepScale(state, true); }
} // namespace

BENCHMARK(BM_RoomStep_NoEvents)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoomStep_StepOnTenth)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoomStepScale_NoEvents)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoomStepScale_StepOnTenth)->Iterations(1)->Unit(benchmark::kMillisecond);
