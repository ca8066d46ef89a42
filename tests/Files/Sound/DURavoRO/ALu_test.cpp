// Mixed samples block by block on the silent device, each expected value worked out
// here: gains, resampling, ramps, output formats, start offsets, queues and loops.
#include "Files/Sound/DURavoRO/ALu.h"

#include "Files/Debug/Console.h"
#include "MixerFixture.h"
#include "support/DsValues.h"

#include <cmath>
#include <cstdint>
#include <string>

using Mix = MixerTest;

namespace alu_test {
// The square root of one half: two slots at this gain together carry the power of the source, as
// 0.7071² + 0.7071² = 1.
constexpr float kHalf = 0.70710678f;

// Sample i holds i * step. The product is formed in 32 bits and then narrowed, so (frames - 1) *
// step has to fit 16 bits: 63 * 300 = 18900 does.
std::vector<int16_t> Ramp16(size_t frames, int16_t step)
{
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; i++) samples[i] = int16_t(int32_t(i) * step);
    return samples;
}

// 16384 / 32768 is 0.5, and each slot gets 0.7071 of it, about 0.3536. The second block shows that
// the level holds across a block boundary and that the position adds up, 2 * 256 = 512.
TEST_F(Mix, ConstantMonoAtTheListenerGivesHalfOfHalfPowerPerSlot)
{
    uint32_t s = SourceWith(Constant16(48000, 16384, 4800));
    alSourcePlay(s);
    for (int block = 0; block < 2; block++) {
        std::vector<float> out = Block(256);
        for (float v : out) ASSERT_NEAR(v, 0.5f * kHalf, 1e-6);
    }
    EXPECT_EQ(Record(s)->bufferPosition, 512u);
}

// At 24000 Hz on a 48000 Hz device the source moves half a sample per output frame, so even frames
// land on a sample and odd ones halfway to the next. Forty output frames use up twenty source
// frames.
TEST_F(Mix, HalfRateSourceAlternatesSampleAndMidpoint)
{
    std::vector<int16_t> samples = Ramp16(64, 300);
    // Breaks the straight ramp so that a wrong neighbour or weight shows: frame 9 is (1200 - 7000)
    // / 2 = -2900 and frame 11 is (-7000 + 1800) / 2 = -2600.
    samples[5] = -7000;
    uint32_t s = SourceWith(Buffer16(AL_FORMAT_MONO16, 24000, samples));
    alSourcei(s, AL_SOURCE_UNPANNED, 1);
    alSourcePlay(s);
    // One whole sample is 16384 units here, so half a sample is 8192.
    EXPECT_EQ(ALu_Step(Record(s), Record(s)->buffer, device), 8192u);
    std::vector<float> out = Block(40);
    for (size_t i = 0; i < 40; i++) {
        float a = samples[i / 2] / 32768.0f;
        float b = samples[i / 2 + 1] / 32768.0f;
        float expected = i % 2 ? 0.5f * a + 0.5f * b : a;
        ASSERT_FLOAT_EQ(out[2 * i], expected) << i;
        ASSERT_FLOAT_EQ(out[2 * i + 1], expected) << i;
    }
    EXPECT_EQ(Record(s)->bufferPosition, 20u);
}

// Bytes are unsigned around 128: 0 becomes -1, 255 becomes 127/128 and 128 becomes 0. Four frames
// at half speed read positions 0, 0.5, 1 and 1.5; even indexes of out are the left slot.
TEST_F(Mix, EightBitSamplesInterpolateToo)
{
    static const uint8_t samples[] = {0, 255, 128, 64};
    uint32_t s = SourceWith(BufferOf(AL_FORMAT_MONO8, 24000, samples, sizeof samples));
    alSourcei(s, AL_SOURCE_UNPANNED, 1);
    alSourcePlay(s);
    std::vector<float> out = Block(4);
    EXPECT_FLOAT_EQ(out[0], -1.0f);
    EXPECT_FLOAT_EQ(out[2], 0.5f * -1.0f + 0.5f * (127.0f / 128.0f));
    EXPECT_FLOAT_EQ(out[4], 127.0f / 128.0f);
    EXPECT_FLOAT_EQ(out[6], 0.5f * (127.0f / 128.0f));
}

