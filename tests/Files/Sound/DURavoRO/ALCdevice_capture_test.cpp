// The capture device: its ring buffer, the conversion of packets to 16-bit mono at
// 16000 Hz, the endpoint list and opening by name, and the recording thread on a
// capture back end the test drives, in lockstep with the test clock.
#include "Files/Sound/DURavoRO/ALCdevice.h"

#include "Files/Base/Clock.h"
#include "Files/Debug/Console.h"
#include "Files/Sound/DURavoRO/AL.h"
#include "Files/Sound/DURavoRO/RingBuffer.h"
#include "support/CapturedConsole.h"
#include "support/SteppedClock.h"
#include "tests/Files/Sound/DURavoRO/FakeCapture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

namespace {

TEST(CaptureRingBuffer, HoldsOneByteLessThanItsCapacityAndWraps)
{
    RingBuffer ring(64000);
    std::vector<uint8_t> bytes(70000);
    std::iota(bytes.begin(), bytes.end(), uint8_t(0));
    EXPECT_EQ(ring.Write(bytes.data(), 70000), 63999u) << "what does not fit is dropped";
    EXPECT_EQ(ring.Available(), 63999u);
    EXPECT_EQ(ring.Write(bytes.data(), 10), 0u) << "nothing is overwritten";

    std::vector<uint8_t> out(64000, 0xEE);
    EXPECT_EQ(ring.Read(out.data(), 60000), 60000u);
    EXPECT_EQ(out[59999], uint8_t(59999));
    // Written across the end of the storage, read back in order.
    const uint8_t more[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(ring.Write(more, 5), 5u);
    out.assign(64000, 0xEE);
    EXPECT_EQ(ring.Read(out.data(), 64000), 3999u + 5u);
    EXPECT_EQ(out[3998], uint8_t(63998));
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 3999, out.begin() + 4004), std::vector<uint8_t>(more, more + 5));
    EXPECT_EQ(out[4004], 0xEE) << "the destination keeps what was not read";
    EXPECT_EQ(ring.Available(), 0u);

    RingBuffer samples(7);
    EXPECT_EQ(samples.Write(bytes.data(), 10, 2), 6u) << "whole units only";
}

TEST(CaptureConversion, FormatsTheDeviceTakes)
{
    std::vector<int16_t> out(2048, 7);
    // 48000 Hz float mono: every third frame; the one taken from frame 477 ends the
    // packet uncounted.
    std::vector<float> mono(480);
    for (size_t i = 0; i < mono.size(); i++) mono[i] = float(i) / 1000.0f;
    ASSERT_EQ(ALC_ConvertCapture(mono.data(), 480, 1, 32, 48000, out.data()), 159);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], int16_t(0.003f * 32767.0f));
    EXPECT_EQ(out[158], int16_t(0.474f * 32767.0f));

    // 44100 Hz float stereo: the average of left and right.
    std::vector<float> stereo = {0.5f, -0.25f, 1.0f, 1.0f, 0.0f, 0.0f};
    ASSERT_EQ(ALC_ConvertCapture(stereo.data(), 3, 2, 32, 44100, out.data()), 1);
    EXPECT_EQ(out[0], int16_t((0.5f * 32767.0f + -0.25f * 32767.0f) * 0.5f));

    // 16-bit mono is taken as it is, whatever its rate.
    const std::vector<int16_t> pcm = {1, -2, 3, 32767};
    EXPECT_EQ(ALC_ConvertCapture(pcm.data(), 4, 1, 16, 16000, out.data()), 4);
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 4), pcm);

    // Floats past full scale stop at its ends instead of wrapping round.
    const std::vector<float> loud = {1.5f, -2.0f, 0.0f};
    ASSERT_EQ(ALC_ConvertCapture(loud.data(), 3, 1, 32, 16000, out.data()), 2);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);

    EXPECT_EQ(ALC_ConvertCapture(pcm.data(), 2, 2, 16, 16000, out.data()), -1);
    EXPECT_EQ(ALC_ConvertCapture(mono.data(), 0, 1, 32, 48000, out.data()), 0);
}

class CaptureDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host::System_SetClockBackEnd(&clock);
        Clock_Init();
    }
    void TearDown() override
    {
        clock.Release();
        if (device) alcCaptureCloseDevice(device);
        Host::System_SetClockBackEnd(nullptr);
    }

    // The recording thread takes what waits and sleeps again.
    void Round() { ASSERT_TRUE(clock.RunUntil(clock.NowMicroseconds() + 1000)); }

    int32_t Available()
    {
        int32_t samples = -1;
        alcGetIntegerv(device, ALC_CAPTURE_SAMPLES, 1, &samples);
        return samples;
    }

    std::vector<int16_t> Take(int32_t samples)
    {
        std::vector<int16_t> out(size_t(samples), 0x5555);
        alcCaptureSamples(device, out.data(), samples);
        return out;
    }

    SteppedClock clock;
    FakeCapture capture;
    ALCdevice_struct* device = nullptr;
};

TEST_F(CaptureDevice, EachNameOpensItsOwnEndpoint)
{
    // A name is looked up in the list the last listing made, not among the endpoints.
    alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    capture.names = {"Mic A", "", "Mic C"};
    CapturedConsole log(DebugConsole);
    EXPECT_EQ(alcCaptureOpenDevice("Mic A", 16000, AL_FORMAT_MONO16, 32000), nullptr);
    EXPECT_EQ(log.text, "could not find device Mic A\n");

    const char* list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    EXPECT_EQ(std::string(list, 13), std::string("Mic A\0Mic C\0\0", 13));
    // An endpoint that cannot open gives no device; the endpoint without a name is left
    // out of the list, and the one after it keeps its own index.
    capture.failing = {0};
    log.text.clear();
    EXPECT_EQ(alcCaptureOpenDevice("Mic A", 16000, AL_FORMAT_MONO16, 32000), nullptr);
    EXPECT_EQ(log.text, "capture device 0 cannot open: busy\n");
    device = alcCaptureOpenDevice("Mic C", 16000, AL_FORMAT_MONO16, 32000);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(capture.opened, (std::vector<int32_t>{0, 2}));
}

TEST_F(CaptureDevice, RecordsSilenceUntilStartedAndStopsAtTheRingsEnd)
{
    capture.names = {"Mic"};
    alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    device = alcCaptureOpenDevice("Mic", 16000, AL_FORMAT_MONO16, 32000);
    ASSERT_NE(device, nullptr);
    capture.Push(std::vector<int16_t>(100, 1000));
    Round();
    EXPECT_EQ(Take(100), std::vector<int16_t>(100, 0)) << "not recording: silence";

    alcCaptureStart(device);
    capture.Push(std::vector<int16_t>(40, 1000));
    Round();
    ASSERT_EQ(Available(), 40);
    std::vector<int16_t> taken = Take(100);
    EXPECT_EQ(std::vector<int16_t>(taken.begin(), taken.begin() + 40), std::vector<int16_t>(40, 1000));
    EXPECT_EQ(taken[40], 0x5555) << "only what was there is copied";

    alcCaptureStop(device);
    capture.Push(std::vector<int16_t>(40000, 1000));
    Round();
    ASSERT_EQ(Available(), 31999) << "as many as 63,999 bytes hold";
    EXPECT_EQ(Take(31999), std::vector<int16_t>(31999, 0));
    // Only whole samples went in: what follows is not shifted by a byte left over.
    alcCaptureStart(device);
    capture.Push(std::vector<int16_t>(10, 1000));
    Round();
    ASSERT_EQ(Available(), 10);
    EXPECT_EQ(Take(10), std::vector<int16_t>(10, 1000));
}

TEST_F(CaptureDevice, APacketLargerThanTheBuffersIsTakenInPieces)
{
    capture.names = {"Mic"};
    capture.format = {48000, 2, 32, true};
    alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    device = alcCaptureOpenDevice("Mic", 16000, AL_FORMAT_MONO16, 32000);
    ASSERT_NE(device, nullptr);
    alcCaptureStart(device);
    // 6144 stereo frames in one packet: the packet buffer holds 1024 of them.
    std::vector<float> frames(2 * 6144);
    for (size_t i = 0; i < 6144; i++) frames[2 * i] = frames[2 * i + 1] = float(i % 1024) / 2048.0f;
    capture.Push(frames);
    Round();
    // Six pieces of 1024 frames, each 341 samples (the last of each uncounted).
    ASSERT_EQ(Available(), 6 * 341);
    std::vector<int16_t> taken = Take(6 * 341);
    EXPECT_EQ(taken[341], 0) << "each piece starts again at its first frame";
    EXPECT_EQ(taken[340], int16_t(float(1020) / 2048.0f * 32767.0f));
}

} // namespace
