// Audio groups: the records the AGRP chunk names, the sounds of each group, and whether
// a group's sounds may play. Group 0, the default group, is always loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CSoundAsset;

class CAudioGroup {
public:
    explicit CAudioGroup(int32_t slot) : index(slot) {}
    void SetName(const char* text);

    int32_t state = 0; // 0 unloaded, 1 loading, 2 loaded, 3 unloading
    int32_t index = 0;
    int32_t soundCount = 0;
    int32_t soundsFilled = 0;
    std::optional<std::string> name;
    std::vector<CSoundAsset*> sounds; // in sound-index order, not owned
};

class CAudioGroupManager {
public:
    void Create(int32_t count);
    void Destroy();
    CAudioGroup* GetGroup(int32_t index) const;
    bool HasGroups() const { return !m_groups.empty(); }
    // Builds each group's list of sounds from the sound table, once.
    void AssignSounds();
    // Loading a group from its "audiogroup%d.dat" waits for the group loader: until it
    // is built no group but 0 loads, so these refuse and the update has nothing to do.
    bool Load(int32_t index);
    bool Unload(int32_t index);
    void Update();
    bool IsLoaded(int32_t index) const;
    double GetLoadProgress(int32_t index) const;
    const char* GetName(int32_t index) const;

private:
    std::vector<std::unique_ptr<CAudioGroup>> m_groups;
};

extern CAudioGroupManager g_AudioGroups;
