// CBitmap32: construction from colours, gradients and platform bitmaps, and the edits.
#include "Files/Graphics/Graphics_Bitmap32.h"

#include "Files/Graphics/Colour.h"
#include "Files/Graphics/Image.h"
#include "Files/Platform/TBitmap.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// Alpha fills the top byte of a pixel, and the edits further down turn on it: alpha 0 marks
// background, and any other value counts as part of the shape.
constexpr uint32_t kOpaque = 0xFF000000;

uint32_t Alpha(uint32_t pixel) { return pixel >> 24; }

// A colour word (red low) as an opaque 0xAARRGGBB pixel.
uint32_t OpaquePixel(uint32_t colour)
{
    // Red and blue change places, green stays, and the top byte of the colour is dropped:
    // 0x00332211 (red 0x11, blue 0x33) becomes 0xFF112233.
    return kOpaque | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

bool SideInRange(int32_t side) { return side >= 1 && side <= IMAGE_MAX_SIDE; }
} // namespace

CBitmap32::~CBitmap32() { Memory_Free(m_pixels); }

// Puts every field back to its default-constructed value, so it can run on a bitmap that is
// already empty, and a later Allocate or the destructor finds no stale pointer.
void CBitmap32::Release()
{
    Memory_Free(m_pixels);
    m_pixels = nullptr;
    m_valid = false;
    m_width = m_height = 0;
    m_byteSize = 0;
}

bool CBitmap32::Allocate(int32_t width, int32_t height)
{
    // The old pixels go before the sides are checked, so a refused size leaves an invalid bitmap,
    // not the previous image.
    Release();
    if (!SideInRange(width) || !SideInRange(height)) return false;
    m_width = width;
    m_height = height;
    m_byteSize = uint32_t(width) * uint32_t(height) * 4;
    // Zeroed pixels are asked for here with the last argument; CopyFrom and Resize pass false
    // because they write the whole block themselves.
    m_pixels = static_cast<uint32_t*>(Memory_Alloc(m_byteSize, __FILE__, __LINE__, true));
    m_valid = true;
    return true;
}

void CBitmap32::ApplyOptions(bool removeBackground, bool smooth)
{
    // Smoothing depends on background removal: it works outwards from pixels with alpha 0, which
    // RemoveBackground has to make first. Asking for smooth alone changes nothing.
    if (!removeBackground) return;
    RemoveBackground();
    if (smooth) Smooth();
}

CBitmap32* CBitmap32::ConstructFilled(int32_t width, int32_t height, uint32_t colour)
{
    auto* bitmap = new CBitmap32();
    // Sides of 0 or less are raised to 1, so only a side above the maximum leaves this bitmap
    // invalid.
    if (bitmap->Allocate(std::max(width, 1), std::max(height, 1)))
        std::fill_n(bitmap->m_pixels, size_t(bitmap->m_width) * size_t(bitmap->m_height), OpaquePixel(colour));
    return bitmap;
}

CBitmap32* CBitmap32::ConstructGradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2, int32_t kind)
{
    auto* bitmap = new CBitmap32();
    if (bitmap->Allocate(std::max(width, 1), std::max(height, 1))) bitmap->FillGradient(colour1, colour2, kind);
    return bitmap;
}

void CBitmap32::FillGradient(uint32_t colour1, uint32_t colour2, int32_t kind)
{
    const double w = m_width, h = m_height;
    const double half = std::min(w, h) / 2;
    if (kind == GRADIENT_ELLIPSE) {
        FillEllipse(colour1, colour2);
        return;
    }
    for (int32_t y = 0; y < m_height; y++) {
        for (int32_t x = 0; x < m_width; x++) {
            double t;
            switch (kind) {
            case GRADIENT_HORIZONTAL: t = x / w; break;
            case GRADIENT_VERTICAL: t = y / h; break;
            // The distance to the nearest edge, over half the shorter side. In a 5 by 5 bitmap the
            // border gives 0 and the centre 2 / 2.5 = 0.8, so t stays below 1.
            case GRADIENT_RECTANGLE: t = std::min({x, m_width - 1 - x, y, m_height - 1 - y}) / half; break;
            // Rises from both edges towards the middle: a width of 4 gives t = 0, 0.5, 0.5, 0.
            case GRADIENT_DOUBLE_HORIZONTAL: t = std::min(x, m_width - 1 - x) / (w / 2); break;
            case GRADIENT_DOUBLE_VERTICAL: t = std::min(y, m_height - 1 - y) / (h / 2); break;
            // An unknown kind gives opaque black. The continue is needed because t has no value on
            // this path.
            default: At(x, y) = kOpaque; continue;
            }
            At(x, y) = OpaquePixel(Colour_MergeDouble(colour1, colour2, t));
        }
    }
}

