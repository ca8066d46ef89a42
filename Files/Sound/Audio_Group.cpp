// Audio groups: the records of the AGRP chunk and their sound lists, loading a group's
// file and preparing its sounds on the "Audio group load thread", unloading once the
// group is silent, and the frame's update that reports a finished load as event 72.
#include "Files/Sound/Audio_Group.h"

#include "Files/Base/Thread.h"
#include "Files/Debug/Console.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Ogg.h"
#include "Files/Sound/Audio_Records.h"
#include "Files/Support/DataStructures.h"
#include "Platform/Mutex.h"

#include <cstdio>
#include <cstring>

// Moves audio groups through unloaded, loading, loaded and unloading, numbered 0 to 3. Load reads
// a group's file, points its sounds into it and starts a thread that prepares them; Update, called
// each frame, notices that the thread has ended and posts the event. Unload only asks the voices
// to stop, and Update frees the data once the group is silent. The state changes in Load, Unload
// and Update alone, while the loader thread shares its percentage under a lock. Group 0 takes no
// part in this and counts as loaded throughout.
CAudioGroupManager g_AudioGroups;

namespace {
// Indexed by CAudioGroup::state, so the order must follow the numbers 0 to 3.
constexpr const char* kStateNames[] = {"Unloaded", "Loading...", "Loaded", "Unloading..."};
constexpr uint32_t kHeaderBytes = 16;

void SetState(CAudioGroup& group, int32_t state)
{
    group.state = state;
    DebugConsole->Output("Audio group %d -> %s\n", group.index, kStateNames[state]);
}

// The container header, the tag "AUDO" and a body length that is not 0 and lies inside
// the file; the body's own offsets are checked when its sounds are attached.
bool HeaderFits(const std::string& file)
{
    // The size is tested before the tag at byte 8 and the length at byte 12 are read. The upper
    // bound lets Load hold the size in 32 bits.
    if (file.size() < kHeaderBytes || file.size() > UINT32_MAX) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
    const uint32_t length = GameFile_U32(bytes + 12);
    // The body starts at byte 16, so a file of 100 bytes may state a body of 1 to 84.
    return std::memcmp(bytes + 8, "AUDO", 4) == 0 && length != 0 && length <= file.size() - kHeaderBytes;
}

int32_t AudioGroup_LoadThreadMain(CThread* thread)
{
    Audio_PrepareGroup(static_cast<CAudioGroup*>(thread->argument));
    return 0;
}
} // namespace

// ---- records ----

CAudioGroup::CAudioGroup(int32_t slot) : index(slot) {}

CAudioGroup::~CAudioGroup()
{
    // Members are destroyed in reverse order of declaration, so the loader goes before `fileData`,
    // which the sounds it prepares point into.
    if (loader) loader->RequestStop();
}

// A null text leaves the group without a name, which GetName reports as "<undefined>"; an empty
// text is kept as a name.
void CAudioGroup::SetName(const char* text) { name = text ? std::optional<std::string>(text) : std::nullopt; }

void CAudioGroup::StartLoadThread()
{
    if (!loader) loader = std::make_unique<CThread>();
    // Without a thread the sounds are prepared here, so the load still completes.
    if (!loader->Start(AudioGroup_LoadThreadMain, this, "Audio group load thread", 1)) Audio_PrepareGroup(this);
}

void CAudioGroup::AdvanceProgress()
{
    // Only the code preparing the sounds touches this counter during a load, so it needs no lock;
    // `percent` is read from outside and does.
    preparedCount++;
    CMutexLock lock(loader->termMutex);
    // Rounds down: of 3 sounds the steps are 33, 66 and 100. Load refuses a group with no sounds,
    // which keeps the divisor above 0.
    percent = preparedCount * 100 / soundCount;
}

int32_t CAudioGroup::ReadPercent() const
{
    if (!loader) return 0;
    CMutexLock lock(loader->termMutex);
    return percent;
}

// Needs group->loader to exist, as StartLoadThread ensures even when the work runs on the calling
// thread. The stop request is looked at before each sound, so a sound already begun is finished
// first.
void Audio_PrepareGroup(CAudioGroup* group)
{
    const CThread* thread = group->loader.get();
    for (auto& sound : Audio_Sounds) {
        if (thread->stopRequested) return;
        if (!sound || sound->group != group->index) continue;
        sound->Prepare(group->index);
        group->AdvanceProgress();
    }
}

bool Audio_GroupIsSilent(int32_t group)
{
    // Sync groups are asked first, as they can still be reading the group's data when no voice in
    // the table is active.
    if (COggAudio::SyncGroupsRead(group)) return false;
    for (auto& voice : Audio_Voices) {
        if (!voice->active) continue;
        CSoundAsset* asset = Audio_GetSound(voice->sound);
        if (asset && asset->group == group) return false;
    }
    return true;
}

// ---- the manager ----

void CAudioGroupManager::Create(int32_t count)
{
    m_groups.clear();
    for (int32_t i = 0; i < count; i++) m_groups.push_back(std::make_unique<CAudioGroup>(i));
}

