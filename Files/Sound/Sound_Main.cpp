// The legacy sound table: records by sound index with a parallel table of names, read
// from SOND and AUDO under the old audio system, changed by sound_add, sound_replace and
// sound_delete, and made playable through the back end's slots at start (preloaded
// records) or at first use.
#include "Files/Sound/Sound_Main.h"

#include "Files/Debug/Console.h"
#include "Files/IO/Win32/FileSystem.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound_Hardware.h"
#include "Files/Support/Stream.h"

#include <cstring>
#include <vector>

namespace {

// Keeps the legacy sound records and gives them back-end slots when they are needed. Sound_Init
// fills records and names from one chunk, Wave_Init then resolves each record's wave index to its
// data, and Sound_Prepare makes slots for the preloaded ones, so they run in that order. Other
// records try for a slot in GetSoundId, at their first play, stop or query. Records loaded from a
// file hold their own bytes instead. Records and names share one index, and a deletion leaves a
// gap, so later indices stay valid.
std::vector<std::unique_ptr<CSound>> g_records;
std::vector<std::optional<std::string>> g_names;
int32_t g_count = 0;

std::optional<std::string> TextAt(const uint8_t* base, uint32_t offset)
{
    // Offset 0 stands for no text, which stays distinct from an empty string.
    if (offset == 0) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(base + offset));
}

float FloatOf(uint32_t word)
{
    float value;
    // Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.0.
    std::memcpy(&value, &word, sizeof value);
    return value;
}

// A name with a ".." part could climb out of the folder it is looked up in.
bool ClimbsOut(const char* name)
{
    for (const char* part = name; *part;) {
        // Both slashes separate parts, and only a whole part of two dots counts: "a/../b" is
        // refused, "a..b" passes.
        const size_t length = std::strcspn(part, "/\\");
        if (length == 2 && part[0] == '.' && part[1] == '.') return true;
        part += length;
        if (*part) part++;
    }
    return false;
}

} // namespace

// ---- records ----

void CSound::Reset()
{
    extension.reset();
    fileName.reset();
    data.reset();
    // With this kind and no extension CreateHardware makes no slot, so a record whose load failed
    // stays silent.
    kind = -1;
    volume = 1.0;
    effects = 0;
    pan = 0.0;
    preload = true;
    if (hardwareSlot >= 0) {
        Sound_FreeSlot(hardwareSlot);
        hardwareSlot = -1;
    }
}

void CSound::LoadFromChunk(const uint8_t* entry, const uint8_t* base)
{
    // Fields are 4-byte words, so word(3) is at byte 12. Word 0 is the record's name, which
    // Sound_Init reads into the parallel table.
    auto word = [entry](int i) { return GameFile_U32(entry + 4 * i); };
    Reset();
    kind = int32_t(word(1));
    extension = TextAt(base, word(2));
    fileName = TextAt(base, word(3));
    effects = int32_t(word(4));
    volume = FloatOf(word(5));
    pan = FloatOf(word(6));
    preload = word(7) != 0;
    waveIndex = word(8);
}

bool CSound::LoadFromFile(const char* name, int32_t newKind, bool newPreload)
{
    // Comes before the checks, so a refused or unreadable file leaves an empty record.
    Reset();
    // Only the save area and the program folder are looked in, and nothing above them.
    if (!name || !*name || ClimbsOut(name)) return false;
    if (!File_ExistsInSaveArea(name) && !File_ExistsInBundle(name)) return false;
    auto stream = std::make_shared<CStream>();
    if (!stream->LoadFromFile(name, 0)) return false;
    extension = File_GetExtension(name);
    fileName = File_GetName(name);
    data = std::move(stream);
    kind = newKind;
    preload = newPreload;
    // The slot is made at once here, while records from the chunk wait for Sound_Prepare.
    if (preload) CreateHardware();
    return true;
}

void CSound::Prepare()
{
    if (preload) CreateHardware();
}

void CSound::CreateHardware()
{
    const char* name = fileName ? fileName->c_str() : nullptr;
    // Music of a file plays through the MP3 player; its slot has no sound.
    if (kind != 0 && extension && extension->compare(0, 4, ".mp3") == 0) {
        // Returning here skips the volume below; CSound::Play sets it when the music starts.
        hardwareSlot = Sound_CreateSlotFromWave(nullptr, kind, name);
        return;
    }
    if (kind >= 0 && kind != 3) {
        // Without bytes the record keeps slot -1, and the next GetSoundId tries again.
        if (!wave && !data) return;
        hardwareSlot = wave ? Sound_CreateSlotFromWave(wave, kind, name) : Sound_CreateSlotFromStream(data, kind, name);
    }
    if (kind == 3) hardwareSlot = Sound_CreateSlotFromWave(nullptr, 3, name);
    // A negative kind gets here with no slot made.
    if (hardwareSlot < 0) return;
    if (effects > 0) Sound_SetEffect(hardwareSlot, effects);
    // The record's volume is reached at the next frame.
    Sound_SetVolume(hardwareSlot, volume, 0);
    Sound_SetPan(hardwareSlot, pan);
}

int32_t CSound::GetSoundId()
{
    // May still return -1 for a record without data. The back end finds no sound for that slot,
    // but a music file is played by its name all the same.
    if (hardwareSlot < 0) CreateHardware();
    return hardwareSlot;
}

