// 10,000 rotated page quads a frame through TexturePage_DrawExt, to compare with
// BM_BatchQuads (vertex_batch_bench.cpp), the batch's plain append of as many quads in
// the same run. The drawer should stay within three times its time.
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/TexturedQuad.h"
#include "Files/Graphics/VertexBuilder.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kQuads = 10000;

void BM_PageQuadsExt(benchmark::State& state)
{
    g_GPUState.Reset();
    const int32_t page = Texture_CreateEmpty(256, 256, false, false, 0);
    const CTexturePageEntry entry = {16, 16, 16, 16, 1, 2, 14, 13, 16, 16, int16_t(page)};
    for (auto _ : state) {
        for (int quad = 0; quad < kQuads; quad++) {
            const float x = float(quad % 100) * 16, y = float(quad / 100) * 16;
            TexturePage_DrawExt(&entry, 8, 8, x, y, 1.5f, 1.5f, float(quad) * 0.01f, 0xFFFFFF, 1.0);
        }
        Graphics_FlushBatch();
        VertexBuilder_StartFrame();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
    VertexBuilder_Shutdown();
    Texture_FreeAll();
}
BENCHMARK(BM_PageQuadsExt)->Unit(benchmark::kMicrosecond);

} // namespace
