// Sprites: CSprite::CollisionMaskSprite over a 64 x 64 overlap where the masks never meet
// against a plain row-major loop over the same masks, in turns within one run
// (BM_MaskSpriteNoHitAgainstPlainLoop), which it should stay within 1.5 times of; and a
// culled CSprite::DrawExt (BM_DrawExtCulled) against a drawn one (BM_DrawExtDrawn), which it should undercut at
// least five times.
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Sprite/Sprite.h"
#include "bench/SameRun.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t kSide = 64;

// A 64 x 64 sprite whose mask is a checkerboard, or its inverse.
std::unique_ptr<CSprite> Checkerboard(bool inverse)
{
    std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4, 0);
    for (int32_t y = 0; y < kSide; y++)
        for (int32_t x = 0; x < kSide; x++)
            if (((x + y) & 1) != int32_t(inverse)) rgba[size_t(y * kSide + x) * 4 + 3] = 255;
    auto sprite = std::make_unique<CSprite>();
    sprite->LoadFromPixels(rgba.data(), kSide, kSide, 1, true, true, false, 0, 0, true);
    return sprite;
}

// The plain loop walks rows outer and columns inner, as the masks lie in memory, and asks
// after each row whether one of its pixels met.
bool PlainMaskHit(const uint8_t* __restrict ma, const uint8_t* __restrict mb)
{
    for (int32_t y = 0; y < kSide; y++) {
        uint8_t met = 0;
        for (int32_t x = 0; x < kSide; x++) met |= ma[y * kSide + x] & mb[y * kSide + x];
        if (met) return true;
    }
    return false;
}

// The two in turns within one run (SameRun.h), many tests a turn.
void BM_MaskSpriteNoHitAgainstPlainLoop(benchmark::State& state)
{
    constexpr int kRounds = 21, kTests = 2000;
    auto a = Checkerboard(false), b = Checkerboard(true);
    const int32_t box[4] = {100, 100, 100 + kSide - 1, 100 + kSide - 1};
    const uint8_t* ma = a->MaskOf(0);
    const uint8_t* mb = b->MaskOf(0);
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(
            kRounds,
            [&] {
                for (int n = 0; n < kTests; n++)
                    benchmark::DoNotOptimize(
                        a->CollisionMaskSprite(0, box, 100, 100, 1, 1, 0, b.get(), 0, box, 100, 100, 1, 1, 0));
            },
            [&] {
                for (int n = 0; n < kTests; n++) {
                    benchmark::DoNotOptimize(ma);
                    benchmark::DoNotOptimize(PlainMaskHit(ma, mb));
                }
            });
        state.SetIterationTime(fastest.first * 1e-9 / kTests);
    }
    SameRun_Count(state, fastest, "sprite_ns", "plain_ns", 1.0 / kTests);
}
BENCHMARK(BM_MaskSpriteNoHitAgainstPlainLoop)->Iterations(1)->UseManualTime();

// One 16 x 16 frame on a page, drawn at x (culled far to the left of the 640 x 480 area).
void DrawAt(benchmark::State& state, float x)
{
    g_GPUState.Reset();
    const int32_t page = Texture_CreateEmpty(64, 64, false, false, 0);
    const CTexturePageEntry entry = {0, 0, 16, 16, 0, 0, 16, 16, 16, 16, int16_t(page)};
    CSprite sprite;
    sprite.m_width = sprite.m_height = 16;
    sprite.m_frameCount = 1;
    sprite.m_frames = {&entry};
    sprite.m_fileFrames = true;
    sprite.ComputeBoundingRadius();
    g_GraphicsState.cullDirty = false;
    g_GraphicsState.cullMinX = g_GraphicsState.cullMinY = 0;
    g_GraphicsState.cullMaxX = 640, g_GraphicsState.cullMaxY = 480;
    int32_t n = 0;
    for (auto _ : state) {
        sprite.DrawExt(0, x, 100, 1, 1, 30, 0xFFFFFF, 1);
        if (++n == 1000) {
            Graphics_FlushBatch();
            VertexBuilder_StartFrame();
            n = 0;
        }
    }
    Graphics_FlushBatch();
    sprite.m_frames.clear();
    VertexBuilder_Shutdown();
    Texture_FreeAll();
}

void BM_DrawExtDrawn(benchmark::State& state) { DrawAt(state, 100); }
BENCHMARK(BM_DrawExtDrawn);

void BM_DrawExtCulled(benchmark::State& state) { DrawAt(state, -1000); }
BENCHMARK(BM_DrawExtCulled);

} // namespace
