// What a sound index or a voice id sets and reads of a sound or of one playing voice:
// gains with their ramps, pitch, listener masks, track positions, lengths and types.
#include "Files/Sound/Audio_Main.h"

#include "Files/Base/Clock.h"
#include "Files/Debug/Console.h"
#include "Files/Option/Options.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Sound/Audio_Group.h"
#include "Files/Sound/Audio_Ogg.h"
#include "Files/Sound/Audio_Records.h"
#include "Files/Sound/DURavoRO/AL.h"

#include <cmath>

namespace {
// Starts a ramp from `current` to `target`. The end is formed in 64 bits: milliseconds
// times 1000 passes 32 bits after 35 minutes.
void StartRamp(float current, float target, int32_t milliseconds, float* startGain, float* targetGain,
               int64_t* startTime, int64_t* endTime)
{
    // The clock is read once for both ends, so the ramp lasts exactly the time asked for: 500 ms
    // puts the end 500000 microseconds after the start.
    const int64_t now = Clock_GetMicroseconds();
    *targetGain = target;
    *startGain = current;
    *startTime = now;
    *endTime = now + int64_t(milliseconds) * 1000;
}

// The voice an index names for reading: the voice of an id, the voice of a queue.
CAudioVoice* ReadVoice(int32_t index)
{
    // Voice ids start at g_VoiceIdBase, above the sound indexes, so one comparison tells them
    // apart. A plain sound index names no single voice and gives null.
    if (index >= g_VoiceIdBase) return Audio_FindVoiceById(index);
    return Audio_IsQueueIndex(index) ? Audio_FindQueueVoice(index) : nullptr;
}
} // namespace

// A voice id changes that one voice; a sound index changes the asset and, through
// Audio_ApplySoundGain, the voices playing it. With a time other than 0 only the ramp is recorded
// here and `gain` keeps its present value.
void Audio_SoundSetGain(int32_t index, float gain, int32_t milliseconds)
{
    if (Audio_IsOff()) return;
    if (gain < 0) gain = 0;
    if (index >= g_VoiceIdBase) {
        if (CAudioVoice* voice = Audio_FindVoiceById(index)) Audio_VoiceSetGain(voice, gain, milliseconds);
        return;
    }
    CSoundAsset* asset = Audio_GetSound(index);
    if (!asset) return;
    if (milliseconds != 0) {
        StartRamp(asset->gain, gain, milliseconds, &asset->rampStartGain, &asset->rampTargetGain,
                  &asset->rampStartTime, &asset->rampEndTime);
        return;
    }
    // An equal gain may be skipped only when no ramp is pending. If a ramp towards 1.0 is on
    // record while the gain is 0.5, setting 0.5 at once still has to clear rampEndTime, or the
    // ramp would remain.
    if (gain == asset->gain && asset->rampEndTime <= 0) return;
    asset->gain = gain;
    asset->rampEndTime = 0;
    Audio_ApplySoundGain(index);
}

void Audio_VoiceSetGain(CAudioVoice* voice, float gain, int32_t milliseconds)
{
    if (g_AudioDisabled || !voice) return;
    // Clamped here as well, since this function can be called without passing through
    // Audio_SoundSetGain.
    if (gain < 0) gain = 0;
    if (milliseconds != 0) {
        StartRamp(voice->gain, gain, milliseconds, &voice->rampStartGain, &voice->rampTargetGain,
                  &voice->rampStartTime, &voice->rampEndTime);
        return;
    }
    if (gain == voice->gain && voice->rampEndTime <= 0) return;
    voice->gain = gain;
    voice->rampEndTime = 0;
    Audio_ApplyVoiceGain(voice);
}

void Audio_ApplyVoiceGain(CAudioVoice* voice)
{
    // The source receives Audio_EffectiveGain and not voice->gain alone. Voices that are stopping
    // are skipped, so a gain change does not interfere with the stop.
    if (voice->active && voice->stopCounter == 0 && voice->sourceSlot >= 0)
        alSourcef(Audio_SourceOf(voice), AL_GAIN, Audio_EffectiveGain(voice));
}

void Audio_ApplySoundGain(int32_t index)
{
    // Goes over the whole voice table because an asset keeps no list of the voices playing it; the
    // filter for active voices is in Audio_ApplyVoiceGain.
    for (auto& voice : Audio_Voices)
        if (voice->sound == index) Audio_ApplyVoiceGain(voice.get());
}

float Audio_SoundGetGain(int32_t index)
{
    if (Audio_IsOff()) return 0.0f;
    if (index >= g_VoiceIdBase) {
        CAudioVoice* voice = Audio_FindVoiceById(index);
        return voice ? voice->gain : 0.0f;
    }
    CSoundAsset* asset = Audio_GetSound(index);
    return asset ? asset->gain : 0.0f;
}

// A missing sound or disabled audio gives 1, the neutral factor, where Audio_SoundGetGain answers
// 0.
float Audio_GetSoundGain(int32_t index)
{
    CSoundAsset* asset = g_AudioDisabled ? nullptr : Audio_GetSound(index);
    return asset ? asset->gain : 1.0f;
}

