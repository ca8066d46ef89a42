// Base64 decoding of arbitrary text into exactly sized buffers, so a write past the
// given size reaches the sanitizer; and encode/decode round trips.
#include "Files/Base/Base64.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    // The first byte picks the output size and the terminate flag; the rest is the text.
    int32_t outputSize = data[0] >> 1;
    bool terminate = data[0] & 1;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::vector<uint8_t> exact(static_cast<size_t>(outputSize));
    Base64_Decode(text.c_str(), outputSize, exact.data(), terminate);

    int32_t estimate = Base64_DecodedLength(text.c_str());
    std::vector<uint8_t> sized(static_cast<size_t>(estimate));
    Base64_Decode(text.c_str(), estimate, sized.data(), false);

    std::string decoded = Base64_DecodeText(text);
    if (decoded.size() > text.size()) std::abort();

    // Round trip of the raw bytes: every byte comes back, zeros included.
    size_t length = size - 1;
    std::vector<char> encoded(4 * ((length + 2) / 3) + 1);
    Base64_Encode(data + 1, int32_t(length), encoded.data());
    if (std::strlen(encoded.data()) != encoded.size() - 1) std::abort();
    std::vector<uint8_t> back(length);
    Base64_Decode(encoded.data(), int32_t(length), back.data(), false);
    if (length && std::memcmp(back.data(), data + 1, length) != 0) std::abort();
    if (Base64_DecodedLength(encoded.data()) != int32_t(length)) std::abort();
    return 0;
}
