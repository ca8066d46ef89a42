// The headers of the images that texture pages hold: PNG (its size from the IHDR chunk)
// and "RAW " (a 16-byte header, then the pixels), checked against the bytes available.
#pragma once

#include <cstdint>

enum class FileImageKind { None, Png, Raw };

struct FileImageInfo {
    FileImageKind kind = FileImageKind::None;
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = 0;       // texture format code: 32-bit or 16-bit
    int32_t bitsPerPixel = 0; // 32 or 16
};

// Kind None for bytes that are neither, for a PNG whose header is cut short and for a
// "RAW " image whose pixels run past the bytes available.
FileImageInfo FileImage_ReadHeader(const uint8_t* data, uint32_t size);
