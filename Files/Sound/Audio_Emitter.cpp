// Positional sound: emitters and their voice lists, the one listener with the master
// gain, listener masks and the falloff models.
#include "Files/Sound/Audio_Main.h"

#include "Files/Debug/Console.h"
#include "Files/Option/Options.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Sound/Audio_Records.h"
#include "Files/Sound/DURavoRO/AL.h"
#include "Files/Support/DataStructures.h"

namespace {
// Keeps the emitters, the single listener and the falloff model that positional voices are played
// with. Callers name an emitter by its slot in Audio_Emitters; a number outside the table or an
// empty slot resolves to null, and the functions then do nothing or return a default. An emitter
// and its voices point at each other, and AddVoice and RemoveVoice keep the two sides in step.
// Falloff and pitch changes are stored and also pushed to the sources already sounding. Freed
// emitters stay in their slots and are reset when the slot is handed out again.
CAudioEmitter* Emitter(int32_t id)
{
    return id >= 0 && size_t(id) < Audio_Emitters.size() ? Audio_Emitters[size_t(id)].get() : nullptr;
}

// Listener operations act on listener 0 only.
CAudioListener* Listener(int32_t index) { return index == 0 ? g_AudioListener.get() : nullptr; }

void Store(float out[3], float x, float y, float z)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
}
} // namespace

// The default mask is read at construction, so a later Audio_SetListenerMask reaches only emitters
// made or reset after it.
CAudioEmitter::CAudioEmitter() : listenerMask(g_DefaultListenerMask) {}

// Assigning a fresh object puts every field back to its default, including the listener mask as it
// stands now. The voice vector is moved out first and then put back empty, so its allocated memory
// is reused by the slot's next owner.
void CAudioEmitter::Reset()
{
    std::vector<CAudioVoice*> keep = std::move(voices);
    *this = CAudioEmitter();
    voices = std::move(keep);
    voices.clear();
}

void CAudioEmitter::AddVoice(CAudioVoice* voice)
{
    voice->emitter = this;
    // The mask is copied as the voice joins. Audio_EmitterSetListenerMask changes only the
    // emitter's field, so voices already in the list keep the mask they got here.
    voice->listenerMask = listenerMask;
    for (CAudioVoice*& entry : voices) {
        // Null entries and entries of inactive voices are taken over before the list grows, so its
        // length follows the most voices held at once and not the number ever played.
        if (!entry || !entry->active) {
            entry = voice;
            return;
        }
    }
    voices.push_back(voice);
}

void CAudioEmitter::RemoveVoice(CAudioVoice* voice)
{
    for (CAudioVoice*& entry : voices) {
        if (entry == voice) {
            // The entry is nulled, not erased, so the other entries keep their places and a loop
            // walking the list stays valid. Loops over `voices` must therefore skip null.
            entry = nullptr;
            break;
        }
    }
    // Cleared even when the voice was not found in the list.
    voice->emitter = nullptr;
}

// ---- emitters ----

int32_t Audio_CreateEmitter()
{
    // Without the new audio system no slot is made, and the -1 is an id that Emitter() resolves to
    // null.
    if (!g_Options.newAudio) return -1;
    size_t chosen = Audio_Emitters.size();
    for (size_t i = 0; i < Audio_Emitters.size(); i++) {
        // Empty slots met on the way are filled, so the scan stops at the first slot that is
        // either empty or freed.
        if (!Audio_Emitters[i]) Audio_Emitters[i] = std::make_unique<CAudioEmitter>();
        if (!Audio_Emitters[i]->active) {
            chosen = i;
            break;
        }
    }
    if (chosen == Audio_Emitters.size()) {
        // Growth is by eight slots: with 8 emitters all active, `chosen` is 8 and the table
        // becomes 16, slots 9 to 15 staying empty until a later scan reaches them. The emitters
        // are held by pointer, so growing the table does not move them and each voice's `emitter`
        // stays valid.
        Audio_Emitters.resize(Audio_Emitters.size() + 8);
        Audio_Emitters[chosen] = std::make_unique<CAudioEmitter>();
    }
    CAudioEmitter* emitter = Audio_Emitters[chosen].get();
    emitter->Reset();
    // Must follow Reset, which overwrites this flag along with the other fields.
    emitter->active = true;
    return int32_t(chosen);
}

