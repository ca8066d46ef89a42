// The MP3 decoder: the whole file fed at once to libmpg123's feed reader, its frames
// decoded to signed 16-bit samples at the file's own rate and channel count.
#include "Host/Media/Mpg123/Mp3Decoder.h"

#include <mpg123.h>

#include <memory>

namespace Host {

namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};

// Every rate the decoder knows, as 16-bit mono or stereo and nothing else, so that the
// samples come as the mixer takes them.
bool OnlySigned16(mpg123_handle* handle)
{
    if (mpg123_format_none(handle) != MPG123_OK) return false;
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; i++)
        if (mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK) return false;
    return true;
}

// Room for the samples the file's bit rate promises, when it tells one; more come as they
// are decoded, up to the bound.
void ReserveFor(mpg123_handle* handle, size_t fileBytes, Mp3Sound* out)
{
    mpg123_frameinfo info{};
    if (mpg123_info(handle, &info) != MPG123_OK || info.bitrate <= 0) return;
    const double seconds = double(fileBytes) * 8.0 / (double(info.bitrate) * 1000.0);
    const double samples = seconds * out->rate * out->channels * 1.05;
    if (samples * sizeof(int16_t) < double(MP3_MAX_DECODED_BYTES)) out->samples.reserve(size_t(samples));
}

} // namespace

Mp3Error Mp3_Decode(const uint8_t* data, size_t size, Mp3Sound* out)
{
    *out = Mp3Sound();
    mpg123_init();
    int error = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, &error));
    if (!handle) return Mp3Error::Damaged;
    mpg123_handle* h = handle.get();
    if (mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0) != MPG123_OK || !OnlySigned16(h) ||
        mpg123_open_feed(h) != MPG123_OK)
        return Mp3Error::Damaged;
    if (size && mpg123_feed(h, data, size) != MPG123_OK) return Mp3Error::Damaged;

    unsigned char block[32768];
    for (;;) {
        size_t done = 0;
        const int result = mpg123_read(h, block, sizeof block, &done);
        if (done) {
            if (out->rate == 0) return Mp3Error::Damaged;
            if ((out->samples.size() * sizeof(int16_t)) + done > MP3_MAX_DECODED_BYTES) return Mp3Error::TooLong;
            const auto* samples = reinterpret_cast<const int16_t*>(block);
            out->samples.insert(out->samples.end(), samples, samples + done / sizeof(int16_t));
        }
        if (result == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK) return Mp3Error::Damaged;
            if (rate < 8000 || rate > 48000 || channels < 1 || channels > 2 || encoding != MPG123_ENC_SIGNED_16)
                return Mp3Error::BadFormat;
            // The mixer plays one format from start to end.
            if (out->rate != 0 && (rate != out->rate || channels != out->channels)) return Mp3Error::BadFormat;
            if (out->rate == 0) {
                out->rate = int32_t(rate);
                out->channels = channels;
                ReserveFor(h, size, out);
            }
        } else if (result == MPG123_NEED_MORE || result == MPG123_DONE) {
            break;
        } else if (result != MPG123_OK) {
            return Mp3Error::Damaged;
        }
    }
    // A frame's worth of samples may end the feed cut off.
    out->samples.resize(out->samples.size() - out->samples.size() % size_t(out->channels ? out->channels : 1));
    return out->samples.empty() ? Mp3Error::NoAudio : Mp3Error::None;
}

} // namespace Host
