// The legacy sound system on the real default context (the silent device on the test
// clock): the table read from writer-made SOND and AUDO chunks, hardware sounds with
// their four sources, fades counted in frames, MP3 music handed to a media back end the
// test scripts, and the legacy sound builtins and resource builtins over them.
#include "Files/Sound/Sound_Main.h"

#include "Files/Base/Clock.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Option/Options.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Room/FrameTimer.h"
#include "Files/Room/Room.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sound/Audio_Records.h"
#include "Files/Sound/DURavoRO/AL.h"
#include "Files/Sound/DURavoRO/ALCdevice.h"
#include "Files/Sound/Function_Sound.h"
#include "Files/Sound/Sound_Hardware.h"
#include "support/BuiltinFixture.h"
#include "support/SteppedClock.h"
#include "tests/Files/Sound/ScriptedMedia.h"
#include "tools/datafile/DataFile.h"
#include "tools/datafile/WaveImage.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace sound_main_test {

using Commands = std::vector<std::string>;

datafile::Sound Legacy(const std::string& name, int32_t kind, const std::string& fileName, bool preload,
                       float volume = 1.0f)
{
    datafile::Sound s;
    s.name = name;
    s.kind = kind;
    s.type = fileName.substr(fileName.find_last_of('.'));
    s.fileName = fileName;
    s.gain = volume;
    s.group = preload ? 1 : 0; // word 7: the preload flag of the legacy table
    s.audoIndex = kind == 1 ? 99 : 0;
    return s;
}

// Three seconds of mono samples at 48000 Hz.
std::vector<uint8_t> Wave()
{
    return datafile::WaveImage::Pcm16(1, 48000, std::vector<int16_t>(3 * 48000, 10000)).Write();
}
std::string WaveFile()
{
    const std::vector<uint8_t> bytes = Wave();
    return std::string(bytes.begin(), bytes.end());
}

class LegacySoundTest : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        Host::System_SetClockBackEnd(&clock);
        Clock_Init();
        clock.Set(1000000);
        g_AudioDisabled = false;
        g_Options.newAudio = false;
        Function_RegisterSound();
        Function_RegisterResource();
        Sound_ClearAll();
    }

    void TearDown() override
    {
        // The silent device's thread sleeps on the test clock; it must wake to end.
        clock.Release();
        // The music a test left open is closed: the next test starts at MediaFile1.
        media.AllPlaying();
        Sound_End();
        Sound_Free();
        Sound_ClearAll();
        g_AudioDisabled = false;
        Host::System_SetClockBackEnd(nullptr);
        BuiltinFixture::TearDown();
    }

    static datafile::DataFile File()
    {
        datafile::DataFile df;
        df.sounds = Table();
        df.audioData = {Wave()};
        df.chunkOrder = {"SOND", "AUDO", "STRG"};
        return df;
    }
    // Reads SOND and AUDO as the old system does; whether both were taken.
    bool Read(const datafile::DataFile& df)
    {
        file = df.Write();
        const uint8_t* base = file.bytes.data();
        const uint32_t size = uint32_t(file.bytes.size());
        const datafile::ChunkPlace* sond = file.layout.Find("SOND");
        const datafile::ChunkPlace* audo = file.layout.Find("AUDO");
        return Sound_Init(base + sond->bodyOffset, uint32_t(sond->size), base, size) &&
               Wave_Init(base + audo->bodyOffset, uint32_t(audo->size), base, size);
    }
    // The chunks, then the prepare step's sound part.
    void Start()
    {
        ASSERT_TRUE(Read(File()));
        Sound_InitHardware();
        ASSERT_TRUE(Sound_Prepare());
    }

    static std::vector<std::optional<datafile::Sound>> Table()
    {
        return {Legacy("sndShot", 0, "shot.wav", true),   std::nullopt,
                Legacy("sndShot", 0, "other.wav", false), Legacy("musTheme", 1, "theme.mp3", true),
                Legacy("musTune", 1, "tune.mid", false),  Legacy("sndLoud", 0, "LOUD.MP3", true),
                Legacy("sndQuiet", 2, "quiet.wav", false, 0.5f)};
    }

    HardwareSound* SoundOf(int32_t index)
    {
        const SoundSlot* slot = Sound_GetSlot(Sound_Get(index)->GetSoundId());
        return slot ? slot->sound.get() : nullptr;
    }
    static float Gain(uint32_t source)
    {
        float gain = -1;
        alGetSourcef(source, AL_GAIN, &gain);
        return gain;
    }
    static int32_t Offset(uint32_t source)
    {
        int32_t offset = -1;
        alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
        return offset;
    }
    static int Playing(const HardwareSound* sound)
    {
        int playing = 0;
        for (uint32_t source : sound->sources) {
            int32_t state = 0;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            playing += state == AL_PLAYING;
        }
        return playing;
    }
    // The silent device mixes what falls due in the next `microseconds`; a source's gain
    // reads as the last mixed block applied it.
    void Mix(int64_t microseconds) { ASSERT_TRUE(clock.RunUntil(clock.NowMicroseconds() + microseconds)); }
    // One frame: the audio tick, then a block or more of the mix (a block is 1600 frames).
    static constexpr int64_t kFrame = 40000;
    void Frame()
    {
        Sound_Tick();
        Mix(kFrame);
    }

    SteppedClock clock;
    ScriptedMedia media;
    datafile::Written file;
};

