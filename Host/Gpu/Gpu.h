// Host graphics device: the device, swap chain and device objects that the renderer's
// device layer drives, in the terms of its Direct3D 11 back end. Textures with their
// shader-resource, render-target and depth-stencil views (multisampled targets resolve
// into plain ones), staging textures for read-back, vertex and constant buffers written by
// update or by discard and no-overwrite maps, blend, depth-stencil, rasterizer and sampler
// state objects, shaders from GLSL ES text with the slots their reflection gives or from
// Direct3D 11 bytecode, input layouts, the draw, the present, the output's blank wait and
// device loss. Results are HRESULT codes. Every render target keeps row 0 as its top row
// and clip depth 0..1.
// Back ends: Gles (OpenGL ES 3 through EGL) and Null (objects without pixels).
#pragma once

#include <cstdint>
#include <string>

namespace Host {

class IWindow;

// ---- results ----

constexpr int32_t Hresult(uint32_t code) { return int32_t(code); }
constexpr int32_t GPU_OK = 0;
constexpr int32_t GPU_E_FAIL = Hresult(0x80004005);
constexpr int32_t GPU_E_INVALIDARG = Hresult(0x80070057);
constexpr int32_t GPU_E_OUTOFMEMORY = Hresult(0x8007000E);
constexpr int32_t GPU_ERROR_INVALID_CALL = Hresult(0x887A0001);
constexpr int32_t GPU_ERROR_NOT_FOUND = Hresult(0x887A0002);
constexpr int32_t GPU_ERROR_UNSUPPORTED = Hresult(0x887A0004);
constexpr int32_t GPU_ERROR_DEVICE_REMOVED = Hresult(0x887A0005);
constexpr int32_t GPU_ERROR_DEVICE_RESET = Hresult(0x887A0007);
constexpr int32_t GPU_ERROR_NOT_CURRENTLY_AVAILABLE = Hresult(0x887A0022);
constexpr int32_t GPU_STATUS_OCCLUDED = 0x087A0001;
inline bool Gpu_Failed(int32_t result) { return result < 0; }

// ---- device ----

enum GpuDriver : int32_t { GPU_DRIVER_HARDWARE = 1, GPU_DRIVER_WARP = 5 };

enum GpuFeatureLevel : int32_t {
    GPU_LEVEL_9_1 = 0x9100,
    GPU_LEVEL_9_2 = 0x9200,
    GPU_LEVEL_9_3 = 0x9300,
    GPU_LEVEL_10_0 = 0xA000,
    GPU_LEVEL_10_1 = 0xA100,
    GPU_LEVEL_11_0 = 0xB000,
    GPU_LEVEL_11_1 = 0xB100,
};

enum GpuFormat : int32_t {
    GPU_FORMAT_UNKNOWN = 0,
    GPU_FORMAT_R32G32B32A32_FLOAT = 2,
    GPU_FORMAT_R32G32B32_FLOAT = 6,
    GPU_FORMAT_R16G16B16A16_FLOAT = 10,
    GPU_FORMAT_R32G32_FLOAT = 16,
    GPU_FORMAT_R8G8B8A8_UNORM = 28, // bytes red, green, blue, alpha
    GPU_FORMAT_R8G8B8A8_UINT = 30,
    GPU_FORMAT_R32_FLOAT = 41,
    GPU_FORMAT_D24_UNORM_S8_UINT = 45,
    GPU_FORMAT_R16_FLOAT = 54,
    GPU_FORMAT_B5G6R5_UNORM = 85,   // red in the top five bits
    GPU_FORMAT_B8G8R8A8_UNORM = 87, // bytes blue, green, red, alpha
};

enum GpuUsage : int32_t { GPU_USAGE_DEFAULT = 0, GPU_USAGE_DYNAMIC = 2, GPU_USAGE_STAGING = 3 };

enum : uint32_t {
    GPU_BIND_VERTEX_BUFFER = 0x1,
    GPU_BIND_CONSTANT_BUFFER = 0x4,
    GPU_BIND_SHADER_RESOURCE = 0x8,
    GPU_BIND_RENDER_TARGET = 0x20,
    GPU_BIND_DEPTH_STENCIL = 0x40,
};

enum : uint32_t { GPU_CPU_ACCESS_WRITE = 0x10000, GPU_CPU_ACCESS_READ = 0x20000 };

struct GpuTextureDesc {
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 1;
    GpuFormat format = GPU_FORMAT_UNKNOWN;
    int32_t sampleCount = 1;
    GpuUsage usage = GPU_USAGE_DEFAULT;
    uint32_t bindFlags = 0;
    uint32_t cpuAccess = 0;
};

// One mip level's pixels, rows rowPitch bytes apart.
struct GpuSubresourceData {
    const void* data = nullptr;
    uint32_t rowPitch = 0;
};

struct GpuBufferDesc {
    uint32_t byteWidth = 0;
    GpuUsage usage = GPU_USAGE_DEFAULT;
    uint32_t bindFlags = 0;
    uint32_t cpuAccess = 0;
};

// A rectangle of texels, right and bottom exclusive.
struct GpuBox {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// ---- state objects ----

// Blend factors 1 zero .. 11 source alpha saturated, 14 blend factor, 15 its inverse;
// operations 1 add, 2 subtract, 3 reverse subtract, 4 min, 5 max. One target.
struct GpuBlendDesc {
    bool enable = false;
    int32_t sourceColour = 2, destColour = 1, colourOp = 1;
    int32_t sourceAlpha = 2, destAlpha = 1, alphaOp = 1;
    uint8_t writeMask = 15; // 1 red, 2 green, 4 blue, 8 alpha
    bool operator==(const GpuBlendDesc&) const = default;
};

// Comparisons 1 never .. 8 always; stencil operations 1 keep, 2 zero, 3 replace,
// 4 increment-saturate, 5 decrement-saturate, 6 invert, 7 increment, 8 decrement. Front
// and back faces alike.
struct GpuDepthStencilDesc {
    bool depthEnable = true;
    bool depthWrite = true;
    int32_t depthFunc = 2;
    bool stencilEnable = false;
    uint8_t stencilReadMask = 0xFF;
    uint8_t stencilWriteMask = 0xFF;
    int32_t stencilFail = 1, stencilDepthFail = 1, stencilPass = 1, stencilFunc = 8;
    bool operator==(const GpuDepthStencilDesc&) const = default;
};

// Fill 2 wireframe, 3 solid; cull 1 none, 2 front, 3 back.
struct GpuRasterizerDesc {
    int32_t fill = 3;
    int32_t cull = 3;
    bool frontCounterClockwise = false;
    bool depthClip = true;
    bool scissor = false;
    bool operator==(const GpuRasterizerDesc&) const = default;
};

// Filter bits: 0x1 linear mip, 0x4 linear magnification, 0x10 linear minification; 0x55
// anisotropic. Addresses 1 wrap, 3 clamp.
enum : int32_t {
    GPU_FILTER_MIP_LINEAR = 0x1,
    GPU_FILTER_MAG_LINEAR = 0x4,
    GPU_FILTER_MIN_LINEAR = 0x10,
    GPU_FILTER_ANISOTROPIC = 0x55,
};
enum : int32_t { GPU_ADDRESS_WRAP = 1, GPU_ADDRESS_CLAMP = 3 };
struct GpuSamplerDesc {
    int32_t filter = 0;
    int32_t addressU = GPU_ADDRESS_CLAMP, addressV = GPU_ADDRESS_CLAMP, addressW = GPU_ADDRESS_CLAMP;
    float mipBias = 0;
    uint32_t maxAnisotropy = 1;
    float minLod = 0;
    float maxLod = 3.402823466e+38f;
    bool operator==(const GpuSamplerDesc&) const = default;
};

// ---- shaders and input layouts ----

// What a shader's reflection gives: its constant buffers (GLSL uniform blocks) and
// textures (GLSL samplers, which take the sampler of the same slot) by slot, a vertex
// shader's inputs by semantic, and the variables of its constant buffers. A variable
// that the GLSL text declares as a plain uniform (found by its name, or by the name with
// a leading "_" added or removed) is fed from the buffer bound at its slot before a draw:
// from its byte offset, each array element and each matrix column starting a 16-byte
// register, as much as its size covers; a `transposed` matrix reaches GL with its rows and
// columns swapped. A source may give Direct3D 11 bytecode (a DXBC container) in place of
// the text: its constant buffers and textures then take the slots of their registers, its
// inputs are found by semantic in its input signature (the inputs name no attribute), and
// plain variables play no part, since a buffer reaches it as its bytes are.
enum GpuSlotKind : int32_t { GPU_SLOT_CONSTANT_BUFFER, GPU_SLOT_TEXTURE };
struct GpuShaderSlot {
    const char* name;
    GpuSlotKind kind;
    int32_t slot;
};
struct GpuShaderInput {
    const char* attribute; // the GLSL input
    const char* semantic;
    int32_t semanticIndex;
};
struct GpuShaderVariable {
    const char* name;
    int32_t slot; // of its constant buffer
    uint32_t offset, size;
    bool transposed;
};
struct GpuShaderSource {
    const char* glsl = nullptr;
    const uint8_t* bytecode = nullptr; // read where glsl is null
    uint32_t bytecodeSize = 0;
    const GpuShaderSlot* slots = nullptr;
    int32_t slotCount = 0;
    const GpuShaderInput* inputs = nullptr;
    int32_t inputCount = 0;
    const GpuShaderVariable* variables = nullptr;
    int32_t variableCount = 0;
};
constexpr int32_t GPU_CONSTANT_BUFFER_SLOTS = 12; // per stage
constexpr int32_t GPU_TEXTURE_SLOTS = 8;

struct GpuInputElement {
    const char* semantic;
    int32_t semanticIndex;
    GpuFormat format;
    int32_t slot;
    int32_t offset;
};

enum GpuTopology : int32_t {
    GPU_TOPOLOGY_POINTLIST = 1,
    GPU_TOPOLOGY_LINELIST = 2,
    GPU_TOPOLOGY_LINESTRIP = 3,
    GPU_TOPOLOGY_TRIANGLELIST = 4,
    GPU_TOPOLOGY_TRIANGLESTRIP = 5,
};

enum GpuMap : int32_t {
    GPU_MAP_READ = 1,
    GPU_MAP_WRITE_DISCARD = 4,      // fresh memory; what was in flight stays untouched
    GPU_MAP_WRITE_NO_OVERWRITE = 5, // the caller writes only where nothing in flight reads
};

// ---- object handles ----

// Ids are the back end's; 0 is none. A handle from before a device loss names nothing.
enum GpuKind : int32_t {
    GPU_KIND_TEXTURE = 1,
    GPU_KIND_VIEW,
    GPU_KIND_BUFFER,
    GPU_KIND_BLEND,
    GPU_KIND_DEPTH_STENCIL,
    GPU_KIND_RASTERIZER,
    GPU_KIND_SAMPLER,
    GPU_KIND_SHADER,
    GPU_KIND_LAYOUT,
    GPU_KIND_COUNT
};
template <int32_t Kind>
struct GpuHandle {
    static constexpr int32_t kind = Kind;
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const GpuHandle&) const = default;
};
using GpuTexture = GpuHandle<GPU_KIND_TEXTURE>;
using GpuView = GpuHandle<GPU_KIND_VIEW>;
using GpuBuffer = GpuHandle<GPU_KIND_BUFFER>;
using GpuBlendState = GpuHandle<GPU_KIND_BLEND>;
using GpuDepthStencilState = GpuHandle<GPU_KIND_DEPTH_STENCIL>;
using GpuRasterizerState = GpuHandle<GPU_KIND_RASTERIZER>;
using GpuSamplerState = GpuHandle<GPU_KIND_SAMPLER>;
using GpuShader = GpuHandle<GPU_KIND_SHADER>;
using GpuLayout = GpuHandle<GPU_KIND_LAYOUT>;

// Kinds of texture by which of its sides are powers of two, as bits.
enum GpuTextureSides : uint8_t {
    GPU_SIDES_BOTH_POWERS = 1,
    GPU_SIDES_NEITHER_POWER = 2,
    GPU_SIDES_WIDTH_POWER = 4,
    GPU_SIDES_HEIGHT_POWER = 8,
};

// A program and the state a draw with it starts in, given to IGpu::WarmUp.
struct GpuWarmUp {
    GpuShader vertexShader, pixelShader;
    GpuLayout layout;
    uint32_t stride = 0;
    GpuBlendDesc blend;
    GpuDepthStencilDesc depthStencil;
    GpuSamplerDesc sampler; // of slot 0, and every other slot
    // The kinds of texture a sampling program draws over, by whether each side is a power
    // of two (a device's code for a texture can depend on it).
    uint8_t textureSides = GPU_SIDES_BOTH_POWERS | GPU_SIDES_NEITHER_POWER;
    // Whether render targets of those kinds are drawn over too (a surface drawn from).
    bool overSurfaces = true;
};

class IGpu {
public:
    virtual ~IGpu() = default;
    IGpu(const IGpu&) = delete;
    IGpu& operator=(const IGpu&) = delete;

