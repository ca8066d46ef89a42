// The primitive batch on a frame of 10,000 six-vertex quads of one page, against
// writing the same vertices into an array made in advance. The batch should stay
// within twice the array's time.
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "bench/BenchQuads.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kQuads = 10000;

void BM_BatchQuads(benchmark::State& state)
{
    g_GPUState.Reset();
    CD3DTexture* page = D3DTexture_Create(256, 256, 1, 0, TEXTURE_FORMAT_RGBA8);
    for (auto _ : state) BenchQuads_AppendFrame(page, kQuads);
    state.SetItemsProcessed(state.iterations() * kQuads);
    VertexBuilder_Shutdown();
    D3DTexture_Free(page);
}
BENCHMARK(BM_BatchQuads)->Unit(benchmark::kMicrosecond);

void BM_ArrayQuads(benchmark::State& state)
{
    std::vector<BenchVertex> vertices(size_t(kQuads) * 6);
    for (auto _ : state) {
        for (int quad = 0; quad < kQuads; quad++) BenchQuads_WriteFrame(&vertices[size_t(quad) * 6], quad);
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_ArrayQuads)->Unit(benchmark::kMicrosecond);

} // namespace