// Stops the voices that hold a source and are not already stopping, then marks the slot free. The
// object itself is not deleted, so a voice that still points at it reads live memory.
void Audio_FreeEmitter(int32_t id)
{
    CAudioEmitter* emitter = Emitter(id);
    if (!emitter) return;
    for (CAudioVoice* voice : emitter->voices)
        if (voice && voice->active && voice->stopCounter == 0 && voice->sourceSlot >= 0)
            Audio_StopSound(voice->voiceId);
    emitter->active = false;
}

bool Audio_EmitterExists(int32_t id)
{
    if (g_AudioDisabled) return false;
    CAudioEmitter* emitter = Emitter(id);
    return emitter && emitter->active;
}

void Audio_EmitterSetPosition(int32_t id, float x, float y, float z)
{
    if (CAudioEmitter* emitter = Emitter(id)) Store(emitter->position, x, y, z);
}

void Audio_EmitterSetVelocity(int32_t id, float x, float y, float z)
{
    if (CAudioEmitter* emitter = Emitter(id)) Store(emitter->velocity, x, y, z);
}

void Audio_EmitterSetFalloff(int32_t id, float reference, float maximum, float factor)
{
    CAudioEmitter* emitter = Emitter(id);
    if (!emitter) return;
    // The values are stored first, whether or not a voice is playing; the loop then brings the
    // playing sources up to date.
    emitter->falloffReference = reference;
    emitter->falloffMax = maximum;
    emitter->falloffFactor = factor;
    for (CAudioVoice* voice : emitter->voices) {
        if (!voice || !Audio_VoiceIsPlaying(voice)) continue;
        const uint32_t source = Audio_SourceOf(voice);
        alSourcef(source, AL_MAX_DISTANCE, maximum);
        alSourcef(source, AL_REFERENCE_DISTANCE, reference);
        alSourcef(source, AL_ROLLOFF_FACTOR, factor);
        // alGetError also clears the error, so asking once per voice gives each failing voice its
        // own message.
        if (alGetError() != AL_NO_ERROR) DebugConsole->Output("Error updating emitter\n");
    }
}

void Audio_EmitterSetGain(int32_t id, float gain)
{
    CAudioEmitter* emitter = Emitter(id);
    // A negative gain is ignored rather than clamped to 0, unlike in Audio_SetMasterGain. NaN
    // fails the comparison too and is ignored.
    if (emitter && gain >= 0) emitter->gain = gain;
}

void Audio_EmitterSetPitch(int32_t id, float pitch)
{
    CAudioEmitter* emitter = Emitter(id);
    if (!emitter || pitch < 0) return;
    emitter->pitch = pitch;
    for (CAudioVoice* voice : emitter->voices) {
        // Voices that are stopping or hold no source are left alone.
        if (!voice || !voice->active || voice->stopCounter != 0 || voice->sourceSlot < 0) continue;
        // The source gets the product of both pitches: an emitter at 2.0 with a sound at 0.5 plays
        // at 1.0. Audio_SoundSetPitch forms the same product from the other side, so the two must
        // stay alike.
        if (CSoundAsset* asset = Audio_GetSound(voice->sound))
            alSourcef(Audio_SourceOf(voice), AL_PITCH, pitch * asset->pitch);
    }
}

void Audio_EmitterSetListenerMask(int32_t id, uint32_t mask)
{
    if (CAudioEmitter* emitter = Emitter(id)) emitter->listenerMask = mask;
}

float Audio_EmitterGetGain(int32_t id)
{
    CAudioEmitter* emitter = Emitter(id);
    return emitter ? emitter->gain : 0.0f;
}

float Audio_EmitterGetPitch(int32_t id)
{
    CAudioEmitter* emitter = Emitter(id);
    // 1 is the neutral factor, so a missing emitter leaves a pitch multiplied by it unchanged.
    return emitter ? emitter->pitch : 1.0f;
}

uint32_t Audio_EmitterGetListenerMask(int32_t id)
{
    CAudioEmitter* emitter = Emitter(id);
    return emitter ? emitter->listenerMask : 1u;
}

void Audio_EmitterGetPosition(int32_t id, float out[3])
{
    CAudioEmitter* emitter = g_Options.newAudio ? Emitter(id) : nullptr;
    // All three values are written in every case, so the caller's array need not be set
    // beforehand.
    for (int i = 0; i < 3; i++) out[i] = emitter ? emitter->position[i] : 0.0f;
}

