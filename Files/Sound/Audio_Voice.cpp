// Voices: finding or stealing one, starting a sound on it, the three plays, soft and
// immediate stops, pause and resume, the play-state queries and the per-frame tick.
#include "Files/Sound/Audio_Main.h"

#include "Files/Base/Clock.h"
#include "Files/Debug/Console.h"
#include "Files/Option/Options.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Sound/Audio_Group.h"
#include "Files/Sound/Audio_Ogg.h"
#include "Files/Sound/Audio_Records.h"
#include "Files/Sound/DURavoRO/AL.h"

#include <vector>

namespace {
// A paused source counts as playing, so a paused sound is not taken for one that has ended.
bool PlayingOrPaused(int32_t state) { return state == AL_PLAYING || state == AL_PAUSED; }

// What a play may still refuse once audio is on: no sound (-1), a missing sound (0) or a
// group that is not loaded (`notLoaded`). Null asset when refused, with `*result` set.
CSoundAsset* PlayableAsset(int32_t sound, int32_t notLoaded, int32_t* result)
{
    // A sound below 0 is the game's "no sound": no voice, and no index 0 a caller could
    // then change the gain or pitch of.
    if (sound < 0) {
        *result = -1;
        return nullptr;
    }
    CSoundAsset* asset = Audio_GetSound(sound);
    if (!asset) {
        DebugConsole->Output("Error: no sound exists for soundid %d\n", sound);
        *result = 0;
        return nullptr;
    }
    if (!g_AudioGroups.IsLoaded(asset->group)) {
        DebugConsole->Output("%s: Audio Group %d is not loaded\n", Audio_GetName(sound), asset->group);
        *result = notLoaded;
        return nullptr;
    }
    return asset;
}

// The fields every play sets on its voice.
void BeginPlay(CAudioVoice* voice, int32_t sound, int32_t loop, double priority)
{
    // Each play gets a new id even on a reused voice, so an id kept from an earlier play no longer
    // finds the voice.
    voice->voiceId = g_NextVoiceId++;
    voice->sound = sound;
    voice->loop = loop > 0;
    voice->priority = float(priority);
    // A reused voice may still carry the gain 0 of a soft stop or a ramp under way. Both are
    // cleared here, or the new sound would start silent or drift in volume.
    voice->gain = 1.0f;
    voice->rampEndTime = 0;
}

void LogPending(const char* format, int32_t value)
{
    // Reading the AL error also clears it. Asking before and after a play keeps an older error
    // from being blamed on the new sound.
    if (alGetError() != AL_NO_ERROR) DebugConsole->Output(format, value);
}

void EndPlay(CSoundAsset* asset, CAudioVoice* voice, const char* message, int32_t value)
{
    Audio_StartVoice(asset, voice);
    LogPending(message, value);
}

// A voice id acts on its voice, a sound index on every voice of the sound.
template <typename Act> void ForEachVoiceOf(int32_t index, Act act)
{
    // The lookup may give null for an id that has ended, so `act` has to accept a null voice, as
    // Audio_PauseVoice and Audio_ResumeVoice do.
    if (index >= g_VoiceIdBase) return act(Audio_FindVoiceById(index));
    for (auto& voice : Audio_Voices)
        if (voice->sound == index) act(voice.get());
}
} // namespace

// The factors multiply: voice gain 0.5, sound gain 0.8 and emitter gain 0.5 give 0.2. A voice
// without an emitter uses 1 for the last.
float Audio_EffectiveGain(const CAudioVoice* voice)
{
    float emitter = voice->emitter ? voice->emitter->gain : 1.0f;
    return voice->gain * Audio_GetSoundGain(voice->sound) * emitter;
}

bool Audio_AdvanceRamp(float* gain, float startGain, float targetGain, int64_t startTime, int64_t* endTime)
{
    // An end time of 0 marks an idle ramp, and the gain is then left untouched.
    if (*endTime <= 0) return false;
    // Past the end the exact target is stored and the ramp goes idle, so a late tick can't
    // overshoot.
    if (g_AudioTickTime > *endTime) {
        *gain = targetGain;
        *endTime = 0;
    } else {
        // Linear in time: from gain 1 to 0 between 1000000 and 3000000, a tick at 1500000 has t =
        // 0.25 and gives 0.75.
        double t = double(g_AudioTickTime - startTime) / double(*endTime - startTime);
        *gain = float(t * (double(targetGain) - double(startGain)) + double(startGain));
    }
    return true;
}

