// Ogg Vorbis sounds from arbitrary bytes: decoded whole into one buffer and read for
// their format, with the bytes in a block of exactly their size.
#include "Files/Sound/Audio_Ogg.h"
#include "Files/Sound/Audio_Records.h"
#include "SilentMixer.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SilentMixer_MakeCurrent();
    if (size > (1u << 20)) return 0;
    auto* bytes = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(bytes, data, size);

    CSoundAsset sound;
    sound.compressedData = bytes;
    sound.compressedLength = uint32_t(size);
    uint32_t buffer = DecompressOgg(&sound);
    alBufferOwnsData(buffer);
    alDeleteBuffers(1, &buffer);
    Ogg_ReadSoundInfo(&sound);
    alGetError();
    std::free(bytes);
    return 0;
}
