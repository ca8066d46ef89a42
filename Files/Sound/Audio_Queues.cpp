// Buffer sounds and play queues: sounds whose mixer buffer is a view on a data buffer's
// bytes, and queues whose voice plays such pieces back to back, handing each finished
// piece back to the scripts as event 74.
#include "Files/Sound/Audio_Main.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Sound/Audio_Records.h"
#include "Files/Sound/DURavoRO/AL.h"
#include "Files/Support/DataStructures.h"

#include <algorithm>

namespace {
constexpr int32_t kBufferSoundBase = 100000;
constexpr int32_t kQueueBase = 200000;
constexpr size_t kBufferSoundGrowth = 16;
constexpr float kQueuePriority = 10.0f;

bool ValidType(int32_t type) { return type == buffer_u8 || type == buffer_s16; }
bool ValidChannels(int32_t channels) { return channels >= 0 && channels <= 2; } // mono, stereo, 3d
int32_t ClampRate(int32_t rate) { return std::clamp(rate, 1000, 48000); }

int32_t MixerFormat(int32_t type, int32_t channels)
{
    const bool stereo = channels == 1;
    if (type == buffer_u8) return stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    return stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// The record of a table slot named by `index` - `base`; null outside the table or empty.
std::unique_ptr<CSoundAsset>* SlotOf(AudioTable<CSoundAsset>& table, int32_t index, int32_t base)
{
    const int64_t slot = int64_t(index) - base;
    if (slot < 0 || slot >= int64_t(table.size()) || !table[size_t(slot)]) return nullptr;
    return &table[size_t(slot)];
}

// The first empty slot, else a new one; the table grows by `growth` slots at a time.
size_t FreeSlot(AudioTable<CSoundAsset>& table, size_t growth)
{
    auto empty = std::find(table.begin(), table.end(), nullptr);
    if (empty != table.end()) return size_t(empty - table.begin());
    const size_t first = table.size();
    table.resize(first + growth);
    return first;
}

// A data buffer its owner let go of while buffer sounds held it, now that none does.
bool Abandoned(const IBuffer* data) { return data && data->m_deleteWhenUnused && data->UseCount() == 0; }

// Stops the voices of the buffer sound, lets go of its data buffer and deletes it. An
// abandoned data buffer goes with its last sound, unless the caller hands it on.
void FreeBufferSound(int32_t index, std::unique_ptr<CSoundAsset>& slot, bool handsBufferOn = false)
{
    for (auto& voice : Audio_Voices)
        if (voice->sound == index) Audio_StopVoice(voice.get(), true);
    const int32_t buffer = slot->bufferIndex;
    IBuffer* data = Buffer_Get(buffer);
    if (data) data->ReleaseSoundRef();
    slot.reset();
    if (!handsBufferOn && Abandoned(data)) Buffer_Delete(buffer);
}

// Frees the buffer sound over a finished piece's mixer buffer; its data buffer's index,
// or -1 when no buffer sound has that mixer buffer.
int32_t FreePiece(uint32_t mixerBuffer)
{
    for (size_t slot = 0; slot < Audio_BufferSounds.size(); slot++) {
        std::unique_ptr<CSoundAsset>& sound = Audio_BufferSounds[slot];
        if (!sound || sound->mixerBuffer != int32_t(mixerBuffer)) continue;
        const int32_t buffer = sound->bufferIndex;
        FreeBufferSound(kBufferSoundBase + int32_t(slot), sound, true);
        return buffer;
    }
    return -1;
}

// An abandoned buffer goes after this event, so that the index the event names still
// names it while the scripts see it.
void PostPlayback(int32_t queue, int32_t buffer, bool shutdown)
{
    int32_t map = DS_MapCreateWithEntries(3, "queue_id", double(queue), nullptr, "buffer_id", double(buffer), nullptr,
                                          "queue_shutdown", shutdown ? 1.0 : 0.0, nullptr);
    Async_PostEventWithBuffer(map, Abandoned(Buffer_Get(buffer)) ? buffer : -1, ASYNC_EVENT_AUDIO_PLAYBACK);
}

// The queue's voice, set up as a plain sound at the listener; null when none is free.
CAudioVoice* NewQueueVoice(int32_t queue, const CSoundAsset& record)
{
    CAudioVoice* voice = Audio_AllocVoice(queue, kQueuePriority);
    if (!voice) return nullptr;
    voice->voiceId = g_NextVoiceId++;
    voice->sound = queue;
    voice->gain = 1.0f;
    voice->rampEndTime = 0;
    voice->listenerMask = g_DefaultListenerMask;
    voice->loop = false;
    voice->priority = kQueuePriority;
    const uint32_t source = Audio_SourceOf(voice);
    // A source an emitter's sound ended on still holds that sound's buffer, which the
    // queue would play first and which may be gone.
    alSourcei(source, AL_BUFFER, 0);
    alSourcef(source, AL_MAX_DISTANCE, g_PlainMaxDistance);
    alSourcef(source, AL_GAIN, record.gain);
    alSourcef(source, AL_PITCH, record.pitch);
    alSourcei(source, AL_SOURCE_RELATIVE, 1);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSource3f(source, AL_VELOCITY, 0, 0, 0);
    alSourcei(source, AL_DISTANCE_MODEL, AL_NONE);
    return voice;
}
} // namespace

int32_t Audio_CreateBufferSound(int32_t buffer, int32_t type, int32_t rate, int32_t offset, int32_t length,
                                int32_t channels)
{
    if (!ValidType(type)) {
        Error_Show("audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    IBuffer* data = Buffer_Get(buffer);
    if (!data) {
        DebugConsole->Output("audio_create_buffer_sound: Invalid buffer id: %d\n", buffer);
        return -1;
    }
    const int32_t used = data->m_usedSize;
    if (used == 0) {
        DebugConsole->Output("audio_create_buffer_sound: not queueing data, buffer %d is empty\n", buffer);
        return -1;
    }
    rate = ClampRate(rate);
    if (!ValidChannels(channels)) {
        Error_Show("audio_create_buffer_sound: channels should be audio_mono, audio_stereo, or audio_3d", false);
        return -1;
    }
    offset = std::max(offset, 0);
    if (int64_t(offset) + length > used) {
        DebugConsole->Output(
            "audio_create_buffer_sound: not enough data in buffer to create sound with offset %d length %d", offset,
            length);
        return -1;
    }
    const char* refused = "audio_create_buffer_sound: can't create buffer from this data - please check the parameters";
    if (length < 0) {
        DebugConsole->Output("%s", refused);
        return -1;
    }
    if (length == 0) length = used - offset;

    const size_t slot = FreeSlot(Audio_BufferSounds, kBufferSoundGrowth);
    std::unique_ptr<CSoundAsset>& sound = Audio_BufferSounds[slot];
    sound = std::make_unique<CSoundAsset>();
    uint32_t name = 0;
    alGenBuffers(1, &name);
    if (Audio_CheckError("Audio_CreateBufferSound(1)") != AL_NO_ERROR) {
        sound.reset();
        return -1;
    }
    sound->mixerBuffer = int32_t(name);
    const int32_t format = MixerFormat(type, channels);
    alBufferData(name, format, data->m_data + offset, length, rate);
    if (Audio_CheckError("Audio_CreateBufferSound(2)") != AL_NO_ERROR) {
        sound.reset();
        DebugConsole->Output("%s", refused);
        return -1;
    }
    sound->channels = channels == 1 ? 2 : 1;
    sound->frequency = rate;
    sound->frameCount = length / ((type == buffer_s16 ? 2 : 1) * sound->channels);
    sound->length = float(double(sound->frameCount) / rate);
    sound->bufferIndex = buffer;
    data->AddSoundRef();
    return kBufferSoundBase + int32_t(slot);
}

int32_t Audio_FreeBufferSound(int32_t index)
{
    std::unique_ptr<CSoundAsset>* slot = SlotOf(Audio_BufferSounds, index, kBufferSoundBase);
    if (!slot) return 0;
    // The mixer still holds a queued piece; its queue frees it once played.
    if ((*slot)->queuedPiece) {
        DebugConsole->Output("audio_free_buffer_sound: buffer sound %d is queued on a play queue\n", index);
        return 0;
    }
    FreeBufferSound(index, *slot);
    return 1;
}

int32_t Audio_CreatePlayQueue(int32_t type, int32_t rate, int32_t channels)
{
    if (!ValidChannels(channels)) {
        Error_Show("audio_create_play_queue: channels should be audio_mono, audio_stereo, or audio_3d", false);
        return -1;
    }
    rate = ClampRate(rate);
    if (!ValidType(type)) {
        Error_Show("audio_create_play_queue: unsupported format (use buffer_u8,buffer_s16)", false);
        return -1;
    }
    const size_t slot = FreeSlot(Audio_Queues, 1);
    auto queue = std::make_unique<CSoundAsset>();
    queue->frequency = rate;
    queue->queueDataType = type;
    queue->queueChannelLayout = channels;
    queue->isPlayQueue = true;
    Audio_Queues[slot] = std::move(queue);
    const int32_t index = kQueueBase + int32_t(slot);
    DebugConsole->Output("create queue %d\n", index);
    return index;
}

int32_t Audio_QueueBufferSound(int32_t queue, int32_t buffer, int32_t offset, int32_t length)
{
    if (Audio_IsOff()) return -1;
    std::unique_ptr<CSoundAsset>* slot = SlotOf(Audio_Queues, queue, kQueueBase);
    if (!slot) {
        DebugConsole->Output("audio_queue_buffer_sound : Invalid queue id: %d\n", queue);
        return -1;
    }
    const CSoundAsset& record = **slot;
    const int32_t id = Audio_CreateBufferSound(buffer, record.queueDataType, record.frequency, offset, length,
                                               record.queueChannelLayout);
    CSoundAsset* piece = Audio_GetSound(id);
    if (!piece) {
        DebugConsole->Output("audio_queue_buffer_sound : Invalid buffer sound id: %d\n", id);
        return -1;
    }
    CAudioVoice* voice = Audio_FindQueueVoice(queue);
    if (!voice) voice = NewQueueVoice(queue, record);
    if (!voice) {
        Audio_FreeBufferSound(id);
        return -1;
    }
    const uint32_t source = Audio_SourceOf(voice);
    if (piece->mixerBuffer > 0) {
        const uint32_t name = uint32_t(piece->mixerBuffer);
        alSourceQueueBuffers(source, 1, &name);
        if (alGetError() != AL_NO_ERROR) DebugConsole->Output("audio_queue_buffer_sound : OpenAL Error queueing buffer\n");
        piece->queuedPiece = true;
        alSourcei(source, AL_LOOPING, 0);
    }
    if (alGetError() != AL_NO_ERROR)
        DebugConsole->Output("audio_queue_buffer_sound : OpenAL Error playing queued sound\n");
    return voice->voiceId;
}

void Audio_ReapQueueBuffers(CAudioVoice* voice, int32_t queue, bool shutdown)
{
    // Only a queue's voice has queued pieces; a streamed channel's buffers are its own.
    if (!voice || !Audio_IsQueueIndex(voice->sound)) return;
    const uint32_t source = Audio_SourceOf(voice);
    int32_t processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; processed--) {
        uint32_t name = 0;
        alSourceUnqueueBuffers(source, 1, &name);
        PostPlayback(queue, FreePiece(name), shutdown);
    }
}

int32_t Audio_FreePlayQueue(int32_t queue)
{
    std::unique_ptr<CSoundAsset>* slot = SlotOf(Audio_Queues, queue, kQueueBase);
    if (!slot) return 0;
    if (CAudioVoice* voice = Audio_FindQueueVoice(queue)) {
        // A stop counts every queued piece as processed (without the play first, which
        // would let the mixer sound a block of them).
        alSourceStop(Audio_SourceOf(voice));
        Audio_ReapQueueBuffers(voice, queue, true);
        Audio_StopVoice(voice, true);
    }
    slot->reset();
    return 1;
}

void Audio_FreeBufferSoundsAndQueues()
{
    for (size_t slot = 0; slot < Audio_BufferSounds.size(); slot++)
        if (Audio_BufferSounds[slot]) FreeBufferSound(kBufferSoundBase + int32_t(slot), Audio_BufferSounds[slot]);
    Audio_BufferSounds.clear();
    Audio_Queues.clear();
}
