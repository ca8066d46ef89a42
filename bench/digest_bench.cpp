// Throughput of CRC-32, MD5 and SHA-1 over 1 MB inputs.
#include "Files/Base/Crc32.h"
#include "Files/Base/Md5.h"
#include "Files/Base/Sha1.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {
constexpr size_t kSize = 1 << 20;

// The bytes are made once, on the first call, and shared by the three benchmarks; each calls this
// before its loop, so making them is never timed.
const std::vector<uint8_t>& Input()
{
    static const std::vector<uint8_t> data = [] {
        std::vector<uint8_t> bytes(kSize);
        uint32_t seed = 12345;
        for (auto& b : bytes) {
            // Unsigned arithmetic wraps at 32 bits, and the fixed seed gives the same bytes in
            // every run.
            seed = seed * 1664525u + 1013904223u;
            // The top byte is taken because the low bits of such a generator repeat quickly: the
            // lowest eight come round again within 256 steps.
            b = uint8_t(seed >> 24);
        }
        return bytes;
    }();
    return data;
}

void BM_Crc32(benchmark::State& state)
{
    const auto& data = Input();
    for (auto _ : state) benchmark::DoNotOptimize(CRC32_Compute(data.data(), int32_t(data.size())));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void BM_Md5(benchmark::State& state)
{
    const auto& data = Input();
    for (auto _ : state) {
        // A new context each iteration keeps every digest to exactly one pass over the 1,048,576
        // bytes that the throughput below counts.
        MD5_CTX context;
        MD5_Init(&context);
        MD5_Update(&context, data.data(), uint32_t(data.size()));
        MD5_Final(&context);
        benchmark::DoNotOptimize(context.digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

void BM_Sha1(benchmark::State& state)
{
    const auto& data = Input();
    for (auto _ : state) {
        SHA1Context context;
        SHA1_Reset(&context);
        SHA1_Input(&context, data.data(), uint32_t(data.size()));
        SHA1_Result(&context);
        benchmark::DoNotOptimize(context.hash);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}
} // namespace

BENCHMARK(BM_Crc32);
BENCHMARK(BM_Md5);
BENCHMARK(BM_Sha1);
