// Rasterising the 95 printable characters of an outline face at 32 pixels an em into a
// run-time font's glyph cache on the GL ES device (a cache of two cells, so every lookup
// renders, clears its cell and uploads it), beside FreeType's own loop loading and
// rendering the same glyphs; and quantising a 256 x 256 frame for a GIF (every 10th pixel
// sampled, then every pixel looked up), beside a plain copy of its pixels. Each pair in
// turns within one run:
//   scripts/bench --benchmark_filter='FontRasterise|GifQuantise'
#include "Files/Font/Font.h"
#include "Files/Graphics/GifWriter.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Host/Gpu/Gpu.h"
#include "bench/SameRun.h"
#include "tools/outlinefont/OutlineFont.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

constexpr float kPoints = 24; // 32 pixels an em at 96 dots per inch
constexpr int kSide = 256;

const std::vector<uint8_t>& Face()
{
    static const std::vector<uint8_t> face = outlinefont::Write(outlinefont::FixtureFace());
    return face;
}

// The font's 95 lookups and FreeType's loop in turns within one run (SameRun.h).
void BM_FontRasteriseAgainstFreeType(benchmark::State& state)
{
    if (!GR_D3D_Init(nullptr, 64, 64, 0) || std::strcmp(Host::Gpu_Host()->Name(), "gles") != 0) {
        state.SkipWithError("GL ES through EGL is not available");
        return;
    }
    CFontLM font;
    font.m_fontName = "face.ttf";
    font.m_size = kPoints;
    font.m_first = 32;
    font.m_last = 33;
    font.m_antialias = 3;
    font.LoadFreeTypeFrom(Face());
    Graphics_StartFrame();
    const uint32_t line[] = {'A', 0};
    font.DrawLine(0, 0, line, 0xFFFFFF, 1); // the cache texture's device objects now exist
    Graphics_FlushBatch();

    FT_Library library;
    FT_Face face;
    FT_Init_FreeType(&library);
    FT_New_Memory_Face(library, Face().data(), FT_Long(Face().size()), 0, &face);
    FT_Set_Char_Size(face, 0, FT_F26Dot6(kPoints * 64), 96, 96);
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);

    constexpr int kRounds = 21;
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(
            kRounds,
            [&] {
                for (uint32_t c = 32; c < 127; c++) benchmark::DoNotOptimize(font.GetGlyph(c));
            },
            [&] {
                for (uint32_t c = 32; c < 127; c++) {
                    FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_DEFAULT);
                    FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
                    benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
                }
            });
        state.SetIterationTime(fastest.first * 1e-9);
    }
    SameRun_Count(state, fastest, "font_us", "freetype_us", 1e-3);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    Graphics_EndFrame(false);
    font.Clear();
    Texture_FreeAll();
    Graphics_Shutdown();
    g_GraphicsState = GraphicsState();
    g_GPUState.Reset();
}
BENCHMARK(BM_FontRasteriseAgainstFreeType)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Smooth gradients with some noise, as a recorded game frame might be.
const std::vector<uint32_t>& Frame()
{
    static const std::vector<uint32_t> frame = [] {
        std::vector<uint32_t> pixels(size_t(kSide) * kSide);
        uint32_t seed = 12345;
        for (int y = 0; y < kSide; y++)
            for (int x = 0; x < kSide; x++) {
                seed = seed * 1664525u + 1013904223u;
                pixels[size_t(y * kSide + x)] = uint32_t(x + (seed >> 29)) | uint32_t(y + (seed >> 30)) << 8 |
                                                uint32_t((x + y) / 2) << 16 | 0xFF000000u;
            }
        return pixels;
    }();
    return frame;
}

// The quantiser and the copy in turns within one run (SameRun.h).
void BM_GifQuantiseAgainstPlainCopy(benchmark::State& state)
{
    const std::vector<uint32_t>& pixels = Frame();
    std::vector<uint8_t> raster(pixels.size());
    std::vector<uint32_t> copy(pixels.size());
    GifPalette palette{};
    constexpr int kRounds = 21;
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(
            kRounds,
            [&] {
                Gif_QuantiseFrame(pixels.data(), kSide, kSide, 10, &palette, raster.data());
                benchmark::DoNotOptimize(raster.data());
            },
            [&] {
                std::memcpy(copy.data(), pixels.data(), pixels.size() * 4);
                benchmark::DoNotOptimize(copy.data());
                benchmark::ClobberMemory();
            });
        state.SetIterationTime(fastest.first * 1e-9);
    }
    SameRun_Count(state, fastest, "quantise_us", "copy_us", 1e-3);
}
BENCHMARK(BM_GifQuantiseAgainstPlainCopy)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
