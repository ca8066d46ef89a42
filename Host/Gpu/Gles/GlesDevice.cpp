// The GL ES device: its context, the swap chain's back buffer, device loss, and the
// creation, release and writing of textures, views, buffers and state objects; and
// GlesGpu_Open, declared in GlesGpu.h.
#include "Host/Gpu/Gles/GlesDevice.h"

#include "Host/Gpu/Gles/GlesGpu.h"
#include "Host/System/System.h"

#include <GLES2/gl2ext.h>
#include <GLES3/gl32.h>

#include <malloc.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Host {

namespace {

// A new target starts transparent black, not with whatever the memory held.
constexpr float kTransparent[4] = {0, 0, 0, 0};

// Compares whole names one index at a time, so a longer extension name that merely contains this
// one does not match. It needs a current context, as do the other probes here.
bool HasGlExtension(const char* name)
{
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; i++) {
        const char* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (extension && std::strcmp(extension, name) == 0) return true;
    }
    return false;
}

// Looks for the known software renderers anywhere in the renderer's name, since drivers add
// versions and other details around it. With no name to read it answers false, and the renderer is
// treated as hardware.
bool IsSoftwareRenderer()
{
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        if (std::strstr(renderer, name)) return true;
    return false;
}

// One triangle drawn into a texel with a program of its own: a software renderer sets up
// its code generation at its first draw, which would otherwise fall in the game's first
// frame.
void MakeFirstDraw()
{
    static const char* const kVertex = "#version 300 es\nin vec4 p;\nvoid main() { gl_Position = p; }\n";
    static const char* const kPixel =
        "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
    GLuint shaders[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
    glShaderSource(shaders[0], 1, &kVertex, nullptr);
    glShaderSource(shaders[1], 1, &kPixel, nullptr);
    GLuint program = glCreateProgram();
    for (GLuint shader : shaders) {
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    // A bound attribute location takes effect only at the next link, so this comes before
    // glLinkProgram. Location 0 is the one given a value below.
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glViewport(0, 0, 1, 1);
    glUseProgram(program);
    // No attribute array is enabled, so the three vertices read this constant value and the draw
    // needs no vertex buffer.
    glVertexAttrib4f(0, 0, 0, 0, 1);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Waits until the draw has really been carried out; otherwise its cost could still fall later.
    glFinish();
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    for (GLuint shader : shaders) glDeleteShader(shader);
}

// The largest block the heap keeps once freed; as large as it would come to keep on its own.
constexpr size_t kLargestKept = size_t(32) << 20;

// A software renderer keeps its textures in the process's heap and zero-fills each one it
// makes. Pages the process never touched fault in one at a time, several microseconds each
// on a virtual machine, so a frame that made a 4 MB page paid 3 ms for it; and the heap
// hands a freed large block back to the system at once (an unmapping in the frame), so the
// next one faulted again. So blocks up to kLargestKept stay in the heap once freed.
void KeepFreedBlocks()
{
    // Blocks below 32 MB come from the heap instead of a mapping of their own, and the heap's top
    // is given back only once more than 64 MB of it is free. Setting these values also stops glibc
    // from adjusting its thresholds by itself.
    mallopt(M_MMAP_THRESHOLD, int(kLargestKept));
    mallopt(M_TRIM_THRESHOLD, int(2 * kLargestKept));
}

// Whether a texture stored blue first can be drawn into: a software renderer blends into
// that order faster than into red first, with the same texels.
bool BgraTargetsRender()
{
    if (!HasGlExtension("GL_EXT_texture_format_BGRA8888")) return false;
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The extension defines GL_BGRA_EXT as both the internal format and the format of the data, so
    // the two arguments agree. MakeTextureStorage creates its blue-first textures the same way,
    // which makes this a trial of the real case.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, 1, 1, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // Both tests are needed: a refused glTexImage2D shows up as an error, while a texture that is
    // accepted but cannot be drawn into shows up as an incomplete framebuffer.
    const bool complete = glGetError() == GL_NO_ERROR && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    return complete;
}

} // namespace

// Gives the GL storage format, the upload format and type, the bytes per texel, whether red and
// blue change places, and whether the texels are floating point. An unknown format gives all
// zeros, so callers test internal or bytes for 0 before they use the rest.
GlesFormat Gles_TextureFormat(GpuFormat format)
{
    switch (format) {
    case GPU_FORMAT_R8G8B8A8_UNORM: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, false, false};
    // Stored as RGBA8 like the format above; only the swap flag differs, and UploadTexels acts on
    // it.
    case GPU_FORMAT_B8G8R8A8_UNORM: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, true, false};
    case GPU_FORMAT_B5G6R5_UNORM: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, false, false};
    case GPU_FORMAT_R16_FLOAT: return {GL_R16F, GL_RED, GL_HALF_FLOAT, 2, false, true};
    case GPU_FORMAT_R32_FLOAT: return {GL_R32F, GL_RED, GL_FLOAT, 4, false, true};
    case GPU_FORMAT_R16G16B16A16_FLOAT: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8, false, true};
    case GPU_FORMAT_R32G32B32A32_FLOAT: return {GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, false, true};
    case GPU_FORMAT_D24_UNORM_S8_UINT: return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, false, false};
    default: return {};
    }
}

// The context passes into the GlesGpu, so deleting the gpu on failure frees both. Success means
// only that a suitable context exists: the device itself is made by CreateDevice.
IGpu* GlesGpu_Open(IWindow* window, std::string* whyNot)
{
    GlesContext* context = GlesContext_Open(window, whyNot);
    if (!context) return nullptr;
    auto* gpu = new GlesGpu(std::unique_ptr<GlesContext>(context));
    if (gpu->Open(whyNot)) return gpu;
    delete gpu;
    return nullptr;
}

GlesGpu::~GlesGpu() { ReleaseDevice(); }

