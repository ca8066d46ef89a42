// Audio groups over writer-made group files in the program folder: the load on the
// loader thread with its progress and event 72, plays refused until loaded, the unload
// that waits for silence (of the sync groups too), and the refusals of groups and of
// damaged or lying files.
#include "Files/Base/Thread.h"
#include "Files/Runner/GameFile.h"
#include "tests/Files/Sound/AudioEventFixture.h"
#include "tests/Files/Sound/OggFixtures.h"

#include <iterator>

namespace audio_group_test {

using datafile::Sound;

// Drives one data file with three groups through the script builtins and checks the group state
// behind them. A load reads audiogroup1.dat and hands the preparing to the group's loader thread,
// and the group counts as loaded only once Audio_Tick has seen that thread end. An unload likewise
// returns at once and is finished by later ticks. A test therefore has to wait for the loader and
// tick before it looks at sounds, buffers or events.
class AudioGroupTest : public AudioEventTest {
protected:
    // Sound 0 in the default group, sounds 1 to 3 in group 1 (3 has no data), group 2 empty.
    void LoadGroupedFile(Sound third = Wave("silent", 2, 1, 1))
    {
        // The second argument of Wave is an index into the AUDO table of the sound's own group.
        // "main" and "music" both say 0, yet "main" reads the 20 frames stored here and "music"
        // reads entry 0 of audiogroup1.dat.
        ASSERT_TRUE(Load(AudioFile({Wave("main", 0), Wave("music", 0, 1, 1), Wave("jingle", 1, 1, 1), third},
                                   {WaveOf(Ramp(20))}, {"audiogroup_default", "agMusic", "agEmpty"})));
    }
    // The default entries match LoadGroupedFile by position: 70 frames for sound 1, 90 for sound
    // 2, and an empty entry for sound 3.
    static std::vector<uint8_t> GroupFile(datafile::AudioData entries = {WaveOf(Ramp(70)), WaveOf(Ramp(90)),
                                                                         std::nullopt})
    {
        return datafile::WriteAudioGroupFile(entries);
    }
    // Waits for the loader to end, then runs the frame's tick that notices it.
    void FinishLoad(int32_t index)
    {
        // The group needs a loader here, so call this only after a load that returned 1. Waiting
        // first makes the single tick enough, since a tick that ran before the thread's end would
        // leave the group loading.
        g_AudioGroups.GetGroup(index)->loader->WaitForExit();
        Audio_Tick();
    }
    // Declaring this overload hides the inherited Load that takes a data file, so the using
    // declaration below is needed to keep both callable.
    double Load(int32_t index) { return Number("audio_group_load", {Real(index)}); }
    double Unload(int32_t index) { return Number("audio_group_unload", {Real(index)}); }
    using AudioTest::Load;
    // The tests meet 0 for unloaded, 1 for loading and 3 for unloading. Whether a group is loaded
    // is asked through audio_group_is_loaded instead.
    int32_t State(int32_t index) { return g_AudioGroups.GetGroup(index)->state; }
    const CALBuffer* MixerBuffer(int32_t sound)
    {
        return AL_FindBuffer(context, uint32_t(Audio_GetSound(sound)->mixerBuffer));
    }
};

TEST_F(AudioGroupTest, LoadsOnTheLoaderThreadAndReportsEvent72)
{
    LoadGroupedFile();
    WriteProgramFile("audiogroup1.dat", GroupFile());
    {
        // The capture lives in its own block so that its text holds the lines of this one load and
        // nothing from the steps that follow.
        CapturedConsole log(DebugConsole);
        EXPECT_EQ(Load(1), 1);
        EXPECT_EQ(log.text, "Audio group 1 -> Loading...\n");
    }
    EXPECT_EQ(Load(1), 0) << "a second load while loading";
    EXPECT_EQ(Unload(1), 0) << "an unload while loading";
    EXPECT_EQ(Number("audio_group_is_loaded", {Real(1)}), 0);
    EXPECT_EQ(Audio_PlaySound(1, 1, 0), -1) << "no play before the group is loaded";

    // Waiting without a tick holds the group in the gap between the thread's end and the main
    // thread noticing it, which the next four checks look at.
    g_AudioGroups.GetGroup(1)->loader->WaitForExit();
    EXPECT_EQ(State(1), 1) << "loaded only when the frame's tick sees the loader finished";
    // Progress counts prepared sounds and not the state, so it already reads 100 here although the
    // group is not loaded.
    EXPECT_EQ(Number("audio_group_load_progress", {Real(1)}), 100);
    EXPECT_EQ(Number("audio_sound_length", {Real(1)}), -1) << "what the loader made is not read before the load ends";
    EXPECT_TRUE(Pump().empty());
    {
        CapturedConsole log(DebugConsole);
        Audio_Tick();
        EXPECT_EQ(log.text, "Audio group 1 -> Loaded\n");
    }
    // Exactly one event comes out, carrying the type and the group's number. It is posted by the
    // tick, which is why the queue was still empty after the thread had ended.
    EXPECT_EQ(Pump(), (std::vector<Seen>{{72, {{"type", "'audiogroup_load'"}, {"group_id", "1"}}}}));
    EXPECT_EQ(Number("audio_group_is_loaded", {Real(1)}), 1);
    EXPECT_EQ(Number("audio_group_load_progress", {Real(1)}), 100);
    Audio_Tick();
    EXPECT_TRUE(Pump().empty()) << "one event per load";

    // The sounds play from the group's file, which nothing copied.
    const std::string& file = g_AudioGroups.GetGroup(1)->fileData;
    const auto* data = static_cast<const char*>(MixerBuffer(2)->data);
    // The mixer buffer points inside fileData, so that string must neither change nor be released
    // while a buffer of the group exists. The first comparison is strict because the header stands
    // before any sample.
    EXPECT_TRUE(data > file.data() && data < file.data() + file.size());
    EXPECT_EQ(MixerBuffer(1)->frameCount, 70u);
    // The length comes from the group's own entry: 70 frames at 48000 per second.
    EXPECT_FLOAT_EQ(float(Number("audio_sound_length", {Real(1)})), 70.0f / 48000);
    EXPECT_EQ(MixerBuffer(2)->frameCount, 90u);
    int32_t voice = Audio_PlaySound(1, 1, 0);
    EXPECT_GT(voice, g_VoiceIdBase);
    EXPECT_TRUE(Audio_IsPlaying(voice));
    // An entry of offset 0: the sound loads without data and never plays.
    EXPECT_EQ(Audio_GetSound(3)->sampleData, nullptr);
    EXPECT_FALSE(Audio_IsPlaying(Audio_PlaySound(3, 1, 0)));
}

TEST_F(AudioGroupTest, ProgressCountsPreparedSoundsOfTheGroup)
{
    LoadGroupedFile();
    WriteProgramFile("audiogroup1.dat", GroupFile());
    // A group not yet loaded reads 0, the default group 100, and an index past the table 0 as
    // well.
    EXPECT_EQ(Number("audio_group_load_progress", {Real(1)}), 0);
    EXPECT_EQ(Number("audio_group_load_progress", {Real(0)}), 100);
    EXPECT_EQ(Number("audio_group_load_progress", {Real(7)}), 0);
    // The loader's own steps: one sound of three is a third, in whole percent.
    CAudioGroup* group = g_AudioGroups.GetGroup(1);
    // The thread object is never started. Together with state 1 it makes the group look like one
    // that is loading, and the test can take the loader's steps itself without racing a real
    // thread.
    group->loader = std::make_unique<CThread>();
    group->state = 1;
    std::vector<double> seenPercent;
    for (int i = 0; i < 3; i++) {
        group->AdvanceProgress();
        seenPercent.push_back(Number("audio_group_load_progress", {Real(1)}));
    }
    // The percentage is cut and not rounded: two of three is 66.67 and gives 66.
    EXPECT_EQ(seenPercent, (std::vector<double>{33, 66, 100}));
}

TEST_F(AudioGroupTest, UnloadWaitsUntilTheGroupIsSilent)
{
    LoadGroupedFile();
    WriteProgramFile("audiogroup1.dat", GroupFile());
    ASSERT_EQ(Load(1), 1);
    FinishLoad(1);
    // The sound loops, so the voice cannot end by itself and only the unload can silence it.
    int32_t voice = Audio_PlaySound(2, 1, 1);
    ASSERT_TRUE(Audio_IsPlaying(voice));
    // The buffer's number is kept now because the unload resets mixerBuffer to -1, after which it
    // could no longer be looked up.
    const uint32_t buffer = uint32_t(Audio_GetSound(2)->mixerBuffer);

    {
        CapturedConsole log(DebugConsole);
        EXPECT_EQ(Unload(1), 1);
        EXPECT_EQ(log.text, "Audio group 1 -> Unloading...\n");
    }
    EXPECT_EQ(Number("audio_group_is_loaded", {Real(1)}), 0) << "unloaded for the scripts at once";
    EXPECT_EQ(Unload(1), 0);
    EXPECT_EQ(Load(1), 0) << "no load while unloading";
    // The soft stop takes two ticks; the data stays while the voice still sounds.
    for (int tick = 0; tick < 2; tick++) {
        // Ticks 0 and 1 leave the group in state 3 with its buffer alive, and the third tick,
        // below, completes the unload. Freeing earlier would take the samples from under a voice
        // that is still being mixed.
        Audio_Tick();
        EXPECT_EQ(State(1), 3) << tick;
        EXPECT_EQ(alIsBuffer(buffer), 1) << tick;
    }
    CapturedConsole log(DebugConsole);
    Audio_Tick();
    EXPECT_EQ(log.text, "Audio group 1 -> Unloaded\n");
    EXPECT_EQ(State(1), 0);
    EXPECT_EQ(alIsBuffer(buffer), 0);
    // The file's bytes can go only together with the buffers, which point into them.
    EXPECT_TRUE(g_AudioGroups.GetGroup(1)->fileData.empty());
    for (int32_t sound : {1, 2}) {
        EXPECT_EQ(Audio_GetSound(sound)->sampleData, nullptr);
        // A released buffer is marked -1, while a sound that never had one holds 0.
        EXPECT_EQ(Audio_GetSound(sound)->mixerBuffer, -1);
    }

    // And it loads again.
    ASSERT_EQ(Load(1), 1);
    FinishLoad(1);
    EXPECT_TRUE(Audio_IsPlaying(Audio_PlaySound(2, 1, 0)));
}

// A sync group decodes its members on a thread of its own: the unload stops it, the data
// stays until that thread has taken the stop, and a start while the group is not loaded is
// refused.
TEST_F(AudioGroupTest, UnloadStopsTheSyncGroupsOfItsSoundsAndWaitsForTheirThread)
{
    Sound ogg = Wave("tune", 2, 1, 1);
    // Kind 102 is compressed and neither streamed nor decoded on load, so the sound keeps its Ogg
    // bytes and is decoded while it plays.
    ogg.kind = 102;
    ogg.fileName = "tune.ogg";
    ogg.type = ".ogg";
    LoadGroupedFile(ogg);
    // The third entry now holds the Ogg data, in place of the default empty one, because "tune"
    // asks for index 2.
    WriteProgramFile("audiogroup1.dat", GroupFile({WaveOf(Ramp(70)), WaveOf(Ramp(90)), OggFixture("mono48")}));
    ASSERT_EQ(Load(1), 1);
    FinishLoad(1);
    const int32_t sync = int32_t(Number("audio_create_sync_group", {Real(1)}));
    Call("audio_play_in_sync_group", {Real(sync), Real(3)});
    Call("audio_start_sync_group", {Real(sync)});
    // Running the test clock on by 16 ms lets the sync group's thread take the start before the
    // unload comes.
    ASSERT_TRUE(clock.RunUntil(clock.NowMicroseconds() + 16000));

    ASSERT_EQ(Unload(1), 1);
    EXPECT_EQ(Number("audio_sync_group_is_playing", {Real(sync)}), 0);
    // The clock has not moved since the unload, so the thread has had no turn. The tick must then
    // leave the group in state 3 with its compressed data, which the thread may still read.
    Audio_Tick();
    EXPECT_EQ(State(1), 3) << "the sync group's thread has not taken the stop yet";
    EXPECT_NE(Audio_GetSound(3)->compressedData, nullptr);
    // Another 16 ms gives the thread its turn to take the stop, and the next tick can finish the
    // unload.
    ASSERT_TRUE(clock.RunUntil(clock.NowMicroseconds() + 16000));
    Audio_Tick();
    EXPECT_EQ(State(1), 0);

    CapturedConsole log(DebugConsole);
    Call("audio_start_sync_group", {Real(sync)});
    // The refusal names the sound's file, where a refused Audio_PlaySound names the sound itself.
    EXPECT_EQ(log.text, "tune.ogg: Audio Group 1 is not loaded\n");
    EXPECT_EQ(Number("audio_sync_group_is_playing", {Real(sync)}), 0);
}

TEST_F(AudioGroupTest, GroupsThatCannotLoadAreRefused)
{
    LoadGroupedFile();
    CapturedConsole log(DebugConsole);
    // These are the default group, two indices outside the table, and the group that has no
    // sounds.
    for (int32_t index : {0, -1, 3, 2})
        EXPECT_EQ(Load(index), 0) << index;
    EXPECT_EQ(log.text, "") << "a group without sounds does not look for its file";
    EXPECT_EQ(Load(1), 0);
    EXPECT_EQ(log.text, "Failed to load audiogroup1.dat\n");
    // A failed load must return to state 0, or the group would refuse every later attempt as one
    // already loading.
    EXPECT_EQ(State(1), 0);
    for (int32_t index : {0, 1, -1, 3})
        EXPECT_EQ(Unload(index), 0) << index;
}

TEST_F(AudioGroupTest, DamagedOrLyingGroupFilesAreRefusedAndLoseNothing)
{
    LoadGroupedFile();
    // Only two entries are written although the group has three sounds. The index of sound 3 then
    // lies past the table, which leaves that sound without data but does not make the file
    // invalid.
    const std::vector<uint8_t> valid = GroupFile({WaveOf(Ramp(70)), WaveOf(Ramp(90))});
    // The header takes 16 bytes, the count follows at 16 and the entry offsets start at 20.
    // Offsets count from the start of the file, so this value can be passed to patched directly.
    const uint32_t firstEntry = GameFile_U32(valid.data() + 20);
    // Writes a 32-bit value, lowest byte first, into a copy, so each case has one damage only. The
    // value 1000 becomes the bytes E8 03 00 00.
    auto patched = [&](uint32_t at, uint32_t value) {
        std::vector<uint8_t> bytes = valid;
        for (int i = 0; i < 4; i++) bytes[at + uint32_t(i)] = uint8_t(value >> (8 * i));
        return bytes;
    };
    const uint32_t body = uint32_t(valid.size() - 16);
    // Offset 8 holds the chunk tag, 12 the body length, 16 the count and 20 the first entry's
    // offset; an entry begins with its data length. The length near 4 GB tests wrapping, since 16
    // + 0xFFFFFFF0 is 0 in 32 bits and would pass a plain comparison with the file size.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"shorter than its header", std::vector<uint8_t>(valid.begin(), valid.begin() + 12)},
        {"the header alone", std::vector<uint8_t>(valid.begin(), valid.begin() + 16)},
        {"another tag", patched(8, 0x58445541)},
        {"an empty body", patched(12, 0)},
        {"a body one byte past the end", patched(12, body + 1)},
        {"a body length near 4 GB", patched(12, 0xFFFFFFF0)},
        {"cut short", std::vector<uint8_t>(valid.begin(), valid.end() - 10)},
        {"a count past the body", patched(16, 1000)},
        {"an entry outside the file", patched(20, uint32_t(valid.size()))},
        {"an entry's data past the end", patched(firstEntry, 0xFFFFFFF0)},
    };
    for (const Case& c : cases) {
        WriteProgramFile("audiogroup1.dat", c.bytes);
        CapturedConsole log(DebugConsole);
        EXPECT_EQ(Load(1), 0) << c.what;
        EXPECT_NE(log.text.find("Format error loading audiogroup1.dat\n"), std::string::npos) << c.what;
        EXPECT_EQ(State(1), 0) << c.what;
        // A refusal must leave the group as it was before: no bytes kept, no loader made and no
        // sound pointing into the rejected file.
        EXPECT_TRUE(g_AudioGroups.GetGroup(1)->fileData.empty()) << c.what;
        EXPECT_EQ(g_AudioGroups.GetGroup(1)->loader, nullptr) << c.what;
        for (int32_t sound : {1, 2}) EXPECT_EQ(Audio_GetSound(sound)->sampleData, nullptr) << c.what;
    }
    // The same group then loads a valid file, which shows that the ten refusals left nothing
    // behind that blocks it.
    WriteProgramFile("audiogroup1.dat", valid);
    ASSERT_EQ(Load(1), 1);
    FinishLoad(1);
    EXPECT_TRUE(Audio_IsPlaying(Audio_PlaySound(1, 1, 0)));
}

