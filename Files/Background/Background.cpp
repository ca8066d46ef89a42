// The background record: the BGND entry, images made and loaded at run time with the
// texture and page entry they own, pixels read back from a page, and drawing.
#include "Files/Background/Background.h"

#include "Files/Debug/Console.h"
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Image.h"
#include "Files/Graphics/ReadBack.h"
#include "Files/Graphics/TextureFromBitmap.h"
#include "Files/Graphics/TexturedQuad.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Platform/TBitmap.h"
#include "Files/Runner/GameFile.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kDegToRad = 3.1415927f / 180.0f;

bool Refuse(const char* what, uint32_t offset)
{
    DebugConsole->Output("BGND chunk is damaged: %s at offset %u\n", what, offset);
    return false;
}

uint32_t Word(uint32_t offset) { return GameFile_U32(GameFile_Base + offset); }

// A width x height image of one colour (red first) as a 32-bit TBitmap.
TBitmap* FlatImage(int32_t width, int32_t height, const uint8_t rgba[4])
{
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], rgba, 4);
    return ReadBack_ToBitmap(pixels.data(), width, height);
}

} // namespace

CBackground::CBackground() { Clear(); }

CBackground::~CBackground() { Clear(); }

void CBackground::Clear()
{
    delete bitmap;
    bitmap = nullptr;
    width = height = 0;
    transparent = smooth = preload = false;
    pageEntryOwned = false;
    pageEntry = nullptr;
    ReleaseTexture();
    tileWidth = tileHeight = hborder = vborder = columns = framesPerTile = tileCount = 0;
    microsecondsPerFrame = 0;
    tileTable = nullptr;
}

bool CBackground::LoadFromChunk(uint32_t at)
{
    Clear();
    if (!GameFile_HasRange(at, 20)) return Refuse("entry outside the file", at);
    transparent = Word(at + 4) != 0;
    smooth = Word(at + 8) != 0;
    preload = Word(at + 12) != 0;
    if (const uint32_t entry = Word(at + 16)) {
        if (!GameFile_HasRange(entry, sizeof(CTexturePageEntry))) return Refuse("page entry outside the file", entry);
        pageEntry = reinterpret_cast<const CTexturePageEntry*>(GameFile_Base + entry);
        width = pageEntry->frameWidth;
        height = pageEntry->frameHeight;
    }
    if (!g_Version2) return true;
    if (!GameFile_HasRange(at + 20, 4)) return Refuse("tile set version outside the file", at);
    if (Word(at + 20) <= 1) return true;
    if (!GameFile_HasRange(at + 24, 40)) return Refuse("tile set outside the file", at);
    tileWidth = int32_t(Word(at + 24));
    tileHeight = int32_t(Word(at + 28));
    hborder = int32_t(Word(at + 32));
    vborder = int32_t(Word(at + 36));
    columns = int32_t(Word(at + 40));
    framesPerTile = int32_t(Word(at + 44));
    tileCount = int32_t(Word(at + 48));
    microsecondsPerFrame = int64_t(uint64_t(Word(at + 56)) | uint64_t(Word(at + 60)) << 32);
    if (tileCount < 0 || framesPerTile < 0) return Refuse("negative tile count", at);
    const uint64_t words = uint64_t(tileCount) * uint64_t(framesPerTile);
    if (words * 4 > GameFile_Size - (at + 64)) return Refuse("tile table outside the file", at);
    tileTable = GameFile_Base + at + 64;
    return true;
}

uint32_t CBackground::TileFrame(int32_t tile, int32_t frame) const
{
    if (!tileTable || tile < 0 || tile >= tileCount || frame < 0 || frame >= framesPerTile) return uint32_t(tile);
    return GameFile_U32(tileTable + 4 * (int64_t(tile) * framesPerTile + frame));
}

intptr_t CBackground::GetTexture() const
{
    return pageEntry ? reinterpret_cast<intptr_t>(pageEntry) : intptr_t(textureId);
}

void CBackground::ReleaseTexture()
{
    if (textureId >= 0) Texture_Free(textureId);
    textureId = -1;
}

void CBackground::CreateTexture()
{
    ReleaseTexture();
    if (!bitmap) return;
    textureId = Texture_CreateFromBitmap32(bitmap);
    if (textureId >= 0 && preload) Texture_Preload(textureId);
}

void CBackground::MakeOwnedPageEntry()
{
    if (pageEntry && !pageEntryOwned) return;
    const int16_t w = int16_t(bitmap ? bitmap->GetWidth() : 0), h = int16_t(bitmap ? bitmap->GetHeight() : 0);
    ownedEntry = CTexturePageEntry{0, 0, w, h, 0, 0, w, h, w, h, int16_t(textureId)};
    pageEntry = &ownedEntry;
    pageEntryOwned = true;
}

