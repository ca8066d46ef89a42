// A frame's generation-0 collection with 10,000 and 100,000 live objects: a data
// structure holds one object in ten, each of which holds nine more in its slots, and
// each frame leaves 1% of that as garbage. Released on the main thread, so the figure
// is the whole cost of the collection.
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Support/DataStructures.h"

#include <benchmark/benchmark.h>

namespace {
void BM_GenerationZero(benchmark::State& state)
{
    auto live = int32_t(state.range(0));
    g_GCEnabled = true;
    // Objects that the benchmarks before this one left in the process are let go first, so
    // that the generation holds only this one's.
    GC_Shutdown();
    GC_ResetGenerations();
    GC_SetMultithreaded(false);
    DS_SlotTable* table = DS_GetTable(DS_TYPE_LIST);
    int32_t id = DS_TakeSlot(table);
    auto* roots = new CDS_List();
    table->entries[id] = roots;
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
    int32_t frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t i = 0; i < live / 100; i++) GC_AllocObject(0, VALUE_UNSET, false);
        state.ResumeTiming();
        GC_CollectGeneration(0, frame++, true);
    }
    state.counters["live"] = double(GC_GetGeneration(0)->live);
    DS_DestroySlot(DS_TYPE_LIST, id);
    GC_Shutdown();
    GC_ResetGenerations();
    g_GCEnabled = false;
}
BENCHMARK(BM_GenerationZero)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
} // namespace
