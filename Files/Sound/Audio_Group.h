// Audio groups: the records the AGRP chunk names and the sounds of each, their loading
// from "audiogroup%d.dat" with the sounds prepared on a loader thread, and their
// unloading once silent. Group 0, the default group, is always loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CSoundAsset;
class CThread;

class CAudioGroup {
public:
    explicit CAudioGroup(int32_t slot);
    // Stops the loader between two sounds and waits for it: no load outlives its group.
    ~CAudioGroup();
    CAudioGroup(const CAudioGroup&) = delete;
    CAudioGroup& operator=(const CAudioGroup&) = delete;

    void SetName(const char* text);
    // Starts (or, without a thread, runs) the preparation of the group's sounds.
    void StartLoadThread();
    // The loader's step after each prepared sound.
    void AdvanceProgress();
    // The load's percent as the loader left it; 0 before the first load.
    int32_t ReadPercent() const;

    int32_t state = 0; // 0 unloaded, 1 loading, 2 loaded, 3 unloading
    int32_t index = 0;
    int32_t soundCount = 0;
    int32_t soundsFilled = 0;
    int32_t preparedCount = 0;       // the loader's own
    int32_t percent = 0;             // under the loader's lock
    std::string fileData;            // the whole group file while loaded; sounds point into it
    std::optional<std::string> name;
    std::unique_ptr<CThread> loader; // made at the first load and reused
    std::vector<CSoundAsset*> sounds; // in sound-index order, not owned
};

class CAudioGroupManager {
public:
    void Create(int32_t count);
    // The records go, each loader stopped and waited for first.
    void Destroy();
    CAudioGroup* GetGroup(int32_t index) const;
    bool HasGroups() const { return !m_groups.empty(); }
    // Builds each group's list of sounds from the sound table, once.
    void AssignSounds();
    // Reads the group's file and starts its loader; false for a refused group or file.
    bool Load(int32_t index);
    // Soft-stops the group's voices; the data goes when the group has fallen silent.
    bool Unload(int32_t index);
    // Once per frame: finished loads become loaded (event 72), silent unloads unloaded.
    void Update();
    bool IsLoaded(int32_t index) const;
    double GetLoadProgress(int32_t index) const;
    const char* GetName(int32_t index) const;

private:
    std::vector<std::unique_ptr<CAudioGroup>> m_groups;
};

extern CAudioGroupManager g_AudioGroups;

// The loader's work: every sound of the group prepared, in sound-index order.
void Audio_PrepareGroup(CAudioGroup* group);
// No active voice plays a sound of the group.
bool Audio_GroupIsSilent(int32_t group);
