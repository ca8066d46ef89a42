// CRC-32 over a table built at compile time, so no reader can see it half made.
#include "Files/Base/Crc32.h"

#include <array>
#include <cstddef>

namespace {
constexpr std::array<uint32_t, 256> MakeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; i++) {
        uint32_t entry = i;
        for (int bit = 0; bit < 8; bit++) entry = (entry & 1) ? (entry >> 1) ^ 0xEDB88320u : entry >> 1;
        table[i] = entry;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

uint32_t Update(uint32_t crc, const uint8_t* bytes, size_t length)
{
    for (size_t i = 0; i < length; i++) crc = (crc >> 8) ^ kTable[(crc ^ bytes[i]) & 0xFF];
    return crc;
}
} // namespace

// The table is ready from the start; start-up and game preparation still call this.
void CRC32_InitTable() {}

uint32_t CRC32_Compute(const void* bytes, int32_t length)
{
    if (!bytes || length <= 0) return 0xFFFFFFFFu;
    return Update(0xFFFFFFFFu, static_cast<const uint8_t*>(bytes), size_t(length));
}

uint32_t CRC32_String(const char* text)
{
    if (!text) return 0xFFFFFFFFu;
    size_t length = 0;
    while (text[length]) length++;
    return Update(0xFFFFFFFFu, reinterpret_cast<const uint8_t*>(text), length);
}
