// MP3 files decoded whole by libmpg123 into 16-bit samples, within bounds that a damaged
// or hostile file cannot pass: the bytes read, the samples made, the rate and channels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Host {

// Larger files are refused unread; longer music is refused once decoding reaches the
// bound (23 minutes of stereo at 48000 Hz).
constexpr size_t MP3_MAX_FILE_BYTES = size_t(64) << 20;
constexpr size_t MP3_MAX_DECODED_BYTES = size_t(256) << 20;

enum class Mp3Error {
    None,
    NoAudio,    // no MPEG audio frame in the bytes
    Damaged,    // the decoder gave up on them
    TooLong,    // past MP3_MAX_DECODED_BYTES
    BadFormat,  // a rate outside 8000 to 48000 Hz, or a change of format inside the file
};

struct Mp3Sound {
    std::vector<int16_t> samples; // interleaved
    int32_t rate = 0;
    int32_t channels = 0; // 1 or 2
};

Mp3Error Mp3_Decode(const uint8_t* data, size_t size, Mp3Sound* out);

} // namespace Host
