// Null graphics back end: no device; frames begin, end and present, and are counted.
#pragma once

#include "Host/Gpu/Gpu.h"

namespace Host {

class NullGpu final : public IGpu {
public:
    NullGpu() = default;
    const char* Name() const override { return "null"; }
    int Start(IWindow* window, int width, int height, uint32_t flags) override;
    void Shutdown() override;
    bool IsReady() const override { return m_ready; }
    bool BeginFrame() override;
    void EndFrame() override { m_inFrame = false; }
    int Present(int syncInterval) override;
    int Resize(int width, int height, bool fullscreen) override;
    void GetBackBufferSize(int* width, int* height) const override;
    int ReadBackBuffer(int x, int y, int width, int height, uint8_t* rgba) override;
    uint64_t PresentedFrames() const override { return m_frames; }
    bool PresentWaitsForBlank() const override { return false; }

private:
    bool m_ready = false;
    bool m_inFrame = false;
    int m_width = 0;
    int m_height = 0;
    uint64_t m_frames = 0;
};

IGpu* NullGpu_Create();

} // namespace Host
