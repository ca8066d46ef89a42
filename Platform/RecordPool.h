// A pool of fixed-size records that the main thread makes and drops by the thousand
// (instances and their object-list nodes). Records come from slabs kept for the whole
// run, 2 MB blocks in huge pages where the system offers them, so that a big room spans
// few pages; a free list threads through the free records, so taking or giving one is a
// pop or a push, with no heap bookkeeping. Built with QV_SYSTEM_HEAP each record is its
// own heap block, so that AddressSanitizer sees each one.
#pragma once

#include "Host/System/System.h"
#include "Platform/MemoryManager.h"

#include <cstddef>
#include <new>

#ifndef QV_SYSTEM_HEAP
#define QV_SYSTEM_HEAP 0
#endif

template <size_t Size, size_t Align, size_t SlabBytes = size_t(2) << 20, bool SystemHeap = QV_SYSTEM_HEAP != 0>
class CRecordPool {
public:
    void* Take()
    {
        if constexpr (SystemHeap) {
            return ::operator new(Size, std::align_val_t(Align));
        } else {
            if (!m_free) AddSlab();
            Cell* cell = m_free;
            m_free = cell->next;
            // Records given back in any order leave the free list threaded through cold
            // memory: the next one is asked for now, not when it is taken.
            __builtin_prefetch(m_free, 1);
            return cell;
        }
    }

    void Give(void* record)
    {
        if (!record) return;
        if constexpr (SystemHeap) {
            ::operator delete(record, std::align_val_t(Align));
        } else {
            auto* cell = static_cast<Cell*>(record);
            cell->next = m_free;
            m_free = cell;
        }
    }

    // A first slab taken now, while the game loads, so that the first big room does not
    // wait on the system zeroing it.
    void Reserve()
    {
        if constexpr (!SystemHeap)
            if (!m_free) AddSlab();
    }

    // Every slab back to the system: only when no record is taken (the runtime's pools
    // live as long as the program and never call this).
    void ReleaseSlabs()
    {
        while (m_slabs) {
            Cell* next = m_slabs->next;
            Host::System_FreeBulk(m_slabs, SlabBytes);
            m_slabs = next;
        }
        m_free = nullptr;
    }

private:
    union Cell {
        Cell* next;
        alignas(Align) unsigned char bytes[Size];
    };
    // Small slabs come from the heap, whose blocks are aligned for any fundamental type;
    // slabs of a huge page or more start on a huge-page boundary, aligned for any record.
    static_assert(Align <= alignof(std::max_align_t) || SlabBytes >= (size_t(2) << 20));
    static_assert(SlabBytes / sizeof(Cell) >= 2);

    // The first cell links the slabs; the rest are pushed from the last down, so that a
    // fresh slab is handed out in address order.
    void AddSlab()
    {
        auto* slab = static_cast<Cell*>(Host::System_AllocBulk(SlabBytes));
        if (!slab) Memory_OutOfMemory(SlabBytes);
        slab->next = m_slabs;
        m_slabs = slab;
        for (size_t i = SlabBytes / sizeof(Cell); i-- > 1;) {
            slab[i].next = m_free;
            m_free = &slab[i];
        }
    }

    Cell* m_free = nullptr;
    Cell* m_slabs = nullptr;
};
