// Device textures: records with their kept sources, device objects made on demand,
// the eight stages, the built-in textures and the pixels to and from textures.
#include "Files/Graphics_API/WinMetro/D3DTexture.h"

#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Font/BuiltinFont.h"
#include "Files/Graphics/BuiltinImages.h"
#include "Files/Graphics/FileImage.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Image.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/PngAhead.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Graphics_API/WinMetro/D3DDevice.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/Graphics_API/WinMetro/StateManager.h"
#include "Files/IO/WindowHelpers.h"
#include "Files/Runner/GameFile.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

// Record flags of the device objects.
enum : uint32_t {
    OBJECTS_RENDERED = 0x1, // drawn into since the last resolve
    // Draws go into a separate multisampled texture, which must be resolved into the sampled one
    // before its pixels are read.
    OBJECTS_MULTISAMPLED = 0x2,
    // Set when the texture was made from CPU pixels of 4 bytes each, the case in which HalveLevel
    // is used for lower levels.
    OBJECTS_CAN_MIP = 0x4,
    // More than one level was really made; compared with the wanted mip mode to decide on a
    // rebuild.
    OBJECTS_HAS_MIPS = 0x8,
    OBJECTS_DEPTH_CLEAR = 0x10, // depth 1 and stencil 0 throughout, as a clear left them
};

// The device half of a texture record. It exists from a successful SetupD3DTexture until
// ReleaseDeviceObjects, and a null pointer in the record means that the next use has to make it.
struct D3DTextureObjects {
    // Describes `texture`. Its size can be smaller than the record's, because a PNG may be scaled
    // down while it is decoded.
    Host::GpuTextureDesc desc;
    // The single-sampled texture that shaders sample and that pixel copies read and write.
    Host::GpuTexture texture;
    Host::GpuView shaderView;
    // What a multisampled target is drawn into; empty when `texture` itself is the render target.
    Host::GpuTexture multisampled;
    Host::GpuView targetView;
    // Made for targets whose record has the depth flag, with the same sample count as the texture
    // drawn into.
    Host::GpuTexture depth;
    Host::GpuView depthView;
    uint32_t flags = 0;
    // Of a target, the part outside which every texel is transparent black: none when
    // made (the device clears a new target) or cleared so, grown by what is drawn or
    // written into it. The whole of any other texture.
    Host::GpuBox content;
    // Of a texture made from 32-bit pixels, its cells that hold a texel of alpha above 0
    // (D3DTexture_ShownCells); empty for targets, and once some of its texels are written.
    std::vector<uint8_t> shownCells;
    // Both counts round up, so a partly filled cell at the right or bottom edge is counted too.
    int32_t cellColumns = 0, cellRows = 0;
};

namespace {

constexpr int32_t kLargestSide = 0x4000;
// Pixel shader texture slots that this file tracks.
constexpr int32_t kStages = 8;
// The base level and up to eight pushed ones.
constexpr int32_t kLevels = 9;

// One entry of the target stack. With four null colours and no depth, drawing goes to the back
// buffer. `depth` names the record whose depth view is used; D3DTarget_Set keeps it equal to
// colour 0.
struct TargetLevel {
    CD3DTexture* colour[4] = {};
    CD3DTexture* depth = nullptr;
};

// Head of the singly linked list of records, newest first; NewRecord adds to it and
// D3DTexture_Free unlinks.
CD3DTexture* g_textures = nullptr;
// The largest side that rounding up to a power of two may give; lowered to suit the device by
// D3DTexture_SetMaxSizeForFeatureLevel.
int32_t g_maxSize = kLargestSide;
// A null entry means that the stage holds the white texture, or an empty view while there is none.
CD3DTexture* g_stages[kStages] = {};
// Entries above g_level are leftovers: D3DTarget_Push overwrites one before it becomes current.
TargetLevel g_levels[kLevels];
int32_t g_level = 0;
CD3DTexture* g_white = nullptr;
CD3DTexture* g_screen = nullptr;

// A code without a case gives the unknown format, so callers get no error from here.
Host::GpuFormat DeviceFormat(int32_t code)
{
    switch (code) {
    case TEXTURE_FORMAT_RGBA8: return Host::GPU_FORMAT_R8G8B8A8_UNORM;
    case TEXTURE_FORMAT_R16F: return Host::GPU_FORMAT_R16_FLOAT;
    case TEXTURE_FORMAT_R32F: return Host::GPU_FORMAT_R32_FLOAT;
    case TEXTURE_FORMAT_RGB565: return Host::GPU_FORMAT_B5G6R5_UNORM;
    case TEXTURE_FORMAT_SURFACE1: return Host::GPU_FORMAT_R16G16B16A16_FLOAT;
    case TEXTURE_FORMAT_SURFACE2: return Host::GPU_FORMAT_R32G32B32A32_FLOAT;
    default: return Host::GPU_FORMAT_UNKNOWN;
    }
}

// Gives the row pitch of the initial pixels and decides whether mip levels can be made, which
// needs 4 bytes per pixel.
int32_t BytesPerPixel(Host::GpuFormat format)
{
    switch (format) {
    case Host::GPU_FORMAT_R8G8B8A8_UNORM:
    case Host::GPU_FORMAT_R32_FLOAT: return 4;
    case Host::GPU_FORMAT_R16_FLOAT:
    case Host::GPU_FORMAT_B5G6R5_UNORM: return 2;
    default: return 1;
    }
}

// The box is half open, so equal edges already mean an empty content.
bool IsBlank(const D3DTextureObjects& objects)
{
    return objects.content.right <= objects.content.left || objects.content.bottom <= objects.content.top;
}

// Grows the content by an area of the texture (null: the whole of it).
void Cover(D3DTextureObjects& objects, const Host::GpuBox* area)
{
    Host::GpuBox a = area ? *area : Host::GpuBox{0, 0, objects.desc.width, objects.desc.height};
    // Clipping first keeps the content within the texture, whatever area a draw claims to reach.
    a.left = std::max(a.left, 0);
    a.top = std::max(a.top, 0);
    a.right = std::min(a.right, objects.desc.width);
    a.bottom = std::min(a.bottom, objects.desc.height);
    // An area that lies wholly outside the texture changes no texel, so the content stays as it
    // was.
    if (a.right <= a.left || a.bottom <= a.top) return;
    Host::GpuBox& c = objects.content;
    // An empty box must be replaced and not merged, or its edges would stretch the result towards
    // them: with {0, 0, 0, 0} and a draw at {50, 50, 60, 60}, merging would claim everything from
    // the corner.
    if (IsBlank(objects)) {
        c = a;
        return;
    }
    // The smallest box around both. It may take in untouched texels: {0, 0, 10, 10} with {50, 50,
    // 60, 60} becomes {0, 0, 60, 60}. That errs on the side of treating a blank texel as drawn.
    c = {std::min(c.left, a.left), std::min(c.top, a.top), std::max(c.right, a.right), std::max(c.bottom, a.bottom)};
}

// Looks at the colour slots and not at the depth. A null texture would match an empty slot, so
// callers test for null first.
bool IsTarget(const CD3DTexture* texture, const TargetLevel& level)
{
    return std::find(std::begin(level.colour), std::end(level.colour), texture) != std::end(level.colour);
}

// Decides whether D3DTexture_Free may free the source. A pointer into the loaded game file or into
// the program's own images must not reach Memory_Free, so ownership is worked out from where the
// pointer lies.
bool OwnsSource(const CD3DTexture* texture)
{
    const uint8_t* source = texture->source;
    if (!source) return false;
    const bool inFile = GameFile_Base && source >= GameFile_Base && source < GameFile_Base + GameFile_Size;
    // The built-in fonts' sheet is program data too, kept apart from the image table.
    return !inFile && source != g_BuiltinFontPng && !BuiltinImages_ContainsPointer(source);
}

// Makes a record without pixels or device objects and puts it at the head of the list. The caller
// adds the source or the pixels, and the device objects come with the first use.
CD3DTexture* NewRecord(int32_t format, int32_t width, int32_t height)
{
    auto* texture = new CD3DTexture();
    texture->format = format;
    texture->width = width;
    texture->height = height;
    texture->next = g_textures;
    g_textures = texture;
    return texture;
}

// The stage's fallback. The white texture is made on demand with mip mode -1, which takes existing
// objects as they are; without one the stage gets an empty view. The stage is recorded as null,
// not as g_white.
void BindWhite(int32_t stage)
{
    Host::GpuView view;
    if (g_white && D3DTexture_EnsureCreated(g_white, false, -1)) view = g_white->objects->shaderView;
    GR_D3D_Device->PSSetShaderResource(stage, view);
    g_stages[stage] = nullptr;
}

void ReleaseDeviceObjects(CD3DTexture* texture)
{
    D3DTextureObjects* objects = texture->objects;
    if (!objects) return;
    // Stages let go of the texture first, so that none is left with a view that is about to be
    // released.
    for (int32_t stage = 0; stage < kStages; stage++)
        if (g_stages[stage] == texture) BindWhite(stage);
    // Without a device there is nothing to release through, but the record still has to drop its
    // objects.
    if (GR_D3D_Device) {
        GR_D3D_Device->Release(objects->shaderView);
        GR_D3D_Device->Release(objects->targetView);
        GR_D3D_Device->Release(objects->depthView);
        GR_D3D_Device->Release(objects->texture);
        GR_D3D_Device->Release(objects->multisampled);
        GR_D3D_Device->Release(objects->depth);
    }
    delete objects;
    texture->objects = nullptr;
    // The flag pairs each logged unpacking with one logged flush. A set-up that failed halfway has
    // not set it and so logs nothing here.
    if (texture->flags & TEXTURE_UNPACKED) {
        texture->flags &= ~TEXTURE_UNPACKED;
        Texture_LogFlushed(texture);
    }
}

// Vertices still waiting in the batch refer to this texture, so they are drawn before it loses its
// device objects or its record.
void LeaveBatch(const CD3DTexture* texture)
{
    if (Graphics_GetBatch().texture == texture) Graphics_FlushBatch();
}

// The next mip level: each 2 x 2 block averaged per channel, pairs once a side is 1.
std::vector<uint8_t> HalveLevel(const uint8_t* pixels, int32_t width, int32_t height)
{
    // Sides halve rounding down but stay at least 1: 5 x 3 gives 2 x 1, and the last odd column or
    // row goes unread.
    const int32_t w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 4);
    for (int32_t y = 0; y < h; y++) {
        for (int32_t x = 0; x < w; x++) {
            // The clamp matters when a side is 1: both samples then fall on the same texel instead
            // of one past the edge.
            const int32_t x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const int32_t y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
            const uint8_t* a = pixels + (size_t(y0) * size_t(width) + size_t(x0)) * 4;
            const uint8_t* b = pixels + (size_t(y0) * size_t(width) + size_t(x1)) * 4;
            const uint8_t* c = pixels + (size_t(y1) * size_t(width) + size_t(x0)) * 4;
            const uint8_t* d = pixels + (size_t(y1) * size_t(width) + size_t(x1)) * 4;
            uint8_t* o = &out[(size_t(y) * size_t(w) + size_t(x)) * 4];
            for (int k = 0; k < 4; k++) {
                // The sums are computed as int, so four bytes cannot overflow, and the shift
                // rounds down: 255, 255, 0, 0 gives 510 >> 2 = 127.
                if (width > 1 && height > 1) o[k] = uint8_t((a[k] + b[k] + c[k] + d[k]) >> 2);
                else if (width > 1) o[k] = uint8_t((a[k] + b[k]) >> 1);
                else o[k] = uint8_t((a[k] + c[k]) >> 1);
            }
        }
    }
    return out;
}

