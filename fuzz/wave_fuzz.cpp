// WAVE images into mixer buffers, then a few mixed blocks over what was accepted: the
// image is copied into a block of exactly its size, so a read past it reaches the
// sanitizer, whether by the reader or by the mixer.
#include "Files/Sound/DURavoRO/AL.h"
#include "Files/Sound/DURavoRO/ALCdevice.h"
#include "Files/Sound/DURavoRO/ALu.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
struct Mixer {
    ALCdevice_null device; // its thread never starts: the target mixes itself
    uint32_t source = 0;

    Mixer()
    {
        device.format = AL_FORMAT_STEREO_FLOAT32;
        ALu_InitPanning(&device);
        alcMakeContextCurrent(alcCreateContext(&device, nullptr));
        alGenSources(1, &source);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Mixer mixer;
    uint8_t* image = size ? static_cast<uint8_t*>(std::malloc(size)) : nullptr;
    if (size) std::memcpy(image, data, size);

    uint32_t buffer = alCreateBufferFromWave(image, uint32_t(size));
    if (buffer) {
        // The image's length picks the loop switch and a pitch, so both paths are walked.
        alSourceStop(mixer.source);
        alSourcei(mixer.source, AL_BUFFER, int32_t(buffer));
        alSourcei(mixer.source, AL_LOOPING, int32_t(size & 1));
        alSourcef(mixer.source, AL_PITCH, 0.25f + float(size % 13) * 7.5f);
        alSourcePlay(mixer.source);
        float out[2 * 128];
        for (int block = 0; block < 3; block++) {
            ALu_Mix(&mixer.device, out, 128);
            ALu_Advance(&mixer.device, 128);
        }
        alSourceStop(mixer.source);
        alSourcei(mixer.source, AL_BUFFER, 0);
        alDeleteBuffers(1, &buffer);
    }
    if (alGetError() != AL_NO_ERROR) std::abort(); // a refused image leaves no error behind
    std::free(image);
    return 0;
}
