// The SPRT reader over arbitrary data files: the chunk pass reads the sprite entries; then
// every sprite unpacks its stored masks, each mask byte is read, the precise tests run
// over a small box at the origin, and every frame's page entry is followed.
#include "DataFileFuzz.h"

#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Room/RoomTable.h"
#include "Files/Runner/LoadGame.h"
#include "Files/Sprite/Sprite.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (datafile_fuzz::Setup(true), true);
    (void)ready;
    if (size > (1u << 22)) return 0;

    std::vector<uint8_t> file = datafile_fuzz::Load(data, size);
    volatile uint32_t sum = 0;
    for (int32_t i = 0; i < Sprite_Count(); i++) {
        CSprite* sprite = Sprite_Get(i);
        if (!sprite) continue;
        sprite->EnsureMasks();
        for (const std::vector<uint8_t>& mask : sprite->m_masks)
            for (uint8_t bit : mask) sum = sum + bit;
        const int32_t box[4] = {-2, -2, 9, 9};
        for (float scale : {1.0f, 2.0f}) {
            sum = sum + sprite->CollisionMaskRectangle(0, box, 0, 0, scale, scale, 0, box);
            sum = sum + sprite->CollisionMaskLine(0, box, 0, 0, scale, scale, 0, -2, 0, 9, 0);
            sum = sum + sprite->CollisionMaskLine(0, box, 0, 0, scale, scale, 30, -2, -1, 9, 5);
            sum = sum + sprite->CollisionMaskEllipse(0, box, 0, 0, scale, scale, 0, box);
            sum = sum + sprite->CollisionMaskPoint(0, 0, 0, scale, scale, 0, 1, 1);
            sum = sum + sprite->CollisionMaskSprite(0, box, 0, 0, scale, scale, 0, sprite, 0, box, 1, 1, 1, 1, 0);
        }
        for (int32_t frame = 0; frame < sprite->m_frameCount && frame < 64; frame++)
            if (const CTexturePageEntry* entry = sprite->GetEntry(frame)) sum = sum + uint32_t(entry->cropWidth);
    }
    Sprite_Init();
    Room_FreeAll();
    Texture_FreeAll();
    datafile_fuzz::FreeTables();
    return 0;
}