// Checks that the context can serve at all and leaves it current for the first CreateDevice, with
// m_contextLive marking it as made but not yet owned by a device.
bool GlesGpu::Open(std::string* whyNot)
{
    if (!m_context->Create(whyNot)) return false;
    m_contextLive = true;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Stays 0 if the query is not understood, which then fails the version test below.
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    if (!version || major < 3) {
        *whyNot = "the context is not OpenGL ES 3";
    } else if (!m_context->GetProcAddress("glClipControlEXT")) {
        *whyNot = "OpenGL ES has no clip control";
    } else {
        return true;
    }
    m_context->Destroy();
    m_contextLive = false;
    return false;
}

// Sets up everything that belongs to one context: clip rules, limits, extension flags, helper
// objects and the records of GL state. CreateDevice runs it for each new device, so nothing found
// out about an earlier context is carried over.
bool GlesGpu::InitialiseContext(std::string* whyNot)
{
    auto clipControl = reinterpret_cast<void (*)(GLenum, GLenum)>(m_context->GetProcAddress("glClipControlEXT"));
    if (!clipControl) {
        *whyNot = "no clip control";
        return false;
    }
    // Puts the origin at the upper left and clip depth in 0 to 1, the conventions of Direct3D,
    // which the callers' formats and error codes follow.
    clipControl(GL_UPPER_LEFT_EXT, GL_ZERO_TO_ONE_EXT);
    m_resetStatus = nullptr;
    if (m_context->Robust()) {
        // The first name that resolves is used: core, then KHR, then EXT. If none does, the
        // pointer ends up null and CheckLoss can report only a loss already recorded.
        for (const char* name : {"glGetGraphicsResetStatus", "glGetGraphicsResetStatusKHR", "glGetGraphicsResetStatusEXT"})
            if ((m_resetStatus = reinterpret_cast<GLenum (*)()>(m_context->GetProcAddress(name)))) break;
    }
    m_software = IsSoftwareRenderer();
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    m_adapter = renderer ? renderer : "";
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &m_maxTextureSide);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, m_maxViewport);
    m_anisotropy = HasGlExtension("GL_EXT_texture_filter_anisotropic");
    m_floatTargets = HasGlExtension("GL_EXT_color_buffer_float");
    // Full float targets include the half float ones, so either extension is enough here.
    m_halfFloatTargets = m_floatTargets || HasGlExtension("GL_EXT_color_buffer_half_float");

    // Rows are packed without padding. A row of 3 texels at 2 bytes is 6 bytes long; with the
    // default alignment of 4, GL would look for the next row at byte 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The element array binding belongs to the vertex array, so this one must be bound before the
    // edge buffer is.
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);
    glGenFramebuffers(1, &m_readFramebuffer);
    glGenFramebuffers(1, &m_editFramebuffer);
    // The vertex array keeps it bound for the wireframe's edges.
    glGenBuffers(1, &m_edgeBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_edgeBuffer);
    if (m_software) {
        // The heap is set up before the first draw, so that what the renderer allocates there
        // already follows the new thresholds.
        KeepFreedBlocks();
        MakeFirstDraw();
    }
    m_bgraTargets = m_software && BgraTargetsRender();
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    // The records start afresh, because the calls above changed GL state directly and names noted
    // for an earlier context mean nothing in this one.
    m_bound = Bound();
    m_applied = Applied();
    // The probes may have raised errors; they are cleared so that no later call takes them for its
    // own.
    TakeGlResult();
    return true;
}

// Picks a level, replaces the device if there is one, and takes over the context left by Open or
// makes a new one. The reached level is written only on success.
int32_t GlesGpu::CreateDevice(GpuDriver driver, const int32_t* levels, int32_t count, int32_t* reached)
{
    int32_t level = 0;
    // Takes the first entry that is not above 11_0. For the list 11_1, 11_0, 10_0 the first is
    // skipped and 11_0 is chosen; entries after the chosen one are not looked at. An empty list,
    // or one with only 11_1, leaves level at 0 and is unsupported.
    for (int32_t i = 0; i < count && !level; i++) {
        if (levels[i] < GPU_LEVEL_9_1 || levels[i] > GPU_LEVEL_11_1) return GPU_E_INVALIDARG;
        if (levels[i] <= GPU_LEVEL_11_0) level = levels[i];
    }
    if (!level) return GPU_ERROR_UNSUPPORTED;
    // Comes after the checks on the levels, so a call refused for its arguments leaves the present
    // device as it was.
    if (m_device) ReleaseDevice();
    std::string whyNot;
    if (!m_contextLive && !m_context->Create(&whyNot)) return GPU_E_FAIL;
    m_contextLive = true;
    // A software renderer is the WARP of this platform; the context waits for that call.
    if (driver == GPU_DRIVER_HARDWARE && IsSoftwareRenderer()) return GPU_ERROR_UNSUPPORTED;
    // From here the context belongs to the device being made. If the set-up fails it is destroyed
    // with the flag already cleared, so the next call creates a new one.
    m_contextLive = false;
    if (!InitialiseContext(&whyNot)) {
        m_context->Destroy();
        return GPU_E_FAIL;
    }
    // The generation goes along with each handle stored or looked up, to tell this device's
    // handles from an earlier one's. It keeps to 8 bits and skips 0: after 255 the mask gives 0,
    // which becomes 1.
    m_generation = (m_generation + 1) & 0xFFu;
    if (m_generation == 0) m_generation = 1;
    m_device = true;
    m_lost = false;
    m_lostReason = GPU_OK;
    *reached = level;
    return GPU_OK;
}

// Also handles a context that Open or a refused hardware request left without a device. Calling it
// twice does no harm, since the second call finds neither a device nor a live context.
void GlesGpu::ReleaseDevice()
{
    if (!m_device) {
        if (m_contextLive) m_context->Destroy();
        m_contextLive = false;
        return;
    }
    // The context takes every GL object with it.
    m_context->Destroy();
    // Only the records are dropped, with no GL deletes, because no context is current any more to
    // take them.
    m_textures.Clear();
    m_views.Clear();
    m_buffers.Clear();
    m_blends.Clear();
    m_depthStencils.Clear();
    m_rasterizers.Clear();
    m_samplers.Clear();
    m_shaders.Clear();
    m_layouts.Clear();
    m_framebuffers.clear();
    m_programs.clear();
    m_backBuffer = {};
    m_vertexArray = m_readFramebuffer = m_editFramebuffer = m_edgeBuffer = 0;
    m_device = false;
    m_lost = false;
}

