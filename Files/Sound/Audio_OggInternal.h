// The records behind the Ogg playback manager: a channel with its decoder and PCM
// halves, the decode threads that keep channels fed, and the sync groups that mix their
// members into one source. Shared by the Ogg files, their tests, fuzz target and benchmark.
#pragma once

#include "Files/Sound/Audio_Ogg.h"

#include <tremor/ivorbisfile.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CMutex;
class CThread;
class CSoundAsset;
class COggWorker;

// One PCM half and one mix block: 16-bit samples of the stream's format.
constexpr int32_t OGG_BLOCK_BYTES = 16384;
// The decode threads wake this often.
constexpr int32_t OGG_PERIOD_MS = 16;

// What the main thread leaves for a channel. A stop stands alone: it clears the other
// bits, and nothing but a new start replaces it.
enum : uint8_t {
    OGG_COMMAND_START = 1,
    OGG_COMMAND_LOOP = 2,
    OGG_COMMAND_START_PAUSED = 4,
    OGG_COMMAND_STOP = 8,
    OGG_COMMAND_SEEK = 16,
};

enum : int32_t {
    OGG_STATE_IDLE = 0,
    OGG_STATE_ONCE = 1,
    OGG_STATE_LOOPED = 2,
    OGG_STATE_ENDED = 3, // the last block has been decoded
};

// A streamed channel of a pool source, a sync-group member (no source), or a bare
// decoder on the stack (the whole-sound decoding).
struct SOggChannel {
    SOggChannel();
    // Clears the decoder and deletes the mixer buffers; the channel is off every queue.
    ~SOggChannel();
    SOggChannel(const SOggChannel&) = delete;
    SOggChannel& operator=(const SOggChannel&) = delete;

    // The PCM block and, for a channel with a source, its two mixer buffers.
    void Init(uint32_t poolSource, int32_t index);
    // Opens the sound from its bytes or its file; the reason goes to `log`, when there
    // is one, if it cannot be played.
    bool Open(CSoundAsset* what, COggWorker* log);
    // Decoder cleared, idle, no blocks.
    void Close();
    // Up to one half of PCM into the current half; with `loop` the stream wraps inside
    // the half. A read error is reported and gives -1.
    int32_t ReadHalf(COggWorker* log, bool loop);
    // The next half into the mixer buffer; the bytes given, 0 for none or an error.
    int32_t FillBuffer(COggWorker* log, uint32_t buffer, bool loop);
    void Start(COggWorker* log, bool loop, int32_t seekMs, bool paused);
    // Two halves from the decoder's position onto the emptied source, which then plays
    // or waits paused; a stream with nothing left ends instead.
    void Prime(COggWorker* log, bool loop, bool paused);
    void Service(COggWorker* log, bool loop);
    void Seek(COggWorker* log, int32_t ms);
    void Stop();
    // Starts the source with the channel's own listener mask.
    void Play();
    int32_t Format() const;

    OggVorbis_File file;
    vorbis_info* info = nullptr;
    std::unique_ptr<char[]> pcm;
    char* half[2] = {nullptr, nullptr};
    int32_t halfIndex = 0;
    uint32_t buffers[2] = {0, 0};
    uint32_t source = 0;    // 0 for a sync-group member
    int32_t channelIndex = -1;
    CSoundAsset* sound = nullptr; // the in-memory reader's sound, and what plays
    uint32_t position = 0;        // the in-memory reader's position
    int32_t state = OGG_STATE_IDLE;
    bool buffersMade = false;
    // Guarded by the owner's lock.
    uint8_t inUse = 0;
    uint8_t command = 0;
    CSoundAsset* pending = nullptr;
    uint32_t listenerMask = 1;
    float seekSeconds = 0.0f;
    // The owner's thread only.
    int32_t seekMs = 0;
    uint32_t playMask = 1; // the listener mask of the start it took
    float gain = 1.0f; // members: the gain the last block ended with
    // Read by the main thread while the owner's thread writes.
    std::atomic<int32_t> blockCount{0};
    std::atomic<float> soundGain{1.0f}; // members: the sound's gain as the last tick saw it
    std::atomic<int64_t> length{INT64_MAX};
};

// What a decode thread and a sync group share: channels, the lock over their commands,
// the error text their thread fills and the main thread logs, and the thread itself.
class COggWorker {
public:
    COggWorker();
    ~COggWorker();
    COggWorker(const COggWorker&) = delete;
    COggWorker& operator=(const COggWorker&) = delete;

