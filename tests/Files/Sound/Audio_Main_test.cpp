// Sound assets from writer-made SOND, AGRP and AUDO chunks, the source pool and its
// size, the lookups, and the start-up status event.
#include "tests/Files/Sound/AudioFixture.h"

#include "Files/Networking/HttpRequest.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Support/DataStructures.h"

namespace audio_main_test {

using datafile::Sound;

// Sets only the name and the kind and leaves the rest at its defaults, as the flags depend on the
// kind alone and need no sample data.
Sound OfKind(const std::string& name, int32_t kind)
{
    Sound s;
    s.name = name;
    s.kind = kind;
    return s;
}

TEST_F(AudioTest, KindsSetTheThreeFlags)
{
    // The flags follow the kind in the order of the fields. Kind 1 acts like 100, and values
    // outside the known kinds, such as 104 and -5, set no flag.
    struct Case {
        int32_t kind;
        bool streamed, compressed, decompressOnLoad;
    } cases[] = {{100, 1, 1, 0}, {101, 0, 0, 0}, {102, 0, 1, 0}, {103, 0, 0, 1},
                 {1, 1, 1, 0},   {0, 0, 0, 0},   {104, 0, 0, 0}, {-5, 0, 0, 0}};
    std::vector<std::optional<Sound>> sounds;
    for (const Case& c : cases) sounds.push_back(OfKind(std::to_string(c.kind), c.kind));
    ASSERT_TRUE(Load(AudioFile(sounds, {})));
    // Sounds were added in the order of the cases, so a sound's index is also its case's index.
    for (size_t i = 0; i < std::size(cases); i++) {
        const CSoundAsset* sound = Audio_GetSound(int32_t(i));
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->streamed, cases[i].streamed) << cases[i].kind;
        EXPECT_EQ(sound->compressed, cases[i].compressed) << cases[i].kind;
        EXPECT_EQ(sound->decompressOnLoad, cases[i].decompressOnLoad) << cases[i].kind;
        // The type is 1 for streamed sounds only. Kind 102 is compressed but still reports 0.
        EXPECT_EQ(Audio_GetType(int32_t(i)), cases[i].streamed ? 1 : 0);
    }
}

TEST_F(AudioTest, EntriesNamesAndLookups)
{
    Sound a = Wave("sndShot", 0, 0.25f);
    a.fileName.reset();
    Sound b = Wave("sndShot", 0);
    // The empty entry keeps its place in the table, so b has index 2 and index 1 is a hole that
    // the lookups must answer with null.
    ASSERT_TRUE(Load(AudioFile({a, std::nullopt, b}, {WaveOf(Ramp(10))})));
    EXPECT_EQ(Audio_GetSoundCount(), 3);
    EXPECT_EQ(Audio_GetSound(1), nullptr);
    EXPECT_EQ(Audio_GetSoundNameAt(1), nullptr);
    EXPECT_FLOAT_EQ(Audio_GetSound(0)->gain, 0.25f);
    EXPECT_FALSE(Audio_GetSound(0)->fileName.has_value());
    EXPECT_EQ(*Audio_GetSound(2)->fileName, "sndShot.wav");
    // Two sounds of one name: the higher index.
    EXPECT_EQ(Audio_FindSoundByName("sndShot"), 2);
    // Names are compared with their case, so "sndshot" finds nothing.
    EXPECT_EQ(Audio_FindSoundByName("sndshot"), -1);
    EXPECT_STREQ(Audio_GetName(2), "sndShot");
    EXPECT_STREQ(Audio_GetName(3), "<undefined>");
    EXPECT_STREQ(Audio_GetName(100000), "<undefined>");

    // A voice id is accepted wherever a sound index is, and the name it gives is that of the sound
    // being played.
    int32_t voice = Audio_PlaySound(2, 1, 1);
    EXPECT_STREQ(Audio_GetName(voice), "sndShot");
    EXPECT_TRUE(Audio_SoundExists(voice));
    EXPECT_TRUE(Audio_SoundExists(2));
    EXPECT_FALSE(Audio_SoundExists(1));
    // Queue and stream ranges exist whether or not a slot is in use; buffer sounds never.
    EXPECT_TRUE(Audio_SoundExists(200000));
    EXPECT_TRUE(Audio_SoundExists(299999));
    EXPECT_TRUE(Audio_SoundExists(300000));
    EXPECT_FALSE(Audio_SoundExists(100000));
    // A voice has no type of its own: -1 sets it apart from the 0 and 1 of sounds.
    EXPECT_EQ(Audio_GetType(voice), -1);

    // The number must differ from the current count, because asking for the current one does
    // nothing and would leave the voice alive.
    Audio_SetChannelCount(64); // the voices go with the pool
    EXPECT_STREQ(Audio_GetName(voice), "<undefined>");
}

