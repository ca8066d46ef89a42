// The sprite table: sprites by slot with their owned names and the name map, filled from
// SPRT and grown one slot at a time by the run-time operations. A deleted sprite leaves
// its slot empty; indices never move.
#include "Files/Sprite/Sprite.h"

#include "Files/Debug/Console.h"
#include "Files/IO/Win32/FileSystem.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Object/Instance.h"
#include "Files/Room/Room.h"
#include "Files/Runner/GameFile.h"
#include "Files/Support/DataStructures.h"
#include "Platform/Hash/HashMap.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps sprites and names in two parallel vectors, where a sprite's index is its position in both,
// plus a map from name to index. Startup fills it through Sprite_Load and then
// Sprite_InitTextures; run-time additions take a slot with GrowTable, load, and finish with Place
// and EnterName. URLs are loaded later: StartDownload sends a heap record with the request,
// Sprite_OnImageDownloaded fills the slot, and Sprite_OnImageRequestFree deletes the record. Map
// keys and each m_name borrow the texts in names, so a text must not be freed while either still
// uses it.
struct SpriteTable {
    // Held by pointer, so growing the vector moves no CSprite and pointers from Sprite_Get stay
    // valid.
    std::vector<std::unique_ptr<CSprite>> sprites;
    // Heap texts whose addresses the name map keeps as its keys.
    std::vector<std::unique_ptr<char[]>> names;
    CHashMapStr nameMap{64};
};
SpriteTable g_table;

std::unique_ptr<char[]> CopyText(const char* text)
{
    const size_t length = std::strlen(text);
    auto copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), text, length + 1);
    return copy;
}

// Stores the sprite in the slot under the slot's name (entered in the map).
void Place(int32_t index, std::unique_ptr<CSprite> sprite)
{
    // The slot's name must be stored before this, as m_name borrows its address. It is null for a
    // slot whose sprite was deleted.
    sprite->m_index = index;
    sprite->m_name = g_table.names[size_t(index)].get();
    g_table.sprites[size_t(index)] = std::move(sprite);
}

// A slot without a name is passed over, so a sprite put back into a deleted slot cannot be found
// by name.
void EnterName(int32_t index)
{
    if (const char* name = g_table.names[size_t(index)].get()) g_table.nameMap.Insert(name, index);
}

// A new slot at the end named "__newsprite<index>" and entered in the map.
int32_t GrowTable()
{
    // Read before the vectors grow: with 12 slots the new index is 12 and the name
    // "__newsprite12". The map entry is left to the callers' EnterName, so a failed load has just
    // the two vectors to undo.
    const int32_t index = Sprite_Count();
    g_table.sprites.emplace_back();
    g_table.names.push_back(CopyText(("__newsprite" + std::to_string(index)).c_str()));
    return index;
}

// Gives back the slot that GrowTable made last.
void ShrinkTable()
{
    // Valid only before EnterName; afterwards the map would keep a key to freed text.
    g_table.sprites.pop_back();
    g_table.names.pop_back();
}

bool IsUrl(const char* name) { return !std::strncmp(name, "http://", 7) || !std::strncmp(name, "https://", 8); }

bool FileFound(const char* name) { return File_ExistsInSaveArea(name) || File_ExistsInBundle(name); }

// Load settings that must outlive the call that started the download. The sprite is named by
// index, not pointer, because it may be deleted before the answer comes.
struct SpriteDownloadRequest {
    int32_t index, frames, xOrigin, yOrigin;
    bool precise, transparent, smooth, preload;
};

void StartDownload(int32_t index, const char* url, int32_t frames, bool precise, bool transparent, bool smooth,
                   bool preload, int32_t xOrigin, int32_t yOrigin)
{
    // The initialisers follow the order of the fields: four integers, then four flags.
    auto* request = new SpriteDownloadRequest{index, frames, xOrigin, yOrigin, precise, transparent, smooth, preload};
    HTTP_StartGet(url, 5, Sprite_OnImageDownloaded, Sprite_OnImageRequestFree, request);
}

} // namespace

