// Gains and their ramps, pitch, listener masks, lengths and track positions of sounds
// and voices, on the clock the test sets.
#include "tests/Files/Sound/AudioFixture.h"

namespace {

// Checks how gains, pitches, masks and positions set on a sound or on a single voice end up in the
// mixer's record of the source. The same builtins take either a sound index or a voice id, and the
// two act differently: a sound's value reaches all its voices, a voice's value only that one.
// Ramps move only in Audio_Tick, so a test advances the clock first and ticks afterwards. Track
// positions move as Block mixes frames.
TEST_F(AudioTest, SoundGainRampsOnTheTickAndReachesEveryVoice)
{
    LoadOneSecond(0.8f);
    int32_t voice = Audio_PlaySound(0, 1, 1);
    uint32_t source = SourceOfVoice(voice);
    Call("audio_sound_gain", {Real(0), Real(0), Real(1000)});
    Advance(250000);
    Audio_Tick();
    // A quarter of the 1000 ms fade from 0.8 to 0 has passed: 0.8 x 0.75 = 0.6.
    EXPECT_FLOAT_EQ(Audio_GetSound(0)->gain, 0.6f);
    EXPECT_FLOAT_EQ(Record(source)->gain, 0.6f);
    // A voice started during the fade begins at the sound's gain of the moment.
    int32_t late = Audio_PlaySound(0, 1, 1);
    EXPECT_FLOAT_EQ(Record(SourceOfVoice(late))->gain, 0.6f);
    // Together with the first step this is 1,000,001 microseconds, just past the end of the fade.
    Advance(750001);
    Audio_Tick();
    EXPECT_EQ(Audio_GetSound(0)->gain, 0.0f);
    // 0 marks that no ramp is running.
    EXPECT_EQ(Audio_GetSound(0)->rampEndTime, 0);
    EXPECT_EQ(Number("audio_sound_get_gain", {Real(0)}), 0);
}

TEST_F(AudioTest, VoiceGainRampAndTheThreeFactors)
{
    LoadOneSecond(0.5f);
    int32_t e = Audio_CreateEmitter();
    Audio_EmitterSetGain(e, 0.5f);
    int32_t voice = Audio_PlaySoundOn(e, 0, 1, 1);
    uint32_t source = SourceOfVoice(voice);
    Call("audio_sound_gain", {Real(voice), Real(0.5), Real(0)});
    // All three factors are 0.5, and 0.5 x 0.5 x 0.5 = 0.125. A ramp time of 0 needs no tick.
    EXPECT_FLOAT_EQ(Record(source)->gain, 0.125f) << "voice x sound x emitter, at once";
    EXPECT_FLOAT_EQ(float(Number("audio_sound_get_gain", {Real(voice)})), 0.5f) << "the voice's own gain";

    Call("audio_sound_gain", {Real(voice), Real(1), Real(100)});
    Advance(50000);
    Audio_Tick();
    // Halfway through the 100 ms from 0.5 to 1. The source then gets 0.75 x 0.5 x 0.5 = 0.1875.
    EXPECT_FLOAT_EQ(Audio_FindVoiceById(voice)->gain, 0.75f);
    EXPECT_FLOAT_EQ(Record(source)->gain, 0.1875f);
}

TEST_F(AudioTest, LongRampsEndWhereTheyShould)
{
    LoadOneSecond(1.0f);
    // 3,000,000 ms: the end is 3e9 microseconds away, past 32 bits.
    const int64_t start = Clock_GetMicroseconds();
    Audio_SoundSetGain(0, 0.0f, 3000000);
    EXPECT_EQ(Audio_GetSound(0)->rampEndTime, start + 3000000000LL);
    Advance(1500000000LL);
    Audio_Tick();
    // Half of the 3e9 microseconds have passed, so half the gain is left.
    EXPECT_FLOAT_EQ(Audio_GetSound(0)->gain, 0.5f);
}

TEST_F(AudioTest, SameGainTwiceDoesNothing)
{
    LoadOneSecond(1.0f);
    int32_t voice = Audio_PlaySound(0, 1, 1);
    uint32_t source = SourceOfVoice(voice);
    Audio_SoundSetGain(0, 0.5f, 0);
    EXPECT_FLOAT_EQ(Record(source)->gain, 0.5f);
    // Changes the source behind the front end's back: if the repeated call wrote the gain again,
    // this would return to 0.5.
    alSourcef(source, AL_GAIN, 0.9f); // whatever the source holds now stays
    Audio_SoundSetGain(0, 0.5f, 0);
    EXPECT_FLOAT_EQ(Record(source)->gain, 0.9f);
}

TEST_F(AudioTest, PitchIsClampedAndAppliedPerVoiceOrPerSound)
{
    LoadOneSecond();
    int32_t e = Audio_CreateEmitter();
    Audio_EmitterSetPitch(e, 2);
    int32_t voice = Audio_PlaySoundOn(e, 0, 1, 1);
    uint32_t source = SourceOfVoice(voice);
    // What is asked for and what arrives: 1000 is cut to 256, 0 and -5 are raised to 0.0039, and
    // 1.25 lies in between and passes unchanged.
    struct Case {
        double asked;
        float set;
    } cases[] = {{1000, 256.0f}, {0, 0.0039f}, {-5, 0.0039f}, {1.25, 1.25f}};
    for (const Case& c : cases) {
        Call("audio_sound_pitch", {Real(voice), Real(c.asked)});
        EXPECT_FLOAT_EQ(Record(source)->pitch, c.set) << "the voice's own pitch, without the emitter's";
        EXPECT_FLOAT_EQ(float(Number("audio_sound_get_pitch", {Real(voice)})), c.set);
    }
    Call("audio_sound_pitch", {Real(0), Real(1.5)});
    // 1.5 x 2 = 3. Setting the sound's pitch replaces the 1.25 that the voice was last given.
    EXPECT_FLOAT_EQ(Record(source)->pitch, 3.0f) << "the sound's pitch times the emitter's";
    EXPECT_FLOAT_EQ(float(Number("audio_sound_get_pitch", {Real(0)})), 1.5f);
    // An index with no sound answers with the neutral pitch.
    EXPECT_EQ(Number("audio_sound_get_pitch", {Real(12)}), 1);
}

TEST_F(AudioTest, ListenerMaskOfAVoice)
{
    LoadOneSecond();
    int32_t voice = Audio_PlaySound(0, 1, 1);
    Call("audio_sound_set_listener_mask", {Real(voice), Real(2)});
    EXPECT_EQ(Record(SourceOfVoice(voice))->listenerMask, 2u);
    EXPECT_EQ(Number("audio_sound_get_listener_mask", {Real(voice)}), 2);
    EXPECT_EQ(Number("audio_sound_get_listener_mask", {Real(0)}), 1) << "sound indexes have none";
    // The device hears mask 1 only: the voice is not mixed.
    std::vector<float> out = Block(16);
    // The ramp's first sample is -10000, so silence here cannot come from the sound itself.
    EXPECT_EQ(out[0], 0.0f);
}

TEST_F(AudioTest, BufferVoiceLengthAndPosition)
{
    LoadOneSecond();
    EXPECT_FLOAT_EQ(float(Number("audio_sound_length", {Real(0)})), 1.0f);
    int32_t voice = Audio_PlaySound(0, 1, 0);
    EXPECT_FLOAT_EQ(float(Number("audio_sound_length", {Real(voice)})), 1.0f);
    Block(12000);
    // 12000 frames at 48000 Hz are a quarter of a second.
    EXPECT_FLOAT_EQ(float(Number("audio_sound_get_track_position", {Real(voice)})), 0.25f);
    Call("audio_sound_set_track_position", {Real(voice), Real(0.75)});
    // Positions are given in seconds and kept in frames: 0.75 x 48000 = 36000.
    EXPECT_EQ(Record(SourceOfVoice(voice))->bufferPosition, 36000u);

    // On the sound: where the next plays begin; not past the end.
    Call("audio_sound_set_track_position", {Real(0), Real(5)});
    // 5 seconds lies past the end of a one-second sound, so the start position stays at 0.
    EXPECT_EQ(Number("audio_sound_get_track_position", {Real(0)}), 0);
    Call("audio_sound_set_track_position", {Real(0), Real(0.5)});
    EXPECT_EQ(Number("audio_sound_get_track_position", {Real(0)}), 0.5);
    int32_t later = Audio_PlaySound(0, 1, 0);
    EXPECT_EQ(Record(SourceOfVoice(later))->bufferPosition, 24000u);
    Block(4800);
    // Began at 0.5 and played 4800 frames, a tenth of a second more.
    EXPECT_FLOAT_EQ(float(Number("audio_sound_get_track_position", {Real(later)})), 0.6f);

    CapturedConsole log(DebugConsole);
    // An id in this range is taken for a sound queue, so the call only logs a message.
    Call("audio_sound_set_track_position", {Real(200000), Real(1)});
    EXPECT_EQ(log.text, "Error: audio_sound_set_track_position not supported on sound queues.\n");
    // -1 tells an unknown sound apart from one whose length is 0.
    EXPECT_EQ(Number("audio_sound_length", {Real(5)}), -1);
    EXPECT_EQ(Number("audio_get_type", {Real(5)}), -1);
}

} // namespace
