// Reads "hiscore.dat" from arbitrary bytes. Every read stays inside the bytes, the changed
// flag ends cleared, and no name read is longer than the 256 bytes a file may hold.
#include "Files/Runner/Highscore.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    Highscore_Clear();
    Highscore_Add("seed", 77);
    // An exact-size copy, so that any read past the input is caught.
    std::vector<uint8_t> bytes(data, data + size);
    Highscore_Parse(bytes.empty() ? nullptr : bytes.data(), bytes.size());
    if (Highscore_Changed()) std::abort();
    for (int32_t place = 0; place <= HIGHSCORE_PLACES + 1; place++) {
        if (std::strlen(Highscore_GetName(place)) > 256) std::abort();
        (void)Highscore_GetValue(place);
    }
    return 0;
}