// The sides differ in sign and size, so swapped or blended channels would fail: 8192 / 32768 =
// 0.25 and -16384 / 32768 = -0.5.
TEST_F(Mix, StereoSourceKeepsItsSides)
{
    std::vector<int16_t> lr;
    for (int i = 0; i < 100; i++) lr.insert(lr.end(), {8192, -16384});
    uint32_t s = SourceWith(Buffer16(AL_FORMAT_STEREO16, 48000, lr));
    alSourcei(s, AL_SOURCE_UNPANNED, 1);
    alSourcePlay(s);
    std::vector<float> out = Block(16);
    for (int i = 0; i < 16; i++) {
        ASSERT_FLOAT_EQ(out[2 * i], 0.25f);
        ASSERT_FLOAT_EQ(out[2 * i + 1], -0.5f);
    }
}

// The block after the change starts at the old gain and loses a hundredth per frame: frame 50 is
// at half, frame 99 still has one percent, and exact zero comes with the first frame of the block
// after.
TEST_F(Mix, GainChangeRampsLinearlyOverTheNextBlock)
{
    uint32_t s = SourceWith(Constant16(48000, 16384, 48000));
    alSourcePlay(s);
    Block(100);
    alSourcef(s, AL_GAIN, 0.0f);
    std::vector<float> out = Block(100);
    for (int k = 0; k < 100; k++) {
        float expected = 0.5f * kHalf * (1.0f - float(k) / 100.0f);
        ASSERT_NEAR(out[2 * k], expected, 2e-6) << k;
        ASSERT_NEAR(out[2 * k + 1], expected, 2e-6) << k;
    }
    for (float v : Block(100)) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(State(s), AL_PLAYING); // silent, still advancing
    EXPECT_EQ(Record(s)->bufferPosition, 300u);
}

TEST_F(Mix, OutputFormats)
{
    static const float samples[] = {1.5f, -1.5f, 0.25f, -0.25f, 0.0f};
    struct Case {
        int32_t format;
        std::vector<double> expected; // per frame, both slots alike
    } cases[] = {
        {AL_FORMAT_STEREO_FLOAT32, {1.5, -1.5, 0.25, -0.25, 0}},
        {AL_FORMAT_STEREO16, {32767, -32768, 8192, -8192, 0}},
        {AL_FORMAT_STEREO8, {255, 0, 160, 96, 128}}, // unsigned, 128 is silence
    };
    uint32_t s = SourceWith(BufferOf(AL_FORMAT_MONO_FLOAT32, 48000, samples, sizeof samples));
    alSourcei(s, AL_SOURCE_UNPANNED, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        device->format = c.format;
        // Run again after each format change, in the same order as the fixture's set-up.
        ALu_InitPanning(device);
        alSourcePlay(s);
        uint8_t out[5 * 2 * 4];
        // No expected value matches this fill in any of the three formats, so a sample left
        // unwritten cannot pass for silence.
        std::memset(out, 0xAB, sizeof out);
        ASSERT_TRUE(ALu_Mix(device, out, 5));
        for (size_t i = 0; i < 10; i++) {
            double v = c.format == AL_FORMAT_STEREO_FLOAT32 ? reinterpret_cast<float*>(out)[i]
                     : c.format == AL_FORMAT_STEREO16       ? reinterpret_cast<int16_t*>(out)[i]
                                                            : out[i];
            EXPECT_EQ(v, c.expected[i / 2]) << i;
        }
    }
}

// 5000 microseconds at 48000 Hz are 240 frames, so the sound waits out the first half of a 480
// frame block. Its position then counts only the 240 frames heard, and the next full block brings
// it to 720.
TEST_F(Mix, SoundPlayedDuringTheTickStartsWhereTheTickWas)
{
    Block(480); // stamps the last mix
    int64_t lastMix = Clock_GetMicroseconds();
    EXPECT_EQ(g_LastMixTime, lastMix);
    uint32_t s = SourceWith(Constant16(48000, 16384, 4800));
    alSourcei(s, AL_SOURCE_UNPANNED, 1);
    g_AudioTickTime = lastMix + 5000;
    alSourcePlay(s);
    std::vector<float> out = Block(480);
    for (size_t i = 0; i < 480; i++) ASSERT_EQ(out[2 * i], i < 240 ? 0.0f : 0.5f) << i;
    EXPECT_EQ(Record(s)->startOffset, 240u);
    EXPECT_EQ(Record(s)->bufferPosition, 240u); // advanced by what was heard
    out = Block(480);
    EXPECT_EQ(out[0], 0.5f);
    EXPECT_EQ(Record(s)->bufferPosition, 720u);

    // A stamp before the last mix, or a block or more after it, starts at once.
    for (int64_t offset : {-5000, 10000, 20000}) {
        // 10000 microseconds are exactly 480 frames, the whole block, which makes it the smallest
        // stamp tried that no longer delays the start.
        g_AudioTickTime = g_LastMixTime + offset;
        alSourcePlay(s);
        EXPECT_EQ(Block(480)[0], 0.5f) << offset;
    }
}

