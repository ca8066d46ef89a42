// The texture table, the texture-argument resolver, the page entries of TPAG and the
// unpack and flush log lines.
#include "Files/Graphics/Texture.h"

#include "Files/Debug/Console.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Surface.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Runner/GameFile.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Hands out small integer ids for device textures and turns an id, or the address of a page entry,
// back into what it names. The creators pass a device texture to PutInSlot, which takes a slot
// from Texture_AllocSlot and links slot and texture both ways; lookups go through Texture_GetSlot,
// which hides slots not in use. Freed slots are used again, so an id kept after Texture_Free may
// later name another texture. The page entries are sorted pointers into the loaded file, so
// Texture_ForgetFileTables has to run before that memory goes.
bool g_SurfaceDepthBuffers = true;
int32_t g_TextureDebugMessages = 0;

std::vector<std::unique_ptr<CTextureSlot>> g_TextureSlots;

namespace {

// No slot below this one is free.
size_t g_firstFree = 0;
// The TPAG entries, in address order.
std::vector<const CTexturePageEntry*> g_entries;

// A size of 0 or less gives 0 instead of an infinite reciprocal, so texture coordinates computed
// from it stay finite.
float Reciprocal(int32_t size) { return size > 0 ? 1.0f / float(size) : 0.0f; }

// A new slot for the device texture, shown at width x height.
int32_t PutInSlot(CD3DTexture* native, int32_t width, int32_t height, int32_t deviceWidth, int32_t deviceHeight)
{
    // A failed creation takes no slot, so callers pass the device call's result on unchecked and
    // return the -1.
    if (!native) return -1;
    int32_t id = Texture_AllocSlot();
    CTextureSlot* slot = g_TextureSlots[size_t(id)].get();
    slot->native = native;
    slot->width = int16_t(width);
    slot->height = int16_t(height);
    // The reciprocals use the device size, width and height the image's: an image 100 wide on a
    // texture 128 wide has a u extent of 100 / 128 = 0.78125.
    slot->rcpWidth = Reciprocal(deviceWidth);
    slot->rcpHeight = Reciprocal(deviceHeight);
    slot->inUse = true;
    // The link back lets the log lines find the id and group from the device texture alone.
    native->slotId = id;
    return id;
}

int32_t PutInSlot(CD3DTexture* native, int32_t width, int32_t height)
{
    return native ? PutInSlot(native, width, height, native->width, native->height) : -1;
}

const char* GroupName(const CD3DTexture* texture)
{
    const CTextureGroup* group = TextureGroup_FindByTexture(texture->slotId);
    return group ? group->name : nullptr;
}

void LogTexture(const char* what, const CD3DTexture* texture)
{
    if (!texture || texture->slotId < 0 || g_TextureDebugMessages <= 0) return;
    if (const char* group = GroupName(texture)) {
        DebugConsole->Output("Texture %s - Group: \"%s\", Texture ID: %d, Width: %d, Height %d\n", what, group,
                             texture->slotId, texture->width, texture->height);
    } else if (g_TextureDebugMessages >= 2) {
        DebugConsole->Output("Texture %s - Group: None, Texture ID: %d, Width: %d, Height %d\n", what,
                             texture->slotId, texture->width, texture->height);
    }
}

} // namespace

int32_t Texture_AllocSlot()
{
    // With slots 0, 1 and 3 in use and g_firstFree at 2, this returns 2 and moves g_firstFree to
    // 3; the next call passes over 3 and appends slot 4.
    size_t id = g_firstFree;
    while (id < g_TextureSlots.size() && g_TextureSlots[id]->inUse) id++;
    if (id == g_TextureSlots.size()) g_TextureSlots.push_back(std::make_unique<CTextureSlot>());
    // Marked at once, before there is a device texture, so that another call cannot hand out the
    // same slot.
    g_TextureSlots[id]->inUse = true;
    g_firstFree = id + 1;
    return int32_t(id);
}

