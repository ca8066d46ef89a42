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

// The streamed channels: one per source of the pool, fed by decode threads. They are
// not built yet: nothing plays through them, and a play answers "not started" (-1).
class COggAudio {
public:
    static void Init(int32_t threads, int32_t sources);
    static void Shutdown();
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
};

// Read by the track position of a channel voice.
struct SOggChannelPosition {
    int32_t blockCount = 0;
    float seekSeconds = 0.0f;
    uint32_t source = 0;
};
bool Ogg_ChannelPosition(const SOggChannel* channel, SOggChannelPosition* out);
