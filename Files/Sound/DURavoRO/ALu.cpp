// The block mix: each playing source fetched and resampled in 14-bit fixed point with
// linear interpolation, weighted per output slot with a gain ramp from the last block,
// summed, and written in the device's format; then the sources advance by the block.
#include "Files/Sound/DURavoRO/ALu.h"

#include "Files/Base/Clock.h"
#include "Files/Debug/Console.h"
#include "Files/Sound/DURavoRO/ALCdevice.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

int64_t g_LastMixTime = 0;

namespace {
constexpr uint32_t kFractionBits = 14;
constexpr uint32_t kFractionMask = (1u << kFractionBits) - 1;
// Past this a step could not be added to the fraction for a whole block in 64 bits.
constexpr float kMaxStep = 2147483648.0f;

// Scratch blocks of the mix, grown only; touched only under the context lock.
float* g_mixBuffer = nullptr;
uint64_t g_mixCapacity = 0;
float* g_fetchBuffer = nullptr;
uint64_t g_fetchCapacity = 0;

void Reserve(float*& block, uint64_t& capacity, uint64_t floats)
{
    if (floats <= capacity) return;
    Memory_Free(block);
    block = static_cast<float*>(Memory_Alloc(uint32_t(floats * sizeof(float)), __FILE__, __LINE__, false));
    capacity = floats;
}

struct Pcm8 {
    static constexpr int kBytes = 1;
    static float Read(const uint8_t* p) { return float(int32_t(*p) - 128) / 128.0f; }
};
struct Pcm16 {
    static constexpr int kBytes = 2;
    static float Read(const uint8_t* p)
    {
        int16_t value;
        std::memcpy(&value, p, sizeof value);
        return float(value) / 32768.0f;
    }
};
struct PcmFloat {
    static constexpr int kBytes = 4;
    static float Read(const uint8_t* p)
    {
        float value;
        std::memcpy(&value, p, sizeof value);
        return value;
    }
};

// Puts a position at or past the end of `buffer` on the frame it stands for: round a
// looping buffer by the remainder (one subtraction is not enough once a step spans the
// whole buffer), or on along the queue. False when there is nothing left to play;
// `passed` counts the buffers left behind.
bool WrapPosition(const CALBuffer*& buffer, uint64_t& position, bool looping, bool followQueue, int32_t* passed)
{
    while (position >= buffer->frameCount) {
        if (looping) {
            position = buffer->frameCount ? position % buffer->frameCount : 0;
            return true;
        }
        position -= buffer->frameCount;
        if (passed) (*passed)++;
        buffer = followQueue ? buffer->queueNext : nullptr;
        if (!buffer) return false;
    }
    return true;
}

uint64_t FollowingFrame(const CALBuffer* buffer, uint64_t position, bool looping)
{
    if (position + 1 < buffer->frameCount) return position + 1;
    return looping ? position + 1 - buffer->frameCount : position;
}

// Fetches `frames` resampled frames from the source's position on. The stored position
// moves only in ALu_Advance. Returns the frames produced: fewer when the queue ends (or
// turns to a buffer of another format, which the next block picks up with its own fetch).
template <int Channels, typename Sample>
uint32_t Fetch(float* out, uint32_t frames, const CALBuffer* buffer, const CALSource* source,
               const ALCdevice_struct* device)
{
    const uint32_t step = ALu_Step(source, buffer, device);
    const int32_t format = buffer->format;
    const bool looping = source->looping;
    uint64_t position = source->bufferPosition;
    uint64_t fraction = source->fraction;
    // An offset set past the end, or a buffer refilled shorter, is placed before any read.
    if (!WrapPosition(buffer, position, looping, true, nullptr) || buffer->format != format) return 0;
    const uint8_t* data = static_cast<const uint8_t*>(buffer->data);
    uint64_t next = position + 1 < buffer->frameCount ? position + 1 : position;
    constexpr uint64_t kFrameBytes = uint64_t(Channels) * Sample::kBytes;

    for (uint32_t i = 0; i < frames; i++) {
        float f = float(fraction) / 16384.0f;
        const uint8_t* current = data + position * kFrameBytes;
        const uint8_t* following = data + next * kFrameBytes;
        for (int c = 0; c < Channels; c++) {
            float a = Sample::Read(current + c * Sample::kBytes);
            float b = Sample::Read(following + c * Sample::kBytes);
            out[i * Channels + c] = (1.0f - f) * a + f * b;
        }
        fraction += step;
        position += fraction >> kFractionBits;
        fraction &= kFractionMask;
        if (position >= buffer->frameCount) {
            if (!WrapPosition(buffer, position, looping, true, nullptr) || buffer->format != format) return i;
            data = static_cast<const uint8_t*>(buffer->data);
        }
        next = FollowingFrame(buffer, position, looping);
    }
    return frames;
}

using FetchFunction = uint32_t (*)(float*, uint32_t, const CALBuffer*, const CALSource*, const ALCdevice_struct*);

uint32_t ALu_FetchMono8(float* o, uint32_t n, const CALBuffer* b, const CALSource* s, const ALCdevice_struct* d)
{
    return Fetch<1, Pcm8>(o, n, b, s, d);
}
uint32_t ALu_FetchMono16(float* o, uint32_t n, const CALBuffer* b, const CALSource* s, const ALCdevice_struct* d)
{
    return Fetch<1, Pcm16>(o, n, b, s, d);
}
uint32_t ALu_FetchMonoFloat(float* o, uint32_t n, const CALBuffer* b, const CALSource* s, const ALCdevice_struct* d)
{
    return Fetch<1, PcmFloat>(o, n, b, s, d);
}
uint32_t ALu_FetchStereo8(float* o, uint32_t n, const CALBuffer* b, const CALSource* s, const ALCdevice_struct* d)
{
    return Fetch<2, Pcm8>(o, n, b, s, d);
}
uint32_t ALu_FetchStereo16(float* o, uint32_t n, const CALBuffer* b, const CALSource* s, const ALCdevice_struct* d)
{
    return Fetch<2, Pcm16>(o, n, b, s, d);
}
uint32_t ALu_FetchStereoFloat(float* o, uint32_t n, const CALBuffer* b, const CALSource* s,
                              const ALCdevice_struct* d)
{
    return Fetch<2, PcmFloat>(o, n, b, s, d);
}

// Indexed by source channels x 5 + bytes per sample.
constexpr FetchFunction kFetchFunctions[15] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ALu_FetchMono8, ALu_FetchMono16, nullptr,
    ALu_FetchMonoFloat, nullptr, ALu_FetchStereo8, ALu_FetchStereo16, nullptr, ALu_FetchStereoFloat,
};