// Rings s = 0, 1, ... while s < min(w, h) / 2 paint the pixels inside both the rectangle
// inset by s and the ellipse inscribed in it. The rings nest, so a pixel ends with the
// colour of the last ring that holds it, found by bisection.
void CBitmap32::FillEllipse(uint32_t colour1, uint32_t colour2)
{
    const double w = m_width, h = m_height;
    const double half = std::min(w, h) / 2;
    // Counts the whole s below half: sides of 5 give half 2.5 and 3 rings, sides of 4 give half 2
    // and 2 rings.
    int32_t rings = 0;
    while (rings < half) rings++;
    // Entry 0 is for pixels outside every ring, such as the corners, and ring s uses entry s + 1;
    // hence the extra element.
    std::vector<uint32_t> ringColour(size_t(rings) + 1);
    ringColour[0] = OpaquePixel(colour1);
    for (int32_t s = 0; s < rings; s++) ringColour[size_t(s) + 1] = OpaquePixel(Colour_MergeDouble(colour1, colour2, s / half));

    for (int32_t y = 0; y < m_height; y++) {
        for (int32_t x = 0; x < m_width; x++) {
            auto inRing = [&](int32_t s) {
                if (x < s || x >= m_width - s || y < s || y >= m_height - s) return false;
                // The divisors cannot be 0: s is below half the shorter side, so both w - 2s and h
                // - 2s are positive.
                double dx = (x - w / 2) / ((w - 2.0 * s) / 2);
                double dy = (y - h / 2) / ((h - 2.0 * s) / 2);
                return dx * dx + dy * dy <= 1;
            };
            // Largest ring in [0, rings) that holds the pixel; 0 above means none.
            int32_t low = 0, high = rings;
            // Bisection works because a pixel inside ring mid is also inside all the rings around
            // it. low ends as the number of rings that hold the pixel: with 3 rings and a pixel in
            // rings 0 and 1, mid 1 holds it (low = 2), mid 2 does not (high = 2), and entry 2 is
            // ring 1's colour.
            while (low < high) {
                int32_t mid = (low + high) / 2;
                if (inRing(mid)) low = mid + 1;
                else high = mid;
            }
            At(x, y) = ringColour[size_t(low)];
        }
    }
}

CBitmap32* CBitmap32::ConstructFromRows(IBitmap* source, bool keepAlpha, bool removeBackground, bool smooth)
{
    auto* bitmap = new CBitmap32();
    int32_t format = source ? source->GetFormat() : 0;
    // 24-bit rows have no alpha byte to keep, so they are refused with keepAlpha. A null source
    // has format 0 and stops here, before its size is asked for.
    bool readable = format == BITMAP_32BIT || (format == BITMAP_24BIT && !keepAlpha);
    if (!readable || !bitmap->Allocate(source->GetWidth(), source->GetHeight())) return bitmap;
    int32_t step = format == BITMAP_24BIT ? 3 : 4;
    for (int32_t y = 0; y < bitmap->m_height; y++) {
        uint8_t* row = nullptr;
        int32_t pitch = 0;
        source->LockRow(y, &row, &pitch);
        // A row that cannot be locked discards the rows already copied, so the caller gets an
        // invalid bitmap and never a half-filled one.
        if (!row) {
            bitmap->Release();
            return bitmap;
        }
        // Bytes blue, green, red (and alpha) make a 0xAARRGGBB word.
        for (int32_t x = 0; x < bitmap->m_width; x++, row += step) {
            // row[3] is read only with keepAlpha, which the format check allows only for 4-byte
            // pixels.
            uint32_t alpha = keepAlpha ? uint32_t(row[3]) << 24 : kOpaque;
            bitmap->At(x, y) = alpha | uint32_t(row[2]) << 16 | uint32_t(row[1]) << 8 | row[0];
        }
        source->UnlockRow(nullptr);
    }
    bitmap->ApplyOptions(removeBackground, smooth);
    return bitmap;
}

