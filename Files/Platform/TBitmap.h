// IBitmap and TBitmap: a BMP-style block (the file less its "BM" signature: file header,
// 40-byte information header, palette, pixels) with width, height and a bit-depth format.
// In memory, rows are top row first and pitch bytes apart, and the block's pixel offset
// counts from the block's first byte. 32-bit pixels are bytes blue, green, red, alpha.
#pragma once

#include <cstdint>

class CStream;

// Format codes.
enum : int32_t {
    BITMAP_1BIT = 1,
    BITMAP_4BIT = 2,
    BITMAP_8BIT = 3,
    BITMAP_15BIT = 4,
    BITMAP_16BIT = 5,
    BITMAP_24BIT = 6,
    BITMAP_32BIT = 7,
};

// Bytes of the header in front of the pixels of a block made in memory.
constexpr uint32_t BITMAP_HEADER_SIZE = 52;

class IBitmap {
public:
    virtual ~IBitmap() = default;
    virtual void LoadFromStream(CStream* stream) = 0;
    virtual void SetWidth(int32_t width) = 0;
    virtual int32_t GetWidth() const = 0;
    virtual void SetHeight(int32_t height) = 0;
    virtual int32_t GetHeight() const = 0;
    virtual void SetFormat(int32_t format) = 0;
    virtual int32_t GetFormat() const = 0;
    // The first row (null when the bitmap cannot hold pixels); *row is `row` rows on.
    virtual uint8_t* LockRow(int32_t row, uint8_t** rowPointer, int32_t* pitch) = 0;
    virtual void UnlockRow(void* token) = 0;
    virtual void Assign(const IBitmap& other) = 0;
    virtual void FreePixels() = 0;
    virtual uint32_t GetWord2() const = 0;
    // Takes over a block made in memory (Memory_Alloc), as BitmapLoader and CBitmap32 make.
    virtual void AttachPixels(uint8_t* block, uint32_t size) = 0;
};

class TBitmap : public IBitmap {
public:
    TBitmap() = default;
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    void LoadFromStream(CStream* stream) override;
    void SetWidth(int32_t width) override;
    int32_t GetWidth() const override { return m_width; }
    void SetHeight(int32_t height) override;
    int32_t GetHeight() const override { return m_height; }
    void SetFormat(int32_t format) override;
    int32_t GetFormat() const override { return m_format; }
    uint8_t* LockRow(int32_t row, uint8_t** rowPointer, int32_t* pitch) override;
    void UnlockRow(void*) override {}
    void Assign(const IBitmap& other) override;
    void FreePixels() override;
    uint32_t GetWord2() const override { return m_word2; }
    void AttachPixels(uint8_t* block, uint32_t size) override;

    bool HasPixels() const { return m_block != nullptr; }
    int32_t GetPitch() const { return m_pitch; }
    int32_t GetChangeCount() const { return m_changes; }

private:
    void Changed();
    // Takes format and first row from the block's header; false (and no pixels) when the
    // header does not describe pixels that fit the block.
    bool ReadBlockHeader();
    void ConvertPaletteTo32(uint32_t paletteStart, uint32_t paletteEntries);

    uint8_t* m_block = nullptr;
    uint32_t m_blockSize = 0;
    uint32_t m_word2 = 0;
    int32_t m_format = BITMAP_32BIT;
    uint8_t* m_firstRow = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_pitch = 0;
    int32_t m_changes = -1;
};

TBitmap* TBitmap_Create();

// Bytes per row of a format at a width, unpadded; 0 for a bad width or format.
int32_t Bitmap_Pitch(int32_t format, int32_t width);
// A new block (Memory_Free it): the 52-byte header of a 32-bit width x height image with
// pixel offset 52, followed by a copy of the pixels (zeros when pixels is null). Null
// when a side is not in 1..IMAGE_MAX_SIDE.
uint8_t* Bitmap_MakeBlock32(const void* pixels, int32_t width, int32_t height, uint32_t* size);
