// The free cells of a pool of fixed-size cells: a stack of the addresses given back, above
// the untaken rest of the newest page, so that a take reads no cell and the cells the next
// takes hand out are known before they are taken.
#pragma once

#include <cstddef>
#include <cstdint>

class CFreeCells {
public:
    // How many takes after the next one a given-back cell is asked for.
    static constexpr int32_t kAskAhead = 2;

    // The next cell, or null when a page is due.
    void* Take()
    {
        if (m_given > 0) return m_stack[--m_given];
        if (m_fresh == m_freshEnd) return nullptr;
        void* cell = reinterpret_cast<void*>(m_fresh);
        m_fresh += uintptr_t(m_freshStep);
        return cell;
    }
    // The given-back cell that many takes after the next one, to be asked for ahead; null
    // when that take comes from the page's rest, which lies in address order.
    const void* Ahead(int32_t takes) const { return takes < m_given ? m_stack[m_given - 1 - takes] : nullptr; }
    // Cells given back in any order lie in cold memory: the one a few takes on is asked for
    // now, not when it is taken, and whole, since its taker writes it before reading it.
    void AskAhead(size_t bytes) const
    {
        if (const void* cell = Ahead(kAskAhead)) AskFor(cell, bytes);
    }
    // Every line of a cell of `bytes` for writing, up to kAskBytes of it.
    static void AskFor(const void* cell, size_t bytes)
    {
        const uintptr_t last = reinterpret_cast<uintptr_t>(cell) + (bytes < kAskBytes ? bytes : kAskBytes) - 1;
        for (uintptr_t line = reinterpret_cast<uintptr_t>(cell) & ~(kLine - 1); line <= last; line += kLine)
            __builtin_prefetch(reinterpret_cast<const void*>(line), 1);
    }
    // The cell is handed out next.
    void Give(void* cell)
    {
        if (m_given == m_capacity) Grow(1);
        m_stack[m_given++] = cell;
    }
    // cells[0..count) to be handed out first to last, before the cells already free.
    void GiveRun(void* const* cells, int32_t count);
    // Up to `count` cells into the top of cells[0..count) as a stack, the last the one Take
    // would hand out first (cells[count - 1]) and the rest below it: fewer only when no cell
    // is left, at the top of the range.
    int32_t TakeRun(void** cells, int32_t count);

    // A new page's cells, `step` bytes apart from the first, handed out from the first on;
    // only when no cell is free.
    void AddPage(void* first, int32_t count, ptrdiff_t step)
    {
        m_fresh = reinterpret_cast<uintptr_t>(first);
        m_freshEnd = m_fresh + uintptr_t(step * count);
        m_freshStep = step;
    }
    int32_t Count() const { return m_given + int32_t(ptrdiff_t(m_freshEnd - m_fresh) / m_freshStep); }
    // The given-back cells, newest first; the page's untaken cells lie in it by making.
    int32_t GivenCount() const { return m_given; }
    void* Given(int32_t newer) const { return m_stack[m_given - 1 - newer]; }
    // Forgets every free cell; Release also hands the stack back to the system.
    void Clear()
    {
        m_given = 0;
        m_fresh = m_freshEnd;
    }
    void Release();

private:
    static constexpr uintptr_t kLine = 64;
    static constexpr size_t kAskBytes = 12 * kLine;

    void Grow(int32_t more);

    void** m_stack = nullptr; // from the system heap, never from the pools it serves
    int32_t m_given = 0;
    int32_t m_capacity = 0;
    uintptr_t m_fresh = 0; // the page's next untaken cell, up to m_freshEnd
    uintptr_t m_freshEnd = 0;
    ptrdiff_t m_freshStep = 1;
};
