// A frame's generation-0 collection with 10,000 and 100,000 live objects: a data
// structure holds one object in ten, each of which holds nine more in its slots, and
// each frame leaves 1% of that as garbage. Released on the main thread, so the figure
// is the whole cost of the collection.
#include "bench/SameRun.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Support/DataStructures.h"

#include <benchmark/benchmark.h>

namespace {
// The live objects, held by a list in a data-structure slot.
class Heap {
public:
    explicit Heap(int32_t live) : m_live(live)
    {
        g_GCEnabled = true;
        // Objects that the benchmarks before this one left in the process are let go
        // first, so that the generation holds only this one's.
        GC_Shutdown();
        GC_ResetGenerations();
        GC_SetMultithreaded(false);
        DS_SlotTable* table = DS_GetTable(DS_TYPE_LIST);
        m_id = DS_TakeSlot(table);
        auto* roots = new CDS_List();
        table->entries[m_id] = roots;
        for (int32_t i = 0; i < live / 10; i++) {
            ScriptValue value{};
            value.obj = GC_AllocObject(0, VALUE_UNSET, false);
            value.kind = VALUE_OBJECT;
            for (int32_t k = 0; k < 9; k++) {
                ScriptValue* slot = value.obj->GetOrAddVariableInMap(k);
                slot->obj = GC_AllocObject(0, VALUE_UNSET, false);
                slot->kind = VALUE_OBJECT;
            }
            roots->Add(&value);
        }
    }
    ~Heap()
    {
        DS_DestroySlot(DS_TYPE_LIST, m_id);
        GC_Shutdown();
        GC_ResetGenerations();
        g_GCEnabled = false;
    }
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;

    void LeaveGarbage()
    {
        for (int32_t i = 0; i < m_live / 100; i++) GC_AllocObject(0, VALUE_UNSET, false);
    }
    void Collect() { GC_CollectGeneration(0, m_frame++, true); }

private:
    int32_t m_live;
    int32_t m_id = -1;
    int32_t m_frame = 0;
};

void BM_GenerationZero(benchmark::State& state)
{
    Heap heap(int32_t(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        heap.LeaveGarbage();
        state.ResumeTiming();
        heap.Collect();
    }
    state.counters["live"] = double(GC_GetGeneration(0)->live);
}
BENCHMARK(BM_GenerationZero)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The two sizes in turns within one run, each heap made afresh and collected once before
// its turn. The ratio is the cost of an object at 100,000 over its cost at 10,000: 1 is
// linear.
void BM_GenerationZeroScale(benchmark::State& state)
{
    constexpr int32_t kSmall = 10000, kLarge = 100000;
    Heap* heap = nullptr;
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_FastestPrepared(
            10,
            [&heap](bool small) {
                delete heap;
                heap = new Heap(small ? kSmall : kLarge);
                heap->LeaveGarbage();
                heap->Collect();
                heap->LeaveGarbage();
            },
            [&heap] { heap->Collect(); }, [&heap] { heap->Collect(); });
    }
    delete heap;
    state.counters["us_10k"] = fastest.first / 1000.0;
    state.counters["us_100k"] = fastest.second / 1000.0;
    state.counters["ratio"] = fastest.second / fastest.first * double(kSmall) / double(kLarge);
}
BENCHMARK(BM_GenerationZeroScale)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace
