// draw_text of one 1,000-character line in the built-in font, beside 1,000 page-entry
// quads drawn directly (TexturePage_DrawSimple) in the same run: per glyph the text should
// stay within 1.5 times a direct quad. string_width of the same line.
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/TexturedQuad.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Runner/GameFile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kGlyphs = 1000;

std::string Line()
{
    std::string line;
    for (int i = 0; i < kGlyphs; i++) line += char('!' + i % 90);
    return line;
}

void BM_DrawTextLine(benchmark::State& state)
{
    g_GPUState.Reset();
    g_Version2 = true;
    const std::string line = Line();
    for (auto _ : state) {
        Graphics_DrawText(0, 0, line.c_str(), -1, -1);
        Graphics_FlushBatch();
        VertexBuilder_StartFrame();
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
    Graphics_TextShutdown();
    VertexBuilder_Shutdown();
    Texture_FreeAll();
}
BENCHMARK(BM_DrawTextLine)->Unit(benchmark::kMicrosecond);

void BM_PageQuadsSimple(benchmark::State& state)
{
    g_GPUState.Reset();
    const int32_t page = Texture_CreateEmpty(256, 128, false, false, 0);
    const CTexturePageEntry entry = {16, 16, 10, 19, 0, 0, 10, 19, 10, 19, int16_t(page)};
    for (auto _ : state) {
        for (int quad = 0; quad < kGlyphs; quad++) TexturePage_DrawSimple(&entry, float(quad) * 8, 0);
        Graphics_FlushBatch();
        VertexBuilder_StartFrame();
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
    VertexBuilder_Shutdown();
    Texture_FreeAll();
}
BENCHMARK(BM_PageQuadsSimple)->Unit(benchmark::kMicrosecond);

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
