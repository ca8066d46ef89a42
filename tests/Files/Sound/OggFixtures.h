// The Ogg Vorbis tones the build encodes, and the damage tests do to them: a page field
// rewritten with its checksum made good again, so the decoder believes it.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::vector<uint8_t> OggFixture(const std::string& name)
{
    std::ifstream in(std::string(QV_OGG_FIXTURES) + "/" + name + ".ogg", std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Offsets of every page ("OggS") in order.
inline std::vector<size_t> OggPages(const std::vector<uint8_t>& bytes)
{
    std::vector<size_t> pages;
    for (size_t at = 0; at + 27 <= bytes.size(); at++)
        if (std::memcmp(&bytes[at], "OggS", 4) == 0) pages.push_back(at);
    return pages;
}

// The page checksum: CRC-32 with the polynomial 0x04C11DB7, unreflected, over the page
// with its checksum field zeroed.
inline void OggFixChecksum(std::vector<uint8_t>& bytes, size_t page)
{
    const size_t segments = bytes[page + 26];
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments; i++) length += bytes[page + 27 + i];
    std::memset(&bytes[page + 22], 0, 4);
    uint32_t crc = 0;
    for (size_t i = 0; i < length; i++) {
        crc ^= uint32_t(bytes[page + i]) << 24;
        for (int bit = 0; bit < 8; bit++) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; i++) bytes[page + 22 + size_t(i)] = uint8_t(crc >> (8 * i));
}

// The stream's stated length: the granule position of its last page.
inline void OggSetLastGranule(std::vector<uint8_t>& bytes, int64_t frames)
{
    const size_t page = OggPages(bytes).back();
    for (int i = 0; i < 8; i++) bytes[page + 6 + size_t(i)] = uint8_t(uint64_t(frames) >> (8 * i));
    OggFixChecksum(bytes, page);
}

// The rate word of the identification header, alone on the first page.
inline void OggSetRate(std::vector<uint8_t>& bytes, uint32_t rate)
{
    const size_t body = 27 + bytes[26];
    for (int i = 0; i < 4; i++) bytes[body + 12 + size_t(i)] = uint8_t(rate >> (8 * i));
    OggFixChecksum(bytes, 0);
}
