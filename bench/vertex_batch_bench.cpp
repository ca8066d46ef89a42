// The primitive batch on a frame of 10,000 six-vertex quads of one page, against
// writing the same vertices into an array made in advance. The batch should stay
// within twice the array's time.
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

struct Vertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
};
static_assert(sizeof(Vertex) == VERTEX_FORMAT_TEXTURED);

constexpr int kQuads = 10000;

// A 16 x 16 sprite frame at a place that moves with the quad's number.
inline void WriteQuad(Vertex* out, int quad)
{
    const float x = float(quad % 100) * 16, y = float(quad / 100) * 16;
    const Vertex corners[4] = {{0, 0, 0xFFFFFFFF, x, y, 0},
                               {0.25f, 0, 0xFFFFFFFF, x + 16, y, 0},
                               {0, 0.25f, 0xFFFFFFFF, x, y + 16, 0},
                               {0.25f, 0.25f, 0xFFFFFFFF, x + 16, y + 16, 0}};
    out[0] = corners[0];
    out[1] = corners[1];
    out[2] = corners[2];
    out[3] = corners[2];
    out[4] = corners[1];
    out[5] = corners[3];
}

void BM_BatchQuads(benchmark::State& state)
{
    g_GPUState.Reset();
    CD3DTexture* page = D3DTexture_Create(256, 256, 1, 0, TEXTURE_FORMAT_RGBA8);
    for (auto _ : state) {
        for (int quad = 0; quad < kQuads; quad++)
            WriteQuad(reinterpret_cast<Vertex*>(Graphics_AllocVertices(PR_TRIANGLELIST, page, VERTEX_FORMAT_TEXTURED, 6)),
                      quad);
        Graphics_FlushBatch();
        VertexBuilder_StartFrame();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
    VertexBuilder_Shutdown();
    D3DTexture_Free(page);
}
BENCHMARK(BM_BatchQuads)->Unit(benchmark::kMicrosecond);

void BM_ArrayQuads(benchmark::State& state)
{
    std::vector<Vertex> vertices(size_t(kQuads) * 6);
    for (auto _ : state) {
        for (int quad = 0; quad < kQuads; quad++) WriteQuad(&vertices[size_t(quad) * 6], quad);
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_ArrayQuads)->Unit(benchmark::kMicrosecond);

} // namespace
