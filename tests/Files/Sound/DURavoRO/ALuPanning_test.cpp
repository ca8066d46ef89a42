// Source parameters worked out by hand: attenuation, cones, doppler, panning rows, and
// the speaker layouts with the stereo weights that go with them.
#include "Files/Sound/DURavoRO/ALu.h"

#include "MixerFixture.h"

#include <cmath>

namespace alu_panning_test {
constexpr float kHalf = 0.70710678f;

class Panning : public MixerTest {
protected:
    ALuSourceParams Params(const CALSource& source, float gain = 1.0f)
    {
        ALuSourceParams out;
        ALu_CalcSourceParams(&source, context, device, gain, &out);
        return out;
    }
    static CALSource At(float x, float y, float z)
    {
        CALSource s;
        s.position[0] = x;
        s.position[1] = y;
        s.position[2] = z;
        return s;
    }
};

TEST_F(Panning, StereoTableRows)
{
    struct Row {
        int32_t p;
        float left, right;
    } rows[] = {{0, kHalf, kHalf}, {128, 0, 1}, {256, kHalf, kHalf}, {384, 1, 0}, {64, 0.38268343f, 0.92387953f}};
    for (const Row& r : rows) {
        EXPECT_NEAR(device->panning[r.p][SPEAKER_FRONT_LEFT], r.left, 1e-6) << r.p;
        EXPECT_NEAR(device->panning[r.p][SPEAKER_FRONT_RIGHT], r.right, 1e-6) << r.p;
    }
    EXPECT_EQ(ALu_LutPosToAngle(0), 0.0f);
    EXPECT_EQ(ALu_LutPosToAngle(128), 1.5707964f);
    EXPECT_EQ(ALu_LutPosToAngle(256), -3.1415927f);
    EXPECT_EQ(ALu_LutPosToAngle(384), -1.5707964f);
}

TEST_F(Panning, HandWorkedSources)
{
    // At the listener: no direction, everything ambient, 1/sqrt(2) on each side.
    ALuSourceParams p = Params(At(0, 0, 0));
    EXPECT_NEAR(p.gains[0], kHalf, 1e-6);
    EXPECT_NEAR(p.gains[1], kHalf, 1e-6);
    EXPECT_EQ(p.gains[2], 0.0f);
    EXPECT_EQ(p.pitchFactor, 1.0f);

    // Ten units right: inverse clamped gives 0.1, row 128, all direct.
    p = Params(At(10, 0, 0));
    EXPECT_NEAR(p.gains[0], 0.0f, 1e-7);
    EXPECT_NEAR(p.gains[1], 0.1f, 1e-7);

    // Straight behind (the listener looks along -z): row 256, even on both sides.
    p = Params(At(0, 0, 4));
    EXPECT_NEAR(p.gains[0], 0.25f * kHalf, 1e-6);
    EXPECT_NEAR(p.gains[1], 0.25f * kHalf, 1e-6);

    // "At" and up parallel: no right-hand axis, so far right pans to the centre.
    const float parallel[6] = {0, 0, -1, 0, 0, 1};
    alListenerfv(AL_ORIENTATION, parallel);
    p = Params(At(10, 0, -1));
    EXPECT_NEAR(p.gains[0], p.gains[1], 1e-7);
    EXPECT_GT(p.gains[0], 0.0f);
}

TEST_F(Panning, DistanceModels)
{
    struct Case {
        int32_t model;
        float distance, ref, max, roll;
        float expected;
    } cases[] = {
        {AL_INVERSE_DISTANCE, 10, 1, 100, 1, 0.1f},
        {AL_INVERSE_DISTANCE, 0.5f, 1, 100, 1, 1.0f / 0.5f}, // inside ref: above 1, cut by the max gain
        {AL_INVERSE_DISTANCE_CLAMPED, 0.5f, 1, 100, 1, 1.0f},
        {AL_INVERSE_DISTANCE_CLAMPED, 50, 1, 4, 1, 0.25f},
        {AL_INVERSE_DISTANCE_CLAMPED, 50, 5, 4, 1, 1.0f}, // ref above max
        {AL_LINEAR_DISTANCE, 5, 1, 9, 1, 0.5f},
        {AL_LINEAR_DISTANCE, 50, 1, 1, 1, 1.0f},             // max = ref
        {AL_LINEAR_DISTANCE_CLAMPED, 5, 1, 9, 4, 0.0f},      // negative: the min gain of 0 catches it
        {AL_EXPONENT_DISTANCE, 4, 1, 100, 0.5f, 0.5f},
        {AL_EXPONENT_DISTANCE, 0, 1, 100, 1, 1.0f},
        {AL_NONE, 50, 1, 4, 1, 1.0f},
        {0x4444, 50, 1, 4, 1, 1.0f},
    };
    for (const Case& c : cases) {
        CALSource s = At(0, 0, -c.distance);
        s.distanceModel = c.model;
        s.referenceDistance = c.ref;
        s.maxDistance = c.max;
        s.rolloffFactor = c.roll;
        s.unpanned = true; // every slot gets the whole gain
        s.maxGain = 1.0f;
        float expected = std::min(c.expected, 1.0f);
        EXPECT_NEAR(Params(s).gains[0], expected, 1e-6) << std::hex << c.model << " " << c.distance;
    }
}

TEST_F(Panning, ConeGainLimitsAndDoppler)
{
    // The source at the origin points along +x; the listener sits at 90 and at 150 degrees.
    CALSource s = At(0, 0, 0);
    s.direction[0] = 1;
    s.coneInnerAngle = 60;
    s.coneOuterAngle = 120;
    s.coneOuterGain = 0.2f;
    s.unpanned = true;
    alListener3f(AL_POSITION, 0, 0, -5);
    EXPECT_NEAR(Params(s).gains[0], 0.6f * 0.2f, 1e-6);
    alListener3f(AL_POSITION, -5 * std::cos(0.5235988f), 0, -5 * std::sin(0.5235988f));
    EXPECT_NEAR(Params(s).gains[0], 0.2f * 0.2f, 1e-6);
    // Equal inner and outer angles at the edge stay finite.
    s.coneInnerAngle = s.coneOuterAngle = 90;
    alListener3f(AL_POSITION, 0, 0, -5);
    EXPECT_NEAR(Params(s).gains[0], 0.2f, 1e-6);

    // Minimum above maximum: the minimum wins, times the listener gain.
    CALSource limits = At(0, 0, -100);
    limits.minGain = 0.3f;
    limits.maxGain = 0.2f;
    limits.unpanned = true;
    alListenerf(AL_GAIN, 0.5f);
    EXPECT_NEAR(Params(limits, 2.0f).gains[1], 0.15f, 1e-7);
    alListenerf(AL_GAIN, 1.0f);

    // Moving towards the listener at 10 units per second.
    CALSource moving = At(0, 0, -20);
    moving.velocity[2] = 10;
    EXPECT_NEAR(Params(moving).pitchFactor, 343.3f / 333.3f, 1e-5);
    EXPECT_NEAR(Params(moving).pitchFactor, 1.030f, 5e-4);
    moving.dopplerFactor = 0;
    EXPECT_EQ(Params(moving).pitchFactor, 1.0f);
    moving.dopplerFactor = 1;
    moving.unpanned = true;
    EXPECT_EQ(Params(moving).pitchFactor, 1.0f);
    // Faster than sound: limited just below it.
    moving.unpanned = false;
    moving.velocity[2] = 1e6f;
    EXPECT_NEAR(Params(moving).pitchFactor, 343.3f, 1e-2);
}

TEST_F(Panning, InfinitePositionsStayInsideTheTable)
{
    CALSource s = At(INFINITY, 0, -INFINITY);
    ALuSourceParams p = Params(s);
    (void)p; // any gains will do; the row lookup must not leave the table
    s = At(-INFINITY, 0, 0);
    p = Params(s);
    EXPECT_EQ(p.gains[2], 0.0f);
}

TEST(PanningLayouts, SpeakerOrderChannelCountAndWeightsAgree)
{
    struct Layout {
        int32_t format;
        int32_t channels;
        std::vector<int32_t> slots;
    } layouts[] = {
        {AL_FORMAT_MONO16, 1, {SPEAKER_FRONT_CENTRE}},
        {AL_FORMAT_STEREO_FLOAT32, 2, {SPEAKER_FRONT_LEFT, SPEAKER_FRONT_RIGHT}},
        {AL_FORMAT_QUAD16, 4, {SPEAKER_FRONT_LEFT, SPEAKER_FRONT_RIGHT, SPEAKER_BACK_LEFT, SPEAKER_BACK_RIGHT}},
        {AL_FORMAT_51CHN32, 6, {0, 1, 2, 3, 4, 5}},
        {AL_FORMAT_61CHN8, 7, {0, 1, 2, 3, SPEAKER_SIDE_LEFT, SPEAKER_SIDE_RIGHT, SPEAKER_BACK_CENTRE}},
        {AL_FORMAT_71CHN16, 8, {0, 1, 2, 3, 7, 8, 4, 5}},
    };
    auto isLeft = [](int32_t id) { return id == 0 || id == 4 || id == 7; };
    auto isRight = [](int32_t id) { return id == 1 || id == 5 || id == 8; };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.channels);
        auto* device = new ALCdevice_null();
        device->format = l.format;
        ALu_InitPanning(device);
        ASSERT_EQ(device->channelCount, l.channels);
        for (int32_t slot = 0; slot < l.channels; slot++) {
            int32_t id = device->speakerOrder[slot];
            EXPECT_EQ(id, l.slots[size_t(slot)]);
            float left = ALu_ChannelWeight(l.channels, 0, slot);
            float right = ALu_ChannelWeight(l.channels, 1, slot);
            // Each side reaches its own speakers whole and never the other side's.
            bool fits = isLeft(id)    ? left == 1 && right == 0
                      : isRight(id)   ? left == 0 && right == 1
                                      : left == right && left > 0;
            EXPECT_TRUE(fits) << "slot " << slot;
        }
        // Every row of the table sends power to the speakers, never to the low frequency.
        for (int32_t p = 0; p < ALU_PANNING_ROWS; p++) {
            float power = 0;
            for (int32_t id = 0; id < 9; id++) power += device->panning[p][id] * device->panning[p][id];
            EXPECT_NEAR(power, 1.0f, 1e-5) << p;
            EXPECT_EQ(device->panning[p][SPEAKER_LOW_FREQUENCY], 0.0f);
        }
        delete device;
    }
    EXPECT_EQ(ALu_ChannelWeight(3, 0, 0), 0.0f);
    EXPECT_EQ(ALu_ChannelWeight(2, 2, 0), 0.0f);
}

TEST(PanningLayouts, OtherFormatsGetNoSpeakers)
{
    ALCdevice_null device;
    device.format = AL_FORMAT_STEREO_DOUBLE_EXT;
    ALu_InitPanning(&device);
    EXPECT_EQ(device.channelCount, 2);
    for (int32_t p = 0; p < ALU_PANNING_ROWS; p++)
        for (int32_t id = 0; id < 9; id++) ASSERT_EQ(device.panning[p][id], 0.0f);
}

}  // namespace alu_panning_test
