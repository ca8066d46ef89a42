// The mixer's interface: source reuse, attribute ranges, state rules, queues, buffers,
// the listener, the error word and the device queries.
#include "Files/Sound/DURavoRO/AL.h"

#include "Files/Debug/Console.h"
#include "MixerFixture.h"
#include "Platform/MemoryManager.h"
#include "support/DsValues.h"

#include <cmath>
#include <limits>

using AL = MixerTest;

// Drives the mixer's public calls on the context and device that the MixerTest fixture supplies,
// then reads the results back through the getters or straight from the source, buffer and listener
// records. Refused calls are mostly seen through alGetError, which clears the error as it returns
// it, so the order of those reads matters. Some values, such as the applied gain and the count of
// processed buffers, change only when Block mixes frames. Sources and buffers differ in one basic
// rule: a deleted source's name comes back into use, a deleted buffer's does not.
TEST_F(AL, DeletedSourceComesBackWithItsNameAndSettings)
{
    uint32_t names[3];
    alGenSources(3, names);
    EXPECT_EQ(names[0], 1u);
    EXPECT_EQ(names[2], 3u);
    alSourcef(names[1], AL_GAIN, 0.25f);
    alSourcef(names[1], AL_PITCH, 2.0f);
    // Pausing takes effect even on a source that has never played, which gives the test a state to
    // look for after the name is reused.
    alSourcePause(names[1]);
    alDeleteSources(1, &names[1]);
    float value = 0;
    // While it is deleted, the source cannot be reached by name, although its record keeps its
    // settings.
    alGetSourcef(names[1], AL_PITCH, &value);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);

    uint32_t again = 0;
    alGenSources(1, &again);
    EXPECT_EQ(again, names[1]);
    EXPECT_EQ(State(again), AL_PAUSED);
    alGetSourcef(again, AL_PITCH, &value);
    EXPECT_EQ(value, 2.0f);
    // Gain is read from the record because alGetSourcef returns the applied gain, which no mix has
    // brought up to date.
    EXPECT_EQ(Record(again)->gain, 0.25f);
    // A fresh record takes the next name, and the reused one now sits last in the list.
    uint32_t fresh = 0;
    alGenSources(1, &fresh);
    EXPECT_EQ(fresh, 4u);
    EXPECT_EQ(context->sourceTail->previous->name, again);
}

