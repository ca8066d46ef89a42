// CBucket pages and free lists, and the page table that maps any pointer to the
// registered pool whose page holds it.
#include "Platform/Bucket.h"

#include "Platform/Console.h"
#include "Platform/MemoryManager.h"
#include "Platform/Pools.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
constexpr size_t kPageHeaderSize = 2 * sizeof(void*);

// The page table: sorted pairs {first byte, last byte} of every registered page, kept as
// one ascending run of words so that a binary search tells inside-a-page from between-
// pages. Frees look pointers up without a lock, so the table is a sequence lock: the
// writer (holding the manager's lock) makes the count odd while it changes the words and
// publishes them with release stores; a reader that saw the count change tries again.
// A table that has to grow is copied, and the old one is kept, since a reader may still
// be inside it; they add up to less than twice the last one.
struct PageTable {
    PageTable* older;
    int32_t capacity; // pairs
    int32_t count;    // pairs in use
    uintptr_t* words; // 2 * capacity words, just past this record
};

constinit std::atomic<PageTable*> g_pageTable{nullptr};
constinit std::atomic<uint32_t> g_pageTableSequence{0};

uintptr_t LoadWord(const uintptr_t* word) { return __atomic_load_n(word, __ATOMIC_ACQUIRE); }
void StoreWord(uintptr_t* word, uintptr_t value) { __atomic_store_n(word, value, __ATOMIC_RELEASE); }

PageTable* PageTable_New(int32_t capacity, PageTable* older)
{
    size_t bytes = sizeof(PageTable) + size_t(capacity) * 2 * sizeof(uintptr_t);
    auto* table = static_cast<PageTable*>(std::calloc(1, bytes));
    if (!table) Memory_OutOfMemory(bytes);
    table->older = older;
    table->capacity = capacity;
    table->words = reinterpret_cast<uintptr_t*>(table + 1);
    return table;
}

// The page that holds the pointer, as the index of its last byte's word, or -1; the
// answer is only good when the sequence did not move meanwhile.
int64_t PageTable_Search(const PageTable* table, uintptr_t address)
{
    size_t low = 0;
    size_t high = size_t(__atomic_load_n(&table->count, __ATOMIC_ACQUIRE)) * 2;
    const size_t end = high;
    while (low < high) {
        size_t middle = (low + high) / 2;
        if (LoadWord(&table->words[middle]) < address) low = middle + 1;
        else high = middle;
    }
    // The first word not below the pointer is a page's last byte: inside that page.
    return low == end || (low & 1) == 0 ? -1 : int64_t(low);
}
} // namespace

void PageTable_Insert(uintptr_t first, uintptr_t last)
{
    PageTable* table = g_pageTable.load(std::memory_order_relaxed);
    uint32_t sequence = g_pageTableSequence.load(std::memory_order_relaxed);
    g_pageTableSequence.store(sequence + 1, std::memory_order_relaxed);
    if (!table || table->count + 1 >= table->capacity) {
        int32_t capacity = table ? table->capacity * 3 / 2 : 16;
        PageTable* grown = PageTable_New(capacity, table);
        if (table) {
            grown->count = table->count;
            std::memcpy(grown->words, table->words, size_t(table->count) * 2 * sizeof(uintptr_t));
        }
        table = grown;
        g_pageTable.store(table, std::memory_order_release);
    }
    int32_t at = 0;
    while (at < table->count && table->words[at * 2] <= first) at++;
    for (int32_t i = table->count; i > at; i--) {
        StoreWord(&table->words[i * 2], table->words[(i - 1) * 2]);
        StoreWord(&table->words[i * 2 + 1], table->words[(i - 1) * 2 + 1]);
    }
    StoreWord(&table->words[at * 2], first);
    StoreWord(&table->words[at * 2 + 1], last);
    __atomic_store_n(&table->count, table->count + 1, __ATOMIC_RELEASE);
    g_pageTableSequence.store(sequence + 2, std::memory_order_release);
}