int32_t Texture_CreateFromFileImage(const uint8_t* data, uint32_t size, uint32_t flags)
{
    D3DTextureInfo info;
    CD3DTexture* native = D3DTexture_CreateFromFileImage(data, size, &info, flags & 1u);
    return PutInSlot(native, info.width, info.height);
}

int32_t Texture_CreateFromPixels(int32_t width, int32_t height, const uint8_t* data, uint32_t size)
{
    // The product is taken in 64 bits: in 32 bits, 65536 x 65536 x 4 would wrap to 0 and match an
    // empty block.
    if (width > 0 && height > 0 && uint64_t(width) * uint64_t(height) * 4 == size) {
        D3DTextureInfo info;
        return PutInSlot(D3DTexture_CreateFromRGBA(data, width, height, &info), width, height);
    }
    return Texture_CreateFromFileImage(data, size, 0);
}

int32_t Texture_CreateFromAlpha8(int32_t width, int32_t height, const uint8_t* alpha)
{
    if (width <= 0 || height <= 0 || !alpha) return -1;
    // Everything starts as 0xFF, so only each fourth byte is written: an alpha of 0x40 gives the
    // pixel FF FF FF 40.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0xFF);
    for (size_t i = 0; i < size_t(width) * size_t(height); i++) pixels[4 * i + 3] = alpha[i];
    int32_t id = Texture_CreateEmpty(width, height, false, false, 0);
    if (id < 0) return -1;
    if (!D3DTexture_Upload(Texture_GetNative(id), width, height, pixels.data())) {
        // The slot was already taken, so a failed upload has to give it back.
        Texture_Free(id);
        return -1;
    }
    return id;
}

int32_t Texture_CreateEmpty(int32_t width, int32_t height, bool renderTarget, bool special, int32_t kind)
{
    (void)special;
    int32_t format = kind == 1 ? TEXTURE_FORMAT_SURFACE1 : kind == 2 ? TEXTURE_FORMAT_SURFACE2 : TEXTURE_FORMAT_RGBA8;
    uint32_t flags = 0;
    // The depth switch is read only here, at creation, and only for render targets.
    if (renderTarget) flags = TEXTURE_CREATE_RENDER_TARGET | (g_SurfaceDepthBuffers ? TEXTURE_CREATE_DEPTH : 0u);
    return PutInSlot(D3DTexture_Create(width, height, 1, flags, format), width, height);
}

int32_t Texture_CreateFromImageData(const uint8_t* data, uint32_t size)
{
    return Texture_CreateFromFileImage(data, size, 0);
}

int32_t Texture_CreateFromNative(CD3DTexture* texture, int32_t width, int32_t height)
{
    return PutInSlot(texture, width, height, width, height);
}

void Texture_SetMipLevels(int32_t id, uint32_t levels)
{
    CD3DTexture* native = Texture_GetNative(id);
    if (!native || levels == 0) return;
    // Capped so that the signed limit cannot come out negative.
    native->mipLimit = int32_t(std::min(levels, 0x7FFFFFFFu));
    native->flags |= TEXTURE_MIPMAPS;
}

void Texture_DecodeAhead(int32_t id) { D3DTexture_DecodeAhead(Texture_GetNative(id)); }

bool Texture_Exists(int32_t id) { return Texture_GetSlot(id) != nullptr; }

CD3DTexture* Texture_GetNative(int32_t id)
{
    CTextureSlot* slot = Texture_GetSlot(id);
    return slot ? slot->native : nullptr;
}

float Texture_GetUMax(int32_t id)
{
    CTextureSlot* slot = Texture_GetSlot(id);
    return slot ? float(slot->width) * slot->rcpWidth : 1.0f;
}

float Texture_GetVMax(int32_t id)
{
    CTextureSlot* slot = Texture_GetSlot(id);
    return slot ? float(slot->height) * slot->rcpHeight : 1.0f;
}