bool IsMixed(const CALSource* source, const ALCdevice_struct* device)
{
    return source->state == AL_PLAYING && source->buffer && (source->listenerMask & device->listenerMask);
}

// Frames into the block where a sound started during the tick lies, at the buffer's rate;
// -1 when the product does not fit.
int64_t FramesSinceLastMix(int64_t microseconds, int32_t frequency)
{
    int64_t product;
    if (__builtin_mul_overflow(microseconds, int64_t(frequency), &product)) return -1;
    return product / 1000000;
}

void MixSource(CALContext* context, ALCdevice_struct* device, CALSource* source, uint32_t frames, int32_t slots)
{
    const CALBuffer* buffer = source->buffer;
    int32_t channels = AL_FormatChannels(buffer->format);
    int32_t bytes = AL_FormatBytes(buffer->format);

    uint32_t start = 0;
    uint32_t count = frames;
    source->startOffset = 0;
    if (source->bufferPosition == 0 && g_LastMixTime != 0) {
        int64_t k = FramesSinceLastMix(source->playTime - g_LastMixTime, buffer->frequency);
        if (k > 0 && k < int64_t(frames)) {
            start = uint32_t(k);
            count = frames - start;
            source->startOffset = count;
        }
    }

    uint32_t ramp = count;
    if (source->firstUpdate) {
        source->appliedGain = source->gain;
        ALuSourceParams first;
        ALu_CalcSourceParams(source, context, device, source->appliedGain, &first);
        std::copy(std::begin(first.gains), std::end(first.gains), source->previousGains);
        source->previousPitchFactor = first.pitchFactor;
        source->firstUpdate = false;
        ramp = 0;
    }
    ALuSourceParams target;
    ALu_CalcSourceParams(source, context, device, source->gain, &target);

    FetchFunction fetch = channels <= 2 && bytes <= 4 ? kFetchFunctions[channels * 5 + bytes] : nullptr;
    if (!fetch) {
        DebugConsole->Output("no mixing function for %d source channels %d source bytes\n", channels, bytes);
        return;
    }
    source->pitchFactor = target.pitchFactor;
    uint32_t fetched = fetch(g_fetchBuffer, count, buffer, source, device);
    ALu_MixChannels(channels, g_fetchBuffer, slots, g_mixBuffer + uint64_t(start) * uint32_t(slots),
                    source->previousGains, target.gains, ramp, 0, std::min(fetched, count));
    std::copy(std::begin(target.gains), std::end(target.gains), source->previousGains);
    source->previousPitchFactor = target.pitchFactor;
    source->appliedGain = source->gain;
}

// 16-bit output: truncated after clipping; a NaN that slipped into the mix is silence.
int32_t ToPcm16(float value)
{
    float scaled = value * 32768.0f;
    if (scaled > 32767.0f) return 32767;
    if (scaled >= -32768.0f) return int32_t(scaled);
    return scaled != scaled ? 0 : -32768;
}