// Answers 1 when the sample count can be used and 0 when it cannot. A single sample is accepted
// for any format. Above that the count must be one that GL lists: if it lists 4 and 2, asking for
// 3 gives 0.
uint32_t GlesGpu::CheckMultisampleQualityLevels(GpuFormat format, int32_t samples)
{
    if (!m_device) return 0;
    if (samples <= 1) return 1;
    const GLenum internal = Gles_TextureFormat(format).internal;
    if (!internal) return 0;
    GLint count = 0;
    glGetInternalformativ(GL_RENDERBUFFER, internal, GL_NUM_SAMPLE_COUNTS, 1, &count);
    std::vector<GLint> counts(size_t(std::max(count, 0)));
    if (count > 0) glGetInternalformativ(GL_RENDERBUFFER, internal, GL_SAMPLES, count, counts.data());
    return std::find(counts.begin(), counts.end(), samples) != counts.end() ? 1 : 0;
}

// True means that GL must not be used, which includes having no device. Once seen, a loss stays
// recorded until the device is released or replaced, so the status is not asked for again and the
// first reason is kept.
bool GlesGpu::CheckLoss()
{
    if (!m_device) return true;
    if (m_lost) return true;
    if (!m_resetStatus) return false;
    const GLenum status = m_resetStatus();
    if (status == GL_NO_ERROR) return false;
    m_lost = true;
    // A reset that this context caused is reported as a hang; a reset from elsewhere or of unknown
    // cause is reported as a plain reset.
    m_lostReason = status == GL_GUILTY_CONTEXT_RESET ? Hresult(0x887A0006) // DXGI_ERROR_DEVICE_HUNG
                                                     : GPU_ERROR_DEVICE_RESET;
    return true;
}

int32_t GlesGpu::GetDeviceRemovedReason()
{
    if (!m_device) return GPU_ERROR_DEVICE_REMOVED;
    // CheckLoss runs first because it is what fills in m_lostReason.
    return CheckLoss() ? m_lostReason : GPU_OK;
}

// Only records the loss and leaves the context alone, so callers meet the same answers as after a
// real reset and CreateDevice can recover from it.
void GlesGpu::InjectDeviceLoss()
{
    if (!m_device) return;
    m_lost = true;
    m_lostReason = GPU_ERROR_DEVICE_RESET;
}

int32_t GlesGpu::TakeGlResult()
{
    int32_t result = GPU_OK;
    // GL can hold several errors at once, so they are read until none is left. Out of memory and a
    // lost context replace whatever was found before; other errors count only if nothing was found
    // yet. Invalid operation followed by out of memory gives out of memory. Callers also use this
    // to clear old errors before their own work.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        if (error == GL_OUT_OF_MEMORY) result = GPU_E_OUTOFMEMORY;
        else if (error == GL_CONTEXT_LOST) result = GPU_ERROR_DEVICE_REMOVED;
        else if (result == GPU_OK) result = GPU_E_INVALIDARG;
    }
    return result;
}

// ---- swap chain ----

int32_t GlesGpu::CreateSwapChain(int32_t width, int32_t height, bool fullscreen)
{
    if (!m_device) return GPU_ERROR_DEVICE_REMOVED;
    if (width <= 0 || height <= 0) return GPU_E_INVALIDARG;
    // The old back buffer goes first, so the two are never held together. If making the new one
    // fails, there is no swap chain left.
    ReleaseSwapChain();
    GpuTextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = GPU_FORMAT_B8G8R8A8_UNORM;
    desc.bindFlags = GPU_BIND_RENDER_TARGET;
    int32_t result = CreateTexture2D(desc, nullptr, &m_backBuffer);
    if (Gpu_Failed(result)) return result;
    m_fullscreen = false;
    // A window that cannot go fullscreen does not undo the swap chain: the back buffer stays, and
    // the status tells the caller.
    if (fullscreen) return SetFullscreenState(true) == GPU_OK ? GPU_OK : GPU_STATUS_OCCLUDED;
    return GPU_OK;
}

// Replaces the back buffer's storage under the same record and id, so views, which refer to their
// texture by id, go on leading to it. The old contents are lost and the new storage starts
// cleared.
int32_t GlesGpu::ResizeBuffers(int32_t width, int32_t height)
{
    if (CheckLoss()) return GPU_ERROR_DEVICE_REMOVED;
    GlesTexture* back = FindTexture(m_backBuffer.id);
    if (!back) return GPU_ERROR_INVALID_CALL;
    if (width <= 0 || height <= 0) return GPU_E_INVALIDARG;
    // Cached framebuffers still hold the old GL object and have to go before it does.
    ForgetTexture(m_backBuffer.id);
    DeleteTextureObjects(*back);
    back->desc.width = width;
    back->desc.height = height;
    return MakeTextureStorage(*back, nullptr);
}

int32_t GlesGpu::SetFullscreenState(bool fullscreen)
{
    if (CheckLoss()) return GPU_ERROR_DEVICE_REMOVED;
    // Without a window there is nothing to switch: leaving fullscreen succeeds and entering it is
    // not available.
    if (!m_context->HasWindow()) return fullscreen ? GPU_ERROR_NOT_CURRENTLY_AVAILABLE : GPU_OK;
    if (fullscreen == m_fullscreen) return GPU_OK;
    if (!m_context->SetFullscreen(fullscreen)) return GPU_ERROR_NOT_CURRENTLY_AVAILABLE;
    m_fullscreen = fullscreen;
    return GPU_OK;
}

void GlesGpu::ReleaseSwapChain()
{
    // The window is put back first, so that releasing the swap chain does not leave it fullscreen.
    if (m_fullscreen) m_context->SetFullscreen(false);
    m_fullscreen = false;
    Release(m_backBuffer);
}

