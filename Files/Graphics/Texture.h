// The texture table: every drawable texture has a small integer id, its slot's index.
// Texture-page entries (read in place from TPAG) name a rectangle on a page by texture
// id; embedded images (EMBI) and texture groups (TGIN) describe the pages further. The
// embedded images are defined in EmbeddedImage.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct CD3DTexture;

struct CTextureSlot {
    CD3DTexture* native = nullptr;
    int16_t width = 0;  // the image as the game sees it
    int16_t height = 0;
    float rcpWidth = 0; // reciprocals of the device texture's size
    float rcpHeight = 0;
    bool inUse = false;
};

// A frame's rectangle on a page, read in place from the loaded data file (at any offset,
// so the fields are read unaligned).
struct __attribute__((packed)) CTexturePageEntry {
    int16_t x, y;                    // on the page
    int16_t width, height;           // on the page
    int16_t xOffset, yOffset;        // of the cropped image inside the full frame
    int16_t cropWidth, cropHeight;   // what is drawn
    int16_t frameWidth, frameHeight; // the frame before cropping
    int16_t texture;                 // page number in the file, then its texture id
};
static_assert(sizeof(CTexturePageEntry) == 22 && alignof(CTexturePageEntry) == 1, "entries are read in place");

// ---- slots ----

// Takes the first free slot, or a new one at the end.
int32_t Texture_AllocSlot();
// A slot for a PNG or "RAW " image (kept in place, not copied); bit 0 of flags lets the
// image be scaled down. -1 when the bytes are no such image.
int32_t Texture_CreateFromFileImage(const uint8_t* data, uint32_t size, uint32_t flags);
// Raw 32-bit pixels (red first) when size is width x height x 4, else a file image.
int32_t Texture_CreateFromPixels(int32_t width, int32_t height, const uint8_t* data, uint32_t size);
// White pixels with the alpha of width x height bytes (glyph sheets); -1 on failure.
int32_t Texture_CreateFromAlpha8(int32_t width, int32_t height, const uint8_t* alpha);
// An empty texture for a surface: a render target gets a depth buffer while surfaces
// have them; kind 1 and 2 are the two other surface formats. `special` marks a special
// surface, which the device treats like any other.
int32_t Texture_CreateEmpty(int32_t width, int32_t height, bool renderTarget, bool special, int32_t kind);
// A slot from a PNG or "RAW " image held in memory (fonts).
int32_t Texture_CreateFromImageData(const uint8_t* data, uint32_t size);
// A slot for an existing device texture, shown at the given size.
int32_t Texture_CreateFromNative(CD3DTexture* texture, int32_t width, int32_t height);
// A page's mip-level count from the data file: the texture gets mip maps up to it.
void Texture_SetMipLevels(int32_t id, uint32_t levels);
// Starts decoding a page image ahead of its first use.
void Texture_DecodeAhead(int32_t id);

bool Texture_Exists(int32_t id);
// By id; a slot keeps its place while other textures come and go.
extern std::vector<std::unique_ptr<CTextureSlot>> g_TextureSlots;
// Null unless the slot is in use. Inline: every draw of a sprite asks.
inline CTextureSlot* Texture_GetSlot(int32_t id)
{
    // A negative id is a size_t past any table.
    if (size_t(id) >= g_TextureSlots.size()) return nullptr;
    CTextureSlot* slot = g_TextureSlots[size_t(id)].get();
    return slot->inUse ? slot : nullptr;
}
CD3DTexture* Texture_GetNative(int32_t id);
// The image's extent in texture coordinates; 1.0 for an invalid id.
float Texture_GetUMax(int32_t id);
float Texture_GetVMax(int32_t id);
// Frees the device texture; the slot stays for reuse.
void Texture_Free(int32_t id);
// Frees the surfaces, every texture and the table (shutdown).
void Texture_FreeAll();
// Forgets the table without touching textures (graphics start).
void Texture_DeleteTable();
// Drops the device objects of every texture, or of those not kept.
void Texture_FlushAll(bool all);
// Platform requests that mean nothing here.
void Texture_Preload(int32_t id);
void Texture_SetPriority(int32_t id, int32_t priority);

// While true, surfaces' render targets get depth buffers (surface_depth_disable).
extern bool g_SurfaceDepthBuffers;

// ---- texture arguments ----

// What a texture argument of a builtin names: -1, a texture id, or a page entry of the
// table. Anything else is no texture.
struct TextureRef {
    int32_t id = -1;
    const CTexturePageEntry* entry = nullptr;
};
TextureRef Texture_ResolveArgument(intptr_t value);

// ---- log lines ----

// texture_debug_messages: 0 off, 1 textures of groups, 2 every texture.
extern int32_t g_TextureDebugMessages;
void Texture_LogUnpacked(const CD3DTexture* texture);
void Texture_LogFlushed(const CD3DTexture* texture);

// ---- the data file's texture chunks ----

enum class TextureChunkResult { Loaded, Ignored, Damaged };

// TPAG: every entry must lie whole inside the file.
bool TexturePage_LoadChunk(const uint8_t* body, uint32_t length);

// EMBI, version 1 only.
TextureChunkResult EmbeddedImage_LoadChunk(const uint8_t* body, uint32_t length);
struct EmbeddedImage {
    const char* name;    // null for none
    const uint8_t* data; // null for none
};
// The first image whose name is the text, or with partial one that contains it.
const EmbeddedImage* EmbeddedImage_Find(const char* name, bool partial);
void EmbeddedImage_Clear();

// TGIN, versions 0 and 1.
TextureChunkResult TextureGroup_LoadChunk(const uint8_t* body, uint32_t length);
// A u32 list inside the data file.
struct FileWordList {
    uint32_t count = 0;
    const uint8_t* words = nullptr;
    uint32_t At(uint32_t index) const;
};
struct CTextureGroup {
    const char* name = nullptr;
    std::vector<int32_t> textures; // the pages, then the skeletal sprites' atlas pages
    int32_t pageCount = 0;
    bool pagesMapped = false;
    FileWordList sprites, skeletons, fonts, tilesets;
};
// Page numbers below the page count become the pages' texture ids, in the groups read
// so far and in those read later.
void TextureGroup_RemapTextures(const int32_t* pageIds, uint32_t pageCount);
const CTextureGroup* TextureGroup_Find(const char* name);
const CTextureGroup* TextureGroup_FindByTexture(int32_t id);
int32_t TextureGroup_GetCount();
void TextureGroup_FreeAll();

// The loaded file is going: forget the entries, images and groups that point into it.
void Texture_ForgetFileTables();