void Sprite_Init()
{
    g_table.sprites.clear();
    g_table.names.clear();
    g_table.nameMap.Init(64);
}

bool Sprite_Load(const uint8_t* body, uint32_t length)
{
    Sprite_Init();
    // The first four bytes hold the count, and the check also keeps length - 4 below from wrapping
    // around.
    if (!GameFile_Base || body < GameFile_Base || length < 4) {
        DebugConsole->Output("SPRT chunk is damaged: too short\n");
        return false;
    }
    const uint32_t count = GameFile_U32(body);
    // Dividing the length avoids the overflow that 4 * count could have: a count of 0x40000001
    // would wrap to 4. A length of 12 has room for 2 entries.
    if (count > (length - 4) / 4) {
        DebugConsole->Output("SPRT chunk is damaged: %u entries do not fit\n", count);
        return false;
    }
    g_table.sprites.resize(count);
    g_table.names.resize(count);
    for (uint32_t i = 0; i < count; i++) {
        const uint32_t entry = GameFile_U32(body + 4 + 4 * i);
        // A zero entry leaves sprite and name null but still uses up its index, so later sprites
        // keep their numbers.
        if (!entry) continue;
        auto sprite = std::make_unique<CSprite>();
        uint32_t nameAt = 0;
        GameFile_ReadU32(entry, &nameAt);
        const char* name = GameFile_TextAt(nameAt);
        if (!name || !sprite->LoadFromChunk(entry)) {
            if (!name) DebugConsole->Output("SPRT chunk is damaged: sprite %u has no name inside the file\n", i);
            // One bad sprite empties the whole table, so no partly filled table remains after a
            // false result.
            Sprite_Init();
            return false;
        }
        // The copy comes first, because EnterName and Place both read the name from the slot.
        g_table.names[i] = CopyText(name);
        EnterName(int32_t(i));
        Place(int32_t(i), std::move(sprite));
    }
    return true;
}

// A separate pass over the sprites that Sprite_Load has placed; empty slots are skipped.
void Sprite_InitTextures()
{
    for (auto& sprite : g_table.sprites) {
        if (!sprite) continue;
        sprite->CreateTextures();
        sprite->MakeOwnedFrames();
    }
}

// Null stands for an index out of range as well as for an empty slot, so callers need one test for
// both.
CSprite* Sprite_Get(int32_t index)
{
    return index >= 0 && index < Sprite_Count() ? g_table.sprites[size_t(index)].get() : nullptr;
}

bool Sprite_Exists(int32_t index) { return Sprite_Get(index) != nullptr; }

// Counts slots, including those emptied by Sprite_Delete; Sprite_CountLoaded leaves these out.
int32_t Sprite_Count() { return int32_t(g_table.sprites.size()); }

int32_t Sprite_CountLoaded()
{
    int32_t loaded = 0;
    for (const auto& sprite : g_table.sprites) loaded += sprite ? 1 : 0;
    return loaded;
}

int32_t Sprite_Find(const char* name)
{
    if (!name) return -1;
    const int position = g_table.nameMap.Find(name);
    // The position belongs to the map; the sprite index is the value stored there.
    return position < 0 ? -1 : int32_t(g_table.nameMap.At(position).value);
}

const char* Sprite_GetName(int32_t index)
{
    // A live sprite can lack a name too, when it was put into a slot after a deletion. The text
    // returned belongs to the table and ends with the slot's name.
    return Sprite_Get(index) && g_table.names[size_t(index)] ? g_table.names[size_t(index)].get() : "<undefined>";
}

void Sprite_FreeAll()
{
    for (auto& sprite : g_table.sprites)
        if (sprite) sprite->FreeTextures();
    // The map's keys are the names, so it goes with them.
    Sprite_Init();
}

// ---- run-time table operations ----

int32_t Sprite_AddEmpty()
{
    const int32_t index = GrowTable();
    Place(index, std::make_unique<CSprite>());
    EnterName(index);
    return index;
}