void Texture_Free(int32_t id)
{
    CTextureSlot* slot = Texture_GetSlot(id);
    if (!slot) return;
    // A texture still bound as a render target stays, and so does its slot.
    if (slot->native && !D3DTexture_Free(slot->native)) return;
    slot->native = nullptr;
    slot->inUse = false;
    // Keeps the rule that no slot below g_firstFree is free; without it, the search would pass
    // over this slot.
    g_firstFree = std::min(g_firstFree, size_t(id));
}

void Texture_FreeAll()
{
    // Surfaces go first: their records hold texture ids, which name nothing once the table is
    // cleared.
    Surface_FreeAll();
    for (const auto& slot : g_TextureSlots)
        if (slot->inUse && slot->native) D3DTexture_Free(slot->native);
    g_TextureSlots.clear();
    g_firstFree = 0;
}

void Texture_DeleteTable()
{
    // Slots hold plain pointers, so clearing them destroys no device texture.
    g_TextureSlots.clear();
    g_firstFree = 0;
}

void Texture_FlushAll(bool all)
{
    // Walks the device textures' own list, so one without a slot is reached too.
    for (CD3DTexture* texture = D3DTexture_ListHead(); texture; texture = texture->next)
        if (all || !(texture->flags & TEXTURE_KEEP)) D3DTexture_Flush(texture);
}

void Texture_Preload(int32_t) {}
void Texture_SetPriority(int32_t, int32_t) {}

TextureRef Texture_ResolveArgument(intptr_t value)
{
    TextureRef ref;
    // Ids are tried before addresses. The range test keeps a wide value from being cut down to a
    // valid id: 0x100000005 would otherwise become 5.
    if (value >= 0 && value <= INT32_MAX && Texture_Exists(int32_t(value))) {
        ref.id = int32_t(value);
        return ref;
    }
    // Compared as addresses only; a number that is no entry is never followed.
    const auto* entry = reinterpret_cast<const CTexturePageEntry*>(value);
    // The search needs the same ordering as the sort in TexturePage_LoadChunk.
    if (std::binary_search(g_entries.begin(), g_entries.end(), entry, std::less<const CTexturePageEntry*>())) {
        ref.id = entry->texture;
        ref.entry = entry;
    }
    return ref;
}

void Texture_LogUnpacked(const CD3DTexture* texture) { LogTexture("unpacked", texture); }
void Texture_LogFlushed(const CD3DTexture* texture) { LogTexture("flushed", texture); }

bool TexturePage_LoadChunk(const uint8_t* body, uint32_t length)
{
    // Cleared first, so that a damaged chunk leaves no entries of an earlier one.
    g_entries.clear();
    // The length test comes first, so length - 4 cannot wrap, and dividing avoids an overflow of
    // count x 4. A chunk of 12 bytes has room for (12 - 4) / 4 = 2 offsets.
    if (length < 4 || GameFile_U32(body) > (length - 4) / 4) {
        DebugConsole->Output("The game data file is damaged: the texture page list does not fit its chunk\n");
        return false;
    }
    const uint32_t count = GameFile_U32(body);
    g_entries.reserve(count);
    for (uint32_t i = 0; i < count; i++) {
        uint32_t offset = GameFile_U32(body + 4 + 4 * i);
        if (!GameFile_HasRange(offset, sizeof(CTexturePageEntry))) {
            DebugConsole->Output("The game data file is damaged: texture page entry %u lies outside the file\n", i);
            g_entries.clear();
            return false;
        }
        g_entries.push_back(reinterpret_cast<const CTexturePageEntry*>(GameFile_Base + offset));
    }
    // From here on an index into g_entries is no longer the entry's number in the chunk.
    std::sort(g_entries.begin(), g_entries.end(), std::less<const CTexturePageEntry*>());
    return true;
}

void Texture_ForgetFileTables()
{
    g_entries.clear();
    EmbeddedImage_Clear();
    TextureGroup_FreeAll();
}