TEST_F(AL, SourcefAcceptsAndRefusesByRange)
{
    uint32_t s = SourceWith(0);
    // Comparisons with NaN are false, so a check that only asks whether the value is below the
    // minimum would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Accepted values need not read back as they were set: a pitch of 0 is raised to 0.001, and
    // the byte offset reads 0 because the source is not playing. The looping flag is unknown to
    // the float setter, so even 1 is an invalid enum there.
    struct Case {
        int32_t parameter;
        float value;
        int32_t error;
        float stored; // read back through alGetSourcef when accepted
    } cases[] = {
        {AL_PITCH, 0.0f, AL_NO_ERROR, 0.001f},
        {AL_PITCH, -1.0f, AL_INVALID_VALUE, 0},
        {AL_PITCH, nan, AL_INVALID_VALUE, 0},
        {AL_GAIN, 2.5f, AL_NO_ERROR, 1.0f}, // the applied gain lags until a mix
        {AL_GAIN, -0.1f, AL_INVALID_VALUE, 0},
        {AL_MAX_GAIN, 1.5f, AL_INVALID_VALUE, 0},
        {AL_MIN_GAIN, 0.3f, AL_NO_ERROR, 0.3f},
        {AL_CONE_OUTER_GAIN, 1.0f, AL_NO_ERROR, 1.0f},
        {AL_CONE_INNER_ANGLE, 361.0f, AL_INVALID_VALUE, 0},
        {AL_CONE_OUTER_ANGLE, 90.0f, AL_NO_ERROR, 90.0f},
        {AL_REFERENCE_DISTANCE, 4.0f, AL_NO_ERROR, 4.0f},
        {AL_ROLLOFF_FACTOR, -2.0f, AL_INVALID_VALUE, 0},
        {AL_MAX_DISTANCE, 0.0f, AL_NO_ERROR, 0.0f},
        {AL_DOPPLER_FACTOR, 1.5f, AL_INVALID_VALUE, 0},
        {AL_DOPPLER_FACTOR, 0.5f, AL_NO_ERROR, 0.5f},
        {AL_BYTE_OFFSET, 10.0f, AL_NO_ERROR, 0.0f},
        {AL_SAMPLE_OFFSET, -1.0f, AL_INVALID_VALUE, 0},
        {AL_LOOPING, 1.0f, AL_INVALID_ENUM, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.parameter << " " << c.value);
        alSourcef(s, c.parameter, c.value);
        EXPECT_EQ(alGetError(), c.error);
        if (c.error != AL_NO_ERROR || c.parameter == AL_LOOPING) continue;
        float back = -1;
        alGetSourcef(s, c.parameter, &back);
        EXPECT_EQ(back, c.stored);
    }
    // A name that names no source is ignored without an error.
    alSourcef(99, AL_GAIN, -5.0f);
    alSource3f(99, AL_DIRECTION, 1, 2, 3);
    alSourcei(99, AL_LOOPING, 7);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(AL, GainReadsTheAppliedGainUntilTheNextMix)
{
    uint32_t s = SourceWith(Constant16(48000, 0, 4800));
    alSourcePlay(s);
    Block(64);
    // This stores the wanted gain only. The getter goes on returning 1.0, the gain of the last
    // mix, until the next Block takes over 0.5.
    alSourcef(s, AL_GAIN, 0.5f);
    float gain = 0;
    alGetSourcef(s, AL_GAIN, &gain);
    EXPECT_EQ(gain, 1.0f);
    Block(64);
    alGetSourcef(s, AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.5f);
}

TEST_F(AL, SourceiRules)
{
    uint32_t buffer = Constant16(48000, 0, 480);
    uint32_t s = SourceWith(buffer);
    int32_t value = -1;
    alGetSourcei(s, AL_BUFFER, &value);
    EXPECT_EQ(value, 1); // whether there is one, not its name
    alSourcePlay(s);
    // Refused while the source plays, even though this is the very buffer it already has.
    alSourcei(s, AL_BUFFER, int32_t(buffer));
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alSourcei(s, AL_LOOPING, 2);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alSourcei(s, AL_DISTANCE_MODEL, 12345); // any value is stored
    alGetSourcei(s, AL_DISTANCE_MODEL, &value);
    EXPECT_EQ(value, 12345);
    // Nonzero values count as true here, unlike looping, which refuses 2.
    alSourcei(s, AL_SOURCE_UNPANNED, 7);
    EXPECT_TRUE(Record(s)->unpanned);
    // The type stays undetermined even with a buffer bound and the source playing.
    alGetSourcei(s, AL_SOURCE_TYPE, &value);
    EXPECT_EQ(value, AL_UNDETERMINED);
    alGetSourcei(s, AL_MAX_DISTANCE, &value); // the largest float saturates
    EXPECT_EQ(value, INT32_MAX);
    alSourceStop(s);
    // Once the source has stopped, buffer 0 is accepted and unbinds the current one.
    alSourcei(s, AL_BUFFER, 0);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    alGetSourcei(s, AL_BUFFER, &value);
    EXPECT_EQ(value, 0);
    // An unknown attribute and a null result pointer give different errors: invalid enum for the
    // first, invalid value for the second.
    alGetSourcei(s, 0x7777, &value);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
    alGetSourcei(s, AL_LOOPING, nullptr);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
}

TEST_F(AL, SourceStatesReadTogetherMarkNoSourceWithoutAnError)
{
    uint32_t buffer = Constant16(48000, 0, 480);
    const uint32_t playing = SourceWith(buffer), paused = SourceWith(buffer), fresh = SourceWith(buffer);
    alSourcePlay(playing);
    alSourcePlay(paused);
    alSourcePause(paused);
    // 999 names no source. The group query marks its place with -1 and sets no error, whereas
    // alGetSourcef on a missing name sets AL_INVALID_NAME.
    const uint32_t names[] = {playing, paused, fresh, 999};
    int32_t states[4] = {};
    alGetSourceStates(4, names, states);
    EXPECT_EQ(states[0], AL_PLAYING);
    EXPECT_EQ(states[1], AL_PAUSED);
    EXPECT_EQ(states[2], AL_INITIAL);
    EXPECT_EQ(states[3], -1);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(AL, OffsetsReadZeroUnlessPlayingOrPaused)
{
    uint32_t s = SourceWith(Constant16(24000, 0, 48000));
    // Half a second at 24000 Hz is frame 12000. The record takes it at once, although the getter
    // reports 0 in the initial state.
    alSourcef(s, AL_SEC_OFFSET, 0.5f);
    EXPECT_EQ(Record(s)->bufferPosition, 12000u);
    float seconds = -1;
    alGetSourcef(s, AL_SEC_OFFSET, &seconds);
    EXPECT_EQ(seconds, 0.0f);
    alSourcePlay(s); // from the initial state: back to the start
    // The fraction is cut off, not rounded: 6000.9 becomes frame 6000, which reads back as 6000 /
    // 24000 = 0.25 seconds.
    alSourcef(s, AL_SAMPLE_OFFSET, 6000.9f);
    alSourcePause(s);
    alGetSourcef(s, AL_SEC_OFFSET, &seconds);
    EXPECT_EQ(seconds, 0.25f);
    int32_t frames = 0;
    alGetSourcei(s, AL_SAMPLE_OFFSET, &frames);
    EXPECT_EQ(frames, 6000);
    // Play after a pause keeps the place.
    alSourcePlay(s);
    EXPECT_EQ(Record(s)->bufferPosition, 6000u);
    // A huge offset saturates rather than wrapping.
    alSourcef(s, AL_SEC_OFFSET, 1e30f);
    EXPECT_EQ(Record(s)->bufferPosition, UINT32_MAX);
}

TEST_F(AL, QueueAndUnqueue)
{
    uint32_t buffers[2] = {Constant16(48000, 0, 100), Constant16(48000, 0, 100)};
    uint32_t s = SourceWith(0);
    // 0 and 77 name no buffer. They are skipped while the valid names around them are queued in
    // order, giving two entries from four names.
    uint32_t withBogus[4] = {buffers[0], 0, 77, buffers[1]};
    alSourceQueueBuffers(s, 4, withBogus);
    int32_t queued = 0;
    alGetSourcei(s, AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(queued, 2);
    EXPECT_EQ(Record(s)->buffer->name, buffers[0]);

    alSourcePlay(s);
    // 150 frames use up the first buffer's 100 and then 50 of the second, so exactly one is
    // processed.
    Block(150); // the first buffer is done
    int32_t processed = 0;
    alGetSourcei(s, AL_BUFFERS_PROCESSED, &processed);
    ASSERT_EQ(processed, 1);
    uint32_t out[2] = {};
    // Asking for more buffers than are processed refuses the whole request: even the finished one
    // stays at the head of the queue.
    alSourceUnqueueBuffers(s, 2, out);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    EXPECT_EQ(Record(s)->queueHead->name, buffers[0]);
    alSourceUnqueueBuffers(s, 1, out);
    EXPECT_EQ(out[0], buffers[0]);
    EXPECT_EQ(Record(s)->queueHead->name, buffers[1]);
    // The new head must lose its backward link, or it would still point at the buffer just taken
    // out.
    EXPECT_EQ(Record(s)->queueHead->queuePrevious, nullptr);
    alGetSourcei(s, AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(queued, 1);
}

TEST_F(AL, BufferDataChecksSizeAndFormat)
{
    static const uint8_t bytes[8] = {};
    uint32_t b = 0;
    alGenBuffers(1, &b);
    // Sizes must be positive whole frames: 6 bytes are one and a half 16-bit stereo frames, and 8
    // are half a stereo double frame. A 5.1 frame of 12 bytes does not fit 8 either, yet the
    // answer is invalid enum, so that format is refused before its size is judged. The valid case
    // comes last because the queries below read what it stored.
    struct Case {
        int32_t format;
        int32_t size;
        int32_t error;
    } cases[] = {
        {AL_FORMAT_STEREO16, 6, AL_INVALID_VALUE},
        {AL_FORMAT_51CHN16, 8, AL_INVALID_ENUM},
        {AL_FORMAT_QUAD16_LOKI, 8, AL_INVALID_ENUM},
        {AL_FORMAT_MONO16, 0, AL_INVALID_VALUE},
        {0x1234, 8, AL_INVALID_ENUM},
        {AL_FORMAT_STEREO_DOUBLE_EXT, 8, AL_INVALID_VALUE},
        {AL_FORMAT_STEREO16, 8, AL_NO_ERROR},
    };
    for (const Case& c : cases) {
        alBufferData(b, c.format, bytes, c.size, 22050);
        EXPECT_EQ(alGetError(), c.error) << std::hex << c.format << " " << c.size;
    }
    int32_t value = 0;
    alGetBufferi(b, AL_BITS, &value);
    EXPECT_EQ(value, 16);
    alGetBufferi(b, AL_CHANNELS, &value);
    EXPECT_EQ(value, 2);
    alGetBufferi(b, AL_SIZE, &value);
    EXPECT_EQ(value, 8);
    alGetBufferi(b, AL_FREQUENCY, &value);
    EXPECT_EQ(value, 22050);
    // The next name was never generated, so this query fails; the result variable is not looked at
    // again.
    alGetBufferi(b + 1, AL_SIZE, &value);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);
    EXPECT_EQ(alIsBuffer(b), 1);
    EXPECT_EQ(alIsBuffer(0), 0);
}

TEST_F(AL, BuffersKeepTheirNamesAndFreeOnlyOwnedData)
{
    uint32_t names[2];
    alGenBuffers(2, names);
    alDeleteBuffers(1, &names[0]);
    uint32_t next = 0;
    alGenBuffers(1, &next);
    EXPECT_EQ(next, 3u); // buffer names are never reused
    EXPECT_EQ(alIsBuffer(names[0]), 0);

    // Owned data goes with the buffer (the leak checker sees it otherwise).
    void* owned = Memory_Alloc(64, __FILE__, __LINE__, true);
    alBufferData(next, AL_FORMAT_MONO8, owned, 64, 8000);
    // From here on the buffer frees the block when it is deleted, so the test must not free it as
    // well. The block comes from Memory_Alloc, not from new or a local array, for that reason.
    alBufferOwnsData(next);
    alBufferName(next, "sndJump");
    EXPECT_STREQ(AL_FindBuffer(context, next)->debugName, "sndJump");
    alDeleteBuffers(1, &next);
    alDeleteBuffers(1, &next); // already gone: ignored
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(AL, ListenerAndDistanceModel)
{
    alListenerf(AL_GAIN, -1.0f);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    // Position needs three values and orientation six, so the setters for one and for three floats
    // treat those attributes as unknown.
    alListenerf(AL_POSITION, 1.0f);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
    alListener3f(AL_ORIENTATION, 1, 2, 3);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
    // The first three numbers are the direction the listener faces and the last three are its up
    // vector.
    const float orientation[6] = {1, 0, 0, 0, 0, 1};
    alListenerfv(AL_ORIENTATION, orientation);
    EXPECT_EQ(context->listener.at[0], 1.0f);
    EXPECT_EQ(context->listener.up[2], 1.0f);
    const float gain[1] = {0.5f};
    alListenerfv(AL_GAIN, gain);
    EXPECT_EQ(context->listener.gain, 0.5f);

    // The context's model is checked against the known ones, unlike a source's own model, which
    // stores any number.
    alDistanceModel(0xD007);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alDistanceModel(AL_NONE);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(context->distanceModel, AL_NONE);
}

TEST_F(AL, ErrorIsReturnedOnceAndPlayTakesTheListenerMask)
{
    // The attribute is unknown, so this sets an error. The first read returns it and the second
    // finds the word already cleared.
    alListenerf(0x4321, 1.0f);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);

    uint32_t s = SourceWith(0);
    // The mask is kept for later plays: alSourcePlay copies it to the source along with the
    // current tick time. alSourceListenerMask then changes that one source directly.
    alPlayListenerMask(6);
    g_AudioTickTime = 1234;
    alSourcePlay(s);
    EXPECT_EQ(Record(s)->listenerMask, 6u);
    EXPECT_EQ(Record(s)->playTime, 1234);
    EXPECT_TRUE(Record(s)->firstUpdate);
    alSourceListenerMask(s, 9);
    EXPECT_EQ(Record(s)->listenerMask, 9u);
}

TEST_F(AL, DeviceQueries)
{
    CapturedConsole console(DebugConsole);
    EXPECT_STREQ(alcGetString(device, ALC_DEVICE_SPECIFIER), "DURavoRO Device");
    // A null device means different things to the two names: no string at all for the playback
    // specifier, but an empty list for the capture specifier.
    EXPECT_EQ(alcGetString(nullptr, ALC_DEVICE_SPECIFIER), nullptr);
    EXPECT_EQ(alcGetString(device, ALC_CAPTURE_DEVICE_SPECIFIER), nullptr);
    const char* captureList = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    ASSERT_NE(captureList, nullptr);
    EXPECT_EQ(captureList[0], '\0');
    int32_t samples = -1;
    alcGetIntegerv(device, ALC_CAPTURE_SAMPLES, 1, &samples);
    EXPECT_EQ(samples, 0);
    // 0x999 is 2457 in decimal, the form in which the message below prints it.
    alcGetIntegerv(device, 0x999, 1, &samples);
    // The whole console text is compared, so the other queries made so far must have printed
    // nothing.
    EXPECT_EQ(console.text,
              "DURavoRo alcGetString currently does not support getting the name of a device\n"
              "DURavoRo alcGetIntegerv currently does not support parameter 2457\n");
    EXPECT_EQ(alcGetError(device), 0);
    EXPECT_EQ(alcGetContextsDevice(context), device);
    EXPECT_EQ(alcGetCurrentContext(), context);
}