    // Collects a message for the main thread (the worker's thread only).
    void ReportError(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Main thread: a pending error is logged after "(id): ", as text, and emptied.
    void FlushErrors();
    // Under the lock: each command into the snapshot and cleared, pending sounds current.
    void TakeCommands();
    // Under the lock: the channel is free again, unless a new start already waits for it.
    void Release(SOggChannel* channel);
    // The channels, snapshot and lock, without a thread.
    void Allocate(int32_t count);
    // The worker's thread, with `this` as its argument; false, logged, when it cannot start.
    bool StartThread(int32_t (*function)(CThread*), const char* name, int priority);
    // Asks the thread to end and waits for it.
    void Quit();
    // The thread record (its thread ended or never ran) and what Allocate made.
    void Free();

    char errorText[2048] = {};
    size_t errorLength = 0;
    bool errorPending = false;
    bool quit = false;
    bool created = false;
    int32_t id = -1; // printed before the errors
    std::unique_ptr<SOggChannel[]> channels;
    int32_t channelCount = 0;
    std::vector<uint8_t> snapshot;
    CMutex* lock = nullptr;
    CThread* thread = nullptr;
};

// One of the four decode threads and the channels of every fourth pool slot.
class COggThread : public COggWorker {
public:
    COggThread() = default;
    ~COggThread();
    // Channels on pool slots first, first + stride, ...; false when the last one is past
    // the pool. No thread starts.
    bool Setup(int32_t first, int32_t stride, int32_t count, const uint32_t* pool, int32_t poolSize);
    // Setup, then the thread.
    bool Create(int32_t first, int32_t stride, int32_t count, const uint32_t* pool, int32_t poolSize);
    // Quits the thread, waits for it and frees the record.
    void Stop();
    // One round of the thread: the commands taken, every open channel served. False once
    // a quit is asked.
    bool Pass();
    // Every open channel stopped and freed (the thread's last act).
    void CloseAll();

    void PlayChannel(int32_t at, CSoundAsset* sound, bool loop, float seconds, uint32_t mask);
    void SeekChannel(int32_t at, float seconds);
    void StopChannel(int32_t at);
    void SetChannelPaused(int32_t at, bool paused);
    bool InUse(int32_t at);
};

// Members decoded in lock step and summed into one mix block on a source of its own.
class COggSyncGroup : public COggWorker {
public:
    COggSyncGroup() = default;
    ~COggSyncGroup();
    // The members, mix blocks, source and buffers, without a thread.
    void Setup(int32_t groupId, int32_t capacity);
    // Setup, then the thread.
    bool Create(int32_t groupId, int32_t capacity);
    // Quits and joins the thread, logs what it left, frees everything.
    void Destroy();
    // The member's position; at capacity the refusal is logged and the count returned.
    int32_t AddSound(CSoundAsset* sound, bool loop, float seconds, uint32_t mask);
    void Start();
    void Stop();
    void Pause();
    void Resume();
    // One round of the thread. False once it must end (quit asked, or failed); `again`
    // asks for the next round at once.
    bool Pass(bool* again);
    // The source stopped and emptied, every member closed (the thread's last act).
    void Finish();
    // Main thread: each member in use gets its sound's gain for the thread to read.
    void PublishGains();
    // Main thread: the frames heard so far, from the end of what is queued.
    int64_t HeardFrames();
    bool MemberInUse(int32_t at);
    CSoundAsset* MemberSound(int32_t at);
    // Main thread: whether the thread may be reading the data of a member of the audio
    // group (a start is pending, or it decodes until it takes a stop), and whether any
    // member belongs to it at all.
    bool ReadsAudioGroup(int32_t audioGroup);
    bool HoldsAudioGroup(int32_t audioGroup);

    bool OpenMembers(int32_t count);
    void DecodeMembers(int32_t count, bool loop);
    void CloseMember(SOggChannel* member);
    void CloseMembers();
    int32_t FillSyncBuffer(SOggChannel* member, bool loop);
    void MixInto(const int16_t* samples, int32_t bytes, float gainFrom, float gainTo);
    void Refill(bool restart);

    int32_t memberCount = 0;
    int64_t decodePosition = 0;
    std::atomic<int32_t> restartCount{0};
    // Guarded by the lock.
    int64_t reportedPosition = 0; // the frame after the last one queued
    int32_t blockFrames = 0;
    bool failed = false;
    bool commandStop = false, commandStart = false, commandPause = false, commandResume = false;
    bool decoding = false; // the thread reads its members' data: from a start to the next stop
    // The main thread's.
    bool looping = false;
    bool playing = false;
    // The thread's.
    std::unique_ptr<int16_t[]> mixMemory;
    int16_t* mix[2] = {nullptr, nullptr};
    int32_t mixIndex = 0;
    int32_t decodeCount = 0;
    int32_t format = 0;
    int32_t rate = 0;
    uint32_t buffers[2] = {0, 0};
    uint32_t source = 0;
};

// The in-memory reader over the channel's sound; 0 or the decoder's error.
int Ogg_OpenInMemory(SOggChannel* channel, CSoundAsset* sound);
// A file by its UTF-8 path; failures go to `log` when one is given.
bool Ogg_OpenFile(const char* path, SOggChannel* channel, COggWorker* log);

// Every buffer taken off a stopped source.
void Ogg_UnqueueAll(uint32_t source);
// Sleeps what is left of the worker threads' period that began at `start`.
void Ogg_SleepOutPeriod(int64_t start);

// What the manager's two halves ask of each other.
int32_t Ogg_ChannelsPerThread();
bool Ogg_ChannelsUse(const CSoundAsset* sound);
bool Ogg_SyncGroupsUse(const CSoundAsset* sound);
int32_t Ogg_AddToSyncGroup(int32_t group, CSoundAsset* sound, bool loop, float seconds, uint32_t mask);
SOggChannel* Ogg_FindSyncMember(int32_t group, int32_t slot);
// The group of an id, null when there is none.
COggSyncGroup* Ogg_SyncGroup(int32_t id);
// Each tick: errors logged, gains published, failed groups destroyed.
void Ogg_TickSyncGroups();
void Ogg_DestroySyncGroups();
