// Output devices: the silent device on an injected clock, the fall-back when the host
// output cannot open (or an error was left pending), the playback device over a host
// output that the test drives, and the default context.
#include "Files/Sound/DURavoRO/ALCdevice.h"

#include "Files/Base/Clock.h"
#include "Files/Debug/Console.h"
#include "Files/Sound/DURavoRO/AL.h"
#include "Files/Sound/DURavoRO/ALInternal.h"
#include "Files/Sound/DURavoRO/ALu.h"
#include "Host/Audio/Audio.h"
#include "support/DsValues.h"
#include "support/PlayTone.h"
#include "support/SteppedClock.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace alc_device_test {
// Opens devices through alcOpenDevice and checks what they mix, on a clock that the test moves by
// hand. The Devices fixture installs that clock before a test and takes it away afterwards.
// FakeOutput stands in for the host: its static members carry the wanted format in and the open,
// start and stop counts out, because the device layer creates the object itself. Silent devices
// mix on their own thread as the clock advances, while playback devices mix only when Render calls
// the callback they registered.
const char kFallback[] = "Could not initialize audio output device.  Falling back to use dummy output.\n";

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// A host output that always opens, in the format the test chooses; the test calls its
// render callback itself.
class FakeOutput final : public Host::IAudioOutput {
public:
    ~FakeOutput() override
    {
        // Cleared only if this is still the newest output, so destroying an older one cannot lose
        // track of a newer one. Tests read a null pointer here as proof that the output was
        // destroyed.
        if (last == this) last = nullptr;
    }
    const char* Name() const override { return "fake"; }
    // The format is copied out at this moment, so a test has to set it before calling
    // alcOpenDevice. The error string stays untouched because opening cannot fail here.
    bool Open(Host::AudioRender render, void* user, Host::AudioFormat* out, std::string*) override
    {
        m_render = render;
        m_user = user;
        *out = format;
        last = this;
        opened++;
        return true;
    }
    void Start() override { started++; }
    void Stop() override { stopped++; }

    // T has to match the sample type of the chosen format, as the callback gets only a raw pointer
    // and a frame count. Filling with 99 first makes a callback that writes nothing fail a silence
    // check: 16 frames of six channels are 96 samples that must all be overwritten with 0.
    template <typename T> std::vector<T> Render(uint32_t frames)
    {
        std::vector<T> out(size_t(frames) * size_t(format.channels), T(99));
        m_render(m_user, out.data(), frames);
        return out;
    }

    static inline Host::AudioFormat format;
    static inline FakeOutput* last = nullptr;
    static inline int opened = 0, started = 0, stopped = 0;

private:
    Host::AudioRender m_render = nullptr;
    void* m_user = nullptr;
};

// Ownership of the new output passes to whoever calls the factory, so the tests never delete it.
const Host::AudioBackEnd kFake[] = {{"fake", false, [] { return static_cast<Host::IAudioOutput*>(new FakeOutput()); }}};

class Devices : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host::System_SetClockBackEnd(&clock);
        // Reading the error clears it. One left over from an earlier test would make alcOpenDevice
        // choose the silent device, as StaleErrorSelectsTheSilentDevice shows.
        alGetError();
        g_LastMixTime = 0;
        FakeOutput::format = {48000, 2, 32, true};
        FakeOutput::opened = FakeOutput::started = FakeOutput::stopped = 0;
    }
    void TearDown() override
    {
        Host::AudioOutput_SetBackEnds(nullptr, 0);
        // Released before it is uninstalled, so that a thread still sleeping on it can go on. The
        // clock is a member of the fixture and is destroyed soon after, so the host must not keep
        // its address.
        clock.Release();
        Host::System_SetClockBackEnd(nullptr);
    }
    // The device thread must be free to see its stop request before a close.
    void Close(ALCdevice_struct* device, CALContext* context)
    {
        clock.Release();
        // The context stops being current before it is destroyed, and the device closes last, once
        // nothing uses it.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        EXPECT_TRUE(alcCloseDevice(device));
    }

    SteppedClock clock;
};

