// The capture ring buffer. Counts and copies happen under the lock, so the one reader
// and the one writer always see indices the other has finished moving.
#include "Files/Sound/DURavoRO/RingBuffer.h"

#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>

RingBuffer::RingBuffer(uint32_t capacity)
    : m_storage(static_cast<uint8_t*>(Memory_Alloc(capacity, __FILE__, __LINE__, true))), m_capacity(capacity)
{
}

RingBuffer::~RingBuffer() { Memory_Free(m_storage); }

uint32_t RingBuffer::Available()
{
    CMutexLock lock(&m_lock);
    return (m_write + m_capacity - m_read) % m_capacity;
}

uint32_t RingBuffer::Read(void* destination, uint32_t bytes)
{
    CMutexLock lock(&m_lock);
    const uint32_t n = std::min(bytes, (m_write + m_capacity - m_read) % m_capacity);
    const uint32_t first = std::min(n, m_capacity - m_read);
    auto* out = static_cast<uint8_t*>(destination);
    std::memcpy(out, m_storage + m_read, first);
    std::memcpy(out + first, m_storage, n - first);
    m_read = (m_read + n) % m_capacity;
    return n;
}

uint32_t RingBuffer::Write(const void* source, uint32_t bytes, uint32_t unit)
{
    CMutexLock lock(&m_lock);
    const uint32_t free = (m_read + m_capacity - m_write - 1) % m_capacity;
    const uint32_t n = std::min(bytes, free - free % unit);
    const uint32_t first = std::min(n, m_capacity - m_write);
    const auto* in = static_cast<const uint8_t*>(source);
    std::memcpy(m_storage + m_write, in, first);
    std::memcpy(m_storage, in + first, n - first);
    m_write = (m_write + n) % m_capacity;
    return n;
}
