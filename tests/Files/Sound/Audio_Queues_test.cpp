// Buffer sounds over data buffers and play queues on the silent device the test mixes:
// pieces played back to back and handed back as event 74 by the real pump, the checks
// of the create builtins, and the data buffer kept in place while a sound plays from it.
#include "Files/Buffer/Buffer.h"
#include "Files/Buffer/Function_Buffer.h"
#include "Files/Debug/Error.h"
#include "tests/Files/Sound/AudioEventFixture.h"

namespace {

// Tests fill data buffers, turn them into buffer sounds or queue them, then alternate Block,
// Audio_Tick and Pump to mix, notice finished pieces and receive their events. Buffer ids are
// remembered here so that teardown can delete them.
class PlayQueueTest : public AudioEventTest {
protected:
    void SetUp() override
    {
        AudioEventTest::SetUp();
        // Some tests call buffer_delete and buffer_resize by name, so the buffer builtins have to
        // be registered as well.
        Function_RegisterBuffers();
    }
    void TearDown() override
    {
        // The order matters because Buffer_Delete refuses a buffer that a buffer sound still
        // refers to.
        AudioEventTest::TearDown(); // frees the buffer sounds first
        for (int32_t id : buffers) Buffer_Delete(id);
    }

    // A fixed buffer holding the samples, all of them used.
    int32_t BufferOf(const std::vector<int16_t>& samples)
    {
        const int32_t bytes = int32_t(samples.size() * 2);
        int32_t id = buffers.emplace_back(Buffer_Create(bytes, buffer_fixed, 1));
        // The copy also marks the bytes as used. A buffer that was only created counts as empty
        // and cannot become a sound, which the refusal test relies on.
        Buffer_CopyMemory(Buffer_Get(id), samples.data(), bytes, 0, bytes, 0, false, false, false);
        return id;
    }
    static std::vector<int16_t> Constant(size_t frames, int16_t value) { return std::vector<int16_t>(frames, value); }

    // Returns the new sound's id, or -1 on refusal. A length of 0 means everything from the offset
    // to the end of the data, and the channel values 0, 1 and 2 stand for mono, stereo and 3D.
    double CreateBufferSound(int32_t buffer, int32_t type, int32_t rate, int32_t offset, int32_t length,
                             int32_t channels)
    {
        return Number("audio_create_buffer_sound",
                      {Real(buffer), Real(type), Real(rate), Real(offset), Real(length), Real(channels)});
    }
    // The sound must exist, because the asset is dereferenced without a check.
    const CALBuffer* MixerBufferOf(double sound)
    {
        return AL_FindBuffer(context, uint32_t(Audio_GetSound(int32_t(sound))->mixerBuffer));
    }
    // A freed sound leaves a null slot behind, so the slots are tested one by one and the size of
    // the list is not used.
    int32_t LiveBufferSounds() const
    {
        int32_t live = 0;
        for (auto& sound : Audio_BufferSounds) live += sound != nullptr;
        return live;
    }

