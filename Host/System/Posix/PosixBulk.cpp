// Blocks for whole files: anonymous mappings in huge pages for the big ones.
#include "Host/System/System.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace Host {

namespace {
constexpr size_t kHugePage = size_t(2) << 20;

size_t MappedLength(size_t size) { return (size + kHugePage - 1) & ~(kHugePage - 1); }
} // namespace

void* System_AllocBulk(size_t size)
{
    if (size < kHugePage) return std::malloc(size ? size : 1);
    size_t length = MappedLength(size);
    // One huge page more than needed, so that an aligned run can be cut out of it.
    size_t reserve = length + kHugePage;
    void* mapping = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) return nullptr;
    auto start = reinterpret_cast<uintptr_t>(mapping);
    uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start) munmap(mapping, aligned - start);
    size_t tail = start + reserve - (aligned + length);
    if (tail) munmap(reinterpret_cast<void*>(aligned + length), tail);
    // Only advice: without huge pages the block works the same, page by page.
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void System_FreeBulk(void* block, size_t size)
{
    if (!block) return;
    if (size < kHugePage) std::free(block);
    else munmap(block, MappedLength(size));
}

void System_TouchPages(void* block, size_t size)
{
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (uintptr_t(block) + page - 1) & ~(page - 1);
    const uintptr_t end = (uintptr_t(block) + size) & ~(page - 1);
    if (end > first && madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE) != 0) {
        for (uintptr_t at = first; at < end; at += page) *reinterpret_cast<volatile char*>(at) = 0;
    }
}

} // namespace Host