// The pixels the texture is made from: its "RAW " or PNG source, else its CPU copy.
struct SourcePixels {
    // Null without `failed` means that the CPU holds no picture, which SetupD3DTexture takes as
    // the sign of a render target.
    const uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    bool decodedPng = false; // held by the PNG decoder's state
    bool failed = false;
    // A block that this struct owns and FreeSource frees; the other two kinds of pixels are
    // borrowed.
    uint8_t* decodedAhead = nullptr;
};

// Finds the pixels without copying them where it can. A file source goes before the CPU copy.
// Whatever comes back has to go through FreeSource once the pixels have been used, also after a
// failure.
SourcePixels ReadSource(const CD3DTexture* texture)
{
    SourcePixels out;
    if (texture->source) {
        const FileImageInfo image = FileImage_ReadHeader(texture->source, texture->sourceSize);
        const bool scaled = !(texture->flags & TEXTURE_NO_SCALE);
        if (image.kind == FileImageKind::Raw) {
            // Raw pixels start after a 16-byte header and are used in place, so nothing has to be
            // freed for them.
            out = {texture->source + 16, image.width, image.height, false, false};
        } else if (image.kind != FileImageKind::Png) {
            out.failed = true;
        } else if ((out.decodedAhead = PngAhead_Take(texture->source, &out.width, &out.height))) {
            // The picture decoded ahead is halved here, while the direct decoder below is handed
            // `scaled` and the same size variables; both paths therefore report the size after
            // scaling.
            if (scaled) Image_HalveByGlobalScale(out.decodedAhead, &out.width, &out.height);
            out.pixels = out.decodedAhead;
        } else {
            out.pixels = Image_DecodePng(texture->source, texture->sourceSize, &out.width, &out.height, scaled);
            out.decodedPng = true;
            out.failed = !out.pixels;
        }
        return out;
    }
    // A render target has neither source nor pixels and leaves with the empty result, which is not
    // a failure.
    if (texture->pixels) out = {texture->pixels, texture->width, texture->height, false, false};
    return out;
}

