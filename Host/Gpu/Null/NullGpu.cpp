// Null graphics back end. Its back buffer is the opaque black that a new swap chain
// is cleared to.
#include "Host/Gpu/Null/NullGpu.h"

#include <cstring>

namespace Host {

IGpu* NullGpu_Create() { return new NullGpu(); }

int NullGpu::Start(IWindow*, int width, int height, uint32_t)
{
    m_ready = true;
    m_inFrame = false;
    m_width = width > 0 ? width : 1;
    m_height = height > 0 ? height : 1;
    m_frames = 0;
    return GPU_OK;
}

void NullGpu::Shutdown()
{
    m_ready = false;
    m_inFrame = false;
}

bool NullGpu::BeginFrame()
{
    if (m_inFrame) return false;
    m_inFrame = true;
    return true;
}

int NullGpu::Present(int)
{
    m_frames++;
    return GPU_OK;
}

int NullGpu::Resize(int width, int height, bool)
{
    if (width > 0) m_width = width;
    if (height > 0) m_height = height;
    return GPU_OK;
}

void NullGpu::GetBackBufferSize(int* width, int* height) const
{
    if (width) *width = m_width;
    if (height) *height = m_height;
}

int NullGpu::ReadBackBuffer(int x, int y, int width, int height, uint8_t* rgba)
{
    if (!rgba || width <= 0 || height <= 0) return GPU_FAILED;
    std::memset(rgba, 0, size_t(width) * size_t(height) * 4);
    for (int row = 0; row < height; row++) {
        int64_t by = int64_t(y) + row;
        if (by < 0 || by >= m_height) continue;
        for (int col = 0; col < width; col++) {
            int64_t bx = int64_t(x) + col;
            if (bx >= 0 && bx < m_width) rgba[(size_t(row) * size_t(width) + size_t(col)) * 4 + 3] = 0xFF;
        }
    }
    return GPU_OK;
}

} // namespace Host
