// Bounds-checked access to the loaded game data file and the chunk-reader table.
#include "Files/Runner/GameFile.h"

#include <cstring>

const uint8_t* GameFile_Base = nullptr;
uint32_t GameFile_Size = 0;

namespace {
struct ChunkReaderSlot {
    char tag[4];
    GameFileChunkReader reader;
};
constexpr int kMaxReaders = 64;
ChunkReaderSlot g_readers[kMaxReaders];
int g_readerCount = 0;
} // namespace

bool GameFile_ReadU32(uint32_t offset, uint32_t* value)
{
    if (!GameFile_HasRange(offset, 4)) return false;
    const uint8_t* p = GameFile_Base + offset;
    *value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return true;
}

const char* GameFile_TextAt(uint32_t offset)
{
    if (offset == 0 || !GameFile_HasRange(offset, 0)) return nullptr;
    const void* end = std::memchr(GameFile_Base + offset, 0, GameFile_Size - offset);
    return end ? reinterpret_cast<const char*>(GameFile_Base + offset) : nullptr;
}

void GameFile_SetChunkReader(const char tag[4], GameFileChunkReader reader)
{
    for (int i = 0; i < g_readerCount; i++) {
        if (std::memcmp(g_readers[i].tag, tag, 4) == 0) {
            g_readers[i].reader = reader;
            return;
        }
    }
    if (g_readerCount == kMaxReaders) return;
    std::memcpy(g_readers[g_readerCount].tag, tag, 4);
    g_readers[g_readerCount].reader = reader;
    g_readerCount++;
}

GameFileChunkReader GameFile_GetChunkReader(const char tag[4])
{
    for (int i = 0; i < g_readerCount; i++)
        if (std::memcmp(g_readers[i].tag, tag, 4) == 0) return g_readers[i].reader;
    return nullptr;
}