// Checks for a loss before and after, since the reset may happen during the frame's own work.
// Without a window nothing is shown, and the flush just sends the queued commands on.
int32_t GlesGpu::Present(int32_t syncInterval)
{
    // A lost device answers with DEVICE_REMOVED; GetDeviceRemovedReason tells why.
    if (CheckLoss()) return GPU_ERROR_DEVICE_REMOVED;
    if (!FindTexture(m_backBuffer.id)) return GPU_ERROR_INVALID_CALL;
    if (m_context->HasWindow()) {
        PresentToWindow();
        // An interval of 7 becomes 4 and a negative one becomes 0.
        m_context->Swap(std::clamp(syncInterval, 0, 4));
    } else {
        glFlush();
    }
    return CheckLoss() ? GPU_ERROR_DEVICE_REMOVED : GPU_OK;
}

namespace {
// The free space is touched in pieces of this size: holes smaller than a piece stay as
// they are.
constexpr size_t kFreePiece = size_t(64) << 10;

// Much of the heap's free space below its top was never written (large blocks freed
// untouched), and the best fit for a texture or a surface made in play is often there:
// its pages faulted in, a few dozen for each 160 x 284 surface. So that space is taken in
// pieces, each touched, until a piece comes from the top (the top's size changes), and
// given back; the pieces rejoin the free space they were cut from.
void TouchFreeSpace()
{
    // An upper bound on the pieces: all the free bytes in pieces of 64 KB, plus one for the rest.
    // With 1 MB free that is 17.
    const size_t most = mallinfo2().fordblks / kFreePiece + 1;
    std::vector<void*> pieces;
    // Reserved before the top is measured, so that the vector's own memory does not change the top
    // and end the loop early.
    pieces.reserve(most);
    const size_t top = mallinfo2().keepcost;
    while (pieces.size() < most) {
        void* piece = std::malloc(kFreePiece);
        if (!piece) break;
        pieces.push_back(piece);
        // This piece was cut from the top, so the holes below have no more room for its size. It
        // is already in the list and is freed with the others, untouched.
        if (mallinfo2().keepcost != top) break;
        System_TouchPages(piece, kFreePiece);
    }
    for (void* piece : pieces) std::free(piece);
}
} // namespace

// The memory the first frames' textures take, touched now and freed into the heap they
// take it from (see KeepFreedBlocks). The heap gives a block the smallest free space it
// fits, so only blocks of the textures' own size ready the space they will be given: in a
// heap with holes left by earlier textures, one larger block readies space that none of
// them is given. Then the rest of the heap's free space, for the smaller ones.
void GlesGpu::WarmUpMemory(uint64_t bytes, int32_t count)
{
    // Besides sparing hardware renderers the work, this keeps the division below from a size of 0
    // and the count from reaching 0 for a size above the limit.
    if (!m_software || bytes == 0 || bytes > kLargestKept || count <= 0) return;
    const size_t size = size_t(bytes);
    // Keeps the total within 32 MB: textures of 4 MB are limited to 8 blocks.
    count = std::min(count, int32_t(kLargestKept / size));
    std::vector<void*> blocks;
    for (int32_t n = 0; n < count; n++) {
        void* block = std::malloc(size);
        if (!block) break;
        blocks.push_back(block);
        System_TouchPages(block, size);
    }
    // Freed only after all have been taken; freeing each at once would let malloc hand out the
    // same block again and touch just one place.
    for (void* block : blocks) std::free(block);
    TouchFreeSpace();
}

// ---- textures and views ----