    virtual const char* Name() const = 0;
    // The driver's name for the graphics adapter, "" where it gives none; known once the
    // device is made.
    virtual const char* AdapterDescription() const = 0;

    // ---- device ----

    // Makes the device with the first of the feature levels it can reach (E_INVALIDARG
    // for a list it does not understand). A hardware device is refused
    // (GPU_ERROR_UNSUPPORTED) where only a software renderer exists; WARP takes that.
    virtual int32_t CreateDevice(GpuDriver driver, const int32_t* levels, int32_t count, int32_t* reached) = 0;
    // Ends the device and the swap chain with every object.
    virtual void ReleaseDevice() = 0;
    // The largest texture side the device takes.
    virtual int32_t MaxTextureSide() const = 0;
    // Quality levels for a sample count (0: not available).
    virtual uint32_t CheckMultisampleQualityLevels(GpuFormat format, int32_t samples) = 0;
    // GPU_OK while the device lives, else why it was removed.
    virtual int32_t GetDeviceRemovedReason() = 0;
    // Fault injection: the device is lost as a driver reset would lose it.
    virtual void InjectDeviceLoss() = 0;

    // ---- swap chain ----

    // The back buffer (B8G8R8A8) of that size on the window, or offscreen without one.
    // Full screen that cannot be reached now gives GPU_STATUS_OCCLUDED and a window.
    virtual int32_t CreateSwapChain(int32_t width, int32_t height, bool fullscreen) = 0;
    virtual int32_t ResizeBuffers(int32_t width, int32_t height) = 0;
    virtual int32_t SetFullscreenState(bool fullscreen) = 0;
    virtual void ReleaseSwapChain() = 0;
    // Buffer 0, owned by the swap chain (never released by the caller).
    virtual GpuTexture GetBackBuffer() = 0;
    // Shows the back buffer after syncInterval vertical blanks (0: at once).
    virtual int32_t Present(int32_t syncInterval) = 0;
    // True when a present with a sync interval blocks until the display's vertical
    // blank, so that the display can pace the frames.
    virtual bool PresentWaitsForBlank() const = 0;
    // The output that holds the swap chain, and its vertical-blank wait.
    virtual bool HasOutput() = 0;
    virtual int32_t WaitForVBlank() = 0;

