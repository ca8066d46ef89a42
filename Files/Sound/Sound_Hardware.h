// The legacy sound back end: hardware sounds (one mixer buffer played in turn on four
// sources), the slot table that the legacy sound records refer to, the master and music
// volumes with their per-frame fades, and music files handed to the MP3 player. Shared
// by the legacy sound table, its builtins and their tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CStream;

// A sound loaded into the mixer; up to four plays of it sound at once.
struct HardwareSound {
    uint32_t buffer = 0;
    uint32_t sources[4] = {};
    int32_t nextSource = 0; // the source the next play takes
    float volume = 1.0f;
    float fadeStep = 0.0f;  // added to the volume once per frame while a fade runs
    int32_t fadeStepsLeft = 0;
    // The file bytes the buffer points into, for a sound loaded from a file: they stay
    // while the buffer does, whatever becomes of the record that read them.
    std::shared_ptr<const CStream> file;
};

struct SoundSlot {
    bool inUse = false;
    int32_t kind = 0; // 1: music, whose volume changes go to the music volume
    std::unique_ptr<HardwareSound> sound;
};

class SoundHardware {
public:
    void Init();
    void Quit();
    // A sound over a RIFF WAVE image, its buffer named `name`; null when the mixer refuses it.
    std::unique_ptr<HardwareSound> Load(const void* data, uint32_t length, const char* name);
    void Play(HardwareSound* sound, bool loop);
    void Stop(HardwareSound* sound);
    bool Playing(const HardwareSound* sound);
    // A fade over `milliseconds` in whole frames (at least one) from the current volume.
    void SetVolume(HardwareSound* sound, float volume, int32_t milliseconds);
    void SetMusicVolume(float volume, int32_t milliseconds);
    // Sources already playing keep their gain until a fade step or a new play.
    void SetMasterVolume(float volume) { masterVolume = volume; }
    void PlayMP3(const char* name, bool loop);
    // Plays the MP3 file of the same name in place of the MIDI file.
    void PlayMIDI(const char* name, bool loop);
    void StopMusic();
    bool PlayingMP3();
    void Tick();

    float masterVolume = 1.0f;
    // The music file last started, the volume the MP3 player is given and its fade.
    std::string musicFile;
    float musicVolume = 1.0f;
    float musicFadeStep = 0.0f;
    int32_t musicFadeStepsLeft = 0;
};

// ---- the slot table ----

// At shut-down, after Sound_End: the back end's object with its volumes and music state,
// and the slot table with its sounds (the mixer context they were made in is closed).
void Sound_FreeHardware();
// The first slot not in use, else a new one; kind 3 is stored as 1.
int32_t Sound_AllocSlot(int32_t kind);
// A slot whose sound is the whole content of a sound file, whatever the kind.
int32_t Sound_CreateSlotFromStream(const std::shared_ptr<const CStream>& stream, int32_t kind, const char* name);
// A slot whose sound is an AUDO entry (a 32-bit length, then a WAVE image); music slots
// and a null entry get no sound.
int32_t Sound_CreateSlotFromWave(const uint8_t* wave, int32_t kind, const char* name);
// `name` is the record's file name: one ending in ".mp3", ".mid" or ".midi" is music
// played from its file, everything else plays through the slot.
void Sound_Play(const char* name, int32_t slot, bool loop);
void Sound_Stop(const char* name, int32_t slot);
bool Sound_IsPlaying(const char* name, int32_t slot);
void Sound_SetVolume(int32_t slot, double volume, int32_t milliseconds);
// Stops every slot's sound and the music.
void Sound_StopAll();
// Sources already playing keep their gain until a fade step or a new play.
void Sound_SetMasterVolume(float volume);
void Sound_FreeSlot(int32_t slot);
void Sound_SetEffect(int32_t slot, int32_t effects);
void Sound_SetPan(int32_t slot, double pan);
// The volume the MP3 player is given.
float Sound_GetMusicVolume();
// Null outside the table.
const SoundSlot* Sound_GetSlot(int32_t slot);
int32_t Sound_GetSlotCount();