void CAudioGroupManager::Destroy() { m_groups.clear(); }

CAudioGroup* CAudioGroupManager::GetGroup(int32_t index) const
{
    return index >= 0 && size_t(index) < m_groups.size() ? m_groups[size_t(index)].get() : nullptr;
}

void CAudioGroupManager::AssignSounds()
{
    if (!HasGroups()) return;
    // The first pass only counts, so that the second can reserve each list at its final size. The
    // counts add to what is there, so this must run once per set of groups.
    for (auto& sound : Audio_Sounds)
        if (CAudioGroup* group = sound ? GetGroup(sound->group) : nullptr) group->soundCount++;
    for (auto& sound : Audio_Sounds) {
        CAudioGroup* group = sound ? GetGroup(sound->group) : nullptr;
        if (!group) continue;
        if (group->sounds.empty()) group->sounds.reserve(size_t(group->soundCount));
        if (group->soundsFilled < group->soundCount) {
            group->sounds.push_back(sound.get());
            group->soundsFilled++;
        }
    }
}

bool CAudioGroupManager::Load(int32_t index)
{
    CAudioGroup* group = index > 0 ? GetGroup(index) : nullptr;
    // Only an unloaded group may load: a second call during a load, or before an unload has
    // finished, is refused.
    if (!group || group->soundCount <= 0 || group->state != 0) return false;
    char fileName[128];
    std::snprintf(fileName, sizeof fileName, "audiogroup%d.dat", index);
    std::string file;
    if (!File_LoadFromBundle(fileName, file)) {
        DebugConsole->Output("Failed to load %s\n", fileName);
        return false;
    }
    // The sounds point into the data where the group keeps it.
    group->fileData = std::move(file);
    const auto* base = reinterpret_cast<const uint8_t*>(group->fileData.data());
    const uint32_t size = uint32_t(group->fileData.size());
    if (!HeaderFits(group->fileData) ||
        !Audio_WAVs(base + kHeaderBytes, GameFile_U32(base + 12), base, size, index)) {
        DebugConsole->Output("Format error loading %s\n", fileName);
        // Audio_WAVs checks the whole chunk before it changes a sound, so after a failure nothing
        // points into this data. The swap gives the memory back, which clear() need not do.
        std::string().swap(group->fileData);
        return false;
    }
    SetState(*group, 1);
    // Both counters are reset before the thread starts, while nothing else can be using them.
    group->preparedCount = 0;
    group->percent = 0;
    group->StartLoadThread();
    return true;
}

bool CAudioGroupManager::Unload(int32_t index)
{
    CAudioGroup* group = index > 0 ? GetGroup(index) : nullptr;
    // Only a loaded group can be unloaded; a load in progress has to finish first.
    if (!group || group->state != 2) return false;
    SetState(*group, 3);
    Audio_GroupStopAll(index);
    COggAudio::StopSyncGroupsOf(index);
    return true;
}

void CAudioGroupManager::Update()
{
    for (size_t i = 1; i < m_groups.size(); i++) {
        CAudioGroup& group = *m_groups[i];
        if (group.state == 3 && Audio_GroupIsSilent(group.index)) {
            for (CSoundAsset* sound : group.sounds) {
                // A buffer may point straight into the group's file, so it must go before the file
                // data is freed below. The sounds' pointers are cleared for the same reason.
                sound->ReleaseBuffer();
                sound->sampleData = nullptr;
                sound->compressedData = nullptr;
                sound->compressedLength = 0;
            }
            std::string().swap(group.fileData);
            SetState(group, 0);
        } else if (group.state == 1 && group.loader && !group.loader->running) {
            SetState(group, 2);
            group.loader->WaitForExit();
            int32_t map = DS_MapCreateWithEntries(2, "type", 0.0, "audiogroup_load", "group_id", double(group.index),
                                                  nullptr);
            Async_PostEvent(map, ASYNC_EVENT_SAVE_LOAD);
        }
    }
}

bool CAudioGroupManager::IsLoaded(int32_t index) const
{
    // Holds even when the game has no groups at all, since every sound is then placed in group 0.
    if (index == 0) return true;
    CAudioGroup* group = GetGroup(index);
    return group && group->state == 2;
}

double CAudioGroupManager::GetLoadProgress(int32_t index) const
{
    if (index == 0) return 100.0;
    CAudioGroup* group = GetGroup(index);
    if (!group) return 0.0;
    if (group->state == 2) return 100.0;
    // The loader's percentage counts only during a load; an unloading group reports 0 although its
    // data is still there.
    return group->state == 1 ? double(group->ReadPercent()) : 0.0;
}

const char* CAudioGroupManager::GetName(int32_t index) const
{
    CAudioGroup* group = GetGroup(index);
    // The pointer belongs to the group and is valid until the name is set again or the groups are
    // destroyed.
    return group && group->name ? group->name->c_str() : "<undefined>";
}