// The buffers have different levels, 0.25 and 0.5, so the output shows which one is playing. The
// second block starts at frame 64, which puts the change at index 100 - 64 = 36.
TEST_F(Mix, QueueOfTwoPlaysThroughWithoutAGap)
{
    uint32_t buffers[2] = {Constant16(48000, 8192, 100), Constant16(48000, 16384, 100)};
    uint32_t s = SourceWith(0);
    alSourceQueueBuffers(s, 2, buffers);
    alSourcei(s, AL_SOURCE_UNPANNED, 1);
    alSourcePlay(s);
    auto processed = [&] {
        int32_t n = 0;
        alGetSourcei(s, AL_BUFFERS_PROCESSED, &n);
        return n;
    };
    Block(64);
    EXPECT_EQ(processed(), 0);
    std::vector<float> out = Block(64); // frames 64..127: the first buffer ends at frame 100
    for (size_t i = 0; i < 64; i++) ASSERT_EQ(out[2 * i], i < 36 ? 0.25f : 0.5f) << i;
    EXPECT_EQ(processed(), 1);
    EXPECT_EQ(State(s), AL_PLAYING);
    Block(64);
    out = Block(64); // frames 92..99 of the second, then the end
    // The frame written as the queue ran out is not counted.
    for (size_t i = 0; i < 64; i++) ASSERT_EQ(out[2 * i], i < 7 ? 0.5f : 0.0f) << i;
    EXPECT_EQ(processed(), 2);
    EXPECT_EQ(State(s), AL_STOPPED);
    // Starts at 1 so that the 0 expected below must have been written by the query.
    int32_t hasBuffer = 1;
    alGetSourcei(s, AL_BUFFER, &hasBuffer);
    EXPECT_EQ(hasBuffer, 0);
}

// A block of 128 frames runs past the 100 in the buffer. The stop rewinds the position but leaves
// the buffer attached, so a second play needs no new set-up.
TEST_F(Mix, SingleBufferStopsAndKeepsItsBuffer)
{
    uint32_t s = SourceWith(Constant16(48000, 8192, 100));
    alSourcePlay(s);
    Block(128);
    EXPECT_EQ(State(s), AL_STOPPED);
    EXPECT_EQ(Record(s)->bufferPosition, 0u);
    ASSERT_NE(Record(s)->buffer, nullptr);
    alSourcePlay(s);
    EXPECT_NEAR(Block(8)[0], 0.25f * kHalf, 1e-6);
}

TEST_F(Mix, SourceTooSlowForOneStepStillEnds)
{
    // 2 Hz on 48000 Hz is a third of a step a frame: it moves one step a frame.
    uint32_t s = SourceWith(Constant16(2, 8192, 2));
    alSourcePlay(s);
    // Two samples are 2 * 16384 = 32768 steps, which at one step a frame is 32 blocks of 1024. The
    // limit also keeps a source that never moves from hanging the test.
    for (int block = 0; block < 32 && State(s) == AL_PLAYING; block++) Block(1024);
    Block(1024);
    EXPECT_EQ(State(s), AL_STOPPED);
}

// The error is read after each call, because a recorded error stays until it is fetched. The size
// of 0 shows that neither refused call stored its data.
TEST_F(Mix, BufferWithoutARateIsRefused)
{
    uint32_t buffer = 0;
    alGenBuffers(1, &buffer);
    static const int16_t samples[4] = {1, 2, 3, 4};
    alBufferData(buffer, AL_FORMAT_MONO16, samples, sizeof samples, 0);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alBufferData(buffer, AL_FORMAT_MONO16, samples, sizeof samples, -44100);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    EXPECT_EQ(AL_FindBuffer(context, buffer)->size, 0);
}

// Each frame moves 256 samples through a loop of 100, so one step can pass the end more than once:
// frame 1 reads 256 % 100 = 56 and frame 2 reads 12. With a ramp step of 1 the sample value is its
// own index.
TEST_F(Mix, LoopAtHighPitchStaysInsideItsBuffer)
{
    std::vector<int16_t> samples = Ramp16(100, 1);
    uint32_t s = SourceWith(Buffer16(AL_FORMAT_MONO16, 48000, samples));
    alSourcei(s, AL_LOOPING, 1);
    alSourcei(s, AL_SOURCE_UNPANNED, 1);
    alSourcef(s, AL_PITCH, 256.0f);
    alSourcePlay(s);
    uint64_t frame = 0;
    for (int block = 0; block < 3; block++) {
        std::vector<float> out = Block(50);
        for (size_t i = 0; i < 50; i++, frame++)
            ASSERT_FLOAT_EQ(out[2 * i], float((frame * 256) % 100) / 32768.0f) << frame;
        EXPECT_LT(Record(s)->bufferPosition, 100u);
        EXPECT_EQ(Record(s)->bufferPosition, (frame * 256) % 100);
    }
}

