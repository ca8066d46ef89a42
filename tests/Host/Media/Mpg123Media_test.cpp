// The MP3 player of the media commands on a mixer context the test mixes itself: music
// files decoded and played, looped, paused, resumed, stopped and turned down, with the
// mode each answers, and the files and commands it refuses with their error texts.
#include "Host/Media/Mpg123/Mpg123Media.h"

#include "Host/Media/Mpg123/Mp3Decoder.h"
#include "tests/Files/Sound/DURavoRO/MixerFixture.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace mpg123_media_test {

namespace fs = std::filesystem;

std::string Fixture(const char* name) { return std::string(QV_MP3_FIXTURES) + "/" + name + ".mp3"; }

std::vector<uint8_t> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Mpg123MediaTest : public MixerTest {
protected:
    void TearDown() override
    {
        Send("close m");
        fs::remove_all(m_folder);
        MixerTest::TearDown();
    }

    // The reply, or the error's text after "error: ".
    std::string Send(const std::string& command)
    {
        char reply[256] = "unset";
        if (uint32_t error = media->SendString(command.c_str(), reply, sizeof reply)) {
            char text[256] = "";
            EXPECT_TRUE(media->GetErrorString(error, text, sizeof text)) << error;
            return std::string("error: ") + text;
        }
        return reply;
    }
    std::string Mode() { return Send("status m mode"); }

    // The loudest sample of the next `frames` frames the mixer makes.
    float Peak(uint32_t frames)
    {
        float peak = 0;
        for (float sample : Block(frames)) peak = std::max(peak, std::fabs(sample));
        return peak;
    }

    std::string Write(const char* name, const std::vector<uint8_t>& bytes)
    {
        fs::create_directories(m_folder);
        const fs::path path = m_folder / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }

    Host::IMedia* media = Host::Mpg123Media_Get();

private:
    fs::path m_folder = fs::temp_directory_path() / ("qv_mpg123_" + std::to_string(getpid()));
};

TEST_F(Mpg123MediaTest, TheDecoderGivesEveryFrameOfTheFileAtItsRate)
{
    const struct {
        const char* name;
        int32_t rate, channels;
        size_t frames;
    } cases[] = {{"mono48", 48000, 1, 24000}, {"stereo", 44100, 2, 22050}};
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = Bytes(Fixture(c.name));
        Host::Mp3Sound sound;
        ASSERT_EQ(Host::Mp3_Decode(bytes.data(), bytes.size(), &sound), Host::Mp3Error::None) << c.name;
        EXPECT_EQ(sound.rate, c.rate);
        EXPECT_EQ(sound.channels, c.channels);
        // The encoder's delay and padding are cut, so that the file loops without a gap.
        EXPECT_EQ(sound.samples.size(), c.frames * size_t(c.channels)) << c.name;
    }
}

TEST_F(Mpg123MediaTest, MusicPlaysLoopsPausesAndStopsThroughTheMixer)
{
    ASSERT_EQ(Send("open \"" + Fixture("mono48") + "\" type mpegvideo alias m"), "");
    EXPECT_EQ(Send("set m time format milliseconds"), "");
    EXPECT_EQ(Send("set m seek exactly on"), "");
    EXPECT_EQ(Mode(), "stopped");
    EXPECT_EQ(Peak(4800), 0.0f);

    // Half a second at the mixer's rate, played once: the tone, then silence.
    EXPECT_EQ(Send("play m"), "");
    EXPECT_EQ(Mode(), "playing");
    EXPECT_GT(Peak(4800), 0.3f);
    EXPECT_EQ(Send("pause m"), "");
    EXPECT_EQ(Mode(), "paused");
    EXPECT_EQ(Peak(4800), 0.0f);
    EXPECT_EQ(Send("resume m"), "");
    EXPECT_EQ(Mode(), "playing");
    EXPECT_GT(Peak(4800), 0.3f);
    Block(24000);
    EXPECT_EQ(Mode(), "stopped") << "a file played once ends by itself";

    // Repeated, it plays on past its end, at the volume it is given (1000 is full).
    EXPECT_EQ(Send("play m repeat"), "");
    EXPECT_EQ(Send("setaudio m volume to 500"), "");
    Block(48000);
    EXPECT_EQ(Mode(), "playing");
    const float half = Peak(4800);
    EXPECT_GT(half, 0.15f);
    EXPECT_LT(half, 0.3f);
    EXPECT_EQ(Send("setaudio m volume to 1500"), "");
    EXPECT_GT(Peak(4800), 0.3f) << "held at full";

    EXPECT_EQ(Send("seek m to start"), "");
    EXPECT_EQ(Send("stop m"), "");
    EXPECT_EQ(Mode(), "stopped");
    EXPECT_EQ(Peak(4800), 0.0f);
    EXPECT_EQ(Send("close m"), "");
    EXPECT_EQ(Mode(), "error: the device is not open");
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(Mpg123MediaTest, FilesThatCannotPlayAreRefusedWithTheReason)
{
    std::vector<uint8_t> noise(4096);
    for (size_t i = 0; i < noise.size(); i++) noise[i] = uint8_t(i * 7 + 3);
    const std::string large = Write("large.mp3", {});
    fs::resize_file(large, Host::MP3_MAX_FILE_BYTES + 1);
    const struct {
        std::string path;
        const char* said;
    } cases[] = {
        {Write("missing.mp3", {}) + ".gone", "the file cannot be read"},
        {Write("noise.mp3", noise), "the file holds no MP3 audio"},
        {Write("empty.mp3", {}), "the file holds no MP3 audio"},
        {large, "the file is larger than 64 MB"},
        {fs::temp_directory_path().string(), "the file cannot be read"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Send("open \"" + c.path + "\" type mpegvideo alias m"), std::string("error: ") + c.said) << c.path;
    EXPECT_EQ(Mode(), "error: the device is not open");

    // A file cut short plays what it holds.
    std::vector<uint8_t> cut = Bytes(Fixture("stereo"));
    cut.resize(cut.size() / 2);
    EXPECT_EQ(Send("open \"" + Write("cut.mp3", cut) + "\" alias m"), "");
    EXPECT_EQ(Send("open \"" + Fixture("stereo") + "\" type mpegvideo alias M"), "error: the alias is already in use");
    EXPECT_EQ(Send("play m from 10"), "error: the command is not supported by the MP3 player");
    EXPECT_EQ(Send("setaudio m volume to loud"), "error: the command is not supported by the MP3 player");
    // The drive is the null back end's.
    EXPECT_EQ(Send("status cdaudio media present"), "false");
}

} // namespace mpg123_media_test