void Audio_SoundSetPitch(int32_t index, float pitch)
{
    if (Audio_IsOff()) return;
    // Out-of-range values are pulled to the nearest bound: 0 becomes 0.0039 and 1000 becomes 256.
    pitch = pitch < 0.0039f ? 0.0039f : pitch > 256.0f ? 256.0f : pitch;
    if (index >= g_VoiceIdBase) {
        // The voice's own pitch alone: neither the sound's nor the emitter's applies.
        CAudioVoice* voice = Audio_FindVoiceById(index);
        if (!voice) return;
        voice->pitch = pitch;
        // The pitch is stored even when the voice has no source; only the OpenAL call needs one.
        if (voice->sourceSlot >= 0) alSourcef(Audio_SourceOf(voice), AL_PITCH, pitch);
        return;
    }
    if (CSoundAsset* asset = Audio_GetSound(index)) asset->pitch = pitch;
    for (auto& voice : Audio_Voices) {
        if (voice->sound != index || !voice->active || voice->stopCounter != 0) continue;
        // A voice without an emitter uses the factor 1. A sound set to 1.5 on an emitter at 2.0
        // plays at 3.0.
        float emitter = voice->emitter ? voice->emitter->pitch : 1.0f;
        alSourcef(Audio_SourceOf(voice.get()), AL_PITCH, pitch * emitter);
    }
}

float Audio_SoundGetPitch(int32_t index)
{
    if (Audio_IsOff()) return 1.0f;
    if (index >= g_VoiceIdBase) {
        CAudioVoice* voice = Audio_FindVoiceById(index);
        return voice ? voice->pitch : 1.0f;
    }
    CSoundAsset* asset = Audio_GetSound(index);
    return asset ? asset->pitch : 1.0f;
}

// Takes voice ids only; a sound index is ignored, as masks belong to voices.
void Audio_SoundSetListenerMask(int32_t voiceId, uint32_t mask)
{
    if (Audio_IsOff() || voiceId < g_VoiceIdBase) return;
    CAudioVoice* voice = Audio_FindVoiceById(voiceId);
    if (!voice) return;
    voice->listenerMask = mask;
    alSourceListenerMask(Audio_SourceOf(voice), mask);
}

uint32_t Audio_SoundGetListenerMask(int32_t voiceId)
{
    if (Audio_IsOff() || voiceId < g_VoiceIdBase) return 1;
    CAudioVoice* voice = Audio_FindVoiceById(voiceId);
    return voice ? voice->listenerMask : 1u;
}

// For a sound index this sets the asset's start position and leaves running voices as they are;
// for a voice id it moves the playback of that voice.
void Audio_SetTrackPos(int32_t index, float seconds)
{
    if (Audio_IsOff()) return;
    if (seconds < 0) seconds = 0;
    if (index < g_VoiceIdBase) {
        if (Audio_IsQueueIndex(index)) {
            DebugConsole->Output("Error: audio_sound_set_track_position not supported on sound queues.\n");
            return;
        }
        CSoundAsset* asset = Audio_GetSound(index);
        if (!asset) return;
        float length = Audio_SoundLength(index);
        // With a length of 3 seconds, 2.9 is kept while 3.0 is ignored and the former start
        // position stays. An unknown length, reported as -1, refuses every position.
        if (length >= 0 && seconds < length) asset->startPosition = seconds;
        return;
    }
    CAudioVoice* voice = Audio_FindVoiceById(index);
    CSoundAsset* asset = voice ? Audio_GetSound(voice->sound) : nullptr;
    if (!asset) return;
    if (asset->DecodesWhilePlaying()) {
        // A sound decoded while it plays has only a few blocks queued on its source, so a source
        // offset could not reach the rest of the track. The decoder has to seek instead.
        COggAudio::SeekChannel(voice->sourceSlot, seconds);
    } else if (Audio_VoiceIsPlaying(voice)) {
        alSourcef(Audio_SourceOf(voice), AL_SEC_OFFSET, seconds);
        Audio_CheckError("Set track position failed");
    }
}