TEST_F(LegacySoundTest, TheTableComesFromTheDataFile)
{
    Start();
    EXPECT_EQ(Sound_GetCount(), 7);
    EXPECT_EQ(Sound_Get(1), nullptr);
    EXPECT_EQ(Sound_GetName(1), std::string("<undefined>"));
    EXPECT_EQ(Sound_Find("sndShot"), 0) << "the lower of two of a name";
    EXPECT_EQ(CallReal("asset_get_index", {Str("musTheme")}), 3);
    EXPECT_EQ(CallReal("asset_get_type", {Str("sndQuiet")}), 2);
    EXPECT_EQ(CallReal("sound_exists", {Real(1)}), 0);
    EXPECT_EQ(CallReal("sound_get_kind", {Real(3)}), 1);
    EXPECT_EQ(CallReal("sound_get_kind", {Real(1)}), -1);
    EXPECT_EQ(CallReal("sound_get_preload", {Real(2)}), 0);
    EXPECT_EQ(CallText("sound_get_name", {Real(6)}), "sndQuiet");

    // Preloaded records have their slot after the prepare step, the others at first use.
    ASSERT_GE(Sound_Get(0)->hardwareSlot, 0);
    EXPECT_NE(Sound_GetSlot(Sound_Get(0)->hardwareSlot)->sound, nullptr);
    EXPECT_EQ(Sound_Get(2)->hardwareSlot, -1);
    EXPECT_EQ(CallReal("sound_isplaying", {Real(2)}), 0);
    EXPECT_GE(Sound_Get(2)->hardwareSlot, 0);
    // Music records get a music slot without a sound.
    const SoundSlot* music = Sound_GetSlot(Sound_Get(3)->hardwareSlot);
    EXPECT_EQ(music->kind, 1);
    EXPECT_EQ(music->sound, nullptr);
}

TEST_F(LegacySoundTest, DamagedChunksAreRefused)
{
    // SOND: the count, seven entry offsets, then entry 0 (name, kind, extension, file name...);
    // AUDO: the count, one offset, then the entry's length.
    const struct {
        const char* tag;
        uint32_t at, value;
        const char* said;
    } cases[] = {
        {"SOND", 0, 1000, "the SOND list does not fit its chunk"},
        {"SOND", 4, 0x7FFFFFF0u, "sound 0 lies outside the file"},
        {"SOND", 40, 0xFFFFFFF0u, "the extension of sound 0 lies outside the file"},
        {"AUDO", 8, 0x7FFFFFFFu, "audio data 0 lies outside the file"},
    };
    for (const auto& c : cases) {
        datafile::DataFile df = File();
        df.damage.patches.push_back({c.tag, c.at, c.value});
        console.text.clear();
        EXPECT_FALSE(Read(df)) << c.said;
        EXPECT_NE(console.text.find(std::string("The game data file is damaged: ") + c.said + "\n"), std::string::npos)
            << console.text;
    }
}

