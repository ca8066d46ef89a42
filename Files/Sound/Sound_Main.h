// The calls start-up, the frame and the end make into audio (the mixer's default
// context, the per-frame tick), and the legacy sound table: one CSound record per sound
// index, read from the SOND and AUDO chunks under the old audio system or added from
// sound files by scripts, each made playable through a slot of the legacy back end.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CStream;

// ---- start-up, the frame and the end ----

// The prepare step's sound part: opens the default context, empties the slot table,
// then Audio_Init.
void Sound_InitHardware();
// Makes the slots of the preloaded records.
bool Sound_Prepare();
// Once per frame, after the frame's wait: the legacy fades, then Audio_Tick.
void Sound_Tick();
// After input has ended: the front end quits and the default context closes.
bool Sound_End();

// ---- the legacy sound table ----

class CSound {
public:
    CSound() = default;
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Empty: kind -1, volume 1, preload on, no texts, no data, no slot; the wave stays.
    void Reset();
    // The nine words of a SOND entry; its texts count from `base`.
    void LoadFromChunk(const uint8_t* entry, const uint8_t* base);
    // False (the record stays empty) when the file is refused or in neither folder.
    bool LoadFromFile(const char* fileName, int32_t kind, bool preload);
    void Prepare();
    void CreateHardware();
    // The slot, made (and its sound loaded) when the record has none; -1 when none can be.
    int32_t GetSoundId();
    // Lets go of the slot; the next use makes a new one and loads the sound again.
    void Discard();
    void Restore();
    // The legacy sound on the record's slot: played or looped at the record's volume,
    // stopped, or asked whether it plays.
    void Play(bool loop);
    void Stop();
    bool IsPlaying();

    int32_t kind = -1; // 0, 2: effects; 1: music; 3: music without samples; -1: empty
    std::optional<std::string> extension; // with its dot
    std::optional<std::string> fileName;  // without folders; decides the music routing
    std::shared_ptr<CStream> data;        // the whole sound file, for records made from files
    bool preload = true;
    int32_t effects = 0;
    double volume = 1.0;
    double pan = 0.0;
    int32_t hardwareSlot = -1;
    const uint8_t* wave = nullptr;        // the AUDO entry in the loaded file: length, WAVE image
    uint32_t waveIndex = 0;
};

// Before the data file is read.
void Sound_ClearAll();
// SOND and AUDO under the old audio system; every offset counts from `base`, the start
// of the `size`-byte file. False, with the reason logged, for a chunk that does not fit.
bool Sound_Init(const uint8_t* body, uint32_t length, const uint8_t* base, uint32_t size);
bool Wave_Init(const uint8_t* body, uint32_t length, const uint8_t* base, uint32_t size);
// The new index, named after the whole file-name argument; -1 when the file cannot be
// read, which still leaves the index behind with an empty record.
int32_t Sound_Add(const char* fileName, int32_t kind, bool preload);
// A new record from the file in the index's place; the name stays.
bool Sound_Replace(int32_t index, const char* fileName, int32_t kind, bool preload);
// The record and its name go; the index stays, empty.
bool Sound_Delete(int32_t index);
CSound* Sound_Get(int32_t index);
bool Sound_Exists(int32_t index);
// The first index of that exact name, -1 when none.
int32_t Sound_Find(const char* name);
// "<undefined>" for an index without a record.
const char* Sound_GetName(int32_t index);
int32_t Sound_GetCount();
// At shut-down, after Sound_End: the records and the back end's slots go.
void Sound_Free();
