// The built-in mixer: one 1024-frame block of 32 or 128 playing 16-bit sources (mono
// and stereo, mixed pitches, a gain change every block so every slot ramps) mixed into
// float stereo and advanced. "share_of_block" is the time against the block's own
// length at 48000 Hz (21.3 ms).
#include "Files/Sound/DURavoRO/AL.h"
#include "Files/Sound/DURavoRO/ALCdevice.h"
#include "Files/Sound/DURavoRO/ALu.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <vector>

namespace {
constexpr uint32_t kBlock = 1024;

void BM_MixBlock(benchmark::State& state)
{
    const int count = int(state.range(0));
    ALCdevice_null device; // no thread: the benchmark mixes itself
    device.format = AL_FORMAT_STEREO_FLOAT32;
    ALu_InitPanning(&device);
    CALContext* context = alcCreateContext(&device, nullptr);
    alcMakeContextCurrent(context);

    // A second of noise at 44100 Hz, mono and stereo.
    std::vector<int16_t> noise(2 * 44100);
    uint32_t seed = 12345;
    for (int16_t& s : noise) {
        seed = seed * 1664525u + 1013904223u;
        s = int16_t(seed >> 16);
    }
    uint32_t buffers[2];
    alGenBuffers(2, buffers);
    alBufferData(buffers[0], AL_FORMAT_MONO16, noise.data(), int32_t(noise.size() * 2), 44100);
    alBufferData(buffers[1], AL_FORMAT_STEREO16, noise.data(), int32_t(noise.size() * 2), 44100);

    std::vector<uint32_t> sources(static_cast<size_t>(count));
    alGenSources(count, sources.data());
    for (int i = 0; i < count; i++) {
        uint32_t s = sources[size_t(i)];
        alSourcei(s, AL_BUFFER, int32_t(buffers[i % 5 == 0 ? 1 : 0]));
        alSourcei(s, AL_LOOPING, 1);
        alSourcef(s, AL_PITCH, 0.5f + float(i % 7) * 0.25f);
        alSource3f(s, AL_POSITION, float(i % 11) - 5.0f, 0.0f, float(i % 3));
        alSourcePlay(s);
    }
    std::vector<float> out(kBlock * 2);
    uint64_t block = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < count; i++)
            alSourcef(sources[size_t(i)], AL_GAIN, 0.5f + 0.4f * float((block + uint64_t(i)) % 2));
        ALu_Mix(&device, out.data(), kBlock);
        ALu_Advance(&device, kBlock);
        benchmark::DoNotOptimize(out.data());
        block++;
    }
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["share_of_block"] = spent.count() / (double(state.iterations()) * kBlock / 48000.0);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
}
} // namespace

BENCHMARK(BM_MixBlock)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);
