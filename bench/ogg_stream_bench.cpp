// Sixteen streamed stereo voices (ten seconds of 44100 Hz, looped) decoded and mixed on
// one core: each iteration mixes 16 ms at 48000 Hz into float stereo, then runs one
// round of each of the four decode threads' records here, as their threads would.
// "share_of_audio" is the time spent against the audio's own length.
#include "Files/Debug/Console.h"
#include "Files/Sound/Audio_OggInternal.h"
#include "Files/Sound/Audio_Records.h"
#include "Files/Sound/DURavoRO/AL.h"
#include "Files/Sound/DURavoRO/ALCdevice.h"
#include "Files/Sound/DURavoRO/ALu.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
constexpr int kThreads = 4;
constexpr int kVoices = 16;
constexpr uint32_t kFrames = 768; // one decode period at 48000 Hz

void BM_SixteenStreamedVoices(benchmark::State& state)
{
    std::ifstream in(std::string(QV_OGG_FIXTURES) + "/stereo_10s.ogg", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ALCdevice_null device; // no thread: the benchmark mixes itself
    device.format = AL_FORMAT_STEREO_FLOAT32;
    ALu_InitPanning(&device);
    CALContext* context = alcCreateContext(&device, nullptr);
    alcMakeContextCurrent(context);
    DummyConsole quiet;
    tagIConsole* debug = DebugConsole;
    DebugConsole = &quiet;

    CSoundAsset sound;
    sound.compressed = true;
    sound.compressedData = bytes.data();
    sound.compressedLength = uint32_t(bytes.size());
    uint32_t pool[kVoices];
    alGenSources(kVoices, pool);
    {
        COggThread threads[kThreads];
        for (int t = 0; t < kThreads; t++) threads[t].Setup(t, kThreads, kVoices / kThreads, pool, kVoices);
        for (int slot = 0; slot < kVoices; slot++)
            threads[slot % kThreads].PlayChannel(slot / kThreads, &sound, true, 0.0f, 1);
        for (COggThread& thread : threads) thread.Pass();

        std::vector<float> out(kFrames * 2);
        auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            ALu_Mix(&device, out.data(), kFrames);
            ALu_Advance(&device, kFrames);
            for (COggThread& thread : threads) thread.Pass();
            benchmark::DoNotOptimize(out.data());
        }
        std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.counters["share_of_audio"] = spent.count() / (double(state.iterations()) * kFrames / 48000.0);
    }
    DebugConsole = debug;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
}
} // namespace

BENCHMARK(BM_SixteenStreamedVoices)->Unit(benchmark::kMicrosecond);
