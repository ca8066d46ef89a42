// Texture sources on arbitrary bytes: a PNG or "RAW " image becomes a device texture
// as a page does on first use (decoded, halved by the global scale, mip levels made on
// the CPU), is read back and freed. The device under it reads every byte it is given,
// so a source shorter than its header says reaches the sanitizer.
#include "Files/Debug/Console.h"
#include "Files/Graphics/FileImage.h"
#include "Files/Graphics/Image.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Host/Gpu/Null/NullGpu.h"
#include "ImageFuzz.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>

namespace {

class ReadingGpu final : public Host::NullGpu {
public:
    int32_t CreateTexture2D(const Host::GpuTextureDesc& desc, const Host::GpuSubresourceData* initial,
                            Host::GpuTexture* out) override
    {
        volatile uint8_t sum = 0;
        const int32_t bytes = desc.format == Host::GPU_FORMAT_B5G6R5_UNORM ? 2 : 4;
        for (int32_t level = 0; initial && level < desc.mipLevels; level++) {
            const auto* pixels = static_cast<const uint8_t*>(initial[level].data);
            const size_t rows = size_t(std::max(desc.height >> level, 1));
            const size_t row = size_t(std::max(desc.width >> level, 1)) * size_t(bytes);
            for (size_t y = 0; y < rows; y++)
                for (size_t x = 0; x < row; x++) sum = uint8_t(sum + pixels[y * initial[level].rowPitch + x]);
        }
        return NullGpu::CreateTexture2D(desc, initial, out);
    }
};

void Setup()
{
    image_fuzz::Quiet();
    static ReadingGpu gpu;
    Host::Gpu_SetBackEnd(&gpu);
    GR_D3D_DisplayInit(nullptr, 16, 16, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (Setup(), true);
    (void)ready;
    if (!data || size == 0 || size > (1u << 22)) return 0;
    const FileImageInfo header = FileImage_ReadHeader(data, uint32_t(size));
    if (image_fuzz::TooLarge(uint64_t(header.width), uint64_t(header.height))) return 0;

    // The texture takes its source over, as pages outside the data file are taken.
    auto* source = static_cast<uint8_t*>(Memory_Alloc(uint32_t(size), __FILE__, __LINE__, false));
    std::memcpy(source, data, size);
    const bool mayScale = size % 2 == 1;
    g_TextureGlobalScale = mayScale ? 2 : 1;
    D3DTextureInfo info;
    CD3DTexture* texture = D3DTexture_CreateFromFileImage(source, uint32_t(size), &info, mayScale);
    if (!texture) {
        Memory_Free(source);
        g_TextureGlobalScale = 1;
        return 0;
    }
    if (info.width != header.width || info.height != header.height) std::abort();
    texture->flags |= TEXTURE_MIPMAPS;
    if (D3DTexture_EnsureCreated(texture, true, 1)) Memory_Free(D3DTexture_ReadPixels(texture, -1, -1, 3, 3));
    D3DTexture_Free(texture);
    g_TextureGlobalScale = 1;
    return 0;
}