    // ---- objects ----

    // One data entry per mip level, or none: a render target made without data starts
    // transparent black.
    virtual int32_t CreateTexture2D(const GpuTextureDesc& desc, const GpuSubresourceData* initial,
                                    GpuTexture* out) = 0;
    virtual int32_t CreateShaderResourceView(GpuTexture texture, GpuView* out) = 0;
    virtual int32_t CreateRenderTargetView(GpuTexture texture, GpuView* out) = 0;
    virtual int32_t CreateDepthStencilView(GpuTexture texture, GpuView* out) = 0;
    virtual int32_t CreateBuffer(const GpuBufferDesc& desc, const void* initial, GpuBuffer* out) = 0;
    virtual int32_t CreateBlendState(const GpuBlendDesc& desc, GpuBlendState* out) = 0;
    virtual int32_t CreateDepthStencilState(const GpuDepthStencilDesc& desc, GpuDepthStencilState* out) = 0;
    virtual int32_t CreateRasterizerState(const GpuRasterizerDesc& desc, GpuRasterizerState* out) = 0;
    virtual int32_t CreateSamplerState(const GpuSamplerDesc& desc, GpuSamplerState* out) = 0;
    virtual int32_t CreateVertexShader(const GpuShaderSource& source, GpuShader* out) = 0;
    virtual int32_t CreatePixelShader(const GpuShaderSource& source, GpuShader* out) = 0;
    // Whether a vertex and a pixel shader work together (GL links them); E_FAIL with the
    // reason on the debug console when they do not.
    virtual int32_t LinkShaders(GpuShader vertexShader, GpuShader pixelShader) = 0;
    // E_INVALIDARG when an input of the shader has no element.
    virtual int32_t CreateInputLayout(const GpuInputElement* elements, int32_t count, GpuShader vertexShader,
                                      GpuLayout* out) = 0;
    template <int32_t Kind>
    void Release(GpuHandle<Kind>& handle)
    {
        if (handle) ReleaseObject(Kind, handle.id);
        handle = {};
    }