TEST_F(AudioGroupTest, OggSoundsOfAGroupAreDecodedByTheLoader)
{
    std::ifstream in(std::string(QV_OGG_FIXTURES) + "/mono.ogg", std::ios::binary);
    std::vector<uint8_t> ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Sound decoded = Wave("tone", 2, 1, 1);
    // Kind 103 sets decompressOnLoad, so the loader turns the Ogg data into a mixer buffer and the
    // buffer's frame count can be checked.
    decoded.kind = 103;
    LoadGroupedFile(decoded);
    WriteProgramFile("audiogroup1.dat", GroupFile({WaveOf(Ramp(70)), WaveOf(Ramp(90)), ogg}));
    ASSERT_EQ(Load(1), 1);
    FinishLoad(1);
    ASSERT_GT(Audio_GetSound(3)->mixerBuffer, 0);
    EXPECT_EQ(MixerBuffer(3)->frameCount, 11025u);
}

TEST_F(AudioGroupTest, ShutdownStopsALoaderThatIsStillPreparing)
{
    std::vector<std::optional<Sound>> sounds;
    datafile::AudioData entries;
    // Sound i reads entry i, and 64 entries of 4000 frames give the loader enough to do that the
    // shutdown can meet it at work.
    for (uint32_t i = 0; i < 64; i++) {
        sounds.push_back(Wave("s" + std::to_string(i), i, 1, 1));
        entries.push_back(WaveOf(Ramp(4000)));
    }
    ASSERT_TRUE(Load(AudioFile(sounds, {}, {"audiogroup_default", "agMusic"})));
    WriteProgramFile("audiogroup1.dat", GroupFile(entries));
    ASSERT_EQ(Load(1), 1);
    // There is no wait and no tick in between on purpose. Audio_Quit has to end the thread itself
    // before the groups and the bytes it reads are gone.
    Audio_Quit();
    EXPECT_EQ(g_AudioGroups.GetGroup(1), nullptr);
}

} // namespace
