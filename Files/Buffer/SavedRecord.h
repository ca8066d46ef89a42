// Reading the typed values of a saved-game record from a buffer: the first value that
// cannot be read marks the record bad, and every later read gives 0.
#pragma once

#include <cstdint>
#include <string>

class IBuffer;

struct SavedRecordReader {
    IBuffer* buffer;
    bool good = true;

    double Number(int type);
    int32_t S32();
    uint32_t U32();
    float F32();
    bool Bool() { return S32() != 0; }
    // A zero-terminated text.
    std::string Text();
    // A count whose records, each at least `recordBytes` long, would not fit in the bytes
    // left cannot be real: it marks the record bad and gives 0.
    int32_t Count(int64_t recordBytes);
    int64_t BytesLeft() const;
};
