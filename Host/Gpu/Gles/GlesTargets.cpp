// The GL ES device's render targets as framebuffer objects: binding, clears, copies,
// read-back into staging memory, resolves and the present's copy into the window.
#include "Host/Gpu/Gles/GlesDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Host {

namespace {
// Indexed by render target slot, so slot i goes to attachment i; glDrawBuffers in GL ES takes no
// other attachment at position i.
constexpr std::array<GLenum, 4> kColourAttachments = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1,
                                                      GL_COLOR_ATTACHMENT2, GL_COLOR_ATTACHMENT3};

// Maps 0..1 to 0..255 with rounding, so 0.5 gives 127.5 and then 128. Values outside the range are
// clamped.
uint8_t UnitToByte(float value)
{
    // Written as a negated test so that NaN, which fails every comparison, also gives 0 and never
    // reaches lround.
    if (!(value > 0)) return 0;
    if (value >= 1) return 255;
    return uint8_t(std::lround(value * 255.0f));
}
} // namespace

// A texture is backed either by a renderbuffer or by a GL texture; the renderbuffer wins when
// there is one. The target may be the read or the draw binding, and the framebuffer must already
// be bound there.
void GlesGpu::AttachColour(GLenum target, GLenum attachment, const GlesTexture& texture)
{
    if (texture.renderbuffer) glFramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, texture.renderbuffer);
    else glFramebufferTexture2D(target, attachment, GL_TEXTURE_2D, texture.texture, 0);
}

void GlesGpu::AttachDepth(GLenum target, const GlesTexture& texture)
{
    glFramebufferRenderbuffer(target, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, texture.renderbuffer);
}

void GlesGpu::BindFramebuffer(GLuint name)
{
    // Skips the GL call when the name is already bound. This holds only while every direct
    // glBindFramebuffer in this class also updates m_applied.framebuffer.
    if (m_applied.framebuffer == name) return;
    glBindFramebuffer(GL_FRAMEBUFFER, name);
    m_applied.framebuffer = name;
}

// Looks up the framebuffer for four colour ids and a depth id (slot 4), building it on first use.
// A hit binds nothing while a fresh one is left bound, so callers still go through
// BindFramebuffer. Returns null when GL finds the combination incomplete.
const GlesGpu::Framebuffer* GlesGpu::FramebufferFor(const std::array<uint32_t, 5>& textures)
{
    for (const Framebuffer& cached : m_framebuffers)
        if (cached.textures == textures) return &cached;

    GLuint name = 0;
    glGenFramebuffers(1, &name);
    glBindFramebuffer(GL_FRAMEBUFFER, name);
    m_applied.framebuffer = name;
    GLenum drawBuffers[4] = {GL_NONE, GL_NONE, GL_NONE, GL_NONE};
    GLsizei drawCount = 0;
    GLint width = 0, height = 0;
    for (int32_t i = 0; i < 4; i++) {
        const GlesTexture* texture = FindTexture(textures[size_t(i)]);
        if (!texture) continue;
        AttachColour(GL_FRAMEBUFFER, kColourAttachments[size_t(i)], *texture);
        drawBuffers[i] = kColourAttachments[size_t(i)];
        // The count runs to the last used slot, and gaps stay GL_NONE. With targets in slots 0 and
        // 2 the list is {attachment 0, none, attachment 2} and the count is 3, so shader output 2
        // still reaches slot 2.
        drawCount = i + 1;
        width = std::max(width, texture->desc.width);
        height = std::max(height, texture->desc.height);
    }
    if (const GlesTexture* depth = FindTexture(textures[4])) {
        AttachDepth(GL_FRAMEBUFFER, *depth);
        width = std::max(width, depth->desc.width);
        height = std::max(height, depth->desc.height);
    }
    glDrawBuffers(drawCount, drawBuffers);
    // An incomplete framebuffer is deleted and not cached, so the same combination is tried anew
    // at the next request. Binding 0 first keeps m_applied in step with GL.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &name);
        m_applied.framebuffer = 0;
        return nullptr;
    }
    m_framebuffers.push_back({textures, name, width, height});
    return &m_framebuffers.back();
}

