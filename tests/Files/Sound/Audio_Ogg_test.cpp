// Whole-sound Ogg decoding and the reading of a sound's format, on fixtures that the
// build encodes (tones of a known frame count).
#include "Files/Sound/Audio_Ogg.h"

#include "Platform/MemoryManager.h"
#include "tests/Files/Sound/AudioFixture.h"
#include "tests/Files/Sound/OggFixtures.h"

namespace {

std::vector<uint8_t> Fixture(const std::string& name) { return OggFixture(name); }

// Decode fills one sound asset from a fixture's bytes and decodes it; the tests then read the
// mixer's buffer, the console and, through Ogg_ReadSoundInfo, the same asset again.
class OggTest : public AudioTest {
protected:
    // A decompress-on-load sound over the bytes, as Prepare hands it over.
    uint32_t Decode(const std::vector<uint8_t>& bytes)
    {
        // The asset keeps only a pointer to the bytes, so they are copied into the fixture first.
        // That lets callers pass a temporary and still call Ogg_ReadSoundInfo afterwards.
        m_bytes = bytes;
        m_sound.fileName = "sndTone.ogg";
        m_sound.compressedData = m_bytes.data();
        m_sound.compressedLength = uint32_t(m_bytes.size());
        uint32_t name = DecompressOgg(&m_sound);
        // This also runs for a refused stream, with the name 0.
        alBufferOwnsData(name);
        return name;
    }
    int32_t Size(uint32_t buffer)
    {
        // Starts at -1 so that a query which writes nothing cannot pass for the size 0 that the
        // empty stream expects.
        int32_t size = -1;
        alGetBufferi(buffer, AL_SIZE, &size);
        return size;
    }

    CSoundAsset m_sound;
    std::vector<uint8_t> m_bytes;
};

TEST_F(OggTest, MonoAndStereoDecodeToTwoAndFourBytesAFrame)
{
    struct Case {
        const char* fixture;
        int32_t frames, channels, rate, format;
    } cases[] = {{"mono", 11025, 1, 22050, AL_FORMAT_MONO16}, {"stereo", 176400, 2, 44100, AL_FORMAT_STEREO16}};
    for (const Case& c : cases) {
        CapturedConsole log(DebugConsole);
        uint32_t buffer = Decode(Fixture(c.fixture));
        ASSERT_NE(buffer, 0u) << c.fixture;
        // A sample is two bytes: 11025 mono frames make 22050 bytes, and 176400 stereo frames make
        // 705600.
        EXPECT_EQ(Size(buffer), c.frames * 2 * c.channels) << c.fixture;
        EXPECT_EQ(AL_FindBuffer(context, buffer)->format, c.format);
        EXPECT_EQ(AL_FindBuffer(context, buffer)->frequency, c.rate);
        // The whole log is compared, so a clean decode may print this line and nothing more.
        EXPECT_EQ(log.text, "Decoding ogg sndTone.ogg ...\n");

        Ogg_ReadSoundInfo(&m_sound);
        EXPECT_EQ(m_sound.frameCount, c.frames);
        EXPECT_EQ(m_sound.channels, c.channels);
        EXPECT_EQ(m_sound.frequency, c.rate);
        EXPECT_FLOAT_EQ(m_sound.length, float(c.frames) / float(c.rate));
        alDeleteBuffers(1, &buffer);
    }
}

TEST_F(OggTest, DecodedTonePlaysAsASound)
{
    datafile::Sound s;
    s.name = "sndTone";
    s.kind = 103;
    s.fileName = "sndTone.ogg";
    ASSERT_TRUE(Load(AudioFile({s}, {Fixture("mono")})));
    const CSoundAsset* sound = Audio_GetSound(0);
    // The mixer buffer is there straight after loading, before anything plays, because this kind
    // is decoded at load. The compressed length still counts the Ogg bytes, not the decoded ones.
    ASSERT_GT(sound->mixerBuffer, 0);
    EXPECT_EQ(sound->compressedLength, Fixture("mono").size());
    // 11025 frames at 22050 Hz last half a second.
    EXPECT_FLOAT_EQ(Audio_SoundLength(0), 0.5f);
    int32_t voice = Audio_PlaySound(0, 1, 0);
    EXPECT_TRUE(Audio_IsPlaying(voice));
    std::vector<float> out = Block(4800);
    float loudest = 0;
    for (float v : out) loudest = std::max(loudest, std::fabs(v));
    // A centred mono sound reaches each side at about 0.707, so a peak of 0.5 comes out near 0.35
    // and clears the limit with room to spare.
    EXPECT_GT(loudest, 0.2f) << "a half-scale tone";
}

TEST_F(OggTest, DamagedPartWayKeepsWhatWasDecoded)
{
    std::vector<uint8_t> bytes = Fixture("stereo");
    // Spoil the body of the second audio page: its checksum fails, the decoder reports a hole.
    size_t page = 0;
    // Every Ogg page starts with these four letters, and the counter moves only on a match, so the
    // loop stops at the fourth page. If there were no fourth page, the index would run to the end
    // of the data and the assertion below would fail.
    for (int seen = 0; page + 4 <= bytes.size(); page++)
        if (std::memcmp(&bytes[page], "OggS", 4) == 0 && ++seen == 4) break;
    ASSERT_LT(page + 100, bytes.size());
    // XOR with a non-zero value changes each of the 40 bytes whatever it held. The start of the
    // page is left alone, so the page is still found and only its contents fail the checksum.
    for (size_t i = page + 60; i < page + 100; i++) bytes[i] ^= 0x5A;

    CapturedConsole log(DebugConsole);
    uint32_t buffer = Decode(bytes);
    ASSERT_NE(buffer, 0u);
    EXPECT_NE(log.text.find("ov_read error: -3\n"), std::string::npos) << log.text;
    EXPECT_NE(log.text.find("Ogg unexpected decompressed size: "), std::string::npos);
    // The expected size is 176400 frames of four bytes. The decoded size must lie strictly between
    // 0 and that: the hole costs some frames but does not discard the rest.
    EXPECT_NE(log.text.find("(expected: 705600)\n"), std::string::npos);
    EXPECT_GT(Size(buffer), 0);
    EXPECT_LT(Size(buffer), 705600);
}

TEST_F(OggTest, EmptyStreamGivesABufferAndTheMixersError)
{
    CapturedConsole log(DebugConsole);
    uint32_t buffer = Decode(Fixture("empty"));
    EXPECT_NE(buffer, 0u);
    // 40963 is 0xA003, AL_INVALID_VALUE. The buffer name already exists when the upload of zero
    // bytes is turned down, so the caller still gets a buffer, of size 0.
    EXPECT_NE(log.text.find("OpenAL error: 40963 (DecompressOgg: alBufferData)\n"), std::string::npos) << log.text;
    EXPECT_EQ(Size(buffer), 0);
    Ogg_ReadSoundInfo(&m_sound);
    EXPECT_EQ(m_sound.frameCount, 0);
    EXPECT_EQ(m_sound.length, 0.0f);
}

TEST_F(OggTest, RefusedStreams)
{
    const std::vector<uint8_t> mono = Fixture("mono");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"not ogg", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, "opening ogg stream for sndTone.ogg\n"},
        {"six channels", Fixture("six"), "Ogg stream for sndTone.ogg has 6 channels; only mono and stereo are decoded\n"},
        {"cut in the headers", std::vector<uint8_t>(mono.begin(), mono.begin() + 100),
         "opening ogg stream for sndTone.ogg\n"},
    };
    for (Case& c : cases) {
        // Each case has its own capture, so a message from an earlier one cannot satisfy the
        // search.
        CapturedConsole log(DebugConsole);
        EXPECT_EQ(Decode(c.bytes), 0u) << c.what;
        EXPECT_NE(log.text.find(c.message), std::string::npos) << c.what << ": " << log.text;
    }
    // No bytes at all: nothing to decode, nothing said.
    CapturedConsole log(DebugConsole);
    // Calls the decoder directly, since Decode would set the pointer and the length again.
    m_sound.compressedData = nullptr;
    m_sound.compressedLength = 0;
    EXPECT_EQ(DecompressOgg(&m_sound), 0u);
    EXPECT_EQ(log.text, "");
}

