// Whole-sound Ogg decoding: DecompressOgg of ten seconds of stereo against a bare decode
// loop over the same bytes (open from memory, size the block from the frame count, read
// to the end), so the two can be compared within one run.
#include "Files/Debug/Console.h"
#include "Files/Sound/Audio_Ogg.h"
#include "Files/Sound/Audio_Records.h"
#include "Files/Sound/DURavoRO/AL.h"
#include "Files/Sound/DURavoRO/ALCdevice.h"

#include <benchmark/benchmark.h>
#include <tremor/ivorbisfile.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
const std::vector<uint8_t>& TenSeconds()
{
    // The file is read once, on the first call; later calls hand back the same vector, so pointers
    // into it stay valid until the program exits.
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream in(std::string(QV_OGG_FIXTURES) + "/stereo_10s.ogg", std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// A read cursor over bytes it does not own; the three callbacks below get it as their data source.
struct Reader {
    const std::vector<uint8_t>* bytes;
    size_t position = 0;
};

size_t Read(void* out, size_t size, size_t count, void* source)
{
    auto* r = static_cast<Reader*>(source);
    // A request past the end is cut to what is left, so at the end this gives 0, which the decoder
    // takes as end of file. The subtraction is unsigned and needs position to stay within the
    // bytes.
    size_t n = std::min(size * count, r->bytes->size() - r->position);
    std::memcpy(out, r->bytes->data() + r->position, n);
    r->position += n;
    return n;
}
int Seek(void* source, ogg_int64_t offset, int whence)
{
    auto* r = static_cast<Reader*>(source);
    // Seeking to offset 0 from SEEK_END puts position at the size, so a Tell after it gives the
    // whole length.
    int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(r->position) : int64_t(r->bytes->size());
    r->position = size_t(base + offset);
    return 0;
}
long Tell(void* source) { return long(static_cast<Reader*>(source)->position); }

void BM_BareOvRead(benchmark::State& state)
{
    // No close callback, as the bytes outlive the decoder. Seek must be there: ov_pcm_total fails
    // on a stream that cannot seek.
    const ov_callbacks callbacks = {Read, Seek, nullptr, Tell};
    for (auto _ : state) {
        Reader reader{&TenSeconds()};
        OggVorbis_File file;
        std::memset(&file, 0, sizeof file);
        ov_open_callbacks(&reader, &file, nullptr, 0, callbacks);
        // Four bytes a frame, two channels of 16 bits: ten seconds at 44100 Hz are 441000 frames,
        // 1764000 bytes.
        int64_t size = ov_pcm_total(&file, -1) * 4;
        char* block = static_cast<char*>(std::calloc(size_t(size), 1));
        int64_t filled = 0;
        int bitstream = 0;
        // One ov_read gives only a small piece, so the loop runs until the block is full, or stops
        // early on 0 (the end) or a negative error.
        for (long n; filled < size && (n = ov_read(&file, block + filled, int(size - filled), &bitstream)) > 0;)
            filled += n;
        benchmark::DoNotOptimize(block);
        std::free(block);
        ov_clear(&file);
    }
}

void BM_DecompressOgg(benchmark::State& state)
{
    ALCdevice_null device; // no thread: nothing mixes
    CALContext* context = alcCreateContext(&device, nullptr);
    alcMakeContextCurrent(context);
    DummyConsole quiet;
    tagIConsole* debug = DebugConsole;
    // The local console stands in during the run and must be swapped back before it goes out of
    // scope.
    DebugConsole = &quiet;

    CSoundAsset sound;
    sound.compressedData = TenSeconds().data();
    sound.compressedLength = uint32_t(TenSeconds().size());
    for (auto _ : state) {
        uint32_t buffer = DecompressOgg(&sound);
        alBufferOwnsData(buffer);
        // Deleted within the timed loop, as the bare loop frees its block, so decoded sounds don't
        // pile up.
        alDeleteBuffers(1, &buffer);
    }
    DebugConsole = debug;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
}
} // namespace

BENCHMARK(BM_BareOvRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecompressOgg)->Unit(benchmark::kMillisecond);
