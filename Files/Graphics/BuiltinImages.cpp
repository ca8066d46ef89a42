// The registered built-in image table.
#include "Files/Graphics/BuiltinImages.h"

#include <algorithm>
#include <cstring>

namespace {
const uint8_t* g_Table = nullptr;
uint32_t g_Count = 0;
// One past the last byte of the furthest image.
uint32_t g_End = 0;

uint32_t ReadU32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
} // namespace

void BuiltinImages_Register(const uint8_t* table)
{
    g_Table = table;
    g_Count = table ? ReadU32(table) : 0;
    g_End = 0;
    for (uint32_t i = 0; i < g_Count; i++)
        g_End = std::max(g_End, ReadU32(table + 4 + 8 * i + 4) + ReadU32(table + 4 + 8 * i));
}

int32_t BuiltinImages_Count() { return int32_t(g_Count); }

const uint8_t* BuiltinImages_Get(int32_t index, uint32_t* size)
{
    *size = 0;
    if (index < 0 || uint32_t(index) >= g_Count) return nullptr;
    const uint8_t* entry = g_Table + 4 + 8 * uint32_t(index);
    *size = ReadU32(entry);
    return g_Table + ReadU32(entry + 4);
}

bool BuiltinImages_ContainsPointer(const void* pointer)
{
    auto* p = static_cast<const uint8_t*>(pointer);
    return g_Table && p >= g_Table && p < g_Table + g_End;
}
