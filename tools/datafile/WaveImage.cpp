// Writer of RIFF WAVE images: chunks in the asked order, stated sizes and damage.
#include "tools/datafile/WaveImage.h"

#include <functional>
#include <utility>

namespace datafile {

namespace {
// Turns a WaveImage description into file bytes. Lay appends the chunks to one vector through
// PutChunk, then patches the RIFF size and makes the cut. Write and SamplesOffset both run Lay
// afresh and keep one half of its result, so offset and image agree only while the WaveImage stays
// unchanged between the two calls. WaveBroken takes a small sound image, lets one entry of Kinds
// change its fields, and leaves the damage to show up when the image is written.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// The low half goes first, which makes the value little-endian: 0x12345678 comes out as 78 56 34
// 12.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const std::string& tag)
{
    // A tag takes exactly four bytes, whatever its length: short ones are filled with spaces, long
    // ones cut.
    for (size_t i = 0; i < 4; i++) out.push_back(i < tag.size() ? uint8_t(tag[i]) : uint8_t(' '));
}

// Returns where the body starts.
size_t PutChunk(std::vector<uint8_t>& out, const std::string& tag, const std::vector<uint8_t>& body,
                std::optional<uint32_t> statedSize, bool pad)
{
    PutTag(out, tag);
    // A stated size changes this field alone; the body below is still written whole.
    Put32(out, statedSize.value_or(uint32_t(body.size())));
    size_t at = out.size();
    out.insert(out.end(), body.begin(), body.end());
    // The pad follows the real body's parity, not the stated size, and the size field does not
    // count it.
    if (pad && (body.size() & 1)) out.push_back(0);
    return at;
}

std::vector<uint8_t> FormatBody(const WaveImage& w)
{
    std::vector<uint8_t> body;
    // Bytes in one frame: 2 channels of 16 bits give 4, and at 44100 Hz a byte rate of 176400.
    // Zero channels make both fields zero.
    uint32_t blockAlign = uint32_t(w.channels) * (w.bitsPerSample / 8u);
    Put16(body, w.formatTag);
    Put16(body, w.channels);
    Put32(body, w.sampleRate);
    Put32(body, w.sampleRate * blockAlign);
    Put16(body, blockAlign);
    Put16(body, w.bitsPerSample);
    body.insert(body.end(), w.formatExtra.begin(), w.formatExtra.end());
    return body;
}

std::pair<std::vector<uint8_t>, size_t> Lay(const WaveImage& w)
{
    std::vector<uint8_t> out;
    PutTag(out, w.riffTag);
    Put32(out, 0);
    PutTag(out, w.waveTag);
    // Stays 0 when there is no "data" chunk.
    size_t samplesAt = 0;
    auto chunks = [&](const std::vector<WaveChunk>& list) {
        for (const WaveChunk& c : list) PutChunk(out, c.tag, c.body, c.statedSize, w.padOddChunks);
    };
    auto data = [&] {
        if (w.withData) samplesAt = PutChunk(out, "data", w.samples, w.dataSize, w.padOddChunks);
    };
    chunks(w.chunksBeforeFormat);
    if (w.dataBeforeFormat) data();
    if (w.withFormat) PutChunk(out, "fmt ", FormatBody(w), w.formatSize, w.padOddChunks);
    chunks(w.chunksBeforeData);
    if (!w.dataBeforeFormat) data();
    chunks(w.chunksAfterData);

    // The size leaves out the tag and the size field itself, hence the 8. It is taken before the
    // cut, so a truncated image still states its full length.
    uint32_t riff = w.riffSize.value_or(uint32_t(out.size() - 8));
    for (int i = 0; i < 4; i++) out[4 + i] = uint8_t(riff >> (8 * i));
    if (w.truncateAt && *w.truncateAt < out.size()) out.resize(*w.truncateAt);
    return {out, samplesAt};
}

struct BrokenKind {
    const char* name;
    std::function<void(WaveImage&)> damage;
};

const std::vector<BrokenKind>& Kinds()
{
    // The order here is the order WaveBrokenKinds reports. "cut-in-fmt" keeps 30 bytes: the 12 of
    // the RIFF header, 8 of the chunk header and 10 of the 16 in the format body.
    static const std::vector<BrokenKind> kinds = {
        {"no-riff", [](WaveImage& w) { w.riffTag = "RIFX"; }},
        {"no-wave", [](WaveImage& w) { w.waveTag = "AVI "; }},
        {"data-before-fmt", [](WaveImage& w) { w.dataBeforeFormat = true; }},
        {"float-tag", [](WaveImage& w) { w.formatTag = 3; }},
        {"short-fmt", [](WaveImage& w) { w.formatSize = 14; }},
        {"no-fmt", [](WaveImage& w) { w.withFormat = false; }},
        {"no-data", [](WaveImage& w) { w.withData = false; }},
        {"oversized-data", [](WaveImage& w) { w.dataSize = uint32_t(w.samples.size()) + 1001; }},
        {"huge-data", [](WaveImage& w) { w.dataSize = 0xFFFFFFFFu; }},
        {"cut-in-fmt", [](WaveImage& w) { w.truncateAt = 12 + 8 + 10; }},
        {"cut-in-header", [](WaveImage& w) { w.truncateAt = 6; }},
        {"huge-chunk", [](WaveImage& w) { w.chunksBeforeFormat.push_back({"LIST", {1, 2, 3, 4}, 0xFFFFFFF0u}); }},
        {"huge-riff-size", [](WaveImage& w) { w.riffSize = 0xFFFFFFFFu; }},
        {"odd-chunk-unpadded", [](WaveImage& w) { w.chunksBeforeFormat.push_back({"junk", {1, 2, 3}}); w.padOddChunks = false; }},
        {"partial-frame", [](WaveImage& w) { w.samples.push_back(0x7F); }},
        {"zero-channels", [](WaveImage& w) { w.channels = 0; }},
        {"24-bit", [](WaveImage& w) { w.bitsPerSample = 24; }},
        {"three-channels", [](WaveImage& w) { w.channels = 3; }},
        {"zero-rate", [](WaveImage& w) { w.sampleRate = 0; }},
    };
    return kinds;
}
} // namespace

std::vector<uint8_t> WaveImage::Write() const { return Lay(*this).first; }

size_t WaveImage::SamplesOffset() const { return Lay(*this).second; }

WaveImage WaveImage::Pcm16(uint16_t channels, uint32_t sampleRate, const std::vector<int16_t>& samples)
{
    WaveImage w;
    w.channels = channels;
    w.sampleRate = sampleRate;
    w.bitsPerSample = 16;
    // The cast keeps the two's complement bits: -1000 becomes 0xFC18, stored as 18 FC.
    for (int16_t s : samples) Put16(w.samples, uint16_t(s));
    return w;
}

WaveImage WaveImage::Pcm8(uint16_t channels, uint32_t sampleRate, const std::vector<uint8_t>& samples)
{
    WaveImage w;
    w.channels = channels;
    w.sampleRate = sampleRate;
    w.bitsPerSample = 8;
    w.samples = samples;
    return w;
}

std::vector<std::string> WaveBrokenKinds()
{
    std::vector<std::string> names;
    for (const BrokenKind& kind : Kinds()) names.push_back(kind.name);
    return names;
}

std::optional<WaveImage> WaveBroken(const std::string& kind)
{
    for (const BrokenKind& k : Kinds()) {
        if (kind != k.name) continue;
        // A fresh image for every call, so damages do not add up. Its six samples make 12 bytes;
        // "oversized-data" then states 1013.
        WaveImage w = WaveImage::Pcm16(1, 22050, {0, 1000, -1000, 32767, -32768, 12});
        k.damage(w);
        return w;
    }
    return std::nullopt;
}

} // namespace datafile