// A voice in its soft stop is skipped, so its id stops answering as soon as the stop is requested,
// although the voice stays active for a few ticks more.
CAudioVoice* Audio_FindVoiceById(int32_t id)
{
    for (auto& voice : Audio_Voices)
        if (voice->active && voice->stopCounter == 0 && voice->voiceId == id) return voice.get();
    return nullptr;
}

// Unlike Audio_FindVoiceById this doesn't ask for `active`: a queue's voice can hold queued
// buffers without having been started. The result is null when the queue has no voice.
CAudioVoice* Audio_FindQueueVoice(int32_t sound)
{
    for (auto& voice : Audio_Voices)
        if (voice->stopCounter == 0 && voice->sound == sound) return voice.get();
    return nullptr;
}

// Tries in order the queue's own voice, an existing voice that is free or has ended, a new voice
// while below g_MaxVoices, and at last stealing one of lower priority. Null means that all of
// these failed. The caller must fill the voice with BeginPlay, since a reused one still holds the
// fields of its last play.
CAudioVoice* Audio_AllocVoice(int32_t sound, float priority)
{
    CSoundAsset* asset = Audio_GetSound(sound);
    const bool decodes = asset && asset->DecodesWhilePlaying();
    if (asset && asset->isPlayQueue)
        if (CAudioVoice* voice = Audio_FindQueueVoice(sound)) return voice;

    // A burst of plays walks past every voice still playing for each new one: their states
    // are read under one lock rather than one each.
    const size_t count = Audio_Voices.size();
    // Static, so that the capacity is kept and a play seldom allocates. The contents mean nothing
    // between calls, and the function must not run on two threads at once.
    static std::vector<uint32_t> sources;
    static std::vector<int32_t> states;
    sources.resize(count);
    states.resize(count);
    for (size_t i = 0; i < count; i++) sources[i] = Audio_SourceOf(Audio_Voices[i].get());
    alGetSourceStates(int32_t(count), sources.data(), states.data());
    for (size_t i = 0; i < count; i++) {
        CAudioVoice* voice = Audio_Voices[i].get();
        uint32_t source = sources[i];
        // This test comes before the `active` one on purpose: an inactive queue voice with buffers
        // waiting is still in use, and handing it out would mix another sound into the queue.
        if (Audio_IsQueueIndex(voice->sound)) {
            int32_t queued = 0;
            alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
            if (queued > 0) continue;
        }
        // Inactive voices need no cleaning up here, as whatever cleared the flag has already let
        // go of the emitter.
        if (!voice->active) return voice;
        if (!voice->viaChannel) {
            // No source there: asked alone, so that the query's error stays.
            int32_t state = states[i] >= 0 ? states[i] : Audio_SourceState(source);
            // Playing and paused sources are both passed over, so a paused sound keeps its voice.
            if (state != AL_STOPPED && state != AL_INITIAL) continue;
            // The sound has run out but nobody has noted it yet. Finishing it here drops the
            // emitter's entry and detaches the old buffer before the voice is used again.
            Audio_FinishVoice(voice);
            return voice;
        }
        // A channel voice told to stop can be taken before its channel has finished, but only by a
        // sound that will use that same channel. One with a running stopCounter is left for the
        // channel tick.
        if (voice->stopRequested && decodes && voice->stopCounter == 0) {
            if (voice->emitter) voice->emitter->RemoveVoice(voice);
            return voice;
        }
    }
    // Voices are appended, so the new index equals the old count. That keeps voice i on source
    // slot i, which the Ogg channels rely on as well.
    if (int64_t(count) < g_MaxVoices) {
        auto voice = std::make_unique<CAudioVoice>();
        voice->sourceSlot = int32_t(count);
        Audio_Voices.push_back(std::move(voice));
        return Audio_Voices.back().get();
    }

    // Steal the lowest priority below the new one; a channel voice only for a sound
    // that needs a channel too.
    CAudioVoice* lowest = nullptr;
    for (auto& voice : Audio_Voices) {
        if (voice->viaChannel && !decodes) continue;
        // Strictly lower only: a new sound of priority 5 never takes a voice of priority 5, and
        // among voices of 5, 3 and 3 it gets the first 3. Softly stopped voices stand at -1e9 and
        // so go first.
        if (voice->priority < priority && (!lowest || voice->priority < lowest->priority)) lowest = voice.get();
    }
    if (!lowest) return nullptr;
    // A buffer voice is finished when this returns. A channel voice has only been asked to stop
    // and may still be marked active when the caller starts the new sound on it.
    Audio_StopVoice(lowest, true);
    return lowest;
}

