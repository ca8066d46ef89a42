// Host graphics: the null device's frames and results, read-back, and the back-end choice.
#include "Host/Gpu/Gpu.h"

#include "Files/Debug/Console.h"
#include "Host/Gpu/Null/NullGpu.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Host;

TEST(NullGpu, FramesBeginEndAndPresentAndAreCounted)
{
    NullGpu gpu;
    EXPECT_FALSE(gpu.IsReady());
    EXPECT_EQ(gpu.Start(nullptr, 640, 480, GPU_VSYNC), GPU_OK);
    EXPECT_TRUE(gpu.IsReady());
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(gpu.BeginFrame());
        EXPECT_FALSE(gpu.BeginFrame()); // once per frame
        gpu.EndFrame();
        EXPECT_EQ(gpu.Present(i % 2), GPU_OK);
    }
    EXPECT_EQ(gpu.PresentedFrames(), 3u);

    EXPECT_EQ(gpu.Resize(800, 600, true), GPU_OK);
    int w = 0, h = 0;
    gpu.GetBackBufferSize(&w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    gpu.Shutdown();
    EXPECT_FALSE(gpu.IsReady());
    EXPECT_EQ(gpu.Start(nullptr, 320, 240, 0), GPU_OK);
    EXPECT_EQ(gpu.PresentedFrames(), 0u);
}

TEST(NullGpu, ReadBackGivesOpaqueBlackInsideAndZeroOutside)
{
    NullGpu gpu;
    ASSERT_EQ(gpu.Start(nullptr, 4, 3, 0), GPU_OK);
    // 3 x 3 starting one pixel above and left of the buffer.
    std::vector<uint8_t> rgba(3 * 3 * 4, 0x55);
    ASSERT_EQ(gpu.ReadBackBuffer(-1, -1, 3, 3, rgba.data()), GPU_OK);
    for (int row = 0; row < 3; row++) {
        for (int col = 0; col < 3; col++) {
            const uint8_t* p = &rgba[(row * 3 + col) * 4];
            bool inside = row >= 1 && col >= 1;
            EXPECT_EQ(p[0], 0);
            EXPECT_EQ(p[3], inside ? 0xFF : 0) << row << "," << col;
        }
    }
    uint8_t one[4];
    EXPECT_EQ(gpu.ReadBackBuffer(0, 0, 0, 1, one), GPU_FAILED);
    EXPECT_EQ(gpu.ReadBackBuffer(0, 0, 1, 1, nullptr), GPU_FAILED);
    ASSERT_EQ(gpu.ReadBackBuffer(0x7FFFFFFF, 0, 1, 1, one), GPU_OK); // far outside: no overflow
    EXPECT_EQ(one[3], 0);
}

namespace {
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

int g_deviceCreated = 0;
class FailingGpu final : public IGpu {
public:
    const char* Name() const override { return "failing"; }
    int Start(IWindow*, int, int, uint32_t) override { return GPU_FAILED; }
    void Shutdown() override {}
    bool IsReady() const override { return false; }
    bool BeginFrame() override { return false; }
    void EndFrame() override {}
    int Present(int) override { return GPU_FAILED; }
    int Resize(int, int, bool) override { return GPU_FAILED; }
    void GetBackBufferSize(int*, int*) const override {}
    int ReadBackBuffer(int, int, int, int, uint8_t*) override { return GPU_FAILED; }
    uint64_t PresentedFrames() const override { return 0; }
    bool PresentWaitsForBlank() const override { return false; }
};
IGpu* CreateFailing()
{
    g_deviceCreated++;
    return new FailingGpu();
}
} // namespace

TEST(GpuBackEnd, AFailingDeviceLogsOneLineAndTheNextIsTried)
{
    RecordingConsole console;
    tagIConsole* saved = DebugConsole;
    DebugConsole = &console;

    const GpuBackEnd list[] = {{"gles", true, CreateFailing}, {"null", false, NullGpu_Create}};
    g_deviceCreated = 0;
    int result = 99;
    IGpu* gpu = Gpu_StartFrom(list, 2, false, nullptr, 64, 64, 0, &result);
    ASSERT_NE(gpu, nullptr);
    EXPECT_STREQ(gpu->Name(), "null");
    EXPECT_EQ(result, GPU_OK);
    EXPECT_EQ(g_deviceCreated, 1);
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0], "Graphics back end gles cannot start (result -1)\n");
    delete gpu;

    gpu = Gpu_StartFrom(list, 2, true, nullptr, 64, 64, 0, &result);
    ASSERT_NE(gpu, nullptr);
    EXPECT_EQ(g_deviceCreated, 1); // never tried when headless
    delete gpu;

    EXPECT_EQ(Gpu_StartFrom(list, 1, false, nullptr, 64, 64, 0, &result), nullptr);
    EXPECT_EQ(result, GPU_FAILED);
    DebugConsole = saved;
}

TEST(GpuBackEnd, HeadlessStartGivesTheNullDevice)
{
    ASSERT_EQ(Gpu_Start(nullptr, 320, 240, 0), GPU_OK);
    ASSERT_NE(Gpu_Host(), nullptr);
    EXPECT_STREQ(Gpu_Host()->Name(), "null");
    EXPECT_TRUE(Gpu_Host()->IsReady());
}
