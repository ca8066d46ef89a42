// Audio groups: the records of the AGRP chunk, their sound lists, and the state that
// decides whether a group's sounds may play.
#include "Files/Sound/Audio_Group.h"

#include "Files/Sound/Audio_Records.h"

CAudioGroupManager g_AudioGroups;

void CAudioGroup::SetName(const char* text) { name = text ? std::optional<std::string>(text) : std::nullopt; }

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

bool CAudioGroupManager::Load(int32_t) { return false; }

bool CAudioGroupManager::Unload(int32_t) { return false; }

void CAudioGroupManager::Update() {}

bool CAudioGroupManager::IsLoaded(int32_t index) const
{
    if (index == 0) return true;
    CAudioGroup* group = GetGroup(index);
    return group && group->state == 2;
}

double CAudioGroupManager::GetLoadProgress(int32_t index) const
{
    if (index == 0) return 100.0;
    CAudioGroup* group = GetGroup(index);
    return group && group->state == 2 ? 100.0 : 0.0;
}

const char* CAudioGroupManager::GetName(int32_t index) const
{
    CAudioGroup* group = GetGroup(index);
    return group && group->name ? group->name->c_str() : "<undefined>";
}
