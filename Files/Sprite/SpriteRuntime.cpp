// Sprites made and changed at run time: frames cut from image files, copies, bitmaps read
// back from texture pages, captured frames, merging and alpha from another sprite. Such a
// sprite holds one bitmap per frame, one texture per bitmap and owned page entries.
#include "Files/Sprite/Sprite.h"

#include "Files/Animation/Skeleton.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Image.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/TextureFromBitmap.h"
#include "Files/IO/Win32/FileSystem.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Platform/BitmapLoader.h"
#include "Files/Platform/TBitmap.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

// Turns pixels from files, bitmaps or texture pages into a sprite's frame bitmaps and derives
// textures, page entries, box and masks from them. A file passes through LoadFromFile,
// LoadFromData, LoadFromPixels and LoadStrip, which cuts the strip into m_bitmaps; FinishBitmaps
// then builds the rest. The editing methods change m_bitmaps first and rebuild the derived state
// afterwards, so a change to pixels shows only once that rebuild has run. Refilling a sprite
// starts with Clear, and values that must outlast it are held aside or set again.
CBitmap32* CSprite::Convert(TBitmap* image, bool transparent, bool smooth, bool alphaAsIs) const
{
    return alphaAsIs ? CBitmap32::ConstructFromBitmap32(image, false, false)
                     : CBitmap32::ConstructFromTBitmap(image, transparent, smooth);
}

// A ".json" path is tried as a skeleton first; if that is not complete, the same path goes on to
// the image route. Every false result comes before Clear, so the sprite then keeps its former
// content.
bool CSprite::LoadFromFile(const char* path, int32_t frames, bool precise, bool transparent, bool smooth,
                           bool preload, int32_t xOrigin, int32_t yOrigin, bool alphaAsIs)
{
    if (std::strlen(path) > 4 && File_EndsWithNoCase(path, ".json")) {
        std::unique_ptr<CSkeletonSprite> skeleton = CSkeletonSprite::LoadFromPath(path);
        if (skeleton->IsComplete()) {
            // Of the caller's settings only preload reaches a skeleton; frames, origin and the
            // pixel flags are not applied.
            Clear();
            m_skeleton = std::move(skeleton);
            m_frameCount = SPRITE_SKELETAL_FRAMES;
            m_kind = SPRITE_SKELETAL;
            m_preload = preload;
            return true;
        }
    }
    std::string data;
    // The save area is asked first, so a file there hides one with the same path in the bundle.
    if (!File_LoadFromSaveArea(path, data) && !File_LoadFromBundle(path, data)) return false;
    const bool loaded = LoadFromData(reinterpret_cast<const uint8_t*>(data.data()), uint32_t(data.size()), frames,
                                     precise, transparent, smooth, xOrigin, yOrigin, alphaAsIs, false);
    // Set after the load, because LoadFromPixels puts m_preload to true.
    if (loaded) m_preload = preload;
    return loaded;
}

// Picks the decoder by the leading bytes, not by a file name. With pngNeedsSignature false, as
// LoadFromFile passes it, data of no known signature still goes to the PNG decoder; with true it
// is refused.
bool CSprite::LoadFromData(const uint8_t* data, uint32_t size, int32_t frames, bool precise, bool transparent,
                           bool smooth, int32_t xOrigin, int32_t yOrigin, bool alphaAsIs, bool pngNeedsSignature)
{
    int32_t width = 0, height = 0;
    bool loaded = false;
    // Returns whether the data decoded, while loaded tells whether the sprite took the pixels.
    // They differ when a JPEG decodes but is narrower than the frame count: the result is then
    // false and no other decoder is tried. The pixels can be freed here because LoadStrip works on
    // its own copy.
    auto decodeWith = [&](uint8_t* (*decode)(const void*, uint32_t, int32_t*, int32_t*)) {
        uint8_t* pixels = decode(data, size, &width, &height);
        if (!pixels) return false;
        loaded =
            LoadFromPixels(pixels, width, height, frames, precise, transparent, smooth, xOrigin, yOrigin, alphaAsIs);
        Memory_Free(pixels);
        return true;
    };
    // The size is tested before the bytes, so short data is not read past its end.
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF && decodeWith(Image_DecodeJpeg))
        return loaded;
    if (size >= 4 && !std::memcmp(data, "GIF8", 4) && decodeWith(Image_DecodeGif)) return loaded;
    if (pngNeedsSignature && !(size >= 4 && data[0] == 0x89 && !std::memcmp(data + 1, "PNG", 3))) return false;
    uint8_t* pixels = Image_DecodePng(data, size, &width, &height, false);
    if (!pixels) return false;
    loaded = LoadFromPixels(pixels, width, height, frames, precise, transparent, smooth, xOrigin, yOrigin, alphaAsIs);
    // The PNG decoder is released here in place of a Memory_Free, and only after the pixels have
    // been used.
    Image_FreePngDecoder();
    return loaded;
}