// Starts the sound by one of three ways: the source's own queue, an Ogg channel, or a mixer
// buffer. Gain, pitch and position must already be on the source, and the voice's loop flag and
// listener mask must be set, because they are read here.
bool Audio_StartVoice(CSoundAsset* asset, CAudioVoice* voice)
{
    if (g_AudioDisabled) return false;
    const uint32_t source = Audio_SourceOf(voice);
    const bool decodes = asset->DecodesWhilePlaying();
    bool started = false;
    if (asset->isPlayQueue) {
        // The pieces are already queued on the source, so no buffer is set; doing so would replace
        // the queue.
        alSourcePlay(source);
        started = true;
    } else if (decodes) {
        if (asset->streamed) Ogg_ResolveStreamedFile(asset);
        // The source slot also serves as the channel number, and the last -1 means no sync group.
        // A result of -1 is a failed start.
        started = COggAudio::PlaySound(voice->sourceSlot, asset, voice->loop, asset->startPosition,
                                       voice->listenerMask, -1) != -1;
    } else if (asset->mixerBuffer > 0) {
        alSourcei(source, AL_BUFFER, asset->mixerBuffer);
        alBufferName(uint32_t(asset->mixerBuffer), asset->fileName ? asset->fileName->c_str() : nullptr);
        if (alGetError() != AL_NO_ERROR) DebugConsole->Output("Error setting sample buffer\n");
        alSourcei(source, AL_LOOPING, voice->loop ? 1 : 0);
        // The mask call names no source, so it stands directly before the play it is meant for.
        // Audio_ResumeVoice keeps the same order.
        alPlayListenerMask(voice->listenerMask);
        alSourcePlay(source);
        // After the play: starting a source puts it back at its first frame.
        if (asset->startPosition > 0) {
            alSourcef(source, AL_SEC_OFFSET, asset->startPosition);
            Audio_CheckError("set track position offset failed");
        }
        started = true;
    }
    if (started) {
        voice->stopRequested = false;
        // Audio_AllocVoice reads this later to decide whether the source state tells that the
        // voice is free and which sounds may steal it.
        voice->viaChannel = decodes;
        voice->active = true;
    } else if (voice->emitter) {
        // Audio_PlaySoundOn has already put the voice on the emitter's list; a failed start takes
        // it off again.
        voice->emitter->RemoveVoice(voice);
    }
    return started;
}

// Plays without a place in the world. Returns the new voice id, 0 for a sound that doesn't exist,
// and -1 for the other refusals: audio off, a negative index, a group not loaded, no voice to be
// had, or a queue already playing.
int32_t Audio_PlaySound(int32_t sound, double priority, int32_t loop)
{
    if (Audio_IsOff()) return -1;
    int32_t refused = 0;
    CSoundAsset* asset = PlayableAsset(sound, -1, &refused);
    if (!asset) return refused;
    CAudioVoice* voice = Audio_AllocVoice(sound, float(priority));
    if (!voice) return -1;
    const uint32_t source = Audio_SourceOf(voice);
    // A queue plays once at a time.
    if (Audio_IsQueueIndex(sound) && Audio_SourceState(source) == AL_PLAYING) return -1;

    BeginPlay(voice, sound, loop, priority);
    voice->listenerMask = g_DefaultListenerMask;
    LogPending("Error before playing sample %d\n", sound);
    // Sources are shared between the three kinds of play, so each play sets again what another
    // kind may have left behind, such as the distance limit.
    alSourcef(source, AL_MAX_DISTANCE, g_PlainMaxDistance);
    alSourcef(source, AL_GAIN, asset->gain);
    alSourcef(source, AL_PITCH, asset->pitch);
    // Relative with position 0, 0, 0 puts the sound at the listener, wherever the listener moves.
    alSourcei(source, AL_SOURCE_RELATIVE, 1);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSource3f(source, AL_VELOCITY, 0, 0, 0);
    EndPlay(asset, voice, "Error playing simple sound %d\n", sound);
    return voice->voiceId;
}