TEST_F(AudioTest, WaveBuffersPointIntoTheLoadedFile)
{
    std::vector<int16_t> samples = Ramp(300);
    // "a" takes entry 1 and "b" entry 0, so the 300 frames checked below prove that the AUDO index
    // is followed and not the sound's own position.
    ASSERT_TRUE(Load(AudioFile({Wave("a", 1), Wave("b", 0), Wave("gone", 7), Wave("none", 2)},
                               {WaveOf(Ramp(50)), WaveOf(samples), std::nullopt})));
    const CSoundAsset* a = Audio_GetSound(0);
    ASSERT_GT(a->mixerBuffer, 0);
    CALBuffer* buffer = AL_FindBuffer(context, uint32_t(a->mixerBuffer));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->frameCount, 300u);
    const uint8_t* begin = Bytes().data();
    const auto* data = static_cast<const uint8_t*>(buffer->data);
    // Since the buffer points into the loaded bytes, those must outlive every buffer made from
    // them.
    EXPECT_TRUE(data > begin && data < begin + Bytes().size()) << "the samples are not copied";
    // 300 mono frames of 16 bits are 600 bytes.
    EXPECT_EQ(std::memcmp(data, samples.data(), 600), 0);
    EXPECT_GT(Audio_GetSound(1)->mixerBuffer, 0);
    // An AUDO index past the table and an empty entry: no data, nothing to play.
    for (int32_t i : {2, 3}) {
        EXPECT_EQ(Audio_GetSound(i)->sampleData, nullptr);
        EXPECT_EQ(Audio_GetSound(i)->mixerBuffer, 0);
        EXPECT_GT(Audio_PlaySound(i, 1, 0), g_VoiceIdBase); // an id, but the voice never starts
    }
    EXPECT_FALSE(Audio_IsPlaying(2));
}