// A URL returns its index at once with an empty sprite in the slot, to be filled when the download
// arrives. A file is loaded right here, and a failure gives the slot back, so the next addition
// gets the same index.
int32_t Sprite_AddFromFile(const char* name, int32_t frames, bool precise, bool transparent, bool smooth,
                           bool preload, int32_t xOrigin, int32_t yOrigin)
{
    if (!name) return -1;
    const int32_t index = GrowTable();
    auto sprite = std::make_unique<CSprite>();
    if (IsUrl(name)) {
        StartDownload(index, name, frames, precise, transparent, smooth, preload, xOrigin, yOrigin);
    } else if (!FileFound(name) ||
               !(File_EndsWithNoCase(name, ".zbs")
                     ? sprite->LoadVectorFromFile(name, xOrigin, yOrigin)
                     : sprite->LoadFromFile(name, frames, precise, transparent, smooth, preload, xOrigin, yOrigin,
                                            !transparent))) {
        ShrinkTable();
        return -1;
    }
    Place(index, std::move(sprite));
    EnterName(index);
    return index;
}

// For a URL the result is false even though the download was started; true means that a file was
// loaded during the call.
bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool precise, bool transparent, bool smooth,
                    bool preload, int32_t xOrigin, int32_t yOrigin)
{
    if (index < 0 || index >= Sprite_Count() || !name) return false;
    auto& slot = g_table.sprites[size_t(index)];
    if (IsUrl(name)) {
        if (!slot) Place(index, std::make_unique<CSprite>());
        StartDownload(index, name, frames, precise, transparent, smooth, preload, xOrigin, yOrigin);
        return false;
    }
    if (!FileFound(name)) return false;
    if (!slot) slot = std::make_unique<CSprite>();
    const bool loaded =
        slot->LoadFromFile(name, frames, precise, transparent, smooth, preload, xOrigin, yOrigin, !transparent);
    // Place takes its argument by value, so the sprite can leave the slot and return to it. This
    // sets m_index and m_name again after a load that ran Clear.
    Place(index, std::move(slot));
    EnterName(index);
    Instance_MarkSpriteChanged(index);
    return loaded;
}

int32_t Sprite_Duplicate(int32_t index)
{
    const CSprite* source = Sprite_Get(index);
    if (!source) return -1;
    // The source pointer taken above survives the growth, since the vector moves the owning
    // pointers and not the sprites.
    const int32_t copyIndex = GrowTable();
    auto copy = std::make_unique<CSprite>();
    copy->CopyFrom(*source);
    // A copy without bitmaps still draws from the source's pages, so its pixels are read back to
    // give it bitmaps of its own.
    if (!copy->HoldsBitmaps()) {
        // The entries are copied by value because m_frames is cleared below, while their sizes are
        // needed after that. A null entry still takes a place, so positions match the frames.
        std::vector<CTexturePageEntry> kept;
        for (const CTexturePageEntry* e : copy->m_frames) kept.push_back(e ? *e : CTexturePageEntry{});
        if (copy->ExtractBitmaps()) {
            if (copy->HasFileFrames()) {
                copy->m_frames.clear();
                copy->m_fileFrames = false;
            }
            copy->CreateTextures();
            copy->MakeOwnedFrames();
            for (size_t i = 0; i < copy->m_ownedEntries.size() && i < kept.size(); i++) {
                // A page scaled down stores fewer pixels than its crop: scale back up, and
                // never by less than 1 (or divide by a zero factor later).
                const CTexturePageEntry& k = kept[i];
                // With a crop of 256 stored 128 wide the factor is 2, and an owned entry 128 wide
                // becomes 256. Fractions are cut, so 200 over 128 gives 1. The factor from the
                // widths serves the heights too.
                const int32_t s = k.width > 0 ? std::max(1, int32_t(float(k.cropWidth) / float(k.width))) : 1;
                CTexturePageEntry& e = copy->m_ownedEntries[i];
                e.cropWidth = e.frameWidth = int16_t(e.cropWidth * s);
                e.cropHeight = e.frameHeight = int16_t(e.cropHeight * s);
            }
        }
    }
    Place(copyIndex, std::move(copy));
    EnterName(copyIndex);
    return copyIndex;
}

