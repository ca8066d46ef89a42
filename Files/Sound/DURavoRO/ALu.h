// The mixer proper: per-source parameters (attenuation, cones, panning, doppler), the
// panning table of a device, the block mix into the device's format and the advance of
// the sources by what was heard; and the audio debug overlay.
#pragma once

#include "Files/Sound/DURavoRO/ALInternal.h"

#include <cstdint>

struct ALCdevice_struct;
struct ScriptValue;
class CInstance;

// Gains for output slots 0 to 8 (0 at and above the channel count) and the doppler shift.
struct ALuSourceParams {
    float gains[AL_MAX_CHANNELS];
    float pitchFactor;
};

// Horizontal angle of panning row p in radians from straight ahead, positive to the right.
float ALu_LutPosToAngle(int32_t p);
// Channel count, speaker order and panning table from the device's format.
void ALu_InitPanning(ALCdevice_struct* device);
void ALu_CalcSourceParams(const CALSource* source, const CALContext* context, const ALCdevice_struct* device,
                          float gain, ALuSourceParams* out);
// Weight of a stereo source's channel on an output slot.
float ALu_ChannelWeight(int32_t channelCount, int32_t sourceChannel, int32_t slot);

// Mixes one block of the current context's playing sources into the device's format.
// False when there is no current context: then nothing is written.
bool ALu_Mix(ALCdevice_struct* device, void* output, uint32_t frames);
// Moves the playing sources on by one block.
void ALu_Advance(ALCdevice_struct* device, uint32_t frames);
// Adds one source's fetched frames into the mix, ramping each slot's gain from `previous`
// to `target` over `ramp` frames.
void ALu_MixChannels(int32_t sourceChannels, const float* source, int32_t deviceChannels, float* destination,
                     float* previous, const float* target, uint32_t ramp, uint32_t offset, uint32_t count);
// The playback rate in 14-bit fixed point for the source over its current buffer.
uint32_t ALu_Step(const CALSource* source, const CALBuffer* buffer, const ALCdevice_struct* device);

// The clock reading at the end of the last mix; 0 until the first one.
extern int64_t g_LastMixTime;

// ---- the audio debug overlay ---------------------------------------------------------

// Drawn by the debug overlay while its audio page is on.
void ALu_DrawDebug();
void AudioDebug_SetOverlay(bool on);
void F_AudioDebug(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