TEST_F(AudioTest, GroupsWithAndWithoutAgrp)
{
    // Both sounds name AUDO entry 0, and only the last argument, the group, tells them apart.
    std::vector<std::optional<Sound>> sounds = {Wave("main", 0, 1, 0), Wave("music", 0, 1, 1)};
    {
        SCOPED_TRACE("no AGRP: every sound is group 0 and prepared");
        ASSERT_TRUE(Load(AudioFile(sounds, {WaveOf(Ramp(20))})));
        // Without group names the group number 1 in the sound's entry is dropped, and the sound
        // reads the main file's table.
        EXPECT_EQ(Audio_GetSound(1)->group, 0);
        EXPECT_GT(Audio_GetSound(1)->mixerBuffer, 0);
        EXPECT_FALSE(g_AudioGroups.HasGroups());
    }
    {
        SCOPED_TRACE("AGRP: group 1 keeps its sounds until it is loaded");
        ASSERT_TRUE(Load(AudioFile(sounds, {WaveOf(Ramp(20))}, {"audiogroup_default", "agMusic"})));
        ASSERT_TRUE(g_AudioGroups.HasGroups());
        EXPECT_EQ(Audio_GetSound(1)->group, 1);
        // The main file does have an entry 0, but it must not be attached here, because this
        // sound's index counts in its group's file.
        EXPECT_EQ(Audio_GetSound(1)->sampleData, nullptr);
        EXPECT_GT(Audio_GetSound(0)->mixerBuffer, 0);
        EXPECT_EQ(Number("audio_group_load", {Real(0)}), 0);
        EXPECT_EQ(Number("audio_group_is_loaded", {Real(0)}), 1);
        EXPECT_EQ(Number("audio_group_load_progress", {Real(0)}), 100);
        EXPECT_EQ(Number("audio_group_is_loaded", {Real(1)}), 0);
        EXPECT_EQ(Number("audio_group_load", {Real(1)}), 0); // no group file beside the program
        TestValue name = Call("audio_group_name", {Real(1)});
        EXPECT_STREQ(ScriptValue_GetStringPtr(&name), "agMusic");
        name = Call("audio_group_name", {Real(2)});
        EXPECT_STREQ(ScriptValue_GetStringPtr(&name), "<undefined>");
        EXPECT_EQ(g_AudioGroups.GetGroup(0)->soundCount, 1);
        EXPECT_EQ(g_AudioGroups.GetGroup(1)->sounds[0], Audio_GetSound(1));

        // A group file's AUDO attaches its own group's sounds only, offsets from the file's start.
        std::vector<uint8_t> file = datafile::WriteAudioGroupFile({WaveOf(Ramp(70))});
        EXPECT_EQ(datafile::AudioGroupFileName(1), "audiogroup1.dat");
        // The chunk body starts after the 16 header bytes, while the offsets in it count from the
        // file's start, so both pointers are passed with their own lengths. The last argument
        // limits the attaching to group 1.
        ASSERT_TRUE(Audio_WAVs(file.data() + 16, uint32_t(file.size() - 16), file.data(), uint32_t(file.size()), 1));
        // The count stands at 16 and the single offset at 20, so the entry begins at 24. The
        // pointer is to the entry's length field, not to its first sample.
        EXPECT_EQ(Audio_GetSound(1)->sampleData, file.data() + 20 + 4);
        Audio_GetSound(1)->Prepare(1);
        ASSERT_GT(Audio_GetSound(1)->mixerBuffer, 0);
        EXPECT_EQ(AL_FindBuffer(context, uint32_t(Audio_GetSound(1)->mixerBuffer))->frameCount, 70u);
        // The bytes belong to a local vector, so the buffer and the pointer into it must both be
        // cleared before the vector goes.
        Audio_GetSound(1)->ReleaseBuffer();
        Audio_GetSound(1)->sampleData = nullptr;

        CapturedConsole log(DebugConsole);
        // The two ways to play refuse differently: Audio_PlaySound gives -1 for a group that is
        // not loaded, Audio_PlaySoundAt gives 0. An index without a sound gives 0 from
        // Audio_PlaySound as well.
        EXPECT_EQ(Audio_PlaySound(1, 1, 0), -1);
        EXPECT_EQ(Audio_PlaySoundAt(1, 0, 0, 0, 1, 100, 1, 0, 1), 0);
        EXPECT_NE(log.text.find("music: Audio Group 1 is not loaded\n"), std::string::npos);
        EXPECT_EQ(Audio_PlaySound(7, 1, 0), 0);
        EXPECT_NE(log.text.find("Error: no sound exists for soundid 7\n"), std::string::npos);
    }
}

