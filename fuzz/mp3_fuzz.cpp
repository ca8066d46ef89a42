// MP3 music files from arbitrary bytes: decoded whole within the player's bounds.
#include "Host/Media/Mpg123/Mp3Decoder.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    // The bytes in a block of exactly their size, so that a read past them is caught.
    auto* bytes = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(bytes, data, size);
    Host::Mp3Sound sound;
    if (Host::Mp3_Decode(bytes, size, &sound) == Host::Mp3Error::None &&
        (sound.samples.empty() || sound.samples.size() % size_t(sound.channels) != 0))
        std::abort();
    std::free(bytes);
    return 0;
}