void CBackground::Assign(const CBackground& source)
{
    if (&source == this) return;
    Clear();
    width = source.width;
    height = source.height;
    transparent = source.transparent;
    smooth = source.smooth;
    preload = source.preload;
    const bool shared = source.pageEntry && !source.pageEntryOwned;
    if (shared) pageEntry = source.pageEntry;
    if (source.bitmap) bitmap = CBitmap32::ConstructCopy(source.bitmap);
    CreateTexture();
    if (!shared) MakeOwnedPageEntry();
}

void CBackground::CreateColour(int32_t w, int32_t h, uint32_t colour, bool preloadIt)
{
    Clear();
    preload = preloadIt;
    bitmap = CBitmap32::ConstructFilled(w, h, colour);
    width = bitmap->GetWidth();
    height = bitmap->GetHeight();
    CreateTexture();
    MakeOwnedPageEntry();
}

void CBackground::CreateGradient(int32_t w, int32_t h, uint32_t colour1, uint32_t colour2, int32_t kind,
                                 bool preloadIt)
{
    Clear();
    preload = preloadIt;
    bitmap = CBitmap32::ConstructGradient(w, h, colour1, colour2, kind);
    width = bitmap->GetWidth();
    height = bitmap->GetHeight();
    CreateTexture();
    MakeOwnedPageEntry();
}

void CBackground::CreateFromTBitmap(TBitmap* image, bool removeBackground, bool smoothIt, bool preloadIt,
                                    bool keepAlpha)
{
    Clear();
    transparent = removeBackground;
    smooth = smoothIt;
    preload = preloadIt;
    width = image->GetWidth();
    height = image->GetHeight();
    std::unique_ptr<TBitmap> flat;
    const int32_t most = D3DTexture_GetMaxSize();
    if (width > most || height > most) {
        DebugConsole->Output(
            "Error creating background: image width or height exceeds maximum texture size of %d\n", most);
        width = std::min(width, most);
        height = std::min(height, most);
        const uint8_t blue[4] = {0x00, 0x00, 0xFF, 0xFF}; // the word 0xFF0000FF
        flat.reset(FlatImage(width, height, blue));
        image = flat.get();
    }
    if (image) {
        bitmap = keepAlpha ? CBitmap32::ConstructFromBitmap32(image, removeBackground, smoothIt)
                           : CBitmap32::ConstructFromTBitmap(image, removeBackground, smoothIt);
    }
    CreateTexture();
    MakeOwnedPageEntry();
}

bool CBackground::LoadFromFile(const char* path, bool removeBackground, bool smoothIt, bool preloadIt,
                               bool keepAlpha)
{
    std::string data;
    const bool read = File_LoadFromSaveArea(path, data) || File_LoadFromBundle(path, data);
    ReleaseTexture();
    if (read)
        LoadFromData(path, reinterpret_cast<const uint8_t*>(data.data()), uint32_t(data.size()), removeBackground,
                     smoothIt, preloadIt, keepAlpha);
    return true;
}

bool CBackground::LoadFromData(const char* name, const uint8_t* data, uint32_t size, bool removeBackground,
                               bool smoothIt, bool preloadIt, bool keepAlpha)
{
    int32_t w = 0, h = 0;
    uint8_t* pixels = nullptr;
    bool png = false;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        pixels = Image_DecodeJpeg(data, size, &w, &h);
    } else if (size >= 4 && !std::memcmp(data, "GIF8", 4)) {
        pixels = Image_DecodeGif(data, size, &w, &h);
    } else if (size >= 4 && data[0] == 0x89 && !std::memcmp(data + 1, "PNG", 3)) {
        pixels = Image_DecodePng(data, size, &w, &h, false);
        png = true;
    }
    std::unique_ptr<TBitmap> image;
    if (pixels) {
        image.reset(ReadBack_ToBitmap(pixels, w, h));
        if (png) Image_FreePngDecoder();
        else Memory_Free(pixels);
    }
    if (!image) {
        DebugConsole->Output("Failed to decode background data in %s\n", name ? name : "");
        return false;
    }
    CreateFromTBitmap(image.get(), removeBackground, smoothIt, preloadIt, keepAlpha);
    return true;
}