TEST_F(Devices, SilentDeviceStopsAOneSecondBufferAfterThirtyBlocks)
{
    CapturedConsole console(OutputConsole);
    ALCdevice_struct* device = alcOpenDevice(nullptr); // headless: the host has no output
    ASSERT_NE(dynamic_cast<ALCdevice_null*>(device), nullptr);
    EXPECT_EQ(Count(console.text, kFallback), 1u);
    EXPECT_EQ(device->format, AL_FORMAT_STEREO16);
    // 1600 frames at 48000 Hz last 33,333 microseconds in whole numbers, so one second of sound is
    // exactly 30 blocks.
    EXPECT_EQ(device->updateSize, 1600u);
    CALContext* context = alcCreateContext(device, nullptr);
    alcMakeContextCurrent(context);

    // Static, so the samples outlive every block mixed from them. The 96000 passed below is their
    // size in bytes, two for each sample.
    static const std::vector<int16_t> second(48000, 1000);
    uint32_t buffer = 0, source = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, second.data(), 96000, 48000);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, int32_t(buffer));
    // alSourcePlay stamps the source with g_AudioTickTime, so that word is brought up to the
    // stepped clock first.
    g_AudioTickTime = Clock_GetMicroseconds();
    alSourcePlay(source);

    int32_t state = 0, offset = 0;
    clock.RunUntil(999000); // 29 blocks owed: the 30th falls due at 999,990 us
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    EXPECT_EQ(state, AL_PLAYING);
    EXPECT_EQ(offset, 29 * 1600);
    // The thread wakes once a block, not once a millisecond.
    EXPECT_LE(clock.Sleeps(), 30);
    // This passes 999,990, so the thirtieth block is mixed and takes the last of the 48000 frames.
    clock.RunUntil(1000000);
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);

    Close(device, context);
    EXPECT_EQ(clock.Sleepers(), 0); // the thread has ended
    EXPECT_EQ(Count(console.text, kFallback), 1u);
}

TEST_F(Devices, StaleErrorSelectsTheSilentDevice)
{
    Host::AudioOutput_SetBackEnds(kFake, 1);
    CapturedConsole console(OutputConsole);

    ALCdevice_struct* playback = alcOpenDevice(nullptr);
    ASSERT_NE(dynamic_cast<ALCdevice_wasapi*>(playback), nullptr);
    EXPECT_EQ(console.text, "");
    EXPECT_EQ(FakeOutput::started, 1);
    EXPECT_TRUE(alcCloseDevice(playback));
    EXPECT_EQ(FakeOutput::last, nullptr); // closed with the device
    // At least one stop is required; the exact number is left open.
    EXPECT_GE(FakeOutput::stopped, 1);

    // The first device is closed by now, so this context is created without one. It serves to be
    // current while the bad listener attribute sets the error.
    alcMakeContextCurrent(alcCreateContext(nullptr, nullptr));
    alListenerf(0x1234, 0); // left pending
    CALContext* context = alcGetCurrentContext();
    ALCdevice_struct* silent = alcOpenDevice(nullptr);
    EXPECT_NE(dynamic_cast<ALCdevice_null*>(silent), nullptr);
    EXPECT_EQ(Count(console.text, kFallback), 1u);
    // One opening for each alcOpenDevice call: the second host output did open before the pending
    // error turned the choice to the silent device.
    EXPECT_EQ(FakeOutput::opened, 2);
    EXPECT_EQ(FakeOutput::last, nullptr); // the opened output went with the refused device
    // Opening the device has used up the pending error, so it does not show up in a later call.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    Close(silent, context);
}

