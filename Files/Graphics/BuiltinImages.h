// The table of images built into the program (particle shapes, the overlay's glyph sheet,
// the splash fallback): a u32 count, count pairs {u32 byte size, u32 offset from the
// table's start}, then the images ("RAW " and PNG data).
#pragma once

#include <cstdint>

// Made at build time.
extern const uint8_t g_BuiltinImageTable[];

// Keeps the table (null forgets it); at start-up.
void BuiltinImages_Register(const uint8_t* table);
int32_t BuiltinImages_Count();
// Entry index's data and byte size; null and 0 for an index outside the table.
const uint8_t* BuiltinImages_Get(int32_t index, uint32_t* size);
// True for a pointer into the registered images, which are never freed.
bool BuiltinImages_ContainsPointer(const void* pointer);
