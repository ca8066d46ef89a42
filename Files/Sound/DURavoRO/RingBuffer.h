// The capture ring buffer: bytes written by the recording thread and read by the main
// thread under one lock. It holds at most its capacity less one byte; a write that does
// not fit drops the rest and overwrites nothing.
#pragma once

#include "Platform/Mutex.h"

#include <cstdint>

class RingBuffer {
public:
    explicit RingBuffer(uint32_t capacity);
    ~RingBuffer();
    RingBuffer(const RingBuffer&) = delete;
    RingBuffer& operator=(const RingBuffer&) = delete;

    // Bytes waiting to be read.
    uint32_t Available();
    // Both return the bytes copied. A write keeps whole units of `unit` bytes, so that
    // samples cut off at a full ring never shift the ones that follow.
    uint32_t Read(void* destination, uint32_t bytes);
    uint32_t Write(const void* source, uint32_t bytes, uint32_t unit = 1);

private:
    CMutex m_lock{"ZBRingBufferMutex"};
    uint8_t* m_storage;
    uint32_t m_capacity;
    uint32_t m_read = 0;
    uint32_t m_write = 0;
};
