// The audio front end's records and tables: sound assets, voices, emitters and the
// listener. Shared by the front end's files and their tests; everyone else goes
// through Audio_Main.h.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CAudioVoice;
class CAudioEmitter;

// One sound asset of the data file, buffer sound, play queue or stream.
class CSoundAsset {
public:
    CSoundAsset() = default;
    // Deletes the mixer buffer and lets go of the queue voice.
    ~CSoundAsset();
    CSoundAsset(const CSoundAsset&) = delete;
    CSoundAsset& operator=(const CSoundAsset&) = delete;

    // Fills the record from the nine words of a SOND entry; `fileName` is word 3's text.
    void LoadFromChunk(const uint8_t* entry, const char* fileName);
    // Makes the sample data playable: a buffer over the WAVE image, the decoded Ogg, or
    // the compressed bytes kept for decoding while playing.
    void Prepare(int32_t group);
    void ReleaseBuffer();
    bool DecodesWhilePlaying() const { return streamed || compressed; }
    // The file name, or an empty text; what logs and buffer names show.
    const char* Name() const { return fileName ? fileName->c_str() : ""; }

    std::optional<std::string> fileName;
    float gain = 1.0f;
    float pitch = 1.0f;
    const uint8_t* sampleData = nullptr; // the AUDO entry: u32 length, then the bytes
    int32_t bufferIndex = -1;            // buffer sounds: the binary buffer of the bytes
    uint32_t audoIndex = 0;
    int32_t mixerBuffer = -1;            // playable only when above 0
    float rampStartGain = 0.0f;
    float rampTargetGain = 0.0f;
    int64_t rampStartTime = 0;
    int64_t rampEndTime = 0;             // 0: no ramp
    bool streamed = false;
    bool compressed = false;
    bool decompressOnLoad = false;
    bool destroyed = false;              // streams only
    const uint8_t* compressedData = nullptr;
    uint32_t compressedLength = 0;
    std::optional<std::string> resolvedPath;
    float length = 0.0f;                 // seconds; 0 or below: not known yet
    int32_t frequency = 0;
    int32_t channels = 1;
    int64_t frameCount = 0;
    float startPosition = 0.0f;          // where new voices of the sound begin, in seconds
    int32_t group = 0;
    int32_t queueDataType = 0;
    int32_t queueChannelLayout = 0;
    CAudioVoice* queueVoice = nullptr;
    bool isPlayQueue = false;
    bool queuedPiece = false;            // buffer sounds: waits on a play queue, which frees it
};

// One playing instance of a sound on its own mixer source.
class CAudioVoice {
public:
    bool loop = false;
    bool active = false;       // playing, paused or being stopped; clear = free
    int32_t stopCounter = 0;   // soft stop: 1 after the request, 2, then the stop
    bool viaChannel = false;   // plays through a streamed Ogg channel
    bool stopRequested = false;
    int32_t sourceSlot = -1;   // index in Audio_SourcePool, equal to the voice's own index
    int32_t voiceId = 0;
    int32_t sound = 0;
    float priority = 1.0f;
    float pitch = 1.0f;
    float gain = 1.0f;
    int32_t channelGroup = -1;
    uint32_t listenerMask = 1;
    float rampStartGain = 0.0f;
    float rampTargetGain = 0.0f;
    int64_t rampStartTime = 0;
    int64_t rampEndTime = 0;
    CAudioEmitter* emitter = nullptr;
};

// A script-made position that sounds play on, with its own falloff, gain and pitch.
class CAudioEmitter {
public:
    CAudioEmitter();
    // The defaults again, the listener mask from the current default; the voice list empties.
    void Reset();
    // The voice takes this emitter and its listener mask and goes into the first free entry.
    void AddVoice(CAudioVoice* voice);
    // The voice's entry becomes null; the list keeps its length.
    void RemoveVoice(CAudioVoice* voice);

    float position[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    bool active = false;
    float falloffReference = 100.0f;
    float falloffMax = 100000.0f;
    float falloffFactor = 1.0f;
    float gain = 1.0f;
    float pitch = 1.0f;
    uint32_t listenerMask = 1;
    std::vector<CAudioVoice*> voices; // not owned; entries may be null
};

// The one listener; its gain is the master gain.
struct CAudioListener {
    float position[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    float at[3] = {0, 0, -1};
    float up[3] = {0, 0, 1};
    float gain = 1.0f;
};

// ---- the tables (slots may be empty) ----

template <typename T> using AudioTable = std::vector<std::unique_ptr<T>>;

extern AudioTable<CSoundAsset> Audio_Sounds;
extern AudioTable<CSoundAsset> Audio_BufferSounds;
extern AudioTable<CSoundAsset> Audio_Queues;
extern AudioTable<CSoundAsset> Audio_Streams;
extern std::vector<std::optional<std::string>> Audio_SoundNames; // parallel to Audio_Sounds
extern AudioTable<CAudioVoice> Audio_Voices;                     // voice i plays on source slot i
extern AudioTable<CAudioEmitter> Audio_Emitters;
extern std::vector<std::string> Audio_RecorderNames;
extern std::vector<uint32_t> Audio_SourcePool;
extern std::unique_ptr<CAudioListener> g_AudioListener;

extern int32_t g_AudioChannelCount;
extern int32_t g_MaxVoices;
extern int32_t g_NextVoiceId;
extern uint32_t g_DefaultListenerMask;
extern int32_t g_FalloffModel;

// "-noaudio" given, or the legacy sound system chosen: the front end has nothing to do.
bool Audio_IsOff();
// What a voice's source gets as AL_GAIN: voice gain x sound gain x emitter gain.
float Audio_EffectiveGain(const CAudioVoice* voice);
// The mixer source of a voice (0, which names nothing, outside the pool). Inline: a new
// voice looks at every voice's source.
inline uint32_t Audio_SourceOf(const CAudioVoice* voice)
{
    const int32_t slot = voice->sourceSlot;
    return slot >= 0 && size_t(slot) < Audio_SourcePool.size() ? Audio_SourcePool[size_t(slot)] : 0;
}
// The source's AL_SOURCE_STATE.
int32_t Audio_SourceState(uint32_t source);
// Advances a gain ramp to the tick time; false while it is idle.
bool Audio_AdvanceRamp(float* gain, float startGain, float targetGain, int64_t startTime, int64_t* endTime);

// Hands back the pieces a play queue's voice has finished: each one's buffer sound is
// freed and reported as event 74 ("queue_shutdown" 1 with `shutdown`).
void Audio_ReapQueueBuffers(CAudioVoice* voice, int32_t queue, bool shutdown);
// Frees every buffer sound (letting go of its data buffer) and every play queue.
void Audio_FreeBufferSoundsAndQueues();
// The capture step: each recording recorder's samples, once more than a tenth of a
// second waits, go to the scripts as event 73.
void Audio_TickRecorders();
// Stops every recorder (at the end, under either audio system).
void Audio_StopAllRecorders();