bool CSprite::LoadFromPixels(const uint8_t* pixels, int32_t width, int32_t height, int32_t frames, bool precise,
                             bool transparent, bool smooth, int32_t xOrigin, int32_t yOrigin, bool alphaAsIs)
{
    // LoadStrip runs Clear, so the settings below have to follow it.
    if (!LoadStrip(pixels, width, height, transparent, smooth, frames, alphaAsIs)) return false;
    m_precise = precise;
    m_xOrigin = xOrigin;
    m_yOrigin = yOrigin;
    m_bboxMode = SPRITE_BBOX_AUTOMATIC;
    m_preload = true;
    FinishBitmaps();
    return true;
}

// Callers bring m_bitmaps, m_frameCount and the size up to date first. Textures are made before
// the entries, an order the other methods keep too.
void CSprite::FinishBitmaps()
{
    CreateTextures();
    MakeOwnedFrames();
    ComputeBoundingBox();
    BuildDefaultMasks();
}

// Cuts a horizontal strip into frames of equal width. False is returned before Clear, so a refused
// strip leaves the sprite unchanged.
bool CSprite::LoadStrip(const uint8_t* pixels, int32_t width, int32_t height, bool transparent, bool smooth,
                        int32_t frames, bool alphaAsIs)
{
    // An image holds a frame per pixel column at most: more would be frames of no width.
    if (pixels && width > 0 && frames > width) {
        DebugConsole->Output("CSprite::LoadStrip :: %d frames do not fit an image %d pixels wide\n", frames,
                             width);
        return false;
    }
    // Decoded pixels are red first; bitmaps keep blue first.
    std::vector<uint8_t> swapped;
    if (pixels && width > 0 && height > 0) {
        // The input is const, so the swap needs a copy. Multiplying as size_t avoids int32_t
        // overflow: 30000 x 30000 x 4 is 3.6 billion.
        swapped.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
        for (size_t i = 0; i < swapped.size(); i += 4) std::swap(swapped[i], swapped[i + 2]);
    }
    // The swapped buffer is declared before loader and image, so it outlives both.
    std::unique_ptr<BitmapLoader> loader(BitmapLoader_Create(swapped.empty() ? nullptr : swapped.data(), width, height));
    std::unique_ptr<TBitmap> image(loader->GetFrameCount() > 0 ? loader->GetFrame(0) : nullptr);
    Clear();
    m_transparent = transparent;
    m_smooth = smooth;
    if (!image) {
        DebugConsole->Output("CSprite::LoadStrip :: Unable to load sprite data\n");
        return true;
    }
    // A count of zero or less means one frame, which also keeps the division below from a zero
    // divisor.
    m_frameCount = std::max(frames, 1);
    // The remainder is dropped: 100 columns in 3 frames give 33 each, starting at 0, 33 and 66,
    // and column 99 lands in no frame.
    m_width = image->GetWidth() / m_frameCount;
    m_height = image->GetHeight();
    std::unique_ptr<CBitmap32> whole(CBitmap32::ConstructFromLoaded(image.get(), transparent, smooth, alphaAsIs));
    for (int32_t i = 0; i < m_frameCount; i++)
        m_bitmaps.push_back(CBitmap32::ConstructPart(whole.get(), i * m_width, 0, m_width, m_height));
    return true;
}

// Copies content but keeps this sprite's name and index. Kinds other than SPRITE_BITMAP are
// ignored, and so is the sprite itself, which Clear would empty before it was read.
void CSprite::CopyFrom(const CSprite& source)
{
    if (source.m_kind != SPRITE_BITMAP || &source == this) return;
    const char* name = m_name;
    const int32_t index = m_index;
    Clear();
    m_name = name;
    m_index = index;
    m_width = source.m_width;
    m_height = source.m_height;
    m_left = source.m_left;
    m_top = source.m_top;
    m_right = source.m_right;
    m_bottom = source.m_bottom;
    m_transparent = source.m_transparent;
    m_smooth = source.m_smooth;
    m_preload = source.m_preload;
    m_bboxMode = source.m_bboxMode;
    m_precise = source.m_precise;
    m_xOrigin = source.m_xOrigin;
    m_yOrigin = source.m_yOrigin;
    m_frameCount = source.m_frameCount;
    m_radius = source.m_radius;
    // File entries are shared by pointer. Entries the source owns are not, since they belong to
    // that sprite.
    if (source.m_fileFrames) {
        m_frames = source.m_frames;
        m_fileFrames = true;
    }
    for (const CBitmap32* bitmap : source.m_bitmaps) m_bitmaps.push_back(CBitmap32::ConstructCopy(bitmap));
    CreateTextures();
    // Missing or owned entries are built anew for the copy. The box was copied above, so
    // FinishBitmaps, which would compute it again, is not used.
    if (source.m_frames.empty() || source.m_framesOwned) MakeOwnedFrames();
    BuildDefaultMasks();
}

