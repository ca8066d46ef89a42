// Small-block allocation: the memory manager's pool path against plain malloc/free, alone
// and in turns within one run (SameRun.h), whose ratios should stay at most 0.8 for one
// block made and freed and at most 0.5 for a thousand held at once.
#include "Platform/MemoryManager.h"
#include "bench/SameRun.h"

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

// A side's turn in a function of its own, so that neither side's loop shares its
// registers with the other's or with the timing around it.
template <typename Alloc, typename Free>
[[gnu::noinline]] void AllocFreeTurn(uint32_t size, int blocks, Alloc alloc, Free free)
{
    for (int n = 0; n < blocks; n++) {
        void* block = alloc(size);
        benchmark::DoNotOptimize(block);
        free(block);
    }
}

template <typename Alloc, typename Free>
[[gnu::noinline]] void BatchTurn(uint32_t size, std::vector<void*>& blocks, Alloc alloc, Free free)
{
    for (void*& block : blocks) block = alloc(size);
    benchmark::DoNotOptimize(blocks.data());
    for (void* block : blocks) free(block);
}

// Each side's calls, as lambdas of their own types, so that every call is a direct one.
constexpr auto kPoolAlloc = [](uint32_t size) { return Memory_AllocPooled(size, false); };
constexpr auto kPoolFree = [](void* block) { Memory_Free(block); };
constexpr auto kMalloc = [](uint32_t size) { return std::malloc(size); };
constexpr auto kFree = [](void* block) { std::free(block); };

// The yardstick is a malloc that keeps its heap, as it does in a program that has run for
// a while: a thousand and first block, made after the first thousand and held for the
// whole run, keeps the thousand off the top of the heap, where freeing them would hand
// their memory back to the system (glibc trims a top past 128 KB) and the next turn would
// fetch it again.
template <typename Turn>
void PairRatio(benchmark::State& state, int rounds, double perTurn, Turn turn)
{
    const auto size = uint32_t(state.range(0));
    std::vector<void*> warm(1000);
    for (void*& block : warm) block = std::malloc(size);
    void* fence = std::malloc(size);
    for (void* block : warm) std::free(block);
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(rounds, [&] { turn(size, true); }, [&] { turn(size, false); });
        state.SetIterationTime(fastest.first * 1e-9);
    }
    std::free(fence);
    SameRun_Count(state, fastest, "pool_ns", "malloc_ns", 1.0 / perTurn);
}

// One block made and freed, 10,000 times a turn.
void BM_PoolAgainstMalloc_AllocFree(benchmark::State& state)
{
    constexpr int kBlocks = 10000;
    PairRatio(state, 200, kBlocks, [](uint32_t size, bool pool) {
        if (pool) AllocFreeTurn(size, kBlocks, kPoolAlloc, kPoolFree);
        else AllocFreeTurn(size, kBlocks, kMalloc, kFree);
    });
}
BENCHMARK(BM_PoolAgainstMalloc_AllocFree)->Arg(16)->Arg(64)->Arg(256)->Iterations(1)->UseManualTime();

// A thousand blocks made, held, and freed in the order they were made; the figures are
// per block.
void BM_PoolAgainstMalloc_Batch1000(benchmark::State& state)
{
    std::vector<void*> blocks(1000);
    PairRatio(state, 200, double(blocks.size()), [&blocks](uint32_t size, bool pool) {
        if (pool) BatchTurn(size, blocks, kPoolAlloc, kPoolFree);
        else BatchTurn(size, blocks, kMalloc, kFree);
    });
}
BENCHMARK(BM_PoolAgainstMalloc_Batch1000)->Arg(16)->Arg(64)->Arg(256)->Iterations(1)->UseManualTime();
} // namespace
