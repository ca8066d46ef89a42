// Writing and reading the typed values of a saved-game record in a buffer. In reading,
// the first value that cannot be read marks the record bad, and every later read gives 0.
#pragma once

#include <cstdint>
#include <string>

class IBuffer;

// Writes through the buffer's scratch value; Done leaves the scratch holding no text.
struct SavedRecordWriter {
    IBuffer* buffer;

    void Put(int type, double value);
    void S32(int32_t value);
    void U32(uint32_t value);
    void F32(float value);
    void Bool(bool value) { S32(value ? 1 : 0); }
    // A zero-terminated text; null writes an empty one.
    void Text(const char* text);
    void Done();
};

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
