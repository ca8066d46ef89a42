// Sound assets: the tables, the SOND, AGRP and AUDO chunks, preparing sample data,
// start-up, the source pool and its size, shut-down and the name lookups.
#include "Files/Sound/Audio_Main.h"

#include "Files/Debug/Console.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Option/Options.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sound/Audio_Group.h"
#include "Files/Sound/Audio_Ogg.h"
#include "Files/Sound/Audio_Records.h"
#include "Files/Sound/DURavoRO/AL.h"
#include "Files/Sound/Sound_Main.h"
#include "Files/Support/DataStructures.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Owns the tables of sounds, voices, emitters and mixer sources, and fills the sounds from the
// game data. The SOND chunk makes the assets, AGRP the groups, and AUDO gives each asset its
// sample data; Prepare then turns that data into a buffer or notes where the compressed bytes lie.
// Chunks are checked in full before a table changes, because later code follows their offsets
// without further tests. Lookups accept one integer whose range selects the table. Changing the
// channel count and shutting down both stop playback before sources and records are released.
AudioTable<CSoundAsset> Audio_Sounds;
// Sounds made from buffers are numbered from 100000, queues from 200000 and streams from 300000;
// Audio_GetSound subtracts the base to get the slot.
AudioTable<CSoundAsset> Audio_BufferSounds;
AudioTable<CSoundAsset> Audio_Queues;
AudioTable<CSoundAsset> Audio_Streams;
std::vector<std::optional<std::string>> Audio_SoundNames;
AudioTable<CAudioVoice> Audio_Voices;
AudioTable<CAudioEmitter> Audio_Emitters;
std::vector<std::string> Audio_RecorderNames;
std::vector<uint32_t> Audio_SourcePool;
std::unique_ptr<CAudioListener> g_AudioListener;

int32_t g_AudioChannelCount = 128;
int32_t g_MaxVoices = 127;
// Ids begin above g_VoiceIdBase, so `index >= g_VoiceIdBase` is enough to tell a voice from a
// sound.
int32_t g_NextVoiceId = g_VoiceIdBase + 1;
uint32_t g_DefaultListenerMask = 1;
int32_t g_FalloffModel = 0;


namespace {
constexpr uint32_t kSoundEntryBytes = 36; // nine 32-bit words
// Each channel brings a mixer source, a voice and a streamed channel with 32 KB of PCM.
constexpr int64_t kMostChannels = 1024;

// The file a chunk's offsets count from.
struct FileView {
    const uint8_t* base;
    uint32_t size;