int32_t GlesGpu::MakeTextureStorage(GlesTexture& texture, const GpuSubresourceData* initial)
{
    const GpuTextureDesc& desc = texture.desc;
    const GlesFormat format = Gles_TextureFormat(desc.format);
    // Clears older errors, so that the results taken below speak only of this texture.
    TakeGlResult();
    // A staging texture is plain memory with no GL object. At 10 x 4 texels of 4 bytes the pitch
    // is 40 and the block 160 bytes, all zero.
    if (desc.usage == GPU_USAGE_STAGING) {
        texture.rowPitch = uint32_t(desc.width) * format.bytes;
        texture.staging.assign(size_t(texture.rowPitch) * size_t(desc.height), 0);
        return GPU_OK;
    }
    const bool depth = desc.bindFlags & GPU_BIND_DEPTH_STENCIL;
    // Depth and multisampled targets become renderbuffers, which can be drawn into but not
    // sampled; CreateTexture2D and ViewAllowed keep shader use away from multisampled ones.
    if (depth || desc.sampleCount > 1) {
        glGenRenderbuffers(1, &texture.renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, texture.renderbuffer);
        // GL takes 0 samples to mean an ordinary renderbuffer, so a count of 1 is passed as 0.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, desc.sampleCount > 1 ? desc.sampleCount : 0,
                                         format.internal, desc.width, desc.height);
        int32_t result = TakeGlResult();
        if (result == GPU_OK && !depth) ClearColour(texture, kTransparent);
        return result;
    }
    glGenTextures(1, &texture.texture);
    BindTexture(0, texture.texture);
    // Blue-first storage is used only for 8-bit colour targets on a software renderer that passed
    // the probe. UploadTexels reads this flag to decide the byte order.
    texture.bgra = m_bgraTargets && format.internal == GL_RGBA8 && (desc.bindFlags & GPU_BIND_RENDER_TARGET);
    if (texture.bgra) {
        // Each level is allocated by itself, with no side below 1: an 8 x 2 texture with 4 levels
        // gets 8 x 2, 4 x 1, 2 x 1 and 1 x 1.
        for (int32_t level = 0; level < desc.mipLevels; level++)
            glTexImage2D(GL_TEXTURE_2D, level, GL_BGRA_EXT, std::max(desc.width >> level, 1),
                         std::max(desc.height >> level, 1), 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
        // Storage made level by level does not know its own count. Without this limit, a chain
        // that stops before 1 x 1 would be incomplete under a mipmap filter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, desc.mipLevels - 1);
    } else {
        glTexStorage2D(GL_TEXTURE_2D, desc.mipLevels, format.internal, desc.width, desc.height);
    }
    // What a unit without a sampler object samples with: linear and clamped.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    int32_t result = TakeGlResult();
    // Comes before the initial data is uploaded, which then overwrites the cleared texels.
    if (result == GPU_OK && (desc.bindFlags & GPU_BIND_RENDER_TARGET)) ClearColour(texture, kTransparent);
    if (Gpu_Failed(result) || !initial) return result;
    // The size is halved along with the level, and a level whose data is null keeps what it had.
    int32_t width = desc.width, height = desc.height;
    for (int32_t level = 0; level < desc.mipLevels; level++) {
        // The bytes come in the format's order, as an update's do.
        if (initial[level].data)
            UploadTexels(texture, level, GpuBox{0, 0, width, height}, initial[level].data, initial[level].rowPitch);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    return TakeGlResult();
}

// Checks the description against what GL and this device can do, then makes the storage and
// records it. On any failure the handle stays empty and the GL objects made so far are deleted.
int32_t GlesGpu::CreateTexture2D(const GpuTextureDesc& desc, const GpuSubresourceData* initial, GpuTexture* out)
{
    *out = {};
    if (CheckLoss()) return GPU_ERROR_DEVICE_REMOVED;
    const GlesFormat format = Gles_TextureFormat(desc.format);
    const bool target = desc.bindFlags & GPU_BIND_RENDER_TARGET;
    const bool depth = desc.bindFlags & GPU_BIND_DEPTH_STENCIL;
    if (!format.internal || desc.width <= 0 || desc.height <= 0 || desc.width > m_maxTextureSide ||
        desc.height > m_maxTextureSide || desc.mipLevels < 1 || desc.sampleCount < 1)
        return GPU_E_INVALIDARG;
    // The depth flag and the depth format must come together; one without the other is refused.
    if (depth != (desc.format == GPU_FORMAT_D24_UNORM_S8_UINT)) return GPU_E_INVALIDARG;
    // A multisampled texture has a single level, is not read by shaders, and needs a sample count
    // that GL lists for its format.
    if (desc.sampleCount > 1 && ((desc.bindFlags & GPU_BIND_SHADER_RESOURCE) || desc.mipLevels != 1 ||
                                 !CheckMultisampleQualityLevels(desc.format, desc.sampleCount)))
        return GPU_E_INVALIDARG;
    const bool fullFloat = desc.format == GPU_FORMAT_R32_FLOAT || desc.format == GPU_FORMAT_R32G32B32A32_FLOAT;
    // 32-bit float targets need the full float extension, while 16-bit ones can do with the half
    // float one. Float textures that are only sampled need neither.
    if (target && format.floating && !(fullFloat ? m_floatTargets : m_halfFloatTargets)) return GPU_E_INVALIDARG;
    if (desc.usage == GPU_USAGE_STAGING && (desc.bindFlags || desc.format == GPU_FORMAT_D24_UNORM_S8_UINT))
        return GPU_E_INVALIDARG;
    // The bit width of the longer side is the length of the full mip chain. For 160 x 284 it is
    // that of 284, which is 9: 284, 142, 71, 35, 17, 8, 4, 2, 1.
    if (desc.mipLevels > int32_t(std::bit_width(uint32_t(std::max(desc.width, desc.height))))) return GPU_E_INVALIDARG;

    GlesTexture texture;
    texture.desc = desc;
    int32_t result = MakeTextureStorage(texture, initial);
    if (Gpu_Failed(result)) {
        DeleteTextureObjects(texture);
        return result;
    }
    out->id = m_textures.Add(std::move(texture), m_generation);
    return GPU_OK;
}

// Frees the GL objects but leaves the record and its description, which ResizeBuffers fills again.
void GlesGpu::DeleteTextureObjects(GlesTexture& texture)
{
    if (texture.texture) {
        // GL unbinds a deleted texture and may give its name to a new one. A record left in place
        // would make that new texture look bound already.
        for (GLuint& bound : m_applied.textures)
            if (bound == texture.texture) bound = 0;
        glDeleteTextures(1, &texture.texture);
    }
    if (texture.renderbuffer) glDeleteRenderbuffers(1, &texture.renderbuffer);
    texture.texture = texture.renderbuffer = 0;
    texture.staging.clear();
}

// Framebuffers that hold the texture go with it.
void GlesGpu::ForgetTexture(uint32_t id)
{
    // The last entry moves into the gap, so the index stays where it is to look at the moved one
    // next.
    for (size_t i = 0; i < m_framebuffers.size();) {
        const auto& textures = m_framebuffers[i].textures;
        if (std::find(textures.begin(), textures.end(), id) == textures.end()) {
            i++;
            continue;
        }
        // No framebuffer in use has this name, so the next comparison fails and a bind follows.
        if (m_applied.framebuffer == m_framebuffers[i].name) m_applied.framebuffer = ~0u;
        glDeleteFramebuffers(1, &m_framebuffers[i].name);
        m_framebuffers[i] = m_framebuffers.back();
        m_framebuffers.pop_back();
    }
}

// Gives null for an unknown view, for a view of another kind, and for a view whose texture is
// gone. Views do not keep their texture alive.
GlesTexture* GlesGpu::TextureOfView(uint32_t viewId, GlesViewKind kind)
{
    GlesView* view = m_views.Find(viewId, m_generation);
    return view && view->kind == kind ? FindTexture(view->texture) : nullptr;
}

namespace {
// A view needs the matching bind flag on its texture, and a shader view also needs a single
// sample, because multisampled textures are stored as renderbuffers.
bool ViewAllowed(const GpuTextureDesc& desc, GlesViewKind kind)
{
    switch (kind) {
    case GLES_VIEW_SHADER: return (desc.bindFlags & GPU_BIND_SHADER_RESOURCE) && desc.sampleCount == 1;
    case GLES_VIEW_TARGET: return desc.bindFlags & GPU_BIND_RENDER_TARGET;
    case GLES_VIEW_DEPTH: return desc.bindFlags & GPU_BIND_DEPTH_STENCIL;
    }
    return false;
}
} // namespace

// The three view functions differ only in the kind they check and store. A view makes no GL
// object; it is a record of the texture's id and the kind.
#define GLES_CREATE_VIEW(Function, Kind)                                          \
    int32_t GlesGpu::Function(GpuTexture texture, GpuView* out)                   \
    {                                                                             \
        *out = {};                                                                \
        if (CheckLoss()) return GPU_ERROR_DEVICE_REMOVED;                         \
        GlesTexture* record = FindTexture(texture.id);                            \
        if (!record || !ViewAllowed(record->desc, Kind)) return GPU_E_INVALIDARG; \
        out->id = m_views.Add(GlesView{texture.id, Kind}, m_generation);          \
        return GPU_OK;                                                            \
    }
GLES_CREATE_VIEW(CreateShaderResourceView, GLES_VIEW_SHADER)
GLES_CREATE_VIEW(CreateRenderTargetView, GLES_VIEW_TARGET)
GLES_CREATE_VIEW(CreateDepthStencilView, GLES_VIEW_DEPTH)
#undef GLES_CREATE_VIEW

// ---- buffers ----

int32_t GlesGpu::CreateBuffer(const GpuBufferDesc& desc, const void* initial, GpuBuffer* out)
{
    *out = {};
    if (CheckLoss()) return GPU_ERROR_DEVICE_REMOVED;
    const bool constant = desc.bindFlags & GPU_BIND_CONSTANT_BUFFER;
    // A constant buffer cannot double as a vertex buffer, since each buffer here has one GL
    // target, and a dynamic buffer must allow writes from the CPU or it could not be mapped for
    // them.
    if (desc.byteWidth == 0 || (constant && (desc.bindFlags & GPU_BIND_VERTEX_BUFFER)) ||
        (desc.usage == GPU_USAGE_DYNAMIC && !(desc.cpuAccess & GPU_CPU_ACCESS_WRITE)))
        return GPU_E_INVALIDARG;
    GlesBuffer buffer;
    buffer.desc = desc;
    buffer.target = constant ? GL_UNIFORM_BUFFER : GL_ARRAY_BUFFER;
    TakeGlResult();
    glGenBuffers(1, &buffer.name);
    // Array buffer binds go through the record in m_applied. The uniform bind touches only the
    // general binding point, not the indexed ones that m_applied.constantBuffers stands for.
    if (buffer.target == GL_ARRAY_BUFFER) BindArrayBuffer(buffer.name);
    else glBindBuffer(GL_UNIFORM_BUFFER, buffer.name);
    glBufferData(buffer.target, GLsizeiptr(desc.byteWidth), initial,
                 desc.usage == GPU_USAGE_DYNAMIC ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    int32_t result = TakeGlResult();
    if (Gpu_Failed(result)) {
        glDeleteBuffers(1, &buffer.name);
        if (m_applied.arrayBuffer == buffer.name) m_applied.arrayBuffer = 0;
        return result;
    }
    // Only constant buffers get a copy in memory, zeroed when no initial data is given. As the
    // size is never 0 here, a shadow that is not empty marks a constant buffer, which UpdateBuffer
    // relies on.
    if (constant) {
        buffer.shadow.assign(desc.byteWidth, 0);
        if (initial) std::memcpy(buffer.shadow.data(), initial, desc.byteWidth);
    }
    out->id = m_buffers.Add(std::move(buffer), m_generation);
    return GPU_OK;
}

void GlesGpu::UpdateBuffer(GpuBuffer id, const void* data, uint32_t bytes)
{
    GlesBuffer* buffer = m_buffers.Find(id.id, m_generation);
    if (!buffer || !data || CheckLoss()) return;
    // Writes from the start of the buffer and cuts what does not fit: 80 bytes into a buffer of 64
    // writes 64.
    bytes = std::min(bytes, buffer->desc.byteWidth);
    if (buffer->target == GL_ARRAY_BUFFER) BindArrayBuffer(buffer->name);
    else glBindBuffer(GL_UNIFORM_BUFFER, buffer->name);
    glBufferSubData(buffer->target, 0, GLsizeiptr(bytes), data);
    if (!buffer->shadow.empty()) {
        std::memcpy(buffer->shadow.data(), data, bytes);
        // Moves on with each write to the shadow, so a stored version tells whether the contents
        // have changed since.
        buffer->version++;
    }
}

// Maps the whole buffer for writing and returns null if it is not dynamic or the mode is not one
// of the two below. The pointer is good until UnmapBuffer.
void* GlesGpu::MapBuffer(GpuBuffer id, GpuMap map)
{
    GlesBuffer* buffer = m_buffers.Find(id.id, m_generation);
    if (!buffer || buffer->desc.usage != GPU_USAGE_DYNAMIC || CheckLoss()) return nullptr;
    GLbitfield access = GL_MAP_WRITE_BIT;
    // Discard lets GL give fresh memory instead of waiting for draws that still read the old
    // contents, so the caller must write all it needs again. No-overwrite skips the waiting as
    // well, but keeps the contents, and the caller must leave alone the parts still in use.
    if (map == GPU_MAP_WRITE_DISCARD) access |= GL_MAP_INVALIDATE_BUFFER_BIT;
    else if (map == GPU_MAP_WRITE_NO_OVERWRITE) access |= GL_MAP_UNSYNCHRONIZED_BIT;
    else return nullptr;
    if (buffer->target == GL_ARRAY_BUFFER) BindArrayBuffer(buffer->name);
    else glBindBuffer(GL_UNIFORM_BUFFER, buffer->name);
    return glMapBufferRange(buffer->target, 0, GLsizeiptr(buffer->desc.byteWidth), access);
}

void GlesGpu::UnmapBuffer(GpuBuffer id)
{
    GlesBuffer* buffer = m_buffers.Find(id.id, m_generation);
    // Does not ask about a loss, so a buffer mapped before the device was lost can still be
    // unmapped.
    if (!buffer || !m_device) return;
    // Another buffer may have been bound since the map, and glUnmapBuffer acts on whichever one is
    // bound.
    if (buffer->target == GL_ARRAY_BUFFER) BindArrayBuffer(buffer->name);
    else glBindBuffer(GL_UNIFORM_BUFFER, buffer->name);
    glUnmapBuffer(buffer->target);
}

// ---- texture memory ----

void GlesGpu::UpdateSubresource(GpuTexture id, int32_t mip, const GpuBox* box, const void* data, uint32_t rowPitch)
{
    GlesTexture* texture = FindTexture(id.id);
    if (!texture || !data || CheckLoss()) return;
    const GlesFormat format = Gles_TextureFormat(texture->desc.format);
    if (mip < 0 || mip >= texture->desc.mipLevels || format.bytes == 0) return;
    // Level 2 of a 160 x 284 texture is 40 x 71.
    const int32_t levelWidth = std::max(texture->desc.width >> mip, 1);
    const int32_t levelHeight = std::max(texture->desc.height >> mip, 1);
    GpuBox area = box ? *box : GpuBox{0, 0, levelWidth, levelHeight};
    // Right and bottom lie just outside the box. A box that is empty or reaches past the level is
    // dropped whole, not clipped.
    if (area.left < 0 || area.top < 0 || area.right > levelWidth || area.bottom > levelHeight ||
        area.left >= area.right || area.top >= area.bottom)
        return;
    const int32_t width = area.right - area.left, height = area.bottom - area.top;
    // A pitch of 0 means rows with no padding.
    if (rowPitch == 0) rowPitch = uint32_t(width) * format.bytes;

    // Staging memory is written row by row, as its pitch and the caller's may differ. With a pitch
    // of 40 and 4 bytes per texel, a box at left 2, top 1 starts at byte 48.
    if (!texture->staging.empty()) {
        for (int32_t row = 0; row < height; row++)
            std::memcpy(&texture->staging[size_t(area.top + row) * texture->rowPitch + size_t(area.left) * format.bytes],
                        static_cast<const uint8_t*>(data) + size_t(row) * rowPitch, size_t(width) * format.bytes);
        return;
    }
    // Textures kept in a renderbuffer have no texture object and take no upload.
    if (texture->texture) UploadTexels(*texture, mip, area, data, rowPitch);
}

void GlesGpu::UploadTexels(const GlesTexture& texture, int32_t mip, const GpuBox& area, const void* data,
                           uint32_t rowPitch)
{
    const GlesFormat format = Gles_TextureFormat(texture.desc.format);
    const int32_t width = area.right - area.left, height = area.bottom - area.top;
    // The bytes come in the order of the texture's format; storage blue first turns it.
    const bool swap = format.swapRedBlue != texture.bgra;
    std::vector<uint8_t> swapped;
    // GL counts the row length in whole texels, so a pitch of 7 bytes with 2-byte texels cannot be
    // expressed and the rows have to be copied together.
    if (swap || rowPitch % format.bytes != 0) {
        // Rows gathered tightly, and red and blue exchanged where the storage asks.
        swapped.resize(size_t(width) * size_t(height) * format.bytes);
        for (int32_t row = 0; row < height; row++)
            std::memcpy(&swapped[size_t(row) * size_t(width) * format.bytes],
                        static_cast<const uint8_t*>(data) + size_t(row) * rowPitch, size_t(width) * format.bytes);
        // Steps of 4 are right because a swap arises only for the two 8-bit formats of four
        // channels; bytes 0 and 2 change places, green and alpha stay.
        if (swap)
            for (size_t i = 0; i < swapped.size(); i += 4) std::swap(swapped[i], swapped[i + 2]);
        data = swapped.data();
        rowPitch = uint32_t(width) * format.bytes;
    }
    BindTexture(0, texture.texture);
    // In texels, not bytes: a pitch of 640 at 4 bytes per texel gives 160.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(rowPitch / format.bytes));
    glTexSubImage2D(GL_TEXTURE_2D, mip, area.left, area.top, width, height, texture.bgra ? GL_BGRA_EXT : format.format,
                    format.type, data);
    // The setting belongs to the context and would skew later uploads that expect tight rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Hands out the texture's own memory, not a copy, so the pointer ends with the texture. The pitch
// is written only when the call succeeds.
const void* GlesGpu::MapStaging(GpuTexture id, uint32_t* rowPitch)
{
    GlesTexture* texture = FindTexture(id.id);
    if (!texture || texture->desc.usage != GPU_USAGE_STAGING) return nullptr;
    *rowPitch = texture->rowPitch;
    return texture->staging.data();
}

// ---- state objects ----

int32_t GlesGpu::CreateBlendState(const GpuBlendDesc& desc, GpuBlendState* out)
{
    *out = {};
    if (CheckLoss()) return GPU_ERROR_DEVICE_REMOVED;
    // Takes 1 to 11, 14 and 15; 12, 13 and anything else outside these are refused.
    auto factor = [](int32_t f) { return (f >= 1 && f <= 11) || f == 14 || f == 15; };
    auto op = [](int32_t o) { return o >= 1 && o <= 5; };
    if (!factor(desc.sourceColour) || !factor(desc.destColour) || !factor(desc.sourceAlpha) ||
        !factor(desc.destAlpha) || !op(desc.colourOp) || !op(desc.alphaOp))
        return GPU_E_INVALIDARG;
    // Colour factors have no place in the alpha part.
    for (int32_t f : {desc.sourceAlpha, desc.destAlpha})
        if (f == 3 || f == 4 || f == 9 || f == 10) return GPU_E_INVALIDARG;
    // GL ES has no blend objects, so the checked description itself is what is stored. The
    // depth-stencil and rasterizer states are kept the same way.
    out->id = m_blends.Add(desc, m_generation);
    return GPU_OK;
}

int32_t GlesGpu::CreateDepthStencilState(const GpuDepthStencilDesc& desc, GpuDepthStencilState* out)
{
    *out = {};
    if (CheckLoss()) return GPU_ERROR_DEVICE_REMOVED;
    auto compare = [](int32_t f) { return f >= 1 && f <= 8; };
    if (!compare(desc.depthFunc) || !compare(desc.stencilFunc)) return GPU_E_INVALIDARG;
    for (int32_t op : {desc.stencilFail, desc.stencilDepthFail, desc.stencilPass})
        if (op < 1 || op > 8) return GPU_E_INVALIDARG;
    out->id = m_depthStencils.Add(desc, m_generation);
    return GPU_OK;
}

int32_t GlesGpu::CreateRasterizerState(const GpuRasterizerDesc& desc, GpuRasterizerState* out)
{
    *out = {};
    if (CheckLoss()) return GPU_ERROR_DEVICE_REMOVED;
    if ((desc.fill != 2 && desc.fill != 3) || desc.cull < 1 || desc.cull > 3) return GPU_E_INVALIDARG;
    out->id = m_rasterizers.Add(desc, m_generation);
    return GPU_OK;
}

int32_t GlesGpu::CreateSamplerState(const GpuSamplerDesc& desc, GpuSamplerState* out)
{
    *out = {};
    if (CheckLoss()) return GPU_ERROR_DEVICE_REMOVED;
    // Returns 0 for a mode it does not support. Both GL values are nonzero, so the check below can
    // use the result as a yes or no.
    auto address = [](int32_t a) -> GLint {
        return a == GPU_ADDRESS_WRAP ? GL_REPEAT : a == GPU_ADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : 0;
    };
    if (!address(desc.addressU) || !address(desc.addressV) || !address(desc.addressW) ||
        (desc.filter & ~GPU_FILTER_ANISOTROPIC) != 0 || desc.minLod > desc.maxLod)
        return GPU_E_INVALIDARG;
    const bool anisotropic = desc.filter == GPU_FILTER_ANISOTROPIC;
    const bool minLinear = desc.filter & GPU_FILTER_MIN_LINEAR, magLinear = desc.filter & GPU_FILTER_MAG_LINEAR;
    const bool mipLinear = desc.filter & GPU_FILTER_MIP_LINEAR;
    // The minifying filter joins two choices, within a level and between levels: linear within and
    // nearest between gives GL_LINEAR_MIPMAP_NEAREST.
    const GLint minFilter = minLinear ? (mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                      : (mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    auto make = [&](GLint min) {
        GLuint sampler = 0;
        glGenSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, min);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, address(desc.addressU));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, address(desc.addressV));
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, address(desc.addressW));
        glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, desc.minLod);
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, desc.maxLod);
        // GL ES samplers have no mip bias; it is left out.
        if (m_anisotropy)
            glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                                anisotropic ? float(std::clamp(desc.maxAnisotropy, 1u, 16u)) : 1.0f);
        return sampler;
    };
    // One state can hold two GL samplers that differ only in the minifying filter: one that uses
    // the mip levels and one that stays on the base level. An anisotropic state uses a single
    // sampler for both, which ReleaseObject must not delete twice.
    GlesSampler sampler;
    sampler.name = make(minFilter);
    // Anisotropic filtering samples level 0 its own way too.
    sampler.levelZero = anisotropic ? sampler.name : make(minLinear ? GL_LINEAR : GL_NEAREST);
    out->id = m_samplers.Add(sampler, m_generation);
    return GPU_OK;
}

