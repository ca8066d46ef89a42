// Null graphics back end.
#include "Host/Gpu/Null/NullGpu.h"

#include <cstring>

namespace Host {

// Cannot fail, so Gpu_OpenFrom stops at it: a back end listed after this one would never be tried.
// The reason string stays untouched.
IGpu* NullGpu_Open(IWindow*, std::string*) { return new NullGpu(); }

// Hands out ids for every kind of object from one counter, which is why m_memory can be keyed by
// id alone. The parent is checked for zero only, not looked up.
int32_t NullGpu::NewId(uint32_t parent, uint32_t* out)
{
    *out = 0;
    if (!m_device) return GPU_ERROR_DEVICE_REMOVED;
    if (!parent) return GPU_E_INVALIDARG;
    *out = ++m_next;
    return GPU_OK;
}

int32_t NullGpu::CreateDevice(GpuDriver, const int32_t* levels, int32_t count, int32_t* reached)
{
    // Takes the first level in the caller's order that is not above 11_0: {0xB100, 0xB000} skips
    // 11_1 and reaches 0xB000.
    for (int32_t i = 0; i < count; i++) {
        if (levels[i] > GPU_LEVEL_11_0) continue;
        m_device = true;
        // Only a new device ends a loss; ReleaseDevice leaves the flag as it is.
        m_lost = false;
        *reached = levels[i];
        return GPU_OK;
    }
    return GPU_E_INVALIDARG;
}

void NullGpu::ReleaseDevice()
{
    // From here NewId refuses every creation until the next CreateDevice. The id counter runs on,
    // so handles of the old device never match a new object.
    m_device = false;
    m_backBuffer = {};
    m_memory.clear();
}

int32_t NullGpu::CreateSwapChain(int32_t width, int32_t height, bool)
{
    if (width <= 0 || height <= 0) return GPU_E_INVALIDARG;
    // The 1 is no object's id, just a nonzero parent for things that depend on none.
    return NewId(1, &m_backBuffer.id);
}

int32_t NullGpu::ResizeBuffers(int32_t width, int32_t height) { return width > 0 && height > 0 ? GPU_OK : GPU_E_INVALIDARG; }

void NullGpu::ReleaseSwapChain() { m_backBuffer = {}; }

int32_t NullGpu::Present(int32_t)
{
    // A frame refused because of a loss is not counted.
    if (m_lost) return GPU_ERROR_DEVICE_REMOVED;
    m_frames++;
    return GPU_OK;
}

int32_t NullGpu::CreateTexture2D(const GpuTextureDesc& desc, const GpuSubresourceData*, GpuTexture* out)
{
    if (desc.width <= 0 || desc.height <= 0 || desc.width > MaxTextureSide() || desc.height > MaxTextureSide())
        return GPU_E_INVALIDARG;
    int32_t result = NewId(1, &out->id);
    // Only staging textures get an entry in m_memory, so MapStaging gives null for a plain one.
    if (result == GPU_OK && desc.usage == GPU_USAGE_STAGING) {
        Memory& memory = m_memory[out->id];
        memory.rowPitch = uint32_t(desc.width) * 4;
        // A 100 by 50 texture gets a pitch of 400 and 20000 zero bytes.
        memory.bytes.assign(size_t(memory.rowPitch) * size_t(desc.height), 0);
    }
    return result;
}

int32_t NullGpu::CreateBuffer(const GpuBufferDesc& desc, const void* initial, GpuBuffer* out)
{
    if (desc.byteWidth == 0) return GPU_E_INVALIDARG;
    int32_t result = NewId(1, &out->id);
    if (result != GPU_OK) return result;
    Memory& memory = m_memory[out->id];
    memory.bytes.assign(desc.byteWidth, 0);
    if (initial) std::memcpy(memory.bytes.data(), initial, desc.byteWidth);
    return GPU_OK;
}

int32_t NullGpu::CreateVertexShader(const GpuShaderSource& source, GpuShader* out)
{
    return source.glsl || source.bytecode ? NewId(1, &out->id) : GPU_E_INVALIDARG;
}

int32_t NullGpu::CreatePixelShader(const GpuShaderSource& source, GpuShader* out)
{
    return source.glsl || source.bytecode ? NewId(1, &out->id) : GPU_E_INVALIDARG;
}

int32_t NullGpu::CreateInputLayout(const GpuInputElement*, int32_t count, GpuShader vertexShader, GpuLayout* out)
{
    return count > 0 ? NewId(vertexShader.id, &out->id) : GPU_E_INVALIDARG;
}

void NullGpu::UpdateBuffer(GpuBuffer buffer, const void* data, uint32_t bytes)
{
    auto found = m_memory.find(buffer.id);
    if (found == m_memory.end() || !data) return;
    // Clamped to the buffer's size: 100 bytes sent to a 64-byte buffer copy 64.
    std::memcpy(found->second.bytes.data(), data, std::min<size_t>(bytes, found->second.bytes.size()));
}

void* NullGpu::MapBuffer(GpuBuffer buffer, GpuMap)
{
    auto found = m_memory.find(buffer.id);
    return found == m_memory.end() ? nullptr : found->second.bytes.data();
}

const void* NullGpu::MapStaging(GpuTexture texture, uint32_t* rowPitch)
{
    auto found = m_memory.find(texture.id);
    if (found == m_memory.end()) return nullptr;
    *rowPitch = found->second.rowPitch;
    return found->second.bytes.data();
}

// Views, states and shaders have no entry, and erasing an absent id does nothing.
void NullGpu::ReleaseObject(int32_t, uint32_t id) { m_memory.erase(id); }

} // namespace Host