TEST_F(LegacySoundTest, FourSourcesTakeTurnsAndAFifthPlayRestartsTheFirst)
{
    Start();
    HardwareSound* sound = SoundOf(0);
    ASSERT_NE(sound, nullptr);
    for (int i = 0; i < 4; i++) Call("sound_play", {Real(0)});
    EXPECT_EQ(Playing(sound), 4);
    Mix(100000);
    for (uint32_t source : sound->sources) EXPECT_GT(Offset(source), 0);
    Call("sound_play", {Real(0)});
    EXPECT_EQ(Playing(sound), 4) << "at most four copies sound together";
    EXPECT_EQ(Offset(sound->sources[0]), 0);
    EXPECT_GT(Offset(sound->sources[1]), 0);
    EXPECT_EQ(sound->nextSource, 1);
    EXPECT_EQ(CallReal("sound_isplaying", {Real(0)}), 1);
    Call("sound_stop", {Real(0)});
    EXPECT_EQ(Playing(sound), 0);
}

TEST_F(LegacySoundTest, FadesRunInFramesOfTheGameSpeed)
{
    Start();
    HardwareSound* sound = SoundOf(0);
    Call("sound_play", {Real(0)});
    Frame();
    // No room: 30 frames a second, 33 ms each, so 1000 ms is 30 steps.
    Call("sound_fade", {Real(0), Real(0.1), Real(1000)});
    EXPECT_EQ(sound->fadeStepsLeft, 30);
    for (int frame = 1; frame <= 30; frame++) {
        Frame();
        ASSERT_NEAR(sound->volume, 1.0 - 0.9 * frame / 30, 1e-5) << frame;
        ASSERT_FLOAT_EQ(Gain(sound->sources[0]), sound->volume) << frame;
    }
    EXPECT_EQ(sound->fadeStepsLeft, 0);
    EXPECT_FLOAT_EQ(Gain(sound->sources[1]), 1.0f) << "a source that does not play keeps its gain";

    // The next play starts at the faded volume and goes back to the record's at the next frame.
    Call("sound_play", {Real(0)});
    Mix(kFrame);
    EXPECT_FLOAT_EQ(Gain(sound->sources[1]), sound->volume);
    Frame();
    EXPECT_FLOAT_EQ(sound->volume, 1.0f);
    EXPECT_FLOAT_EQ(Gain(sound->sources[1]), 1.0f);

    // Fades stop at 0 and 1; a master volume applies from the next play or fade step on.
    Call("sound_fade", {Real(0), Real(1.5), Real(0)});
    Frame();
    EXPECT_FLOAT_EQ(sound->volume, 1.0f);
    Call("sound_global_volume", {Real(0.5)});
    Mix(kFrame);
    EXPECT_FLOAT_EQ(Gain(sound->sources[1]), 1.0f);
    Call("sound_fade", {Real(0), Real(-2.0), Real(1)});
    Frame();
    EXPECT_FLOAT_EQ(sound->volume, 0.0f);
    Call("sound_volume", {Real(0), Real(0.8)});
    EXPECT_EQ(Sound_Get(0)->volume, 0.8);
    Call("sound_play", {Real(0)});
    Mix(kFrame);
    EXPECT_FLOAT_EQ(Gain(sound->sources[2]), 0.0f) << "the play comes before the volume's frame";
    Frame();
    EXPECT_FLOAT_EQ(Gain(sound->sources[2]), 0.8f * 0.5f);
}

TEST_F(LegacySoundTest, AFadesFrameRateComesFromTheGameSpeed)
{
    Start();
    HardwareSound* sound = SoundOf(0);
    // The frame timer's rate for version-2 games, else the room's speed, else 30; a rate
    // of 0 counts as 30.
    CRoom room;
    const struct {
        bool version2;
        double fps;
        int32_t roomSpeed; // -1: no room
        int32_t milliseconds;
        int32_t steps;
    } cases[] = {
        {false, 0, -1, 0, 1},     {false, 0, -1, 1, 1},     {false, 0, -1, 1000, 30},
        {false, 0, 30, 1000, 30}, {false, 0, 60, 1000, 62}, {false, 0, 0, 1000, 30},
        {true, 60, 30, 1000, 62}, {true, 5000, -1, 10, 10}, {true, 0, 60, 1000, 30},
    };
    for (const auto& c : cases) {
        g_Version2 = c.version2;
        g_FrameTimer.SetFPS(c.fps);
        room.m_speed = c.roomSpeed;
        Run_Room = c.roomSpeed >= 0 ? &room : nullptr;
        Call("sound_fade", {Real(0), Real(0.5), Real(c.milliseconds)});
        EXPECT_EQ(sound->fadeStepsLeft, c.steps) << c.milliseconds << " ms at " << c.fps << " / " << c.roomSpeed;
    }
    Run_Room = nullptr;
    g_Version2 = false;
    g_FrameTimer.SetFPS(0);
}

