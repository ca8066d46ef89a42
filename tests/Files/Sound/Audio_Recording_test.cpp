// Recording on a capture back end the test drives: the device list and its info maps,
// starting and stopping recorders, and the capture step handing more than a tenth of a
// second to the scripts as event 73 with a buffer that goes after the event, or after
// the last buffer sound made from it.
#include "Files/Buffer/Buffer.h"
#include "Files/Sound/DURavoRO/ALCdevice.h"
#include "tests/Files/Sound/AudioEventFixture.h"
#include "tests/Files/Sound/DURavoRO/FakeCapture.h"

namespace {

// Tests push samples into the fake capture device, call Tick to move them through the recording
// threads, and call Pump to deliver the resulting events.
class RecordingTest : public AudioEventTest {
protected:
    void SetUp() override
    {
        AudioEventTest::SetUp();
        capture.names = {"Mic A", "Mic B"};
    }

    // The recording threads take what waits, then the audio tick runs.
    void Tick()
    {
        // With no recorder running there is no recording thread to wait for, so the clock is left
        // alone.
        if (recording > 0) {
            // Moves the clock on by 1000 microseconds and passes the number of recorders, so that
            // count must match the threads really running. Start and Stop keep it up to date.
            ASSERT_TRUE(clock.RunUntil(clock.NowMicroseconds() + 1000, size_t(recording)));
        }
        Audio_Tick();
    }
    int32_t Start(int32_t device)
    {
        const int32_t recorder = int32_t(Number("audio_start_recording", {Real(device)}));
        // Only a successful start counts, since a refused one returns -1 and leaves no thread
        // behind.
        recording += recorder >= 0;
        return recorder;
    }

    // The recording thread that ends sleeps on the test clock: the clock runs freely
    // until it has gone, and the next tick holds the others again.
    int32_t Stop(int32_t recorder)
    {
        clock.Release();
        const int32_t result = int32_t(Number("audio_stop_recording", {Real(recorder)}));
        // Only a result of 0 means that a recorder ended; stopping one that is not running must
        // not lower the count.
        recording -= result == 0;
        return result;
    }

    // Neighbouring samples differ, so lost, repeated or reordered ones show up in a comparison.
    // Values fit in 16 bits up to index 4681, where 4681 * 7 = 32767.
    static std::vector<int16_t> Ramp(size_t samples)
    {
        std::vector<int16_t> out(samples);
        for (size_t i = 0; i < samples; i++) out[i] = int16_t(i * 7);
        return out;
    }

    FakeCapture capture;
    int recording = 0;
};

TEST_F(RecordingTest, DevicesAreListedWithTheirInfo)
{
    CapturedConsole log(DebugConsole);
    EXPECT_EQ(Number("audio_get_recorder_count"), 2);
    const int32_t map = int32_t(Number("audio_get_recorder_info", {Real(1)}));
    EXPECT_EQ(Entries(map), (std::map<std::string, std::string>{{"name", "'Mic B'"},
                                                                 {"index", "1"},
                                                                 {"data_format", "4"},
                                                                 {"sample_rate", "16000"},
                                                                 {"channels", "0"}}));
    // With two devices attached, index 2 and index 3 both give -1 but with different messages.
    EXPECT_EQ(Number("audio_get_recorder_info", {Real(2)}), -1);
    EXPECT_EQ(Number("audio_get_recorder_info", {Real(3)}), -1);
    EXPECT_EQ(log.text, "audio_get_recorder_info: device 2 no longer attached\n"
                        "audio_get_recorder_info: device 3 not available\n");
}

TEST_F(RecordingTest, RecordersStartOncePerDeviceAndTakeTheLowestFreeIndex)
{
    Number("audio_get_recorder_count");
    CapturedConsole log(DebugConsole);
    EXPECT_EQ(Start(0), 0);
    EXPECT_EQ(Start(1), 1);
    // Starting a device that is already recording is refused without opening it again, as the list
    // of opened devices shows below.
    EXPECT_EQ(Start(0), -1);
    EXPECT_EQ(Start(2), -1);
    EXPECT_EQ(Start(3), -1);
    EXPECT_EQ(log.text, "audio_start_recording: device 0 already recording\n"
                        "audio_start_recording: device 2 not available\n"
                        "audio_start_recording: device 3 out of range\n");
    log.text.clear();
    EXPECT_EQ(Stop(0), 0);
    EXPECT_EQ(Stop(0), -1);
    EXPECT_EQ(log.text, "audio_stop_recording : recorder 0 is not currently recording\n");
    EXPECT_EQ(Start(0), 0) << "the stopped recorder's index is free again";
    // Only the three successful starts reached the back end, in this order.
    EXPECT_EQ(capture.opened, (std::vector<int32_t>{0, 1, 0}));

    // A device that cannot open leaves no recorder behind.
    EXPECT_EQ(Stop(1), 0);
    capture.failing = {1};
    log.text.clear();
    EXPECT_EQ(Start(1), -1);
    EXPECT_EQ(log.text, "capture device 1 cannot open: busy\n"
                        "audio_start_recording : Unable to open recording device 'Mic B'\n");
    // Index 1 is still free after the failed start, so there is nothing to stop.
    EXPECT_EQ(Stop(1), -1);
}

TEST_F(RecordingTest, MoreThanATenthOfASecondArrivesAsEvent73)
{
    Number("audio_get_recorder_count");
    ASSERT_EQ(Start(1), 0);
    std::vector<int16_t> heard;
    // This handler adds to the seen list itself because the result of Pump is examined below. It
    // copies the samples out during the event, since the buffer is gone once the event has ended.
    world.onCall = [&](int, CInstance*, CInstance*) {
        seen.push_back({g_EventNumber, Entries(g_AsyncLoadMapId)});
        const IBuffer* buffer = Buffer_Get(std::stoi(Entries(g_AsyncLoadMapId)["buffer_id"]));
        const auto* samples = reinterpret_cast<const int16_t*>(buffer->m_data);
        heard.assign(samples, samples + buffer->m_usedSize / 2);
    };
    const std::vector<int16_t> samples = Ramp(1601);
    // 1600 samples at 16000 Hz are exactly a tenth of a second, and the limit must be exceeded and
    // not just reached. The push takes a size in bytes, two per sample.
    capture.Push(samples.data(), 1600 * 2);
    Tick();
    EXPECT_EQ(Pump(), std::vector<Seen>{}) << "1600 samples are not yet more than a tenth of a second";

    // One more sample tips it over. The event then carries all 1601 samples, 3202 bytes, so the
    // first 1600 were kept and not dropped.
    capture.Push(samples.data() + 1600, 2);
    Tick();
    const std::vector<Seen> events = Pump();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, 73);
    // The channel index is the recorder's, 0, and not the device's, which is 1.
    EXPECT_EQ(events[0].entries.at("channel_index"), "0");
    EXPECT_EQ(events[0].entries.at("data_len"), "3202");
    EXPECT_EQ(heard, samples);
    EXPECT_EQ(Buffer_Get(std::stoi(events[0].entries.at("buffer_id"))), nullptr) << "freed after the event";
}

