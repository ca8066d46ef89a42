// The texture chunks over arbitrary data files, read by the chunk pass as a game load
// reads them: TPAG entries, TXTR pages (PNG and "RAW " headers, entries renumbered in
// place), EMBI images and TGIN groups; then every entry, image and group is looked up.
#include "DataFileFuzz.h"

#include "Files/Graphics/Texture.h"
#include "Files/Runner/LoadGame.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (datafile_fuzz::Setup(false), true);
    (void)ready;
    if (size > (1u << 22)) return 0;

    std::vector<uint8_t> file = datafile_fuzz::Load(data, size);
    for (uint32_t i = 0; i < GameFile_TexturePageEntryCount(); i++) {
        uint32_t offset = GameFile_TexturePageEntryAt(i);
        if (offset == 0) continue;
        TextureRef ref = Texture_ResolveArgument(reinterpret_cast<intptr_t>(file.data() + offset));
        if (ref.entry) Texture_GetUMax(ref.id);
    }
    EmbeddedImage_Find("particle", true);
    if (const CTextureGroup* group = TextureGroup_Find("Default")) TextureGroup_FindByTexture(group->textures.empty() ? 0 : group->textures[0]);
    // Textures first: their sources lie in the file, which the runtime keeps to the end.
    Texture_FreeAll();
    datafile_fuzz::FreeTables();
    return 0;
}