CBitmap32* CBitmap32::ConstructFromBitmap24(IBitmap* source, bool removeBackground, bool smooth)
{
    return ConstructFromRows(source, false, removeBackground, smooth);
}

CBitmap32* CBitmap32::ConstructFromBitmap32(IBitmap* source, bool removeBackground, bool smooth)
{
    return ConstructFromRows(source, true, removeBackground, smooth);
}

// Palette images are 32-bit once loaded; the other depths make no bitmap.
CBitmap32* CBitmap32::ConstructFromTBitmap(TBitmap* source, bool removeBackground, bool smooth)
{
    // Taking the 24-bit route makes even a 32-bit image opaque; its own alpha survives only
    // through ConstructFromLoaded with keepAlpha.
    return ConstructFromBitmap24(source, removeBackground, smooth);
}

CBitmap32* CBitmap32::ConstructFromLoaded(TBitmap* source, bool removeBackground, bool smooth, bool keepAlpha)
{
    if (keepAlpha) return ConstructFromBitmap32(source, false, false);
    return ConstructFromTBitmap(source, removeBackground, smooth);
}

CBitmap32* CBitmap32::ConstructCopy(const CBitmap32* source)
{
    auto* bitmap = new CBitmap32();
    if (source) bitmap->CopyFrom(*source);
    return bitmap;
}

CBitmap32* CBitmap32::ConstructPart(const CBitmap32* source, int32_t x, int32_t y, int32_t width, int32_t height)
{
    auto* bitmap = new CBitmap32();
    // The sums are made in 64 bits so that a large x plus width cannot wrap and pass the test.
    // Allocate comes last and turns away a width or height below 1.
    if (!source || !source->m_valid || x < 0 || y < 0 || int64_t(x) + width > source->m_width ||
        int64_t(y) + height > source->m_height || !bitmap->Allocate(width, height))
        return bitmap;
    for (int32_t row = 0; row < height; row++)
        std::memcpy(&bitmap->At(0, row), &source->At(x, y + row), size_t(width) * 4);
    return bitmap;
}

void CBitmap32::CopyFrom(const CBitmap32& other)
{
    // Without this test a self-copy would free the pixels it is about to read.
    if (&other == this) return;
    Release();
    m_valid = other.m_valid;
    m_width = other.m_width;
    m_height = other.m_height;
    m_byteSize = other.m_byteSize;
    if (other.m_pixels && m_byteSize) {
        m_pixels = static_cast<uint32_t*>(Memory_Alloc(m_byteSize, __FILE__, __LINE__, false));
        std::memcpy(m_pixels, other.m_pixels, m_byteSize);
    }
}

TBitmap* CBitmap32::ToTBitmap() const
{
    if (!m_valid) return nullptr;
    uint32_t size = 0;
    uint8_t* block = Bitmap_MakeBlock32(m_pixels, m_width, m_height, &size);
    if (!block) return nullptr;
    TBitmap* bitmap = TBitmap_Create();
    bitmap->AttachPixels(block, size);
    return bitmap;
}

