// The TGIN chunk: texture groups with their pages, sprites, skeletal sprites, fonts and
// tile sets, and the lookups by name and by texture.
#include "Files/Animation/Skeleton.h"
#include "Files/Debug/Console.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sprite/Sprite.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Reads texture groups from the data file and finds a group by its name or by a texture it holds.
// ReadGroup stores the page numbers, then adds the atlas textures of those skeletal sprites that
// Sprite_Get can already find. MapPages turns page numbers into texture ids once both the group
// and g_pageIds are there, whichever came first. Names and word lists point into the loaded file,
// so the groups must be freed before it goes.
std::vector<CTextureGroup> g_groups;
// Page number -> texture id, once the pages exist.
std::vector<int32_t> g_pageIds;

void FreeGroups() { g_groups.clear(); }

// A list at a file offset: u32 count, then count u32 values, all inside the file.
bool ReadList(uint32_t offset, FileWordList* out)
{
    uint32_t count = 0;
    // The successful read comes first, so the subtraction cannot wrap. With 20 bytes from the
    // offset to the file's end, at most (20 - 4) / 4 = 4 values fit.
    if (!GameFile_ReadU32(offset, &count) || count > (GameFile_Size - offset - 4) / 4) return false;
    out->count = count;
    out->words = GameFile_Base + offset + 4;
    return true;
}

// Once per group: a second TXTR must not map ids as if they were page numbers.
void MapPages(CTextureGroup* group)
{
    // Without page ids the group stays unmarked, so that TextureGroup_RemapTextures can still map
    // it later.
    if (group->pagesMapped || g_pageIds.empty()) return;
    group->pagesMapped = true;
    // Stops at pageCount because the entries after it are atlas textures, which are texture ids
    // already.
    for (int32_t i = 0; i < group->pageCount; i++) {
        int32_t page = group->textures[i];
        // With g_pageIds {7, 9}, page 1 becomes 9, while page 2 keeps its number.
        if (page >= 0 && size_t(page) < g_pageIds.size()) group->textures[i] = g_pageIds[size_t(page)];
    }
}

bool ReadGroup(uint32_t offset, CTextureGroup* group)
{
    // Six words: the name's offset and those of five lists.
    if (!GameFile_HasRange(offset, 24)) return false;
    const uint8_t* record = GameFile_Base + offset;
    uint32_t nameOffset = GameFile_U32(record);
    group->name = nameOffset ? GameFile_TextAt(nameOffset) : nullptr;
    FileWordList pages;
    // A name offset of 0 means a group without a name; any other offset must lead to a text.
    if ((nameOffset && !group->name) || !ReadList(GameFile_U32(record + 4), &pages) ||
        !ReadList(GameFile_U32(record + 8), &group->sprites) ||
        !ReadList(GameFile_U32(record + 12), &group->skeletons) ||
        !ReadList(GameFile_U32(record + 16), &group->fonts) || !ReadList(GameFile_U32(record + 20), &group->tilesets))
        return false;

    group->pageCount = int32_t(pages.count);
    // Copied out of the file, since MapPages overwrites the numbers.
    for (uint32_t i = 0; i < pages.count; i++) group->textures.push_back(int32_t(pages.At(i)));
    for (uint32_t i = 0; i < group->skeletons.count; i++) {
        const CSprite* sprite = Sprite_Get(int32_t(group->skeletons.At(i)));
        const CSkeletonSprite* skeleton = sprite ? sprite->m_skeleton.get() : nullptr;
        const int32_t atlasPages = skeleton ? skeleton->GetAtlasPageCount() : 0;
        for (int32_t page = 0; page < atlasPages; page++) group->textures.push_back(skeleton->GetAtlasPageTexture(page));
    }
    // The pages may already exist when TXTR came first.
    MapPages(group);
    return true;
}

} // namespace

// An index past the end gives 0 and reads nothing.
uint32_t FileWordList::At(uint32_t index) const { return index < count ? GameFile_U32(words + 4 * index) : 0; }

TextureChunkResult TextureGroup_LoadChunk(const uint8_t* body, uint32_t length)
{
    // The old groups go before any check, so an ignored or damaged chunk leaves none.
    FreeGroups();
    if (length < 4) {
        DebugConsole->Output("The game data file is damaged: the texture groups have no version\n");
        return TextureChunkResult::Damaged;
    }
    if (GameFile_U32(body) > 1) return TextureChunkResult::Ignored;
    if (length < 8 || GameFile_U32(body + 4) > (length - 8) / 4) {
        DebugConsole->Output("The game data file is damaged: the texture group list does not fit its chunk\n");
        return TextureChunkResult::Damaged;
    }
    const uint32_t count = GameFile_U32(body + 4);
    g_groups.reserve(count);
    for (uint32_t i = 0; i < count; i++) {
        g_groups.emplace_back();
        if (!ReadGroup(GameFile_U32(body + 8 + 4 * i), &g_groups.back())) {
            DebugConsole->Output("The game data file is damaged: texture group %u lies outside the file\n", i);
            // One bad group drops those read before it too, so no partial list remains.
            FreeGroups();
            return TextureChunkResult::Damaged;
        }
    }
    return TextureChunkResult::Loaded;
}

void TextureGroup_RemapTextures(const int32_t* pageIds, uint32_t pageCount)
{
    // Kept as a copy, for groups that are read after this call.
    g_pageIds.assign(pageIds, pageIds + pageCount);
    for (CTextureGroup& group : g_groups) MapPages(&group);
}

const CTextureGroup* TextureGroup_Find(const char* name)
{
    if (!name) return nullptr;
    for (const CTextureGroup& group : g_groups)
        if (group.name && std::strcmp(group.name, name) == 0) return &group;
    return nullptr;
}

const CTextureGroup* TextureGroup_FindByTexture(int32_t id)
{
    // A texture listed in several groups yields the first of them in chunk order.
    for (const CTextureGroup& group : g_groups)
        if (std::find(group.textures.begin(), group.textures.end(), id) != group.textures.end()) return &group;
    return nullptr;
}

int32_t TextureGroup_GetCount() { return int32_t(g_groups.size()); }

void TextureGroup_FreeAll()
{
    FreeGroups();
    // FreeGroups alone keeps the page ids, which a group chunk loaded after the pages still needs;
    // here they go as well.
    g_pageIds.clear();
}
