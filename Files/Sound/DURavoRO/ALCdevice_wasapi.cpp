// The playback device over the host's default output: opened in the host's mix format,
// and mixed straight into the host's memory whenever its callback asks for frames.
#include "Files/Sound/DURavoRO/ALCdevice.h"

#include "Files/Sound/DURavoRO/ALInternal.h"
#include "Files/Sound/DURavoRO/ALu.h"
#include "Host/Audio/Audio.h"

#include <cstring>

namespace {
void Render(void* user, void* out, uint32_t frames)
{
    auto* device = static_cast<ALCdevice_wasapi*>(user);
    if (device->playing.load(std::memory_order_acquire) && ALu_Mix(device, out, frames)) {
        ALu_Advance(device, frames);
        return;
    }
    // Never hand the output stale memory.
    int32_t bytes = AL_FormatBytes(device->format);
    std::memset(out, bytes == 1 ? 0x80 : 0, size_t(frames) * size_t(bytes) * size_t(device->channelCount));
}
} // namespace

ALCdevice_wasapi::~ALCdevice_wasapi()
{
    if (!output) return;
    output->Stop();
    delete output;
}

void ALCdevice_wasapi::OpenPlayback(const char*)
{
    Host::AudioFormat mix;
    output = Host::AudioOutput_Open(Render, this, &mix);
    if (!output) {
        AL_SetError(alcGetCurrentContext(), AL_INVALID_VALUE);
        return;
    }
    frequency = mix.frequency;
    format = ALC_FormatForMix(mix.isFloat, mix.bitsPerSample, mix.channels);
    channelCount = mix.channels;
}

void ALCdevice_wasapi::StartStream()
{
    if (output) output->Start();
}

void ALCdevice_wasapi::StopStream()
{
    if (output) output->Stop();
}

void ALCdevice_wasapi::StartPlayback()
{
    if (output) playing.store(true, std::memory_order_release);
}

void ALCdevice_wasapi::StopPlayback() { playing.store(false, std::memory_order_release); }