    // ---- drawing ----

    // Up to four colour views and a depth view; none of either binds nothing.
    virtual void OMSetRenderTargets(int32_t count, const GpuView* colour, GpuView depth) = 0;
    virtual void RSSetViewport(float x, float y, float width, float height, float minDepth, float maxDepth) = 0;
    virtual void RSSetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    // Clears the whole view, whatever the scissor and write masks.
    virtual void ClearRenderTargetView(GpuView view, const float rgba[4]) = 0;
    virtual void ClearDepthStencilView(GpuView view, bool depth, bool stencil, float depthValue,
                                       uint8_t stencilValue) = 0;
    virtual void OMSetBlendState(GpuBlendState state, const float factor[4], uint32_t sampleMask) = 0;
    virtual void OMSetDepthStencilState(GpuDepthStencilState state, uint32_t stencilRef) = 0;
    virtual void RSSetState(GpuRasterizerState state) = 0;
    virtual void PSSetSamplers(int32_t first, int32_t count, const GpuSamplerState* states) = 0;
    virtual void PSSetShaderResource(int32_t slot, GpuView view) = 0;
    virtual void VSSetConstantBuffer(int32_t slot, GpuBuffer buffer) = 0;
    virtual void PSSetConstantBuffer(int32_t slot, GpuBuffer buffer) = 0;
    virtual void VSSetShader(GpuShader shader) = 0;
    virtual void PSSetShader(GpuShader shader) = 0;
    virtual void IASetInputLayout(GpuLayout layout) = 0;
    virtual void IASetVertexBuffer(GpuBuffer buffer, uint32_t stride, uint32_t offset) = 0;
    virtual void IASetPrimitiveTopology(GpuTopology topology) = 0;
    virtual void Draw(uint32_t count, uint32_t start) = 0;
    virtual void Flush() = 0;
    // Draws with each program that change no pixel and leave no object or binding
    // behind, so that a device which prepares its work per program and state at their
    // first draw does so now rather than in a frame.
    virtual void WarmUp(const GpuWarmUp* /*draws*/, int32_t /*count*/) {}
    // Readies `count` blocks of `bytes` each (the largest texture the first frames make,
    // and blocks of that size for what they make beside it) and the rest of the free
    // memory, for a device that keeps textures in the process's own memory, so that making
    // them does not fault in fresh pages in a frame.
    virtual void WarmUpMemory(uint64_t /*bytes*/, int32_t /*count*/) {}

