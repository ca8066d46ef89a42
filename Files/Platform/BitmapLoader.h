// IBitmapLoader and BitmapLoader: decoded 32-bit pixels held as one frame that callers
// take out as TBitmap objects.
#pragma once

#include <cstdint>

class TBitmap;

class IBitmapLoader {
public:
    virtual ~IBitmapLoader() = default;
    virtual bool QueryFlag() const = 0;
    virtual int32_t GetFrameCount() const = 0;
    // A new bitmap (the caller deletes it), or null for a frame out of range.
    virtual TBitmap* GetFrame(int32_t frame) const = 0;
};

class BitmapLoader : public IBitmapLoader {
public:
    BitmapLoader(uint8_t* block, uint32_t size);
    ~BitmapLoader() override;
    BitmapLoader(const BitmapLoader&) = delete;
    BitmapLoader& operator=(const BitmapLoader&) = delete;

    bool QueryFlag() const override { return false; }
    int32_t GetFrameCount() const override { return m_frameCount; }
    TBitmap* GetFrame(int32_t frame) const override;

private:
    uint8_t* m_block;
    uint32_t m_blockSize;
    int32_t m_frameCount;
};

// A loader whose one frame is a copy of the width x height pixels; a loader with no
// frames when a side is not in 1..IMAGE_MAX_SIDE or there are no pixels.
BitmapLoader* BitmapLoader_Create(const void* pixels, int32_t width, int32_t height);
