// 10,000 rotated page quads a frame through TexturePage_DrawExt, and beside them in the
// same run the batch's plain append of as many quads on the same texture (as
// BM_BatchQuads in vertex_batch_bench.cpp). The drawer should stay within three times
// the append's time.
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/TexturedQuad.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "bench/BenchQuads.h"
#include "bench/SameRun.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int kQuads = 10000;

const CTexturePageEntry& Entry(int32_t page)
{
    static CTexturePageEntry entry;
    entry = {16, 16, 16, 16, 1, 2, 14, 13, 16, 16, int16_t(page)};
    return entry;
}

// A frame of the drawer's quads, each at its own place and angle.
void PageFrame(const CTexturePageEntry& entry)
{
    for (int quad = 0; quad < kQuads; quad++) {
        const float x = float(quad % 100) * 16, y = float(quad / 100) * 16;
        TexturePage_DrawExt(&entry, 8, 8, x, y, 1.5f, 1.5f, float(quad) * 0.01f, 0xFFFFFF, 1.0);
    }
    Graphics_FlushBatch();
    VertexBuilder_StartFrame();
}

void BM_PageQuadsExt(benchmark::State& state)
{
    g_GPUState.Reset();
    const CTexturePageEntry& entry = Entry(Texture_CreateEmpty(256, 256, false, false, 0));
    for (auto _ : state) PageFrame(entry);
    state.SetItemsProcessed(state.iterations() * kQuads);
    VertexBuilder_Shutdown();
    Texture_FreeAll();
}
BENCHMARK(BM_PageQuadsExt)->Unit(benchmark::kMicrosecond);

// The drawer's frame against the append's, in turns (SameRun.h).
void BM_PageQuadsRatio(benchmark::State& state)
{
    constexpr int kRounds = 200;
    g_GPUState.Reset();
    const int32_t page = Texture_CreateEmpty(256, 256, false, false, 0);
    const CTexturePageEntry& entry = Entry(page);
    CD3DTexture* native = Texture_GetNative(page);
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(kRounds, [&] { PageFrame(entry); }, [&] { BenchQuads_AppendFrame(native, kQuads); });
        state.SetIterationTime(fastest.first * 1e-9);
    }
    SameRun_Count(state, fastest, "page_us", "batch_us", 1e-3);
    VertexBuilder_Shutdown();
    Texture_FreeAll();
}
BENCHMARK(BM_PageQuadsRatio)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
