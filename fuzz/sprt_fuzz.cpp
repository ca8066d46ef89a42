// The SPRT reader over arbitrary data files: the chunk pass reads the sprite entries; then
// every sprite unpacks its stored masks, each mask byte is read, and every frame's page
// entry is followed.
#include "Files/Code/CodeConstant.h"
#include "Files/Code/Function.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Room/RoomTable.h"
#include "Files/Runner/Exit.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/LoadGame.h"
#include "Files/Sprite/Sprite.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
void Ignore(int32_t) {}
void IgnoreRaise(const char*) {}

void Setup()
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    StartupConsole = &quiet;
    Runner_SetExitHook(Ignore);
    Error_SetRaiseHook(IgnoreRaise);
    setenv("QUORVANE_HEADLESS", "1", 1);
    setenv("QUORVANE_GPU", "null", 1);
    GR_D3D_Init(nullptr, 16, 16, 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (Setup(), true);
    (void)ready;
    if (size > (1u << 22)) return 0;

    std::vector<uint8_t> file(data, data + size);
    if (GameFile_PreScan(file.data(), uint32_t(size))) GameFile_ProcessChunks(file.data(), uint32_t(size));
    volatile uint32_t sum = 0;
    for (int32_t i = 0; i < Sprite_Count(); i++) {
        CSprite* sprite = Sprite_Get(i);
        if (!sprite) continue;
        sprite->EnsureMasks();
        for (const std::vector<uint8_t>& mask : sprite->m_masks)
            for (uint8_t bit : mask) sum = sum + bit;
        for (int32_t frame = 0; frame < sprite->m_frameCount && frame < 64; frame++)
            if (const CTexturePageEntry* entry = sprite->GetEntry(frame)) sum = sum + uint32_t(entry->cropWidth);
    }
    Sprite_Init();
    Room_FreeAll();
    Texture_FreeAll();
    Code_FreeEntries();
    // The pre-scan registers every builtin family and constant again on each input.
    Function_FreeAll();
    Code_Constant_FreeAll();
    Error_ResetState();
    return 0;
}