CBucketBase* PageTable_Find(const void* pointer, uintptr_t* first, uintptr_t* last)
{
    auto address = reinterpret_cast<uintptr_t>(pointer);
    for (;;) {
        uint32_t sequence = g_pageTableSequence.load(std::memory_order_acquire);
        if (sequence & 1) continue;
        const PageTable* table = g_pageTable.load(std::memory_order_acquire);
        int64_t at = table ? PageTable_Search(table, address) : -1;
        uintptr_t pageFirst = at < 0 ? 0 : LoadWord(&table->words[at - 1]);
        uintptr_t pageLast = at < 0 ? 0 : LoadWord(&table->words[at]);
        if (g_pageTableSequence.load(std::memory_order_relaxed) != sequence) continue;
        if (at < 0) return nullptr;
        if (first) *first = pageFirst;
        if (last) *last = pageLast;
        // Only now is the pair known to be a page: its header names the pool.
        return reinterpret_cast<CBucketBase* const*>(pageFirst)[1];
    }
}

// ---- CBucketBase ----

void CBucketBase::Reset()
{
    m_pages = nullptr;
    m_free.Clear();
    m_used = 0;
}

bool CBucketBase::OwnsCell(const void* cell) const
{
    auto address = reinterpret_cast<uintptr_t>(cell);
    size_t pageBytes = size_t(m_pageSize) + m_cellSize + kPageHeaderSize;
    for (void* page = m_pages; page; page = static_cast<void**>(page)[0]) {
        auto first = reinterpret_cast<uintptr_t>(page);
        if (address >= first + kPageHeaderSize && address < first + pageBytes) return true;
    }
    return false;
}

void CBucketBase::CheckFreeList()
{
    for (int32_t i = 0; i < m_free.GivenCount(); i++) {
        void* cell = m_free.Given(i);
        if (!OwnsCell(cell)) {
            DebugConsole->Output("CBucket<%u>: free-list entry %p lies outside every page\n", m_cellSize, cell);
            std::abort();
        }
    }
}

bool CBucketBase::Free(void* cell)
{
    if (!m_registered && !OwnsCell(cell)) return false;
    m_free.Give(cell);
    m_used--;
    return true;
}

void* CBucketBase::Alloc(bool zero)
{
    void* cell = TakeListed();
    if (!cell) {
        AllocatePage();
        cell = TakeListed();
    }
    if (zero) std::memset(cell, 0, m_cellSize);
    return cell;
}

void CBucketBase::TakeCells(void** cells, int count)
{
    for (int taken = m_free.TakeRun(cells, count); taken < count; taken += m_free.TakeRun(cells, count - taken))
        AllocatePage();
    m_used += count;
}

void CBucketBase::GiveCells(void* const* cells, int count)
{
    m_free.GiveRun(cells, count);
    m_used -= count;
}

void CBucketBase::AllocatePage()
{
    size_t bytes = size_t(m_pageSize) + m_cellSize + kPageHeaderSize;
    auto* page = static_cast<uint8_t*>(::operator new(bytes, std::nothrow));
    if (!page) Memory_OutOfMemory(bytes);
    auto* header = reinterpret_cast<void**>(page);
    header[0] = m_pages;
    header[1] = this;
    m_pages = page;
    std::memset(page + kPageHeaderSize, 0x78, bytes - kPageHeaderSize);

    // Cells are aligned to their own size and handed out highest first.
    auto first = reinterpret_cast<uintptr_t>(page);
    uintptr_t lowest = (first + kPageHeaderSize + m_cellSize - 1) / m_cellSize * m_cellSize;
    int count = CellsPerPage();
    m_free.AddPage(reinterpret_cast<void*>(lowest + uintptr_t(count - 1) * m_cellSize), count, -ptrdiff_t(m_cellSize));
    // Entered last: a lock-free reader that finds the page also finds its header.
    if (m_registered) PageTable_Insert(first, first + bytes - 1);
}
