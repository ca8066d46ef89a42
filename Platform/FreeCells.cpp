// The stack of free cells' addresses: runs given and taken at once, and its growth.
#include "Platform/FreeCells.h"

#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

void CFreeCells::GiveRun(void* const* cells, int32_t count)
{
    if (m_capacity - m_given < count) Grow(count);
    void** top = m_stack + m_given + count - 1;
    for (int32_t i = 0; i < count; i++) top[-i] = cells[i];
    m_given += count;
}

int32_t CFreeCells::TakeRun(void** cells, int32_t count)
{
    // The given-back cells' own top is the run's top, in the same order.
    const int32_t given = std::min(count, m_given);
    m_given -= given;
    if (given > 0) std::memcpy(cells + count - given, m_stack + m_given, size_t(given) * sizeof(void*));
    int32_t taken = given;
    for (; taken < count && m_fresh != m_freshEnd; taken++) {
        cells[count - 1 - taken] = reinterpret_cast<void*>(m_fresh);
        m_fresh += uintptr_t(m_freshStep);
    }
    return taken;
}

void CFreeCells::Release()
{
    std::free(m_stack);
    m_stack = nullptr;
    m_capacity = 0;
    Clear();
}

void CFreeCells::Grow(int32_t more)
{
    int32_t capacity = m_capacity < 256 ? 256 : m_capacity;
    while (capacity - m_given < more) capacity *= 2;
    size_t bytes = size_t(capacity) * sizeof(void*);
    auto* stack = static_cast<void**>(std::realloc(m_stack, bytes));
    if (!stack) Memory_OutOfMemory(bytes);
    m_stack = stack;
    m_capacity = capacity;
}
