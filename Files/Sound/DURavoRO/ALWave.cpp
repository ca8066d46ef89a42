// Buffers from RIFF WAVE images in memory: the chunk walk up to the sample data.
#include "Files/Sound/DURavoRO/AL.h"

#include <cstring>

namespace {
// A cursor that refuses every read past the image's end.
struct WaveReader {
    const uint8_t* at;
    uint32_t left;

    bool Skip(uint32_t n)
    {
        if (n > left) return false;
        at += n;
        left -= n;
        return true;
    }
    bool Tag(char out[4])
    {
        if (left < 4) return false;
        std::memcpy(out, at, 4);
        return Skip(4);
    }
    bool U16(uint32_t& out)
    {
        if (left < 2) return false;
        out = uint32_t(at[0]) | uint32_t(at[1]) << 8;
        return Skip(2);
    }
    bool U32(uint32_t& out)
    {
        if (left < 4) return false;
        out = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
        return Skip(4);
    }
};

bool Is(const char tag[4], const char* text) { return std::memcmp(tag, text, 4) == 0; }
} // namespace

uint32_t alCreateBufferFromWave(const void* data, uint32_t length)
{
    if (!data) return 0;
    WaveReader in{static_cast<const uint8_t*>(data), length};
    char tag[4];
    uint32_t riffSize = 0;
    if (!in.Tag(tag) || !Is(tag, "RIFF") || !in.U32(riffSize) || !in.Tag(tag) || !Is(tag, "WAVE")) return 0;

    bool formatSeen = false;
    uint32_t formatTag = 0, channels = 0, sampleRate = 0, bits = 0;
    while (in.left >= 4) {
        uint32_t size = 0;
        if (!in.Tag(tag) || !in.U32(size)) return 0;
        if (Is(tag, "fmt ")) {
            formatSeen = true;
            uint32_t ignored = 0;
            if (size < 16 || !in.U16(formatTag) || !in.U16(channels) || !in.U32(sampleRate) || !in.U32(ignored) ||
                !in.U16(ignored) || !in.U16(bits) || !in.Skip(size - 16))
                return 0;
            if (formatTag != 1) return 0;
        } else if (Is(tag, "data")) {
            if (!formatSeen) return 0;
            // A size past the image's end would let the mixer read beyond it: only the
            // whole frames that are present count.
            if (size > in.left) {
                uint32_t frameSize = channels * (bits / 8);
                size = frameSize ? in.left - in.left % frameSize : in.left;
            }
            return alCreateBufferFromPcm(in.at, int32_t(size > INT32_MAX ? INT32_MAX : size), int32_t(channels),
                                         int32_t(bits), float(sampleRate));
        } else if (!in.Skip(size)) {
            return 0;
        }
        if ((size & 1) && !in.Skip(1)) return 0;
    }
    return 0;
}