TEST_F(RecordingTest, ABufferSoundMadeInTheEventKeepsItsBufferUntilItIsFreed)
{
    Number("audio_get_recorder_count");
    ASSERT_EQ(Start(0), 0);
    int32_t sound = -1, buffer = -1;
    // The sound is made and started inside the event, while the buffer still exists. It adds the
    // reference that keeps the buffer alive afterwards.
    world.onCall = [&](int, CInstance*, CInstance*) {
        buffer = std::stoi(Entries(g_AsyncLoadMapId)["buffer_id"]);
        sound = Audio_CreateBufferSound(buffer, buffer_s16, 16000, 0, 0, 0);
        Audio_PlaySound(sound, 1, 1);
    };
    // 2000 samples are over the limit of 1600, so a single tick is enough to produce the event.
    capture.Push(std::vector<int16_t>(2000, 12000));
    Tick();
    Pump();
    ASSERT_GE(sound, 100000);
    ASSERT_NE(Buffer_Get(buffer), nullptr) << "a buffer sound still plays it";
    // At 16000 Hz the 2000 samples last 6000 frames of the mix, so this block lies wholly inside
    // the sound.
    std::vector<float> out = Block(1000);
    EXPECT_FLOAT_EQ(out[0], 12000.0f / 32768.0f * 0.70710678f);

    EXPECT_EQ(Audio_FreeBufferSound(sound), 1);
    // The free that followed the event was held back by the sound, and it completes as soon as
    // that last sound is freed, with no further event or tick.
    EXPECT_EQ(Buffer_Get(buffer), nullptr) << "the event's free is done with the last sound";
}

TEST_F(RecordingTest, APieceQueuedInTheEventKeepsItsBufferUntilItsEvent74HasRun)
{
    Number("audio_get_recorder_count");
    ASSERT_EQ(Start(0), 0);
    // The queue has the recorder's rate of 16000 Hz and is made beforehand, so the event only has
    // to add the piece and start playing.
    const int32_t queue = Audio_CreatePlayQueue(buffer_s16, 16000, 0);
    int32_t buffer = -1;
    bool bufferAt74 = false;
    world.onCall = [&](int, CInstance*, CInstance*) {
        seen.push_back({g_EventNumber, Entries(g_AsyncLoadMapId)});
        if (g_EventNumber == 73) {
            buffer = std::stoi(Entries(g_AsyncLoadMapId)["buffer_id"]);
            Audio_QueueBufferSound(queue, buffer, 0, 0);
            Audio_PlaySound(queue, 1, 0);
        } else {
            // Looked up inside the event, because by the time Pump returns the buffer has been
            // freed.
            bufferAt74 = Buffer_Get(buffer) != nullptr;
        }
    };
    capture.Push(std::vector<int16_t>(1700, 500));
    Tick();
    ASSERT_EQ(Pump().size(), 1u);
    ASSERT_NE(Buffer_Get(buffer), nullptr);
    // 1700 samples at 16000 Hz are 5100 frames of the 48000 Hz mix.
    for (int block = 0; block < 5; block++) Block(1024);
    // Five blocks of 1024 are 5120 frames, 20 past the end of the piece, so this tick finds it
    // finished.
    Audio_Tick();
    const std::vector<Seen> events = Pump();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, 74);
    EXPECT_EQ(events[0].entries.at("buffer_id"), std::to_string(buffer));
    EXPECT_TRUE(bufferAt74) << "the index the event names is still the recording's";
    EXPECT_EQ(Buffer_Get(buffer), nullptr) << "and it goes after that event";
}

// Runs on the plain audio fixture, which has no fake capture device. The device count is 0, and
// starting a recorder fails with a message and the usual -1.
TEST_F(AudioTest, WithoutACaptureBackEndThereIsNoDeviceToRecordFrom)
{
    CapturedConsole log(DebugConsole);
    EXPECT_EQ(Number("audio_get_recorder_count"), 0);
    EXPECT_EQ(Number("audio_start_recording", {Real(0)}), -1);
    EXPECT_EQ(log.text, "audio_start_recording: device 0 not available\n");
}

} // namespace