// Only records texture ids; no framebuffer is bound here. Slots past the count, and views that are
// stale or of the wrong kind, end up as 0, meaning no target.
void GlesGpu::OMSetRenderTargets(int32_t count, const GpuView* colour, GpuView depth)
{
    m_bound.colour = {};
    for (int32_t i = 0; i < std::min(count, 4); i++) {
        const GlesView* view = m_views.Find(colour[i].id, m_generation);
        if (view && view->kind == GLES_VIEW_TARGET) m_bound.colour[size_t(i)] = view->texture;
    }
    const GlesView* view = m_views.Find(depth.id, m_generation);
    m_bound.depth = view && view->kind == GLES_VIEW_DEPTH ? view->texture : 0;
}

void GlesGpu::RSSetViewport(float x, float y, float width, float height, float minDepth, float maxDepth)
{
    const float viewport[6] = {x, y, width, height, minDepth, maxDepth};
    std::memcpy(m_bound.viewport, viewport, sizeof viewport);
}

void GlesGpu::RSSetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const int32_t scissor[4] = {left, top, right, bottom};
    std::memcpy(m_bound.scissor, scissor, sizeof scissor);
}

// Clears ignore the scissor and the write masks: GL's obey them, so both are opened and
// the next draw sends its own again.
void GlesGpu::ClearDrawBuffer(GLint drawBuffer, const float rgba[4])
{
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The colour mask counts as part of the blend state, so forgetting that state is what brings
    // the mask back before a later draw.
    m_applied.scissorKnown = m_applied.blendKnown = false;
    glClearBufferfv(GL_COLOR, drawBuffer, rgba);
}

// Clears a texture that is not among the bound targets, by attaching it to the shared edit
// framebuffer for the length of the call.
void GlesGpu::ClearColour(const GlesTexture& texture, const float rgba[4])
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_editFramebuffer);
    m_applied.framebuffer = m_editFramebuffer;
    AttachColour(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture);
    const GLenum buffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &buffer);
    ClearDrawBuffer(0, rgba);
    // The edit framebuffer is shared with depth clears and blits. A colour image left here could
    // differ in sample count from the next attachment and make the framebuffer incomplete.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
}

// Gives the ids a draw should use: the bound ones, but without the depth target when the current
// state uses neither depth nor stencil. An unknown state keeps the depth target.
std::array<uint32_t, 5> GlesGpu::BoundTargets()
{
    std::array<uint32_t, 5> targets = {m_bound.colour[0], m_bound.colour[1], m_bound.colour[2], m_bound.colour[3],
                                       m_bound.depth};
    const GlesTexture* depth = FindTexture(m_bound.depth);
    const GpuDepthStencilDesc* state = m_depthStencils.Find(m_bound.depthStencil, m_generation);
    if (!depth || !state || state->depthEnable || state->stencilEnable) return targets;
    bool colour = false;
    for (const uint32_t id : m_bound.colour)
        if (const GlesTexture* texture = FindTexture(id)) {
            // GL ES limits rendering to the area common to all attachments, so depth is dropped
            // only if that cannot widen the area. A 1280x720 colour target with 1920x1080 depth
            // loses the depth; with 1024x1024 depth it keeps it, as 1280 exceeds 1024.
            if (texture->desc.width > depth->desc.width || texture->desc.height > depth->desc.height) return targets;
            colour = true;
        }
    // Without a colour target the depth stays, since the framebuffer would otherwise have no
    // attachment at all.
    if (colour) targets[4] = 0;
    return targets;
}

