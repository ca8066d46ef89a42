// The font table: fonts by slot with their owned names, filled from FONT and grown one
// slot at a time by the builtins. A deleted font leaves its slot empty; indices never move.
#include "Files/Font/Font.h"

#include "Files/Base/Utf8.h"
#include "Files/Debug/Console.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sprite/Sprite.h"

#include <algorithm>
#include <memory>
#include <string>

// Keeps every font in two parallel vectors, one of owned objects and one of names, where the index
// is the font's number. Font_Load fills them in one go, the add functions append through Append,
// and the replace functions swap the object in an existing slot. Lookups go through Font_Get,
// which hands out a borrowed pointer that lasts until that slot is deleted or replaced or the
// table is cleared. The two globals here are settings read when a font is made from a file.
bool g_FontAddAntialias = true;
// Starting side of a run-time font's cache texture, which LoadFreeTypeFrom clamps and then halves
// while it is too roomy. For 96 wanted glyphs in 20 by 20 cells, 1024 drops to 512 and then 256,
// where 163 cells no longer exceed 384.
int32_t g_FontDynamicTextureSize = 1024;

namespace {

struct FontTable {
    // A null pointer marks an empty slot. The fonts are held by pointer, so growing the vector
    // does not move them.
    std::vector<std::unique_ptr<CFontLM>> fonts;
    std::vector<std::string> names;
};
FontTable g_fonts;

int32_t Append(std::unique_ptr<CFontLM> font)
{
    // Taken before the push, so the eighth slot gets index 7 and the name "__newfont7". Empty
    // slots count too and are not filled again here.
    const int32_t index = Font_Count();
    g_fonts.fonts.push_back(std::move(font));
    g_fonts.names.push_back("__newfont" + std::to_string(index));
    return index;
}

// One character a frame, from `first` on.
std::string MappingFrom(int32_t sprite, int32_t first)
{
    const CSprite* s = Sprite_Get(sprite);
    std::string mapping;
    // A missing sprite gives an empty mapping. Three frames from 65 on give "ABC".
    for (int32_t i = 0; s && i < s->m_frameCount; i++) {
        char bytes[8];
        char* end = bytes;
        Utf8_PutChar(&end, uint32_t(first + i));
        mapping.append(bytes, end);
    }
    return mapping;
}

} // namespace

void Font_Init()
{
    Font_StartFreeType();
    g_fonts.fonts.clear();
    g_fonts.names.clear();
}

bool Font_Load(const uint8_t* body, uint32_t length)
{
    Font_Init();
    if (!GameFile_Base || body < GameFile_Base || length < 4) {
        DebugConsole->Output("FONT chunk is damaged: too short\n");
        return false;
    }
    const uint32_t count = GameFile_U32(body);
    // Dividing the length avoids the overflow that 4 * count could cause. A length of 44 leaves
    // room for 10 entries.
    if (count > (length - 4) / 4) {
        DebugConsole->Output("FONT chunk is damaged: %u entries do not fit\n", count);
        return false;
    }
    g_fonts.fonts.resize(count);
    g_fonts.names.resize(count);
    for (uint32_t i = 0; i < count; i++) {
        const uint32_t entry = GameFile_U32(body + 4 + 4 * i);
        // A zero offset keeps its index as an empty slot, so later fonts are not renumbered.
        if (!entry) continue;
        uint32_t nameAt = 0;
        GameFile_ReadU32(entry, &nameAt);
        const char* name = GameFile_TextAt(nameAt);
        auto font = std::make_unique<CFontLM>();
        if (!name || !font->LoadFromChunk(entry)) {
            if (!name) DebugConsole->Output("FONT chunk is damaged: font %u has no name inside the file\n", i);
            // Loading is all or nothing: one bad font also drops those already stored.
            Font_Init();
            return false;
        }
        g_fonts.names[i] = name;
        g_fonts.fonts[i] = std::move(font);
    }
    return true;
}

void Font_Shutdown()
{
    // Textures are released while the font objects still exist; Font_Init then destroys them.
    for (auto& font : g_fonts.fonts)
        if (font) font->ReleaseTexture();
    Font_Init();
}

CFontLM* Font_Get(int32_t index)
{
    return index >= 0 && index < Font_Count() ? g_fonts.fonts[size_t(index)].get() : nullptr;
}

bool Font_Exists(int32_t index) { return Font_Get(index) != nullptr; }

int32_t Font_Find(const char* name)
{
    // Empty slots are skipped, so searching for an empty name cannot match a deleted font. The
    // lowest matching index wins.
    for (int32_t i = 0; name && i < Font_Count(); i++)
        if (g_fonts.fonts[size_t(i)] && g_fonts.names[size_t(i)] == name) return i;
    return -1;
}

const char* Font_GetName(int32_t index)
{
    // The pointer refers to the table's own string, so adding, deleting or clearing can invalidate
    // it.
    return Font_Exists(index) ? g_fonts.names[size_t(index)].c_str() : "<undefined>";
}

int32_t Font_Count() { return int32_t(g_fonts.fonts.size()); }

int32_t Font_CountLive()
{
    return int32_t(std::count_if(g_fonts.fonts.begin(), g_fonts.fonts.end(), [](const auto& font) { return font != nullptr; }));
}

bool Font_Delete(int32_t index)
{
    if (!Font_Exists(index)) return false;
    g_fonts.fonts[size_t(index)].reset();
    g_fonts.names[size_t(index)].clear();
    return true;
}

int32_t Font_AddFromFile(const char* fileName, float size, bool bold, bool italic, int32_t first, int32_t last)
{
    auto font = std::make_unique<CFontLM>();
    // Creation reports no result: a file that cannot be read still yields a font and an index.
    font->CreateFromFile(fileName, size, bold, italic, first, last);
    return Append(std::move(font));
}

int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation)
{
    return Font_AddSpriteExt(sprite, MappingFrom(sprite, first).c_str(), proportional, separation);
}

int32_t Font_AddSpriteExt(int32_t sprite, const char* mapping, bool proportional, int32_t separation)
{
    auto font = std::make_unique<CFontLM>();
    font->CreateFromSprite(sprite, mapping, proportional, separation);
    return Append(std::move(font));
}

bool Font_ReplaceSprite(int32_t index, int32_t sprite, int32_t first, bool proportional, int32_t separation)
{
    return Font_ReplaceSpriteExt(index, sprite, MappingFrom(sprite, first).c_str(), proportional, separation);
}

bool Font_ReplaceSpriteExt(int32_t index, int32_t sprite, const char* mapping, bool proportional, int32_t separation)
{
    // Only the range is checked, so an empty slot can be filled again. The slot's name is left as
    // it was.
    if (index < 0 || index >= Font_Count()) return false;
    auto font = std::make_unique<CFontLM>();
    font->CreateFromSprite(sprite, mapping, proportional, separation);
    g_fonts.fonts[size_t(index)] = std::move(font);
    return true;
}
