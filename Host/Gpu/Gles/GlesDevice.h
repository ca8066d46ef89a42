// The GL ES back end's device: its object tables and the state it hands to GL just
// before a draw. Shared by the files of this folder only.
//
// How the Direct3D terms land on GL ES 3:
// - clip control (upper-left origin, depth 0..1) makes every framebuffer object keep
//   row 0 as its top row, viewports and scissors count from the top, and clockwise
//   triangles on screen are GL_CW; the back buffer is an offscreen framebuffer too, and
//   only the present's copy into a window flips;
// - a view names its texture; a set of targets becomes a framebuffer object, cached by
//   the textures it holds; multisampled and depth textures are renderbuffers; on a
//   software renderer 8-bit colour targets are stored blue first, which it blends into
//   faster;
// - a staging texture is plain memory that copies read the GPU into;
// - state objects are their descriptions, applied to GL at the draw where they differ
//   from what GL holds; GL ES has no wireframe fill, so a triangle drawn under it is
//   drawn as its three edges;
// - shader bytecode is translated to GLSL ES (GlesBytecode.h) once for the device's life,
//   device losses included;
// - a vertex and a pixel shader are linked into a program on their first draw together,
//   with attribute locations by input order and uniform-block and sampler bindings by
//   the slots the shaders declare (pixel blocks after the vertex ones);
// - constant buffers keep a copy in memory, from which the plain uniforms of a program
//   are set at a draw whenever the buffer bound at their slot has changed.
#pragma once

#include "Host/Gpu/Gles/GlesBytecode.h"
#include "Host/Gpu/Gles/GlesContext.h"
#include "Host/Gpu/Gpu.h"

#include <GLES3/gl3.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Host {

// Records addressed by ids that carry the device's generation, so that a handle from
// before a device loss finds nothing.
template <class T>
class GlesTable {
public:
    uint32_t Add(T record, uint32_t generation)
    {
        uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
            m_slots[index] = Slot{std::move(record), true};
        } else {
            index = uint32_t(m_slots.size());
            m_slots.push_back(Slot{std::move(record), true});
        }
        return (generation & 0xFFu) << 24 | (index + 1);
    }
    T* Find(uint32_t id, uint32_t generation)
    {
        const uint32_t index = (id & 0xFFFFFFu) - 1;
        if (id == 0 || id >> 24 != (generation & 0xFFu) || index >= m_slots.size() || !m_slots[index].used)
            return nullptr;
        return &m_slots[index].record;
    }
    void Remove(uint32_t id)
    {
        const uint32_t index = (id & 0xFFFFFFu) - 1;
        m_slots[index] = Slot{};
        m_free.push_back(index);
    }
    void Clear()
    {
        m_slots.clear();
        m_free.clear();
    }
    template <class F>
    void ForEach(F visit)
    {
        for (Slot& slot : m_slots)
            if (slot.used) visit(slot.record);
    }

private:
    struct Slot {
        T record{};
        bool used = false;
    };
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
};

struct GlesFormat {
    GLenum internal = 0;
    GLenum format = 0;
    GLenum type = 0;
    uint32_t bytes = 0; // per pixel
    bool swapRedBlue = false; // stored red first, given and read blue first
    bool floating = false;
};
// GL's terms for a texture format; internal 0 for none.
GlesFormat Gles_TextureFormat(GpuFormat format);

struct GlesTexture {
    GpuTextureDesc desc;
    GLuint texture = 0;      // sampled textures and plain render targets
    GLuint renderbuffer = 0; // multisampled colour, and depth-stencil
    std::vector<uint8_t> staging;
    uint32_t rowPitch = 0;
    bool bgra = false; // stored blue first (GL_BGRA_EXT); uploads are ordered to match
};

enum GlesViewKind : int32_t { GLES_VIEW_SHADER, GLES_VIEW_TARGET, GLES_VIEW_DEPTH };
struct GlesView {
    uint32_t texture = 0;
    GlesViewKind kind = GLES_VIEW_SHADER;
};

struct GlesBuffer {
    GLuint name = 0;
    GLenum target = GL_ARRAY_BUFFER;
    GpuBufferDesc desc;
    std::vector<uint8_t> shadow; // constant buffers
    uint32_t version = 0;        // counts the shadow's updates
};

struct GlesShader {
    GLuint name = 0;
    bool vertex = false;
    std::string ownText; // a pixel shader compiled at full precision: its text as given
    struct Slot {
        std::string name;
        GpuSlotKind kind;
        int32_t slot;
    };
    struct Input {
        std::string attribute, semantic;
        int32_t semanticIndex;
    };
    struct Variable {
        std::string name;
        int32_t slot;
        uint32_t offset, size;
        bool transposed;
    };
    std::vector<Slot> slots;
    std::vector<Input> inputs;
    std::vector<Variable> variables;
};

