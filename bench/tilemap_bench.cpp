// A 256 x 256 tilemap of 16 x 16 tiles seen through a 1920 x 1080 view, on the GL ES
// device: the batched path (an untrimmed tile set, only the visible cells, straight into
// the vertex builder) against the trimmed path (a trimmed page entry, every cell of the
// map through the part drawing) in turns within one run (SameRun.h). The batched path should be at least
// five times faster per frame:
//   scripts/bench --benchmark_filter=Tilemap
#include "Files/Background/Background.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Room/Layer.h"
#include "Files/Room/RoomDraw.h"
#include "Host/Gpu/Gpu.h"
#include "bench/SameRun.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kCells = 256;

// Tile set `index` on the page's whole image; trimmed, the entry has lost a column on the
// left.
void MakeTileSet(int32_t index, const CTexturePageEntry* entry)
{
    auto set = std::make_unique<CBackground>();
    set->width = set->height = 256;
    set->tileWidth = set->tileHeight = 16;
    set->columns = 16;
    set->tileCount = 256;
    set->framesPerTile = 1;
    static std::vector<uint32_t> frames;
    for (uint32_t i = frames.size(); i < 256; i++) frames.push_back(i);
    set->tileTable = reinterpret_cast<const uint8_t*>(frames.data());
    set->pageEntry = entry;
    Background_Set(index, std::move(set));
}

// The two paths drawn in turns within one run (SameRun.h), a frame a turn.
void BM_TilemapBatchedAgainstTrimmed(benchmark::State& state)
{
    if (!GR_D3D_Init(nullptr, 64, 64, 0) || std::strcmp(Host::Gpu_Host()->Name(), "gles") != 0) {
        state.SkipWithError("GL ES through EGL is not available");
        return;
    }
    std::vector<uint8_t> pixels(256 * 256 * 4, 200);
    const int32_t page = Texture_CreateFromPixels(256, 256, pixels.data(), uint32_t(pixels.size()));
    const CTexturePageEntry entries[2] = {{0, 0, 256, 256, 0, 0, 256, 256, 256, 256, int16_t(page)},
                                          {0, 0, 256, 256, 1, 0, 256, 256, 256, 256, int16_t(page)}};
    MakeTileSet(0, &entries[0]);
    MakeTileSet(1, &entries[1]);

    std::vector<uint32_t> cells(size_t(kCells) * kCells);
    for (size_t i = 0; i < cells.size(); i++) cells[i] = uint32_t(1 + i % 255) | (i % 3 == 0 ? 1u << 28 : 0);
    CLayerElement maps[2];
    for (int32_t set = 0; set < 2; set++) {
        maps[set].m_kind = LAYER_ELEMENT_TILEMAP;
        maps[set].m_tileset = set;
        maps[set].m_width = maps[set].m_height = kCells;
        maps[set].m_cells = cells.data();
    }

    const ViewRect view{1000, 1000, 1000 + 1920, 1000 + 1080};
    const auto frame = [&view](CLayerElement* map) {
        Graphics_StartFrame();
        Graphics_DrawTilemap(view, nullptr, map, 0, 0, 0);
        Graphics_EndFrame(false);
    };
    constexpr int kRounds = 15;
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(kRounds, [&] { frame(&maps[0]); }, [&] { frame(&maps[1]); });
        state.SetIterationTime(fastest.first * 1e-9);
    }
    state.counters["batched_us"] = fastest.first * 1e-3;
    state.counters["trimmed_us"] = fastest.second * 1e-3;
    state.counters["trimmed_over_batched"] = 1 / fastest.Ratio();
    Background_Shutdown();
    Texture_FreeAll();
    Graphics_Shutdown();
    g_GraphicsState = GraphicsState();
    g_GPUState.Reset();
}
BENCHMARK(BM_TilemapBatchedAgainstTrimmed)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
