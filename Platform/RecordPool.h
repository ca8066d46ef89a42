// A pool of fixed-size records that the main thread makes and drops by the thousand
// (instances and their object-list nodes). Records come from slabs kept for the whole
// run, 2 MB blocks in huge pages where the system offers them, so that a big room spans
// few pages; the free records are a stack of their addresses, so taking or giving one is
// a pop or a push, with no heap bookkeeping, and a take reads no record. Built with
// QV_SYSTEM_HEAP each record is its own heap block, so that AddressSanitizer sees each one.
#pragma once

#include "Host/System/System.h"
#include "Platform/FreeCells.h"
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
            void* record = m_free.Take();
            if (!record) {
                AddSlab();
                record = m_free.Take();
            }
            m_free.AskAhead(Size);
            return record;
        }
    }

    void Give(void* record)
    {
        if (!record) return;
        if constexpr (SystemHeap) {
            ::operator delete(record, std::align_val_t(Align));
        } else {
            m_free.Give(record);
        }
    }

    // A first slab taken now, while the game loads, so that the first big room does not
    // wait on the system zeroing it.
    void Reserve()
    {
        if constexpr (!SystemHeap)
            if (!m_free.Count()) AddSlab();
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
        m_free.Release();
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

    // The first cell links the slabs; the rest are handed out in address order. Every page
    // of the slab is written now, so that the system zeroes it here and not when a room
    // takes the record.
    void AddSlab()
    {
        auto* slab = static_cast<Cell*>(Host::System_AllocBulk(SlabBytes));
        if (!slab) Memory_OutOfMemory(SlabBytes);
        Host::System_TouchPages(slab, SlabBytes);
        slab->next = m_slabs;
        m_slabs = slab;
        m_free.AddPage(&slab[1], int32_t(SlabBytes / sizeof(Cell) - 1), sizeof(Cell));
    }

    CFreeCells m_free;
    Cell* m_slabs = nullptr;
};