// A linked pair, and its plain uniforms fed from constant buffers.
struct GlesProgram {
    struct Uniform {
        GLint location;
        GLenum type;
        GLint count; // array elements
        int32_t binding; // vertex slots, then pixel slots
        uint32_t offset, size;
        bool transposed;
        uint32_t buffer = 0, version = 0; // what was sent last
    };
    GLuint name = 0;
    std::vector<Uniform> uniforms;
    GLint guardScale = -1; // where the guard band's scale is (GlesPipeline.cpp)
    float guardSent = 0;   // its value in GL: 0 until first sent
};

// A sampler, and the same without its mip filter for textures of one level: there the
// mip filter cannot change what is sampled, and without it GL need not find each
// pixel's level of detail (the costliest part of a software renderer's textured fill).
struct GlesSampler {
    GLuint name = 0;
    GLuint levelZero = 0; // the same name where there is nothing to leave out
};

struct GlesLayout {
    struct Attribute {
        GLuint location;
        GLint size;
        GLenum type;
        GLboolean normalized;
        uint32_t offset;
    };
    std::vector<Attribute> attributes;
};

class GlesGpu final : public IGpu {
public:
    GlesGpu(std::unique_ptr<GlesContext> context) : m_context(std::move(context)) {}
    ~GlesGpu() override;
    // The context is made at once, so that a platform without GL ES 3 and clip control
    // is known before the device is asked for.
    bool Open(std::string* whyNot);

    const char* Name() const override { return "gles"; }
    const char* AdapterDescription() const override { return m_adapter.c_str(); }

    int32_t CreateDevice(GpuDriver driver, const int32_t* levels, int32_t count, int32_t* reached) override;
    void ReleaseDevice() override;
    int32_t MaxTextureSide() const override { return m_maxTextureSide; }
    uint32_t CheckMultisampleQualityLevels(GpuFormat format, int32_t samples) override;
    int32_t GetDeviceRemovedReason() override;
    void InjectDeviceLoss() override;

    int32_t CreateSwapChain(int32_t width, int32_t height, bool fullscreen) override;
    int32_t ResizeBuffers(int32_t width, int32_t height) override;
    int32_t SetFullscreenState(bool fullscreen) override;
    void ReleaseSwapChain() override;
    GpuTexture GetBackBuffer() override { return m_backBuffer; }
    int32_t Present(int32_t syncInterval) override;
    bool PresentWaitsForBlank() const override { return m_context->HasWindow(); }
    bool HasOutput() override { return false; }
    int32_t WaitForVBlank() override { return GPU_ERROR_NOT_FOUND; }

    int32_t CreateTexture2D(const GpuTextureDesc& desc, const GpuSubresourceData* initial, GpuTexture* out) override;
    int32_t CreateShaderResourceView(GpuTexture texture, GpuView* out) override;
    int32_t CreateRenderTargetView(GpuTexture texture, GpuView* out) override;
    int32_t CreateDepthStencilView(GpuTexture texture, GpuView* out) override;
    int32_t CreateBuffer(const GpuBufferDesc& desc, const void* initial, GpuBuffer* out) override;
    int32_t CreateBlendState(const GpuBlendDesc& desc, GpuBlendState* out) override;
    int32_t CreateDepthStencilState(const GpuDepthStencilDesc& desc, GpuDepthStencilState* out) override;
    int32_t CreateRasterizerState(const GpuRasterizerDesc& desc, GpuRasterizerState* out) override;
    int32_t CreateSamplerState(const GpuSamplerDesc& desc, GpuSamplerState* out) override;
    int32_t CreateVertexShader(const GpuShaderSource& source, GpuShader* out) override;
    int32_t CreatePixelShader(const GpuShaderSource& source, GpuShader* out) override;
    int32_t LinkShaders(GpuShader vertexShader, GpuShader pixelShader) override;
    int32_t CreateInputLayout(const GpuInputElement* elements, int32_t count, GpuShader vertexShader,
                              GpuLayout* out) override;