// Plays at a fixed point of the world. Unlike Audio_PlaySound it returns 0, not -1, when the
// sound's group is not loaded.
int32_t Audio_PlaySoundAt(int32_t sound, double x, double y, double z, double falloffReference, double falloffMax,
                          double falloffFactor, int32_t loop, double priority)
{
    if (Audio_IsOff()) return -1;
    int32_t refused = 0;
    CSoundAsset* asset = PlayableAsset(sound, 0, &refused);
    if (!asset) return refused;
    CAudioVoice* voice = Audio_AllocVoice(sound, float(priority));
    if (!voice) return -1;
    const uint32_t source = Audio_SourceOf(voice);

    BeginPlay(voice, sound, loop, priority);
    if (alGetError() != AL_NO_ERROR) DebugConsole->Output("Error prior to playing sample\n");
    // The source may last have served Audio_PlaySound, which makes it relative; without this the
    // coordinates would count from the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, 0);
    alSourcef(source, AL_GAIN, asset->gain);
    alSourcef(source, AL_PITCH, asset->pitch);
    if (alGetError() != AL_NO_ERROR) DebugConsole->Output("Error setting sample buffer\n");
    alSourcef(source, AL_MAX_DISTANCE, float(falloffMax));
    // The model is read at the moment of the play and stored on the source, and Audio_Tick doesn't
    // write it again.
    alSourcei(source, AL_DISTANCE_MODEL, Audio_GetDistanceModel());
    if (alGetError() != AL_NO_ERROR) DebugConsole->Output("Error playing sample\n");
    alSourcef(source, AL_REFERENCE_DISTANCE, float(falloffReference));
    alSourcef(source, AL_ROLLOFF_FACTOR, float(falloffFactor));
    alSource3f(source, AL_POSITION, float(x), float(y), float(z));
    alSource3f(source, AL_VELOCITY, 0, 0, 0);
    Audio_StartVoice(asset, voice);
    if (alGetError() != AL_NO_ERROR) DebugConsole->Output("Error updating sample position\n");
    return voice->voiceId;
}

int32_t Audio_PlaySoundOn(int32_t emitterId, int32_t sound, int32_t loop, double priority)
{
    if (Audio_IsOff()) return -1;
    LogPending("Error prior to playing sample 2 %d\n", sound);
    // The emitter is checked before the sound, so a bad emitter gives -1 even when the sound
    // doesn't exist either.
    if (emitterId < 0 || size_t(emitterId) >= Audio_Emitters.size()) return -1;
    CAudioEmitter* emitter = Audio_Emitters[size_t(emitterId)].get();
    if (!emitter || !emitter->active) {
        DebugConsole->Output("Audio_PlaySound Attempting to play sound on inactive emitter %d\n", emitterId);
        return -1;
    }
    int32_t refused = 0;
    CSoundAsset* asset = PlayableAsset(sound, 0, &refused);
    if (!asset) return refused;
    CAudioVoice* voice = Audio_AllocVoice(sound, float(priority));
    if (!voice) return -1;
    const uint32_t source = Audio_SourceOf(voice);

    BeginPlay(voice, sound, loop, priority);
    // Has to come before the start: it gives the voice the emitter's listener mask, which
    // Audio_StartVoice passes on.
    emitter->AddVoice(voice);
    LogPending("Error prior to playing sample %d\n", sound);
    alSourcei(source, AL_SOURCE_RELATIVE, 0);
    alSourcef(source, AL_MAX_DISTANCE, emitter->falloffMax);
    alSourcei(source, AL_DISTANCE_MODEL, Audio_GetDistanceModel());
    // The same product as Audio_EffectiveGain while the voice gain is 1: sound 0.5 on emitter 0.8
    // starts at 0.4. The tick rewrites gain every frame, but not the pitch set below.
    alSourcef(source, AL_GAIN, asset->gain * emitter->gain);
    alSourcef(source, AL_PITCH, emitter->pitch * asset->pitch);
    alSourcef(source, AL_REFERENCE_DISTANCE, emitter->falloffReference);
    alSourcef(source, AL_ROLLOFF_FACTOR, emitter->falloffFactor);
    alSource3f(source, AL_POSITION, emitter->position[0], emitter->position[1], emitter->position[2]);
    alSource3f(source, AL_VELOCITY, emitter->velocity[0], emitter->velocity[1], emitter->velocity[2]);
    EndPlay(asset, voice, "Error playing sample %d\n", sound);
    return voice->voiceId;
}