// ---- release ----

void GlesGpu::ReleaseObject(int32_t kind, uint32_t id)
{
    // Without a device the tables are already empty and there is no context to delete from.
    if (!m_device) return;
    switch (kind) {
    case GPU_KIND_TEXTURE:
        if (GlesTexture* texture = FindTexture(id)) {
            // Framebuffers first, then the GL objects, then the record, because the pointer is not
            // to be used once the record is removed.
            ForgetTexture(id);
            DeleteTextureObjects(*texture);
            m_textures.Remove(id);
        }
        break;
    case GPU_KIND_VIEW:
        // Remove is not given the generation, so Find checks it first; a handle from an earlier
        // device then cannot remove an object of this one. The other kinds do the same.
        if (m_views.Find(id, m_generation)) m_views.Remove(id);
        break;
    case GPU_KIND_BUFFER:
        if (GlesBuffer* buffer = m_buffers.Find(id, m_generation)) {
            // GL may reuse the name of a deleted buffer, so each record of it is cleared.
            // Attributes that point into it are marked unknown so that they get set again.
            if (m_applied.arrayBuffer == buffer->name) m_applied.arrayBuffer = 0;
            if (m_applied.attributeBuffer == buffer->name) m_applied.attributesKnown = false;
            for (GLuint& bound : m_applied.constantBuffers)
                if (bound == buffer->name) bound = 0;
            glDeleteBuffers(1, &buffer->name);
            m_buffers.Remove(id);
        }
        break;
    case GPU_KIND_BLEND:
        if (m_blends.Find(id, m_generation)) m_blends.Remove(id);
        break;
    case GPU_KIND_DEPTH_STENCIL:
        if (m_depthStencils.Find(id, m_generation)) m_depthStencils.Remove(id);
        break;
    case GPU_KIND_RASTERIZER:
        if (m_rasterizers.Find(id, m_generation)) m_rasterizers.Remove(id);
        break;
    case GPU_KIND_SAMPLER:
        if (GlesSampler* sampler = m_samplers.Find(id, m_generation)) {
            // Either of the two samplers may be the one noted for a unit.
            for (GLuint& bound : m_applied.samplers)
                if (bound == sampler->name || bound == sampler->levelZero) bound = 0;
            glDeleteSamplers(1, &sampler->name);
            if (sampler->levelZero != sampler->name) glDeleteSamplers(1, &sampler->levelZero);
            m_samplers.Remove(id);
        }
        break;
    case GPU_KIND_SHADER:
        if (GlesShader* shader = m_shaders.Find(id, m_generation)) {
            // Programs are found by the shader's id and must go while that id still stands for
            // this shader.
            DeletePrograms(id);
            glDeleteShader(shader->name);
            m_shaders.Remove(id);
        }
        break;
    case GPU_KIND_LAYOUT:
        if (m_layouts.Find(id, m_generation)) {
            // The id could later stand for another layout, so attributes set up from this one no
            // longer count as known.
            if (m_applied.layout == id) m_applied.attributesKnown = false;
            m_layouts.Remove(id);
        }
        break;
    default: break;
    }
}

} // namespace Host
