// Host audio: the back-end choice, the null output, and SDL's output under its dummy
// driver, on its own and beneath the playback device, and under its disk driver in a
// headless run; capture on the null back end and through SDL's disk driver.
#include "Host/Audio/Audio.h"

#include "Files/Debug/Console.h"
#include "Files/Sound/DURavoRO/AL.h"
#include "Files/Sound/DURavoRO/ALCdevice.h"
#include "Host/Audio/Null/NullAudio.h"
#include "Host/Audio/Sdl/SdlAudio.h"
#include "support/DsValues.h"
#include "support/PlayTone.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Host;

namespace audio_test {
// SDL's dummy driver plays nothing but runs the callback on its own thread at the
// block's pace.
void UseDummyDriver() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

// A driver named for SDL would take the playback of the headless suites after these.
class HostAudio : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

struct Calls {
    std::mutex mutex;
    std::condition_variable arrived;
    int count = 0;
    uint32_t frames = 0;
};

void Count(void* user, void* out, uint32_t frames)
{
    auto* calls = static_cast<Calls*>(user);
    std::memset(out, 0, frames * 2 * sizeof(float));
    std::lock_guard<std::mutex> lock(calls->mutex);
    calls->count++;
    calls->frames = frames;
    calls->arrived.notify_all();
}

TEST_F(HostAudio, NullHasNoOutput)
{
    IAudioOutput* output = NullAudio_Create();
    AudioFormat format;
    std::string why;
    EXPECT_FALSE(output->Open(Count, nullptr, &format, &why));
    EXPECT_EQ(why, "no audio output");
    delete output;
}

TEST_F(HostAudio, HeadlessSkipsDeviceBackEndsAndEachFailureIsOneLine)
{
    static int created = 0;
    const AudioBackEnd list[] = {
        {"device", true, [] { created++; return SdlAudio_Create(); }},
        {"none", false, NullAudio_Create},
        {"none-again", false, NullAudio_Create},
    };
    CapturedConsole console(DebugConsole);
    AudioFormat format;
    EXPECT_EQ(AudioOutput_OpenFrom(list, 3, true, Count, nullptr, &format), nullptr);
    EXPECT_EQ(created, 0);
    EXPECT_EQ(console.text, "Audio back end none cannot start: no audio output\n"
                            "Audio back end none-again cannot start: no audio output\n");
}

TEST_F(HostAudio, SdlOpensStartsAndClosesUnderTheDummyDriver)
{
    UseDummyDriver();
    Calls calls;
    IAudioOutput* output = SdlAudio_Create();
    AudioFormat format;
    std::string why;
    ASSERT_TRUE(output->Open(Count, &calls, &format, &why)) << why;
    EXPECT_EQ(format.frequency, 48000u);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.bitsPerSample, 32);
    EXPECT_TRUE(format.isFloat);
    EXPECT_EQ(ALC_FormatForMix(format.isFloat, format.bitsPerSample, format.channels), AL_FORMAT_STEREO_FLOAT32);

    output->Start();
    {
        std::unique_lock<std::mutex> lock(calls.mutex);
        ASSERT_TRUE(calls.arrived.wait_for(lock, std::chrono::seconds(10), [&] { return calls.count > 0; }));
        EXPECT_GT(calls.frames, 0u);
    }
    output->Stop();
    int stopped;
    {
        std::lock_guard<std::mutex> lock(calls.mutex);
        stopped = calls.count;
    }
    delete output;
    EXPECT_EQ(calls.count, stopped); // no callback after the stop
}