// An immediate stop ends the sound now, or asks its channel to. A soft one only silences it and
// leaves the stop to Audio_Tick. Null is accepted.
void Audio_StopVoice(CAudioVoice* voice, bool immediate)
{
    if (g_AudioDisabled || !voice) return;
    // An inactive voice of a play queue is let through, since it may still hold pieces that have
    // to be handed back.
    if (!voice->active && !Audio_IsQueueIndex(voice->sound)) return;
    const uint32_t source = Audio_SourceOf(voice);
    if (immediate) {
        // Set before the channel is told, so that the voice already counts as stopping while its
        // thread winds down.
        voice->stopRequested = true;
        CSoundAsset* asset = Audio_GetSound(voice->sound);
        if (asset && asset->DecodesWhilePlaying()) {
            // The channel's thread stops the source; the channel tick finishes the voice.
            COggAudio::StopChannel(voice->sourceSlot);
            return;
        }
        alSourceStop(source);
        if (int32_t error = alGetError())
            DebugConsole->Output("Error stopping sound %d error code %d\n", voice->sound, error);
        Audio_FinishVoice(voice);
        return;
    }
    // A repeated soft stop changes nothing; setting the counter back to 1 would put off the real
    // stop with every call.
    if (voice->stopCounter > 0) return;
    // The next tick raises the counter to 2 and the one after to 3, where the stop is made. The
    // source is thus silent for a short while before it stops.
    voice->stopCounter = 1;
    voice->gain = 0.0f;
    // Below any ordinary priority, so a voice that is fading out is the first to be stolen.
    voice->priority = -1e9f;
    alSourcef(source, AL_GAIN, 0.0f);
}

// Makes a voice free once its source has stopped: a buffer can't be detached from a source that is
// playing or paused. The voice keeps its id and sound index until the next play.
void Audio_FinishVoice(CAudioVoice* voice)
{
    if (g_AudioDisabled || !voice) return;
    voice->active = false;
    voice->stopCounter = 0;
    voice->stopRequested = false;
    if (voice->emitter) voice->emitter->RemoveVoice(voice);
    // Must precede the detaching below, which empties the source's queue and would leave no
    // finished pieces to find.
    Audio_ReapQueueBuffers(voice, voice->sound, true);
    alSourcei(Audio_SourceOf(voice), AL_BUFFER, 0);
}

void Audio_StopSound(int32_t index)
{
    if (Audio_IsOff()) return;
    if (index >= g_VoiceIdBase) {
        // By id or by index, the stop is a soft one. An unknown id gives null, which
        // Audio_StopVoice ignores.
        Audio_StopVoice(Audio_FindVoiceById(index), false);
        return;
    }
    // A voice already fading out stays as it is: a burst of plays that each cut the last
    // walks past the many still fading.
    for (auto& voice : Audio_Voices)
        if (voice->sound == index && !voice->stopRequested && voice->stopCounter == 0)
            Audio_StopVoice(voice.get(), false);
}

void Audio_StopAll(bool immediate)
{
    if (Audio_IsOff()) return;
    // Sync group sounds have no voice, so this doesn't stop them; the same goes for Audio_PauseAll
    // and Audio_ResumeAll.
    for (auto& voice : Audio_Voices) Audio_StopVoice(voice.get(), immediate);
}