// The framebuffer of the bound targets when one of them is the texture (as colour, at
// draw buffer `drawBuffer`, or as depth): a clear of a target in use goes through it,
// since a software renderer finishes its pending work whenever the framebuffer changes.
// A colour clear takes the one the next draw would.
GLuint GlesGpu::BoundFramebufferHolding(uint32_t texture, bool depth, GLint* drawBuffer)
{
    // A depth clear takes the raw bindings, because BoundTargets may have left out the very depth
    // target being cleared.
    const std::array<uint32_t, 5> targets =
        depth ? std::array<uint32_t, 5>{m_bound.colour[0], m_bound.colour[1], m_bound.colour[2], m_bound.colour[3],
                                        m_bound.depth}
              : BoundTargets();
    // A colour search covers slots 0 to 3 and a depth search slot 4 alone. The distance from the
    // start is thus the draw buffer index for colour, and 0 for depth.
    const auto from = depth ? targets.end() - 1 : targets.begin(), to = depth ? targets.end() : targets.end() - 1;
    const auto found = std::find(from, to, texture);
    // Id 0 marks an empty slot, so without this test it would match any unused one.
    if (texture == 0 || found == to) return 0;
    *drawBuffer = GLint(found - from);
    const Framebuffer* framebuffer = FramebufferFor(targets);
    return framebuffer ? framebuffer->name : 0;
}

void GlesGpu::ClearRenderTargetView(GpuView view, const float rgba[4])
{
    const GlesView* record = m_views.Find(view.id, m_generation);
    GlesTexture* texture = TextureOfView(view.id, GLES_VIEW_TARGET);
    if (!texture || CheckLoss()) return;
    GLint drawBuffer = 0;
    // A name of 0 means the texture is not bound or its framebuffer could not be built; both cases
    // fall back to the edit framebuffer.
    if (const GLuint bound = BoundFramebufferHolding(record->texture, false, &drawBuffer)) {
        BindFramebuffer(bound);
        ClearDrawBuffer(drawBuffer, rgba);
    } else {
        ClearColour(*texture, rgba);
    }
}

// Clears either part or both, going through the bound framebuffer when it holds this texture and
// through the edit framebuffer otherwise. Nothing happens when neither part is asked for.
void GlesGpu::ClearDepthStencilView(GpuView view, bool depth, bool stencil, float depthValue, uint8_t stencilValue)
{
    const GlesView* record = m_views.Find(view.id, m_generation);
    GlesTexture* texture = TextureOfView(view.id, GLES_VIEW_DEPTH);
    if (!texture || CheckLoss() || (!depth && !stencil)) return;
    GLint unused = 0;
    const GLuint bound = BoundFramebufferHolding(record->texture, true, &unused);
    if (bound) {
        BindFramebuffer(bound);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, m_editFramebuffer);
        m_applied.framebuffer = m_editFramebuffer;
        AttachDepth(GL_FRAMEBUFFER, *texture);
    }
    // GL applies the scissor and the depth and stencil write masks to clears, so all are opened
    // and marked unknown for the next draw to set again.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    m_applied.scissorKnown = m_applied.depthStencilKnown = false;
    // glClearBufferiv reads the stencil value through a GLint pointer, so the byte is widened
    // first.
    const GLint stencilWord = stencilValue;
    if (depth && stencil) glClearBufferfi(GL_DEPTH_STENCIL, 0, depthValue, stencilWord);
    else if (depth) glClearBufferfv(GL_DEPTH, 0, &depthValue);
    else glClearBufferiv(GL_STENCIL, 0, &stencilWord);
    // Only the edit framebuffer is emptied. Detaching from the bound one would strip the depth
    // from a cached framebuffer that later draws reuse.
    if (!bound) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
}

// ---- copies ----

