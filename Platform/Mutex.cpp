// CMutex over a recursive mutex held outside the runtime's memory manager.
#include "Platform/Mutex.h"

#include <mutex>

struct CMutex::Section {
    std::recursive_mutex mutex;
};

CMutex::CMutex(const char* name) { Init(name); }

CMutex::~CMutex() { delete m_section; }

void CMutex::Init(const char* name)
{
    (void)name;
    m_section = new Section();
}

bool CMutex::Lock()
{
    m_section->mutex.lock();
    return true;
}

int CMutex::Unlock()
{
    // Must run on the owning thread, once per Lock: after two Locks, the first Unlock still keeps
    // other threads out.
    m_section->mutex.unlock();
    return 0;
}

CMutex* Mutex_GetOrCreate(std::atomic<CMutex*>& slot, const char* name)
{
    CMutex* mutex = slot.load(std::memory_order_acquire);
    if (mutex) return mutex;
    auto* made = new CMutex(name);
    // If another thread stored first, the failed exchange loads its pointer into mutex, so the
    // lock made here is deleted and both callers get the same one.
    if (slot.compare_exchange_strong(mutex, made, std::memory_order_acq_rel)) return made;
    delete made;
    return mutex;
}
