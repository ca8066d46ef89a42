// Ogg Vorbis sounds: decoding a whole in-memory sound into one mixer buffer, reading a
// sound's length and format, and the playback manager of the streamed channels.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CSoundAsset;
class CAudioVoice;
struct SOggChannel;

// Decoded sizes above this are refused: the mixer takes 32-bit sizes, and a damaged
// length must not allocate without bound.
constexpr int64_t OGG_MAX_DECODED_BYTES = int64_t(256) << 20;

// The mixer buffer holding the whole sound as 16-bit PCM (it owns nothing yet: the
// caller marks it as owning its data), or 0 when nothing was made.
uint32_t DecompressOgg(CSoundAsset* sound);
// Fills the sound's length, frequency, channels and frame count; unchanged on failure.
void Ogg_ReadSoundInfo(CSoundAsset* sound);
// A streamed sound's file found in the program folder, once; false while it is not there.
bool Ogg_ResolveStreamedFile(CSoundAsset* sound);

// The Ogg playback manager: a streamed channel for every source of the pool, fed by
// four decode threads, and the sync groups, each with a thread of its own. The main
// thread only leaves commands; the voices whose channel ended finish at the next tick.
class COggAudio {
public:
    static void Init(int32_t threads, int32_t sources);
    // Every thread stopped and waited for, every sync group destroyed.
    static void Shutdown();
    // The channel's position in its thread, or the member's position in the sync group;
    // -1 when nothing can start.
    static int32_t PlaySound(int32_t channel, CSoundAsset* sound, bool loop, float position, uint32_t listenerMask,
                             int32_t syncGroup);
    static void PauseChannel(int32_t slot);
    static void ResumeChannel(int32_t slot);
    static void SeekChannel(int32_t slot, float seconds);
    static void StopChannel(int32_t slot);
    static SOggChannel* FindChannel(int32_t slot, int32_t syncGroup);
    // Resolves a streamed sound's file, then Ogg_ReadSoundInfo.
    static void ReadSoundInfo(CSoundAsset* sound);
    static void Tick(std::vector<std::unique_ptr<CAudioVoice>>& voices);

    // -1 when there are no channels to size a group by.
    static int32_t CreateSyncGroup(bool looping);
    static void DestroySyncGroup(int32_t id);
    static void StartSyncGroup(int32_t id);
    static void StopSyncGroup(int32_t id);
    static void PauseSyncGroup(int32_t id);
    static void ResumeSyncGroup(int32_t id);
    static bool SyncGroupIsPlaying(int32_t id);
    // Whether a sync group's thread may be reading a sound of the audio group, whose data
    // must then stay; and the stop of every sync group holding one.
    static bool SyncGroupsRead(int32_t audioGroup);
    static void StopSyncGroupsOf(int32_t audioGroup);
    // Seconds heard, -1 for an id that names no group.
    static float GetSyncGroupTrackPos(int32_t id);
    static void SetDebugSyncGroup(int32_t id);
    static void DrawSyncDebug();
};

// Read by the track position of a channel voice.
struct SOggChannelPosition {
    int32_t blockCount = 0;
    float seekSeconds = 0.0f;
    uint32_t source = 0;
};
bool Ogg_ChannelPosition(const SOggChannel* channel, SOggChannelPosition* out);