// Records which cells hold a texel that is not fully transparent. Expects tightly packed 4-byte
// pixels with alpha last. The counts round up: with a side of 8, a width of 20 would give 3
// columns, two whole and one of 4 texels.
void MarkShownCells(D3DTextureObjects& objects, const uint8_t* pixels, int32_t width, int32_t height)
{
    constexpr int32_t side = TEXEL_CELL_SIDE;
    objects.cellColumns = (width + side - 1) / side;
    objects.cellRows = (height + side - 1) / side;
    // Also wipes the marks of an earlier picture when the texture is uploaded again.
    objects.shownCells.assign(size_t(objects.cellColumns) * size_t(objects.cellRows), 0);
    // A page is made in the frame that first draws it: a whole cell's row of texels is
    // read as words, their alpha bytes picked out once, and a cell already shown is not
    // read again.
    const uint8_t alphaBytes[8] = {0, 0, 0, 0xFF, 0, 0, 0, 0xFF};
    uint64_t alphas;
    // Copying the mask from bytes puts its bits where the alpha bytes land in a loaded word,
    // whatever the machine's byte order.
    std::memcpy(&alphas, alphaBytes, sizeof alphas);
    const int32_t wholeCells = width / side;
    for (int32_t y = 0; y < height; y++) {
        uint8_t* cells = &objects.shownCells[size_t(y / side) * size_t(objects.cellColumns)];
        const uint8_t* row = pixels + size_t(y) * size_t(width) * 4;
        for (int32_t cell = 0; cell < wholeCells; cell++) {
            if (cells[cell]) continue;
            // One word holds two texels, so a cell's row takes half as many words as its side.
            uint64_t words[side / 2];
            // A copy rather than a cast, since the pixels need not be aligned for 64-bit reads.
            std::memcpy(words, row + size_t(cell) * side * 4, sizeof words);
            uint64_t any = 0;
            for (uint64_t word : words) any |= word;
            cells[cell] = (any & alphas) != 0;
        }
        // The texels right of the last whole cell. When the width is a multiple of the side this
        // loop does not run, which matters because cells[wholeCells] would then belong to the next
        // row of cells.
        for (int32_t x = wholeCells * side; x < width; x++)
            if (row[size_t(x) * 4 + 3]) cells[wholeCells] = 1;
    }
}

// Ends the use of the pixels from ReadSource. Call it after the device and MarkShownCells have
// read them, since both kinds freed here are what `pixels` points at.
void FreeSource(const SourcePixels& source)
{
    if (source.decodedPng) Image_FreePngDecoder();
    Memory_Free(source.decodedAhead);
}

// Makes everything the device needs for a record; on failure the record is left without objects. A
// mipMode of 1 asks for mip levels wherever they can be made, 2 asks for them if the record has
// TEXTURE_MIPMAPS, and other values, such as the -1 of many callers, give one level.
void SetupD3DTexture(CD3DTexture* texture, int32_t mipMode)
{
    if (!GR_D3D_Device) return;
    if (texture->width > kLargestSide || texture->height > kLargestSide) {
        char message[256];
        std::snprintf(message, sizeof message,
                      "Attempting to create a texture of size %d x %d in SetupD3DTexture, this is bigger than the "
                      "maximum allowable dimension (%d)\n",
                      texture->width, texture->height, kLargestSide);
        Platform_MessageBox(message);
        return;
    }
    // Records made with an empty size stay in the list but get no device objects.
    if (texture->width <= 0 || texture->height <= 0) return;
    SourcePixels source = ReadSource(texture);
    if (source.failed) {
        FreeSource(source);
        return;
    }

    auto* objects = new D3DTextureObjects();
    Host::GpuTextureDesc& desc = objects->desc;
    // The decoded picture's size counts, not the record's, as scaling may have made it smaller;
    // the initial data must match it.
    desc.width = source.pixels ? source.width : texture->width;
    desc.height = source.pixels ? source.height : texture->height;
    desc.format = DeviceFormat(texture->format);
    desc.bindFlags = Host::GPU_BIND_SHADER_RESOURCE;
    const int32_t bytes = BytesPerPixel(desc.format);
    if (bytes == 4 && source.pixels) objects->flags |= OBJECTS_CAN_MIP;
    desc.mipLevels = 1;
    if ((objects->flags & OBJECTS_CAN_MIP) && (mipMode == 1 || (mipMode == 2 && (texture->flags & TEXTURE_MIPMAPS)))) {
        // The length of the full chain down to 1 x 1: a larger side of 256 gives 9 levels, and so
        // does 300.
        desc.mipLevels = int32_t(std::bit_width(uint32_t(std::max(desc.width, desc.height))));
        // The limit counts the levels below the top one: 9 levels with a limit of 1 become min(8,
        // 1) + 1 = 2.
        if (texture->mipLimit > 0) desc.mipLevels = std::min(desc.mipLevels - 1, texture->mipLimit) + 1;
    }

    // Having no CPU pixels is what makes a texture a render target here; the record has no
    // separate mark for it.
    const bool target = !source.pixels;
    const int32_t samples = GR_D3D_GetMultisample();
    // Copied before the bind flags are settled: `desc` goes on describing the single-sampled
    // texture that shaders read.
    Host::GpuTextureDesc multisampled = desc;
    if (target) {
        // A device that does not offer this sample count for the format gets a plain target
        // instead of a failure.
        if (samples > 1 && GR_D3D_Device->CheckMultisampleQualityLevels(desc.format, samples) > 0) {
            multisampled.sampleCount = samples;
            multisampled.bindFlags = Host::GPU_BIND_RENDER_TARGET;
            objects->flags |= OBJECTS_MULTISAMPLED;
        } else {
            // Without multisampling one texture is both drawn into and sampled, so it needs both
            // bind flags.
            desc.bindFlags |= Host::GPU_BIND_RENDER_TARGET;
        }
    }

    // Level 0 and the levels made from it on the CPU.
    std::vector<std::vector<uint8_t>> levels;
    // Points into the buffers held by `levels`. When that outer vector grows, its inner vectors
    // are moved and their buffers keep their addresses, so the pointers stay valid.
    std::vector<Host::GpuSubresourceData> initial;
    if (source.pixels) {
        initial.push_back({source.pixels, uint32_t(desc.width) * uint32_t(bytes)});
        const uint8_t* above = source.pixels;
        int32_t width = desc.width, height = desc.height;
        // Each level is made from the one above it, not from level 0; the loop also ends once both
        // sides are 1.
        for (int32_t level = 1; level < desc.mipLevels && (width > 1 || height > 1); level++) {
            levels.push_back(HalveLevel(above, width, height));
            width = std::max(width / 2, 1);
            height = std::max(height / 2, 1);
            above = levels.back().data();
            initial.push_back({above, uint32_t(width) * 4});
        }
        // The description must name as many levels as there are entries in `initial`, since the
        // device reads one entry for each.
        desc.mipLevels = int32_t(initial.size());
        if (desc.mipLevels > 1) objects->flags |= OBJECTS_HAS_MIPS;
    }

    bool made = GR_D3D_SUCCEEDED(GR_D3D_Device->CreateTexture2D(desc, initial.empty() ? nullptr : initial.data(), &objects->texture),
                         "GR_D3D_Device->CreateTexture2D");
    // Has to come before FreeSource, as it reads the same pixels. The white texture is left
    // without cells.
    if (made && source.pixels && bytes == 4 && !target && !(texture->flags & TEXTURE_WHITE))
        MarkShownCells(*objects, source.pixels, desc.width, desc.height);
    // Runs whether or not the texture was made, so that a failed creation does not keep the
    // decoded picture.
    FreeSource(source);
    if (made)
        made = GR_D3D_SUCCEEDED(GR_D3D_Device->CreateShaderResourceView(objects->texture, &objects->shaderView),
                        "GR_D3D_Device->CreateShaderResourceView");
    if (made && target) {
        // The render-target view belongs to the texture drawn into, which is the multisampled one
        // where there is one.
        Host::GpuTexture drawn = objects->texture;
        if (objects->flags & OBJECTS_MULTISAMPLED) {
            made = GR_D3D_SUCCEEDED(GR_D3D_Device->CreateTexture2D(multisampled, nullptr, &objects->multisampled),
                            "GR_D3D_Device->CreateTexture2D");
            drawn = objects->multisampled;
        }
        if (made)
            made = GR_D3D_SUCCEEDED(GR_D3D_Device->CreateRenderTargetView(drawn, &objects->targetView),
                            "GR_D3D_Device->CreateRenderTargetView");
        // Compared with the whole mask, so every bit in it must be set.
        if (made && (texture->flags & TEXTURE_DEPTH_TARGET) == TEXTURE_DEPTH_TARGET) {
            Host::GpuTextureDesc depth;
            depth.width = desc.width;
            depth.height = desc.height;
            depth.format = Host::GPU_FORMAT_D24_UNORM_S8_UINT;
            // Direct3D requires a depth buffer bound with a render target to have the same sample
            // count.
            depth.sampleCount = multisampled.sampleCount;
            depth.bindFlags = Host::GPU_BIND_DEPTH_STENCIL;
            made = GR_D3D_SUCCEEDED(GR_D3D_Device->CreateTexture2D(depth, nullptr, &objects->depth),
                            "GR_D3D_Device->CreateTexture2D") &&
                   GR_D3D_SUCCEEDED(GR_D3D_Device->CreateDepthStencilView(objects->depth, &objects->depthView),
                            "GR_D3D_Device->CreateDepthStencilView");
        }
    }
    // A target's content stays empty instead: nothing has been drawn into it yet.
    if (!target) Cover(*objects, nullptr);
    // Stored before the result is looked at, so that ReleaseDeviceObjects can find and release
    // what a half-finished set-up did make.
    texture->objects = objects;
    if (!made) {
        ReleaseDeviceObjects(texture);
        return;
    }
    if (!(texture->flags & TEXTURE_UNPACKED)) {
        texture->flags |= TEXTURE_UNPACKED;
        Texture_LogUnpacked(texture);
    }
}

