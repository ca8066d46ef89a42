// A frame of 10,000 textured quads in 100 batches with a blend change between batches,
// drawn through the renderer and the GL ES device, against a bare GL ES loop that
// draws the same vertices with the same calls' worth of state in the same context.
// Each frame ends by reading one pixel back, so the GPU's work is counted. The device
// path should stay within 1.5 times the bare loop's time. On a busy machine compare
// medians of interleaved runs:
//   scripts/bench --benchmark_filter='(Device|BareGl)Quads' --benchmark_repetitions=10 \
//     --benchmark_enable_random_interleaving=true
// BM_TiledFramesSameRun: an 8 x 8 frame tiled over a 160 x 284 screen, as one quad and
// tile by tile, in turns within one run (SameRun.h).
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/TexturedQuad.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Sprite/Sprite.h"
#include "Host/Gpu/Gpu.h"
#include "Platform/MemoryManager.h"
#include "bench/BenchQuads.h"
#include "bench/SameRun.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kSide = 256;
constexpr int kBatches = 100;
constexpr int kQuadsPerBatch = 100;
constexpr int kQuads = kBatches * kQuadsPerBatch;

// An 8 x 8 half-transparent quad at a place that moves with its number.
void WriteQuad(BenchVertex* out, int quad)
{
    BenchQuads_WriteSquare(out, float(quad % 32) * 8, float(quad / 32 % 32) * 8, 8, 0x80FFFFFF);
}

std::vector<uint8_t> PagePixels()
{
    std::vector<uint8_t> pixels(64 * 64 * 4);
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = uint8_t(i * 7);
    return pixels;
}

// Graphics on the GL ES device for the benchmark's length; false (and the benchmark
// skipped) where it cannot start.
bool StartGraphics(benchmark::State& state, int32_t width = kSide, int32_t height = kSide)
{
    if (!GR_D3D_Init(nullptr, width, height, 0) || std::strcmp(Host::Gpu_Host()->Name(), "gles") != 0) {
        state.SkipWithError("GL ES through EGL is not available");
        return false;
    }
    return true;
}

void StopGraphics()
{
    Texture_FreeAll();
    Graphics_Shutdown();
    g_GraphicsState = GraphicsState();
    g_GPUState.Reset();
}