    // Compares by subtraction because offset + length could wrap: 4294967290 + 10 would come out
    // as 4 and seem to fit.
    bool Has(uint32_t offset, uint32_t length) const { return base && offset <= size && length <= size - offset; }
    uint32_t U32(uint32_t offset) const { return GameFile_U32(base + offset); }
    // True for offset 0 (no text, `*text` null) or a text that ends inside the file.
    bool Text(uint32_t offset, const char** text) const
    {
        *text = nullptr;
        if (offset == 0) return true;
        // The terminating zero must lie inside the file, or reading the text as a C string would
        // run past the end.
        if (!base || offset >= size || !std::memchr(base + offset, 0, size - offset)) return false;
        *text = reinterpret_cast<const char*>(base + offset);
        return true;
    }
};

bool Damaged(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Returns false in every case, so a check can report and refuse in one statement. Messages are cut
// to 255 characters.
bool Damaged(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DebugConsole->Output("The game data file is damaged: %s\n", text);
    return false;
}

// The list of u32 offsets after a chunk's count; false when it does not fit the chunk.
bool ReadList(const char* tag, const uint8_t* body, uint32_t length, uint32_t* count)
{
    // The division avoids the overflow that 4 * count could bring. A chunk of 12 bytes has room
    // for (12 - 4) / 4 = 2 entries.
    if (length < 4 || GameFile_U32(body) > (length - 4) / 4)
        return Damaged("the %s list does not fit its chunk", tag);
    *count = GameFile_U32(body);
    return true;
}

// Does no check of its own: `i` must be below the count that ReadList accepted.
uint32_t ListAt(const uint8_t* body, uint32_t i) { return GameFile_U32(body + 4 + 4 * i); }

float FloatOf(uint32_t word)
{
    float value;
    // Copies the bits; a numeric conversion would turn the pattern into an unrelated value.
    std::memcpy(&value, &word, sizeof value);
    return value;
}

void DeleteSources()
{
    if (Audio_SourcePool.empty()) return;
    // OpenAL refuses to delete a buffer that is still attached to a source, so each source lets go
    // of its buffer first.
    for (uint32_t source : Audio_SourcePool) alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(int32_t(Audio_SourcePool.size()), Audio_SourcePool.data());
    Audio_SourcePool.clear();
}

// Emitter lists hold plain pointers to voices, so they must be emptied before the voice records
// are destroyed.
void ClearEmitterVoices()
{
    for (auto& emitter : Audio_Emitters)
        if (emitter) emitter->voices.clear();
}
} // namespace

// ---- records ----

CSoundAsset::~CSoundAsset()
{
    ReleaseBuffer();
    queueVoice = nullptr;
}

void CSoundAsset::ReleaseBuffer()
{
    // Both 0 and -1 mean no buffer. Setting -1 afterwards makes a second call harmless, as when
    // the destructor follows an unload.
    if (mixerBuffer > 0 && alIsBuffer(uint32_t(mixerBuffer))) {
        uint32_t name = uint32_t(mixerBuffer);
        alDeleteBuffers(1, &name);
    }
    mixerBuffer = -1;
}

// Reads an entry of nine 32-bit words and sets the run-time fields to their starting values. The
// entry must already have passed Audio_CheckSondChunk, since nothing is tested here.
void CSoundAsset::LoadFromChunk(const uint8_t* entry, const char* name)
{
    auto word = [entry](int i) { return GameFile_U32(entry + 4 * i); };
    fileName = name ? std::optional<std::string>(name) : std::nullopt;
    gain = FloatOf(word(5));
    pitch = 1.0f;
    audoIndex = word(8);
    rampStartGain = rampTargetGain = 0.0f;
    rampStartTime = rampEndTime = 0;
    sampleData = nullptr;
    mixerBuffer = 0;
    // A negative length means not known yet; Audio_SoundLength works it out when asked.
    length = -1.0f;
    frequency = 0;
    frameCount = 0;
    channels = 1;
    startPosition = 0.0f;
    group = int32_t(word(7));
    const int32_t kind = int32_t(word(1));
    // Kinds 1 to 100 are streamed, and through the next line also compressed. Kind 102 is
    // compressed only, 103 is decompressed at load, and any other value, such as 0 or 101, is
    // plain wave data.
    streamed = kind == 100 || (kind < 100 && kind > 0);
    compressed = streamed || kind == 102;
    decompressOnLoad = kind == 103;
    compressedData = nullptr;
    compressedLength = 0;
    resolvedPath.reset();
}

// Runs on a group's loader thread for loaded groups and through Audio_PrepareDefaultGroup for
// group 0. A sound without sample data or of another group is left untouched.
void CSoundAsset::Prepare(int32_t forGroup)
{
    if (g_AudioDisabled || !sampleData) return;
    if (g_AudioGroups.HasGroups()) {
        if (group != forGroup) return;
    } else {
        group = 0;
    }
    if (streamed) {
        resolvedPath.reset(); // found again at the next play
        return;
    }
    // The data begins with its own 32-bit size, and the sound's bytes follow 4 bytes later.
    // Audio_CheckAudoChunk has verified that both lie inside the file.
    const uint32_t size = GameFile_U32(sampleData);
    const uint8_t* bytes = sampleData + 4;
    if (decompressOnLoad) {
        // Set before DecompressOgg, which is handed nothing but the asset.
        compressedData = bytes;
        compressedLength = size;
        mixerBuffer = int32_t(DecompressOgg(this));
        alBufferOwnsData(uint32_t(mixerBuffer));
    } else if (compressed) {
        compressedData = bytes;
        compressedLength = size;
    } else {
        // The buffer points into the loaded file; nothing is copied.
        uint32_t name = alCreateBufferFromWave(bytes, size);
        // On failure mixerBuffer keeps its former value, so the sound stays without a buffer.
        if (alGetError() == AL_NO_ERROR && name != 0) mixerBuffer = int32_t(name);
    }
}

// ---- chunks ----

bool Audio_CheckSondChunk(const uint8_t* body, uint32_t length, const uint8_t* base, uint32_t size, uint32_t* count)
{
    const FileView file{base, size};
    if (!ReadList("SOND", body, length, count)) return false;
    for (uint32_t i = 0; i < *count; i++) {
        uint32_t at = ListAt(body, i);
        // An offset of 0 marks an unused slot. It is valid and keeps its number, so the sounds
        // after it are not renumbered.
        if (at == 0) continue;
        const char* text = nullptr;
        // Once these 36 bytes are known to fit, the words read at `at + 8` and `at + 12` below are
        // inside the file too and the sums cannot wrap.
        if (!file.Has(at, kSoundEntryBytes)) return Damaged("sound %u lies outside the file", i);
        if (!file.Text(file.U32(at), &text)) return Damaged("the name of sound %u lies outside the file", i);
        if (!file.Text(file.U32(at + 8), &text))
            return Damaged("the extension of sound %u lies outside the file", i);
        if (!file.Text(file.U32(at + 12), &text))
            return Damaged("the file name of sound %u lies outside the file", i);
    }
    return true;
}

bool Audio_CheckAudoChunk(const uint8_t* body, uint32_t length, const uint8_t* base, uint32_t size, uint32_t* count)
{
    const FileView file{base, size};
    if (!ReadList("AUDO", body, length, count)) return false;
    for (uint32_t i = 0; i < *count; i++) {
        uint32_t at = ListAt(body, i);
        // The order matters: the size word may be read only after its own 4 bytes are known to lie
        // inside the file.
        if (at != 0 && (!file.Has(at, 4) || !file.Has(at + 4, file.U32(at))))
            return Damaged("audio data %u lies outside the file", i);
    }
    return true;
}

uint32_t Audio_ChunkEntry(const uint8_t* body, uint32_t i) { return ListAt(body, i); }

bool Audio_Load(const uint8_t* body, uint32_t length, const uint8_t* base, uint32_t size)
{
    StartupConsole->Output("Audio_Load()\n");
    const FileView file{base, size};
    uint32_t count = 0;
    // Every entry is checked before the tables change, so a refused chunk leaves none half-read.
    if (!Audio_CheckSondChunk(body, length, base, size, &count)) return false;
    Audio_Sounds.clear();
    Audio_SoundNames.clear();
    Audio_Sounds.resize(count);
    Audio_SoundNames.resize(count);
    for (uint32_t i = 0; i < count; i++) {
        uint32_t at = ListAt(body, i);
        if (at == 0) continue;
        const char* name = nullptr;
        const char* fileName = nullptr;
        // The results are not tested because Audio_CheckSondChunk has already accepted these same
        // offsets.
        file.Text(file.U32(at), &name);
        file.Text(file.U32(at + 12), &fileName);
        auto sound = std::make_unique<CSoundAsset>();
        sound->LoadFromChunk(base + at, fileName);
        Audio_Sounds[i] = std::move(sound);
        // An entry without a name gets an empty string, while an unused slot keeps no name at all;
        // Audio_GetSoundNameAt returns null for the latter.
        Audio_SoundNames[i] = std::string(name ? name : "");
    }
    return true;
}

bool AudioGroup_Load(const uint8_t* body, uint32_t length, const uint8_t* base, uint32_t size)
{
    StartupConsole->Output("AudioGroup_Load()\n");
    const FileView file{base, size};
    uint32_t count = 0;
    if (!ReadList("AGRP", body, length, &count)) return false;
    // Names are collected and checked before the old groups are destroyed, so a damaged chunk
    // leaves them in place.
    std::vector<const char*> names(count, nullptr);
    for (uint32_t i = 0; i < count; i++) {
        uint32_t at = ListAt(body, i);
        if (at == 0) continue;
        if (!file.Has(at, 4) || !file.Text(file.U32(at), &names[i]))
            return Damaged("the name of audio group %u lies outside the file", i);
    }
    g_AudioGroups.Destroy();
    // With no groups HasGroups stays false, and Audio_WAVs and Prepare then treat every sound as
    // part of group 0.
    if (count == 0) return true;
    g_AudioGroups.Create(int32_t(count));
    for (uint32_t i = 0; i < count; i++) g_AudioGroups.GetGroup(int32_t(i))->SetName(names[i]);
    return true;
}

bool Audio_WAVs(const uint8_t* body, uint32_t length, const uint8_t* base, uint32_t size, int32_t group)
{
    StartupConsole->Output("Audio_WAVs()\n");
    uint32_t count = 0;
    if (!Audio_CheckAudoChunk(body, length, base, size, &count)) return false;
    const bool groups = g_AudioGroups.HasGroups();
    for (auto& sound : Audio_Sounds) {
        if (!sound) continue;
        if (!groups) sound->group = 0;
        // Each call touches only the sounds of one group, so loading a group file does not disturb
        // those that point into other data.
        if (sound->group != group) continue;
        // An index past the table has no data, as an entry of 0 has none.
        uint32_t at = sound->audoIndex < count ? ListAt(body, sound->audoIndex) : 0;
        // Nothing is copied: the pointer leads to the size word inside `base`, which must stay in
        // memory as long as the sound may be prepared or played.
        sound->sampleData = at ? base + at : nullptr;
    }
    return true;
}

// The legacy sound table takes SOND and AUDO under the old audio system. The audio
// groups exist only with the new system.
bool Audio_ReadSondChunk(const uint8_t* body, uint32_t length)
{
    if (!g_Options.newAudio) return Sound_Init(body, length, GameFile_Base, GameFile_Size);
    return Audio_Load(body, length, GameFile_Base, GameFile_Size);
}
bool Audio_ReadAgrpChunk(const uint8_t* body, uint32_t length)
{
    return !g_Options.newAudio || AudioGroup_Load(body, length, GameFile_Base, GameFile_Size);
}
bool Audio_ReadAudoChunk(const uint8_t* body, uint32_t length)
{
    if (!g_Options.newAudio) return Wave_Init(body, length, GameFile_Base, GameFile_Size);
    // The main game file supplies group 0; other groups get their data through
    // CAudioGroupManager::Load.
    return Audio_WAVs(body, length, GameFile_Base, GameFile_Size, 0);
}

// ---- start-up and shut-down ----

void Audio_Init()
{
    if (g_AudioDisabled) {
        // Turning the option off as well lets later code that tests only newAudio skip its work.
        g_Options.newAudio = false;
        return;
    }
    if (!g_Options.newAudio) return;
    if (!g_AudioListener) g_AudioListener = std::make_unique<CAudioListener>();
    // With the starting value of 127 this makes 128 sources.
    Audio_CreateSources(g_MaxVoices + 1);
    alDistanceModel(AL_INVERSE_DISTANCE);
    CAudioListener& listener = *g_AudioListener;
    // The listener looks along positive z with positive y as up, and the record is set to match
    // what OpenAL is told below.
    const float orientation[6] = {0, 0, 1, 0, 1, 0};
    for (int i = 0; i < 3; i++) {
        listener.position[i] = 0;
        listener.at[i] = orientation[i];
        listener.up[i] = orientation[3 + i];
    }
    alListener3f(AL_POSITION, 0, 0, 0);
    alListenerfv(AL_ORIENTATION, orientation);
    Audio_CheckError("Audio_Init");
}

void Audio_PrepareDefaultGroup()
{
    if (g_AudioDisabled || !g_Options.newAudio) return;
    // The SOND, AGRP and AUDO chunks must have been read by now: the lists are built from each
    // sound's group, and Prepare skips sounds that have no data.
    g_AudioGroups.AssignSounds();
    for (auto& sound : Audio_Sounds)
        if (sound) sound->Prepare(0);
}

void Audio_CreateSources(int32_t count)
{
    g_AudioChannelCount = count;
    Audio_SourcePool.assign(size_t(count > 0 ? count : 0), 0);
    alGenSources(count, Audio_SourcePool.data());
    if (int32_t error = alGetError()) DebugConsole->Output("Error creating audio sources %d\n", error);
    // The streaming side gets the same channel count as the source pool, so the two must be
    // created and torn down together.
    COggAudio::Init(4, count);
    g_MaxVoices = count;
    Audio_CheckError("Audio_CreateSources");
}

void Audio_SetChannelCount(int32_t count)
{
    if (!g_Options.newAudio) return;
    // Held in 64 bits so that the addition below cannot overflow for a count near the 32-bit
    // limit.
    int64_t c = count < 2 ? 2 : count;
    c += c % 4;
    // Refused before anything is stopped, so the present channels keep playing.
    if (c > kMostChannels) {
        DebugConsole->Output("audio_channel_num: %d channels refused, the most is %d\n", count, int32_t(kMostChannels));
        return;
    }
    if (c == g_AudioChannelCount) return;
    DebugConsole->Output("Audio setting channel count to %d\n", int32_t(c));
    // From here the order is fixed: playback and streaming end, then the sources go, then the
    // emitters' pointers to voices, then the voices. Voice ids handed out earlier find nothing
    // afterwards.
    Audio_StopAll(true);
    COggAudio::Shutdown();
    DeleteSources();
    // A voice whose channel stop is still pending is in its emitter's list; the records go.
    ClearEmitterVoices();
    Audio_Voices.clear();
    Audio_CreateSources(int32_t(c));
}

void Audio_Quit()
{
    // Recorders start under either system; their threads must not outlive the run.
    Audio_StopAllRecorders();
    if (!g_Options.newAudio) return;
    Audio_StopAll(true);
    COggAudio::Shutdown();
    // Destroying the groups waits for their loader threads, which walk Audio_Sounds, so it has to
    // come before that table is cleared.
    g_AudioGroups.Destroy();
    ClearEmitterVoices();
    // Sources release their buffers here, so that the sounds' destructors can delete those buffers
    // afterwards.
    DeleteSources();
    Audio_Sounds.clear();
    Audio_Voices.clear();
    Audio_SoundNames.clear();
    Audio_FreeBufferSoundsAndQueues();
    Audio_Streams.clear();
}

void Audio_PostSystemStatus()
{
    int32_t map = DS_MapCreateWithEntries(2, "event_type", 0.0, "audio_system_status", "status", 0.0, "available");
    Async_PostEvent(map, ASYNC_EVENT_SYSTEM);
}

// ---- lookups ----

CSoundAsset* Audio_GetSound(int32_t index)
{
    // Gives null both outside the table and for an empty slot, so callers need a single test.
    auto slot = [](const AudioTable<CSoundAsset>& table, int64_t i) {
        return i >= 0 && i < int64_t(table.size()) ? table[size_t(i)].get() : nullptr;
    };
    if (index >= 0 && size_t(index) <= Audio_Sounds.size()) return slot(Audio_Sounds, index);
    // Index 100005, for example, is slot 5 of Audio_BufferSounds.
    if (index >= 100000 && index - 100000 < int64_t(Audio_BufferSounds.size()))
        return slot(Audio_BufferSounds, index - 100000);
    if (index >= 200000 && index - 200000 < int64_t(Audio_Queues.size())) return slot(Audio_Queues, index - 200000);
    if (index >= 300000 && index - 300000 < int64_t(Audio_Streams.size())) {
        CSoundAsset* stream = slot(Audio_Streams, index - 300000);
        // A destroyed stream may still occupy its slot and is reported as missing.
        return stream && !stream->destroyed ? stream : nullptr;
    }
    return nullptr;
}

bool Audio_SoundExists(int32_t index)
{
    if (g_AudioDisabled) return false;
    if (index >= g_VoiceIdBase) {
        CAudioVoice* voice = Audio_FindVoiceById(index);
        // A voice id counts as existing only while the voice is playing.
        if (voice && Audio_VoiceIsPlaying(voice)) return true;
    }
    if (index >= 300000 && index < g_VoiceIdBase) return true;
    if (index >= 200000 && index <= 299999) return true;
    return index >= 0 && size_t(index) < Audio_Sounds.size() && Audio_Sounds[size_t(index)];
}

int32_t Audio_FindSoundByName(const char* name)
{
    int32_t found = -1;
    if (!name) return found;
    for (size_t i = 0; i < Audio_SoundNames.size(); i++)
        if (Audio_SoundNames[i] && *Audio_SoundNames[i] == name) found = int32_t(i);
    return found;
}

const char* Audio_GetName(int32_t index)
{
    static const char kUndefined[] = "<undefined>";
    if (!g_Options.newAudio) return kUndefined;
    if (index >= g_VoiceIdBase) {
        CAudioVoice* voice = Audio_FindVoiceById(index);
        // A voice id answers with the name of the sound it plays. Buffer sounds, queues and
        // streams lie outside Audio_Sounds and come out as "<undefined>".
        index = voice ? voice->sound : -1;
    }
    if (index >= 0 && size_t(index) < Audio_Sounds.size()) return Audio_GetSoundNameAt(index);
    return kUndefined;
}

// Counts slots, unused ones included, so it is the upper bound for Audio_GetSoundNameAt and not
// the number of sounds present.
int32_t Audio_GetSoundCount() { return int32_t(Audio_SoundNames.size()); }

// The index must be from 0 to Audio_GetSoundCount() - 1, as it is not checked. The text belongs to
// the table and is gone once the table is cleared.
const char* Audio_GetSoundNameAt(int32_t index)
{
    const std::optional<std::string>& name = Audio_SoundNames[size_t(index)];
    return name ? name->c_str() : nullptr;
}

bool Audio_IsStreamIndex(int32_t index) { return index >= 300000 && index < g_VoiceIdBase; }

int32_t Audio_IsNewSystem() { return g_Options.newAudio ? 1 : 0; }

int32_t Audio_CheckError(const char* label)
{
    // Reading the error also clears it, so a caller that needs the code must use the return value
    // and not ask OpenAL again.
    int32_t error = alGetError();
    if (error == AL_NO_ERROR) return error;
    if (label) DebugConsole->Output("OpenAL error: %d (%s)\n", error, label);
    else DebugConsole->Output("OpenAL error: %d\n", error);
    return error;
}

int32_t Audio_RefreshRecorderNames()
{
    Audio_RecorderNames.clear();
    const char* list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    int32_t count = 0;
    // The device list is a run of zero-terminated names closed by an empty one, so each step moves
    // past a name and its zero. A null list gives 0 names.
    for (const char* name = list; name && *name; name += std::strlen(name) + 1, count++)
        Audio_RecorderNames.emplace_back(name);
    return count;
}

bool Audio_VoiceSlotInUse(int32_t slot)
{
    return slot >= 0 && size_t(slot) < Audio_Voices.size() && Audio_Voices[size_t(slot)] &&
           Audio_Voices[size_t(slot)]->active;
}

bool Audio_IsOff() { return g_AudioDisabled || !g_Options.newAudio; }

int32_t Audio_SourceState(uint32_t source)
{
    // If the query fails, 0 is returned, which is none of OpenAL's source states.
    int32_t state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}
