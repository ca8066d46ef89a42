// Sprite drawing: the frame a draw shows, the cull against the visible area by the
// bounding radius, and the quad handed to the textured-quad layer (or the whole texture
// of a sprite without page entries).
#include "Files/Sprite/Sprite.h"

#include "Files/Animation/Skeleton.h"
#include "Files/Base/Helpers.h"
#include "Files/Debug/Console.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/TexturedQuad.h"
#include "Files/Object/Instance.h"
#include "Files/Room/Camera.h"
#include "Files/Runner/GameFile.h"

#include <algorithm>
#include <cmath>

namespace {

// Angles reach the drawing methods in degrees, while the textured-quad calls and the cosine and
// sine take radians.
constexpr float kDegToRad = 3.1415927f / 180.0f;

// Culled reads the rectangle's edges straight from the graphics state, so a method that culls
// calls this first; otherwise the test could run against stale edges.
void CullRectUpToDate()
{
    if (g_GraphicsState.cullDirty) Graphics_UpdateCullRect();
}

// A culled sprite still draws under a camera that is not plain 2D.
bool CameraKeepsCulled()
{
    // Without g_Version2 the camera is not asked at all, and a culled sprite is dropped.
    return g_Version2 && !Camera_ActiveIsSimple2D();
}

// Takes the result of a textured-quad call. A sprite without a name prints as an empty string,
// because a null pointer must not reach %s.
void Report(bool drawn, const CSprite* sprite)
{
    if (!drawn) DebugConsole->Output("Error attempting to draw sprite %s\n", sprite->m_name ? sprite->m_name : "");
}

// Floors, then wraps into 0 to count - 1. With 4 frames, -0.5 floors to -1, leaves remainder -1
// and becomes frame 3; 5.7 gives frame 1. The count must not be zero, which DrawExt ensures before
// calling.
int32_t FrameOfReal(float subImage, int32_t count)
{
    const float whole = std::floor(subImage);
    // 2147483520 is the largest float below 2^31, so the conversion below cannot overflow. The
    // comparison is negated so that NaN, which fails every comparison, also ends at frame 0.
    if (!(std::fabs(whole) < 2147483520.0f)) return 0;
    int32_t index = int32_t(whole) % count;
    return index < 0 ? index + count : index;
}

// A skeleton's frame: by the frame count of the instance's track-0 animation when the
// instance has a skeleton, else wrapped by the sprite's frame count.
float SkeletonFrame(const CSprite* sprite, CInstance* instance, float subImage)
{
    if (CSkeletonInstance* state = instance ? instance->GetSkeletonInstance() : nullptr)
        return float(Value_Wrap(subImage, state->GetAnimationFrameCount(sprite, 0)));
    return float(Value_Wrap(subImage, sprite->m_frameCount));
}

// The sprite's skeleton drawn for an instance (the current skeleton instance meanwhile).
void DrawSkeleton(CSprite* sprite, CInstance* instance, float frame, float x, float y, float xScale, float yScale,
                  float angle, uint32_t colour, float alpha)
{
    if (!sprite->m_skeleton) return;
    // DrawExt and DrawSimple take their instance from this global, so the previous value is put
    // back after the draw. The instance set meanwhile may be null.
    CInstance* outer = Graphics_DrawingInstance;
    Graphics_DrawingInstance = instance;
    sprite->m_skeleton->Draw(sprite, frame, x, y, xScale, yScale, angle, colour, alpha);
    Graphics_DrawingInstance = outer;
}

} // namespace

// The square of half-size `half` around (x, y) lies outside the cull rectangle.
bool CSprite::Culled(float x, float y, float half) const
{
    const GraphicsState& g = g_GraphicsState;
    // Each side is compared on its own, and a square that just touches an edge counts as visible.
    // With cullMinX 0, x -20 and half 16, the test 16 >= 20 fails and the square is outside. A NaN
    // position fails too and counts as outside.
    const bool visible = half >= float(g.cullMinY) - y && half >= y - float(g.cullMaxY) &&
                         half >= float(g.cullMinX) - x && half >= x - float(g.cullMaxX);
    return !visible && !CameraKeepsCulled();
}