void GlesGpu::ReadIntoStaging(GlesTexture& destination, int32_t x, int32_t y, const GlesTexture& source,
                              const GpuBox& box)
{
    const GlesFormat from = Gles_TextureFormat(source.desc.format);
    const GlesFormat to = Gles_TextureFormat(destination.desc.format);
    // glReadPixels cannot read a multisampled framebuffer, and a source without a GL object has
    // nothing to attach.
    if (source.desc.sampleCount > 1 || (!source.texture && !source.renderbuffer) || to.bytes == 0) return;
    const int32_t width = box.right - box.left, height = box.bottom - box.top;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFramebuffer);
    AttachColour(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, source);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    uint8_t* at = &destination.staging[size_t(y) * destination.rowPitch + size_t(x) * to.bytes];

    if (!from.floating && to.bytes == 4 && !to.floating) {
        // The pack row length counts texels, not bytes: a pitch of 1024 bytes gives 256, so each
        // row lands on its own staging row even when the box is narrower. It goes back to 0
        // afterwards because the float read below expects tightly packed rows.
        glPixelStorei(GL_PACK_ROW_LENGTH, GLint(destination.rowPitch / 4));
        glReadPixels(box.left, box.top, width, height, GL_RGBA, GL_UNSIGNED_BYTE, at);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        if (to.swapRedBlue)
            for (int32_t row = 0; row < height; row++)
                for (int32_t col = 0; col < width; col++) {
                    uint8_t* p = at + size_t(row) * destination.rowPitch + size_t(col) * 4;
                    std::swap(p[0], p[2]);
                }
    } else if (from.floating) {
        // Float targets read back as floats only; they are brought to the staging format.
        std::vector<float> texels(size_t(width) * size_t(height) * 4);
        glReadPixels(box.left, box.top, width, height, GL_RGBA, GL_FLOAT, texels.data());
        for (int32_t row = 0; row < height; row++) {
            uint8_t* out = at + size_t(row) * destination.rowPitch;
            const float* in = &texels[size_t(row) * size_t(width) * 4];
            // Four floats of 4 bytes make 16 bytes a texel, so whole rows copy unchanged.
            // Four-byte formats are converted below, and other formats leave the staging memory
            // untouched.
            if (destination.desc.format == GPU_FORMAT_R32G32B32A32_FLOAT) {
                std::memcpy(out, in, size_t(width) * 16);
            } else if (to.bytes == 4 && !to.floating) {
                for (int32_t col = 0; col < width; col++, out += 4, in += 4) {
                    // For a format with red and blue swapped, byte 0 takes component 2 (blue) and
                    // byte 2 takes component 0 (red).
                    out[0] = UnitToByte(in[to.swapRedBlue ? 2 : 0]);
                    out[1] = UnitToByte(in[1]);
                    out[2] = UnitToByte(in[to.swapRedBlue ? 0 : 2]);
                    out[3] = UnitToByte(in[3]);
                }
            }
        }
    }
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    // Only the read binding moved, so no single name describes both bindings now. The impossible
    // name makes the next BindFramebuffer bind for real.
    m_applied.framebuffer = ~0u;
}

// Copies the box at its own size, using separate framebuffers for reading and drawing. With a
// multisampled source the same GL call resolves the samples, which is how ResolveSubresource uses
// it.
void GlesGpu::Blit(const GlesTexture& destination, int32_t x, int32_t y, const GlesTexture& source, const GpuBox& box)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFramebuffer);
    AttachColour(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, source);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_editFramebuffer);
    AttachColour(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, destination);
    const GLenum buffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &buffer);
    // The scissor also cuts blits on the draw side, so it is turned off and left for the next draw
    // to restore.
    glDisable(GL_SCISSOR_TEST);
    m_applied.scissorKnown = false;
    glBlitFramebuffer(box.left, box.top, box.right, box.bottom, x, y, x + (box.right - box.left),
                      y + (box.bottom - box.top), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    m_applied.framebuffer = ~0u;
}

