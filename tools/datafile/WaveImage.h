// RIFF WAVE images for the audio readers' tests: PCM in 8 or 16 bits, mono or stereo,
// with extra and odd-sized chunks, and broken on purpose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datafile {

struct WaveChunk {
    std::string tag; // four characters
    std::vector<uint8_t> body;
    std::optional<uint32_t> statedSize; // the body's own size when empty
};

struct WaveImage {
    uint16_t formatTag = 1; // 1 PCM, 3 float
    uint16_t channels = 1;
    uint32_t sampleRate = 44100;
    uint16_t bitsPerSample = 16;
    std::vector<uint8_t> formatExtra; // bytes after the 16 standard ones of "fmt "
    std::vector<uint8_t> samples;     // the body of "data"

    // Stated sizes in place of the true ones (the true ones when empty).
    std::optional<uint32_t> riffSize;
    std::optional<uint32_t> formatSize;
    std::optional<uint32_t> dataSize;

    std::vector<WaveChunk> chunksBeforeFormat;
    std::vector<WaveChunk> chunksBeforeData; // between "fmt " and "data"
    std::vector<WaveChunk> chunksAfterData;
    bool dataBeforeFormat = false;
    bool withFormat = true;
    bool withData = true;
    bool padOddChunks = true; // one zero byte after every odd-sized body
    std::string riffTag = "RIFF";
    std::string waveTag = "WAVE";
    std::optional<size_t> truncateAt;

    std::vector<uint8_t> Write() const;
    // Where the first sample byte lands in Write()'s image.
    size_t SamplesOffset() const;

    // Interleaved samples (left, right for stereo).
    static WaveImage Pcm16(uint16_t channels, uint32_t sampleRate, const std::vector<int16_t>& samples);
    static WaveImage Pcm8(uint16_t channels, uint32_t sampleRate, const std::vector<uint8_t>& samples);
};

// A short valid mono 16-bit image damaged one way; `WaveBrokenKinds` lists the ways.
std::vector<std::string> WaveBrokenKinds();
std::optional<WaveImage> WaveBroken(const std::string& kind);

} // namespace datafile