void WriteOutput(const ALCdevice_struct* device, void* output, uint64_t samples)
{
    switch (AL_FormatBytes(device->format)) {
    case 4:
        std::memcpy(output, g_mixBuffer, samples * sizeof(float));
        break;
    case 2: {
        auto* out = static_cast<int16_t*>(output);
        for (uint64_t i = 0; i < samples; i++) out[i] = int16_t(ToPcm16(g_mixBuffer[i]));
        break;
    }
    case 1: {
        // Unsigned with 128 as silence, from the same clipped 16-bit value.
        auto* out = static_cast<uint8_t*>(output);
        for (uint64_t i = 0; i < samples; i++) out[i] = uint8_t((ToPcm16(g_mixBuffer[i]) >> 8) + 128);
        break;
    }
    default:
        break;
    }
}
} // namespace

uint32_t ALu_Step(const CALSource* source, const CALBuffer* buffer, const ALCdevice_struct* device)
{
    float step = source->pitchFactor * source->pitch * float(buffer->frequency) / float(device->frequency) * 16384.0f;
    if (!(step > 0.0f)) return 0;
    if (step >= kMaxStep) return uint32_t(kMaxStep);
    // However slow, a playing source moves on: below one step it would never end.
    return step < 1.0f ? 1 : uint32_t(step);
}

void ALu_MixChannels(int32_t sourceChannels, const float* source, int32_t deviceChannels, float* destination,
                     float* previous, const float* target, uint32_t ramp, uint32_t offset, uint32_t count)
{
    const float inverse = ramp > 0 ? 1.0f / float(ramp) : 0.0f;
    const int32_t c = sourceChannels;
    const int32_t d = deviceChannels;
    for (int32_t i = 0; i < c; i++) {
        for (int32_t j = 0; j < d; j++) {
            float w = c == 1 ? 1.0f : ALu_ChannelWeight(d, i, j);
            float g = previous[j] * w;
            float s = (target[j] * w - g) * inverse;
            uint32_t frame = 0;
            if (std::fabs(s) > FLT_EPSILON) {
                uint32_t end = std::min(ramp, count);
                for (; frame < end; frame++) {
                    destination[uint64_t(frame + offset) * d + j] += g * source[uint64_t(frame) * c + i];
                    g += s;
                }
                if (end == ramp) g = target[j];
                previous[j] = g;
            }
            if (std::fabs(g) > 0.001f) {
                for (; frame < count; frame++)
                    destination[uint64_t(frame + offset) * d + j] += source[uint64_t(frame) * c + i] * g;
            }
        }
    }
}

bool ALu_Mix(ALCdevice_struct* device, void* output, uint32_t frames)
{
    ALMixLock lock;
    CALContext* context = lock.context;
    if (!context) return false;

    int32_t slots = std::clamp(device->channelCount, 1, int32_t(AL_MAX_CHANNELS));
    int32_t widest = 0;
    for (const CALSource* source = context->sourceHead; source; source = source->next)
        if (IsMixed(source, device)) widest = std::max(widest, AL_FormatChannels(source->buffer->format));
    uint64_t samples = uint64_t(frames) * uint32_t(slots);
    Reserve(g_mixBuffer, g_mixCapacity, samples);
    Reserve(g_fetchBuffer, g_fetchCapacity, uint64_t(frames) * uint32_t(widest));
    if (samples) std::memset(g_mixBuffer, 0, samples * sizeof(float));

    for (CALSource* source = context->sourceHead; source; source = source->next)
        if (IsMixed(source, device)) MixSource(context, device, source, frames, slots);

    WriteOutput(device, output, samples);
    g_LastMixTime = Clock_GetMicroseconds();
    return true;
}

void ALu_Advance(ALCdevice_struct* device, uint32_t frames)
{
    ALMixLock lock;
    CALContext* context = lock.context;
    if (!context) return;
    for (CALSource* source = context->sourceHead; source; source = source->next) {
        if (source->state != AL_PLAYING || !source->buffer) continue;
        uint64_t heard = source->startOffset > 0 ? source->startOffset : frames;
        // 64 bits: a high pitch times a whole block passes 32 bits.
        uint64_t fraction = source->fraction + uint64_t(ALu_Step(source, source->buffer, device)) * heard;
        uint64_t position = source->bufferPosition + (fraction >> kFractionBits);
        source->fraction = uint32_t(fraction & kFractionMask);

        const CALBuffer* buffer = source->buffer;
        bool queued = source->queueHead != nullptr;
        int32_t passed = 0;
        bool playing = WrapPosition(buffer, position, source->looping, queued, &passed);
        if (queued) {
            source->buffersProcessed += passed;
            source->buffer = const_cast<CALBuffer*>(buffer);
        }
        if (!playing) {
            position = 0;
            source->state = AL_STOPPED;
        }
        source->bufferPosition = uint32_t(position);
    }
}
