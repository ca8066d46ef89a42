// CBucket: fixed-size block pools. Cells come from large pages that are never returned;
// the free cells are kept as a stack of their addresses beside them.
#pragma once

#include "Platform/FreeCells.h"

#include <cstdint>

class CBucketBase {
public:
    constexpr CBucketBase(uint32_t cellSize, uint32_t pageSize, bool registered)
        : m_cellSize(cellSize), m_pageSize(pageSize), m_registered(registered)
    {
    }

    // Forgets every page and cell (pages are not released).
    virtual void Reset();
    // Stops the program when a free cell lies outside every page of this pool.
    virtual void CheckFreeList();
    virtual int GetElementSize() { return int(m_cellSize); }
    // A registered pool takes any cell on trust; an unregistered one refuses cells
    // outside its pages and answers false.
    virtual bool Free(void* cell);

    // One cell, adding a page when no cell is free. With zero set the whole cell is
    // cleared. The caller holds whatever lock guards this pool.
    void* Alloc(bool zero);
    // Alloc(false) without a call, while a cell is free; null when a page is due.
    void* TakeListed()
    {
        void* cell = m_free.Take();
        if (!cell) return nullptr;
        m_free.AskAhead(m_cellSize);
        m_used++;
        return cell;
    }
    // `count` cells into cells[0..count) as a stack, the last the one Alloc would hand out
    // first; and the return of a run, to be handed out again first to last before the other
    // free cells.
    void TakeCells(void** cells, int count);
    void GiveCells(void* const* cells, int count);

    // Cells in a thread's cache count as handed out.
    int UsedCount() const { return m_used; }
    int FreeCount() const { return m_free.Count(); }
    // Cells a page holds: one cell's worth is spent on the header and the rounding.
    int CellsPerPage() const { return int(m_pageSize / m_cellSize) - 1; }

protected:
    void AllocatePage();
    bool OwnsCell(const void* cell) const;

    void* m_pages = nullptr; // most recently added page; a page starts {next page, owning pool}
    CFreeCells m_free;
    int m_used = 0;
    uint32_t m_cellSize;
    uint32_t m_pageSize;
    bool m_registered; // registered pools enter their pages in the manager's page table
};

template <uint32_t Cell, uint32_t Page, int Registered>
class CBucket : public CBucketBase {
public:
    constexpr CBucket() : CBucketBase(Cell, Page, Registered != 0) {}
    int GetElementSize() override { return int(Cell); }
};

// The two pools that their owners use directly: the map slots of script objects and
// the bytecode executor's 32 KB blocks. Callers hold their owners' locks.
extern CBucket<16, 1048576, 0> g_ObjectSlotBucket;
extern CBucket<32768, 1048576, 0> g_VMBlockBucket;