void CSound::Discard()
{
    if (hardwareSlot < 0) return;
    Sound_FreeSlot(hardwareSlot);
    // The wave or file bytes stay with the record, so its next use builds a new slot from them.
    hardwareSlot = -1;
}

void CSound::Restore() { GetSoundId(); }

namespace {
const char* FileNameOf(const CSound* record) { return record->fileName ? record->fileName->c_str() : nullptr; }
} // namespace

void CSound::Play(bool loop)
{
    Sound_Play(FileNameOf(this), GetSoundId(), loop);
    // Back to the record's volume at the next frame, ending any fade.
    Sound_SetVolume(GetSoundId(), volume, 1);
}

void CSound::Stop() { Sound_Stop(FileNameOf(this), GetSoundId()); }

// Even a query makes the slot when the record has none yet.
bool CSound::IsPlaying() { return Sound_IsPlaying(FileNameOf(this), GetSoundId()); }

// ---- the table ----

void Sound_ClearAll()
{
    g_records.clear();
    g_names.clear();
    g_count = 0;
}

bool Sound_Init(const uint8_t* body, uint32_t length, const uint8_t* base, uint32_t size)
{
    DebugConsole->Output("Sound_Init()\n");
    uint32_t count = 0;
    // A refused chunk leaves the table as it was.
    if (!Audio_CheckSondChunk(body, length, base, size, &count)) return false;
    g_count = int32_t(count);
    g_records.resize(count);
    g_names.resize(count);
    for (uint32_t i = 0; i < count; i++) {
        const uint32_t at = Audio_ChunkEntry(body, i);
        g_records[i].reset();
        g_names[i].reset();
        // A zero entry keeps its index with no record, so the indices after it still match the
        // chunk.
        if (at == 0) continue;
        g_records[i] = std::make_unique<CSound>();
        g_records[i]->LoadFromChunk(base + at, base);
        g_names[i] = TextAt(base, GameFile_U32(base + at));
    }
    return true;
}

bool Wave_Init(const uint8_t* body, uint32_t length, const uint8_t* base, uint32_t size)
{
    DebugConsole->Output("Wave_Init()\n");
    uint32_t count = 0;
    if (!Audio_CheckAudoChunk(body, length, base, size, &count)) return false;
    for (auto& record : g_records) {
        if (!record) continue;
        // An index past the list has no data, as an entry of 0 has none.
        const uint32_t at = record->waveIndex < count ? Audio_ChunkEntry(body, record->waveIndex) : 0;
        // Points into the file image without copying, so `base` must stay in memory while the
        // records can make sounds.
        record->wave = at ? base + at : nullptr;
    }
    return true;
}

bool Sound_Prepare()
{
    for (auto& record : g_records)
        if (record) record->Prepare();
    return true;
}

int32_t Sound_Add(const char* fileName, int32_t kind, bool preload)
{
    // The index is used up even when the load fails: with 5 entries a failed add returns -1, and
    // the next one gets 6.
    const int32_t index = g_count++;
    g_names.resize(size_t(g_count));
    g_records.resize(size_t(g_count));
    g_names[size_t(index)] = std::string(fileName ? fileName : "");
    g_records[size_t(index)] = std::make_unique<CSound>();
    return g_records[size_t(index)]->LoadFromFile(fileName, kind, preload) ? index : -1;
}

bool Sound_Replace(int32_t index, const char* fileName, int32_t kind, bool preload)
{
    if (index < 0 || index >= g_count || size_t(index) >= g_records.size()) return false;
    // The old record goes before the new file is tried, so a failure does not bring it back. The
    // entry in g_names is not changed.
    g_records[size_t(index)] = std::make_unique<CSound>();
    return g_records[size_t(index)]->LoadFromFile(fileName, kind, preload);
}

bool Sound_Delete(int32_t index)
{
    // An index already deleted has no record, so a second delete returns false.
    if (!Sound_Get(index)) return false;
    g_records[size_t(index)].reset();
    g_names[size_t(index)].reset();
    return true;
}

CSound* Sound_Get(int32_t index)
{
    // Sound_Free empties the records but leaves g_count, so the index is tested against both.
    if (index < 0 || index >= g_count || size_t(index) >= g_records.size()) return nullptr;
    return g_records[size_t(index)].get();
}

bool Sound_Exists(int32_t index) { return Sound_Get(index) != nullptr; }

int32_t Sound_Find(const char* name)
{
    if (!name) return -1;
    // With duplicate names the lowest index wins; deleted entries are passed over.
    for (size_t i = 0; i < g_records.size(); i++)
        if (g_records[i] && g_names[i] && *g_names[i] == name) return int32_t(i);
    return -1;
}

const char* Sound_GetName(int32_t index)
{
    const CSound* record = Sound_Get(index);
    // The text belongs to the table, so the pointer holds only until the name is deleted or the
    // table changes size.
    return record && g_names[size_t(index)] ? g_names[size_t(index)]->c_str() : "<undefined>";
}

// Deleted entries count too, so this is the bound for walking the indices, not the number of
// sounds.
int32_t Sound_GetCount() { return g_count; }

void Sound_Free()
{
    // Records go before the slot table, so none is left holding the number of a slot that is gone.
    g_records.clear();
    Sound_FreeHardware();
}
