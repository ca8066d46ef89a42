// TXTR: every texture record's image becomes a texture, then the texture-page entries
// that TPAG listed get the ids of the textures they name. Texture_ReadChunk is declared
// in GameFile.h with the container's other chunk readers.
#include "Files/Runner/GameFile.h"

#include "Files/Debug/Console.h"
#include "Files/Graphics/Texture.h"

#include <cstddef>
#include <vector>

bool Texture_ReadChunk(const uint8_t* body, uint32_t length)
{
    if (length < 4 || GameFile_U32(body) > (length - 4) / 4) {
        DebugConsole->Output("The game data file is damaged: the texture list does not fit its chunk\n");
        return false;
    }
    const uint32_t count = GameFile_U32(body);
    const uint32_t recordSize = g_Version2 ? 12 : 8;
    std::vector<int32_t> ids(count, -1);
    for (uint32_t i = 0; i < count; i++) {
        uint32_t record = GameFile_U32(body + 4 + 4 * i);
        if (!GameFile_HasRange(record, recordSize)) {
            DebugConsole->Output("The game data file is damaged: texture %u lies outside the file\n", i);
            return false;
        }
        const uint8_t* p = GameFile_Base + record;
        uint32_t flags = GameFile_U32(p);
        uint32_t marker = g_Version2 ? GameFile_U32(p + 4) : 0;
        uint32_t image = GameFile_U32(p + recordSize - 4);
        if (!GameFile_HasRange(image, 0)) {
            DebugConsole->Output("The game data file is damaged: the image of texture %u lies outside the file\n", i);
            return false;
        }
        ids[i] = Texture_CreateFromFileImage(GameFile_Base + image, GameFile_Size - image, flags & 1u);
        if (ids[i] < 0) {
            DebugConsole->Output("The game data file is damaged: texture %u is no PNG or RAW image that fits the "
                                 "file\n",
                                 i);
            return false;
        }
        Texture_SetMipLevels(ids[i], marker);
        // Pages are decoded in their order, ahead of their first use, unless the image
        // may run into the code still being read into the block.
        if (!GameFile_ReadPending() || image >= GameFile_PendingEnd) Texture_DecodeAhead(ids[i]);
    }

    // Each entry's s16 texture index at byte 20 becomes the created texture's id.
    for (uint32_t e = 0; e < GameFile_TexturePageEntryCount(); e++) {
        uint32_t entry = GameFile_TexturePageEntryAt(e);
        if (entry == 0) continue;
        uint8_t* index = GameFile_WritableAt(entry + 20);
        int32_t texture = int16_t(uint16_t(index[0] | index[1] << 8));
        if (texture < 0 || uint32_t(texture) >= count) {
            DebugConsole->Output("what!!!!\n");
            continue;
        }
        index[0] = uint8_t(ids[std::size_t(texture)]);
        index[1] = uint8_t(uint32_t(ids[std::size_t(texture)]) >> 8);
    }
    TextureGroup_RemapTextures(ids.data(), count);
    return true;
}