// Appends one bitmap per frame, so it belongs on a sprite that holds none yet; otherwise frames
// and bitmaps would no longer match in number.
bool CSprite::ExtractBitmaps()
{
    if (m_kind != SPRITE_BITMAP) return false;
    for (int32_t i = 0; i < m_frameCount; i++) {
        const CTexturePageEntry* e = size_t(i) < m_frames.size() ? m_frames[size_t(i)] : nullptr;
        if (!e) return false;
        int32_t scale = 1;
        CBitmap32* bitmap = Texture_ReadFrame(*e, &scale);
        if (!bitmap) return false;
        m_bitmaps.push_back(bitmap);
    }
    return true;
}

void CSprite::CreateFromBitmap(TBitmap* image, bool precise, bool transparent, bool smooth, bool preload,
                               int32_t xOrigin, int32_t yOrigin, bool alphaAsIs)
{
    const char* name = m_name;
    Clear();
    m_name = name;
    m_frameCount = 1;
    m_width = image->GetWidth();
    m_height = image->GetHeight();
    m_precise = precise;
    m_transparent = transparent;
    m_smooth = smooth;
    m_preload = preload;
    m_xOrigin = xOrigin;
    m_yOrigin = yOrigin;
    m_bboxMode = SPRITE_BBOX_AUTOMATIC;
    m_bitmaps.push_back(Convert(image, transparent, smooth, alphaAsIs));
    FinishBitmaps();
}

// The new frame is brought to the sprite's size; only a sprite without frames takes its size from
// the image.
void CSprite::AddFrameFromBitmap(TBitmap* image, bool transparent, bool smooth, bool alphaAsIs)
{
    if (m_frameCount <= 0) {
        m_width = image->GetWidth();
        m_height = image->GetHeight();
    }
    // A sprite on data-file pages keeps what it draws; the new frame alone has a bitmap.
    if (m_fileFrames) {
        // The count restarts from the bitmaps held: a sprite with 8 file frames and no bitmap ends
        // with one frame, at its old width and height.
        m_frames.clear();
        m_fileFrames = false;
        m_frameCount = int32_t(m_bitmaps.size());
    }
    CBitmap32* bitmap = Convert(image, transparent, smooth, alphaAsIs);
    bitmap->Resize(m_width, m_height);
    m_bitmaps.push_back(bitmap);
    m_frameCount = int32_t(m_bitmaps.size());
    // The old entries go first, so MakeOwnedFrames starts with none.
    m_ownedEntries.clear();
    m_frames.clear();
    m_framesOwned = false;
    FinishBitmaps();
}

// Appends resized copies, so the source's own bitmaps keep their size. Both sprites must hold
// bitmaps; frames that exist just on texture pages cannot be merged.
void CSprite::Merge(const CSprite& source)
{
    if (m_frameCount <= 0) {
        m_width = source.m_width;
        m_height = source.m_height;
    }
    if (m_bitmaps.empty()) {
        Error_ReportWithCallStack("sprite_merge() requires the destination sprite to have been duplicated", false);
        return;
    }
    if (source.m_bitmaps.empty()) {
        Error_ReportWithCallStack("sprite_merge() requires the source sprite to have been duplicated", false);
        return;
    }
    const std::vector<CBitmap32*> from = source.m_bitmaps; // the source may be this sprite
    for (const CBitmap32* bitmap : from) {
        CBitmap32* copy = CBitmap32::ConstructCopy(bitmap);
        copy->Resize(m_width, m_height);
        m_bitmaps.push_back(copy);
    }
    // Holds for a sprite merged with itself: 3 frames become 6, as many as the bitmaps.
    m_frameCount += source.m_frameCount;
    FinishBitmaps();
}

void CSprite::SetAlphaFromSprite(const CSprite& source)
{
    if (source.m_frameCount <= 0) return;
    if (m_fileFrames) {
        Error_ReportWithCallStack("sprite_set_alpha_from_sprite() requires the destination sprite to have been "
                                  "duplicated",
                                  false);
        return;
    }
    if (source.m_fileFrames) {
        Error_ReportWithCallStack("sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated",
                                  false);
        return;
    }
    // Also guards the modulo below against a zero divisor.
    if (source.m_bitmaps.empty()) return;
    // Source frames repeat when there are fewer of them: 5 frames against 2 use source frames 0,
    // 1, 0, 1, 0.
    for (size_t i = 0; i < m_bitmaps.size() && int32_t(i) < m_frameCount; i++)
        m_bitmaps[i]->SetAlphaFromBitmap(*source.m_bitmaps[i % source.m_bitmaps.size()]);
    // Textures are rebuilt to carry the new alpha; the box and masks stay as they were.
    CreateTextures();
    MakeOwnedFrames();
}
