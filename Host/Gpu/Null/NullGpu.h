// Null graphics back end: a device whose objects hold no pixels. Buffers and staging
// textures keep their bytes, so that maps and read-backs work (staging reads give zeros);
// draws, clears and presents do nothing. It never loses its device unless told to.
#pragma once

#include "Host/Gpu/Gpu.h"

#include <unordered_map>
#include <vector>

namespace Host {

// Every creation goes through NewId, which needs a live device and a nonzero parent, so handles
// behave like real ones although most name no stored data. Only buffers and staging textures own
// an entry in m_memory, made at creation and dropped by Release or ReleaseDevice. CreateDevice has
// to come first; until then creations with valid arguments give GPU_ERROR_DEVICE_REMOVED.
class NullGpu : public IGpu {
public:
    NullGpu() = default;
    const char* Name() const override { return "null"; }
    const char* AdapterDescription() const override { return ""; }

    int32_t CreateDevice(GpuDriver driver, const int32_t* levels, int32_t count, int32_t* reached) override;
    void ReleaseDevice() override;
    // Also the limit that CreateTexture2D enforces on both sides.
    int32_t MaxTextureSide() const override { return 16384; }
    // One sample gives one quality level; 4 samples give 0, so a caller finds no multisampling
    // here.
    uint32_t CheckMultisampleQualityLevels(GpuFormat, int32_t samples) override { return samples <= 1 ? 1 : 0; }
    // Present reports a loss as GPU_ERROR_DEVICE_REMOVED; the cause, a reset, is told here.
    int32_t GetDeviceRemovedReason() override { return m_lost ? GPU_ERROR_DEVICE_RESET : GPU_OK; }
    // Takes effect at the next Present or GetDeviceRemovedReason and lasts until CreateDevice
    // succeeds. Stored bytes are kept.
    void InjectDeviceLoss() override { m_lost = true; }

    int32_t CreateSwapChain(int32_t width, int32_t height, bool fullscreen) override;
    int32_t ResizeBuffers(int32_t width, int32_t height) override;
    int32_t SetFullscreenState(bool) override { return GPU_OK; }
    void ReleaseSwapChain() override;
    // The handle has id 0 before a swap chain is made and after it is released.
    GpuTexture GetBackBuffer() override { return m_backBuffer; }
    int32_t Present(int32_t syncInterval) override;
    // Presents return at once, so the caller has to pace its frames by other means.
    bool PresentWaitsForBlank() const override { return false; }
    bool HasOutput() override { return false; }
    int32_t WaitForVBlank() override { return GPU_ERROR_NOT_FOUND; }

    int32_t CreateTexture2D(const GpuTextureDesc& desc, const GpuSubresourceData* initial, GpuTexture* out) override;
    // The view gets an id of its own and keeps no link to the texture; the texture's id serves
    // only to refuse an empty handle.
    int32_t CreateShaderResourceView(GpuTexture texture, GpuView* out) override { return NewId(texture.id, &out->id); }
    int32_t CreateRenderTargetView(GpuTexture texture, GpuView* out) override { return NewId(texture.id, &out->id); }
    int32_t CreateDepthStencilView(GpuTexture texture, GpuView* out) override { return NewId(texture.id, &out->id); }
    int32_t CreateBuffer(const GpuBufferDesc& desc, const void* initial, GpuBuffer* out) override;
    // State objects depend on no other object, so a constant nonzero parent leaves the device as
    // the only condition. Equal descriptions still get separate ids.
    int32_t CreateBlendState(const GpuBlendDesc&, GpuBlendState* out) override { return NewId(1, &out->id); }
    int32_t CreateDepthStencilState(const GpuDepthStencilDesc&, GpuDepthStencilState* out) override
    {
        return NewId(1, &out->id);
    }
    int32_t CreateRasterizerState(const GpuRasterizerDesc&, GpuRasterizerState* out) override
    {
        return NewId(1, &out->id);
    }
    int32_t CreateSamplerState(const GpuSamplerDesc&, GpuSamplerState* out) override { return NewId(1, &out->id); }
    int32_t CreateVertexShader(const GpuShaderSource& source, GpuShader* out) override;
    int32_t CreatePixelShader(const GpuShaderSource& source, GpuShader* out) override;
    // Nothing is compiled or linked; two nonempty handles are enough.
    int32_t LinkShaders(GpuShader vertexShader, GpuShader pixelShader) override
    {
        return vertexShader && pixelShader ? GPU_OK : GPU_E_INVALIDARG;
    }
    int32_t CreateInputLayout(const GpuInputElement* elements, int32_t count, GpuShader vertexShader,
                              GpuLayout* out) override;