TEST_F(Devices, PlaybackDeviceTakesTheHostFormatAndMixesIntoIt)
{
    // Layouts with a matching mixer format map straight to it. Three channels have no match and
    // drop to mono at the same depth, while 24-bit integer stereo is mixed as float.
    struct Case {
        Host::AudioFormat mix;
        int32_t format;
    } cases[] = {
        {{48000, 2, 32, true}, AL_FORMAT_STEREO_FLOAT32},
        {{44100, 6, 16, false}, AL_FORMAT_51CHN16},
        {{48000, 1, 8, false}, AL_FORMAT_MONO8},
        {{48000, 4, 32, true}, AL_FORMAT_QUAD32},
        {{48000, 3, 16, false}, AL_FORMAT_MONO16},
        {{48000, 2, 24, false}, AL_FORMAT_STEREO_FLOAT32},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ALC_FormatForMix(c.mix.isFloat, c.mix.bitsPerSample, c.mix.channels), c.format);
    }
    EXPECT_EQ(ALC_FormatForMix(false, 8, 7), AL_FORMAT_61CHN8);
    EXPECT_EQ(ALC_FormatForMix(true, 32, 8), AL_FORMAT_71CHN32);

    // 16-bit 5.1: a constant at the listener gives each speaker its ambient share and
    // the low-frequency channel the whole gain.
    Host::AudioOutput_SetBackEnds(kFake, 1);
    FakeOutput::format = {44100, 6, 16, false};
    ALCdevice_struct* device = alcOpenDevice(nullptr);
    ASSERT_NE(FakeOutput::last, nullptr);
    EXPECT_EQ(device->format, AL_FORMAT_51CHN16);
    EXPECT_EQ(device->channelCount, 6);
    EXPECT_EQ(device->frequency, 44100u);
    CALContext* context = alcCreateContext(device, nullptr);

    std::vector<int16_t> silence = FakeOutput::last->Render<int16_t>(16); // no context yet
    for (int16_t v : silence) ASSERT_EQ(v, 0);

    alcMakeContextCurrent(context);
    // 16384 is half of full scale. The source rate equals the device rate, so each output frame
    // uses up one source frame, and 4410 frames last far beyond the 40 rendered here.
    static const std::vector<int16_t> half(4410, 16384);
    const uint32_t source = PlayMono16(half, 44100);
    std::vector<int16_t> out = FakeOutput::last->Render<int16_t>(32);
    // 0.5 / sqrt(6) * 32768 is 6688.7, and the cast cuts it to 6688. The samples are interleaved,
    // so index 3 of each group of six is the low-frequency channel, at 0.5 * 32768 = 16384.
    int16_t speaker = int16_t(0.5f * (1.0f / float(std::sqrt(6.0))) * 32768.0f);
    for (size_t i = 0; i < out.size(); i++) ASSERT_EQ(out[i], i % 6 == 3 ? 16384 : speaker) << i;
    int32_t offset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    EXPECT_EQ(offset, 32);

    // Once playback stops the callback writes silence and nothing advances.
    device->StopPlayback();
    for (int16_t v : FakeOutput::last->Render<int16_t>(8)) ASSERT_EQ(v, 0);
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    EXPECT_EQ(offset, 32);
    Close(device, context);
}

TEST_F(Devices, DefaultContextOpensOnceAndClosesOnce)
{
    int argc = 1;
    char name[] = "quorvane";
    char* argv[] = {name, nullptr};
    // The two arguments go together: a count without its vector is refused, while both null or
    // both given are accepted.
    EXPECT_FALSE(alOpenDefaultContext(&argc, nullptr));
    EXPECT_FALSE(alCloseDefaultContext());
    ASSERT_TRUE(alOpenDefaultContext(nullptr, nullptr));
    // Refused because a default context is already open, even though these arguments are valid.
    EXPECT_FALSE(alOpenDefaultContext(&argc, argv));
    CALContext* context = alcGetCurrentContext();
    ASSERT_NE(context, nullptr);
    EXPECT_NE(dynamic_cast<ALCdevice_null*>(alcGetContextsDevice(context)), nullptr);
    // This test closes the device without the Close helper, so it has to free the device thread
    // itself.
    clock.Release();
    EXPECT_TRUE(alCloseDefaultContext());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    EXPECT_FALSE(alCloseDefaultContext());
    // Closing leaves no state that blocks another opening, and the clock released above stays free
    // for this second device.
    EXPECT_TRUE(alOpenDefaultContext(&argc, argv));
    EXPECT_TRUE(alCloseDefaultContext());
}

}  // namespace alc_device_test
