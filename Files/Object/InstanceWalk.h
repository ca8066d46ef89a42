// Walks along a room list that fetch the instances a few places ahead. A list is known one
// link at a time, so a walk of a room too big for the caches would wait for each instance
// in turn; the order the list had at its last forward walk says where the next ones are.
// Each forward walk checks that order as it goes and writes down what changed, so an order
// gone stale costs only the fetches it got wrong, never a wrong instance.
#pragma once

#include "Files/Object/Instance.h"

#include <cstddef>
#include <vector>

struct InstanceWalkOrder {
    const void* list = nullptr;
    std::vector<CInstance*> items;
};
inline InstanceWalkOrder g_InstanceWalkOrder;

// A pass spends a few nanoseconds on an instance that needs nothing done, so a fetch from
// memory must start this many places ahead to arrive in time.
constexpr size_t kInstanceWalkAhead = 16;
// And three times as far into the second-level cache only, which keeps many more misses
// in flight: the lines of the room links and flags and of the position and image, which
// the passes over the room list read of every instance.
constexpr size_t kInstanceWalkFarAhead = 48;
inline void InstanceWalk_PrefetchFar(const CInstance* instance)
{
    Instance_PrefetchFar(&instance->m_roomNext);
    Instance_PrefetchFar(&instance->m_x);
}

// From the head, reached instance by instance. A room list's order is kept in
// g_InstanceWalkOrder; other lists keep their own.
class CInstanceWalkForward {
public:
    explicit CInstanceWalkForward(const CInstanceList* list) : CInstanceWalkForward(g_InstanceWalkOrder, list) {}
    CInstanceWalkForward(InstanceWalkOrder& order, const void* list) : m_order(order)
    {
        if (m_order.list != list) {
            m_order.list = list;
            m_order.items.clear();
        }
    }
    // A walk that stops before the tail leaves the order without the rest.
    ~CInstanceWalkForward()
    {
        if (m_at < m_order.items.size()) m_order.items.resize(m_at);
    }
    CInstanceWalkForward(const CInstanceWalkForward&) = delete;
    CInstanceWalkForward& operator=(const CInstanceWalkForward&) = delete;

    template <class Fetch> void Reached(CInstance* instance, Fetch fetch)
    {
        std::vector<CInstance*>& items = m_order.items;
        if (m_at < items.size() && items[m_at] == instance) {
            if (m_at + kInstanceWalkFarAhead < items.size())
                InstanceWalk_PrefetchFar(items[m_at + kInstanceWalkFarAhead]);
            if (m_at + kInstanceWalkAhead < items.size()) fetch(items[m_at + kInstanceWalkAhead]);
        } else if (m_at < items.size()) {
            items[m_at] = instance;
        } else {
            items.push_back(instance);
        }
        m_at++;
    }

private:
    InstanceWalkOrder& m_order;
    size_t m_at = 0;
};

// From the tail, reached instance by instance; it trusts the order only while it matches.
class CInstanceWalkBackward {
public:
    explicit CInstanceWalkBackward(const CInstanceList* list)
        : m_items(g_InstanceWalkOrder.list == list ? &g_InstanceWalkOrder.items : nullptr),
          m_at(m_items ? m_items->size() : 0)
    {
    }

    template <class Fetch> void Reached(CInstance* instance, Fetch fetch)
    {
        if (!m_items || m_at == 0 || (*m_items)[--m_at] != instance) {
            m_items = nullptr;
            return;
        }
        if (m_at >= kInstanceWalkFarAhead) InstanceWalk_PrefetchFar((*m_items)[m_at - kInstanceWalkFarAhead]);
        if (m_at >= kInstanceWalkAhead) fetch((*m_items)[m_at - kInstanceWalkAhead]);
    }

private:
    const std::vector<CInstance*>* m_items;
    size_t m_at;
};