void BM_DeviceQuads(benchmark::State& state)
{
    if (!StartGraphics(state)) return;
    const std::vector<uint8_t> pixels = PagePixels();
    D3DTextureInfo info;
    CD3DTexture* page = D3DTexture_CreateFromRGBA(pixels.data(), 64, 64, &info);
    for (auto _ : state) {
        Graphics_StartFrame();
        for (int batch = 0; batch < kBatches; batch++) {
            Graphics_SetBlendMode(batch % 2 ? 1 : 0); // additive, then normal
            for (int quad = 0; quad < kQuadsPerBatch; quad++)
                WriteQuad(reinterpret_cast<BenchVertex*>(
                              Graphics_AllocVertices(PR_TRIANGLELIST, page, VERTEX_FORMAT_TEXTURED, 6)),
                          batch * kQuadsPerBatch + quad);
        }
        Graphics_EndFrame(false);
        Memory_Free(Graphics_ReadScreenPixels(0, 0, 1, 1));
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
    D3DTexture_Free(page);
    StopGraphics();
}
BENCHMARK(BM_DeviceQuads)->Unit(benchmark::kMicrosecond);

GLuint Compile(GLenum kind, const char* text)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// The same frame in plain GL ES 3: one program with a matrix and a sampler, one
// streamed vertex buffer, one draw per batch after its blend function.
void BM_BareGlQuads(benchmark::State& state)
{
    if (!StartGraphics(state)) return;
    const GLuint program = glCreateProgram();
    const GLuint vs = Compile(GL_VERTEX_SHADER, R"(#version 300 es
uniform mat4 transform;
layout(location = 0) in vec2 uv;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec3 position;
out vec4 v_colour;
out vec2 v_uv;
void main() { v_colour = colour; v_uv = uv; gl_Position = vec4(position, 1.0) * transform; })");
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, R"(#version 300 es
precision mediump float;
uniform sampler2D page;
in vec4 v_colour;
in vec2 v_uv;
out vec4 colour;
void main() { colour = v_colour * texture(page, v_uv); })");
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glUseProgram(program);
    // Room pixels to clip space, rows counted from the top.
    const float transform[16] = {2.0f / kSide, 0, 0, -1, 0, -2.0f / kSide, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "transform"), 1, GL_FALSE, transform);
    glUniform1i(glGetUniformLocation(program, "page"), 0);

    GLuint target = 0, framebuffer = 0, page = 0, buffer = 0, vertexArray = 0;
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kSide, kSide);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    glViewport(0, 0, kSide, kSide);
    const std::vector<uint8_t> pixels = PagePixels();
    glGenTextures(1, &page);
    glBindTexture(GL_TEXTURE_2D, page);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 64, 64);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizeiptr frameBytes = GLsizeiptr(kQuads) * 6 * GLsizeiptr(sizeof(BenchVertex));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(BenchVertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(BenchVertex), reinterpret_cast<void*>(8));
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(BenchVertex), reinterpret_cast<void*>(12));
    for (GLuint i = 0; i < 3; i++) glEnableVertexAttribArray(i);
    glEnable(GL_BLEND);

    std::vector<BenchVertex> vertices(size_t(kQuadsPerBatch) * 6);
    uint8_t pixel[4];
    for (auto _ : state) {
        glBufferData(GL_ARRAY_BUFFER, frameBytes, nullptr, GL_STREAM_DRAW);
        for (int batch = 0; batch < kBatches; batch++) {
            if (batch % 2) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_SRC_ALPHA, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            for (int quad = 0; quad < kQuadsPerBatch; quad++)
                WriteQuad(&vertices[size_t(quad) * 6], batch * kQuadsPerBatch + quad);
            const GLintptr offset = GLintptr(batch) * kQuadsPerBatch * 6 * GLintptr(sizeof(BenchVertex));
            glBufferSubData(GL_ARRAY_BUFFER, offset, GLsizeiptr(vertices.size() * sizeof(BenchVertex)), vertices.data());
            glDrawArrays(GL_TRIANGLES, batch * kQuadsPerBatch * 6, kQuadsPerBatch * 6);
        }
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        benchmark::DoNotOptimize(pixel);
    }
    state.SetItemsProcessed(state.iterations() * kQuads);

    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteTextures(1, &page);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
    glDeleteProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    // The device's record of what GL holds is stale now: it is made afresh.
    StopGraphics();
}
BENCHMARK(BM_BareGlQuads)->Unit(benchmark::kMicrosecond);

// The game's veils: a dither frame whose texels are clear or opaque, tiled over the
// whole screen, point-sampled; each turn draws a frame's worth and reads a pixel back.
void BM_TiledFramesSameRun(benchmark::State& state)
{
    constexpr int32_t kWidth = 160, kHeight = 284, kFrame = 8, kRounds = 15, kFrames = 20;
    if (!StartGraphics(state, kWidth, kHeight)) return;
    std::vector<uint8_t> rgba(size_t(kFrame) * kFrame * 4, 0);
    for (size_t texel = 0; texel < size_t(kFrame) * kFrame; texel++)
        if ((texel + texel / kFrame) % 2) rgba[texel * 4 + 3] = 255;
    CSprite sprite;
    sprite.LoadFromPixels(rgba.data(), kFrame, kFrame, 1, false, false, false, 0, 0, true);
    Graphics_SetInterpolation(false);
    auto turn = [&](bool oneQuad) {
        Texture_SetTilesAsOneQuad(oneQuad);
        for (int32_t frame = 0; frame < kFrames; frame++) {
            Graphics_StartFrame();
            Graphics_Clear(0xFF804020);
            sprite.DrawTiled(0, 0, 0, 1, 1, true, true, 0, 0, kWidth, kHeight, 0xFFFFFF, 1);
            Graphics_EndFrame(false);
            Memory_Free(Graphics_ReadScreenPixels(0, 0, 1, 1));
        }
    };
    turn(false); // the page is made on its first draw
    SameRunFastest fastest;
    for (auto _ : state) fastest = SameRun_Fastest(kRounds, [&] { turn(true); }, [&] { turn(false); });
    SameRun_Count(state, fastest, "one_quad_us", "tile_by_tile_us", 1e-3 / kFrames);
    Texture_SetTilesAsOneQuad(true);
    StopGraphics();
}
BENCHMARK(BM_TiledFramesSameRun)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