TEST_F(AudioTest, DamagedChunksAreRefusedAndLeaveTheTables)
{
    LoadOneSecond();
    const CSoundAsset* before = Audio_GetSound(0);
    // Builds a small valid file and overwrites one 32-bit value at an offset within the named
    // chunk, so that a refusal can come only from that value.
    auto damaged = [](const char* tag, uint32_t offset, uint32_t value) {
        datafile::DataFile df = AudioFile({Wave("x", 0)}, {WaveOf(Ramp(10))}, {"g0"});
        df.damage.patches.push_back({tag, offset, value});
        return df;
    };
    // With one entry per chunk, the count is at 0, the entry's offset at 4 and the entry itself at
    // 8. A SOND entry starts with its name and has the file name 12 bytes in, and an AUDO entry
    // starts with its length.
    struct Case {
        const char* what;
        datafile::DataFile file;
    } cases[] = {
        {"SOND count", damaged("SOND", 0, 1000)},
        {"SOND entry offset", damaged("SOND", 4, 0x7FFFFFF0)},
        {"SOND name", damaged("SOND", 8, 0x7FFFFFF0)},
        {"SOND file name", damaged("SOND", 8 + 12, 0xFFFFFFFF)},
        {"AGRP entry", damaged("AGRP", 4, 0x7FFFFFF0)},
        {"AUDO entry offset", damaged("AUDO", 4, 0xFFFFFFF0)},
        {"AUDO length", damaged("AUDO", 8, 0x7FFFFFFF)},
    };
    for (Case& c : cases) {
        CapturedConsole log(DebugConsole);
        EXPECT_FALSE(Load(c.file)) << c.what;
        EXPECT_NE(log.text.find("The game data file is damaged: "), std::string::npos) << c.what;
    }
    // A refused SOND kept the sounds there were.
    datafile::DataFile bad = damaged("SOND", 4, 0x7FFFFFF0);
    // Putting SOND first makes it the first chunk to be refused, before another one could change
    // anything.
    bad.chunkOrder = {"SOND", "STRG"};
    LoadOneSecond();
    // The pointer is read again because the loads above replaced the sounds. Finding the same
    // object after the refusal means the old table was not rebuilt.
    before = Audio_GetSound(0);
    EXPECT_FALSE(Load(bad));
    EXPECT_EQ(Audio_GetSound(0), before);
}

TEST_F(AudioTest, ChannelCountRoundsUpByItsRemainder)
{
    // The remainder by 4 is added to the number, with 4 as the least: 7 leaves 3 and gives 10, 5
    // leaves 1 and gives 6. 1 would give 2 and is raised to 4.
    struct Case {
        int32_t asked, made;
    } cases[] = {{5, 6}, {1, 4}, {2, 4}, {3, 6}, {4, 4}, {7, 10}, {8, 8}};
    for (const Case& c : cases) {
        Call("audio_channel_num", {Real(c.asked)});
        EXPECT_EQ(g_AudioChannelCount, c.made) << c.asked;
        EXPECT_EQ(g_MaxVoices, c.made);
        // The count, the voice limit and the pool must agree.
        EXPECT_EQ(Audio_SourcePool.size(), size_t(c.made));
    }
    CapturedConsole log(DebugConsole);
    // The last case left the count at 8, so this call asks for what is already there.
    Call("audio_channel_num", {Real(8)});
    EXPECT_EQ(log.text, ""); // the current count: nothing happens
    Call("audio_channel_num", {Real(5)});
    // The line reports the count made, 6, and not the 5 asked for.
    EXPECT_EQ(log.text, "Audio setting channel count to 6\n");
}

TEST_F(AudioTest, ChannelCountBeyondWhatTheMixerHoldsIsRefused)
{
    // 2147483647 leaves the remainder 3, and adding it would overflow a 32-bit integer, so the
    // limit has to be applied without relying on that sum. 1025 is the first number over the
    // limit.
    for (double asked : {2147483647.0, 1025.0}) {
        CapturedConsole log(DebugConsole);
        Call("audio_channel_num", {Real(asked)});
        // A refused number is not cut down to the limit: the count stays as it was.
        EXPECT_EQ(g_AudioChannelCount, 128) << asked;
        EXPECT_NE(log.text.find("channels refused, the most is 1024\n"), std::string::npos) << log.text;
    }
    Call("audio_channel_num", {Real(1024)});
    EXPECT_EQ(g_AudioChannelCount, 1024);
}