    void OMSetRenderTargets(int32_t count, const GpuView* colour, GpuView depth) override;
    void RSSetViewport(float x, float y, float width, float height, float minDepth, float maxDepth) override;
    void RSSetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void ClearRenderTargetView(GpuView view, const float rgba[4]) override;
    void ClearDepthStencilView(GpuView view, bool depth, bool stencil, float depthValue, uint8_t stencilValue) override;
    void OMSetBlendState(GpuBlendState state, const float factor[4], uint32_t sampleMask) override;
    void OMSetDepthStencilState(GpuDepthStencilState state, uint32_t stencilRef) override;
    void RSSetState(GpuRasterizerState state) override;
    void PSSetSamplers(int32_t first, int32_t count, const GpuSamplerState* states) override;
    void PSSetShaderResource(int32_t slot, GpuView view) override;
    void VSSetConstantBuffer(int32_t slot, GpuBuffer buffer) override;
    void PSSetConstantBuffer(int32_t slot, GpuBuffer buffer) override;
    void VSSetShader(GpuShader shader) override { m_bound.vertexShader = shader.id; }
    void PSSetShader(GpuShader shader) override { m_bound.pixelShader = shader.id; }
    void IASetInputLayout(GpuLayout layout) override { m_bound.layout = layout.id; }
    void IASetVertexBuffer(GpuBuffer buffer, uint32_t stride, uint32_t offset) override;
    void IASetPrimitiveTopology(GpuTopology topology) override { m_bound.topology = topology; }
    void Draw(uint32_t count, uint32_t start) override;
    void Flush() override;
    void WarmUp(const GpuWarmUp* draws, int32_t count) override;
    void WarmUpMemory(uint64_t bytes, int32_t count) override;

    void UpdateSubresource(GpuTexture texture, int32_t mip, const GpuBox* box, const void* data,
                           uint32_t rowPitch) override;
    void UpdateBuffer(GpuBuffer buffer, const void* data, uint32_t bytes) override;
    void* MapBuffer(GpuBuffer buffer, GpuMap map) override;
    void UnmapBuffer(GpuBuffer buffer) override;
    const void* MapStaging(GpuTexture texture, uint32_t* rowPitch) override;
    void UnmapStaging(GpuTexture) override {}
    void CopySubresourceRegion(GpuTexture destination, int32_t x, int32_t y, GpuTexture source,
                               const GpuBox& box) override;
    void ResolveSubresource(GpuTexture destination, GpuTexture source) override;

protected:
    void ReleaseObject(int32_t kind, uint32_t id) override;

private:
    // What the context has been given, in device terms.
    struct Bound {
        std::array<uint32_t, 4> colour{}; // textures behind the views
        uint32_t depth = 0;
        float viewport[6] = {};
        int32_t scissor[4] = {};
        uint32_t blend = 0;
        float blendFactor[4] = {};
        uint32_t depthStencil = 0;
        uint32_t stencilRef = 0;
        uint32_t rasterizer = 0;
        std::array<uint32_t, GPU_TEXTURE_SLOTS> samplers{};
        std::array<uint32_t, GPU_TEXTURE_SLOTS> textures{};
        std::array<uint32_t, 2 * GPU_CONSTANT_BUFFER_SLOTS> constantBuffers{}; // vertex, then pixel
        uint32_t vertexShader = 0, pixelShader = 0, layout = 0;
        uint32_t vertexBuffer = 0, stride = 0, offset = 0;
        GpuTopology topology = GPU_TOPOLOGY_POINTLIST;
    };
    // What GL holds, so that a draw sends only differences. A false `known` flag makes
    // the next draw send that part whatever it holds.
    struct Applied {
        GLuint framebuffer = ~0u;
        bool viewportKnown = false;
        GLint viewport[4] = {};
        float depthRange[2] = {};
        bool scissorKnown = false;
        bool scissorEnabled = false;
        GLint scissor[4] = {};
        bool rasterizerKnown = false;
        GpuRasterizerDesc rasterizer;
        bool blendKnown = false;
        GpuBlendDesc blend;
        float blendFactor[4] = {};
        bool depthStencilKnown = false;
        GpuDepthStencilDesc depthStencil;
        uint32_t stencilRef = 0;
        std::array<GLuint, GPU_TEXTURE_SLOTS> samplers{};
        std::array<GLuint, GPU_TEXTURE_SLOTS> textures{};
        int32_t activeUnit = -1;
        std::array<GLuint, 2 * GPU_CONSTANT_BUFFER_SLOTS> constantBuffers{};
        GLuint program = 0;
        GLuint arrayBuffer = 0;
        bool attributesKnown = false;
        uint32_t layout = 0, stride = 0, base = 0;
        GLuint attributeBuffer = 0;
        uint32_t enabledAttributes = 0;
    };
    struct Framebuffer {
        std::array<uint32_t, 5> textures; // four colour, then depth
        GLuint name;
        GLint width, height; // the largest attachment's
    };

    // ---- device (GlesDevice.cpp) ----
    bool InitialiseContext(std::string* whyNot);
    bool CheckLoss();
    GlesTexture* FindTexture(uint32_t id) { return m_textures.Find(id, m_generation); }
    GlesTexture* TextureOfView(uint32_t viewId, GlesViewKind kind);
    int32_t MakeTextureStorage(GlesTexture& texture, const GpuSubresourceData* initial);
    void UploadTexels(const GlesTexture& texture, int32_t mip, const GpuBox& area, const void* data, uint32_t rowPitch);
    void DeleteTextureObjects(GlesTexture& texture);
    void ForgetTexture(uint32_t id);
    // GL errors since the last check, as a result code.
    int32_t TakeGlResult();