void Audio_EmitterGetVelocity(int32_t id, float out[3])
{
    CAudioEmitter* emitter = g_Options.newAudio ? Emitter(id) : nullptr;
    for (int i = 0; i < 3; i++) out[i] = emitter ? emitter->velocity[i] : 0.0f;
}

int32_t Audio_CountEmitters()
{
    int32_t count = 0;
    // A freed emitter keeps its slot for the next one: only those in use count.
    for (auto& emitter : Audio_Emitters)
        if (emitter && emitter->active) count++;
    return count;
}

// ---- the listener ----

int32_t Audio_GetListenerCount() { return 1; }

void Audio_ListenerSetPosition(int32_t index, float x, float y, float z)
{
    if (CAudioListener* listener = Listener(index)) Store(listener->position, x, y, z);
}

void Audio_ListenerSetVelocity(int32_t index, float x, float y, float z)
{
    if (CAudioListener* listener = Listener(index)) Store(listener->velocity, x, y, z);
}

void Audio_ListenerSetOrientation(int32_t index, float atX, float atY, float atZ, float upX, float upY, float upZ)
{
    CAudioListener* listener = Listener(index);
    if (!listener) return;
    // The order is that of OpenAL's six orientation floats: the look-at vector first, then the up
    // vector.
    const float values[6] = {atX, atY, atZ, upX, upY, upZ};
    for (int i = 0; i < 3; i++) {
        listener->at[i] = values[i];
        listener->up[i] = values[3 + i];
    }
}

void Audio_SetMasterGain(int32_t index, float gain)
{
    CAudioListener* listener = Listener(index);
    if (!listener) return;
    if (gain < 0) gain = 0;
    listener->gain = gain;
    // The gain goes to OpenAL at once, while the position, velocity and orientation setters only
    // fill the record.
    alListenerf(AL_GAIN, gain);
}

float Audio_GetMasterGain(int32_t index)
{
    CAudioListener* listener = Listener(index);
    return listener ? listener->gain : 0.0f;
}

int32_t Audio_GetListenerData(int32_t index)
{
    const CAudioListener* listener = Listener(index);
    if (!listener) return -1;
    const char* none = nullptr;
    // Each entry is a key, a number and a text, the text null where the number is the value. The
    // leading 12 must match the number of triples that follow.
    return DS_MapCreateWithEntries(12, "x", double(listener->position[0]), none, "y", double(listener->position[1]),
                                   none, "z", double(listener->position[2]), none, "vx",
                                   double(listener->velocity[0]), none, "vy", double(listener->velocity[1]), none,
                                   "vz", double(listener->velocity[2]), none, "lookat_x", double(listener->at[0]),
                                   none, "lookat_y", double(listener->at[1]), none, "lookat_z",
                                   double(listener->at[2]), none, "up_x", double(listener->up[0]), none, "up_y",
                                   double(listener->up[1]), none, "up_z", double(listener->up[2]), none);
}

int32_t Audio_GetListenerInfo(int32_t index)
{
    if (index != 0) return -1;
    const char* none = nullptr;
    return DS_MapCreateWithEntries(3, "name", 0.0, "default", "mask", double(1u << index), none, "index",
                                   double(index), none);
}

uint32_t Audio_GetListenerMask() { return g_DefaultListenerMask; }

void Audio_SetListenerMask(uint32_t mask) { g_DefaultListenerMask = mask; }

// ---- falloff ----

void Audio_SetFalloffModel(int32_t model)
{
    g_FalloffModel = model;
    if (model < 0 || model > 6) {
        DebugConsole->Output("Attempting to set audio falloff to unknown model\n");
        return;
    }
    // OpenAL numbers its distance models consecutively after AL_DISTANCE_MODEL, so model 1 becomes
    // AL_INVERSE_DISTANCE and model 6 AL_EXPONENT_DISTANCE_CLAMPED. Model 0 has no place in that
    // run and maps to AL_NONE.
    alDistanceModel(model == 0 ? AL_NONE : AL_DISTANCE_MODEL + model);
}

int32_t Audio_GetDistanceModel()
{
    if (g_FalloffModel < 0 || g_FalloffModel > 6) {
        DebugConsole->Output("Audio falloff is an unknown model\n");
        return -1;
    }
    // The same mapping as in Audio_SetFalloffModel: callers get the OpenAL constant, not the small
    // model number.
    return g_FalloffModel == 0 ? AL_NONE : AL_DISTANCE_MODEL + g_FalloffModel;
}
