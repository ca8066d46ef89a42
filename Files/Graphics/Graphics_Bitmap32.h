// CBitmap32: a plain 32-bit image (rows top first, no padding, 0xAARRGGBB words) with the
// edits that sprite and background creation need.
#pragma once

#include <cstdint>

class IBitmap;
class TBitmap;

struct BitmapBounds {
    int32_t left, top, right, bottom;
};

// Gradient kinds.
enum : int32_t {
    GRADIENT_HORIZONTAL = 0,
    GRADIENT_VERTICAL = 1,
    GRADIENT_RECTANGLE = 2,
    GRADIENT_ELLIPSE = 3,
    GRADIENT_DOUBLE_HORIZONTAL = 4,
    GRADIENT_DOUBLE_VERTICAL = 5,
};

class CBitmap32 {
public:
    CBitmap32() = default; // invalid: no pixels
    virtual ~CBitmap32();
    CBitmap32(const CBitmap32&) = delete;
    CBitmap32& operator=(const CBitmap32&) = delete;

    // Each returns a new bitmap, invalid when it cannot be built (no source, a format it
    // does not read, a rectangle outside the source, a side above IMAGE_MAX_SIDE).
    // Colours are words with red in the low byte.
    static CBitmap32* ConstructFilled(int32_t width, int32_t height, uint32_t colour);
    static CBitmap32* ConstructGradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2, int32_t kind);
    // Formats 6 and 7, alpha made opaque.
    static CBitmap32* ConstructFromBitmap24(IBitmap* bitmap, bool removeBackground, bool smooth);
    // Format 7 only, alpha kept.
    static CBitmap32* ConstructFromBitmap32(IBitmap* bitmap, bool removeBackground, bool smooth);
    static CBitmap32* ConstructFromTBitmap(TBitmap* bitmap, bool removeBackground, bool smooth);
    // With keepAlpha the image's own alpha stays and the two options are not applied.
    static CBitmap32* ConstructFromLoaded(TBitmap* bitmap, bool removeBackground, bool smooth, bool keepAlpha);
    static CBitmap32* ConstructCopy(const CBitmap32* source);
    static CBitmap32* ConstructPart(const CBitmap32* source, int32_t x, int32_t y, int32_t width, int32_t height);

    void CopyFrom(const CBitmap32& other);

    bool IsValid() const { return m_valid; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    uint32_t* GetPixels() const { return m_pixels; }
    // The pixels and their byte size, for the texture table.
    uint32_t* GetDataBlock(uint32_t* byteSize) const
    {
        *byteSize = m_byteSize;
        return m_pixels;
    }

    // A new format-7 TBitmap with the same pixels; null when invalid.
    TBitmap* ToTBitmap() const;
    // The box around pixels whose alpha is not 0; (width - 1, height - 1, 0, 0) when there
    // are none, all zeros when invalid.
    BitmapBounds GetOpaqueBounds() const;

    void RemoveBackground();
    void Smooth();
    void SetAlphaFromBitmap(const CBitmap32& other);
    // Nearest neighbour; sides outside 1..IMAGE_MAX_SIDE leave the bitmap as it is.
    void Resize(int32_t width, int32_t height);

private:
    // Rows of a 24- or 32-bit platform bitmap; 24-bit ones only without keepAlpha.
    static CBitmap32* ConstructFromRows(IBitmap* source, bool keepAlpha, bool removeBackground, bool smooth);
    // Valid with zeroed pixels, or invalid when a side is out of range.
    bool Allocate(int32_t width, int32_t height);
    void Release();
    void ApplyOptions(bool removeBackground, bool smooth);
    void FillGradient(uint32_t colour1, uint32_t colour2, int32_t kind);
    void FillEllipse(uint32_t colour1, uint32_t colour2);
    uint32_t& At(int32_t x, int32_t y) const { return m_pixels[int64_t(y) * m_width + x]; }

    bool m_valid = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint32_t m_byteSize = 0;
    uint32_t* m_pixels = nullptr;
};