void Audio_PauseVoice(CAudioVoice* voice)
{
    if (g_AudioDisabled || !voice || !voice->active) return;
    CSoundAsset* asset = Audio_GetSound(voice->sound);
    if (!asset) return;
    if (asset->DecodesWhilePlaying()) {
        COggAudio::PauseChannel(voice->sourceSlot);
        return;
    }
    const uint32_t source = Audio_SourceOf(voice);
    // Only a playing source is paused, so a sound that has ended can't later be resumed.
    if (Audio_SourceState(source) != AL_PLAYING) return;
    alSourcePause(source);
    if (int32_t error = alGetError())
        DebugConsole->Output("Error pausing sound %d error code %d\n", voice->sound, error);
}

void Audio_ResumeVoice(CAudioVoice* voice)
{
    if (g_AudioDisabled || !voice || !voice->active) return;
    CSoundAsset* asset = Audio_GetSound(voice->sound);
    if (!asset) return;
    if (asset->DecodesWhilePlaying()) {
        COggAudio::ResumeChannel(voice->sourceSlot);
        return;
    }
    const uint32_t source = Audio_SourceOf(voice);
    // Playing a source that already plays starts it over, and playing a stopped one starts it
    // anew. Only a paused source goes on from where it was.
    if (Audio_SourceState(source) != AL_PAUSED) return;
    alPlayListenerMask(voice->listenerMask);
    alSourcePlay(source);
    if (int32_t error = alGetError())
        DebugConsole->Output("Error resuming sound %d error code %d\n", voice->sound, error);
}

void Audio_PauseSound(int32_t index)
{
    if (!Audio_IsOff()) ForEachVoiceOf(index, Audio_PauseVoice);
}

void Audio_ResumeSound(int32_t index)
{
    if (!Audio_IsOff()) ForEachVoiceOf(index, Audio_ResumeVoice);
}

void Audio_PauseAll()
{
    if (Audio_IsOff()) return;
    for (auto& voice : Audio_Voices)
        if (voice->active) Audio_PauseVoice(voice.get());
}

void Audio_ResumeAll()
{
    if (Audio_IsOff()) return;
    for (auto& voice : Audio_Voices)
        if (voice->active) Audio_ResumeVoice(voice.get());
}

// For sounds that decode while playing the active flag alone decides, and the source is not asked.
// For the others a paused source still counts. A voice whose sound is gone is not playing.
bool Audio_VoiceIsPlaying(const CAudioVoice* voice)
{
    if (!voice || !voice->active) return false;
    CSoundAsset* asset = Audio_GetSound(voice->sound);
    if (!asset) return false;
    return asset->DecodesWhilePlaying() || PlayingOrPaused(Audio_SourceState(Audio_SourceOf(voice)));
}

// Here the source is asked for channel voices too. A paused voice answers true both here and in
// Audio_VoiceIsPlaying.
bool Audio_VoiceIsPaused(const CAudioVoice* voice)
{
    return voice && voice->active && Audio_SourceState(Audio_SourceOf(voice)) == AL_PAUSED;
}

bool Audio_IsPlaying(int32_t index)
{
    if (Audio_IsOff()) return false;
    if (index >= g_VoiceIdBase) {
        CAudioVoice* voice = Audio_FindVoiceById(index);
        return voice && voice->stopCounter == 0 && Audio_VoiceIsPlaying(voice);
    }
    // One voice of the sound is enough. Voices in a soft stop don't count, though their sources
    // still run silently.
    for (auto& voice : Audio_Voices)
        if (voice->sound == index && voice->stopCounter == 0 && Audio_VoiceIsPlaying(voice.get())) return true;
    return false;
}

bool Audio_IsPaused(int32_t index)
{
    if (Audio_IsOff()) return false;
    if (index >= g_VoiceIdBase) return Audio_VoiceIsPaused(Audio_FindVoiceById(index));
    for (auto& voice : Audio_Voices)
        if (voice->sound == index && Audio_VoiceIsPaused(voice.get())) return true;
    return false;
}