TEST_F(OggTest, LyingLengthReservesOnlyWhatTheBytesHold)
{
    // 2^26 frames of stereo claimed by a stream of a few hundred kilobytes.
    std::vector<uint8_t> bytes = Fixture("stereo");
    // The granule position of the last page is where a reader finds the frame count. 2^26 frames
    // of four bytes are the 268435456 bytes in the message below, against 705600 bytes of real
    // sound.
    OggSetLastGranule(bytes, int64_t(1) << 26);
    CapturedConsole log(DebugConsole);
    const int64_t before = Memory_GetTotal();
    uint32_t buffer = Decode(bytes);
    ASSERT_NE(buffer, 0u);
    EXPECT_NE(log.text.find("(expected: 268435456)\n"), std::string::npos) << log.text;
    EXPECT_GE(Size(buffer), 705600) << "every frame that is there is decoded";
    // The total may grow by the decoded size and a small overhead. A reservation made from the
    // claimed length would exceed this hundreds of times over.
    EXPECT_LT(Memory_GetTotal() - before, int64_t(Size(buffer)) + 4096);
    alDeleteBuffers(1, &buffer);
}

TEST_F(OggTest, RatesThatCannotPlayAreRefused)
{
    // 2^31 Hz reads negative in 32 bits, and the voice would never move.
    for (uint32_t rate : {0x80000000u, 0xFFFFFFFFu}) {
        std::vector<uint8_t> bytes = Fixture("mono");
        OggSetRate(bytes, rate);
        CapturedConsole log(DebugConsole);
        EXPECT_EQ(Decode(bytes), 0u) << rate;
        EXPECT_NE(log.text.find(" Hz, which cannot be played\n"), std::string::npos) << log.text;
        // Cleared first, so that a 0 afterwards can only mean that Ogg_ReadSoundInfo stored no
        // rate.
        m_sound.frequency = 0;
        Ogg_ReadSoundInfo(&m_sound);
        EXPECT_EQ(m_sound.frequency, 0) << "the format is not taken";
    }
}

TEST_F(OggTest, MissingStreamedFileIsReported)
{
    // A streamed sound is looked up by file name and has no bytes in memory, so a fresh asset is
    // used. A failed lookup must leave both the rate and the resolved path unset.
    CSoundAsset sound;
    sound.streamed = true;
    sound.compressed = true;
    sound.fileName = "no_such_music.ogg";
    CapturedConsole log(DebugConsole);
    Ogg_ReadSoundInfo(&sound);
    EXPECT_NE(log.text.find("can't find file for no_such_music.ogg at "), std::string::npos);
    EXPECT_EQ(sound.frequency, 0);
    EXPECT_FALSE(sound.resolvedPath.has_value());
}

} // namespace