// The sub-image is a real and the angle is in degrees. Skeletal sprites are drawn for the current
// Graphics_DrawingInstance, which may be null.
void CSprite::DrawExt(float subImage, float x, float y, float xScale, float yScale, float angle, uint32_t colour,
                      float alpha)
{
    if (m_frameCount <= 0) return;
    CullRectUpToDate();
    const bool skeletal = m_kind == SPRITE_SKELETAL;
    if (!g_GraphicsState.mode3D && !g_GraphicsState.noCull && !skeletal) {
        const float r = float(m_radius);
        // Magnitudes are taken because a negative scale mirrors the sprite without shrinking it:
        // radius 32 at scales -2 and 0.5 tests a half-size of 64.
        if (Culled(x, y, std::max(std::fabs(r * xScale), std::fabs(r * yScale)))) return;
    }
    // Serves the vector and bitmap paths; a skeleton gets the raw sub-image, since its frame count
    // may come from the instance's animation.
    const int32_t index = FrameOfReal(subImage, m_frameCount);
    if (m_kind == SPRITE_VECTOR)
        return DrawVectorFrame(index, float(m_xOrigin), float(m_yOrigin), x, y, xScale, yScale, angle, colour, alpha);
    if (skeletal) {
        CInstance* instance = Graphics_DrawingInstance;
        return DrawSkeleton(this, instance, SkeletonFrame(this, instance, subImage), x, y, xScale, yScale, angle,
                            colour, alpha);
    }
    const float radians = angle * kDegToRad;
    // The whole texture is used only when the sprite has no frame list at all. If the list exists
    // but this frame has no entry, nothing is drawn and nothing is reported.
    if (const CTexturePageEntry* e = GetEntry(index))
        Report(TexturePage_DrawExt(e, float(m_xOrigin), float(m_yOrigin), x, y, xScale, yScale, radians, colour,
                                   alpha),
               this);
    else if (m_frames.empty() && GetTextureId(index) >= 0)
        Report(Texture_DrawExt(GetTextureId(index), float(m_xOrigin), float(m_yOrigin), x, y, xScale, yScale, radians,
                               colour, alpha),
               this);
}

void CSprite::DrawInstance(CInstance* instance)
{
    if (m_frameCount <= 0) return;
    // Handled here rather than through DrawExt, so that the skeleton is posed for the instance
    // passed in, not for whichever one is current.
    if (m_kind == SPRITE_SKELETAL)
        return DrawSkeleton(this, instance, SkeletonFrame(this, instance, instance->GetImageIndex()), instance->m_x,
                            instance->m_y, instance->m_imageXScale, instance->m_imageYScale, instance->m_imageAngle,
                            instance->m_imageBlend, instance->m_imageAlpha);
    // The image index truncates toward zero, unlike a script's sub-image.
    const float frame = std::trunc(instance->GetImageIndex());
    // Index -0.5 truncates to frame 0, where the floor in DrawExt alone would pick the last frame.
    // That floor leaves the already whole number unchanged.
    DrawExt(frame, instance->m_x, instance->m_y, instance->m_imageXScale, instance->m_imageYScale,
            instance->m_imageAngle, instance->m_imageBlend, instance->m_imageAlpha);
}

void CSprite::DrawSimple(int32_t frame, float x, float y)
{
    if (m_frameCount <= 0) return;
    CullRectUpToDate();
    // At scale 1 the bounding radius serves as it is. Unlike in DrawExt, mode3D plays no part in
    // this decision.
    if (!g_GraphicsState.noCull && m_kind != SPRITE_SKELETAL && Culled(x, y, float(m_radius))) return;
    const int32_t index = WrapFrame(frame);
    if (m_kind == SPRITE_VECTOR)
        return DrawVectorFrame(index, float(m_xOrigin), float(m_yOrigin), x, y, 1, 1, 0, 0xFFFFFFFF, 1);
    if (m_kind == SPRITE_SKELETAL) {
        CInstance* instance = Graphics_DrawingInstance;
        return DrawSkeleton(this, instance, SkeletonFrame(this, instance, float(frame)), x, y, 1, 1, 0, 0xFFFFFFFF, 1);
    }
    // The simple calls take no origin, so it is subtracted here: origin (16, 16) drawn at (100,
    // 50) passes (84, 34).
    if (const CTexturePageEntry* e = GetEntry(index))
        Report(TexturePage_DrawSimple(e, x - float(m_xOrigin), y - float(m_yOrigin)), this);
    else if (m_frames.empty() && GetTextureId(index) >= 0)
        Report(Texture_DrawSimple(GetTextureId(index), x - float(m_xOrigin), y - float(m_yOrigin)), this);
}

// Uses only the instance's position and image index; its scale, angle, blend and alpha are left
// out.
void CSprite::DrawInstancePlain(CInstance* instance)
{
    if (m_kind == SPRITE_SKELETAL) {
        if (m_frameCount > 0)
            DrawSkeleton(this, instance, SkeletonFrame(this, instance, instance->GetImageIndex()), instance->m_x,
                         instance->m_y, 1, 1, 0, 0xFFFFFFFF, 1);
        return;
    }
    const float frame = std::trunc(instance->GetImageIndex());
    // The range check keeps huge or NaN indices out of the integer conversion and shows frame 0
    // instead; DrawSimple wraps the rest.
    DrawSimple(std::fabs(frame) < 2147483520.0f ? int32_t(frame) : 0, instance->m_x, instance->m_y);
}

