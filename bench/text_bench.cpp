// draw_text of one 1,000-character line in the built-in font, beside 1,000 page-entry
// quads drawn directly (TexturePage_DrawSimple) in turns within one run, on the GL ES
// device: per glyph the text should stay within 1.5 times a direct quad. string_width of
// the same line.
//   scripts/bench --benchmark_filter='TextLine|StringWidth'
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/TexturedQuad.h"
#include "Files/Runner/GameFile.h"
#include "Host/Gpu/Gpu.h"
#include "bench/SameRun.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

constexpr int kGlyphs = 1000;

std::string Line()
{
    std::string line;
    for (int i = 0; i < kGlyphs; i++) line += char('!' + i % 90);
    return line;
}

bool StartDevice(benchmark::State& state)
{
    if (GR_D3D_Init(nullptr, 64, 64, 0) && std::strcmp(Host::Gpu_Host()->Name(), "gles") == 0) return true;
    state.SkipWithError("GL ES through EGL is not available");
    return false;
}

void StopDevice()
{
    Texture_FreeAll();
    Graphics_Shutdown();
    g_GraphicsState = GraphicsState();
    g_GPUState.Reset();
}

// The line and the quads drawn in turns within one run (SameRun.h), a frame a turn.
void BM_DrawTextLineAgainstPageQuads(benchmark::State& state)
{
    if (!StartDevice(state)) return;
    g_Version2 = true;
    const std::string line = Line();
    const int32_t page = Texture_CreateEmpty(256, 128, false, false, 0);
    const CTexturePageEntry entry = {16, 16, 10, 19, 0, 0, 10, 19, 10, 19, int16_t(page)};
    constexpr int kRounds = 21;
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(
            kRounds,
            [&] {
                Graphics_StartFrame();
                Graphics_DrawText(0, 0, line.c_str(), -1, -1);
                Graphics_EndFrame(false);
            },
            [&] {
                Graphics_StartFrame();
                for (int quad = 0; quad < kGlyphs; quad++) TexturePage_DrawSimple(&entry, float(quad) * 8, 0);
                Graphics_EndFrame(false);
            });
        state.SetIterationTime(fastest.first * 1e-9);
    }
    SameRun_Count(state, fastest, "text_ns_per_glyph", "quad_ns", 1.0 / kGlyphs);
    StopDevice();
}
BENCHMARK(BM_DrawTextLineAgainstPageQuads)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_StringWidthLine(benchmark::State& state)
{
    g_Version2 = true;
    const std::string line = Line();
    for (auto _ : state) benchmark::DoNotOptimize(Graphics_StringWidth(line.c_str(), -1, -1));
    state.SetItemsProcessed(state.iterations() * kGlyphs);
    Graphics_TextShutdown();
    Texture_FreeAll();
}
BENCHMARK(BM_StringWidthLine)->Unit(benchmark::kMicrosecond);

} // namespace