    // ---- targets and copies (GlesTargets.cpp) ----
    // Null when GL finds the attachments incomplete.
    const Framebuffer* FramebufferFor(const std::array<uint32_t, 5>& textures);
    void AttachColour(GLenum target, GLenum attachment, const GlesTexture& texture);
    void AttachDepth(GLenum target, const GlesTexture& texture);
    void BindFramebuffer(GLuint name);
    void ClearDrawBuffer(GLint drawBuffer, const float rgba[4]);
    void ClearColour(const GlesTexture& texture, const float rgba[4]);
    // The bound targets as a draw meets them. A draw that tests neither depth nor stencil
    // goes without the depth buffer where it covers every colour target (so that GL's
    // render area stays the same): a software renderer then touches none of its tiles.
    std::array<uint32_t, 5> BoundTargets();
    GLuint BoundFramebufferHolding(uint32_t texture, bool depth, GLint* drawBuffer);
    void ReadIntoStaging(GlesTexture& destination, int32_t x, int32_t y, const GlesTexture& source, const GpuBox& box);
    void Blit(const GlesTexture& destination, int32_t x, int32_t y, const GlesTexture& source, const GpuBox& box);
    void PresentToWindow();

    // ---- pipeline (GlesPipeline.cpp) ----
    bool GuardBandFits(const GLint viewport[4], GLint width, GLint height) const;
    bool ApplyForDraw();
    void ApplyRasterizer();
    void ApplyBlend();
    void ApplyDepthStencil();
    int32_t CompileSource(GLenum type, const GpuShaderSource& source, GlesShader* out);
    // Null (said once on the debug console) where the bytecode does not translate.
    const GlesTranslation* Translated(const uint8_t* bytecode, uint32_t size, bool vertex);
    GlesProgram* ProgramFor(uint32_t vertexShader, uint32_t pixelShader);
    void FindUniforms(GlesProgram& program, const GlesShader& shader);
    void SendUniforms(GlesProgram& program);
    void ApplyAttributes();
    // The edges of `count` vertices of triangles from `first` on, as lines.
    void DrawEdges(uint32_t first, uint32_t count);
    void BindTexture(int32_t unit, GLuint texture);
    void BindArrayBuffer(GLuint buffer);
    void DeletePrograms(uint32_t shader);

    std::unique_ptr<GlesContext> m_context;
    bool m_contextLive = false; // made by Open and not yet taken by a device
    bool m_device = false;
    bool m_software = false;
    bool m_lost = false;
    int32_t m_lostReason = GPU_OK;
    uint32_t m_generation = 0;
    int32_t m_maxTextureSide = 0;
    GLint m_maxViewport[2] = {};
    std::string m_adapter;
    bool m_anisotropy = false;
    bool m_floatTargets = false;
    bool m_halfFloatTargets = false;
    bool m_bgraTargets = false; // 8-bit colour targets stored blue first
    GLenum (*m_resetStatus)() = nullptr;

    GlesTable<GlesTexture> m_textures;
    GlesTable<GlesView> m_views;
    GlesTable<GlesBuffer> m_buffers;
    GlesTable<GpuBlendDesc> m_blends;
    GlesTable<GpuDepthStencilDesc> m_depthStencils;
    GlesTable<GpuRasterizerDesc> m_rasterizers;
    GlesTable<GlesSampler> m_samplers;
    GlesTable<GlesShader> m_shaders;
    GlesTable<GlesLayout> m_layouts;

    GpuTexture m_backBuffer;
    bool m_fullscreen = false;
    GLuint m_vertexArray = 0;
    GLuint m_readFramebuffer = 0;
    GLuint m_editFramebuffer = 0;
    GLuint m_edgeBuffer = 0; // the indices of the wireframe's edges
    std::vector<GLuint> m_edges;
    std::vector<Framebuffer> m_framebuffers;
    std::unordered_map<uint64_t, GlesProgram> m_programs; // vertex shader id << 32 | pixel shader id
    // By the stage's letter and the bytecode; none where it does not translate. Emptied
    // when it holds more than kTranslationBytes, so that any run of files stays bounded.
    std::unordered_map<std::string, std::optional<GlesTranslation>> m_translations;
    size_t m_translationBytes = 0;
    static constexpr size_t kTranslationBytes = size_t(16) << 20;
    Bound m_bound;
    Applied m_applied;
};

} // namespace Host
