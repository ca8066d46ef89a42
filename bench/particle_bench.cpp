// 100,000 live particles a frame: one system's update (ageing, motion, colour and alpha
// blends, and a stream that replaces the thousand that die each step), and its drawing
// through the renderer on the GL ES device. The counter "ns_per_particle" is the time of
// one frame divided by the live particles (processor time for the update, clock time for
// the drawing); the update's target is under 10 ns, and falling particles' within 2x of
// the plain ones' (BM_ParticleGravityAgainstPlain, in turns within one run).
//   scripts/bench --benchmark_filter=Particle --benchmark_repetitions=3
#include "Files/Function/Random.h"
#include "Files/Graphics/BuiltinImages.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Particle/Particle.h"
#include "Host/Gpu/Gpu.h"
#include "Platform/MemoryManager.h"
#include "bench/SameRun.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int32_t kLife = 100;
constexpr int32_t kPerStep = 1000;
constexpr int32_t kSide = 256;

// A system at its steady 100,000 particles: each step a thousand die and a thousand come.
// With gravity every particle's motion turns each step, the slow path of the motion.
int32_t FilledSystem(bool gravity)
{
    Random_SetSeed(42);
    const int32_t system = Particle_CreateSystem(-1, true);
    const int32_t type = Particle_CreateType();
    Particle_TypeSetShape(type, 1);
    Particle_TypeSetLife(type, kLife, kLife);
    Particle_TypeSetSpeed(type, 0.5f, 2, -0.001f, 0);
    Particle_TypeSetDirection(type, 0, 360, 0, 0);
    Particle_TypeSetSize(type, 0.05f, 0.1f, 0.0005f, 0);
    Particle_TypeSetColor2(type, 0x40C0FF, 0x2020A0);
    Particle_TypeSetAlpha2(type, 1, 0);
    if (gravity) Particle_TypeSetGravity(type, 0.05f, 270);
    const int32_t emitter = Particle_CreateEmitter(system);
    Particle_EmitterRegion(system, emitter, 0, kSide, 0, kSide, 0, 0);
    Particle_EmitterStream(system, emitter, type, kPerStep);
    for (int32_t step = 0; step <= kLife; step++) Particle_UpdateSystem(system);
    return system;
}

void Report(benchmark::State& state, int32_t particles)
{
    state.SetItemsProcessed(state.iterations() * particles);
    state.counters["ns_per_particle"] = benchmark::Counter(double(state.iterations()) * particles * 1e-9,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ParticleUpdate(benchmark::State& state)
{
    Particle_Init();
    const int32_t system = FilledSystem(false);
    const int32_t particles = Particle_CountParticles(system);
    for (auto _ : state) Particle_UpdateSystem(system);
    if (Particle_CountParticles(system) != particles) state.SkipWithError("the system left its steady state");
    Report(state, particles);
    Particle_Init();
}
BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMicrosecond);

// Falling particles against the plain ones, a system of each updated in turns (SameRun.h).
void BM_ParticleGravityAgainstPlain(benchmark::State& state)
{
    constexpr int kRounds = 21;
    Particle_Init();
    const int32_t falling = FilledSystem(true), plain = FilledSystem(false);
    const int32_t particles = Particle_CountParticles(falling);
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(
            kRounds, [&] { Particle_UpdateSystem(falling); }, [&] { Particle_UpdateSystem(plain); });
        state.SetIterationTime(fastest.first * 1e-9);
    }
    if (Particle_CountParticles(falling) != particles || Particle_CountParticles(plain) != particles)
        state.SkipWithError("the systems left their steady state");
    SameRun_Count(state, fastest, "gravity_ns_per_particle", "plain_ns_per_particle", 1.0 / particles);
    Particle_Init();
}
BENCHMARK(BM_ParticleGravityAgainstPlain)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Each frame ends by reading one pixel back, so the GPU's work is counted.
void BM_ParticleDraw(benchmark::State& state)
{
    if (!GR_D3D_Init(nullptr, kSide, kSide, 0) || std::strcmp(Host::Gpu_Host()->Name(), "gles") != 0) {
        state.SkipWithError("GL ES through EGL is not available");
        return;
    }
    BuiltinImages_Register(g_BuiltinImageTable);
    Particle_InitTextures();
    Particle_Init();
    const int32_t system = FilledSystem(false);
    const int32_t particles = Particle_CountParticles(system);
    for (auto _ : state) {
        Graphics_StartFrame();
        Particle_DrawSystem(system);
        Graphics_EndFrame(false);
        Memory_Free(Graphics_ReadScreenPixels(0, 0, 1, 1));
    }
    Report(state, particles);
    Particle_Shutdown();
    Texture_FreeAll();
    Graphics_Shutdown();
    g_GraphicsState = GraphicsState();
    g_GPUState.Reset();
}
// The software renderer draws on threads of its own, so the frame is timed by the clock.
BENCHMARK(BM_ParticleDraw)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
