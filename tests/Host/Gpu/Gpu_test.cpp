// Host graphics: the null device's objects and results, and the back-end choice.
#include "Host/Gpu/Gpu.h"

#include "Files/Debug/Console.h"
#include "Host/Gpu/Null/NullGpu.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Host;

namespace gpu_test {
// Drives the null graphics device through creation, mapping, a simulated loss and a restart, then
// checks how a list of back ends is tried in order. The device tests begin with StartNull, which
// offers three feature levels, highest first, and expects 11_0 to be reached, so 11_1 is passed
// over. It hands back the creation result so that the caller's ASSERT can end the test. The
// back-end test points the global DebugConsole at a recording console and counts opens in
// g_opened, so both are set before Gpu_OpenFrom runs and the console is put back at the end.
int32_t StartNull(NullGpu& gpu)
{
    const int32_t levels[] = {GPU_LEVEL_11_1, GPU_LEVEL_11_0, GPU_LEVEL_10_0};
    int32_t reached = 0;
    int32_t result = gpu.CreateDevice(GPU_DRIVER_HARDWARE, levels, 3, &reached);
    EXPECT_EQ(reached, GPU_LEVEL_11_0);
    return result;
}

TEST(NullGpu, BuffersAndStagingTexturesKeepTheirBytes)
{
    NullGpu gpu;
    ASSERT_EQ(StartNull(gpu), GPU_OK);
    ASSERT_EQ(gpu.CreateSwapChain(64, 32, false), GPU_OK);
    EXPECT_TRUE(gpu.GetBackBuffer());

    GpuBufferDesc desc;
    desc.byteWidth = 8;
    desc.usage = GPU_USAGE_DYNAMIC;
    desc.bindFlags = GPU_BIND_VERTEX_BUFFER;
    desc.cpuAccess = GPU_CPU_ACCESS_WRITE;
    GpuBuffer buffer;
    ASSERT_EQ(gpu.CreateBuffer(desc, nullptr, &buffer), GPU_OK);
    auto* bytes = static_cast<uint8_t*>(gpu.MapBuffer(buffer, GPU_MAP_WRITE_DISCARD));
    ASSERT_NE(bytes, nullptr);
    bytes[7] = 42;
    // The second map must show the byte stored through the first, so the buffer keeps one storage
    // between maps. Index 7 is the last of its 8 bytes.
    EXPECT_EQ(static_cast<uint8_t*>(gpu.MapBuffer(buffer, GPU_MAP_WRITE_NO_OVERWRITE))[7], 42);

    GpuTextureDesc staging;
    staging.width = 3;
    staging.height = 2;
    staging.format = GPU_FORMAT_R8G8B8A8_UNORM;
    staging.usage = GPU_USAGE_STAGING;
    GpuTexture texture;
    ASSERT_EQ(gpu.CreateTexture2D(staging, nullptr, &texture), GPU_OK);
    uint32_t pitch = 0;
    const auto* pixels = static_cast<const uint8_t*>(gpu.MapStaging(texture, &pitch));
    ASSERT_NE(pixels, nullptr);
    // A row is 3 texels of 4 bytes, so the pitch is 12 with no padding; the last byte of the 2
    // rows is at 2 * 12 - 1 = 23.
    EXPECT_EQ(pitch, 12u);
    EXPECT_EQ(pixels[2 * 12 - 1], 0);

    GpuView view;
    EXPECT_EQ(gpu.CreateShaderResourceView(GpuTexture{}, &view), GPU_E_INVALIDARG);
    gpu.Release(texture);
    EXPECT_EQ(gpu.MapStaging(texture, &pitch), nullptr);
    EXPECT_FALSE(texture);
}

TEST(NullGpu, AnInjectedLossFailsThePresentUntilTheDeviceIsMadeAgain)
{
    NullGpu gpu;
    ASSERT_EQ(StartNull(gpu), GPU_OK);
    ASSERT_EQ(gpu.CreateSwapChain(16, 16, false), GPU_OK);
    EXPECT_EQ(gpu.Present(1), GPU_OK);
    gpu.InjectDeviceLoss();
    EXPECT_EQ(gpu.Present(1), GPU_ERROR_DEVICE_REMOVED);
    EXPECT_EQ(gpu.GetDeviceRemovedReason(), GPU_ERROR_DEVICE_RESET);
    gpu.ReleaseDevice();
    ASSERT_EQ(StartNull(gpu), GPU_OK);
    EXPECT_EQ(gpu.GetDeviceRemovedReason(), GPU_OK);
    // The count outlives ReleaseDevice and leaves out the present that failed.
    EXPECT_EQ(gpu.PresentedFrames(), 1u);

    const int32_t tooNew[] = {GPU_LEVEL_11_1};
    int32_t reached = 0;
    EXPECT_EQ(gpu.CreateDevice(GPU_DRIVER_WARP, tooNew, 1, &reached), GPU_E_INVALIDARG);
}

class RecordingConsole : public tagIConsole {
public:
    void VOutput(const char* format, va_list args) override
    {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        lines.push_back(text);
    }
    std::vector<std::string> lines;
};

int g_opened = 0;
IGpu* OpenFailing(IWindow*, std::string* whyNot)
{
    g_opened++;
    *whyNot = "no EGL here";
    return nullptr;
}

TEST(GpuBackEnd, OneThatCannotStartLogsOneLineAndTheNextIsTried)
{
    RecordingConsole console;
    tagIConsole* saved = DebugConsole;
    DebugConsole = &console;

    const GpuBackEnd list[] = {{"gles", OpenFailing}, {"null", NullGpu_Open}};
    g_opened = 0;
    IGpu* gpu = Gpu_OpenFrom(list, 2, nullptr);
    ASSERT_NE(gpu, nullptr);
    EXPECT_STREQ(gpu->Name(), "null");
    EXPECT_EQ(g_opened, 1);
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0], "Graphics back end gles cannot start: no EGL here\n");
    delete gpu;

    // With the list cut to its first entry, no back end is left to fall back on.
    EXPECT_EQ(Gpu_OpenFrom(list, 1, nullptr), nullptr);
    DebugConsole = saved;
}

}  // namespace gpu_test