void GlesGpu::CopySubresourceRegion(GpuTexture destinationId, int32_t x, int32_t y, GpuTexture sourceId,
                                    const GpuBox& requested)
{
    GlesTexture* destination = FindTexture(destinationId.id);
    GlesTexture* source = FindTexture(sourceId.id);
    if (!destination || !source || destination == source || CheckLoss()) return;
    // The box is kept inside both textures.
    GpuBox box = requested;
    // A negative destination moves the box start by the same amount: x = -8 with left = 0 becomes
    // left = 8 and x = 0, dropping the 8 columns that fall outside.
    if (x < 0) box.left -= x, x = 0;
    if (y < 0) box.top -= y, y = 0;
    box.left = std::max(box.left, 0);
    box.top = std::max(box.top, 0);
    // The right edge is held by the request, the source and the room left in the destination. With
    // left = 0, x = 100 and a destination 128 wide, it is at most 28.
    box.right = std::min({box.right, source->desc.width, box.left + destination->desc.width - x});
    box.bottom = std::min({box.bottom, source->desc.height, box.top + destination->desc.height - y});
    if (box.right <= box.left || box.bottom <= box.top) return;

    // The usage of each side picks the route: read-back into staging, upload from staging, or a
    // blit between GL textures. Staging to staging copies nothing.
    const bool toStaging = destination->desc.usage == GPU_USAGE_STAGING;
    const bool fromStaging = source->desc.usage == GPU_USAGE_STAGING;
    if (toStaging && !fromStaging) {
        ReadIntoStaging(*destination, x, y, *source, box);
    } else if (fromStaging && !toStaging) {
        const uint32_t bytes = Gles_TextureFormat(source->desc.format).bytes;
        // The area is in destination coordinates, while the pointer starts at the box's first
        // texel in the source. The source pitch then steps over the texels outside the box.
        GpuBox area{x, y, x + (box.right - box.left), y + (box.bottom - box.top)};
        UpdateSubresource(destinationId, 0, &area,
                          &source->staging[size_t(box.top) * source->rowPitch + size_t(box.left) * bytes],
                          source->rowPitch);
    } else if (!toStaging && destination->desc.sampleCount == 1 && source->desc.sampleCount == 1 &&
               !(destination->desc.bindFlags & GPU_BIND_DEPTH_STENCIL)) {
        // Only single-sampled colour textures get here: Blit attaches and copies colour alone, and
        // multisampled sources go through ResolveSubresource.
        Blit(*destination, x, y, *source, box);
    }
}

// Needs a multisampled source and a single-sampled destination of equal size. The whole surface
// goes to the origin, since GL ES requires identical rectangles when a blit resolves samples.
void GlesGpu::ResolveSubresource(GpuTexture destinationId, GpuTexture sourceId)
{
    GlesTexture* destination = FindTexture(destinationId.id);
    GlesTexture* source = FindTexture(sourceId.id);
    if (!destination || !source || CheckLoss() || source->desc.sampleCount <= 1 || destination->desc.sampleCount != 1 ||
        destination->desc.width != source->desc.width || destination->desc.height != source->desc.height)
        return;
    Blit(*destination, 0, 0, *source, GpuBox{0, 0, source->desc.width, source->desc.height});
}

// The back buffer keeps row 0 on top; the window's framebuffer has it at the bottom.
void GlesGpu::PresentToWindow()
{
    const GlesTexture* back = FindTexture(m_backBuffer.id);
    int width = 0, height = 0;
    m_context->GetDrawableSize(&width, &height);
    // A drawable without area, such as that of a minimised window, is skipped.
    if (!back || width <= 0 || height <= 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_readFramebuffer);
    AttachColour(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, *back);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    m_applied.scissorKnown = false;
    // At equal size each texel meets one pixel, so nearest copies it exactly; otherwise the image
    // is stretched over the whole window with linear filtering.
    const bool same = back->desc.width == width && back->desc.height == height;
    // The destination runs from height down to 0, which flips the image: in a window 720 high, row
    // 0 lands on GL row 719, the top one.
    glBlitFramebuffer(0, 0, back->desc.width, back->desc.height, 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    m_applied.framebuffer = ~0u;
}

} // namespace Host