TEST_F(AudioTest, ChannelCountLeavesNoVoiceInAnEmittersList)
{
    LoadOneSecond();
    int32_t emitter = Audio_CreateEmitter();
    ASSERT_GT(Audio_PlaySoundOn(emitter, 0, 1, 1), g_VoiceIdBase);
    // A voice whose channel stop is pending stays in its emitter's list.
    Audio_Emitters[size_t(emitter)]->voices.push_back(Audio_Voices[0].get());
    // The state is set by hand: the voice stands in the emitter's list and is marked as one that
    // its channel has to stop.
    Audio_Voices[0]->viaChannel = true;
    Audio_SetChannelCount(16);
    // The list holds plain pointers to voices that the new count has destroyed, so an entry left
    // behind would be read by the tick below.
    EXPECT_TRUE(Audio_Emitters[size_t(emitter)]->voices.empty());
    Audio_Tick(); // walks the emitter's list
}

TEST_F(AudioTest, SystemStatusIsPostedAsASystemEventWithItsMap)
{
    Audio_PostSystemStatus();
    HTTP_REQ_CONTEXT* request = HTTP_FirstRequest();
    ASSERT_NE(request, nullptr);
    int32_t posted = -1;
    // The test calls the completion itself. It returns the event number, 75, and writes the id of
    // the map it made into posted.
    EXPECT_EQ(request->m_completion(request, request->m_userData, &posted), 75);
    CDS_Map* map = DS_GetMap(posted);
    ASSERT_NE(map, nullptr);
    int entries = 0;
    map->ForEach([&](DSMapEntry* e) {
        entries++;
        std::string key = ScriptValue_GetStringPtr(&e->key);
        std::string value = ScriptValue_GetStringPtr(&e->value);
        // The pairs may come in either order. As a map holds a key once, two accepted entries can
        // only be one of each.
        EXPECT_TRUE((key == "event_type" && value == "audio_system_status") ||
                    (key == "status" && value == "available"))
            << key << " = " << value;
        return true;
    });
    EXPECT_EQ(entries, 2);
    HTTP_FreeRequests();
}

TEST_F(AudioTest, NoAudioLeavesEveryResultAsGiven)
{
    LoadOneSecond();
    g_AudioDisabled = true;
    int32_t first = -1;
    ASSERT_TRUE(Function_Find("sound_play", &first));
    // The loop relies on the sound builtins being registered in one unbroken run of 137 that
    // starts at sound_play. A builtin added among them changes that number.
    for (int32_t i = first; i < first + 137; i++) {
        const char* name = nullptr;
        BuiltinFunction implementation = nullptr;
        int32_t count = 0;
        Function_GetByIndex(i, &name, &implementation, &count);
        // Each builtin gets its own argument count, and nine zeros are there for it to read.
        std::vector<TestValue> args(9, Real(0));
        // -77 marks a result nobody wrote: finding it afterwards means the builtin returned
        // without touching its result.
        TestValue result = Real(-77);
        implementation(&result, nullptr, nullptr, count, args.data());
        std::string n = name;
        // The CD and media builtins do not look at the switch.
        if (n.rfind("cd_", 0) == 0 || n == "MCI_command") continue;
        // Stopping a recorder does not look at it either: there is none to stop.
        double expected = n == "audio_system_is_available" ? 1 : n == "audio_sound_is_playable" ? 0
                        : n == "audio_music_is_playing"    ? 0
                        : n == "audio_stop_recording"      ? -1
                                                           : -77;
        EXPECT_EQ(result.kind, uint32_t(VALUE_REAL)) << n;
        EXPECT_EQ(result.real, expected) << n;
    }
    EXPECT_EQ(Audio_Voices.size(), 0u);
    // The switch is global, so it is set back for the tests that run after this one.
    g_AudioDisabled = false;
}

} // namespace