// The overlap of a rectangle with a width x height area, as a box; false when empty.
bool Clip(int32_t x, int32_t y, int32_t width, int32_t height, int32_t areaWidth, int32_t areaHeight, Host::GpuBox* box)
{
    // Worked out in 64 bits, so that x + width cannot overflow. With x = -5 and width = 20 over an
    // area 10 wide, the box runs from 0 to 10.
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t(x) + width, areaWidth);
    const int64_t bottom = std::min<int64_t>(int64_t(y) + height, areaHeight);
    // The box is written only when there is an overlap; after false the caller must not read it.
    if (width <= 0 || height <= 0 || left >= right || top >= bottom) return false;
    *box = {int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)};
    return true;
}

} // namespace

// ---- creation and release ----

int32_t D3DTexture_RoundUpPow2(int32_t size)
{
    if (size <= 1) return 1;
    // 300 becomes 512. Above the cap the result is smaller than the size asked for, and
    // D3DTexture_Upload then crops the picture to the record.
    return int32_t(std::min<uint32_t>(std::bit_ceil(uint32_t(size)), uint32_t(g_maxSize)));
}

// Needs the device and its feature level, and affects the sizes of textures created afterwards;
// existing records keep theirs.
void D3DTexture_SetMaxSizeForFeatureLevel()
{
    switch (GR_D3D_FeatureLevel()) {
    case Host::GPU_LEVEL_9_1:
    case Host::GPU_LEVEL_9_2: g_maxSize = 2048; break;
    case Host::GPU_LEVEL_9_3: g_maxSize = 4096; break;
    case Host::GPU_LEVEL_10_0:
    case Host::GPU_LEVEL_10_1: g_maxSize = 8192; break;
    default: g_maxSize = kLargestSide; break;
    }
    // The device's own limit can lower the level's figure but not raise it.
    if (GR_D3D_Device) g_maxSize = std::min(g_maxSize, GR_D3D_Device->MaxTextureSide());
}

int32_t D3DTexture_GetMaxSize() { return g_maxSize; }

// Makes a record of one of three kinds: an empty one, a render target of exactly the size asked
// for, or a texture with a CPU copy whose sides are rounded up to powers of two. No device object
// is made yet.
CD3DTexture* D3DTexture_Create(int32_t width, int32_t height, int32_t mipLimit, uint32_t createFlags, int32_t format)
{
    const bool target = createFlags & TEXTURE_CREATE_RENDER_TARGET;
    CD3DTexture* texture;
    if (width <= 0 || height <= 0) {
        texture = NewRecord(format, 0, 0);
    } else if (target) {
        // No pixels are allocated, which is how SetupD3DTexture later knows the record for a
        // target.
        texture = NewRecord(format, width, height);
    } else {
        texture = NewRecord(format, D3DTexture_RoundUpPow2(width), D3DTexture_RoundUpPow2(height));
        // Four bytes per texel whatever the format, and 16 more. The largest case, 16384 x 16384,
        // comes to 1073741840 and fits the 32-bit size.
        const uint64_t bytes = uint64_t(texture->width) * uint64_t(texture->height) * 4 + 16;
        texture->pixels = static_cast<uint8_t*>(Memory_Alloc(uint32_t(bytes), __FILE__, __LINE__, true));
    }
    texture->mipLimit = target ? 0 : mipLimit;
    if (target && (createFlags & TEXTURE_CREATE_DEPTH)) texture->flags |= TEXTURE_DEPTH_TARGET;
    if (createFlags & TEXTURE_CREATE_MIPMAPS) texture->flags |= TEXTURE_MIPMAPS;
    if (createFlags & TEXTURE_CREATE_KEEP) texture->flags |= TEXTURE_KEEP;
    return texture;
}