TEST_F(HostAudio, PlaybackDeviceOverSdlAdvancesSourcesAndClosesWhilePlaying)
{
    UseDummyDriver();
    const AudioBackEnd sdl[] = {{"sdl", false, SdlAudio_Create}};
    AudioOutput_SetBackEnds(sdl, 1);
    ALCdevice_struct* device = alcOpenDevice(nullptr);
    AudioOutput_SetBackEnds(nullptr, 0);
    ASSERT_NE(dynamic_cast<ALCdevice_wasapi*>(device), nullptr);
    EXPECT_EQ(device->format, AL_FORMAT_STEREO_FLOAT32);
    EXPECT_EQ(device->channelCount, 2);

    CALContext* context = alcCreateContext(device, nullptr);
    alcMakeContextCurrent(context);
    static const std::vector<int16_t> samples(480000, 1000);
    const uint32_t source = PlayMono16(samples, 48000);
    // Wait for the callback thread's first blocks (an event, bounded in case it never comes).
    int32_t offset = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (offset == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
        alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    }
    EXPECT_GT(offset, 0);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    EXPECT_TRUE(alcCloseDevice(device));
}

TEST_F(HostAudio, AHeadlessRunPlaysOnTheDriverThatSdlAudiodriverNames)
{
    // The disk driver writes what the playback device mixes to a file, as a replay's sound.
    const std::string path = std::filesystem::temp_directory_path() / ("qv_played_" + std::to_string(getpid()));
    setenv("QUORVANE_HEADLESS", "1", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    ALCdevice_struct* device = alcOpenDevice(nullptr);
    ASSERT_NE(dynamic_cast<ALCdevice_wasapi*>(device), nullptr) << "the silent device instead of SDL's";
    CALContext* context = alcCreateContext(device, nullptr);
    alcMakeContextCurrent(context);
    static const std::vector<int16_t> samples(48000, 8000);
    PlayMono16(samples, 48000);
    // The file fills as SDL's thread writes the mixed blocks, read on as it grows (bounded
    // in case it never does).
    std::ifstream in;
    bool heard = false;
    float sample = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!heard && std::chrono::steady_clock::now() < deadline) {
        if (!in.is_open()) in.open(path, std::ios::binary);
        const std::streampos at = in.tellg();
        if (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
            heard = sample > 0.1f;
        } else {
            in.clear();
            if (at >= 0) in.seekg(at);
            std::this_thread::yield();
        }
    }
    EXPECT_TRUE(heard) << "the sound never reached " << path;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    EXPECT_TRUE(alcCloseDevice(device));
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    std::filesystem::remove(path);
}

TEST_F(HostAudio, NullHasNoCaptureEndpoint)
{
    std::vector<std::string> names = {"stale"};
    NullAudio_Capture()->list(&names);
    EXPECT_TRUE(names.empty());
    AudioFormat format;
    std::string why;
    EXPECT_EQ(NullAudio_Capture()->open(0, 16000, &format, &why), nullptr);
    EXPECT_EQ(why, "no capture endpoint");
}

TEST_F(HostAudio, SdlCapturesWhatItsDiskDriverReads)
{
    // SDL's disk driver records from a file of raw samples in the opened format.
    const std::string path = std::filesystem::temp_directory_path() / ("qv_capture_" + std::to_string(getpid()));
    const std::vector<int16_t> samples(1024, 1234);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * 2));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", path.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);

    std::vector<std::string> names;
    SdlAudio_Capture()->list(&names);
    ASSERT_EQ(names.size(), 1u);
    AudioFormat format;
    std::string why;
    IAudioCapture* capture = SdlAudio_Capture()->open(0, 16000, &format, &why);
    ASSERT_NE(capture, nullptr) << why;
    EXPECT_EQ(format.frequency, 16000u);
    EXPECT_EQ(format.channels, 1);
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_FALSE(format.isFloat);
    EXPECT_TRUE(capture->Start());
    // SDL's own thread queues what it reads (bounded in case it never does).
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (capture->PendingFrames() < 1024 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    std::vector<int16_t> read(1024, 0);
    EXPECT_EQ(capture->Read(read.data(), 1024), 1024u);
    EXPECT_EQ(read, samples);
    EXPECT_TRUE(capture->Stop());
    delete capture;
    EXPECT_EQ(SdlAudio_Capture()->open(1, 16000, &format, &why), nullptr) << "no second endpoint";
    unsetenv("SDL_DISKAUDIOFILEIN");
    unsetenv("SDL_DISKAUDIODELAY");
    std::filesystem::remove(path);
}

}  // namespace audio_test
