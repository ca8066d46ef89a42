// Plays mono 16-bit samples on a new source of the current audio context.
#pragma once

#include "Files/Sound/DURavoRO/AL.h"

#include <cstdint>
#include <vector>

// The source, playing.
inline uint32_t PlayMono16(const std::vector<int16_t>& samples, int32_t rate)
{
    uint32_t buffer = 0, source = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), int32_t(samples.size() * 2), rate);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, int32_t(buffer));
    alSourcePlay(source);
    return source;
}