// Runs once a frame, and the order matters: the clock before the ramps, sound ramps before voice
// gains, and the channel tick before the emitters look for voices that have ended.
void Audio_Tick()
{
    if (!g_Options.newAudio) return;
    // Read once, so that all ramps of this tick are worked out for the same moment.
    g_AudioTickTime = Clock_GetMicroseconds();
    g_AudioGroups.Update();
    if (const CAudioListener* listener = g_AudioListener.get()) {
        alListener3f(AL_POSITION, listener->position[0], listener->position[1], listener->position[2]);
        if (int32_t error = alGetError()) DebugConsole->Output("Error setting listener position %d\n", error);
        alListener3f(AL_VELOCITY, listener->velocity[0], listener->velocity[1], listener->velocity[2]);
        if (int32_t error = alGetError()) DebugConsole->Output("Error setting listener velocity %d\n", error);
        // AL takes the orientation as six floats, the forward vector first and then the up vector.
        const float orientation[6] = {listener->at[0], listener->at[1], listener->at[2],
                                      listener->up[0], listener->up[1], listener->up[2]};
        alListenerfv(AL_ORIENTATION, orientation);
        if (int32_t error = alGetError()) DebugConsole->Output("Error setting listener orientation %d\n", error);
    }
    Audio_CheckError("Audio_Tick Start");
    COggAudio::Tick(Audio_Voices);

    // Done before the voices, whose effective gain is built from the sound gains moved here.
    for (AudioTable<CSoundAsset>* table : {&Audio_Sounds, &Audio_BufferSounds, &Audio_Queues})
        for (auto& sound : *table)
            if (sound)
                Audio_AdvanceRamp(&sound->gain, sound->rampStartGain, sound->rampTargetGain, sound->rampStartTime,
                                  &sound->rampEndTime);

    for (auto& owned : Audio_Voices) {
        CAudioVoice* voice = owned.get();
        if (!voice->active) continue;
        if (voice->stopCounter > 0) {
            // The stop at 3; a channel voice then waits at 3 for its channel to finish
            // it, unseen by its id and not taken again meanwhile.
            if (voice->stopCounter < 3 && ++voice->stopCounter == 3) Audio_StopVoice(voice, true);
            // Skips the gain update: a ramp still set on the voice would otherwise lift the gain
            // that the soft stop has put to 0.
            continue;
        }
        Audio_AdvanceRamp(&voice->gain, voice->rampStartGain, voice->rampTargetGain, voice->rampStartTime,
                          &voice->rampEndTime);
        // Written every frame, so a change to the gain of the voice, its sound or its emitter is
        // heard without touching the source elsewhere.
        if (voice->sourceSlot >= 0) alSourcef(Audio_SourceOf(voice), AL_GAIN, Audio_EffectiveGain(voice));
    }

    for (auto& emitter : Audio_Emitters) {
        if (!emitter || !emitter->active) continue;
        // Taken by reference, so that an ended voice can be cleared from the list in place without
        // moving the other entries during the walk.
        for (CAudioVoice*& entry : emitter->voices) {
            CAudioVoice* voice = entry;
            if (!voice) continue;
            if (Audio_VoiceIsPlaying(voice)) {
                const uint32_t source = Audio_SourceOf(voice);
                // Paused voices are moved along as well, so they resume at the emitter's present
                // place.
                alSource3f(source, AL_POSITION, emitter->position[0], emitter->position[1], emitter->position[2]);
                alSource3f(source, AL_VELOCITY, emitter->velocity[0], emitter->velocity[1], emitter->velocity[2]);
                if (alGetError() != AL_NO_ERROR) DebugConsole->Output("Error updating emitter\n");
                continue;
            }
            // The sound has ended: this is where a voice of an emitter becomes free.
            voice->active = false;
            voice->stopCounter = 0;
            voice->stopRequested = false;
            // Both links go together: a voice that kept its emitter could later remove an entry it
            // no longer owns.
            voice->emitter = nullptr;
            entry = nullptr;
        }
    }

    Audio_TickRecorders();
    for (size_t slot = 0; slot < Audio_Queues.size(); slot++) {
        if (!Audio_Queues[slot]) continue;
        // A queue's index is 200000 plus its slot, so slot 3 is 200003. The lookup gives null for
        // a queue without a voice, which Audio_ReapQueueBuffers has to accept.
        const int32_t queue = 200000 + int32_t(slot);
        Audio_ReapQueueBuffers(Audio_FindQueueVoice(queue), queue, false);
    }
    // Clears whatever error is left, so that it isn't reported against the first AL call of the
    // next play or tick.
    if (int32_t error = alGetError()) DebugConsole->Output("OpenAL error: %d (%s)\n", error, "Audio_Tick End");
}
