// qv_oggfixture: writes a small Ogg Vorbis file of a fixed tone for the tests, fuzz seeds
// and benchmarks. It runs at build time and links the reference encoder, which must never
// meet the integer decoder the runtime links: both export vorbis_* symbols.
//   qv_oggfixture OUT CHANNELS RATE FRAMES
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool WritePage(std::FILE* out, const ogg_page& page)
{
    return std::fwrite(page.header, 1, size_t(page.header_len), out) == size_t(page.header_len) &&
           std::fwrite(page.body, 1, size_t(page.body_len), out) == size_t(page.body_len);
}

// Hands what the analysis has ready to the stream and writes the finished pages.
bool Drain(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::FILE* out)
{
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page))
                if (!WritePage(out, page))
                    return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: qv_oggfixture OUT CHANNELS RATE FRAMES\n");
        return 2;
    }
    const int channels = std::atoi(argv[2]);
    const long rate = std::atol(argv[3]);
    const long frames = std::atol(argv[4]);
    if (channels < 1 || channels > 8 || rate < 8000 || frames < 0) {
        std::fprintf(stderr, "qv_oggfixture: bad format\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::fprintf(stderr, "qv_oggfixture: cannot write %s\n", argv[1]);
        return 1;
    }

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) {
        std::fprintf(stderr, "qv_oggfixture: the encoder refuses the format\n");
        return 1;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x5157);

    ogg_packet headers[3];
    vorbis_analysis_headerout(&dsp, &comment, &headers[0], &headers[1], &headers[2]);
    for (ogg_packet& header : headers)
        ogg_stream_packetin(&stream, &header);
    bool ok = true;
    ogg_page page;
    while (ok && ogg_stream_flush(&stream, &page))
        ok = WritePage(out, page);

    // A tone per channel (440 Hz, then a fifth above each), at half scale.
    const long chunk = 1024;
    for (long done = 0; ok && done < frames; done += chunk) {
        const long n = frames - done < chunk ? frames - done : chunk;
        float** buffer = vorbis_analysis_buffer(&dsp, int(n));
        for (int c = 0; c < channels; ++c) {
            const double frequency = 440.0 * std::pow(1.5, c);
            for (long i = 0; i < n; ++i)
                buffer[c][i] = float(0.5 * std::sin(2.0 * M_PI * frequency * double(done + i) / double(rate)));
        }
        vorbis_analysis_wrote(&dsp, int(n));
        ok = Drain(dsp, block, stream, out);
    }
    vorbis_analysis_wrote(&dsp, 0);
    ok = ok && Drain(dsp, block, stream, out);
    while (ok && ogg_stream_flush(&stream, &page))
        ok = WritePage(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    ok = std::fclose(out) == 0 && ok;
    if (!ok)
        std::fprintf(stderr, "qv_oggfixture: cannot write %s\n", argv[1]);
    return ok ? 0 : 1;
}
