// Reads an achievement cache file from arbitrary bytes. The records read are whole: written
// back, they are the start of the input, and all of it when the read succeeded.
#include "Files/IO/PlatformServices.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<AchievementCacheRecord> records;
    const bool whole = AchievementCache_Parse(bytes, records);
    const std::string written = AchievementCache_Serialise(records);
    if (bytes.compare(0, written.size(), written) != 0) std::abort();
    if (whole != (written.size() == bytes.size())) std::abort();
    return 0;
}