TEST_F(LegacySoundTest, MissingSoundsAreReportedButNotPlayingIsNoError)
{
    Start();
    Call("sound_play", {Real(1)});
    EXPECT_TRUE(TakeReport("Sound does not exist."));
    EXPECT_EQ(CallReal("sound_isplaying", {Real(9)}), 0);
    EXPECT_TRUE(NoReport());
    Call("sound_3d_set_sound_cone", {Real(1), Real(0), Real(0), Real(0), Real(0), Real(0), Real(0)});
    EXPECT_TRUE(TakeReport("Sound does not exist."));
}

TEST_F(LegacySoundTest, Mp3AndMidiSoundsPlayThroughTheMediaPlayer)
{
    Start();
    const std::string theme = (root / "prog" / "theme.mp3").string();
    Call("sound_play", {Real(3)});
    EXPECT_EQ(media.Take(), (Commands{"open \"" + theme + "\" type mpegvideo alias MediaFile1",
                                      "set MediaFile1 time format milliseconds", "set MediaFile1 seek exactly on",
                                      "play MediaFile1", "setaudio MediaFile1 volume to 1000"}));
    Sound_Tick();
    EXPECT_EQ(media.Take(), Commands{"setaudio MediaFile1 volume to 1000"});
    // The music volume is not held between 0 and 1.
    Call("sound_fade", {Real(3), Real(1.5), Real(0)});
    Sound_Tick();
    EXPECT_EQ(media.Take(), Commands{"setaudio MediaFile1 volume to 1500"});

    media.replies["status MediaFile1 mode"] = "playing";
    EXPECT_EQ(CallReal("sound_isplaying", {Real(3)}), 1);
    media.Take();
    Call("sound_stop", {Real(3)});
    EXPECT_EQ(media.Take(), (Commands{"status MediaFile1 mode", "seek MediaFile1 to start", "stop MediaFile1",
                                      "close MediaFile1"}));

    // A MIDI sound plays the MP3 file of its name; an upper-case ".MP3" is no music.
    Call("sound_play", {Real(4)});
    EXPECT_EQ(media.Take()[0], "open \"" + (root / "prog" / "tune.mp3").string() + "\" type mpegvideo alias MediaFile1");
    Call("sound_play", {Real(5)});
    EXPECT_EQ(media.Take(), Commands{});
    EXPECT_EQ(Playing(SoundOf(5)), 1);

    // Only an extension that is there comes off, so a short name cannot underflow. (Names
    // with a folder are refused by the player, which then opens nothing.)
    SoundHardware hardware;
    for (auto [name, played] : {std::pair{"/d", "/d.mp3"}, {"/a.midi", "/a.mp3"}, {"/.mid", "/.mp3"}}) {
        hardware.PlayMIDI(name, false);
        EXPECT_EQ(hardware.musicFile, played);
    }
    hardware.StopMusic();
}