// Reads the header and keeps a pointer to the data; decoding waits until the device objects are
// made. The data must therefore outlive the record, and D3DTexture_Free frees it when OwnsSource
// says so. On null, `info` has not been written.
CD3DTexture* D3DTexture_CreateFromFileImage(const uint8_t* data, uint32_t size, D3DTextureInfo* info, bool mayScale)
{
    const FileImageInfo image = FileImage_ReadHeader(data, size);
    if (image.kind == FileImageKind::None) {
        // Data that starts with the PNG signature and still has no readable header is reported;
        // other unknown data gives null without a message.
        if (data && size >= 4 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G')
            DebugConsole->Output("an error occured");
        return nullptr;
    }
    CD3DTexture* texture = NewRecord(image.format, image.width, image.height);
    texture->mipLimit = 1;
    texture->source = data;
    texture->sourceSize = size;
    // Built-in images take this path, so their size on the device is the one in their header.
    if (image.kind == FileImageKind::Png && !mayScale) texture->flags |= TEXTURE_NO_SCALE;
    *info = {image.width, image.height, image.bitsPerPixel, image.format};
    return texture;
}

// The data belongs to the program: OwnsSource recognises it by its address and keeps it from being
// freed with the record.
CD3DTexture* D3DTexture_CreateFromBuiltinImage(int32_t index)
{
    uint32_t size = 0;
    const uint8_t* data = BuiltinImages_Get(index, &size);
    D3DTextureInfo info;
    return data ? D3DTexture_CreateFromFileImage(data, size, &info, false) : nullptr;
}

// The record may be larger than the picture, while `info` gives the picture's own size: 100 x 60
// pixels make a 128 x 64 record and an info of 100 x 60. Texture coordinates have to allow for the
// difference.
CD3DTexture* D3DTexture_CreateFromRGBA(const uint8_t* pixels, int32_t width, int32_t height, D3DTextureInfo* info)
{
    CD3DTexture* texture = D3DTexture_Create(width, height, 1, 0, TEXTURE_FORMAT_RGBA8);
    D3DTexture_Upload(texture, width, height, pixels);
    *info = {width, height, 32, TEXTURE_FORMAT_RGBA8};
    return texture;
}

// Returns false, with the texture untouched, while it is a colour target of the current level or
// of one below it; null counts as freed. Otherwise each user of the texture lets go of it before
// the record is deleted.
bool D3DTexture_Free(CD3DTexture* texture)
{
    if (!texture) return true;
    // The screen target is exempt, so that it can be replaced while it is set;
    // D3DTarget_RemoveTexture then empties its slots.
    if (texture != g_screen) {
        for (int32_t level = 0; level <= g_level; level++) {
            if (!IsTarget(texture, g_levels[level])) continue;
            Error_ReportWithCallStack("Cannot free this surface - call surface_reset_target before calling surface_free\n",
                                      false);
            return false;
        }
    }
    // First of the steps, because the waiting vertices still need the texture to be drawn.
    LeaveBatch(texture);
    D3DTarget_RemoveTexture(texture);
    for (int32_t stage = 0; stage < kStages; stage++)
        if (g_stages[stage] == texture) BindWhite(stage);
    ReleaseDeviceObjects(texture);
    // Done before the source is freed, as the decoder was handed this very pointer.
    if (texture->source) PngAhead_Forget(texture->source);
    if (OwnsSource(texture)) Memory_Free(const_cast<uint8_t*>(texture->source));
    Memory_Free(texture->pixels);
    // Walks the links themselves rather than the records, so removing the head needs no case of
    // its own.
    for (CD3DTexture** link = &g_textures; *link; link = &(*link)->next) {
        if (*link == texture) {
            *link = texture->next;
            break;
        }
    }
    if (texture == g_white) g_white = nullptr;
    if (texture == g_screen) g_screen = nullptr;
    delete texture;
    return true;
}

// Drops the device objects and keeps the record, so the next use makes them again from the source
// or the CPU copy. A render target has neither and loses its picture. It also leaves the target
// levels.
void D3DTexture_Flush(CD3DTexture* texture)
{
    if (!texture) return;
    LeaveBatch(texture);
    D3DTarget_RemoveTexture(texture);
    ReleaseDeviceObjects(texture);
}

CD3DTexture* D3DTexture_ListHead() { return g_textures; }

// ---- device objects and stages ----

bool D3DTexture_EnsureCreated(CD3DTexture* texture, bool resolve, int32_t mipMode)
{
    // The gate before any use of `texture->objects`: true means that they exist. It rebuilds them
    // when the mip mode asks for something else, makes missing ones and, if asked, resolves a
    // multisampled target. Callers that bind a target pass false for `resolve`, those that sample
    // or read pass true.
    if (!texture) return false;
    // A negative mode accepts the existing objects with or without mip levels, so reading pixels
    // does not cause a rebuild.
    if (D3DTextureObjects* objects = texture->objects; objects && mipMode >= 0) {
        // Without CAN_MIP the wish is always false, so targets, which cannot be made again from
        // pixels, are not released here.
        const bool wanted = (objects->flags & OBJECTS_CAN_MIP) &&
                            (mipMode == 1 || (mipMode == 2 && (texture->flags & TEXTURE_MIPMAPS)));
        if (wanted != bool(objects->flags & OBJECTS_HAS_MIPS)) ReleaseDeviceObjects(texture);
    }
    if (!texture->objects) SetupD3DTexture(texture, mipMode);
    D3DTextureObjects* objects = texture->objects;
    if (!objects) return false;
    const uint32_t drawn = OBJECTS_MULTISAMPLED | OBJECTS_RENDERED;
    // Both flags are needed: a plain target has nothing to resolve, and a resolved one needs it
    // again only after being bound or cleared as a target.
    if (resolve && (objects->flags & drawn) == drawn) {
        GR_D3D_Device->ResolveSubresource(objects->texture, objects->multisampled);
        objects->flags &= ~OBJECTS_RENDERED;
    }
    return true;
}

// Queues the decoding when it is still to come, that is with a source and no device objects.
// ReadSource later asks for the result by the same source pointer.
void D3DTexture_DecodeAhead(CD3DTexture* texture)
{
    if (GR_D3D_Device && texture && !texture->objects && texture->source)
        PngAhead_Queue(texture->source, texture->sourceSize);
}

// Uses the mip state of stage 0, so that a bind there under unchanged states finds objects that
// already fit and need no rebuild.
void D3DTexture_Prefetch(CD3DTexture* texture)
{
    D3DTexture_EnsureCreated(texture, true, int32_t(g_GPUState.GetAppliedSamplerState(0, SS_MIPENABLE)));
}

// Puts a texture, or white for null, into a stage. `force` skips the test for an unchanged texture
// and the refusal of current targets; D3DTarget_Bind uses it to clear a stage.
void D3DTexture_BindStage(int32_t stage, CD3DTexture* texture, bool force)
{
    if (stage < 0 || stage >= kStages || !GR_D3D_Device) return;
    if (!force) {
        // Tested before the refusals, so setting the same texture again costs nothing and prints
        // nothing.
        if (texture == g_stages[stage]) return;
        const TargetLevel& level = g_levels[g_level];
        // A surface is its level's depth source as well: it is named as a surface.
        if (texture && IsTarget(texture, level)) {
            DebugConsole->Output("Trying to set texture that is also bound as surface - bailing...\n");
            return;
        }
        if (texture && texture == level.depth) {
            DebugConsole->Output("Trying to set texture that is also bound as depth buffer - bailing...\n");
            return;
        }
    }
    if (!texture) {
        BindWhite(stage);
        return;
    }
    // On the change from white to a texture the stage's sampler state is marked to be sent again;
    // stage 3 marks the bit three places above that of stage 0.
    if (!g_stages[stage]) StateManagerM_MarkDirty(STATE_DIRTY_SAMPLER0 << stage);
    const int32_t mipMode = int32_t(g_GPUState.GetAppliedSamplerState(stage, SS_MIPENABLE));
    // Comes before the view is read: it may rebuild the objects for another mip mode, and it
    // resolves a target that was drawn into. If it fails, the stage shows white.
    if (!D3DTexture_EnsureCreated(texture, true, mipMode)) {
        BindWhite(stage);
        return;
    }
    GR_D3D_Device->PSSetShaderResource(stage, texture->objects->shaderView);
    g_stages[stage] = texture;
}

void D3DTexture_SetStage(int32_t stage, CD3DTexture* texture) { D3DTexture_BindStage(stage, texture, false); }

void D3DTexture_ResetStages()
{
    if (!GR_D3D_Device) return;
    for (int32_t stage = 0; stage < kStages; stage++) BindWhite(stage);
}

bool D3DTexture_StageHasTexture(int32_t stage) { return stage >= 0 && stage < kStages && g_stages[stage]; }

// Compares the size on the device, which can differ from the record's after scaling. Current
// targets give false, as BindStage would refuse them.
bool D3DTexture_SamplesAtSize(const CD3DTexture* texture, int32_t width, int32_t height)
{
    if (!texture || !texture->objects) return false;
    const Host::GpuTextureDesc& desc = texture->objects->desc;
    const TargetLevel& level = g_levels[g_level];
    return desc.width == width && desc.height == height && !IsTarget(texture, level) && texture != level.depth;
}

// Lends a pointer into the record's own data, which holds until texels are written or the device
// objects are released. False means that the cells are not known, not that the texture is
// transparent.
bool D3DTexture_ShownCells(const CD3DTexture* texture, TexelCells* out)
{
    if (!texture || !texture->objects || texture->objects->shownCells.empty()) return false;
    *out = {texture->objects->shownCells.data(), texture->objects->cellColumns, texture->objects->cellRows};
    return true;
}

// White is either a stage without a texture or one whose texture still carries the white flag,
// which the upload functions take away. A stage out of range gives false.
bool D3DTexture_StageIsWhite(int32_t stage)
{
    return stage >= 0 && stage < kStages && (!g_stages[stage] || (g_stages[stage]->flags & TEXTURE_WHITE));
}

StageContent D3DTexture_StageContent(int32_t stage)
{
    StageContent out;
    const CD3DTexture* texture = stage >= 0 && stage < kStages ? g_stages[stage] : nullptr;
    if (!texture || !texture->objects) return out; // the white texture
    const D3DTextureObjects& objects = *texture->objects;
    out.content = objects.content;
    out.width = objects.desc.width;
    out.height = objects.desc.height;
    // Tested before the format: a blank target is transparent black in whatever format it has.
    if (IsBlank(objects)) out.source = STAGE_SOURCE_BLANK;
    else if (texture->format != TEXTURE_FORMAT_RGBA8 && texture->format != TEXTURE_FORMAT_RGB565)
        out.source = STAGE_SOURCE_OTHER;
    return out;
}

// ---- built-in textures ----

void D3DTexture_RecreateBuiltins()
{
    D3DTexture_FreeBuiltins();
    // Keeps to 16 unless the device's largest side is smaller.
    const int32_t side = std::min(16, g_maxSize);
    g_white = D3DTexture_Create(side, side, 1, 0, TEXTURE_FORMAT_RGBA8);
    // The white is written straight into the CPU copy, as D3DTexture_Upload would clear the flag
    // that is set next.
    std::memset(g_white->pixels, 0xFF, size_t(g_white->width) * size_t(g_white->height) * 4);
    g_white->flags |= TEXTURE_WHITE;
    D3DTexture_RecreateScreenTarget();
}

// Makes the screen target in the size of the back buffer, so it has to run again after that size
// changes. Its old picture is not carried over.
void D3DTexture_RecreateScreenTarget()
{
    if (g_screen) D3DTexture_Free(g_screen);
    int32_t width = 0, height = 0;
    GR_D3D_GetBackBufferSize(&width, &height);
    // An empty back buffer still gives a 1 x 1 target, because a size of 0 would make a record
    // that gets no device objects.
    g_screen = D3DTexture_Create(std::max(width, 1), std::max(height, 1), 0,
                                 TEXTURE_CREATE_RENDER_TARGET | TEXTURE_CREATE_KEEP, TEXTURE_FORMAT_RGBA8);
    D3DTexture_EnsureCreated(g_screen, true, -1);
}

void D3DTexture_FreeBuiltins()
{
    D3DTexture_Free(g_white);
    D3DTexture_Free(g_screen);
    g_white = g_screen = nullptr;
}

CD3DTexture* D3DTexture_GetScreenTarget() { return g_screen; }

// ---- pixels ----

bool D3DTexture_Upload(CD3DTexture* texture, int32_t width, int32_t height, const uint8_t* pixels)
{
    // Needs the CPU copy, so render targets and textures with a file source are refused.
    if (!texture || !texture->pixels || !pixels) return false;
    // The new pixels need not be white, so the stage tests may no longer count on it.
    texture->flags &= ~TEXTURE_WHITE;
    if (texture->format == TEXTURE_FORMAT_RGB565) return true;
    // A picture larger than the record is cropped, and a smaller one leaves the rest of the record
    // as it was.
    const int32_t w = std::min(width, texture->width), h = std::min(height, texture->height);
    if (w <= 0 || h <= 0) return true;
    const size_t pitch = size_t(texture->width) * 4;
    for (int32_t row = 0; row < h; row++) {
        uint8_t* out = texture->pixels + size_t(row) * pitch;
        // The caller's rows are `width` texels apart even when fewer are copied.
        std::memcpy(out, pixels + size_t(row) * size_t(width) * 4, size_t(w) * 4);
        // Filtering at the image's edge reads the texel beside it.
        if (w < texture->width) std::memcpy(out + size_t(w) * 4, out + size_t(w - 1) * 4, 4);
    }
    if (h < texture->height) {
        const size_t row = std::min<size_t>(size_t(w) + 1, size_t(texture->width)) * 4;
        // Repeats the last row below the picture, including the extra column and so the corner.
        // For 100 x 60 in a 128 x 64 record, column 100 and row 60 are filled and this copy takes
        // 101 texels.
        std::memcpy(texture->pixels + size_t(h) * pitch, texture->pixels + size_t(h - 1) * pitch, row);
    }
    D3DTextureObjects* objects = texture->objects;
    // The first use will make the device texture from the CPU copy, which is up to date now.
    if (!objects) return true;
    // Lower mip levels would keep the old picture: they are made again on next use.
    if (objects->flags & OBJECTS_HAS_MIPS) {
        D3DTexture_Flush(texture);
        return true;
    }
    GR_D3D_Device->UpdateSubresource(objects->texture, 0, nullptr, texture->pixels, uint32_t(pitch));
    // The whole copy was sent, so the cells can be worked out anew; the partial writes below clear
    // them instead.
    MarkShownCells(*objects, texture->pixels, texture->width, texture->height);
    return true;
}

// Sends a rectangle that the caller has already changed in the CPU copy. Without device objects
// there is nothing to send, as they will be made from that copy.
bool D3DTexture_UpdateRect(CD3DTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height)
{
    Host::GpuBox box;
    if (texture) texture->flags &= ~TEXTURE_WHITE;
    if (!texture || !texture->pixels || !texture->objects || !Clip(x, y, width, height, texture->width, texture->height, &box))
        return true;
    const size_t pitch = size_t(texture->width) * 4;
    // The rectangle is not scanned again, so the old marks could call a visible cell empty; no
    // marks means not known.
    texture->objects->shownCells.clear();
    GR_D3D_Device->UpdateSubresource(texture->objects->texture, 0, &box,
                                     texture->pixels + size_t(box.top) * pitch + size_t(box.left) * 4, uint32_t(pitch));
    return true;
}

// Writes the caller's pixels, 4 bytes each, to the device texture and leaves the CPU copy alone.
// It works on render targets too, which have no such copy.
void D3DTexture_WritePixels(const uint8_t* pixels, CD3DTexture* texture, int32_t x, int32_t y, int32_t width,
                            int32_t height)
{
    Host::GpuBox box;
    if (texture) texture->flags &= ~TEXTURE_WHITE;
    if (!pixels || !texture || !Clip(x, y, width, height, texture->width, texture->height, &box)) return;
    // Resolving first also clears the pending mark, so that an older drawing is not resolved over
    // the pixels written here.
    if (!D3DTexture_EnsureCreated(texture, true, -1)) return;
    // Without this a blank target would still count as blank, and the next clear to transparent
    // black would skip it and leave these pixels.
    Cover(*texture->objects, &box);
    texture->objects->shownCells.clear();
    const size_t pitch = size_t(width) * 4;
    // Skips the part of the caller's block that was clipped away: with x = -5 the first pixel
    // taken is the sixth of its row.
    const uint8_t* first = pixels + size_t(box.top - y) * pitch + size_t(box.left - x) * 4;
    // The whole texture goes in one call without a box; the pitch is still that of the caller's
    // block, which may be wider.
    if (box.left == 0 && box.top == 0 && box.right == texture->width && box.bottom == texture->height) {
        GR_D3D_Device->UpdateSubresource(texture->objects->texture, 0, nullptr, first, uint32_t(pitch));
        return;
    }
    for (int32_t row = box.top; row < box.bottom; row++) {
        const Host::GpuBox line{box.left, row, box.right, row + 1};
        GR_D3D_Device->UpdateSubresource(texture->objects->texture, 0, &line, first + size_t(row - box.top) * pitch,
                                         uint32_t(pitch));
    }
}

uint8_t* D3DTexture_ReadDevicePixels(Host::GpuTexture source, Host::GpuFormat format, int32_t textureWidth,
                                     int32_t textureHeight, int32_t x, int32_t y, int32_t width, int32_t height)
{
    Host::GpuBox box;
    // The size of the whole rectangle asked for, not of the overlap. Counted in 64 bits and
    // refused above 0x7FFFFFFF: 30000 x 20000 pixels would need 2400000000 bytes.
    const uint64_t bytes = uint64_t(std::max(width, 0)) * uint64_t(std::max(height, 0)) * 4;
    if (!GR_D3D_Device || !source || bytes > 0x7FFFFFFFu || !Clip(x, y, width, height, textureWidth, textureHeight, &box))
        return nullptr;
    // The staging texture covers only the overlap.
    Host::GpuTextureDesc desc;
    desc.width = box.right - box.left;
    desc.height = box.bottom - box.top;
    // A device copy does not convert between channel orders, so a source with blue first is staged
    // as it is and swapped on the CPU.
    desc.format = format == Host::GPU_FORMAT_B8G8R8A8_UNORM ? format : Host::GPU_FORMAT_R8G8B8A8_UNORM;
    desc.usage = Host::GPU_USAGE_STAGING;
    desc.cpuAccess = Host::GPU_CPU_ACCESS_READ;
    Host::GpuTexture staging;
    if (int32_t result = GR_D3D_Device->CreateTexture2D(desc, nullptr, &staging); result < 0) {
        GR_D3D_CHECK(result, "GR_D3D_Device->CreateTexture2D");
        return nullptr;
    }
    GR_D3D_Device->CopySubresourceRegion(staging, 0, 0, source, box);
    auto* block = static_cast<uint8_t*>(Memory_Alloc(uint32_t(bytes), __FILE__, __LINE__, true));
    uint32_t pitch = 0;
    if (const auto* mapped = static_cast<const uint8_t*>(GR_D3D_Device->MapStaging(staging, &pitch))) {
        const bool swap = desc.format == Host::GPU_FORMAT_B8G8R8A8_UNORM;
        // Row by row, since the device may pad its rows beyond width times 4.
        for (int32_t row = 0; row < desc.height; row++) {
            // Places the overlap where it belongs in the requested rectangle: with x = -2 each row
            // starts two pixels in.
            uint8_t* out = block + (size_t(box.top - y + row) * size_t(width) + size_t(box.left - x)) * 4;
            std::memcpy(out, mapped + size_t(row) * pitch, size_t(desc.width) * 4);
            if (swap)
                for (int32_t col = 0; col < desc.width; col++) std::swap(out[4 * col], out[4 * col + 2]);
        }
        GR_D3D_Device->UnmapStaging(staging);
    }
    GR_D3D_Device->Release(staging);
    return block;
}

bool D3DTexture_CopyToDevice(CD3DTexture* texture, Host::GpuTexture destination, int32_t width, int32_t height)
{
    if (!texture || !GR_D3D_Device || texture->width != width || texture->height != height) return false;
    // Flushed before the resolve in EnsureCreated, so that queued drawing into this texture is
    // part of the copy.
    Graphics_FlushBatch();
    if (!D3DTexture_EnsureCreated(texture, true, -1)) return false;
    GR_D3D_Device->CopySubresourceRegion(destination, 0, 0, texture->objects->texture, Host::GpuBox{0, 0, width, height});
    return true;
}

// Gives a new block that the caller frees, or null. Queued draws go first and the resolve second;
// the other way round the last drawing would be missing.
uint8_t* D3DTexture_ReadPixels(CD3DTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!texture) return nullptr;
    Graphics_FlushBatch();
    if (!D3DTexture_EnsureCreated(texture, true, -1)) return nullptr;
    return D3DTexture_ReadDevicePixels(texture->objects->texture, texture->objects->desc.format,
                                       texture->objects->desc.width, texture->objects->desc.height, x, y, width, height);
}

