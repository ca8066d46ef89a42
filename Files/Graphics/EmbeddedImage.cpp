// The EMBI chunk: named images inside the data file (the particle shapes among them).
// Declared in Texture.h, beside the pages they lie on.
#include "Files/Debug/Console.h"
#include "Files/Graphics/Texture.h"
#include "Files/Runner/GameFile.h"

#include <cstring>
#include <vector>

namespace {
// The one list behind all three functions: the loader fills it, and EmbeddedImage_Find hands out
// pointers into it. Such a pointer dies with the next load or clear.
std::vector<EmbeddedImage> g_images;
}

TextureChunkResult EmbeddedImage_LoadChunk(const uint8_t* body, uint32_t length)
{
    // Emptied before any check, so a damaged or ignored chunk leaves no images of an earlier load
    // behind.
    g_images.clear();
    if (length < 4) {
        DebugConsole->Output("The game data file is damaged: the embedded images have no version\n");
        return TextureChunkResult::Damaged;
    }
    if (GameFile_U32(body) != 1) return TextureChunkResult::Ignored;
    // The count is held against the room left by division, so a huge count cannot overflow a
    // product. A length of 24 leaves (24 - 8) / 8 = 2 entries; the test for 8 comes first so the
    // subtraction cannot wrap.
    if (length < 8 || GameFile_U32(body + 4) > (length - 8) / 8) {
        DebugConsole->Output("The game data file is damaged: the embedded image list does not fit its chunk\n");
        return TextureChunkResult::Damaged;
    }
    const uint32_t count = GameFile_U32(body + 4);
    g_images.reserve(count);
    for (uint32_t i = 0; i < count; i++) {
        // Entry i is a pair of words after the version and the count: entry 1 has its name offset
        // at byte 16 and its data offset at byte 20.
        uint32_t nameOffset = GameFile_U32(body + 8 + 8 * i);
        uint32_t dataOffset = GameFile_U32(body + 12 + 8 * i);
        // Offset 0 means that the entry has no name, which is allowed and kept as null. Only an
        // offset that is set and yields no text counts as damage.
        const char* name = nameOffset ? GameFile_TextAt(nameOffset) : nullptr;
        bool dataInside = dataOffset == 0 || GameFile_HasRange(dataOffset, 1);
        if ((nameOffset && !name) || !dataInside) {
            DebugConsole->Output("The game data file is damaged: embedded image %u lies outside the file\n", i);
            // Entries already accepted go too: the list is either complete or empty.
            g_images.clear();
            return TextureChunkResult::Damaged;
        }
        // The data is not copied. The entry points into the loaded file, so the file must outlive
        // the list.
        g_images.push_back({name, dataOffset ? GameFile_Base + dataOffset : nullptr});
    }
    return TextureChunkResult::Loaded;
}

const EmbeddedImage* EmbeddedImage_Find(const char* name, bool partial)
{
    if (!name) return nullptr;
    for (const EmbeddedImage& image : g_images) {
        // Nameless entries keep their place in the list but no search can find them.
        if (!image.name) continue;
        // The first match in file order wins. A partial search looks for the text anywhere in the
        // name, so "art" finds "particle".
        if (partial ? std::strstr(image.name, name) != nullptr : std::strcmp(image.name, name) == 0) return &image;
    }
    return nullptr;
}

void EmbeddedImage_Clear() { g_images.clear(); }
