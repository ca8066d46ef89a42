// The loaded game data file as its chunk readers see it: one block that lives as long as
// the resources, bounds-checked access to what lies inside it, and the chunk-reader table.
#pragma once

#include <cstdint>

// Start and size of the loaded file; every offset stored inside the file counts from
// GameFile_Base. Null and 0 while no file is loaded.
extern const uint8_t* GameFile_Base;
extern uint32_t GameFile_Size;

// Bounds checks for offsets read from the file. Every reader checks an offset, count or
// length against the file before it follows it.
inline bool GameFile_HasRange(uint32_t offset, uint32_t length)
{
    return GameFile_Base && offset <= GameFile_Size && length <= GameFile_Size - offset;
}
// The 32-bit little-endian word at a file offset, or false when it lies outside the file.
bool GameFile_ReadU32(uint32_t offset, uint32_t* value);
// The text at a file offset (offsets of texts point at their first byte, after the length
// word), or null when the offset is 0, outside the file, or the text is not terminated
// inside it.
const char* GameFile_TextAt(uint32_t offset);
// The file offset of a pointer into the loaded block.
inline uint32_t GameFile_OffsetOf(const uint8_t* p) { return uint32_t(p - GameFile_Base); }

// A chunk reader gets the chunk's body and its length; false fails the load, with the
// reader having said why on the debug console.
using GameFileChunkReader = bool (*)(const uint8_t* body, uint32_t length);

// Chunk readers are registered by their owners before the chunk pass; a tag that has
// no reader yet is accepted and logged.
void GameFile_SetChunkReader(const char tag[4], GameFileChunkReader reader);
GameFileChunkReader GameFile_GetChunkReader(const char tag[4]);