uint8_t* Graphics_ReadScreenPixels(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Graphics_FlushBatch();
    return D3DTexture_ReadPixels(g_screen, x, y, width, height);
}

// ---- the target stack ----

bool D3DTarget_Push()
{
    // The last index is 8, so a push from there would write past the array.
    if (g_level >= kLevels - 1) return false;
    g_levels[g_level + 1] = g_levels[g_level];
    g_level++;
    return true;
}

void D3DTarget_Pop()
{
    // The waiting vertices were meant for the level being left, so they are drawn before the
    // targets change.
    Graphics_FlushBatch();
    if (g_level > 0) g_level--;
    D3DTarget_Bind();
}

void D3DTarget_Set(int32_t index, CD3DTexture* texture)
{
    if (index < 0 || index >= 4) return;
    Graphics_FlushBatch();
    g_levels[g_level].colour[index] = texture;
    // Depth follows slot 0, so setting null there takes away the depth buffer as well.
    if (index == 0) g_levels[g_level].depth = texture;
    D3DTarget_Bind();
}

CD3DTexture* D3DTarget_Get(int32_t index) { return index >= 0 && index < 4 ? g_levels[g_level].colour[index] : nullptr; }

// Hands the current level to the device. Textures that cannot be made are left out, and all four
// slots are set each time, so none keeps a view from the level before.
void D3DTarget_Bind()
{
    if (!GR_D3D_Device) return;
    const TargetLevel& level = g_levels[g_level];
    Host::GpuView colour[4];
    Host::GpuView depth;
    bool any = false;
    for (int32_t i = 0; i < 4; i++) {
        CD3DTexture* texture = level.colour[i];
        if (!texture || !D3DTexture_EnsureCreated(texture, false, -1)) continue;
        // Marked at the time of binding, so that a later use as a texture resolves what has been
        // drawn.
        if (texture->objects->flags & OBJECTS_MULTISAMPLED) texture->objects->flags |= OBJECTS_RENDERED;
        colour[i] = texture->objects->targetView;
        any = any || bool(colour[i]);
        // Direct3D does not let a texture be sampled and drawn into at once, so stages that hold
        // the new target go back to white.
        for (int32_t stage = 0; stage < kStages; stage++)
            if (g_stages[stage] == texture) D3DTexture_BindStage(stage, nullptr, true);
    }
    // Read after the loop, which may just have made the depth view along with colour 0.
    if (level.depth && level.depth->objects) depth = level.depth->objects->depthView;
    if (!any && !depth) colour[0] = GR_D3D_BackBufferView();
    GR_D3D_Device->OMSetRenderTargets(4, colour, depth);
}

