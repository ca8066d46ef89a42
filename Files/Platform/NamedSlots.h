// A resource table: records by index, each with its name, where a deleted record leaves
// its slot empty so that indices never move. Paths and timelines keep theirs in one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

template <typename T>
class CNamedSlots {
public:
    int32_t Count() const { return int32_t(m_slots.size()); }
    T* Get(int32_t index) const
    {
        return index >= 0 && index < Count() ? m_slots[size_t(index)].item.get() : nullptr;
    }
    // `count` empty slots.
    void Reset(uint32_t count)
    {
        m_slots.clear();
        m_slots.shrink_to_fit();
        m_slots.resize(count);
    }
    void Set(int32_t index, std::unique_ptr<T> item, std::string name)
    {
        m_slots[size_t(index)] = {std::move(item), std::move(name)};
    }
    // Fills the slot's record when it is empty; the record.
    T* Fill(int32_t index)
    {
        Slot& slot = m_slots[size_t(index)];
        if (!slot.item) slot.item = std::make_unique<T>();
        return slot.item.get();
    }
    int32_t Append(std::unique_ptr<T> item, std::string name)
    {
        m_slots.push_back({std::move(item), std::move(name)});
        return Count() - 1;
    }
    // False when the slot holds nothing.
    bool Delete(int32_t index)
    {
        if (!Get(index)) return false;
        m_slots[size_t(index)] = Slot();
        return true;
    }
    // The first filled slot with exactly that name, else -1.
    int32_t FindByName(const char* name) const
    {
        if (!name) return -1;
        for (size_t i = 0; i < m_slots.size(); i++)
            if (m_slots[i].item && m_slots[i].name == name) return int32_t(i);
        return -1;
    }
    const char* GetName(int32_t index) const
    {
        return Get(index) ? m_slots[size_t(index)].name.c_str() : "<undefined>";
    }
    int32_t CountLive() const
    {
        int32_t live = 0;
        for (const Slot& slot : m_slots) live += slot.item ? 1 : 0;
        return live;
    }

private:
    struct Slot {
        std::unique_ptr<T> item;
        std::string name;
    };
    std::vector<Slot> m_slots;
};
