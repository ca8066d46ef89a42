// The flush after a pass on a real room from a writer-made file, whose instances lie at
// varied depths: destroying half the instances, deactivating all of them, activating
// them again, changing their object and changing their depth, at 5,000, 10,000, 20,000
// and 100,000 instances. The cost should grow as n log n at most.
#include "bench/BenchRoom.h"
#include "Files/Debug/Console.h"
#include "Files/Object/Object.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace {
constexpr int32_t kObjects = 4;

constexpr int32_t kObjectDepths[kObjects] = {0, 250, -40, 900};

// Objects (two of them children of the first) of different depths and one empty room,
// read by the real readers; the room is started afresh for every batch of instances.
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
            o.depth = kObjectDepths[i];
            df.objects.push_back(o);
        }
        BenchRoom_Load(df, m_file);
    }

    // A fresh room with `count` instances spread over the objects, at depths that rise
    // with the instance in threes (made in that order, each goes in at the tail, so
    // filling stays cheap), and the same instances in a scrambled order.
    std::vector<CInstance*> Fill(int64_t count)
    {
        Run_FreeRooms();
        // As the game runs: with the collision tree, which a sweep of many destroyed
        // instances builds again over those left. Set for every room, as the benchmarks
        // run before may have left it either way.
        Object_SetCollisionTreeOption(true);
        Run_StartRoom(0, false);
        std::vector<CInstance*> made;
        made.reserve(size_t(count));
        for (int64_t i = 0; i < count; i++)
            made.push_back(Run_Room->CreateInstanceAtDepth(float(i % 640), float(i / 640), float(i / 3) - 1000,
                                                           int32_t(i % kObjects)));
        std::vector<CInstance*> scrambled(made.size());
        for (size_t i = 0; i < made.size(); i++) scrambled[i] = made[(i * 7919) % made.size()];
        return scrambled;
    }

private:
    datafile::Written m_file;
};

constexpr int64_t kSizes[] = {5000, 10000, 20000, 100000};
constexpr int32_t kSizeCount = 4;
constexpr int32_t kRounds = 40;

// Every round flushes each size once, on a fresh room, in an order that turns with the
// round, so that the sizes share the machine's load as it comes and goes and none always
// follows the same one. The fastest flush of each size is the figure least disturbed by
// a loaded machine; the last counters are how the cost grows from 10,000 to 20,000 and
// to 100,000 (n log n would give 2.15 and 12.5).
template <typename Change>
void FlushAfter(benchmark::State& state, Change change)
{
    FlushWorld world;
    double fastest[kSizeCount];
    std::fill(std::begin(fastest), std::end(fastest), std::numeric_limits<double>::infinity());
    for (auto _ : state) {
        for (int32_t round = 0; round < kRounds; round++) {
            for (int32_t k = 0; k < kSizeCount; k++) {
                const int32_t size = (round + k) % kSizeCount;
                std::vector<CInstance*> instances = world.Fill(kSizes[size]);
                change(instances);
                const auto start = std::chrono::steady_clock::now();
                Run_FlushInstances();
                const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
                fastest[size] = std::min(fastest[size], spent.count());
            }
        }
        state.SetIterationTime(fastest[kSizeCount - 1] * 1e-6);
    }
    for (int32_t size = 0; size < kSizeCount; size++)
        state.counters[std::to_string(kSizes[size] / 1000) + "k_us"] = fastest[size];
    state.counters["20k_over_10k"] = fastest[2] / fastest[1];
    state.counters["100k_over_10k"] = fastest[3] / fastest[1];
    // The last room's instances would otherwise stay live into the benchmarks after this one.
    Run_FreeRooms();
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

void BM_FlushActivateAll(benchmark::State& state)
{
    // The deactivation is settled before the clock starts.
    FlushAfter(state, [](std::vector<CInstance*>& instances) {
        for (CInstance* instance : instances) Instance_QueueActivation(instance, false);
        Run_FlushInstances();
        for (CInstance* instance : instances) Instance_QueueActivation(instance, true);
    });
}

void BM_FlushObjectOfAll(benchmark::State& state)
{
    // Each takes the depth of its new object.
    FlushAfter(state, [](std::vector<CInstance*>& instances) {
        for (CInstance* instance : instances) Instance_ChangeObject(instance, (instance->m_objectIndex + 1) % kObjects);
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

// The time shown is the fastest flush at 100,000; filling the rooms takes far longer than
// the flushes, so one iteration holds every round.
BENCHMARK(BM_FlushDestroyHalf)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlushDeactivateAll)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlushActivateAll)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlushObjectOfAll)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlushDepthOfAll)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