    // ---- memory ----

    // Level `mip` of a texture, the whole level without a box.
    virtual void UpdateSubresource(GpuTexture texture, int32_t mip, const GpuBox* box, const void* data,
                                   uint32_t rowPitch) = 0;
    // The first bytes of a buffer.
    virtual void UpdateBuffer(GpuBuffer buffer, const void* data, uint32_t bytes) = 0;
    // Null when the buffer cannot be mapped that way.
    virtual void* MapBuffer(GpuBuffer buffer, GpuMap map) = 0;
    virtual void UnmapBuffer(GpuBuffer buffer) = 0;
    // A staging texture for reading; null when it is no such texture.
    virtual const void* MapStaging(GpuTexture texture, uint32_t* rowPitch) = 0;
    virtual void UnmapStaging(GpuTexture texture) = 0;
    // A box of level 0 of source to (x, y) of level 0 of destination; between the two
    // 8-bit orders (R8G8B8A8 and B8G8R8A8) the colours are kept.
    virtual void CopySubresourceRegion(GpuTexture destination, int32_t x, int32_t y, GpuTexture source,
                                       const GpuBox& box) = 0;
    // A multisampled texture into a plain one of the same size.
    virtual void ResolveSubresource(GpuTexture destination, GpuTexture source) = 0;

protected:
    IGpu() = default;
    virtual void ReleaseObject(int32_t kind, uint32_t id) = 0;
};

// ---- the back end ----

// Opens the graphics back end of the process for the window (none when headless): the
// first of the ordered list that can start, where QUORVANE_GPU=null asks for Null
// alone; one that cannot start logs one line and the next is tried. Once per process;
// later calls give the same back end.
IGpu* Gpu_Open(IWindow* window);
// The opened back end; null before Gpu_Open.
IGpu* Gpu_Host();
// Tests: the back end that Gpu_Open gives from now on (not owned); null chooses again.
void Gpu_SetBackEnd(IGpu* gpu);

// The list Gpu_Open walks; exposed for tests.
struct GpuBackEnd {
    const char* name;
    IGpu* (*open)(IWindow* window, std::string* whyNot);
};
IGpu* Gpu_OpenFrom(const GpuBackEnd* list, int32_t count, IWindow* window);

} // namespace Host