// A target without device objects counts as not blank, and with no target at all the answer is
// false, since nothing is tracked for the back buffer.
bool D3DTarget_AllBlank()
{
    bool any = false;
    for (const CD3DTexture* texture : g_levels[g_level].colour) {
        if (!texture) continue;
        if (texture->format != TEXTURE_FORMAT_RGBA8 || !texture->objects || !IsBlank(*texture->objects)) return false;
        any = true;
    }
    return any;
}

bool D3DTarget_AllEightBit()
{
    for (const CD3DTexture* texture : g_levels[g_level].colour)
        if (texture && texture->format != TEXTURE_FORMAT_RGBA8) return false;
    return true;
}

// Has to follow each draw into a target. If one were left out, the target could still count as
// blank and its next clear would be skipped. A null area stands for the whole target.
void D3DTarget_MarkDrawn(const Host::GpuBox* area, bool depthOrStencil)
{
    const TargetLevel& level = g_levels[g_level];
    for (CD3DTexture* texture : level.colour)
        if (texture && texture->objects) Cover(*texture->objects, area);
    if (depthOrStencil && level.depth && level.depth->objects) level.depth->objects->flags &= ~OBJECTS_DEPTH_CLEAR;
}

// Levels above the current one need no visit, because a push overwrites them.
void D3DTarget_RemoveTexture(CD3DTexture* texture)
{
    for (int32_t level = 0; level <= g_level; level++) {
        TargetLevel& l = g_levels[level];
        for (CD3DTexture*& colour : l.colour)
            if (colour == texture) colour = nullptr;
        if (l.depth == texture) l.depth = nullptr;
    }
}

