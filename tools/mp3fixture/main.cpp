// qv_mp3fixture: writes a small MP3 file of a fixed tone for the tests and fuzz seeds. It
// runs at build time and links the MP3 encoder, which nothing else links.
//   qv_mp3fixture OUT CHANNELS RATE FRAMES
#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: qv_mp3fixture OUT CHANNELS RATE FRAMES\n");
        return 2;
    }
    const int channels = std::atoi(argv[2]);
    const int rate = std::atoi(argv[3]);
    const long frames = std::atol(argv[4]);
    if (channels < 1 || channels > 2 || rate < 8000 || rate > 48000 || frames < 0) {
        std::fprintf(stderr, "qv_mp3fixture: bad format\n");
        return 2;
    }
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, channels);
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, 64);
    lame_set_quality(lame, 5);
    if (lame_init_params(lame) < 0) {
        std::fprintf(stderr, "qv_mp3fixture: the encoder refuses the format\n");
        return 1;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::fprintf(stderr, "qv_mp3fixture: cannot write %s\n", argv[1]);
        return 1;
    }

    // A tone per channel (440 Hz, then a fifth above), at half scale.
    const int chunk = 1152;
    std::vector<short> left(chunk), right(chunk);
    std::vector<unsigned char> mp3(size_t(1.25 * chunk + 7200));
    bool ok = true;
    for (long done = 0; ok && done < frames; done += chunk) {
        const int n = int(frames - done < chunk ? frames - done : chunk);
        for (int i = 0; i < n; ++i) {
            const double t = double(done + i) / double(rate);
            left[size_t(i)] = short(16383.0 * std::sin(2.0 * M_PI * 440.0 * t));
            right[size_t(i)] = short(16383.0 * std::sin(2.0 * M_PI * 660.0 * t));
        }
        const int bytes = lame_encode_buffer(lame, left.data(), right.data(), n, mp3.data(), int(mp3.size()));
        ok = bytes >= 0 && std::fwrite(mp3.data(), 1, size_t(bytes), out) == size_t(bytes);
    }
    if (ok) {
        const int bytes = lame_encode_flush(lame, mp3.data(), int(mp3.size()));
        ok = bytes >= 0 && std::fwrite(mp3.data(), 1, size_t(bytes), out) == size_t(bytes);
    }
    // The info frame at the start gives the decoder the delay and padding to cut, so that
    // the tone loops without a gap.
    if (ok) {
        const size_t bytes = lame_get_lametag_frame(lame, mp3.data(), mp3.size());
        ok = bytes == 0 || (std::fseek(out, 0, SEEK_SET) == 0 && std::fwrite(mp3.data(), 1, bytes, out) == bytes);
    }
    lame_close(lame);
    ok = std::fclose(out) == 0 && ok;
    if (!ok) std::fprintf(stderr, "qv_mp3fixture: cannot write %s\n", argv[1]);
    return ok ? 0 : 1;
}
