// The vector data reader, both as a ".zbs" file holds it and as the body of an SPRT entry
// of kind 1 (the first byte chooses): then each frame is drawn on the null device, the
// tiled draw and a shape list run, and every shape is hit-tested.
#include "SpriteBodyFuzz.h"

#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Sprite/SpriteVector.h"

#include <cstdint>
#include <vector>

namespace {

void Exercise(CSprite* sprite)
{
    if (!sprite || !sprite->m_vector) return;
    volatile uint32_t sum = 0;
    for (int32_t frame = 0; frame < sprite->m_frameCount && frame < 8; frame++) {
        sprite->DrawVectorFrame(frame, 1, 2, 10, 10, 1.5f, -1, 30, 0xFFFFFF, 1);
        const SpriteBox box = sprite->GetFrameBounds(frame);
        // The bounds are the reader's, however far apart: their difference in 64 bits.
        sum = sum + uint32_t(int64_t(box.right) - box.left);
    }
    sprite->DrawVectorTiled(0, 3, 4, 0.5f, 0.5f, true, true, 0, 0, 64, 64, 0x00FF00, 0.5f);
    sprite->DrawShape(-1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1);
    for (const VectorDefinition& def : sprite->m_vector->definitions) {
        sprite->DrawShape(def.id, 1, 2, 5, 5, 1, 1, 10, 0xFF, 0xFF00, 1);
        sum = sum + sprite->CollisionShape(def.id, 0, 0, 45, 2, 2, 3, 3);
        if (sum > 1000000) break;
    }
    sprite->DrawShape(-2, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1);
    Graphics_FlushBatch();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (datafile_fuzz::Setup(true), true);
    (void)ready;
    if (size < 1 || size > (1u << 20)) return 0;
    if (data[0] & 1) {
        std::vector<uint8_t> file = sprite_body_fuzz::LoadBody(data + 1, size - 1, SPRITE_VECTOR);
        Exercise(Sprite_Get(0));
        Sprite_Init();
        datafile_fuzz::FreeTables();
    } else {
        CSprite sprite;
        if (sprite.LoadVectorData(data + 1, uint32_t(size - 1), 4, 4)) {
            sprite.m_kind = SPRITE_VECTOR;
            Exercise(&sprite);
        }
    }
    Texture_FreeAll();
    return 0;
}
