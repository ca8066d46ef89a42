// Small-block allocation: the memory manager's pool path against plain malloc/free.
#include "Platform/MemoryManager.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>

namespace {
// One block at a time: the pool pops and pushes the head of its free list.
void BM_Pool_AllocFree(benchmark::State& state)
{
    auto size = uint32_t(state.range(0));
    for (auto _ : state) {
        void* block = Memory_AllocPooled(size, false);
        benchmark::DoNotOptimize(block);
        Memory_Free(block);
    }
}
BENCHMARK(BM_Pool_AllocFree)->Arg(16)->Arg(64)->Arg(256);

void BM_Malloc_AllocFree(benchmark::State& state)
{
    auto size = size_t(state.range(0));
    for (auto _ : state) {
        void* block = std::malloc(size);
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
}
BENCHMARK(BM_Malloc_AllocFree)->Arg(16)->Arg(64)->Arg(256);

// A thousand blocks held at once, then freed in the order they were made.
void BM_Pool_Batch1000(benchmark::State& state)
{
    auto size = uint32_t(state.range(0));
    std::vector<void*> blocks(1000);
    for (auto _ : state) {
        for (void*& block : blocks) block = Memory_AllocPooled(size, false);
        for (void* block : blocks) Memory_Free(block);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Pool_Batch1000)->Arg(16)->Arg(64)->Arg(256);

void BM_Malloc_Batch1000(benchmark::State& state)
{
    auto size = size_t(state.range(0));
    std::vector<void*> blocks(1000);
    for (auto _ : state) {
        for (void*& block : blocks) block = std::malloc(size);
        for (void* block : blocks) std::free(block);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Malloc_Batch1000)->Arg(16)->Arg(64)->Arg(256);

// Growing a block one value at a time, as arrays grow.
void BM_Pool_ReallocGrowth(benchmark::State& state)
{
    for (auto _ : state) {
        void* block = nullptr;
        for (uint32_t n = 1; n <= 64; n++) block = Memory_ReallocPooled(block, n * 16);
        Memory_Free(block);
    }
}
BENCHMARK(BM_Pool_ReallocGrowth);
} // namespace