// Draws a part of a bitmap frame with four colours. The sprite's origin is not applied: (x, y)
// places the part's own corner, about which it turns.
void CSprite::DrawGeneral(int32_t frame, float left, float top, float width, float height, float x, float y,
                          float xScale, float yScale, float rotation, const uint32_t colours[4], float alpha)
{
    if (m_frameCount <= 0 || m_kind != SPRITE_BITMAP) return;
    if (!g_GraphicsState.noCull) {
        CullRectUpToDate();
        // The larger scale by magnitude: two negative scales mirror, they do not shrink.
        const float m = std::max(std::fabs(xScale), std::fabs(yScale));
        const float theta = rotation * kDegToRad;
        // The part's centre, turned about (x, y) with y growing downwards. A 20 by 10 part at (0,
        // 0), scale 1 and rotation 90 has its centre at (5, -10).
        const float cx = x + (width / 2 * std::cos(theta) + height / 2 * std::sin(theta)) * m;
        const float cy = y - (width / 2 * std::sin(theta) - height / 2 * std::cos(theta)) * m;
        // Half the scaled diagonal reaches the corners at any rotation: 30 by 40 at scale 2 gives
        // 50 * 2 * 0.5 = 50.
        if (Culled(cx, cy, std::sqrt(width * width + height * height) * m * 0.5f)) return;
    }
    const int32_t index = WrapFrame(frame);
    const float radians = rotation * kDegToRad;
    if (const CTexturePageEntry* e = GetEntry(index))
        Report(TexturePage_DrawGeneral(e, left, top, width, height, x, y, xScale, yScale, radians, colours, alpha),
               this);
    else if (m_frames.empty() && GetTextureId(index) >= 0)
        Report(Texture_DrawGeneral(GetTextureId(index), left, top, width, height, x, y, xScale, yScale, radians,
                                   colours, alpha),
               this);
}

// Makes no cull test of its own and passes rotation 0; as in DrawGeneral, the sprite's origin is
// not applied.
void CSprite::DrawPart(int32_t frame, float left, float top, float width, float height, float x, float y,
                       float xScale, float yScale, uint32_t colour, float alpha)
{
    if (m_frameCount <= 0 || m_kind != SPRITE_BITMAP) return;
    const int32_t index = WrapFrame(frame);
    if (const CTexturePageEntry* e = GetEntry(index))
        Report(TexturePage_DrawPart(e, left, top, width, height, x, y, xScale, yScale, 0, colour, alpha), this);
    else if (m_frames.empty() && GetTextureId(index) >= 0)
        Report(Texture_DrawPart(GetTextureId(index), left, top, width, height, x, y, xScale, yScale, 0, colour, alpha),
               this);
}

void CSprite::DrawStretched(int32_t frame, float x, float y, float width, float height, uint32_t colour, float alpha)
{
    // A size of zero or less draws nothing, so stretching cannot mirror. The sprite's own size is
    // checked because it is the divisor below.
    if (m_frameCount <= 0 || width <= 0 || height <= 0 || m_width <= 0 || m_height <= 0) return;
    if (m_kind == SPRITE_SKELETAL) return;
    const int32_t index = WrapFrame(frame);
    const float xScale = width / float(m_width), yScale = height / float(m_height);
    // Origin 0 is passed on each path, so (x, y) is the top-left corner of the stretched image
    // whatever the sprite's origin.
    if (m_kind == SPRITE_VECTOR) return DrawVectorFrame(index, 0, 0, x, y, xScale, yScale, 0, colour, alpha);
    if (const CTexturePageEntry* e = GetEntry(index))
        Report(TexturePage_DrawExt(e, 0, 0, x, y, xScale, yScale, 0, colour, alpha), this);
    else if (m_frames.empty() && GetTextureId(index) >= 0)
        Report(Texture_DrawExt(GetTextureId(index), 0, 0, x, y, xScale, yScale, 0, colour, alpha), this);
}

// The area arguments matter only to vector sprites.
void CSprite::DrawTiled(int32_t frame, float x, float y, float xScale, float yScale, bool tileX, bool tileY,
                        float areaLeft, float areaTop, float areaWidth, float areaHeight, uint32_t colour, float alpha)
{
    if (m_frameCount <= 0 || m_kind == SPRITE_SKELETAL) return;
    const int32_t index = WrapFrame(frame);
    if (m_kind == SPRITE_VECTOR)
        return DrawVectorTiled(index, x, y, xScale, yScale, tileX, tileY, areaLeft, areaTop, areaWidth, areaHeight,
                               colour, alpha);
    // The textured-quad layer tiles over the visible area itself.
    if (const CTexturePageEntry* e = GetEntry(index))
        Report(TexturePage_DrawTiled(e, float(m_xOrigin), float(m_yOrigin), x, y, xScale, yScale, tileX, tileY, colour,
                                     alpha),
               this);
    else if (m_frames.empty() && GetTextureId(index) >= 0)
        Report(Texture_DrawTiled(GetTextureId(index), float(m_xOrigin), float(m_yOrigin), x, y, xScale, yScale, tileX,
                                 tileY, colour, alpha),
               this);
}

// Needs a page entry: there is no whole-texture fallback here, so a sprite with only textures
// draws nothing. Neither the origin nor the cull rectangle is consulted.
void CSprite::DrawPos(int32_t frame, const float corners[8], uint32_t colour, float alpha)
{
    if (m_frameCount <= 0 || m_kind != SPRITE_BITMAP) return;
    if (const CTexturePageEntry* e = GetEntry(WrapFrame(frame))) Report(TexturePage_DrawPos(e, corners, colour, alpha), this);
}
