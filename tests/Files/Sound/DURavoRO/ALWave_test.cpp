// Buffers from WAVE images made by the data-file tools: layouts that are read, layouts
// that are refused, and sample data that never reaches past the image.
#include "Files/Sound/DURavoRO/AL.h"

#include "MixerFixture.h"
#include "tools/datafile/WaveImage.h"

#include <string>

using datafile::WaveImage;
using Wave = MixerTest;

namespace al_wave_test {
// Builds WAVE images in memory, passes their bytes to alCreateBufferFromWave and compares the
// resulting buffer with the expected format, rate and size. Images start from a few plain samples
// and are then altered, for example by an extra chunk, an odd length or a false size field. A
// buffer points into the image bytes instead of copying them, so the byte vector has to outlive
// it. A refused image gives name 0, sets no error and leaves nothing in the context's buffer list.
struct Read {
    int32_t format;
    int32_t frequency;
    int32_t size;
};

// Six samples of two bytes, hence the size of 12 that the cases built on this image expect.
WaveImage Mono16() { return WaveImage::Pcm16(1, 22050, {0, 1000, -1000, 32767, -32768, 12}); }

TEST_F(Wave, ReadsEveryPlainLayout)
{
    struct Case {
        const char* name;
        WaveImage image;
        Read expected;
    };
    WaveImage listFirst = WaveImage::Pcm8(2, 11025, {0, 255, 128, 128});
    // RIFF chunks start on even offsets, so these five bytes take up six. A reader that skipped
    // only five would look for the format chunk at the pad byte.
    listFirst.chunksBeforeFormat.push_back({"LIST", {'I', 'N', 'F', 'O', 'x'}}); // odd, padded
    WaveImage longFormat = Mono16();
    longFormat.formatExtra = {0, 0, 7}; // 19-byte "fmt " and its pad byte
    WaveImage factBetween = Mono16();
    factBetween.chunksBeforeData.push_back({"fact", {6, 0, 0, 0}});
    // Three data bytes are a valid 8-bit mono length: the size must stay 3 and not take in the pad
    // byte or the chunk that follows.
    WaveImage oddData = WaveImage::Pcm8(1, 8000, {1, 2, 3});
    oddData.chunksAfterData.push_back({"junk", {9}});
    WaveImage oversized = Mono16();
    oversized.dataSize = 1001; // only the 12 bytes present count
    WaveImage oversizedStereo = WaveImage::Pcm16(2, 44100, {1, 2, 3, 4, 5});
    // A stereo 16-bit frame is four bytes, so the size is first cut from 4000 to 10 and then down
    // to 8, and half a frame is never played.
    oversizedStereo.dataSize = 4000; // 10 bytes present: two whole frames
    WaveImage trailing = Mono16();
    trailing.chunksAfterData.push_back({"cue ", std::vector<uint8_t>(24, 1)});

    Case cases[] = {
        {"mono 16", Mono16(), {AL_FORMAT_MONO16, 22050, 12}},
        {"stereo 8 after an odd chunk", listFirst, {AL_FORMAT_STEREO8, 11025, 4}},
        {"fmt with extra bytes", longFormat, {AL_FORMAT_MONO16, 22050, 12}},
        {"fact before data", factBetween, {AL_FORMAT_MONO16, 22050, 12}},
        {"odd data", oddData, {AL_FORMAT_MONO8, 8000, 3}},
        {"oversized data", oversized, {AL_FORMAT_MONO16, 22050, 12}},
        {"oversized stereo data", oversizedStereo, {AL_FORMAT_STEREO16, 44100, 8}},
        {"chunks after data", trailing, {AL_FORMAT_MONO16, 22050, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> image = c.image.Write();
        uint32_t name = alCreateBufferFromWave(image.data(), uint32_t(image.size()));
        ASSERT_NE(name, 0u);
        const CALBuffer* buffer = AL_FindBuffer(context, name);
        EXPECT_EQ(buffer->format, c.expected.format);
        EXPECT_EQ(buffer->frequency, c.expected.frequency);
        EXPECT_EQ(buffer->size, c.expected.size);
        // The buffer points into the image itself.
        EXPECT_EQ(buffer->data, image.data() + c.image.SamplesOffset());
        // Without this flag, deleting the buffer leaves the sample memory alone, which matters
        // because the vector frees it.
        EXPECT_EQ(buffer->flags & AL_BUFFER_OWNS_DATA, 0u);
        // Deleted inside the loop, before the image vector it points into goes out of scope.
        alDeleteBuffers(1, &name);
    }
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(Wave, RefusesBrokenImagesAndLeavesNoBufferBehind)
{
    // The list of kinds comes from the tool, so a kind added there is expected to be refused
    // unless it is also named in the readable list below.
    for (const std::string& kind : datafile::WaveBrokenKinds()) {
        SCOPED_TRACE(kind);
        std::vector<uint8_t> image = datafile::WaveBroken(kind)->Write();
        uint32_t name = alCreateBufferFromWave(image.data(), uint32_t(image.size()));
        // Oversized data is read up to the image's end; every other damage refuses it.
        bool readable = kind == "oversized-data" || kind == "huge-data" || kind == "huge-riff-size";
        EXPECT_EQ(name != 0, readable);
        // For a refused image the name is 0, and deleting that is ignored without setting an
        // error, as the check after the loop confirms.
        alDeleteBuffers(1, &name);
    }
    EXPECT_EQ(context->bufferHead, nullptr);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    // A null image yields 0 even when the size claims that there are bytes.
    EXPECT_EQ(alCreateBufferFromWave(nullptr, 100), 0u);
}

TEST_F(Wave, DataBeforeFormatAndFloatTagYieldZero)
{
    WaveImage early = Mono16();
    // The chunks are the same as in a readable image; their order alone makes it refused.
    early.dataBeforeFormat = true;
    WaveImage floats = Mono16();
    // Tag 3 marks IEEE float samples in a WAVE file. The mixer has float formats of its own, but
    // this reader does not accept them from an image.
    floats.formatTag = 3;
    floats.bitsPerSample = 32;
    for (const WaveImage* w : {&early, &floats}) {
        std::vector<uint8_t> image = w->Write();
        EXPECT_EQ(alCreateBufferFromWave(image.data(), uint32_t(image.size())), 0u);
    }
}

TEST_F(Wave, ClampedDataPlaysWithoutReadingPastTheImage)
{
    // The mixer reads exactly the frames the image holds: the sanitizer sees any more.
    WaveImage w = WaveImage::Pcm16(1, 48000, std::vector<int16_t>(101, 8192));
    // The header claims 48000 bytes, while 101 samples take up only 202.
    w.dataSize = 48000;
    std::vector<uint8_t> bytes = w.Write();
    std::vector<uint8_t> exact(bytes.begin(), bytes.end());
    // The heap block should end with the image's last byte, so that reading even one sample too
    // many leaves the allocation and is reported.
    exact.shrink_to_fit();
    uint32_t buffer = alCreateBufferFromWave(exact.data(), uint32_t(exact.size()));
    ASSERT_NE(buffer, 0u);
    EXPECT_EQ(AL_FindBuffer(context, buffer)->frameCount, 101u);
    uint32_t s = SourceWith(buffer);
    alSourcePlay(s);
    // 256 frames are more than the 101 available, so the source reaches its end inside this one
    // block.
    Block(256);
    EXPECT_EQ(State(s), AL_STOPPED);
}

}  // namespace al_wave_test
