// The input of the audio chunk targets: a 32-bit little-endian offset of the chunk body,
// then the whole file the chunk lies in. The file is copied into a block of exactly its
// size, so a read past it reaches the sanitizer.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

struct AudioChunkInput {
    uint8_t* file = nullptr;
    uint32_t size = 0;
    const uint8_t* body = nullptr;
    uint32_t length = 0;

    bool Read(const uint8_t* data, size_t bytes)
    {
        if (bytes < 4 || bytes > (1u << 20)) return false;
        uint32_t offset;
        std::memcpy(&offset, data, 4);
        size = uint32_t(bytes - 4);
        if (offset > size) return false;
        file = static_cast<uint8_t*>(std::malloc(size ? size : 1));
        if (size) std::memcpy(file, data + 4, size);
        body = file + offset;
        length = size - offset;
        return true;
    }
    ~AudioChunkInput() { std::free(file); }
};
