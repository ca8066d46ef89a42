// Streamed channels on their decode thread, round by round on the test clock: what a
// streamed voice mixes against the same sound decoded whole, loops, seeks, stops, the
// end of a voice, and what a thread reports.
#include "tests/Files/Sound/OggStreamFixture.h"

namespace {

using OggStream = OggStreamTest;

// Sound 0 streams the fixture, sound 1 is the same bytes decoded whole.
constexpr int32_t kStreamed = 0, kWhole = 1;

// Kind 102 is decoded in rounds while it plays and kind 103 is decoded whole at the load. The
// second serves as the reference, so the test needs no stored samples.
TEST_F(OggStream, PlaysAsItsWholeDecodeAndFinishesAtTheNextTick)
{
    for (const char* fixture : {"mono48", "stereo48"}) {
        SCOPED_TRACE(fixture);
        LoadOggs({{fixture, 102}, {fixture, 103}});
        // Samples are interleaved, so a stereo sound has half as many frames as samples.
        const size_t frames = Samples(kWhole).size() / (std::string(fixture) == "mono48" ? 1 : 2);
        Audio_PlaySound(kWhole, 1, 0);
        // Mixing 2048 frames past the end also compares what follows the last sample, where a
        // stream could leave stale data.
        std::vector<float> whole = Mix(frames + 2048, 0);

        int32_t id = Audio_PlaySound(kStreamed, 1, 0);
        // The decode thread works only when the test clock gives it a round, so without this the
        // channel would have nothing to mix.
        ASSERT_TRUE(Round());
        std::vector<float> streamed = Mix(frames + 2048);
        ExpectSameSamples(streamed, 0, whole, 0, frames + 2048);
        EXPECT_TRUE(Audio_IsPlaying(id)) << "until the tick";
        Audio_Tick();
        EXPECT_FALSE(Audio_IsPlaying(id)) << "finished by the tick after its channel ended";
    }
}

TEST_F(OggStream, LoopIsSeamless)
{
    LoadOggs({{"mono48", 102}, {"mono48", 103}});
    const size_t frames = Samples(kWhole).size();
    Audio_PlaySound(kWhole, 1, 1);
    // Two and a half passes cross the loop point twice.
    std::vector<float> whole = Mix(frames * 5 / 2, 0);
    // The reference has to stop before the stream starts, or the next mix would hold both.
    Audio_StopAll(true);

    int32_t id = Audio_PlaySound(kStreamed, 1, 1);
    ASSERT_TRUE(Round());
    std::vector<float> streamed = Mix(frames * 5 / 2);
    EXPECT_TRUE(Audio_IsPlaying(id));
    ExpectSameSamples(streamed, 0, whole, 0, frames * 5 / 2);
    // The frame after the loop point is the file's first.
    ExpectSameSamples(streamed, frames, whole, 0, 1);
}

TEST_F(OggStream, SeekLandsOnTheRequestedFrame)
{
    LoadOggs({{"mono48", 102}, {"mono48", 103}});
    Audio_PlaySound(kWhole, 1, 0);
    // The reference must reach past frame 12000, which is 0.25 s at 48000 per second, by the 2048
    // frames compared later.
    std::vector<float> whole = Mix(12000 + 2048, 0);
    Audio_StopAll(true);

    int32_t id = Audio_PlaySound(kStreamed, 1, 0);
    ASSERT_TRUE(Round());
    Mix(1024, 0);
    Call("audio_sound_set_track_position", {Real(id), Real(0.25)});
    // The seek is only a request until the thread's next round carries it out.
    ASSERT_TRUE(Round());
    std::vector<float> streamed = Mix(2048, 0);
    ExpectSameSamples(streamed, 0, whole, 12000, 2048);
    // The position moves on with the frames mixed: 0.25 + 2048 / 48000 is about 0.2927 s. The
    // tolerance is a little under five frames.
    EXPECT_NEAR(Number("audio_sound_get_track_position", {Real(id)}), 0.25 + 2048.0 / 48000.0, 1e-4);
}

TEST_F(OggStream, StopAndSeekInOneRoundStops)
{
    LoadOggs({{"mono48", 102}});
    int32_t id = Audio_PlaySound(kStreamed, 1, 1);
    ASSERT_TRUE(Round());
    Mix(1024, 0);
    CAudioVoice* voice = Audio_FindVoiceById(id);
    Audio_StopVoice(voice, true); // the channel's stop, as a stolen voice gets it
    Audio_SetTrackPos(id, 0.1f);  // the voice is still found until its channel ends
    ASSERT_TRUE(Round());
    // Both requests wait for the same round, and the stop has to win: a seek that restarted the
    // channel would bring back a voice already given up.
    EXPECT_EQ(State(Audio_SourcePool[0]), AL_STOPPED);
    Audio_Tick();
    EXPECT_FALSE(voice->active);
}

TEST_F(OggStream, SoftStopWaitsForItsChannelAndKeepsItsCounter)
{
    LoadOggs({{"mono48", 102}});
    int32_t id = Audio_PlaySound(kStreamed, 1, 1);
    ASSERT_TRUE(Round());
    CAudioVoice* voice = Audio_FindVoiceById(id);
    Call("audio_stop_sound", {Real(id)});
    // Five ticks are more than the counter needs. It holds at 3 because the channel's thread has
    // had no round, and the slot stays taken although the id is no longer found.
    for (int tick = 0; tick < 5; tick++) Audio_Tick();
    EXPECT_TRUE(voice->stopRequested);
    EXPECT_EQ(voice->stopCounter, 3);
    EXPECT_TRUE(voice->active) << "its channel has not stopped yet";
    EXPECT_EQ(Audio_FindVoiceById(id), nullptr);
    EXPECT_FALSE(Audio_IsPlaying(id));
    ASSERT_TRUE(Round());
    Audio_Tick();
    EXPECT_EQ(voice->stopCounter, 0);
    EXPECT_FALSE(voice->active);
}

TEST_F(OggStream, StreamWithoutSamplesNeverPlays)
{
    LoadOggs({{"empty48", 102}});
    for (int32_t loop : {0, 1}) {
        SCOPED_TRACE(loop);
        int32_t id = Audio_PlaySound(0, 1, loop);
        ASSERT_TRUE(Round()) << "a looped empty stream must not wrap for ever";
        Audio_Tick();
        EXPECT_FALSE(Audio_IsPlaying(id));
        EXPECT_NE(State(Audio_SourcePool[0]), AL_PLAYING);
    }
}

TEST_F(OggStream, ThreadErrorsReachTheLogAtTheTick)
{
    std::vector<uint8_t> mono = OggFixture("mono48");
    std::vector<uint8_t> fast = mono;
    // 0x80000000 is 2147483648, one more than a signed 32-bit integer holds, so the rate must be
    // checked before it is narrowed.
    OggSetRate(fast, 0x80000000u);
    struct Case {
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {{'O', 'g', 'g', 'S', 1, 2, 3}, "(0): ov_open_callbacks error "},
        {fast, "(0): Ogg stream for mono480.ogg has a rate of 2147483648 Hz, which cannot be played\n"},
    };
    for (const Case& c : cases) {
        datafile::Sound s;
        s.name = "bad";
        s.kind = 102;
        s.fileName = "mono480.ogg";
        ASSERT_TRUE(Load(AudioFile({s}, {c.bytes})));
        int32_t id = Audio_PlaySound(0, 1, 0);
        ASSERT_TRUE(Round());
        // The capture starts after the round in which the thread failed, so the message found
        // below was written by the tick.
        CapturedConsole log(DebugConsole);
        Audio_Tick();
        EXPECT_NE(log.text.find(c.message), std::string::npos) << log.text;
        EXPECT_FALSE(Audio_IsPlaying(id)) << "a stream that cannot open never plays";
    }
}

TEST_F(OggStream, PauseHoldsTheStreamAndAPauseBeforeTheStartKeepsIt)
{
    LoadOggs({{"mono48", 102}});
    int32_t id = Audio_PlaySound(kStreamed, 1, 1);
    ASSERT_TRUE(Round());
    Mix(1024, 0);
    Call("audio_pause_sound", {Real(id)});
    EXPECT_EQ(Number("audio_is_paused", {Real(id)}), 1);
    Mix(1024);
    // 2048 frames were mixed in all, but the position counts only the 1024 before the pause.
    EXPECT_EQ(Record(Audio_SourcePool[0])->bufferPosition, 1024u);
    Call("audio_resume_sound", {Real(id)});
    Mix(1024);
    EXPECT_EQ(Record(Audio_SourcePool[0])->bufferPosition, 2048u);
    Audio_StopAll(true);
    // The stopped stream needs a round and then a tick before its slot is free, and the checks
    // below expect the next play in slot 0 again.
    ASSERT_TRUE(Round());
    Audio_Tick();

    int32_t paused = Audio_PlaySound(kStreamed, 1, 1);
    Call("audio_pause_sound", {Real(paused)});
    // The pause came before the first round, so the thread's start must leave the source paused
    // and not set it playing.
    ASSERT_TRUE(Round());
    EXPECT_EQ(State(Audio_SourcePool[0]), AL_PAUSED);
    Call("audio_resume_sound", {Real(paused)});
    EXPECT_EQ(State(Audio_SourcePool[0]), AL_PLAYING);
}

TEST_F(OggStream, SlotWithoutAChannelDoesNotStart)
{
    datafile::Sound stream;
    stream.name = "music";
    stream.kind = 102;
    stream.fileName = "music.ogg";
    ASSERT_TRUE(Load(AudioFile({stream, Wave("hum", 1)}, {OggFixture("mono48"), WaveOf(Ramp(48000))})));
    Audio_SetChannelCount(5); // six sources, four streamed channels: slots 4 and 5 have none
    // Four looped sounds occupy slots 0 to 3, which are the ones with a channel, so the stream can
    // only be given slot 4.
    for (int i = 0; i < 4; i++) Audio_PlaySound(1, 1, 1);
    int32_t id = Audio_PlaySound(0, 1, 1);
    EXPECT_EQ(Audio_FindVoiceById(id), nullptr);
    EXPECT_FALSE(Audio_Voices[4]->active);
}

} // namespace