TEST_F(Mix, AdvanceDoesNotWrapAtHighPitchTimesALongBlock)
{
    uint32_t s = SourceWith(Constant16(48000, 0, 1000));
    alSourcei(s, AL_LOOPING, 1);
    alSourcef(s, AL_PITCH, 64.0f); // 64 x 16384 x 4096 frames is exactly 2^32
    alSourcePlay(s);
    Block(4096);
    // 262144 % 1000 is 144. A product cut to 32 bits would be 0 and leave the position at 0.
    EXPECT_EQ(Record(s)->bufferPosition, (64u * 4096u) % 1000u);

    // Any pitch, however wild, keeps a bounded step.
    alSourcef(s, AL_PITCH, 1e30f);
    Block(4096);
    EXPECT_LT(Record(s)->bufferPosition, 1000u);
    alSourcei(s, AL_LOOPING, 0);
    Block(16);
    EXPECT_EQ(State(s), AL_STOPPED);
}

// Offset 1234 lies beyond both 100 frame buffers. The looping source wraps to 34 and, four frames
// later, stands at 38; the other one has nothing left and stops.
TEST_F(Mix, OffsetPastTheEndIsPlacedBeforeReading)
{
    uint32_t looped = SourceWith(Buffer16(AL_FORMAT_MONO16, 48000, Ramp16(100, 1)));
    uint32_t once = SourceWith(Constant16(48000, 100, 100));
    alSourcei(looped, AL_LOOPING, 1);
    alSourcei(looped, AL_SOURCE_UNPANNED, 1);
    for (uint32_t s : {looped, once}) {
        alSourcePlay(s);
        alSourcef(s, AL_SAMPLE_OFFSET, 1234.0f);
    }
    // Silences the second source so that the output holds the looping one alone.
    alSourcef(once, AL_GAIN, 0.0f);
    std::vector<float> out = Block(4);
    EXPECT_FLOAT_EQ(out[0], 34.0f / 32768.0f);
    EXPECT_EQ(State(once), AL_STOPPED);
    EXPECT_EQ(Record(looped)->bufferPosition, 38u);
}

// The buffer holds 64 frames, so two blocks of 40 run past its end although nothing is heard. The
// message comes once per mixed block, hence twice.
TEST_F(Mix, FormatWithoutMixingFunctionIsSilentButAdvances)
{
    static const double samples[2 * 64] = {};
    uint32_t s = SourceWith(BufferOf(AL_FORMAT_STEREO_DOUBLE_EXT, 48000, samples, sizeof samples));
    alSourcePlay(s);
    CapturedConsole console(DebugConsole);
    for (float v : Block(40)) ASSERT_EQ(v, 0.0f);
    Block(40);
    EXPECT_EQ(console.text, "no mixing function for 2 source channels 8 source bytes\n"
                            "no mixing function for 2 source channels 8 source bytes\n");
    EXPECT_EQ(State(s), AL_STOPPED);
}

TEST_F(Mix, ListenerMaskChoosesWhatIsHeardNotWhatAdvances)
{
    uint32_t s = SourceWith(Constant16(48000, 16384, 1000));
    alPlayListenerMask(2);
    alSourcePlay(s);
    for (float v : Block(64)) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(Record(s)->bufferPosition, 64u);
    // Mask 3 includes the bit of mask 2 that the source was played with, so the same source
    // becomes audible without being restarted.
    device->listenerMask = 3;
    EXPECT_GT(Block(64)[0], 0.0f);
}

TEST_F(Mix, NothingIsWrittenWithoutAContext)
{
    uint32_t s = SourceWith(Constant16(48000, 16384, 1000));
    alSourcePlay(s);
    alcMakeContextCurrent(nullptr);
    // Seven is neither silence nor a level this source could produce, so any write to the buffer
    // would show.
    float out[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_FALSE(ALu_Mix(device, out, 4));
    ALu_Advance(device, 4);
    for (float v : out) EXPECT_EQ(v, 7.0f);
    alcMakeContextCurrent(context);
    EXPECT_EQ(Record(s)->bufferPosition, 0u);
}

}  // namespace alu_test
