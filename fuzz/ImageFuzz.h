// Shared by the image decoder fuzz targets: a quiet debug console, and a cap on the size
// an input declares, so each run stays within the fuzzer's memory and time. The decoders'
// own side limit is covered by the unit tests.
#pragma once

#include "Files/Debug/Console.h"

#include <cstddef>
#include <cstdint>

namespace image_fuzz {
constexpr uint64_t kMaxPixels = uint64_t(1) << 20;

inline void Quiet()
{
    static DummyConsole silent;
    DebugConsole = &silent;
}

inline uint32_t BigEndian16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
inline uint32_t LittleEndian16(const uint8_t* p) { return uint32_t(p[1]) << 8 | p[0]; }
inline uint32_t BigEndian32(const uint8_t* p) { return BigEndian16(p) << 16 | BigEndian16(p + 2); }

// Reads every byte of a decoded block, so a block shorter than its size reaches the sanitizer.
inline void ReadAll(const uint8_t* pixels, int32_t width, int32_t height)
{
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < size_t(width) * size_t(height) * 4; i++) sum = uint8_t(sum + pixels[i]);
}

inline bool TooLarge(uint64_t width, uint64_t height) { return width * height > kMaxPixels; }
} // namespace image_fuzz
