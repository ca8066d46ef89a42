// PNG and "RAW " image headers.
#include "Files/Graphics/FileImage.h"

#include "Files/Graphics_API/WinMetro/D3DTexture.h"

#include <cstring>

namespace {

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Each byte is widened before its shift; a first byte of 0x80 or more would otherwise be shifted
// into the sign bit of an int.
uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t LittleEndian32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

} // namespace

FileImageInfo FileImage_ReadHeader(const uint8_t* data, uint32_t size)
{
    FileImageInfo info;
    // The default info has kind None, so each early return of it is a refusal.
    if (!data) return info;
    // Signature, then the IHDR chunk: length 13, tag, width, height.
    if (size >= 24 && std::memcmp(data, kPngSignature, 8) == 0) {
        if (BigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return info;
        uint32_t width = BigEndian32(data + 16);
        uint32_t height = BigEndian32(data + 20);
        // The fields are signed, so a side above 0x7FFFFFFF would turn negative. A PNG with an
        // empty side is refused as well.
        if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return info;
        info = {FileImageKind::Png, int32_t(width), int32_t(height), TEXTURE_FORMAT_RGBA8, 32};
        return info;
    }
    if (size >= 16 && std::memcmp(data, "RAW ", 4) == 0) {
        uint32_t width = LittleEndian32(data + 4);
        uint32_t height = LittleEndian32(data + 8);
        // The word at byte 12 picks the pixel size: 1 means 16 bits, and any other value 32 bits.
        bool sixteen = LittleEndian32(data + 12) == 1;
        // In 64 bits the product cannot wrap for sides up to 0x7FFFFFFF, even times 4; larger
        // sides are refused on the next line by themselves. A 2 by 2 image of 16-bit pixels needs
        // 8 bytes after the header, so 24 in all.
        uint64_t pixels = uint64_t(width) * height * (sixteen ? 2 : 4);
        // The size is at least 16 here, so the subtraction cannot go below zero.
        if (width > 0x7FFFFFFF || height > 0x7FFFFFFF || pixels > size - 16) return info;
        info = {FileImageKind::Raw, int32_t(width), int32_t(height),
                sixteen ? TEXTURE_FORMAT_RGB565 : TEXTURE_FORMAT_RGBA8, sixteen ? 16 : 32};
    }
    return info;
}