bool Sprite_Assign(int32_t destination, int32_t source)
{
    const CSprite* from = Sprite_Get(source);
    if (!from || destination < 0 || destination >= Sprite_Count()) return false;
    auto& slot = g_table.sprites[size_t(destination)];
    if (!slot) slot = std::make_unique<CSprite>();
    // Assigning a sprite to itself skips the copy and still succeeds.
    if (slot.get() != from) slot->CopyFrom(*from);
    // Sets name and index again for the destination slot. The map needs no change, as the slot's
    // name stays the same.
    Place(destination, std::move(slot));
    return true;
}

bool Sprite_Delete(int32_t index)
{
    if (!Sprite_Get(index)) return false;
    g_table.sprites[size_t(index)].reset();
    // The entry whose key is this very text: another sprite may carry an equal name.
    if (const char* name = g_table.names[size_t(index)].get())
        for (int position = 0; position < g_table.nameMap.Size(); position++)
            if (g_table.nameMap.At(position).key == name) {
                g_table.nameMap.EraseAt(position);
                break;
            }
    // The text is freed after its map entry is gone, or the map would hold a dangling key.
    g_table.names[size_t(index)].reset();
    return true;
}

// ---- downloads ----

int32_t Sprite_OnImageDownloaded(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId)
{
    // The map is filled before any return, so a failed download reports too. Its "status" tells
    // just whether data arrived: a 404 with a body gives status 0 with http_status 404, and the
    // sprite is left alone.
    const auto* r = static_cast<const SpriteDownloadRequest*>(userData);
    const bool arrived = !request->m_failed && request->m_dataLength > 0;
    *mapId = DS_MapCreateWithEntries(4, "filename", 0.0, request->m_url, "id", double(r->index), nullptr,
                                     "http_status", double(request->m_httpStatus), nullptr, "status",
                                     arrived ? 0.0 : -1.0, nullptr);
    // Null when the sprite was deleted while the download ran.
    CSprite* sprite = Sprite_Get(r->index);
    if (request->m_httpStatus != 200 || !arrived || !sprite) return ASYNC_EVENT_IMAGE;
    const uint8_t* data = request->m_data;
    const uint32_t size = uint32_t(request->m_dataLength);
    // The same signatures as in LoadFromData, where the last argument true keeps other data from
    // the PNG decoder. Sizes are tested first, so a short body is not read past its end.
    const bool known = (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) ||
                       (size >= 4 && !std::memcmp(data, "GIF8", 4)) ||
                       (size >= 4 && data[0] == 0x89 && !std::memcmp(data + 1, "PNG", 3));
    if (!known || !sprite->LoadFromData(data, size, r->frames, r->precise, r->transparent, r->smooth, r->xOrigin,
                                        r->yOrigin, !r->transparent, true))
        DebugConsole->Output("Failed to decode data in Sprite_Add %s\n", request->m_url ? request->m_url : "");
    // The load runs Clear, so index and name are set again as Place would do.
    sprite->m_index = r->index;
    sprite->m_name = g_table.names[size_t(r->index)].get();
    Instance_MarkSpriteChanged(r->index);
    return ASYNC_EVENT_IMAGE;
}

void Sprite_OnImageRequestFree(HTTP_REQ_CONTEXT* request)
{
    // The cast restores the type the record was created with, which delete needs; the pointer is
    // then nulled so it does not dangle.
    delete static_cast<SpriteDownloadRequest*>(request->m_userData);
    request->m_userData = nullptr;
}

// ---- instances that show a changed sprite ----

void Instance_MarkSpriteChanged(int32_t sprite)
{
    if (!Run_Room) return;
    // Deactivated instances are marked as well, so they do not keep a box from the old sprite.
    for (CInstanceList* list : {&Run_Room->m_active, &Run_Room->m_deactivated})
        for (CInstance* i = list->head; i; i = i->m_roomNext)
            if (i->m_spriteIndex == sprite) {
                i->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
                i->MarkCollisionDirty();
            }
}
