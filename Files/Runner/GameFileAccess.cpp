// Bounds-checked access to the loaded game data file.
#include "Files/Runner/GameFile.h"

#include <cstring>

const uint8_t* GameFile_Base = nullptr;
uint32_t GameFile_Size = 0;

bool GameFile_ReadU32(uint32_t offset, uint32_t* value)
{
    if (!GameFile_HasRange(offset, 4)) return false;
    if (!GameFile_IsRead(offset, 4)) GameFile_FinishRead();
    const uint8_t* p = GameFile_Base + offset;
    *value = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return true;
}

const char* GameFile_TextAt(uint32_t offset)
{
    if (offset == 0 || !GameFile_HasRange(offset, 0)) return nullptr;
    // A text that runs into what is still being read waits for the rest of the file.
    if (offset < GameFile_PendingEnd &&
        (offset >= GameFile_ReadEnd || !std::memchr(GameFile_Base + offset, 0, GameFile_ReadEnd - offset)))
        GameFile_FinishRead();
    const void* end = std::memchr(GameFile_Base + offset, 0, GameFile_Size - offset);
    return end ? reinterpret_cast<const char*>(GameFile_Base + offset) : nullptr;
}
