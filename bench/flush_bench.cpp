// The flush after a pass on a real room from a writer-made file: destroying half the
// instances, deactivating all of them, and changing the depth of all of them, at 5,000,
// 10,000 and 20,000 instances. The cost should grow with the number of changes.
#include "bench/BenchRoom.h"
#include "Files/Debug/Console.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr int32_t kObjects = 4;

// Objects (two of them children of the first) of one depth, so that filling the room
// stays cheap, and one empty room, read by the real readers; the room is started
// afresh for every batch of instances.
class FlushWorld {
public:
    FlushWorld()
    {
        static DummyConsole quiet;
        DebugConsole = &quiet;
        OutputConsole = &quiet;
        datafile::DataFile df;
        for (int32_t i = 0; i < kObjects; i++) {
            char name[16];
            std::snprintf(name, sizeof name, "obj%d", int(i));
            datafile::Object o;
            o.name = name;
            o.parent = i >= 2 ? 0 : -1;
            df.objects.push_back(o);
        }
        BenchRoom_Load(df, m_file);
    }

    // A fresh room with `count` instances spread over the objects.
    std::vector<CInstance*> Fill(int64_t count)
    {
        Run_FreeRooms();
        Run_StartRoom(0, false);
        std::vector<CInstance*> made;
        made.reserve(size_t(count));
        for (int64_t i = 0; i < count; i++)
            made.push_back(Run_Room->CreateInstance(float(i % 640), float(i / 640), int32_t(i % kObjects)));
        return made;
    }

private:
    datafile::Written m_file;
};

FlushWorld& World()
{
    static FlushWorld world;
    return world;
}

template <typename Change>
void FlushAfter(benchmark::State& state, Change change)
{
    FlushWorld& world = World();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CInstance*> instances = world.Fill(state.range(0));
        change(instances);
        state.ResumeTiming();
        Run_FlushInstances();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FlushDestroyHalf(benchmark::State& state)
{
    FlushAfter(state, [](std::vector<CInstance*>& instances) {
        for (size_t i = 0; i < instances.size(); i += 2) Instance_Destroy(instances[i]);
    });
}

void BM_FlushDeactivateAll(benchmark::State& state)
{
    FlushAfter(state, [](std::vector<CInstance*>& instances) {
        for (CInstance* instance : instances) Instance_QueueActivation(instance, false);
    });
}

void BM_FlushDepthOfAll(benchmark::State& state)
{
    // Every depth reversed: the worst order for putting them back one by one.
    FlushAfter(state, [](std::vector<CInstance*>& instances) {
        float depth = 0;
        for (CInstance* instance : instances) {
            instance->m_depth = depth--;
            Instance_QueueDepthChange(instance);
        }
    });
}
} // namespace

// Filling a room takes far longer than its flush: a fixed number of rounds keeps the run
// short. Each repetition times one flush, and the fastest is the figure least disturbed
// by the machine: a mean over several flushes takes in every stall of a loaded machine.
double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(5000)->Arg(10000)->Arg(20000)->Iterations(1)->Repetitions(40)->ReportAggregatesOnly(true);
    b->ComputeStatistics("min", Fastest)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_FlushDestroyHalf)->Apply(Sizes);
BENCHMARK(BM_FlushDeactivateAll)->Apply(Sizes);
BENCHMARK(BM_FlushDepthOfAll)->Apply(Sizes);
