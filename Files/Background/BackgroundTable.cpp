// The background table: backgrounds by slot with their names, filled from BGND and grown
// one slot at a time at run time. A deleted background leaves its slot empty; indices
// never move.
#include "Files/Background/Background.h"

#include "Files/Debug/Console.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Runner/GameFile.h"
#include "Files/Support/DataStructures.h"
#include "Files/IO/Win32/SaveArea.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Keeps backgrounds in two parallel vectors, owning pointers and names, that share a slot index
// and must stay equally long. Background_Load sizes and fills both from the chunk, Append extends
// both at run time, and Background_Init empties both. A name that is a URL takes a longer path:
// the slot is made at once, StartDownload sends the request, and Background_OnHttpLoaded fills the
// slot when the answer comes. Lookups go through Background_Get, which answers null for an empty
// slot as well as for an index out of range.
struct BackgroundTable {
    std::vector<std::unique_ptr<CBackground>> backgrounds;
    std::vector<std::string> names;
};
BackgroundTable g_table;

int32_t Append(std::unique_ptr<CBackground> background)
{
    // Taken before the push, so the count is the index of the new slot; in a table of 3 the name
    // becomes "__newbackground3".
    const int32_t index = Background_Count();
    g_table.backgrounds.push_back(std::move(background));
    g_table.names.push_back("__newbackground" + std::to_string(index));
    return index;
}

bool IsUrl(const char* name) { return !std::strncmp(name, "http://", 7) || !std::strncmp(name, "https://", 8); }

constexpr uint32_t OPTION_REMOVE_BACKGROUND = 1, OPTION_SMOOTH = 2, OPTION_PRELOAD = 4;

struct BackgroundDownload {
    int32_t index;
    uint32_t options;
};

void StartDownload(int32_t index, const char* url, bool removeBackground, bool smooth, bool preload)
{
    const uint32_t options = (removeBackground ? OPTION_REMOVE_BACKGROUND : 0) | (smooth ? OPTION_SMOOTH : 0) |
                             (preload ? OPTION_PRELOAD : 0);
    // The request carries this heap record as its user data, and Background_OnHttpFree deletes it.
    // It holds the index rather than a pointer, because the background may be deleted before the
    // answer comes.
    HTTP_StartGet(url, 0, Background_OnHttpLoaded, Background_OnHttpFree, new BackgroundDownload{index, options});
}

// The loaders read a name from the save area first, else from the bundle.
bool FileFound(const char* name) { return File_ExistsInSaveArea(name) || File_ExistsInBundle(name); }

} // namespace

void Background_Init()
{
    g_table.backgrounds.clear();
    g_table.names.clear();
}

bool Background_Load(const uint8_t* body, uint32_t length)
{
    Background_Init();
    // A length below 4 has to be turned away here, or length - 4 below would wrap to a huge value.
    if (!GameFile_Base || body < GameFile_Base || length < 4) {
        DebugConsole->Output("BGND chunk is damaged: too short\n");
        return false;
    }
    const uint32_t count = GameFile_U32(body);
    // Dividing the room instead of multiplying the count avoids overflow. A length of 20 leaves 16
    // bytes, so at most 4 entries fit.
    if (count > (length - 4) / 4) {
        DebugConsole->Output("BGND chunk is damaged: %u entries do not fit\n", count);
        return false;
    }
    g_table.backgrounds.resize(count);
    g_table.names.resize(count);
    for (uint32_t i = 0; i < count; i++) {
        const uint32_t entry = GameFile_U32(body + 4 + 4 * i);
        // A zero offset marks an empty slot. It keeps its null pointer and empty name, so later
        // indices do not shift.
        if (!entry) continue;
        auto background = std::make_unique<CBackground>();
        uint32_t nameAt = 0;
        // The first word of an entry is the file offset of its name.
        GameFile_ReadU32(entry, &nameAt);
        const char* name = GameFile_TextAt(nameAt);
        if (!name || !background->LoadFromChunk(entry)) {
            if (!name) DebugConsole->Output("BGND chunk is damaged: background %u has no name inside the file\n", i);
            // One bad entry discards the whole table, including the entries already read, so a
            // failed load leaves no half-filled table.
            Background_Init();
            return false;
        }
        g_table.names[i] = name;
        g_table.backgrounds[i] = std::move(background);
    }
    return true;
}

// Needs a filled table, since it walks the slots present at the time of the call.
void Background_InitTextures()
{
    for (auto& background : g_table.backgrounds) {
        if (!background) continue;
        background->CreateTexture();
        background->MakeOwnedPageEntry();
    }
}

void Background_Shutdown()
{
    // The textures are released while the objects still exist; Background_Init then destroys them.
    for (auto& background : g_table.backgrounds)
        if (background) background->ReleaseTexture();
    Background_Init();
}

CBackground* Background_Get(int32_t index)
{
    return index >= 0 && index < Background_Count() ? g_table.backgrounds[size_t(index)].get() : nullptr;
}

bool Background_Exists(int32_t index) { return Background_Get(index) != nullptr; }

int32_t Background_Find(const char* name)
{
    if (!name) return -1;
    // With duplicate names the lowest slot wins. An empty slot is never matched, even if it
    // carries a name from Append.
    for (size_t i = 0; i < g_table.backgrounds.size(); i++)
        if (g_table.backgrounds[i] && g_table.names[i] == name) return int32_t(i);
    return -1;
}

