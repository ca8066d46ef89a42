// Voices on the silent device the test mixes: priorities and stealing, soft and
// immediate stops, pause and resume, and the end of a sound.
#include "tests/Files/Sound/AudioFixture.h"

namespace {

// The tests start voices through the script functions or the Audio_ calls beneath them, then
// compare what the engine reports with the source records of the silent device. Playback moves on
// only when a test calls Block or Audio_Tick, so positions and states can be checked exactly. A
// voice object keeps its index in Audio_Voices when it is taken again, while each new play gets a
// new id; that is how the tests tell a reused voice from an added one.
TEST_F(AudioTest, FullPoolRefusesEqualPriorityAndYieldsToHigher)
{
    LoadOneSecond();
    std::vector<int32_t> ids;
    // All loop at priority 5, so no voice frees itself and the pool stays full.
    for (int i = 0; i < 128; i++) ids.push_back(int32_t(Number("audio_play_sound", {Real(0), Real(5), Real(1)})));
    EXPECT_EQ(ids.front(), g_NextVoiceId - 128);
    EXPECT_EQ(Audio_Voices.size(), 128u);
    EXPECT_EQ(Number("audio_play_sound", {Real(0), Real(5), Real(1)}), -1);

    int32_t stealer = int32_t(Number("audio_play_sound", {Real(0), Real(6), Real(1)}));
    // The refused play used up no id, so the next one follows directly on the last of the 128.
    EXPECT_EQ(stealer, ids.back() + 1);
    EXPECT_EQ(Audio_FindVoiceById(stealer), Audio_Voices[0].get()) << "the first voice of priority 5";
    EXPECT_EQ(Number("audio_is_playing", {Real(ids[0])}), 0);
    EXPECT_EQ(Number("audio_is_playing", {Real(ids[1])}), 1);

    // A voice being soft-stopped has the lowest priority of all and goes first.
    Call("audio_stop_sound", {Real(ids[5])});
    // Priority 0 is below every other voice here, so this play succeeds only because voice 5 is
    // stopping.
    int32_t next = int32_t(Number("audio_play_sound", {Real(0), Real(0), Real(0)}));
    EXPECT_EQ(Audio_FindVoiceById(next), Audio_Voices[5].get());
}

TEST_F(AudioTest, ChannelVoicesAreStolenOnlyForChannelSounds)
{
    LoadOneSecond();
    // With four channels, the four plays below already fill the pool.
    Audio_SetChannelCount(4);
    for (int i = 0; i < 4; i++) Audio_PlaySound(0, 5, 1);
    Audio_Voices[2]->viaChannel = true;
    Audio_Voices[2]->priority = 1;
    // A buffer sound passes over the channel voice for the next lowest.
    Audio_Voices[3]->priority = 2;
    // The priorities are now 5, 5, 1 and 2. Voice 2 is lowest but belongs to a channel, so voice 3
    // gives way to the new sound's 6.
    int32_t id = Audio_PlaySound(0, 6, 1);
    EXPECT_EQ(Audio_FindVoiceById(id), Audio_Voices[3].get());
}

TEST_F(AudioTest, SoftStopMutesAtOnceAndStopsAtTheSecondTick)
{
    LoadOneSecond();
    int32_t id = Audio_PlaySound(0, 1, 1);
    // Fetched before the stop, because afterwards the id no longer leads to the voice or its
    // source.
    uint32_t source = SourceOfVoice(id);
    Audio_Tick();
    EXPECT_FLOAT_EQ(Record(source)->gain, 1.0f);

    Call("audio_stop_sound", {Real(id)});
    EXPECT_EQ(Number("audio_is_playing", {Real(id)}), 0) << "no longer found by its id";
    EXPECT_EQ(Number("audio_sound_get_gain", {Real(id)}), 0);
    EXPECT_EQ(State(source), AL_PLAYING);
    // The source plays on at gain 0 until the second tick, so "not playing" by id does not yet
    // mean that the source has stopped.
    EXPECT_EQ(Record(source)->gain, 0.0f);
    Audio_Tick();
    EXPECT_EQ(State(source), AL_PLAYING);
    EXPECT_EQ(Record(source)->gain, 0.0f) << "the tick leaves a stopping voice muted";
    Audio_Tick();
    EXPECT_EQ(State(source), AL_STOPPED);
    EXPECT_FALSE(Audio_Voices[0]->active);
    // Inactive and with its counter back at 0, the voice carries nothing of this stop into its
    // next play.
    EXPECT_EQ(Audio_Voices[0]->stopCounter, 0);
}

TEST_F(AudioTest, StopAllIsSoftAndStopsEveryVoiceOfASound)
{
    LoadOneSecond();
    int32_t a = Audio_PlaySound(0, 1, 1), b = Audio_PlaySound(0, 1, 1);
    Call("audio_stop_all");
    // 0 is the sound's index here, not a voice id, so the answer covers both voices.
    EXPECT_EQ(Number("audio_is_playing", {Real(0)}), 0);
    EXPECT_EQ(Audio_FindVoiceById(a), nullptr);
    EXPECT_EQ(Audio_FindVoiceById(b), nullptr);
    // Read from the source pool directly, as neither id finds its voice any more.
    EXPECT_EQ(State(Audio_SourcePool[1]), AL_PLAYING);
    Audio_Tick();
    Audio_Tick();
    EXPECT_EQ(State(Audio_SourcePool[0]), AL_STOPPED);
    EXPECT_EQ(State(Audio_SourcePool[1]), AL_STOPPED);
}

TEST_F(AudioTest, PauseAndResume)
{
    LoadOneSecond();
    int32_t a = Audio_PlaySound(0, 1, 1);
    int32_t b = Audio_PlaySound(0, 1, 1);
    Call("audio_pause_sound", {Real(a)});
    EXPECT_EQ(Number("audio_is_paused", {Real(a)}), 1);
    EXPECT_EQ(Number("audio_is_paused", {Real(b)}), 0);
    EXPECT_EQ(Number("audio_is_paused", {Real(0)}), 1) << "some voice of the sound";
    EXPECT_EQ(Number("audio_is_playing", {Real(a)}), 1) << "a paused voice counts as playing";
    Block(480);
    // The block mixed 480 frames: the paused voice kept its place while the other moved on by all
    // of them.
    EXPECT_EQ(Record(SourceOfVoice(a))->bufferPosition, 0u);
    EXPECT_EQ(Record(SourceOfVoice(b))->bufferPosition, 480u);
    Call("audio_resume_all");
    EXPECT_EQ(Number("audio_is_paused", {Real(0)}), 0);
    Call("audio_pause_all");
    EXPECT_EQ(State(SourceOfVoice(b)), AL_PAUSED);
    // Given the sound instead of a voice, resume reaches both of its voices.
    Call("audio_resume_sound", {Real(0)});
    EXPECT_EQ(State(SourceOfVoice(a)), AL_PLAYING);
    EXPECT_EQ(State(SourceOfVoice(b)), AL_PLAYING);
}

TEST_F(AudioTest, VoiceEndsWithItsSoundAndIsTakenAgain)
{
    ASSERT_TRUE(Load(AudioFile({Wave("blip", 0)}, {WaveOf(Ramp(1000))})));
    int32_t id = Audio_PlaySound(0, 1, 0);
    // The sound has 1000 samples: after 960 there are 40 left, so it still plays, and the second
    // block runs past its end.
    Block(960);
    EXPECT_TRUE(Audio_IsPlaying(id));
    Block(960);
    EXPECT_FALSE(Audio_IsPlaying(id));
    EXPECT_FALSE(Audio_SoundExists(id));
    int32_t again = Audio_PlaySound(0, 1, 0);
    EXPECT_EQ(Audio_FindVoiceById(again), Audio_Voices[0].get());
    // The second play took the ended voice instead of adding one.
    EXPECT_EQ(Audio_Voices.size(), 1u);
}

TEST_F(AudioTest, PlaysSetTheirSourceParameters)
{
    LoadOneSecond(0.5f);
    // Model 3 shows up below as AL_LINEAR_DISTANCE on the positioned voice's source.
    Audio_SetFalloffModel(3);
    int32_t plain = Audio_PlaySound(0, 1, 0);
    uint32_t source = SourceOfVoice(plain);
    EXPECT_EQ(Record(source)->maxDistance, g_PlainMaxDistance);
    EXPECT_TRUE(Record(source)->relative);
    EXPECT_FLOAT_EQ(Record(source)->gain, 0.5f);

    // After the position come the reference distance 5, the maximum distance 500, the rolloff
    // factor 2, looping and the priority.
    int32_t at = Audio_PlaySoundAt(0, 10, 20, 30, 5, 500, 2, 1, 1);
    source = SourceOfVoice(at);
    const CALSource* s = Record(source);
    EXPECT_FALSE(s->relative);
    EXPECT_TRUE(s->looping);
    EXPECT_EQ(s->distanceModel, AL_LINEAR_DISTANCE);
    EXPECT_EQ(s->referenceDistance, 5.0f);
    EXPECT_EQ(s->maxDistance, 500.0f);
    EXPECT_EQ(s->rolloffFactor, 2.0f);
    EXPECT_EQ(s->position[2], 30.0f);

    int32_t emitter = Audio_CreateEmitter();
    Audio_EmitterSetGain(emitter, 0.5f);
    Audio_EmitterSetPitch(emitter, 2);
    Audio_EmitterSetListenerMask(emitter, 6);
    Audio_EmitterSetPosition(emitter, 1, 2, 3);
    int32_t on = Audio_PlaySoundOn(emitter, 0, 0, 1);
    s = Record(SourceOfVoice(on));
    // The sound's own gain and the emitter's multiply: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(s->gain, 0.25f);
    EXPECT_FLOAT_EQ(s->pitch, 2.0f);
    EXPECT_EQ(s->listenerMask, 6u);
    EXPECT_EQ(s->position[1], 2.0f);

    CapturedConsole log(DebugConsole);
    Audio_FreeEmitter(emitter);
    EXPECT_EQ(Audio_PlaySoundOn(emitter, 0, 0, 1), -1);
    EXPECT_EQ(Audio_PlaySoundOn(99, 0, 0, 1), -1);
    // Both plays give -1, but only the freed emitter is reported; 99, which was never created, is
    // refused without a message.
    EXPECT_EQ(log.text, "Audio_PlaySound Attempting to play sound on inactive emitter " + std::to_string(emitter) +
                            "\n");
}

// A sound below 0 is "no sound": every play gives no voice (-1) and says nothing, where a
// missing sound gives 0, which callers would then take for sound 0.
TEST_F(AudioTest, SoundBelowZeroPlaysNothing)
{
    LoadOneSecond();
    const int32_t emitter = Audio_CreateEmitter();
    CapturedConsole log(DebugConsole);
    EXPECT_EQ(Number("audio_play_sound", {Real(-1), Real(5), Real(0)}), -1);
    EXPECT_EQ(Number("audio_play_sound_at", {Real(-3), Real(0), Real(0), Real(0), Real(1), Real(100), Real(1),
                                             Real(0), Real(5)}),
              -1);
    EXPECT_EQ(Number("audio_play_sound_on", {Real(emitter), Real(-1), Real(0), Real(5)}), -1);
    // Checked on the list itself, since -1 alone would not show that no voice had been set up and
    // left behind.
    EXPECT_TRUE(Audio_Voices.empty());
    EXPECT_EQ(log.text, "");
    EXPECT_EQ(Number("audio_is_playing", {Real(-1)}), 0);
}

} // namespace
