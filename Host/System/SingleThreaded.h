// Whether the process still has a single thread, read on the hottest paths (reference
// counts), so it is inline. Once a second thread starts, the answer stays false.
#pragma once

#include <sys/single_threaded.h>

namespace Host {
inline bool System_SingleThreaded() { return __libc_single_threaded != 0; }
} // namespace Host