bool CBackground::ExtractBitmap()
{
    if (bitmap || !pageEntry) return false;
    int32_t s = 1;
    CBitmap32* image = Texture_ReadFrame(*pageEntry, &s);
    if (!image) return false;
    bitmap = image;
    const bool dropped = !pageEntryOwned;
    if (dropped) pageEntry = nullptr;
    CreateTexture();
    MakeOwnedPageEntry();
    if (dropped) {
        ownedEntry.cropWidth = ownedEntry.frameWidth = int16_t(ownedEntry.cropWidth * s);
        ownedEntry.cropHeight = ownedEntry.frameHeight = int16_t(ownedEntry.cropHeight * s);
    }
    return true;
}

void CBackground::SetAlphaFromBackground(const CBackground& other)
{
    if (!bitmap || !other.bitmap) {
        DebugConsole->Output("Both bitmaps need to be duplicated first\n");
        return;
    }
    bitmap->SetAlphaFromBitmap(*other.bitmap);
    CreateTexture();
    MakeOwnedPageEntry();
}

// ---- drawing ----

void CBackground::DrawSimple(float x, float y)
{
    if (pageEntry) TexturePage_DrawSimple(pageEntry, x, y);
    else if (textureId >= 0) Texture_DrawSimple(textureId, x, y);
}

void CBackground::DrawExt(float x, float y, float xScale, float yScale, float angle, uint32_t colour, float alpha)
{
    const float radians = angle * kDegToRad;
    if (pageEntry) TexturePage_DrawExt(pageEntry, 0, 0, x, y, xScale, yScale, radians, colour, alpha);
    else if (textureId >= 0) Texture_DrawExt(textureId, 0, 0, x, y, xScale, yScale, radians, colour, alpha);
}

void CBackground::DrawStretched(float x, float y, float w, float h, uint32_t colour, float alpha)
{
    if (!(w > 0) || !(h > 0) || width <= 0 || height <= 0) return;
    DrawExt(x, y, w / float(width), h / float(height), 0, colour, alpha);
}

void CBackground::DrawPart(float left, float top, float w, float h, float x, float y, float xScale, float yScale,
                           uint32_t colour, float alpha)
{
    if (pageEntry) TexturePage_DrawPart(pageEntry, left, top, w, h, x, y, xScale, yScale, 0, colour, alpha);
    else if (textureId >= 0) Texture_DrawPart(textureId, left, top, w, h, x, y, xScale, yScale, 0, colour, alpha);
}

void CBackground::DrawGeneral(float left, float top, float w, float h, float x, float y, float xScale, float yScale,
                              float angle, const uint32_t colours[4], float alpha)
{
    const float radians = angle * kDegToRad;
    if (pageEntry)
        TexturePage_DrawGeneral(pageEntry, left, top, w, h, x, y, xScale, yScale, radians, colours, alpha);
    else if (textureId >= 0)
        Texture_DrawGeneral(textureId, left, top, w, h, x, y, xScale, yScale, radians, colours, alpha);
}

void CBackground::DrawTiled(float x, float y, float xScale, float yScale, bool tileX, bool tileY, float areaLeft,
                            float areaTop, float areaWidth, float areaHeight, uint32_t colour, float alpha)
{
    if (width <= 0 || height <= 0 || !(xScale >= 0.0001f) || !(yScale >= 0.0001f)) return;
    const float tw = float(width) * xScale, th = float(height) * yScale;
    const float right = areaLeft + areaWidth, bottom = areaTop + areaHeight;
    // The first tile at or before the area's edge; a direction not tiled keeps its place.
    auto first = [](bool tile, float at, float low, float size) {
        if (!tile) return at;
        const float r = std::fmod(at - low, size);
        return low + r - (r > 0 ? size : 0);
    };
    const float x0 = first(tileX, x, areaLeft, tw), y0 = first(tileY, y, areaTop, th);
    // Bounded so that a sliver of a tile cannot make the count overflow.
    const int64_t columns = tileX ? int64_t(std::min(std::ceil((right - x0) / tw), 16777216.0f)) : 1;
    const int64_t rows = tileY ? int64_t(std::min(std::ceil((bottom - y0) / th), 16777216.0f)) : 1;
    // Each tile is cut to the area, so the area is covered exactly.
    for (int64_t row = 0; row < rows && row * columns < 16777216; row++)
        for (int64_t column = 0; column < columns; column++) {
            const float tx = x0 + float(column) * tw, ty = y0 + float(row) * th;
            const float l = std::max(tx, areaLeft), t = std::max(ty, areaTop);
            const float r = std::min(tx + tw, right), b = std::min(ty + th, bottom);
            if (r <= l || b <= t) continue;
            DrawPart((l - tx) / xScale, (t - ty) / yScale, (r - l) / xScale, (b - t) / yScale, l, t, xScale, yScale,
                     colour, alpha);
        }
}
