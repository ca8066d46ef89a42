// Audio streams: Ogg Vorbis files of the save area or the program folder that play as
// sounds, refused names, and a destroyed stream freed once its channel lets it go.
#include "tests/Files/Sound/OggStreamFixture.h"

#include "Files/IO/Win32/SaveArea.h"

#include <cstdlib>
#include <filesystem>

namespace audio_streams_test {

namespace fs = std::filesystem;

// Each test works in its own temporary tree, where one Ogg file lies in the save area, one in the
// program folder and one outside both. The tests create streams by name through the script
// functions, play them like other sounds, and move playback on with Round, Mix and Audio_Tick.
// XDG_DATA_HOME belongs to the whole process, so its old value is kept in the fixture and put back
// after each test.
class AudioStream : public OggStreamTest {
protected:
    void SetUp() override
    {
        OggStreamTest::SetUp();
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / (std::string("qv_") + info->test_suite_name() + "_" + info->name());
        fs::remove_all(root);
        fs::create_directories(root / "prog");
        fs::create_directories(root / "data");
        // Copied into a string because setenv may invalidate the pointer getenv returned. An empty
        // optional means the variable was unset, which is not the same as set to nothing.
        if (const char* xdg = std::getenv("XDG_DATA_HOME")) oldXdg = xdg;
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        File_ResetAreas();
        Platform_SetGameFile((root / "prog" / "data.win").c_str());
        Platform_SetGameName("Game");
        // Asked for only after the variable, the game file and the game name are set, since the
        // files below must land in the folder the streams are looked up in.
        fs::create_directories(Platform_GetSaveDirectory());
        Write(fs::path(Platform_GetSaveDirectory()) / "saved.ogg", OggFixture("mono48"));
        Write(root / "prog" / "shipped.ogg", OggFixture("short48"));
        // Lies in the parent of the program folder, so "../outside.ogg" names a file that exists
        // there, and its refusal is not just a missing file.
        Write(root / "outside.ogg", OggFixture("short48"));
        LoadOggs({});
    }
    void TearDown() override
    {
        OggStreamTest::TearDown();
        File_ResetAreas();
        if (oldXdg) setenv("XDG_DATA_HOME", oldXdg->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        fs::remove_all(root);
    }
    static void Write(const fs::path& path, const std::vector<uint8_t>& bytes)
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     std::streamsize(bytes.size()));
    }

    fs::path root;
    std::optional<std::string> oldXdg;
};

TEST_F(AudioStream, FilesOfBothFoldersPlayAsSounds)
{
    CapturedConsole log(DebugConsole);
    int32_t saved = int32_t(Number("audio_create_stream", {Str("saved.ogg")}));
    int32_t shipped = int32_t(Number("audio_create_stream", {Str("shipped.ogg")}));
    EXPECT_EQ(saved, 300000);
    EXPECT_EQ(shipped, 300001);
    EXPECT_EQ(log.text, "create stream 300000\ncreate stream 300001\n");
    // 30000 frames at 48000 Hz last 0.625 seconds.
    EXPECT_FLOAT_EQ(float(Number("audio_sound_length", {Real(saved)})), 30000.0f / 48000.0f);
    EXPECT_EQ(Number("audio_get_type", {Real(saved)}), 1) << "streamed";

    int32_t voice = int32_t(Number("audio_play_sound", {Real(shipped), Real(1), Real(0)}));
    ASSERT_TRUE(Round());
    std::vector<float> heard = Mix(12000);
    EXPECT_GT(*std::max_element(heard.begin(), heard.end()), 0.2f) << "a half-scale tone";
    Audio_Tick();
    EXPECT_FALSE(Audio_IsPlaying(voice)) << "ten thousand frames, then the end";
}

TEST_F(AudioStream, NamesOutsideBothFoldersAreRefused)
{
    for (const std::string& name : {std::string("missing.ogg"), std::string("../outside.ogg"),
                                    (root / "outside.ogg").string()}) {
        CapturedConsole log(DebugConsole);
        EXPECT_EQ(Number("audio_create_stream", {Str(name.c_str())}), -1) << name;
        EXPECT_NE(log.text.find("audio_create_stream : could not file file '" + name + "'\n"), std::string::npos)
            << log.text;
    }
    EXPECT_TRUE(Audio_Streams.empty());
}

TEST_F(AudioStream, DestroyedStreamStopsItsVoicesAndIsFreedOnceUnused)
{
    int32_t stream = int32_t(Number("audio_create_stream", {Str("saved.ogg")}));
    // Looping, so the voice cannot end by itself and only the destroyed stream can stop it.
    int32_t voice = int32_t(Number("audio_play_sound", {Real(stream), Real(1), Real(1)}));
    ASSERT_TRUE(Round());
    Mix(2048);
    EXPECT_EQ(Number("audio_destroy_stream", {Real(stream)}), 1);
    EXPECT_EQ(Audio_GetSound(stream), nullptr) << "no longer found";
    EXPECT_EQ(Number("audio_destroy_stream", {Real(stream)}), -1) << "already destroyed";
    ASSERT_NE(Audio_Streams[0], nullptr) << "its channel still reads it";
    ASSERT_TRUE(Round());
    Audio_Tick();
    EXPECT_FALSE(Audio_IsPlaying(voice));
    EXPECT_EQ(Audio_Streams[0], nullptr);

    CapturedConsole log(DebugConsole);
    EXPECT_EQ(Number("audio_destroy_stream", {Real(12)}), -1);
    EXPECT_EQ(log.text, "audio_destroy_stream : Invalid stream id: 12\n");
    // Slot 0 gives id 300000 again, so an id kept past its stream's destruction can come to name a
    // new one.
    EXPECT_EQ(Number("audio_create_stream", {Str("saved.ogg")}), stream) << "the slot is taken again";
}

} // namespace