float Audio_GetTrackPos(int32_t index)
{
    if (Audio_IsOff()) return 0.0f;
    CAudioVoice* voice = ReadVoice(index);
    // Reached with a plain sound index: it has no voice of its own, so the answer is the start
    // position that Audio_SetTrackPos stored.
    if (!voice && index >= 0 && index < g_VoiceIdBase && !Audio_IsQueueIndex(index)) {
        CSoundAsset* asset = Audio_GetSound(index);
        return asset ? asset->startPosition : 0.0f;
    }
    CSoundAsset* asset = voice ? Audio_GetSound(voice->sound) : nullptr;
    if (!asset) return 0.0f;
    const uint32_t source = Audio_SourceOf(voice);
    // The whole sound sits in one buffer here, so OpenAL's own offset is already the track
    // position.
    if (!asset->DecodesWhilePlaying()) {
        float seconds = 0.0f;
        alGetSourcef(source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    if (voice->stopRequested) return 0.0f;
    // The sample rate may not have been read yet, and the position is divided by it below.
    if (asset->frequency <= 0) COggAudio::ReadSoundInfo(asset);
    int32_t sampleOffset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &sampleOffset);
    Audio_CheckError("Audio_GetTrackPos");
    SOggChannelPosition channel;
    if (!Ogg_ChannelPosition(COggAudio::FindChannel(voice->sourceSlot, voice->channelGroup), &channel) ||
        asset->frequency <= 0 || asset->channels <= 0)
        return 0.0f;
    int32_t processed = 0;
    alGetSourcei(channel.source, AL_BUFFERS_PROCESSED, &processed);
    const int64_t blocks = int64_t(channel.blockCount) + processed;
    // A block is 16384 bytes of 16-bit samples: 8192 frames in mono, 4096 in stereo. With 10
    // stereo blocks, an offset of 1000 and 44100 Hz the sum is 41960 frames, or about 0.95
    // seconds, to which the seek point is added.
    const int64_t framesPerBlock = 16384 / (int64_t(asset->channels) * 2);
    float position = float(double(framesPerBlock * blocks + sampleOffset) / double(asset->frequency)) +
                     channel.seekSeconds;
    // With a length of 10 seconds, a position of 23 becomes 3 for a looping voice and 10 for any
    // other. An unknown length leaves the position as it is and keeps fmod from dividing by 0.
    if (asset->length > 0 && position > asset->length)
        position = voice->loop ? std::fmod(position, asset->length) : asset->length;
    return position;
}

// Finds the length once and keeps it in the asset, where a value of 0 or less means not yet known.
// A voice id is first turned into the index of its sound, and a missing voice or sound gives -1.
float Audio_SoundLength(int32_t index)
{
    if (Audio_IsOff()) return -1.0f;
    if (index >= g_VoiceIdBase) {
        CAudioVoice* voice = Audio_FindVoiceById(index);
        index = voice ? voice->sound : -1;
    }
    CSoundAsset* asset = Audio_GetSound(index);
    if (!asset) return -1.0f;
    if (asset->length > 0) return asset->length;
    // The loader's thread prepares the sounds of a group that is loading (the buffer, the
    // compressed data, the streamed file): until the group is loaded, only what this
    // thread keeps answers.
    if (!g_AudioGroups.IsLoaded(asset->group)) return asset->length;
    if (asset->DecodesWhilePlaying()) {
        COggAudio::ReadSoundInfo(asset);
        return asset->length;
    }
    // Neither 0, no buffer made yet, nor -1, buffer released, can be queried.
    if (asset->mixerBuffer <= 0) return asset->length;
    const uint32_t buffer = uint32_t(asset->mixerBuffer);
    int32_t size = 0, bits = 0, channels = 0, frequency = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    alGetBufferi(buffer, AL_BITS, &bits);
    alGetBufferi(buffer, AL_CHANNELS, &channels);
    alGetBufferi(buffer, AL_FREQUENCY, &frequency);
    // OpenAL holds the first error until it is read, so one check covers all four queries.
    if (alGetError() != AL_NO_ERROR) return -1.0f;
    // A buffer without data has no format to divide by.
    if (channels <= 0 || bits < 8 || frequency <= 0) return -1.0f;
    // 176400 bytes in 2 channels of 16 bits are 88200 bytes per channel and 44100 frames, which is
    // 1 second at 44100 Hz. The test for fewer than 8 bits above keeps the last divisor from being
    // 0.
    const uint32_t frames = (uint32_t(size) / uint32_t(channels)) / (uint32_t(bits) / 8);
    asset->length = float(frames) / float(frequency);
    return asset->length;
}

// 1 for a streamed sound and 0 for any other, compressed ones included; a voice id or a missing
// sound gives -1.
int32_t Audio_GetType(int32_t index)
{
    if (g_AudioDisabled || index >= g_VoiceIdBase) return -1;
    CSoundAsset* asset = Audio_GetSound(index);
    if (!asset) return -1;
    return asset->streamed ? 1 : 0;
}

void Audio_GroupStopAll(int32_t group)
{
    if (Audio_IsOff()) return;
    for (auto& voice : Audio_Voices) {
        if (!voice->active) continue;
        CSoundAsset* asset = Audio_GetSound(voice->sound);
        // This is a soft stop, so voices may stay active for a while afterwards;
        // CAudioGroupManager::Update waits for them before it frees a group's data.
        if (asset && asset->group == group) Audio_StopVoice(voice.get(), false);
    }
}

void Audio_GroupSetGain(int32_t group, float gain, int32_t milliseconds)
{
    // Goes through Audio_SoundSetGain, so clamping and ramps work as for a single sound. Each
    // sound ramps from its own gain: one at 0.2 and one at 1.0 reach the same target at about the
    // same time. Only Audio_Sounds is searched.
    for (size_t i = 0; i < Audio_Sounds.size(); i++)
        if (Audio_Sounds[i] && Audio_Sounds[i]->group == group) Audio_SoundSetGain(int32_t(i), gain, milliseconds);
}