    // Bindings are not recorded, so no later call can depend on what was set here.
    void OMSetRenderTargets(int32_t, const GpuView*, GpuView) override {}
    void RSSetViewport(float, float, float, float, float, float) override {}
    void RSSetScissorRect(int32_t, int32_t, int32_t, int32_t) override {}
    void ClearRenderTargetView(GpuView, const float*) override {}
    void ClearDepthStencilView(GpuView, bool, bool, float, uint8_t) override {}
    void OMSetBlendState(GpuBlendState, const float*, uint32_t) override {}
    void OMSetDepthStencilState(GpuDepthStencilState, uint32_t) override {}
    void RSSetState(GpuRasterizerState) override {}
    void PSSetSamplers(int32_t, int32_t, const GpuSamplerState*) override {}
    void PSSetShaderResource(int32_t, GpuView) override {}
    void VSSetConstantBuffer(int32_t, GpuBuffer) override {}
    void PSSetConstantBuffer(int32_t, GpuBuffer) override {}
    void VSSetShader(GpuShader) override {}
    void PSSetShader(GpuShader) override {}
    void IASetInputLayout(GpuLayout) override {}
    void IASetVertexBuffer(GpuBuffer, uint32_t, uint32_t) override {}
    void IASetPrimitiveTopology(GpuTopology) override {}
    void Draw(uint32_t, uint32_t) override {}
    void Flush() override {}

    // Pixels are dropped, and so are those of copies and resolves below: a staging texture keeps
    // the zeros it was created with.
    void UpdateSubresource(GpuTexture, int32_t, const GpuBox*, const void*, uint32_t) override {}
    void UpdateBuffer(GpuBuffer buffer, const void* data, uint32_t bytes) override;
    // The pointer leads straight into the stored bytes, whichever map kind is asked for, so a
    // discard still shows the old contents. It holds until the buffer or the device is released,
    // since the vector is never resized after creation and adding entries to the map does not move
    // existing ones.
    void* MapBuffer(GpuBuffer buffer, GpuMap map) override;
    // Nothing to write back, as the caller wrote into the buffer's own bytes.
    void UnmapBuffer(GpuBuffer) override {}
    const void* MapStaging(GpuTexture texture, uint32_t* rowPitch) override;
    void UnmapStaging(GpuTexture) override {}
    void CopySubresourceRegion(GpuTexture, int32_t, int32_t, GpuTexture, const GpuBox&) override {}
    void ResolveSubresource(GpuTexture, GpuTexture) override {}

    // Successful presents since construction; a new device does not restart the count.
    uint64_t PresentedFrames() const { return m_frames; }

protected:
    void ReleaseObject(int32_t kind, uint32_t id) override;

private:
    // A new id; a zero parent (a handle that names nothing) gives E_INVALIDARG.
    int32_t NewId(uint32_t parent, uint32_t* out);

    struct Memory {
        std::vector<uint8_t> bytes;
        // Bytes from one row to the next in a staging texture; stays 0 for a buffer.
        uint32_t rowPitch = 0;
    };
    // Set between CreateDevice and ReleaseDevice; a loss does not clear it.
    bool m_device = false;
    bool m_lost = false;
    // The last id given. It is raised before use, so the first id is 1 and 0 stays free to mean
    // none.
    uint32_t m_next = 0;
    GpuTexture m_backBuffer;
    uint64_t m_frames = 0;
    // Keyed by object id; an id missing here makes maps return null and UpdateBuffer do nothing.
    std::unordered_map<uint32_t, Memory> m_memory; // buffers and staging textures
};

IGpu* NullGpu_Open(IWindow* window, std::string* whyNot);

} // namespace Host
