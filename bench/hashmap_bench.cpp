// Engine hash maps against std::unordered_map on the same keys: lookups and inserts
// (inserts start from the runtime's small initial sizes and include every growth), and
// lookups of both measured in turns within one run, whose ratio should stay below 0.67.
#include "Platform/Hash/HashMap.h"
#include "bench/SameRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Slot ids: small consecutive integers, looked up in shuffled order.
std::vector<int32_t> IntKeys(int n)
{
    std::vector<int32_t> keys(n);
    for (int i = 0; i < n; ++i)
        keys[i] = i;
    return keys;
}

std::vector<int32_t> Shuffled(std::vector<int32_t> keys)
{
    std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
    return keys;
}

// Identifier-like names. Lookups use a second copy of the texts, as a caller with its
// own buffer would, so the text comparison really runs.
std::vector<std::string> Names(int n)
{
    std::mt19937 rng(11);
    const char* stems[] = {"image_", "speed_", "player_", "gun_", "enemy_", "hud_", "ammo_", "gem_"};
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back(std::string(stems[rng() % 8]) + std::to_string(i) + "_" + std::to_string(rng() % 1000));
    return names;
}

void BM_HashMapInt_Find(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CHashMapInt map(8);
    for (int32_t k : IntKeys(n))
        map.Insert(k, reinterpret_cast<void*>(intptr_t(k + 1)));
    const auto order = Shuffled(IntKeys(n));
    for (auto _ : state) {
        intptr_t sum = 0;
        for (int32_t k : order)
            sum += reinterpret_cast<intptr_t>(map.At(map.Find(k)).value);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_UnorderedInt_Find(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::unordered_map<int32_t, void*> map;
    for (int32_t k : IntKeys(n))
        map.emplace(k, reinterpret_cast<void*>(intptr_t(k + 1)));
    const auto order = Shuffled(IntKeys(n));
    for (auto _ : state) {
        intptr_t sum = 0;
        for (int32_t k : order)
            sum += reinterpret_cast<intptr_t>(map.find(k)->second);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_HashMapInt_Insert(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto keys = Shuffled(IntKeys(n));
    for (auto _ : state) {
        CHashMapInt map(8);
        for (int32_t k : keys)
            map.Insert(k, nullptr);
        benchmark::DoNotOptimize(map.Count());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_UnorderedInt_Insert(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto keys = Shuffled(IntKeys(n));
    for (auto _ : state) {
        std::unordered_map<int32_t, void*> map;
        for (int32_t k : keys)
            map.emplace(k, nullptr);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_HashMapStr_Find(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto names = Names(n);
    const auto lookups = Names(n);
    CHashMapStr map(128);
    for (int i = 0; i < n; ++i)
        map.Insert(names[i].c_str(), i);
    for (auto _ : state) {
        intptr_t sum = 0;
        for (const std::string& name : lookups)
            sum += map.At(map.Find(name.c_str())).value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_HashMapStr_FindByHash(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto names = Names(n);
    const auto lookups = Names(n);
    CHashMapStr map(128);
    for (int i = 0; i < n; ++i)
        map.Insert(names[i].c_str(), i);
    for (auto _ : state) {
        intptr_t sum = 0;
        for (const std::string& name : lookups)
            sum += map.At(map.FindByHash(name.c_str())).value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_UnorderedStr_Find(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto names = Names(n);
    const auto lookups = Names(n);
    std::unordered_map<std::string_view, intptr_t> map;
    for (int i = 0; i < n; ++i)
        map.emplace(names[i], i);
    for (auto _ : state) {
        intptr_t sum = 0;
        // The engine map is handed zero-terminated texts; the standard map gets the same.
        for (const std::string& name : lookups)
            sum += map.find(std::string_view(name.c_str()))->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// std::unordered_map<std::string, ...> as declared: a lookup by a caller's text makes a
// std::string of it first.
void BM_UnorderedString_Find(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto names = Names(n);
    const auto lookups = Names(n);
    std::unordered_map<std::string, intptr_t> map;
    for (int i = 0; i < n; ++i)
        map.emplace(names[i], i);
    for (auto _ : state) {
        intptr_t sum = 0;
        for (const std::string& name : lookups)
            sum += map.find(name.c_str())->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The same keys with a transparent hash, so that a lookup takes the caller's text as is.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

void BM_UnorderedStringTransparent_Find(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto names = Names(n);
    const auto lookups = Names(n);
    std::unordered_map<std::string, intptr_t, TextHash, std::equal_to<>> map;
    for (int i = 0; i < n; ++i)
        map.emplace(names[i], i);
    for (auto _ : state) {
        intptr_t sum = 0;
        for (const std::string& name : lookups)
            sum += map.find(std::string_view(name.c_str()))->second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_HashMapStr_Insert(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto names = Names(n);
    for (auto _ : state) {
        CHashMapStr map(128);
        for (int i = 0; i < n; ++i)
            map.Insert(names[i].c_str(), i);
        benchmark::DoNotOptimize(map.Count());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_UnorderedStr_Insert(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto names = Names(n);
    for (auto _ : state) {
        std::unordered_map<std::string_view, intptr_t> map;
        for (int i = 0; i < n; ++i)
            map.emplace(std::string_view(names[i].c_str()), i);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Passes over a side's lookups, in a function of its own with everything it calls inlined
// that can be: neither side's loop shares its registers with the other side's or with the
// timing around it.
template <typename Lookups>
[[gnu::noinline, gnu::flatten]] void LookupPasses(const Lookups& lookups, int passes)
{
    intptr_t sum = 0;
    for (int pass = 0; pass < passes; pass++) sum += lookups();
    benchmark::DoNotOptimize(sum);
}

// The engine map and the standard one looked up in turns within one run (SameRun.h).
// A turn is at least 4,096 lookups.
template <typename EngineLookups, typename StandardLookups>
void LookupRatio(benchmark::State& state, int n, EngineLookups engine, StandardLookups standard)
{
    constexpr int kRounds = 400;
    const int passes = std::max(1, 4096 / n);
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(
            kRounds, [&] { LookupPasses(engine, passes); }, [&] { LookupPasses(standard, passes); });
        state.SetIterationTime(fastest.first / passes * 1e-9);
    }
    SameRun_Count(state, fastest, "engine_ns", "standard_ns", 1.0 / (double(passes) * n));
}

void BM_IntLookupRatio(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CHashMapInt engine(8);
    std::unordered_map<int32_t, void*> standard;
    for (int32_t k : IntKeys(n)) {
        engine.Insert(k, reinterpret_cast<void*>(intptr_t(k + 1)));
        standard.emplace(k, reinterpret_cast<void*>(intptr_t(k + 1)));
    }
    const auto order = Shuffled(IntKeys(n));
    LookupRatio(
        state, n,
        [&] {
            intptr_t sum = 0;
            for (int32_t k : order) sum += reinterpret_cast<intptr_t>(engine.At(engine.Find(k)).value);
            return sum;
        },
        [&] {
            intptr_t sum = 0;
            for (int32_t k : order) sum += reinterpret_cast<intptr_t>(standard.find(k)->second);
            return sum;
        });
}

// Against std::unordered_map<std::string, ...> looked up with the caller's text as it is
// (a transparent hash): no copy of the text on either side.
void BM_TextLookupRatio(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto names = Names(n);
    const auto lookups = Names(n);
    CHashMapStr engine(128);
    std::unordered_map<std::string, intptr_t, TextHash, std::equal_to<>> standard;
    for (int i = 0; i < n; ++i) {
        engine.Insert(names[i].c_str(), i);
        standard.emplace(names[i], i);
    }
    LookupRatio(
        state, n,
        [&] {
            intptr_t sum = 0;
            for (const std::string& name : lookups) sum += engine.At(engine.Find(name.c_str())).value;
            return sum;
        },
        [&] {
            intptr_t sum = 0;
            for (const std::string& name : lookups) sum += standard.find(std::string_view(name.c_str()))->second;
            return sum;
        });
}

} // namespace

BENCHMARK(BM_IntLookupRatio)->Arg(256)->Arg(16384)->Iterations(1)->UseManualTime();
BENCHMARK(BM_TextLookupRatio)->Arg(256)->Arg(16384)->Iterations(1)->UseManualTime();
BENCHMARK(BM_HashMapInt_Find)->Arg(256)->Arg(16384);
BENCHMARK(BM_UnorderedInt_Find)->Arg(256)->Arg(16384);
BENCHMARK(BM_HashMapInt_Insert)->Arg(256)->Arg(16384);
BENCHMARK(BM_UnorderedInt_Insert)->Arg(256)->Arg(16384);
BENCHMARK(BM_HashMapStr_Find)->Arg(256)->Arg(16384);
BENCHMARK(BM_HashMapStr_FindByHash)->Arg(256)->Arg(16384);
BENCHMARK(BM_UnorderedStr_Find)->Arg(256)->Arg(16384);
BENCHMARK(BM_UnorderedString_Find)->Arg(256)->Arg(16384);
BENCHMARK(BM_UnorderedStringTransparent_Find)->Arg(256)->Arg(16384);
BENCHMARK(BM_HashMapStr_Insert)->Arg(256)->Arg(16384);
BENCHMARK(BM_UnorderedStr_Insert)->Arg(256)->Arg(16384);
