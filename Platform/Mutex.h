// CMutex: the runtime's one kind of lock, re-entrant for the thread that holds it.
#pragma once

#include <atomic>

class CMutex {
public:
    explicit CMutex(const char* name);
    ~CMutex();
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    // Re-initialises an already allocated record; the name is for the reader only.
    void Init(const char* name);
    bool Lock();
    int Unlock();

private:
    // Kept on the plain heap, never the memory manager: the manager locks with a CMutex.
    struct Section;
    Section* m_section = nullptr;
};

// Module-wide locks are made by their first user; two threads racing to make one
// agree on a single lock.
CMutex* Mutex_GetOrCreate(std::atomic<CMutex*>& slot, const char* name);

// Scope guard for a CMutex.
class CMutexLock {
public:
    explicit CMutexLock(CMutex* mutex) : m_mutex(mutex) { m_mutex->Lock(); }
    ~CMutexLock() { m_mutex->Unlock(); }
    CMutexLock(const CMutexLock&) = delete;
    CMutexLock& operator=(const CMutexLock&) = delete;

private:
    CMutex* m_mutex;
};
