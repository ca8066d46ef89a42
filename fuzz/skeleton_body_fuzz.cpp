// The skeleton body of an SPRT entry of kind 2 with the null kit: its version, text
// lengths and page records checked against the file, the texts unscrambled, the pages
// listed and the incomplete skeleton reported; then an instance of it is made, posed,
// drawn and tested, which all find no skeleton.
#include "SpriteBodyFuzz.h"

#include "Files/Animation/Skeleton.h"
#include "Files/Graphics/Texture.h"
#include "Files/Sprite/Sprite.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (datafile_fuzz::Setup(true), true);
    (void)ready;
    if (size > (1u << 20)) return 0;
    std::vector<uint8_t> file = sprite_body_fuzz::LoadBody(data, size, SPRITE_SKELETAL);
    volatile int32_t sum = 0;
    if (CSprite* sprite = Sprite_Get(0); sprite && sprite->m_skeleton) {
        CSkeletonInstance state(sprite->m_skeleton.get());
        state.Pose({3, 1, 1, 1, 1, 0}, nullptr, sprite);
        int32_t box[4];
        sum = sum + state.GetBoundingBox({3, 1, 1, 1, 1, 0}, box) + state.CollisionPoint({3, 1, 1, 1, 1, 0}, 1, 1);
        sum = sum + sprite->m_skeleton->GetAtlasPageCount() + sprite->m_skeleton->GetAtlasPageTexture(0);
        sprite->DrawExt(1, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    }
    Sprite_Init();
    datafile_fuzz::FreeTables();
    Texture_FreeAll();
    return 0;
}
