// Device textures on GL ES: sizes and edge repeat, read-back, mip levels made again when
// the mip setting changes, sources ("RAW " and PNG, bitmaps) and their colour order, the
// float surface formats and the target stack's refusals.
#include "Files/Debug/Console.h"
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Image.h"
#include "Files/Graphics/PngAhead.h"
#include "Files/Graphics/TextureFromBitmap.h"
#include "Files/Graphics_API/WinMetro/D3DDevice.h"
#include "Files/Runner/GameFile.h"
#include "tests/gpu/GpuFixture.h"
#include "tests/support/CapturedConsole.h"
#include "tests/support/ImageEncoders.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using Textures = GpuTest;

// A copy the texture takes over, as texture sources are.
const uint8_t* Owned(const std::vector<uint8_t>& bytes)
{
    // Ownership passes to the texture made from the block, so callers never free it; a case that
    // expects no texture passes its own vector's bytes instead.
    auto* block = static_cast<uint8_t*>(Memory_Alloc(uint32_t(bytes.size()), __FILE__, __LINE__, false));
    std::memcpy(block, bytes.data(), bytes.size());
    return block;
}

// The result is a 16-byte header, the tag and three 32-bit words, followed by the pixels as given.
// Nothing checks that the pixels match the width and height, which lets a test write a header that
// promises more than it holds.
std::vector<uint8_t> Raw(uint32_t width, uint32_t height, uint32_t kind, const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> out = {'R', 'A', 'W', ' '};
    // Each word goes out low byte first whatever the host's byte order: a width of 2 becomes 02 00
    // 00 00.
    for (uint32_t word : {width, height, kind})
        for (int i = 0; i < 4; i++) out.push_back(uint8_t(word >> (8 * i)));
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

TEST_F(Textures, AnImageIsUploadedIntoAPowerOfTwoTextureWithItsEdgesRepeated)
{
    std::vector<uint32_t> image(100 * 60);
    // Each texel gets its own column and row as colour, so a shifted or swapped texel can't pass
    // for its neighbour. Both stay below 256 and fit their channels.
    for (uint32_t y = 0; y < 60; y++)
        for (uint32_t x = 0; x < 100; x++) image[y * 100 + x] = Colour(x, y, 0x30);
    CD3DTexture* texture = MakeTexture(100, 60, image);
    ASSERT_EQ(texture->width, 128);
    ASSERT_EQ(texture->height, 64);

    // The read takes in the padding too: 28 columns right of the image and 4 rows below it.
    uint8_t* read = D3DTexture_ReadPixels(texture, 0, 0, 128, 64);
    ASSERT_NE(read, nullptr);
    auto at = [read](int x, int y) {
        uint32_t word;
        std::memcpy(&word, read + (y * 128 + x) * 4, 4);
        return word;
    };
    EXPECT_EQ(at(99, 59), Colour(99, 59, 0x30));
    // Column 100 is the first past the image and row 60 the first below it. The second loop runs
    // to x = 100 to take in the corner: (100, 60) must equal (100, 59), which the first loop has
    // already matched to (99, 59).
    for (int y = 0; y < 60; y++) EXPECT_EQ(at(100, y), at(99, y)) << "row " << y;
    for (int x = 0; x <= 100; x++) EXPECT_EQ(at(x, 60), at(x, 59)) << "column " << x;
    Memory_Free(read);
    D3DTexture_Free(texture);
}

TEST_F(Textures, ATexturesFirstTexelsComeInItsFormatsOrderAsAnUpdatesDo)
{
    // Four texels of distinct bytes, with a row pitch wider than the row.
    const uint8_t texels[2 * 12] = {10, 20, 30, 40, 50, 60, 70, 80, 0, 0, 0, 0,
                                    90, 100, 110, 120, 130, 140, 150, 160, 0, 0, 0, 0};
    for (const Host::GpuFormat format : {Host::GPU_FORMAT_R8G8B8A8_UNORM, Host::GPU_FORMAT_B8G8R8A8_UNORM}) {
        // A texture that is also a render target may be stored differently by the device, so both
        // bindings must give the same bytes.
        for (const uint32_t bind : {uint32_t(Host::GPU_BIND_SHADER_RESOURCE),
                                    uint32_t(Host::GPU_BIND_SHADER_RESOURCE | Host::GPU_BIND_RENDER_TARGET)}) {
            SCOPED_TRACE(testing::Message() << "format " << int(format) << ", binding " << bind);
            Host::GpuTextureDesc desc;
            desc.width = desc.height = 2;
            desc.format = format;
            desc.bindFlags = bind;
            // The pitch of 12 steps over the four zero bytes after each 8-byte row. If it were
            // taken as 8, the second row would begin with those zeros instead of 90.
            const Host::GpuSubresourceData initial{texels, 12};
            Host::GpuTexture made, updated;
            ASSERT_EQ(GR_D3D_Device->CreateTexture2D(desc, &initial, &made), Host::GPU_OK);
            ASSERT_EQ(GR_D3D_Device->CreateTexture2D(desc, nullptr, &updated), Host::GPU_OK);
            GR_D3D_Device->UpdateSubresource(updated, 0, nullptr, texels, 12);
            // The blocks read back have no row padding: 2 x 2 texels fill exactly 16 bytes, so the
            // second row starts at byte 8 here and not at 12.
            uint8_t* first = D3DTexture_ReadDevicePixels(made, format, 2, 2, 0, 0, 2, 2);
            uint8_t* later = D3DTexture_ReadDevicePixels(updated, format, 2, 2, 0, 0, 2, 2);
            ASSERT_TRUE(first && later);
            // The first texel's bytes are 10, 20, 30, 40. In blue-first order 10 is blue and 30 is
            // red, so the red-first read gives 30, 20, 10, 40.
            const bool blueFirst = format == Host::GPU_FORMAT_B8G8R8A8_UNORM;
            // Read back red first.
            EXPECT_EQ(first[0], blueFirst ? 30 : 10);
            EXPECT_EQ(first[2], blueFirst ? 10 : 30);
            // Byte 15 is the last texel's alpha, which has the same place in both orders; it is
            // 160 only if the second row was found through the pitch.
            EXPECT_EQ(first[15], 160);
            EXPECT_EQ(std::vector<uint8_t>(first, first + 16), std::vector<uint8_t>(later, later + 16));
            Memory_Free(first);
            Memory_Free(later);
            GR_D3D_Device->Release(made);
            GR_D3D_Device->Release(updated);
        }
    }
}

TEST_F(Textures, ARectangleUpdateReachesATextureThatADrawLeftBound)
{
    CD3DTexture* texture = MakeTexture(4, 4, std::vector<uint32_t>(16, Colour(10, 20, 30)));
    TexturedQuad(-1, -1, 1, 1, texture);
    // The draw leaves the texture bound, and another unit may be the active one.
    const uint32_t changed = Colour(200, 100, 50);
    // This changes just the texture's copy in memory, at byte (1 * 4 + 2) * 4 = 24; the device
    // sees the new texel when the rectangle update that follows uploads it.
    std::memcpy(texture->pixels + (1 * texture->width + 2) * 4, &changed, 4);
    ASSERT_TRUE(D3DTexture_UpdateRect(texture, 2, 1, 1, 1));
    EXPECT_TRUE(Near(Pixel(texture, 2, 1), {{200, 100, 50, 255}}, 0));
    // The left neighbour keeps its colour, so the update wrote its one texel at the right place
    // and nothing beside it.
    EXPECT_TRUE(Near(Pixel(texture, 1, 1), {{10, 20, 30, 255}}, 0));
    D3DTexture_Free(texture);
}

TEST_F(Textures, AReadThatStartsOutsideGivesZerosThere)
{
    CD3DTexture* texture = MakeTexture(2, 2, {Colour(1, 2, 3), Colour(4, 5, 6), Colour(7, 8, 9), Colour(10, 11, 12)});
    // Starting at -10, -10 puts texel (0, 0) at column 10, row 10 of the 20 x 20 block, so the
    // texture covers columns and rows 10 and 11.
    uint8_t* read = D3DTexture_ReadPixels(texture, -10, -10, 20, 20);
    ASSERT_NE(read, nullptr);
    for (int y = 0; y < 20; y++) {
        for (int x = 0; x < 20; x++) {
            if (x < 10 || y < 10) {
                // Alpha tells the two apart: the texture's own texels are opaque, so a 0 here
                // means that nothing was copied to this place.
                ASSERT_EQ(read[(y * 20 + x) * 4 + 3], 0) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(read[(10 * 20 + 10) * 4], 1);
    EXPECT_EQ(read[(11 * 20 + 11) * 4], 10);
    Memory_Free(read);
    EXPECT_EQ(D3DTexture_ReadPixels(texture, 100, 100, 4, 4), nullptr); // nothing overlaps
    // 65536 * 65536 * 4 is 2 to the power 34, which is 0 in 32-bit arithmetic, so the size has to
    // be worked out in a wider type before it is compared with a limit.
    EXPECT_EQ(D3DTexture_ReadPixels(texture, 0, 0, 0x10000, 0x10000), nullptr); // 16 GB is refused
    D3DTexture_Free(texture);
}

TEST_F(Textures, MipLevelsAreMadeOnTheNextBindWhenMipEnableGoesFromTwoToOne)
{
    const uint32_t w = Colour(255, 255, 255), k = Colour(0, 0, 0);
    const uint32_t checker[4] = {w, k, k, w};
    const int32_t id = Texture_CreateFromPixels(2, 2, reinterpret_cast<const uint8_t*>(checker), sizeof checker);
    CD3DTexture* texture = Texture_GetNative(id);
    // With blending off the screen takes the sampled colour as it is, so the value read back is
    // the texel or mip value itself.
    g_GPUState.SetRenderState(RS_ALPHABLENDENABLE, 0);
    // One pixel shows the whole texture: level 1 when there is one, a texel of level 0 if not.
    TexturedQuad(0, 0, 1, 1, texture);
    const int before = ScreenPixel(0, 0)[0];
    EXPECT_TRUE(before == 0 || before == 255) << before;

    // The texture already exists without mip levels at this point, so the next draw has to throw
    // it away and make it again.
    g_GPUState.SetSamplerState(0, SS_MIPENABLE, 1);
    Graphics_EndFrame(false);
    ASSERT_TRUE(Graphics_StartFrame());
    CapturedConsole log(DebugConsole);
    // Messages are switched on for this one draw, so the counts below cover only what the bind
    // itself does.
    g_TextureDebugMessages = 2;
    TexturedQuad(0, 0, 1, 1, texture);
    g_TextureDebugMessages = 0;
    // Level 1 is the mean of two white and two black texels, 127.5; the tolerance of 1 accepts
    // rounding either way. Level 0 could give only 0 or 255 here, as the first draw showed.
    EXPECT_NEAR(ScreenPixel(0, 0)[0], 127, 1);
    // The texture's id is part of the text, so a flush of some other texture in the same draw
    // isn't counted.
    const std::string tail = " - Group: None, Texture ID: " + std::to_string(id) + ", Width: 2, Height 2\n";
    EXPECT_EQ(log.Count("Texture flushed" + tail), 1);
    EXPECT_EQ(log.Count("Texture unpacked" + tail), 1);
    Texture_Free(id);
}

TEST_F(Textures, TheLargestMipCountAFileCanGiveMakesEveryLevel)
{
    const uint32_t w = Colour(255, 255, 255), k = Colour(0, 0, 0);
    const uint32_t checker[4] = {w, k, k, w};
    const int32_t id = Texture_CreateFromPixels(2, 2, reinterpret_cast<const uint8_t*>(checker), sizeof checker);
    // A 2 x 2 texture has just two levels, 2 x 2 and 1 x 1, so the count must be cut down to what
    // the size allows. It also has all bits set, and would be -1 if it were read as a signed
    // number.
    Texture_SetMipLevels(id, 0xFFFFFFFFu);
    g_GPUState.SetRenderState(RS_ALPHABLENDENABLE, 0);
    g_GPUState.SetSamplerState(0, SS_MIPENABLE, 1);
    Graphics_EndFrame(false);
    ASSERT_TRUE(Graphics_StartFrame());
    TexturedQuad(0, 0, 1, 1, Texture_GetNative(id));
    EXPECT_NEAR(ScreenPixel(0, 0)[0], 127, 1);
    Texture_Free(id);
}

TEST_F(Textures, ARedBitmapAndARedPngDrawRedAndReadBackTheSameBytes)
{
    CBitmap32* bitmap = CBitmap32::ConstructFilled(1, 1, 0x0000FF); // red in the low byte
    const int32_t fromBitmap = Texture_CreateFromBitmap32(bitmap);
    // The bitmap goes before the texture is first drawn, so the texture can't depend on the
    // bitmap's pixels staying alive.
    delete bitmap;
    test_images::PngSpec spec;
    spec.samples = {255, 0, 0, 255};
    const std::vector<uint8_t> png = test_images::EncodePng(spec);
    const int32_t fromPng = Texture_CreateFromFileImage(Owned(png), uint32_t(png.size()), 0);
    ASSERT_GE(fromBitmap, 0);
    ASSERT_GE(fromPng, 0);

    g_GPUState.SetRenderState(RS_ALPHABLENDENABLE, 0);
    // The two quads lie side by side, the bitmap's on columns 0 to 7 and the PNG's on 8 to 15, and
    // each is sampled near its middle.
    TexturedQuad(0, 0, 8, 16, Texture_GetNative(fromBitmap));
    TexturedQuad(8, 0, 16, 16, Texture_GetNative(fromPng));
    EXPECT_TRUE(Near(ScreenPixel(4, 8), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(ScreenPixel(12, 8), {255, 0, 0, 255}, 0));
    // Read-back is checked apart from drawing, since each has its own colour order to keep: red
    // and blue swapped in just one of them would show there as blue.
    EXPECT_TRUE(Near(Pixel(Texture_GetNative(fromBitmap), 0, 0), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(Pixel(Texture_GetNative(fromPng), 0, 0), {255, 0, 0, 255}, 0));
    Texture_Free(fromBitmap);
    Texture_Free(fromPng);
}

TEST_F(Textures, RawImagesAreCheckedAgainstTheirBytesAndSixteenBitOnesDraw)
{
    // Two 16-bit pixels: red (0xF800) and blue (0x001F).
    const std::vector<uint8_t> raw = Raw(2, 1, 1, {0x00, 0xF8, 0x1F, 0x00});
    const int32_t id = Texture_CreateFromFileImage(Owned(raw), uint32_t(raw.size()), 0);
    ASSERT_GE(id, 0);
    g_GPUState.SetRenderState(RS_ALPHABLENDENABLE, 0);
    TexturedQuad(0, 0, 16, 16, Texture_GetNative(id));
    // A five-bit channel at its maximum of 31 must widen to a full 255; a plain shift left by 3
    // would stop at 248 and fail the zero tolerance.
    EXPECT_TRUE(Near(ScreenPixel(4, 8), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(ScreenPixel(12, 8), {0, 0, 255, 255}, 0));
    Texture_Free(id);

    // A header that promises more pixels than follow is no image.
    const std::vector<uint8_t> short32 = Raw(4, 4, 0, std::vector<uint8_t>(8));
    // The header promises 16 pixels but 8 bytes follow, too few even at one byte a pixel. The
    // result is -1, so no texture takes over the vector's storage.
    EXPECT_EQ(Texture_CreateFromFileImage(short32.data(), uint32_t(short32.size()), 0), -1);
    // Width times height wraps to 1 in 32-bit arithmetic, so a check made in that width would see
    // an almost empty image.
    const std::vector<uint8_t> huge = Raw(0xFFFFFFFF, 0xFFFFFFFF, 0, {});
    EXPECT_EQ(Texture_CreateFromFileImage(huge.data(), uint32_t(huge.size()), 0), -1);
}

TEST_F(Textures, TheTwoOtherSurfaceFormatsAreFloatTargets)
{
    for (int32_t format : {TEXTURE_FORMAT_SURFACE1, TEXTURE_FORMAT_SURFACE2}) {
        CD3DTexture* surface = D3DTexture_Create(4, 4, 0, TEXTURE_CREATE_RENDER_TARGET, format);
        ASSERT_TRUE(D3DTarget_Push());
        D3DTarget_Set(0, surface);
        Graphics_SetViewport(0, 0, 4, 4);
        // 128 has to survive the trip through a float channel exactly: it is stored as 128 / 255
        // and must round back to 128 when read.
        GR_D3D_Clear(Colour(255, 128, 0, 255), 1.0f, CLEAR_COLOUR);
        // The pop brings back the earlier target and has to come before the free, because a
        // surface that is still a target isn't freed.
        D3DTarget_Pop();
        EXPECT_TRUE(Near(Pixel(surface, 2, 2), {255, 128, 0, 255}, 0)) << "format " << format;
        D3DTexture_Free(surface);
    }
}

TEST_F(Textures, TheTargetStackRefusesANinthLevelAndTheCurrentTargetAsATexture)
{
    for (int i = 0; i < 8; i++) EXPECT_TRUE(D3DTarget_Push()) << i;
    EXPECT_FALSE(D3DTarget_Push());
    // Eight pops match the eight pushes that succeeded; the ninth push added no level and must not
    // be popped.
    for (int i = 0; i < 8; i++) D3DTarget_Pop();

    CD3DTexture* surface = PushSurface();
    CapturedConsole log(DebugConsole);
    D3DTexture_SetStage(1, surface);
    EXPECT_FALSE(D3DTexture_StageHasTexture(1));
    EXPECT_EQ(log.Count("Trying to set texture that is also bound as surface - bailing...\n"), 1);
    // A refused free leaves the surface whole, so the same pointer is still good for the second
    // free after the pop.
    EXPECT_FALSE(D3DTexture_Free(surface)); // still a target
    D3DTarget_Pop();
    EXPECT_TRUE(D3DTexture_Free(surface));
}

// A PNG of width x height pixels of seeded noise, and its pixels.
struct NoisePng {
    std::vector<uint8_t> pixels, file;
};
NoisePng Noise(int width, int height, uint32_t seed)
{
    NoisePng png;
    // The same seed gives the same noise on each run. Noise hardly compresses, so the files stay
    // large and take the worker some time to decode.
    std::mt19937 random(seed);
    png.pixels.resize(size_t(width) * size_t(height) * 4);
    for (uint8_t& byte : png.pixels) byte = uint8_t(random());
    png.file = test_images::EncodeRgbaPng(width, height, png.pixels);
    return png;
}

// The texture's pixels when it is made and of that size; none otherwise.
std::vector<uint8_t> AllPixels(CD3DTexture* texture, int32_t width, int32_t height)
{
    uint8_t* block = D3DTexture_ReadPixels(texture, 0, 0, width, height);
    if (!block) return {};
    std::vector<uint8_t> out(block, block + size_t(width) * size_t(height) * 4);
    Memory_Free(block);
    // A one-texel read just past the far corner finds something only when the texture is larger
    // than asked in both directions; the pixels are then dropped, so a wrong size shows as an
    // empty result.
    uint8_t* beyond = D3DTexture_ReadPixels(texture, width, height, 1, 1);
    if (beyond) out.clear();
    Memory_Free(beyond);
    return out;
}

// A page's cell is shown when any one of its texels has alpha above 0, whatever the
// colours of the others; the last column's cells are narrower and the last row's shorter
// (a page from a file keeps its own sides).
TEST_F(Textures, APageCellIsShownByAnyOfItsTexelsAlphaAlone)
{
    constexpr int32_t width = 21, height = 10; // cells 8, 8 and 5 wide; 8 and 2 high
    struct Case {
        const char* name;
        int32_t x, y;
        uint8_t alpha;
        std::vector<uint8_t> shown;
    };
    // The flags run row by row with three cells to a row. Texel (20, 9) lies in column 20 / 8 = 2
    // and row 9 / 8 = 1, so its flag is number 1 * 3 + 2 = 5.
    const Case cases[] = {
        {"clear texels of every colour", 3, 3, 0, {0, 0, 0, 0, 0, 0}},
        {"a cell's first texel", 8, 0, 1, {0, 1, 0, 0, 0, 0}},
        {"a cell's last texel", 15, 7, 255, {0, 1, 0, 0, 0, 0}},
        {"the narrow column's first texel", 16, 2, 128, {0, 0, 1, 0, 0, 0}},
        {"the narrow column's last texel", 20, 0, 1, {0, 0, 1, 0, 0, 0}},
        {"the short row's first cell", 0, 8, 1, {0, 0, 0, 1, 0, 0}},
        {"the short row's narrow cell", 20, 9, 1, {0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> pixels(size_t(width) * height * 4);
        std::mt19937 random(5);
        // Alpha is every fourth byte and starts at 0 while the colours are random, so a check that
        // looked at colour would show all the cells.
        for (size_t at = 0; at < pixels.size(); at++) pixels[at] = at % 4 == 3 ? 0 : uint8_t(random());
        pixels[(size_t(c.y) * width + size_t(c.x)) * 4 + 3] = c.alpha;
        const std::vector<uint8_t> file = test_images::EncodeRgbaPng(width, height, pixels);
        D3DTextureInfo info;
        CD3DTexture* texture = D3DTexture_CreateFromFileImage(Owned(file), uint32_t(file.size()), &info, true);
        ASSERT_NE(texture, nullptr) << c.name;
        D3DTexture_Prefetch(texture);
        TexelCells cells;
        ASSERT_TRUE(D3DTexture_ShownCells(texture, &cells)) << c.name;
        // These two counts must hold before the flags are compared, because the comparison reads
        // exactly 3 * 2 = 6 of them.
        ASSERT_EQ(cells.columns, 3) << c.name;
        ASSERT_EQ(cells.rows, 2) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(cells.shown, cells.shown + 6), c.shown) << c.name;
        D3DTexture_Free(texture);
    }
}

TEST_F(Textures, APageDecodedAheadIsMadeFromThosePixelsAndAfterAFlushFromItsSourceAgain)
{
    const NoisePng png = Noise(64, 32, 7);
    for (int32_t scale : {1, 2}) {
        SCOPED_TRACE(scale);
        g_TextureGlobalScale = scale;
        std::vector<uint8_t> expected = png.pixels;
        int32_t width = 64, height = 32;
        // The expected pixels are scaled in place and width and height are rewritten to match, so
        // the buffer is then cut to the new size before it is compared.
        Image_HalveByGlobalScale(expected.data(), &width, &height);
        expected.resize(size_t(width) * size_t(height) * 4);

        D3DTextureInfo info;
        CD3DTexture* texture = D3DTexture_CreateFromFileImage(Owned(png.file), uint32_t(png.file.size()), &info, true);
        ASSERT_NE(texture, nullptr);
        D3DTexture_DecodeAhead(texture);
        // The count is 1 however far the worker has got, since an entry stays counted from
        // queueing until its pixels are taken or dropped.
        EXPECT_EQ(PngAhead_Count(), 1u);
        // The worker reads the texture's source bytes directly, so it must be done before the test
        // overwrites them below.
        PngAhead_WaitForWorker();
        // Source bytes that no longer decode show that the first use took the pixels
        // decoded ahead, and the use after a flush decodes the source again.
        std::vector<uint8_t> kept(texture->source, texture->source + texture->sourceSize);
        uint8_t* source = const_cast<uint8_t*>(texture->source);
        // The first 41 bytes are kept: 8 of PNG signature, 25 of header chunk, and the length and
        // type of the chunk after it. The size can still be read, but the image data can't be
        // decoded.
        std::fill(source + 41, source + texture->sourceSize, 0);
        EXPECT_EQ(AllPixels(texture, width, height), expected);
        EXPECT_EQ(PngAhead_Count(), 0u);

        D3DTexture_Flush(texture);
        {
            CapturedConsole log(DebugConsole);
            EXPECT_TRUE(AllPixels(texture, width, height).empty());
            EXPECT_EQ(log.Count("ReadPNG :: a PNG error occured\n"), 1);
        }
        // With its bytes restored the same texture object works again, so a failed decode isn't
        // remembered against it.
        std::copy(kept.begin(), kept.end(), source);
        EXPECT_EQ(AllPixels(texture, width, height), expected);
        D3DTexture_Free(texture);
    }
    g_TextureGlobalScale = 1;
}

TEST_F(Textures, ADecodeAheadGoesWithItsTextureOrItsFileAndLeavesFailuresToTheFirstUse)
{
    // Freed while queued or while the worker decodes it: the source is freed with it.
    const NoisePng big = Noise(512, 512, 11);
    // The free follows the queueing with no wait, so over the rounds it may meet the entry still
    // queued or already being decoded. Either way the worker must have let go of the source before
    // the block is released.
    for (int round = 0; round < 3; round++) {
        D3DTextureInfo info;
        CD3DTexture* texture = D3DTexture_CreateFromFileImage(Owned(big.file), uint32_t(big.file.size()), &info, false);
        D3DTexture_DecodeAhead(texture);
        EXPECT_TRUE(D3DTexture_Free(texture));
        EXPECT_EQ(PngAhead_Count(), 0u);
    }

    // Images inside a loaded file go when another file takes its place.
    std::vector<uint8_t> file(8, 0);
    std::vector<size_t> at;
    for (uint32_t seed = 1; seed <= 3; seed++) {
        // Offsets are kept instead of pointers because each insert may move the vector's storage.
        at.push_back(file.size());
        const NoisePng png = Noise(256, 256, seed);
        file.insert(file.end(), png.file.begin(), png.file.end());
    }
    auto* block = static_cast<uint8_t*>(Memory_Alloc(uint32_t(file.size()), __FILE__, __LINE__, false));
    std::memcpy(block, file.data(), file.size());
    GameFile_SetData(block, uint32_t(file.size()));
    // Each image is given all the bytes to the end of the file as its size; a PNG marks its own
    // end, so what follows it doesn't matter.
    for (size_t offset : at) PngAhead_Queue(block + offset, uint32_t(file.size() - offset));
    EXPECT_EQ(PngAhead_Count(), 3u);
    std::vector<uint8_t> other(8, 0);
    GameFile_SetData(other.data(), uint32_t(other.size()));
    EXPECT_EQ(PngAhead_Count(), 0u);
    // The block still belongs to the test after it was replaced as the file, and is freed only
    // once no queued entry points into it.
    Memory_Free(block);
    // The current file is now a local vector, so it is unset before that vector goes away.
    GameFile_SetData(nullptr, 0);

    // Decoded pixels held wait within 32 MB: eight 1024 x 1024 images, and the ninth waits
    // its turn (and is left to its use). One whose pixels alone pass the bound is not queued.
    test_images::PngSpec white;
    white.width = white.height = 1024;
    // An image takes 4 MB decoded, so eight reach the 32 MB exactly, while plain white keeps the
    // nine PNG files themselves small.
    white.samples.assign(size_t(1024) * 1024 * 4, 0xFF);
    const std::vector<uint8_t> page = test_images::EncodePng(white);
    std::vector<uint8_t> pages;
    for (int copy = 0; copy < 9; copy++) pages.insert(pages.end(), page.begin(), page.end());
    // Entries are told apart by the address of their bytes, which is why nine copies are used and
    // not one image queued nine times. The vector must not grow from here on, or those addresses
    // would no longer hold.
    for (int copy = 0; copy < 9; copy++) PngAhead_Queue(pages.data() + copy * page.size(), uint32_t(page.size()));
    std::vector<uint8_t> tooBig = page;
    // A PNG keeps its height in bytes 20 to 23, high byte first. Setting the last two to 0x20 and
    // 0x01 makes it 0x2001 = 8193.
    tooBig[22] = 0x20; // 1024 x 8193: 32 MB and 4 KB
    tooBig[23] = 0x01;
    PngAhead_Queue(tooBig.data(), uint32_t(tooBig.size()));
    EXPECT_EQ(PngAhead_Count(), 9u);
    PngAhead_WaitForWorker();
    int32_t width = 0, height = 0;
    // The ninth is asked for before the first is taken, because taking one gives back 4 MB and
    // would make room for the ninth to be decoded.
    EXPECT_EQ(PngAhead_Take(pages.data() + 8 * page.size(), &width, &height), nullptr);
    uint8_t* first = PngAhead_Take(pages.data(), &width, &height);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(first[4 * 1024 * 1024 - 1], 0xFF);
    // Pixels that were taken belong to the caller, who frees them.
    Memory_Free(first);
    // The entries left point into the local vector, so they have to go before it does.
    PngAhead_Clear();
    EXPECT_EQ(PngAhead_Count(), 0u);

    // A PNG that is whole up to its header only fails where it is first used, once.
    const NoisePng small = Noise(8, 8, 5);
    // The signature and header chunk take 33 bytes, so the cut falls inside the start of the next
    // chunk: the size is known and the texture can be made, but there is nothing to decode.
    std::vector<uint8_t> cut(small.file.begin(), small.file.begin() + 40);
    D3DTextureInfo info;
    CD3DTexture* texture = D3DTexture_CreateFromFileImage(Owned(cut), uint32_t(cut.size()), &info, false);
    ASSERT_NE(texture, nullptr);
    // Capture starts before the decode ahead, so a message from the worker's own failed attempt
    // would count as well; the single message must be the one from the first use.
    CapturedConsole log(DebugConsole);
    D3DTexture_DecodeAhead(texture);
    PngAhead_WaitForWorker();
    EXPECT_FALSE(D3DTexture_EnsureCreated(texture, false, -1));
    EXPECT_EQ(log.Count("ReadPNG :: a PNG error occured\n"), 1);
    EXPECT_EQ(PngAhead_Count(), 0u);
    D3DTexture_Free(texture);
}

} // namespace