void D3DTarget_GetSize(int32_t* width, int32_t* height)
{
    if (const CD3DTexture* first = g_levels[g_level].colour[0]) {
        *width = first->width;
        *height = first->height;
        return;
    }
    GR_D3D_GetBackBufferSize(width, height);
}

// Clears the current targets, or the back buffer when there are none, and leaves out clears that
// would change nothing. The blank and depth-clear records decide that, so they must be kept up to
// date by the draws.
void D3DTarget_Clear(bool colour, const float rgba[4], bool depth)
{
    if (!GR_D3D_Device) return;
    const TargetLevel& level = g_levels[g_level];
    const bool transparentBlack = rgba[0] == 0 && rgba[1] == 0 && rgba[2] == 0 && rgba[3] == 0;
    bool any = false;
    for (CD3DTexture* texture : level.colour) {
        if (!texture || !D3DTexture_EnsureCreated(texture, false, -1)) continue;
        // Set even when colour is not cleared or the clear is skipped: it says that the level has
        // a target and the back buffer is not the one meant.
        any = true;
        if (!colour) continue;
        D3DTextureObjects* objects = texture->objects;
        // The target already is transparent black throughout, which is what this clear would make
        // it.
        if (transparentBlack && IsBlank(*objects)) continue;
        GR_D3D_Device->ClearRenderTargetView(objects->targetView, rgba);
        if (objects->flags & OBJECTS_MULTISAMPLED) objects->flags |= OBJECTS_RENDERED;
        // Emptied first and covered again for any other colour: clearing to opaque black makes the
        // whole target count as drawn.
        objects->content = {};
        if (!transparentBlack) Cover(*objects, nullptr);
    }
    if (colour && !any) GR_D3D_Device->ClearRenderTargetView(GR_D3D_BackBufferView(), rgba);
    // Surfaces are cleared every frame, most with nothing drawn into their depth since.
    D3DTextureObjects* depthObjects = depth && level.depth ? level.depth->objects : nullptr;
    if (depthObjects && depthObjects->depthView && !(depthObjects->flags & OBJECTS_DEPTH_CLEAR)) {
        // These values are what OBJECTS_DEPTH_CLEAR stands for; a change to them would have to
        // change the flag's meaning too.
        GR_D3D_Device->ClearDepthStencilView(depthObjects->depthView, true, true, 1.0f, 0);
        depthObjects->flags |= OBJECTS_DEPTH_CLEAR;
    }
}

// ---- copies between textures ----

void D3DTexture_DrawCopy(int32_t targetWidth, int32_t targetHeight, int32_t x, int32_t y, CD3DTexture* source,
                         int32_t sourceX, int32_t sourceY, int32_t width, int32_t height)
{
    // The source's sides are divisors below and the target's shape the projection, so none may be
    // zero.
    if (!source || source->width <= 0 || source->height <= 0 || targetWidth <= 0 || targetHeight <= 0) return;
    // Earlier vertices belong to the old matrices and viewport and must be drawn before either
    // changes.
    Graphics_FlushBatch();
    Matrix44 saved[MATRIX_COUNT];
    for (int32_t i = 0; i < MATRIX_COUNT; i++) Graphics_GetMatrix(i, &saved[i]);
    // A 2D projection of the target: y grows downwards.
    const float centre[3] = {float(targetWidth) / 2, float(targetHeight) / 2, 0};
    // The eye stands 16000 in front of the plane z = 0, so that the quad lies about midway between
    // the near plane at 1 and the far plane at 32000.
    const float eye[3] = {centre[0], centre[1], -16000.0f};
    const float up[3] = {0, 1, 0};
    Matrix44 world, view, projection;
    Matrix_SetIdentity(&world);
    Matrix_BuildLookAt(&view, eye, centre, up);
    // The negative height turns the y axis over, to match pixel rows counted from the top.
    Matrix_BuildOrthographic(&projection, float(targetWidth), -float(targetHeight), 1.0f, 32000.0f);
    Graphics_SetMatrices(&world, &view, &projection);
    D3D_SetViewport(0, 0, targetWidth, targetHeight);

    // The layout has to match VERTEX_FORMAT_TEXTURED byte for byte: 8 for the coordinates, 4 for
    // the colour and 12 for the position make 24, so six vertices take 144.
    struct Vertex {
        float u, v;
        uint32_t colour;
        float x, y, z;
    };
    // Pixels become fractions of the source's record size: from x = 32, a width of 64 in a source
    // 128 wide runs from 0.25 to 0.75.
    const float u0 = float(sourceX) / float(source->width), v0 = float(sourceY) / float(source->height);
    const float u1 = float(sourceX + width) / float(source->width), v1 = float(sourceY + height) / float(source->height);
    // The quad has the same width and height as the source rectangle, so the copy is not scaled.
    const float x0 = float(x), y0 = float(y), x1 = float(x + width), y1 = float(y + height);
    // Two triangles that share the diagonal from the top right to the bottom left corner, with
    // white opaque vertices.
    const Vertex quad[6] = {{u0, v0, 0xFFFFFFFF, x0, y0, 0}, {u1, v0, 0xFFFFFFFF, x1, y0, 0},
                            {u0, v1, 0xFFFFFFFF, x0, y1, 0}, {u0, v1, 0xFFFFFFFF, x0, y1, 0},
                            {u1, v0, 0xFFFFFFFF, x1, y0, 0}, {u1, v1, 0xFFFFFFFF, x1, y1, 0}};
    std::memcpy(Graphics_AllocVertices(PR_TRIANGLELIST, source, VERTEX_FORMAT_TEXTURED, 6), quad, sizeof quad);
    // The quad has to be drawn before the matrices and the viewport are put back, or it would land
    // by the caller's projection.
    Graphics_FlushBatch();

    Graphics_SetMatrices(&saved[MATRIX_WORLD], &saved[MATRIX_VIEW], &saved[MATRIX_PROJECTION]);
    const GraphicsState& g = g_GraphicsState;
    // The viewport comes from the kept graphics state, since it was not saved above as the
    // matrices were.
    D3D_SetViewport(g.viewportX, g.viewportY, g.viewportWidth, g.viewportHeight);
}