    static constexpr float kCentre = 0.70710678f; // a mono sound at the listener, per side
    std::vector<int32_t> buffers;
    // Collects errors raised for the script; Take returns the text, which is empty when nothing
    // was raised.
    RaisedErrors raised;
};

TEST_F(PlayQueueTest, PiecesPlayBackToBackAndEachComesBackAsEvent74)
{
    const int32_t queue = int32_t(Number("audio_create_play_queue", {Real(buffer_s16), Real(48000), Real(0)}));
    // Play queues are numbered from 200000 and buffer sounds from 100000, so one id tells the two
    // apart.
    EXPECT_EQ(queue, 200000);
    std::vector<int32_t> pieces;
    int32_t voice = -1;
    for (int16_t level : {1000, 2000, 3000, 4000}) {
        pieces.push_back(BufferOf(Constant(1000, level)));
        voice = int32_t(Number("audio_queue_sound", {Real(queue), Real(pieces.back()), Real(0), Real(0)}));
        EXPECT_GT(voice, g_VoiceIdBase);
    }
    EXPECT_EQ(LiveBufferSounds(), 4);
    EXPECT_FALSE(Audio_IsPlaying(queue)) << "queueing does not start the queue";
    ASSERT_GT(Number("audio_play_sound", {Real(queue), Real(1), Real(0)}), g_VoiceIdBase);
    EXPECT_EQ(Number("audio_play_sound", {Real(queue), Real(1), Real(0)}), -1) << "a queue plays once at a time";

    for (size_t piece = 0; piece < 3; piece++) {
        // Each piece is 1000 frames at the mix rate of 48000, so one block holds exactly one
        // piece. For the first piece the expected level is 1000 / 32768 * 0.7071, about 0.0216.
        std::vector<float> out = Block(1000);
        EXPECT_FLOAT_EQ(out[0], float(1000 * (piece + 1)) / 32768.0f * kCentre) << piece;
        // Index 1998 is the left side of frame 999, the last of the block. An equal level there
        // shows that the piece runs to its end with no gap and no early start of the next one.
        EXPECT_FLOAT_EQ(out[1998], out[0]) << piece;
        // The tick comes before the pump so that the finished piece is noticed and its event is
        // there to deliver. Exactly one event is expected per round.
        Audio_Tick();
        EXPECT_EQ(Pump(), (std::vector<Seen>{{74,
                                             {{"queue_id", std::to_string(queue)},
                                              {"buffer_id", std::to_string(pieces[piece])},
                                              {"queue_shutdown", "0"}}}}))
            << piece;
        EXPECT_EQ(Buffer_Get(pieces[piece])->m_soundRefs, 0) << "the piece's buffer sound is freed";
    }
    EXPECT_EQ(LiveBufferSounds(), 1);

    // Freeing the queue hands back the piece still queued.
    EXPECT_EQ(Number("audio_free_play_queue", {Real(queue)}), 1);
    // The last piece never finished playing, yet its buffer id still comes back to the script. The
    // shutdown entry is 1 here, where the pieces played to the end had 0.
    EXPECT_EQ(Pump(), (std::vector<Seen>{{74,
                                         {{"queue_id", std::to_string(queue)},
                                          {"buffer_id", std::to_string(pieces[3])},
                                          {"queue_shutdown", "1"}}}}));
    EXPECT_EQ(LiveBufferSounds(), 0);
    EXPECT_EQ(Number("audio_free_play_queue", {Real(queue)}), 0);
    for (int32_t id : pieces) {
        Call("buffer_delete", {Real(id)});
        EXPECT_EQ(Buffer_Get(id), nullptr) << "nothing holds the buffer any more";
    }
    // These ids have been deleted already, so teardown must not delete them a second time.
    buffers.clear();
    std::vector<float> out = Block(1000);
    EXPECT_EQ(out[0], 0.0f);
}

TEST_F(PlayQueueTest, ABufferInUseIsNeitherDeletedNorResizedAndTheVoicePlaysOn)
{
    // 4800 frames are 9600 bytes, the size that has to survive every attempt below.
    const int32_t id = BufferOf(Constant(4800, 8000));
    IBuffer* buffer = Buffer_Get(id);
    // Kept to show later that the memory did not move, since the playing voice reads straight from
    // it.
    const uint8_t* bytes = buffer->m_data;
    const double sound = CreateBufferSound(id, buffer_s16, 48000, 0, 0, 0);
    ASSERT_EQ(sound, 100000);
    const int32_t voice = Audio_PlaySound(int32_t(sound), 1, 1);
    ASSERT_TRUE(Audio_IsPlaying(voice));

    // The script builtins raise an error that names the number of users, while the runtime's own
    // calls further down only return a failure value.
    Call("buffer_delete", {Real(id)});
    EXPECT_EQ(raised.Take(), "Cannot delete buffer, it's in use by 1 others");
    Call("buffer_resize", {Real(id), Real(16)});
    EXPECT_EQ(raised.Take(), "Cannot resize buffer, it's in use by 1 others");
    EXPECT_FALSE(Buffer_Delete(id)) << "nor by the runtime's own delete";
    // Growing it, as writes, copies and loads into a grow buffer would, is refused too.
    EXPECT_FALSE(buffer->Resize(20000));
    // The kind is switched to a grow buffer so that a write past the end tries to enlarge it. Both
    // the copy and the write start at 9600, exactly the end, so neither fits without growing; they
    // fail with -1 and -2.
    buffer->m_kind = buffer_grow;
    EXPECT_EQ(Buffer_CopyMemory(buffer, bytes, 16, 0, 16, 9600, true, false, false), -1);
    buffer->Seek(buffer_seek_start, 9600);
    EXPECT_EQ(buffer->WriteBytes(1, bytes, 4), -2);
    EXPECT_EQ(buffer->m_data, bytes);
    EXPECT_EQ(buffer->m_size, 9600);

    std::vector<float> out = Block(1000);
    // The voice still gives the original level, so the refused operations did not disturb the data
    // it reads.
    EXPECT_FLOAT_EQ(out[0], 8000.0f / 32768.0f * kCentre);
    EXPECT_TRUE(Audio_IsPlaying(voice));

    EXPECT_EQ(Number("audio_free_buffer_sound", {Real(sound)}), 1);
    EXPECT_FALSE(Audio_IsPlaying(voice)) << "its voices stop at once";
    EXPECT_EQ(Number("audio_free_buffer_sound", {Real(sound)}), 0);
    EXPECT_EQ(buffer->m_soundRefs, 0);
    // The same call that was refused earlier succeeds once the last sound is freed and the
    // reference count is back to 0.
    Call("buffer_resize", {Real(id), Real(16)});
    EXPECT_EQ(raised.Take(), "");
    EXPECT_EQ(buffer->m_size, 16);
}

TEST_F(PlayQueueTest, AQueuedPieceIsFreedByItsQueueOnly)
{
    const int32_t queue = int32_t(Number("audio_create_play_queue", {Real(buffer_s16), Real(48000), Real(0)}));
    const int32_t id = BufferOf(Constant(100, 5));
    Number("audio_queue_sound", {Real(queue), Real(id), Real(0), Real(0)});
    CapturedConsole log(DebugConsole);
    // Queueing made a buffer sound of its own, the first one, hence the id 100000. The script may
    // not free it directly; freeing the queue does.
    EXPECT_EQ(Number("audio_free_buffer_sound", {Real(100000)}), 0);
    EXPECT_EQ(log.text, "audio_free_buffer_sound: buffer sound 100000 is queued on a play queue\n");
    EXPECT_EQ(LiveBufferSounds(), 1);
    EXPECT_EQ(Number("audio_free_play_queue", {Real(queue)}), 1);
    EXPECT_EQ(LiveBufferSounds(), 0);
}

TEST_F(PlayQueueTest, CreateBufferSoundRefusesBadArgumentsAndLeavesNothing)
{
    const int32_t id = BufferOf(Constant(100, 1)); // 200 bytes
    // Created with room for 16 bytes but never written to, so it has a size and no used data.
    const int32_t empty = buffers.emplace_back(Buffer_Create(16, buffer_fixed, 1));
    // Against 200 bytes of data, 100 + 102 = 202 runs past the end, and 2 + 2147483647 does not
    // fit in a signed 32-bit sum. Three bytes are one and a half frames of 16-bit mono, and an
    // offset of 200 leaves zero bytes; the mixer turns both of these down.
    struct Case {
        const char* what;
        int32_t buffer, type, offset, length, channels;
        std::string logged; // on the debug console, or the error raised for the script
    } cases[] = {
        {"type", id, buffer_s8, 0, 0, 0, "ERROR!!! :: audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)\n"},
        {"no buffer", 77, buffer_s16, 0, 0, 0, "audio_create_buffer_sound: Invalid buffer id: 77\n"},
        {"empty buffer", empty, buffer_s16, 0, 0, 0, "audio_create_buffer_sound: not queueing data, buffer " + std::to_string(empty) + " is empty\n"},
        {"channels", id, buffer_s16, 0, 0, 3, "ERROR!!! :: audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d\n"},
        {"past the data", id, buffer_s16, 100, 102, 0, "audio_create_buffer_sound: not enough data in buffer to create sound with offset 100 length 102"},
        {"a sum past 32 bits", id, buffer_s16, 2, 0x7FFFFFFF, 0, "audio_create_buffer_sound: not enough data in buffer to create sound with offset 2 length 2147483647"},
        {"a negative length", id, buffer_s16, 10, -8, 0, "audio_create_buffer_sound: can't create buffer from this data - please check the parameters"},
        {"half a frame", id, buffer_s16, 0, 3, 0, "OpenAL error: 40963 (Audio_CreateBufferSound(2))\naudio_create_buffer_sound: can't create buffer from this data - please check the parameters"},
        {"nothing left", id, buffer_s16, 200, 0, 0, "OpenAL error: 40963 (Audio_CreateBufferSound(2))\naudio_create_buffer_sound: can't create buffer from this data - please check the parameters"},
    };
    for (const Case& c : cases) {
        CapturedConsole debug(DebugConsole);
        CapturedConsole output(OutputConsole);
        EXPECT_EQ(CreateBufferSound(c.buffer, c.type, 44100, c.offset, c.length, c.channels), -1) << c.what;
        // Messages are split between two consoles. They are joined with the debug text first and
        // compared as a whole, so an extra line on either one fails the case.
        EXPECT_EQ(debug.text + output.text, c.logged) << c.what;
        // Clears the error state a case may have left before the next one runs, then turns
        // headless mode on again.
        Error_ResetState();
        Error_SetHeadless(true);
    }
    // No refusal may leave a sound or a reference on the buffer behind, even where the mixer had
    // already been asked to take the data.
    EXPECT_EQ(LiveBufferSounds(), 0);
    EXPECT_EQ(Buffer_Get(id)->m_soundRefs, 0);
    EXPECT_EQ(Number("audio_free_buffer_sound", {Real(100000)}), 0);
}

TEST_F(PlayQueueTest, BufferSoundsViewTheBufferInTheFormatAsked)
{
    const int32_t id = BufferOf(Constant(1200, 7)); // 2400 bytes
    const uint8_t* bytes = Buffer_Get(id)->m_data;
    // Rates are held between 1000 and 48000, so 500 becomes 1000 and 96000 becomes 48000. A
    // negative offset becomes 0. The length follows from the frame size: 800 bytes of 16-bit
    // stereo are 200 frames, 0.2 seconds at 1000 Hz, and 960 bytes of 8-bit mono at 48000 Hz last
    // 0.02 seconds.
    struct Case {
        int32_t type, rate, offset, length, channels;
        int32_t format, frequency, start, size;
        float seconds;
    } cases[] = {
        {buffer_s16, 24000, 400, 0, 0, AL_FORMAT_MONO16, 24000, 400, 2000, 1000.0f / 24000},
        {buffer_s16, 500, -9, 800, 1, AL_FORMAT_STEREO16, 1000, 0, 800, 200.0f / 1000},
        {buffer_u8, 96000, 2, 960, 2, AL_FORMAT_MONO8, 48000, 2, 960, 960.0f / 48000},
        {buffer_u8, 8000, 0, 0, 1, AL_FORMAT_STEREO8, 8000, 0, 2400, 1200.0f / 8000},
    };
    for (const Case& c : cases) {
        // The sounds are not freed between cases, so all four view the same buffer at once and the
        // reference count ends at 4.
        const double sound = CreateBufferSound(id, c.type, c.rate, c.offset, c.length, c.channels);
        ASSERT_GE(sound, 100000) << c.format;
        const CALBuffer* mixer = MixerBufferOf(sound);
        EXPECT_EQ(mixer->format, c.format);
        EXPECT_EQ(mixer->frequency, c.frequency);
        EXPECT_EQ(mixer->data, bytes + c.start) << "a view, not a copy";
        EXPECT_EQ(mixer->size, c.size);
        EXPECT_FLOAT_EQ(float(Number("audio_sound_length", {Real(sound)})), c.seconds) << c.format;
    }
    EXPECT_EQ(Buffer_Get(id)->m_soundRefs, 4);
    // A live buffer sound is not reported by audio_exists.
    EXPECT_EQ(Number("audio_exists", {Real(100000)}), 0);
}

TEST_F(PlayQueueTest, QueueRefusals)
{
    CapturedConsole debug(DebugConsole);
    CapturedConsole output(OutputConsole);
    // The three refusals are a channel value outside 0 to 2, a sample format that is neither 8-bit
    // nor 16-bit, and a queue id that was never handed out.
    EXPECT_EQ(Number("audio_create_play_queue", {Real(buffer_s16), Real(48000), Real(5)}), -1);
    EXPECT_EQ(Number("audio_create_play_queue", {Real(buffer_f32), Real(48000), Real(0)}), -1);
    EXPECT_EQ(Number("audio_queue_sound", {Real(200003), Real(0), Real(0), Real(0)}), -1);
    EXPECT_EQ(output.text,
              "ERROR!!! :: audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d\n"
              "ERROR!!! :: audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)\n");
    EXPECT_EQ(debug.text, "audio_queue_buffer_sound : Invalid queue id: 200003\n");
    Error_ResetState();
    Error_SetHeadless(true);

    // A piece that cannot be made is not queued.
    const int32_t queue = int32_t(Number("audio_create_play_queue", {Real(buffer_s16), Real(500), Real(0)}));
    // A queue's rate is raised to the same minimum of 1000 as a buffer sound's.
    EXPECT_EQ(Audio_GetSound(queue)->frequency, 1000);
    debug.text.clear();
    EXPECT_EQ(Number("audio_queue_sound", {Real(queue), Real(99), Real(0), Real(0)}), -1);
    // Two messages come from one call: making the buffer sound fails first, and the -1 it gives is
    // then turned down as a sound id.
    EXPECT_EQ(debug.text, "audio_create_buffer_sound: Invalid buffer id: 99\n"
                          "audio_queue_buffer_sound : Invalid buffer sound id: -1\n");
    // A refused piece must not take a voice for the queue either.
    EXPECT_EQ(Audio_FindQueueVoice(queue), nullptr);
}

TEST_F(PlayQueueTest, AQueueOnAVoiceAnEmittersSoundEndedOnPlaysItsOwnPieces)
{
    ASSERT_TRUE(Load(AudioFile({Wave("sndBlip", 0)}, {WaveOf(Constant(100, 12000))})));
    const int32_t emitter = Audio_CreateEmitter();
    ASSERT_GT(Audio_PlaySoundOn(emitter, 0, 0, 1), g_VoiceIdBase);
    // The blip is only 100 frames long, so this block runs well past its end.
    Block(1000);
    Audio_Tick(); // the emitter's voice is free again

    const int32_t queue = int32_t(Number("audio_create_play_queue", {Real(buffer_s16), Real(48000), Real(0)}));
    const int32_t piece = BufferOf(Constant(1000, 3000));
    Number("audio_queue_sound", {Real(queue), Real(piece), Real(0), Real(0)});
    // The test proves something only if the queue takes the very voice the emitter used, so this
    // is asserted before anything is played.
    ASSERT_EQ(Audio_FindQueueVoice(queue), Audio_Voices[0].get()) << "the emitter's voice is taken again";
    Number("audio_play_sound", {Real(queue), Real(1), Real(0)});
    std::vector<float> out = Block(1000);
    // The blip was at 12000 and the piece is at 3000, so any trace of the earlier sound would show
    // in the level. The second check, at frame 998, lies far beyond the blip's 100 frames.
    EXPECT_FLOAT_EQ(out[0], 3000.0f / 32768.0f * kCentre);
    EXPECT_FLOAT_EQ(out[2 * 998], out[0]) << "the piece, and not the sound before, to its end";
}

} // namespace
