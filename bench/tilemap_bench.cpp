// A 256 x 256 tilemap of 16 x 16 tiles seen through a 1920 x 1080 view, on the GL ES
// device: the batched path (an untrimmed tile set, only the visible cells, straight into
// the vertex builder) against the trimmed path (a trimmed page entry, every cell of the
// map through the part drawing) in the same run. The batched path should be at least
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

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kCells = 256;

void RunTilemap(benchmark::State& state, bool trimmed)
{
    if (!GR_D3D_Init(nullptr, 64, 64, 0) || std::strcmp(Host::Gpu_Host()->Name(), "gles") != 0) {
        state.SkipWithError("GL ES through EGL is not available");
        return;
    }
    std::vector<uint8_t> pixels(256 * 256 * 4, 200);
    const int32_t page = Texture_CreateFromPixels(256, 256, pixels.data(), uint32_t(pixels.size()));
    // The whole page is the tile set's image; trimmed, it has lost a column on the left.
    const CTexturePageEntry entry = {0, 0, 256, 256, int16_t(trimmed ? 1 : 0), 0, 256, 256, 256, 256,
                                     int16_t(page)};
    CBackground set;
    set.width = set.height = 256;
    set.tileWidth = set.tileHeight = 16;
    set.columns = 16;
    set.tileCount = 256;
    set.framesPerTile = 1;
    for (uint32_t i = 0; i < 256; i++) set.animation.push_back(i);
    set.entry = &entry;
    Background_Set(0, set);

    std::vector<uint32_t> cells(size_t(kCells) * kCells);
    for (size_t i = 0; i < cells.size(); i++) cells[i] = uint32_t(1 + i % 255) | (i % 3 == 0 ? 1u << 28 : 0);
    CLayerElement map;
    map.m_kind = LAYER_ELEMENT_TILEMAP;
    map.m_tileset = 0;
    map.m_width = map.m_height = kCells;
    map.m_cells = cells.data();

    const ViewRect view{1000, 1000, 1000 + 1920, 1000 + 1080};
    for (auto _ : state) {
        Graphics_StartFrame();
        Graphics_DrawTilemap(view, nullptr, &map, 0, 0, 0);
        Graphics_EndFrame(false);
    }
    Background_FreeAll();
    Texture_FreeAll();
    Graphics_Shutdown();
    g_GraphicsState = GraphicsState();
    g_GPUState.Reset();
}

void BM_TilemapBatched(benchmark::State& state) { RunTilemap(state, false); }
void BM_TilemapTrimmed(benchmark::State& state) { RunTilemap(state, true); }
BENCHMARK(BM_TilemapBatched)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TilemapTrimmed)->Unit(benchmark::kMicrosecond);

} // namespace