const char* Background_GetName(int32_t index)
{
    // The returned pointer reaches into the name table, so a later append, delete or reload can
    // invalidate it.
    return Background_Get(index) ? g_table.names[size_t(index)].c_str() : "<undefined>";
}

int32_t Background_Count() { return int32_t(g_table.backgrounds.size()); }

void Background_Set(int32_t index, std::unique_ptr<CBackground> background)
{
    // Takes ownership, and a null pointer empties the slot. Index 5 in a table of 3 first appends
    // slots 3, 4 and 5. The name of an existing slot is not touched.
    if (index < 0) return;
    while (Background_Count() <= index) Append(nullptr);
    g_table.backgrounds[size_t(index)] = std::move(background);
}

bool Background_TileSetTiming(int32_t index, int64_t* microsecondsPerFrame, int32_t* frameCount)
{
    const CBackground* tileset = Background_Get(index);
    if (!tileset) return false;
    *microsecondsPerFrame = tileset->microsecondsPerFrame;
    *frameCount = tileset->framesPerTile;
    return true;
}

// ---- run-time table operations ----

int32_t Background_AddEmpty() { return Append(std::make_unique<CBackground>()); }

int32_t Background_AddFromFile(const char* name, bool removeBackground, bool smooth, bool preload)
{
    if (!name) return -1;
    if (IsUrl(name)) {
        // The slot is made before the request starts, so the caller gets a usable index while the
        // image is still on its way.
        const int32_t index = Background_AddEmpty();
        StartDownload(index, name, removeBackground, smooth, preload);
        return index;
    }
    // Checked before the append, so a name that is not found does not grow the table.
    if (!FileFound(name)) return -1;
    const int32_t index = Background_AddEmpty();
    Background_Get(index)->LoadFromFile(name, removeBackground, smooth, preload, !removeBackground);
    return index;
}

bool Background_ReplaceFromFile(int32_t index, const char* name, bool removeBackground, bool smooth, bool preload)
{
    if (index < 0 || index >= Background_Count() || !name) return false;
    auto& slot = g_table.backgrounds[size_t(index)];
    if (IsUrl(name)) {
        // Background_OnHttpLoaded skips an empty slot, so it is given an object now.
        if (!slot) slot = std::make_unique<CBackground>();
        StartDownload(index, name, removeBackground, smooth, preload);
        // False here means that nothing has been replaced yet, though the download has begun.
        return false;
    }
    if (!FileFound(name)) return false;
    if (!slot) slot = std::make_unique<CBackground>();
    return slot->LoadFromFile(name, removeBackground, smooth, preload, !removeBackground);
}

bool Background_Assign(int32_t destination, int32_t source)
{
    const CBackground* from = Background_Get(source);
    // The source must exist, but the destination only has to be in range; an empty one gets a new
    // object and keeps its name entry.
    if (!from || destination < 0 || destination >= Background_Count()) return false;
    auto& slot = g_table.backgrounds[size_t(destination)];
    if (!slot) slot = std::make_unique<CBackground>();
    slot->Assign(*from);
    return true;
}

int32_t Background_Duplicate(int32_t index)
{
    if (!Background_Get(index)) return -1;
    // The append may move the vector's storage, but the objects stay where they are because the
    // slots hold pointers.
    const int32_t copy = Background_AddEmpty();
    CBackground* duplicate = Background_Get(copy);
    duplicate->Assign(*Background_Get(index));
    duplicate->ExtractBitmap();
    return copy;
}

bool Background_Delete(int32_t index)
{
    if (!Background_Get(index)) return false;
    // The slot itself stays, so the count and the other indices do not change.
    g_table.backgrounds[size_t(index)].reset();
    g_table.names[size_t(index)].clear();
    return true;
}

// ---- downloads ----

int32_t Background_OnHttpLoaded(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId)
{
    const auto* d = static_cast<const BackgroundDownload*>(userData);
    // Arrived means a body was received, whatever the HTTP status. A 404 answer with a body
    // reports status 0 in the map, and the check on 200 below keeps it from being loaded.
    const bool arrived = !request->m_failed && request->m_data && request->m_dataLength > 0;
    *mapId = DS_MapCreateWithEntries(4, "filename", 0.0, request->m_url, "id", double(d->index), nullptr,
                                     "http_status", double(request->m_httpStatus), nullptr, "status",
                                     arrived ? 0.0 : -1.0, nullptr);
    // Looked up afresh, as the slot may have been emptied since the request started; the event is
    // reported even then.
    CBackground* background = Background_Get(d->index);
    if (request->m_httpStatus == 200 && arrived && background) {
        const bool remove = d->options & OPTION_REMOVE_BACKGROUND;
        background->LoadFromData(request->m_url, request->m_data, uint32_t(request->m_dataLength), remove,
                                 d->options & OPTION_SMOOTH, d->options & OPTION_PRELOAD, !remove);
    }
    return ASYNC_EVENT_IMAGE;
}

void Background_OnHttpFree(HTTP_REQ_CONTEXT* request)
{
    delete static_cast<BackgroundDownload*>(request->m_userData);
    // Cleared so that the request does not keep a pointer to the deleted record.
    request->m_userData = nullptr;
}