// One of the MP3 tones the build encodes, as file bytes.
std::string Mp3Fixture(const char* name)
{
    std::ifstream in(std::string(QV_MP3_FIXTURES) + "/" + name + ".mp3", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The loudest sample of the block the silent device mixed last, 0 to 1.
float LastMixPeak()
{
    auto* device = static_cast<ALCdevice_null*>(alcGetContextsDevice(alcGetCurrentContext()));
    if (!device || !device->mixBuffer || device->format != AL_FORMAT_STEREO16) return -1;
    const auto* samples = static_cast<const int16_t*>(device->mixBuffer);
    float peak = 0;
    for (uint32_t i = 0; i < device->updateSize * 2; i++) peak = std::max(peak, std::fabs(samples[i] / 32768.0f));
    return peak;
}

TEST_F(LegacySoundTest, Mp3MusicSoundsOnTheSilentDevice)
{
    Host::Media_SetBackEnd(nullptr);
    WriteFile(root / "prog" / "theme.mp3", Mp3Fixture("mono48"));
    WriteFile(root / "prog" / "tune.mp3", Mp3Fixture("stereo"));
    Start();

    // Half a second of a tone, played once: it sounds, then ends by itself.
    Call("sound_play", {Real(3)});
    Frame();
    EXPECT_GT(LastMixPeak(), 0.3f);
    EXPECT_EQ(CallReal("sound_isplaying", {Real(3)}), 1);
    Mix(600000);
    EXPECT_EQ(CallReal("sound_isplaying", {Real(3)}), 0);
    EXPECT_EQ(LastMixPeak(), 0.0f);

    // Looped, it sounds on past its end until it is stopped.
    Call("sound_loop", {Real(3)});
    Frame();
    Mix(1200000);
    EXPECT_EQ(CallReal("sound_isplaying", {Real(3)}), 1);
    EXPECT_GT(LastMixPeak(), 0.3f);
    Call("sound_stop", {Real(3)});
    Mix(kFrame);
    EXPECT_EQ(CallReal("sound_isplaying", {Real(3)}), 0);
    EXPECT_EQ(LastMixPeak(), 0.0f);

    // A MIDI sound plays the MP3 file of its name.
    Call("sound_play", {Real(4)});
    Frame();
    EXPECT_EQ(CallReal("sound_isplaying", {Real(4)}), 1);
    EXPECT_GT(LastMixPeak(), 0.3f);
    Call("sound_stop", {Real(4)});
    EXPECT_EQ(CallReal("sound_isplaying", {Real(4)}), 0);
    EXPECT_TRUE(NoReport());
    EXPECT_EQ(console.text.find("error"), std::string::npos) << console.text;
    Host::Media_SetBackEnd(&media);
}

TEST_F(LegacySoundTest, SoundsAddedFromFilesStayInsideTheTwoFolders)
{
    Start();
    WriteFile(root / "prog" / "boom.wav", WaveFile());
    WriteFile(SaveFolder() / "saved.wav", WaveFile());
    WriteFile(root / "outside.wav", WaveFile());

    EXPECT_EQ(CallReal("sound_add", {Str("boom.wav"), Real(0), Real(1)}), 7);
    EXPECT_NE(SoundOf(7), nullptr) << "preloaded at once";
    EXPECT_EQ(CallReal("sound_add", {Str("saved.wav"), Real(2), Real(0)}), 8);
    EXPECT_EQ(CallReal("sound_add", {Str("missing.wav"), Real(0), Real(0)}), -1);
    EXPECT_EQ(CallReal("sound_add", {Str("../prog/boom.wav"), Real(0), Real(0)}), -1);
    EXPECT_EQ(CallReal("sound_add", {Str((root / "outside.wav").c_str()), Real(0), Real(0)}), -1);
    // Refused and missing files leave their index behind, empty.
    EXPECT_EQ(CallReal("sound_exists", {Real(9)}), 1);
    EXPECT_EQ(CallReal("sound_get_kind", {Real(9)}), -1);
    EXPECT_EQ(CallText("sound_get_name", {Real(10)}), "../prog/boom.wav");
    EXPECT_EQ(CallReal("sound_add", {Str("boom.wav"), Real(0), Real(0)}), 12);

    EXPECT_EQ(CallReal("sound_replace", {Real(8), Str("boom.wav"), Real(0), Real(1)}), 1);
    EXPECT_EQ(CallText("sound_get_name", {Real(8)}), "saved.wav") << "the name stays";
    EXPECT_EQ(CallReal("sound_replace", {Real(99), Str("boom.wav"), Real(0), Real(1)}), 0);
    EXPECT_TRUE(NoReport());

    EXPECT_EQ(CallReal("sound_delete", {Real(8)}), 1);
    for (int twice = 0; twice < 2; twice++) {
        EXPECT_EQ(CallReal("sound_delete", {Real(8)}), 0);
        EXPECT_TRUE(TakeReport("Trying to delete non-existing sound."));
    }
}

TEST_F(LegacySoundTest, ADiscardedSoundIsLoadedAgainInANewSlot)
{
    Start();
    const int32_t first = Sound_Get(0)->hardwareSlot;
    const int32_t slots = Sound_GetSlotCount();
    EXPECT_EQ(Call("sound_discard", {Real(0)}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Sound_Get(0)->hardwareSlot, -1);
    Call("sound_play", {Real(0)});
    EXPECT_EQ(Sound_Get(0)->hardwareSlot, slots);
    EXPECT_TRUE(Sound_GetSlot(first)->inUse) << "the first slot stays in use";
    Call("sound_discard", {Real(0)});
    Call("sound_restore", {Real(0)});
    EXPECT_EQ(Sound_Get(0)->hardwareSlot, slots + 1);
    Call("sound_discard", {Real(40)});
    Call("sound_restore", {Real(40)});
    EXPECT_TRUE(NoReport());
}

TEST_F(LegacySoundTest, ASoundFromAFilePlaysOnAfterItsRecordIsDeleted)
{
    Start();
    WriteFile(root / "prog" / "boom.wav", WaveFile());
    ASSERT_EQ(CallReal("sound_add", {Str("boom.wav"), Real(0), Real(1)}), 7);
    HardwareSound* sound = SoundOf(7);
    Call("sound_loop", {Real(7)});
    EXPECT_EQ(CallReal("sound_delete", {Real(7)}), 1);
    // The mixer still reads the file's samples.
    Mix(100000);
    EXPECT_EQ(Playing(sound), 1);
    Call("sound_stop_all");
    EXPECT_EQ(Playing(sound), 0);
}

TEST_F(LegacySoundTest, TheMusicPlayingIsKnownByNameAfterItsRecordIsDeleted)
{
    Start();
    WriteFile(root / "prog" / "song.mp3", "not really an mp3");
    ASSERT_EQ(CallReal("sound_add", {Str("song.mp3"), Real(1), Real(0)}), 7);
    ASSERT_EQ(CallReal("sound_add", {Str("song.mp3"), Real(1), Real(0)}), 8);
    Call("sound_play", {Real(7)});
    EXPECT_EQ(CallReal("sound_delete", {Real(7)}), 1);
    media.replies["status MediaFile1 mode"] = "playing";
    EXPECT_EQ(CallReal("sound_isplaying", {Real(8)}), 1) << "the same file name as the music playing";
}

TEST_F(LegacySoundTest, UnderTheNewSystemTheTableIsLeftAlone)
{
    Start();
    // The front end holds no sound, whatever an earlier test left in it.
    Audio_Sounds.clear();
    Audio_SoundNames.clear();
    g_Options.newAudio = true;
    EXPECT_EQ(Call("sound_add", {Str("boom.wav"), Real(0), Real(0)}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("sound_delete", {Real(0)}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("sound_play", {Real(0)}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(CallText("sound_get_name", {Real(0)}), "<undefined>");
    EXPECT_EQ(CallReal("sound_get_kind", {Real(0)}), 0) << "always the legacy table";
    EXPECT_EQ(Sound_GetCount(), 7);
    EXPECT_EQ(Playing(SoundOf(0)), 0);
    g_Options.newAudio = false;
}

TEST_F(LegacySoundTest, WithoutAudioNothingOpensOrPlays)
{
    g_AudioDisabled = true;
    Start();
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    EXPECT_GE(Sound_Get(0)->hardwareSlot, 0) << "the slot is made, without a sound";
    EXPECT_EQ(Sound_GetSlot(Sound_Get(0)->hardwareSlot)->sound, nullptr);
    EXPECT_FALSE(Sound_IsPlaying("shot.wav", Sound_Get(0)->hardwareSlot));
    Sound_Play("theme.mp3", 0, false);
    EXPECT_EQ(media.Take(), Commands{});
    EXPECT_EQ(Call("sound_isplaying", {Real(0)}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_TRUE(Sound_End());
}

} // namespace
