// CBucket: fixed-size block pools. Cells come from large pages that are never returned;
// a free list threads through the free cells themselves.
#pragma once

#include <cstdint>

class CBucketBase {
public:
    constexpr CBucketBase(uint32_t cellSize, uint32_t pageSize, bool registered)
        : m_cellSize(cellSize), m_pageSize(pageSize), m_registered(registered)
    {
    }

    // Forgets every page and cell (pages are not released).
    virtual void Reset();
    // Stops the program when a free-list entry lies outside every page of this pool.
    virtual void CheckFreeList();
    virtual int GetElementSize() { return int(m_cellSize); }
    // A registered pool takes any cell on trust; an unregistered one refuses cells
    // outside its pages and answers false.
    virtual bool Free(void* cell);

    // One cell, adding a page when the free list is empty. With zero set the whole
    // cell is cleared. The caller holds whatever lock guards this pool.
    void* Alloc(bool zero);
    // Alloc(false) without a call, while the free list holds a cell; null when a page is due.
    void* TakeListed()
    {
        void* cell = m_freeList;
        if (!cell) return nullptr;
        m_freeList = *static_cast<void**>(cell);
        // Cells given back in any order thread the list through cold memory: the next one
        // is asked for now, not when it is taken.
        __builtin_prefetch(m_freeList, 1);
        m_batchCount = 0;
        m_used++;
        m_freeCount--;
        return cell;
    }
    // `count` cells into cells[0..count), in the order Alloc would hand them out, and the
    // return of such a run to the front of the free list, to be handed out again first to
    // last.
    void TakeCells(void** cells, int count);
    void GiveCells(void* const* cells, int count);

    // Cells in a thread's cache count as handed out.
    int UsedCount() const { return m_used; }
    int FreeCount() const { return m_freeCount; }
    // Cells a page holds: one cell's worth is spent on the header and the rounding.
    int CellsPerPage() const { return int(m_pageSize / m_cellSize) - 1; }

protected:
    void AllocatePage();
    bool OwnsCell(const void* cell) const;

    void* m_pages = nullptr;    // most recently added page; a page starts {next page, owning pool}
    void* m_freeList = nullptr; // first free cell; each free cell starts with the next one
    int m_used = 0;
    int m_freeCount = 0;
    int m_batchNewest = 0; // the newest remembered run's entry, when there is one
    int m_batchCount = 0;
    uint32_t m_cellSize;
    uint32_t m_pageSize;
    bool m_registered; // registered pools enter their pages in the manager's page table

    // The runs given back last, newest first, as they lie at the front of the free list:
    // taking one of them again reads its addresses here, not cold cell after cold cell
    // down the list. Anything else that changes the list's front forgets them all.
    static constexpr int kRememberedBatches = 32;
    static constexpr int kRememberedCells = 64;
    struct Batch {
        int count;
        void* below; // the free list's front under the run
        void* cells[kRememberedCells];
    };
    Batch m_batches[kRememberedBatches] = {};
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
