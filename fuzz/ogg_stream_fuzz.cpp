// The stream reader from arbitrary bytes: a channel started over them (looped or not,
// from an offset) and fed round by round while the mixer plays it, sought and stopped;
// then a sync group of two members over the same bytes. The rounds run here, without
// the threads. Byte 0 chooses: bit 0 loop, bit 1 start at 0.5 s, bit 2 seek part way,
// bit 3 a looping group. The rest is the Ogg Vorbis stream.
#include "Files/Debug/Console.h"
#include "Files/Sound/Audio_OggInternal.h"
#include "Files/Sound/Audio_Records.h"
#include "Files/Sound/DURavoRO/ALu.h"
#include "SilentMixer.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr int kRounds = 40;
constexpr uint32_t kBlock = 1024;

void MixBlock()
{
    static int16_t out[kBlock * 2];
    ALCdevice_struct* device = alcGetContextsDevice(alcGetCurrentContext());
    ALu_Mix(device, out, kBlock);
    ALu_Advance(device, kBlock);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SilentMixer_MakeCurrent();
    static DummyConsole quiet;
    DebugConsole = &quiet;
    if (size < 1 || size > (1u << 20)) return 0;
    const uint8_t flags = data[0];
    // The bytes in a block of exactly their size, so a read past them is seen.
    auto* bytes = static_cast<uint8_t*>(std::malloc(size - 1 ? size - 1 : 1));
    if (size > 1) std::memcpy(bytes, data + 1, size - 1);
    CSoundAsset sound;
    sound.compressed = true;
    sound.compressedData = bytes;
    sound.compressedLength = uint32_t(size - 1);

    static uint32_t source = [] {
        uint32_t name = 0;
        alGenSources(1, &name);
        return name;
    }();
    {
        COggThread thread;
        thread.Setup(0, 1, 1, &source, 1);
        thread.PlayChannel(0, &sound, flags & 1, (flags & 2) ? 0.5f : 0.0f, 1);
        thread.Pass();
        for (int round = 0; round < kRounds; round++) {
            MixBlock();
            if (round == kRounds / 4 && (flags & 4)) thread.SeekChannel(0, 0.1f);
            thread.Pass();
        }
        thread.StopChannel(0);
        thread.Pass();
        thread.FlushErrors();
        thread.Stop();
    }
    {
        COggSyncGroup group;
        group.looping = flags & 8;
        group.Setup(0, 2);
        group.AddSound(&sound, false, 0.0f, 1);
        group.AddSound(&sound, false, 0.0f, 1);
        group.Start();
        bool again = false;
        for (int round = 0; round < kRounds && group.Pass(&again); round++) MixBlock();
        group.FlushErrors();
        group.Destroy();
    }
    alGetError();
    std::free(bytes);
    return 0;
}