BitmapBounds CBitmap32::GetOpaqueBounds() const
{
    if (!m_valid || !m_pixels) return {0, 0, 0, 0};
    // The box starts inside out so that the first pixel found sets all four sides: in an 8 by 8
    // bitmap with one visible pixel at (3, 2), it goes from (7, 7, 0, 0) to (3, 2, 3, 2). Right
    // and bottom are therefore inclusive.
    BitmapBounds box = {m_width - 1, m_height - 1, 0, 0};
    for (int32_t y = 0; y < m_height; y++) {
        for (int32_t x = 0; x < m_width; x++) {
            if (Alpha(At(x, y)) == 0) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

// Transparent pixels take the colour of an opaque neighbour, so that filtering at the
// edge of the shape does not blend in the background colour.
void CBitmap32::RemoveBackground()
{
    if (!m_valid || !m_pixels) return;
    // Rows run top first, so this is the bottom-left pixel. Its alpha is ignored, and every pixel
    // of the same colour is cleared, whether or not it touches the border.
    const uint32_t background = At(0, m_height - 1) & 0xFFFFFF;
    const size_t count = size_t(m_width) * size_t(m_height);
    for (size_t i = 0; i < count; i++)
        if ((m_pixels[i] & 0xFFFFFF) == background) m_pixels[i] &= 0xFFFFFF;

    static const int32_t kNeighbours[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int32_t y = 0; y < m_height; y++) {
        for (int32_t x = 0; x < m_width; x++) {
            if (Alpha(At(x, y)) != 0) continue;
            for (const auto& step : kNeighbours) {
                int32_t nx = x + step[0], ny = y + step[1];
                if (nx < 0 || nx >= m_width || ny < 0 || ny >= m_height || Alpha(At(nx, ny)) == 0) continue;
                // Only the colour is taken and alpha stays 0, so this pixel does not count as an
                // opaque neighbour for those scanned later, and colours spread one pixel at most.
                // The first neighbour that qualifies wins, in the order left, right, up, down.
                At(x, y) = At(nx, ny) & 0xFFFFFF;
                break;
            }
        }
    }
}

void CBitmap32::Smooth()
{
    if (!m_valid || !m_pixels) return;
    for (int32_t y = 0; y < m_height; y++) {
        for (int32_t x = 0; x < m_width; x++) {
            if (Alpha(At(x, y)) != 0) continue;
            // Each transparent pixel takes 32 from the alpha of the pixels around it, so the loss
            // adds up: an alpha of 255 beside three transparent pixels ends at 159. Below 32
            // nothing more is taken, which keeps the subtraction from wrapping; from 255 the
            // lowest result is 31, so an opaque pixel never turns into a transparent one during
            // the scan.
            for (int32_t ny = std::max(y - 1, 0); ny <= std::min(y + 1, m_height - 1); ny++)
                for (int32_t nx = std::max(x - 1, 0); nx <= std::min(x + 1, m_width - 1); nx++)
                    if (Alpha(At(nx, ny)) >= 32) At(nx, ny) -= 32u << 24;
        }
    }
}

void CBitmap32::SetAlphaFromBitmap(const CBitmap32& other)
{
    if (!m_valid || !m_pixels || !other.m_valid || !other.m_pixels) return;
    // Only the area both bitmaps share, measured from the top left, is changed; pixels beyond it
    // keep their alpha.
    int32_t width = std::min(m_width, other.m_width);
    int32_t height = std::min(m_height, other.m_height);
    for (int32_t y = 0; y < height; y++) {
        for (int32_t x = 0; x < width; x++) {
            uint32_t source = other.At(x, y);
            // The mask is the plain mean of the three colour bytes; the other bitmap's alpha plays
            // no part. It can only lower alpha: a mean of 90 turns 255 into 90 but leaves 40
            // alone.
            uint32_t mean = ((source & 0xFF) + (source >> 8 & 0xFF) + (source >> 16 & 0xFF)) / 3;
            uint32_t& pixel = At(x, y);
            pixel = (pixel & 0xFFFFFF) | std::min(Alpha(pixel), mean) << 24;
        }
    }
}

void CBitmap32::Resize(int32_t width, int32_t height)
{
    if (!m_valid || !m_pixels || (width == m_width && height == m_height)) return;
    if (!SideInRange(width) || !SideInRange(height)) return;
    uint32_t byteSize = uint32_t(width) * uint32_t(height) * 4;
    auto* pixels = static_cast<uint32_t*>(Memory_Alloc(byteSize, __FILE__, __LINE__, false));
    for (int32_t y = 0; y < height; y++) {
        // Rounds down, so the source row stays below m_height: going from 2 rows to 4 reads rows
        // 0, 0, 1, 1, and from 4 to 2 reads rows 0 and 2.
        int32_t sy = int32_t(int64_t(y) * m_height / height);
        for (int32_t x = 0; x < width; x++)
            pixels[int64_t(y) * width + x] = At(int32_t(int64_t(x) * m_width / width), sy);
    }
    // The old block and the old sides must last until here, since At reads through both while the
    // new pixels are filled.
    Memory_Free(m_pixels);
    m_pixels = pixels;
    m_width = width;
    m_height = height;
    m_byteSize = byteSize;
}
