// Instance geometry: the bounding box from the mask sprite in both rounding modes, the
// point, rectangle, line, ellipse and instance tests, the oriented boxes and kernels,
// and the physics body built from the object's shape. The kernels are declared in
// Collision/Collision.h, Collision_PointInEllipse in Instance.h.
#include "Files/Object/Instance.h"

#include "Files/Animation/Skeleton.h"
#include "Files/Code/Conversion.h"
#include "Files/Debug/Error.h"
#include "Files/Debug/Profiler.h"
#include "Files/Object/Collision/Collision.h"
#include "Files/Object/Object.h"
#include "Files/Option/Options.h"
#include "Files/Physics/PhysicsFixture_Class.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Files/Room/Room.h"
#include "Files/Sprite/Sprite.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

namespace {
// Pi in single precision, widened: about 3.14159274. A quarter turn therefore has a cosine near
// -4.4e-8 instead of almost exactly 0. TurnedBox and Collision_InstanceBox both use it, so the
// upright box and the oriented corners turn by the same angle.
constexpr double kPi = 3.1415927f;

// Truncation when the tree is on and the bounding-box rule is off; else nearest, ties
// to even.
bool Truncates() { return Object_CollisionTreeOption() && !g_Options.boundingBoxRule; }

// To nearest, 2.5 gives 2 and 3.5 gives 4; truncated, -1.7 gives -1. What does not fit in 32 bits
// never reaches a bare cast, which would be undefined.
int32_t Convert(double v, bool truncate)
{
    // Inside the 32-bit range the conversion instructions give what trunc and nearbyint
    // give (nearbyint rounds as the conversion does, by the current mode), without a call.
#if defined(__SSE2__)
    if (v > -2147483648.0 && v < 2147483647.0) return truncate ? int32_t(v) : _mm_cvtsd_si32(_mm_set_sd(v));
#endif
    // NaN fails both comparisons of the range test above and so arrives here with the infinities;
    // all of them become 0.
    if (!std::isfinite(v)) return 0;
    v = truncate ? std::trunc(v) : std::nearbyint(v);
    // Finite values beyond the range stop at its ends: 3e9 becomes INT_MAX.
    return v <= INT_MIN ? INT_MIN : v >= INT_MAX ? INT_MAX : int32_t(v);
}

// A single's conversion is its double's, every single being a double: the range test and
// the conversion are made on the single itself, without widening it.
int32_t Convert(float v, bool truncate)
{
#if defined(__SSE2__)
    // The upper bound can be 2^31 itself here, because the largest single below it is 2147483520,
    // a whole number that fits. The double version stops at 2147483647, since rounding could carry
    // a value above that past the end.
    if (v > -2147483648.0f && v < 2147483648.0f) return truncate ? int32_t(v) : _mm_cvtss_si32(_mm_set_ss(v));
#endif
    return Convert(double(v), truncate);
}

// Looks the rounding mode up at each call; the box code fetches it once and passes it on instead.
int32_t Convert(double v) { return Convert(v, Truncates()); }

// The last pixel before an edge; an edge at the lowest position stays there.
int32_t LastBefore(int32_t edge) { return edge == INT_MIN ? edge : edge - 1; }

// The instance's own mask wins, else the drawn sprite serves. The index is not checked here:
// MaskSprite turns an unknown one into -1, and MaskOf looks it up as it is.
int32_t MaskIndex(const CInstance* instance)
{
    return instance->m_maskIndex >= 0 ? instance->m_maskIndex : instance->m_spriteIndex;
}

int32_t MaskSprite(const CInstance* instance)
{
    int32_t sprite = MaskIndex(instance);
    return Sprite_Exists(sprite) ? sprite : -1;
}

InstanceSpriteBox BoxOf(const CSprite* s)
{
    return InstanceSpriteBox{s->m_left, s->m_top, s->m_right, s->m_bottom, s->m_xOrigin, s->m_yOrigin};
}

// The box is zeroed first, so a caller that ignores the result, as Collision_InstanceBox does,
// still works with defined values: one pixel at the origin, scaled.
bool MaskBox(int32_t sprite, InstanceSpriteBox* box)
{
    *box = InstanceSpriteBox{0, 0, 0, 0, 0, 0};
    const CSprite* s = Sprite_Get(sprite);
    if (!s) return false;
    *box = BoxOf(s);
    return true;
}

// The mask sprite itself, or null: looked up once for all that a test asks of it.
const CSprite* MaskOf(const CInstance* instance) { return Sprite_Get(MaskIndex(instance)); }

// Precise is asked first, so a sprite with both flags set counts as precise and not as rotated. No
// sprite counts as a plain box.
int32_t CollisionKind(const CSprite* s)
{
    if (!s) return INSTANCE_COLLISION_BOX;
    return s->m_precise ? INSTANCE_COLLISION_PRECISE : s->m_rotatedBox ? INSTANCE_COLLISION_ROTATED : INSTANCE_COLLISION_BOX;
}

bool HasFrames(const CSprite* s)
{
    return s && s->m_frameCount > 0;
}

// A placed mask against a shape given in whole room pixels.
bool MaskHitsShape(const InstanceMaskPlacement& m, int32_t shape, const int32_t c[4])
{
    CSprite* s = Sprite_Get(m.sprite);
    if (!s) return false;
    // Rectangles and ellipses need their corners in order, but a line keeps its own ends: sorting
    // (0,10)-(10,0) by axis would turn it into the other diagonal, (0,0)-(10,10).
    const int32_t rect[4] = {std::min(c[0], c[2]), std::min(c[1], c[3]), std::max(c[0], c[2]), std::max(c[1], c[3])};
    switch (shape) {
    case INSTANCE_SHAPE_POINT: return s->CollisionMaskPoint(m.frame, m.x, m.y, m.xscale, m.yscale, m.angle, c[0], c[1]);
    case INSTANCE_SHAPE_RECTANGLE:
        return s->CollisionMaskRectangle(m.frame, m.box, m.x, m.y, m.xscale, m.yscale, m.angle, rect);
    case INSTANCE_SHAPE_ELLIPSE:
        return s->CollisionMaskEllipse(m.frame, m.box, m.x, m.y, m.xscale, m.yscale, m.angle, rect);
    case INSTANCE_SHAPE_LINE:
        return s->CollisionMaskLine(m.frame, m.box, m.x, m.y, m.xscale, m.yscale, m.angle, c[0], c[1], c[2], c[3]);
    }
    return false;
}

// Two placed masks; the positions are whole pixels already.
bool MaskHitsMask(const InstanceMaskPlacement& a, const InstanceMaskPlacement& b)
{
    CSprite* s = Sprite_Get(a.sprite);
    return s && s->CollisionMaskSprite(a.frame, a.box, Real_TruncInt32(a.x), Real_TruncInt32(a.y), a.xscale,
                                       a.yscale, a.angle, Sprite_Get(b.sprite), b.frame, b.box, Real_TruncInt32(b.x),
                                       Real_TruncInt32(b.y), b.xscale, b.yscale, b.angle);
}

// The corners of the sprite box in sprite-local terms, scaled. A script may put the
// origin anywhere, so the differences are taken in doubles.
void LocalBox(const CInstance* instance, const InstanceSpriteBox& b, double* x1, double* x2, double* y1, double* y2)
{
    *x1 = instance->m_imageXScale * (double(std::min(b.left, b.right)) - b.xOrigin);
    *x2 = instance->m_imageXScale * (double(std::max(b.left, b.right)) - b.xOrigin + 1);
    *y1 = instance->m_imageYScale * (double(std::min(b.top, b.bottom)) - b.yOrigin);
    *y2 = instance->m_imageYScale * (double(std::max(b.top, b.bottom)) - b.yOrigin + 1);
}

// Needed because a negative scale, sine or cosine swaps which of the two products is smaller.
void Ordered(double a, double b, double* lo, double* hi)
{
    *lo = std::min(a, b);
    *hi = std::max(a, b);
}

SkeletonPose PoseOf(CInstance* instance)
{
    return {instance->GetImageIndex(), instance->m_x,          instance->m_y,
            instance->m_imageXScale,   instance->m_imageYScale, instance->m_imageAngle};
}

// Skeleton work on an instance makes it the current skeleton instance meanwhile.
class CurrentSkeletonInstance {
public:
    // Keeps the previous instance and puts it back on every way out of the scope, so uses can
    // nest: CollisionSkeleton on one instance may compute the skeleton box of another.
    explicit CurrentSkeletonInstance(CInstance* instance) : m_outer(Graphics_DrawingInstance)
    {
        Graphics_DrawingInstance = instance;
    }
    ~CurrentSkeletonInstance() { Graphics_DrawingInstance = m_outer; }
    // A copy would restore the outer instance a second time, at the wrong moment.
    CurrentSkeletonInstance(const CurrentSkeletonInstance&) = delete;
    CurrentSkeletonInstance& operator=(const CurrentSkeletonInstance&) = delete;

private:
    CInstance* m_outer;
};

// The skeleton's bounding-box polygons against a shape in whole room pixels.
bool SkeletonHitsShape(CInstance* instance, int32_t shape, const int32_t c[4])
{
    CurrentSkeletonInstance current(instance);
    CSkeletonInstance* skeleton = instance->m_skeleton;
    const SkeletonPose pose = PoseOf(instance);
    switch (shape) {
    case INSTANCE_SHAPE_POINT: return skeleton->CollisionPoint(pose, float(c[0]), float(c[1]));
    case INSTANCE_SHAPE_RECTANGLE:
        return skeleton->CollisionRectangle(pose, float(c[0]), float(c[1]), float(c[2]), float(c[3]));
    case INSTANCE_SHAPE_LINE: return skeleton->CollisionLine(pose, float(c[0]), float(c[1]), float(c[2]), float(c[3]));
    case INSTANCE_SHAPE_ELLIPSE: {
        // The skeleton's ellipse test is handed a box with ordered corners, while the line keeps
        // the direction it was given.
        const int32_t rect[4] = {std::min(c[0], c[2]), std::min(c[1], c[3]), std::max(c[0], c[2]), std::max(c[1], c[3])};
        return skeleton->CollisionEllipse(pose, rect);
    }
    }
    return false;
}

// The skeleton's box, then the sprite box when it is still out of date.
void PrepareForTest(CInstance* instance)
{
    // When the skeleton gives a box it also clears INSTANCE_BBOX_DIRTY, so the second line does
    // nothing. When it gives none the flag stays as it was, and a stale box is rebuilt from the
    // sprite.
    if (instance->m_skeleton) instance->ComputeSkeletonBox();
    if (instance->m_instanceFlags & INSTANCE_BBOX_DIRTY) instance->ComputeBoundingBox(true);
}

// Copies the stored bounding box, so that has to be up to date before the call. With `converted`,
// the position becomes whole pixels by the current rounding rule: 10.6 gives 11 to nearest and 10
// truncated. Without it the fraction is kept.
InstanceMaskPlacement Placement(const CInstance* instance, int32_t sprite, bool converted)
{
    InstanceMaskPlacement p;
    p.sprite = sprite;
    p.frame = Real_TruncInt32(instance->m_imageIndex);
    p.box[0] = instance->m_bboxLeft;
    p.box[1] = instance->m_bboxTop;
    p.box[2] = instance->m_bboxRight;
    p.box[3] = instance->m_bboxBottom;
    p.x = converted ? float(Convert(instance->m_x)) : instance->m_x;
    p.y = converted ? float(Convert(instance->m_y)) : instance->m_y;
    p.xscale = instance->m_imageXScale;
    p.yscale = instance->m_imageYScale;
    p.angle = instance->m_imageAngle;
    return p;
}

// Steps 2 to 6 of every shape test, after the box rejection.
bool ShapeStages(CInstance* instance, int32_t shape, float x1, float y1, float x2, float y2, bool precise)
{
    if (instance->m_instanceFlags & INSTANCE_DESTROYED) return false;
    const CSprite* mask = MaskOf(instance);
    // A sprite without frames has no mask to hit, so even an overlap of the boxes counts as a
    // miss.
    if (!HasFrames(mask)) return false;
    int32_t kind = CollisionKind(mask);
    // The caller's test used the upright box around the turned mask, which also covers the empty
    // corners; this one removes hits there.
    if (kind == INSTANCE_COLLISION_ROTATED && !instance->OrientedBoxTest(shape, x1, y1, x2, y2)) return false;
    // A point goes by the mask sprite's own kind. The other shapes go by the instance's flag,
    // which ComputeSkeletonBox also sets, so they can reach the skeleton's polygons even where the
    // sprite is not marked precise.
    bool isPrecise = shape == INSTANCE_SHAPE_POINT ? kind == INSTANCE_COLLISION_PRECISE
                                                   : (instance->m_instanceFlags & INSTANCE_PRECISE) != 0;
    if (!precise || !isPrecise) return true;
    // The shape becomes whole pixels only here; the box and oriented tests before it used the
    // fractional coordinates.
    const int32_t coords[4] = {Convert(x1), Convert(y1), Convert(x2), Convert(y2)};
    if (instance->m_skeleton) return SkeletonHitsShape(instance, shape, coords);
    return MaskHitsShape(Placement(instance, MaskIndex(instance), false), shape, coords);
}

// Two overlapping boxes, one of them turned or precise. Out of line: the plain boxes'
// answer then needs neither the oriented boxes' room nor their registers.
__attribute__((noinline)) bool MasksMeetPastBoxes(CInstance* a, CInstance* b, int32_t kindA, int32_t kindB,
                                                  bool precise)
{
    bool eitherPrecise = kindA == INSTANCE_COLLISION_PRECISE || kindB == INSTANCE_COLLISION_PRECISE;
    // The oriented boxes are a cheap filter before the pixel test, and the whole answer when no
    // pixel test follows. With `precise` false, a rotated mask against a precise one is decided
    // here, while a precise one against a plain box passes on the box overlap alone.
    if ((kindA == INSTANCE_COLLISION_ROTATED || kindB == INSTANCE_COLLISION_ROTATED || (precise && eitherPrecise)) &&
        !a->OrientedBoxTest(b))
        return false;
    if (!precise || !eitherPrecise) return true;
    ProfileScope preciseMarker(PROFILE_PASS, PROFILE_PRECISE_COLLISION);
    // The costliest step, so it comes last. Both positions are converted by the same rule, which
    // lets the masks be compared pixel by pixel.
    return MaskHitsMask(Placement(a, MaskIndex(a), true), Placement(b, MaskIndex(b), true));
}

// The corners may come in any order. Box sides are whole pixels and inclusive, so the far edge
// lies at right + 1: for a box from 10 to 19, a rectangle starting at 19.5 still touches and one
// starting at 20 does not.
bool RectangleRejects(const CInstance* i, float x1, float y1, float x2, float y2)
{
    return std::min(x1, x2) >= float(i->m_bboxRight) + 1 || std::max(x1, x2) < float(i->m_bboxLeft) ||
           std::min(y1, y2) >= float(i->m_bboxBottom) + 1 || std::max(y1, y2) < float(i->m_bboxTop);
}

// Neighbours do not overlap: with a from 0 to 9 and b from 10 to 19, 10 < 9 + 1 fails. LastBefore
// keeps the far side of a mask's box at INT_MAX - 1 at most, so the + 1 cannot overflow for such
// boxes.
bool BoxesOverlap(const CInstance* a, const CInstance* b)
{
    return b->m_bboxLeft < a->m_bboxRight + 1 && b->m_bboxRight >= a->m_bboxLeft &&
           b->m_bboxTop < a->m_bboxBottom + 1 && b->m_bboxBottom >= a->m_bboxTop;
}

// Projection of the four corners onto an axis.
void Project(const CollisionVector* points, int count, const CollisionVector& axis, double* lo, double* hi)
{
    *lo = *hi = points[0].x * axis.x + points[0].y * axis.y;
    for (int i = 1; i < count; i++) {
        double d = points[i].x * axis.x + points[i].y * axis.y;
        *lo = std::min(*lo, d);
        *hi = std::max(*hi, d);
    }
}

// The box of a turned mask, from its corners in doubles. Out of line: the unturned box,
// the common one, then needs few registers.
__attribute__((noinline)) void TurnedBox(CInstance* instance, const CSprite* mask, bool truncate)
{
    const InstanceSpriteBox b = BoxOf(mask);
    double sx1, sx2, sy1, sy2;
    LocalBox(instance, b, &sx1, &sx2, &sy1, &sy2);
    double a = instance->m_imageAngle * kPi / 180.0;
    double c = std::cos(a), s = std::sin(a);
    double p1, p2, q1, q2, r1, r2, t1, t2;
    // A corner turns to x = c * sx + s * sy and y = c * sy - s * sx. The two parts vary
    // independently, so each is ordered by itself and the smallest sum is the sum of the smallest
    // parts.
    Ordered(c * sx1, c * sx2, &p1, &p2);
    Ordered(s * sy1, s * sy2, &q1, &q2);
    Ordered(c * sy1, c * sy2, &r1, &r2);
    Ordered(s * sx1, s * sx2, &t1, &t2);
    // At 90 degrees a 32 by 16 box with its origin at the top left has sx 0 to 32 and sy 0 to 16.
    // At a whole position, rounding to nearest, it covers x to x + 15 and y - 32 to y - 1.
    instance->m_bboxLeft = Convert(instance->m_x + p1 + q1, truncate);
    instance->m_bboxRight = LastBefore(Convert(instance->m_x + p2 + q2, truncate));
    // The horizontal part is subtracted in y, so its largest value gives the top and its smallest
    // the bottom.
    instance->m_bboxTop = Convert(instance->m_y + r1 - t2, truncate);
    instance->m_bboxBottom = LastBefore(Convert(instance->m_y + r2 - t1, truncate));
}

// The box without the position, so it can be reused while the instance only moves; a new mask,
// scale, angle or rounding mode makes it stale. Columns 0 to 31 with the origin at 16 and scale 2
// give left -32 and width 64.
InstanceMaskExtent ExtentOf(const CInstance* instance, const CSprite* mask, bool truncate)
{
    const InstanceSpriteBox b = BoxOf(mask);
    const int32_t w = b.right - b.left + 1, h = b.bottom - b.top + 1;
    return InstanceMaskExtent{(float(b.left) - float(b.xOrigin)) * instance->m_imageXScale,
                              float(w) * instance->m_imageXScale,
                              (float(b.top) - float(b.yOrigin)) * instance->m_imageYScale,
                              float(h) * instance->m_imageYScale,
                              truncate,
                              mask->m_precise};
}

// The sides are converted one after the other: the far side is the near one's whole
// pixel moved by the span.
void UnturnedBox(CInstance* instance, const InstanceMaskExtent& e)
{
    int32_t left = Convert(e.left + instance->m_x, e.truncate);
    int32_t right = Convert(e.width + float(left), e.truncate);
    // A negative scale gives a negative width: offset 16 and width -32 at x 100 give 116 and 84.
    // They are swapped before LastBefore, so the pixel is taken off the larger side and the box is
    // 84 to 115.
    if (left > right) std::swap(left, right);
    int32_t top = Convert(e.top + instance->m_y, e.truncate);
    int32_t bottom = Convert(e.height + float(top), e.truncate);
    if (top > bottom) std::swap(top, bottom);
    instance->m_bboxLeft = left;
    // A scale of 0 makes both edges equal, and the far side then ends one pixel before the near
    // one.
    instance->m_bboxRight = LastBefore(right);
    instance->m_bboxTop = top;
    instance->m_bboxBottom = LastBefore(bottom);
}

void SetPrecise(CInstance* instance, bool precise)
{
    if (precise) instance->m_instanceFlags |= INSTANCE_PRECISE;
    else instance->m_instanceFlags &= ~INSTANCE_PRECISE;
}

// The unit vector at right angles to the edge. Coinciding points give the zero vector, on which
// everything projects to 0; the box, point and segment tests read 0 <= 0 as a gap, so such an edge
// gives no hit.
CollisionVector Normal(const CollisionVector& from, const CollisionVector& to)
{
    double dx = to.x - from.x, dy = to.y - from.y;
    double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0) return CollisionVector{0, 0};
    return CollisionVector{-dy / length, dx / length};
}
} // namespace

// ---- the bounding box ----

void CInstance::ComputeBoundingBox(bool updateTree)
{
    ProfileScope marker(PROFILE_PASS, PROFILE_COMPUTE_BOUNDING_BOX);
    // The old sides are saved before they are overwritten, because the collision tree is handed
    // them along with the changed instance.
    const int32_t old[4] = {m_bboxLeft, m_bboxTop, m_bboxRight, m_bboxBottom};
    // The mask sprite and the rounding mode looked up once for all four sides: every moving
    // instance comes here every step.
    const CSprite* mask = Sprite_Get(MaskIndex(this));
    // Without a mask the box is the single pixel at the position, truncated whatever the rounding
    // mode.
    if (!mask) {
        m_bboxLeft = m_bboxRight = Real_TruncInt32(m_x);
        m_bboxTop = m_bboxBottom = Real_TruncInt32(m_y);
        m_instanceFlags &= ~INSTANCE_PRECISE;
    } else {
        const bool truncate = Truncates();
        // Only an angle of exactly 0 takes the short way; 360 goes through the sines and cosines.
        if (m_imageAngle == 0) UnturnedBox(this, ExtentOf(this, mask, truncate));
        else TurnedBox(this, mask, truncate);
        SetPrecise(this, mask->m_precise);
    }
    m_instanceFlags &= ~INSTANCE_BBOX_DIRTY;
    if (updateTree) UpdateInCollisionTree(old);
}

// On false the extent is left untouched, and the full ComputeBoundingBox has to be used instead.
bool CInstance::UnturnedMaskExtent(InstanceMaskExtent* extent) const
{
    const CSprite* mask = Sprite_Get(MaskIndex(this));
    if (!mask || m_imageAngle != 0) return false;
    *extent = ExtentOf(this, mask, Truncates());
    return true;
}

// Does the work of the other overload without looking up the mask. The extent has to fit this
// instance's present mask and scale, at angle 0, and the collision tree is not told of the new box
// here.
void CInstance::ComputeBoundingBox(const InstanceMaskExtent& extent)
{
    ProfileScope marker(PROFILE_PASS, PROFILE_COMPUTE_BOUNDING_BOX);
    UnturnedBox(this, extent);
    SetPrecise(this, extent.precise);
    m_instanceFlags &= ~INSTANCE_BBOX_DIRTY;
}

// ---- tests against shapes ----

bool CInstance::CollisionPoint(float x, float y, bool precise)
{
    PrepareForTest(this);
    // Half-open at the far side: with a box from 10 to 19, 19.99 is inside and 20 is outside.
    if (x < float(m_bboxLeft) || x >= float(m_bboxRight) + 1 || y < float(m_bboxTop) || y >= float(m_bboxBottom) + 1)
        return false;
    return ShapeStages(this, INSTANCE_SHAPE_POINT, x, y, x, y, precise);
}

bool CInstance::CollisionRectangle(float x1, float y1, float x2, float y2, bool precise)
{
    PrepareForTest(this);
    if (RectangleRejects(this, x1, y1, x2, y2)) return false;
    return ShapeStages(this, INSTANCE_SHAPE_RECTANGLE, x1, y1, x2, y2, precise);
}

bool CInstance::CollisionLine(float x1, float y1, float x2, float y2, bool precise)
{
    PrepareForTest(this);
    const int32_t box[4] = {m_bboxLeft, m_bboxTop, m_bboxRight, m_bboxBottom};
    if (!Collision_SegmentHitsBox(x1, y1, x2, y2, box)) return false;
    return ShapeStages(this, INSTANCE_SHAPE_LINE, x1, y1, x2, y2, precise);
}

bool CInstance::CollisionEllipse(float x1, float y1, float x2, float y2, bool precise)
{
    PrepareForTest(this);
    if (RectangleRejects(this, x1, y1, x2, y2)) return false;
    const int32_t e[4] = {Convert(std::min(x1, x2)), Convert(std::min(y1, y2)), Convert(std::max(x1, x2)),
                          Convert(std::max(y1, y2))};
    // An ellipse less than a pixel wide or high after rounding, such as x from 3.2 to 3.4, has no
    // area to test and is treated as a rectangle.
    if (e[2] == e[0] || e[3] == e[1]) return ShapeStages(this, INSTANCE_SHAPE_RECTANGLE, x1, y1, x2, y2, precise);
    // Edges saturate at the 32-bit ends: sums and spans are worked out in 64 bits.
    const int64_t cx = (int64_t(e[0]) + e[2]) / 2, cy = (int64_t(e[1]) + e[3]) / 2;
    bool outsideX = cx < m_bboxLeft || cx > m_bboxRight;
    bool outsideY = cy < m_bboxTop || cy > m_bboxBottom;
    // With the centre outside the box on both axes, the box's nearest point to it is a corner, so
    // no corner inside means a miss. For an ellipse from 0 to 100 both ways and a box from 90 to
    // 99, the corner (90, 90) gives 0.64 + 0.64 = 1.28, above 1. Otherwise the overlap of the
    // boxes is enough to go on.
    if (outsideX && outsideY && !Collision_PointInEllipse(e, m_bboxLeft, m_bboxTop) &&
        !Collision_PointInEllipse(e, m_bboxLeft, m_bboxBottom) && !Collision_PointInEllipse(e, m_bboxRight, m_bboxTop) &&
        !Collision_PointInEllipse(e, m_bboxRight, m_bboxBottom))
        return false;
    return ShapeStages(this, INSTANCE_SHAPE_ELLIPSE, x1, y1, x2, y2, precise);
}

// The outline itself counts as inside. In the box {0, 0, 10, 4} the centre is (5, 2) and the
// half-sizes are 5 and 2: (10, 2) gives exactly 1 and is in, (9, 4) gives 0.64 + 1 and is out. The
// halves are whole numbers, and 64 bits hold the span of even the widest box.
bool Collision_PointInEllipse(const int32_t box[4], int32_t x, int32_t y)
{
    const int64_t left = box[0], top = box[1], right = box[2], bottom = box[3];
    const int64_t cx = (left + right) / 2, cy = (top + bottom) / 2;
    const int64_t rx = (right - left) / 2, ry = (bottom - top) / 2;
    // A zero half-size is the ellipse's centre line, not a division by zero.
    auto term = [](int64_t d, int64_t r) {
        if (r == 0) return d == 0 ? 0.0 : HUGE_VAL;
        double u = double(d) / r;
        return u * u;
    };
    return term(x - cx, rx) + term(y - cy, ry) <= 1.0;
}

// ---- instance against instance ----

bool CInstance::CollisionInstance(CInstance* other, bool precise)
{
    ProfileScope marker(PROFILE_PASS, PROFILE_COLLISION_INSTANCE);
    if (other == this || (m_instanceFlags & INSTANCE_DESTROYED) || (other->m_instanceFlags & INSTANCE_DESTROYED))
        return false;
    // A skeleton stands in for the mask only while the instance has no mask of its own. The
    // skeleton's side leads the test, so in the second case the roles are swapped; with two
    // skeletons this instance leads.
    if (m_skeleton && m_maskIndex < 0) return CollisionSkeleton(other, precise);
    if (other->m_skeleton && other->m_maskIndex < 0) return other->CollisionSkeleton(this, precise);
    if (m_instanceFlags & INSTANCE_BBOX_DIRTY) ComputeBoundingBox(true);
    if (other->m_instanceFlags & INSTANCE_BBOX_DIRTY) other->ComputeBoundingBox(true);
    // The cheap comparison comes before any sprite lookup, and it needs both boxes fresh, hence
    // the two updates above.
    if (!BoxesOverlap(this, other)) return false;
    const CSprite* mine = MaskOf(this);
    // Instances of one kind mostly share their mask: it is looked up once for both.
    const CSprite* theirs = MaskIndex(other) == MaskIndex(this) ? mine : MaskOf(other);
    if (!HasFrames(mine) || !HasFrames(theirs)) return false;
    int32_t kindA = CollisionKind(mine), kindB = CollisionKind(theirs);
    // Two plain boxes meet where the boxes overlap.
    if (kindA == INSTANCE_COLLISION_BOX && kindB == INSTANCE_COLLISION_BOX) return true;
    return MasksMeetPastBoxes(this, other, kindA, kindB, precise);
}

// On false the old box and flags stay, so the callers can fall back on the sprite. On success the
// instance is marked precise whatever its sprite says, because the skeleton has its own polygons
// to test.
bool CInstance::ComputeSkeletonBox()
{
    if (!m_skeleton) return false;
    CurrentSkeletonInstance current(this);
    int32_t box[4];
    if (!m_skeleton->GetBoundingBox(PoseOf(this), box)) return false;
    m_bboxLeft = box[0];
    m_bboxTop = box[1];
    m_bboxRight = box[2];
    m_bboxBottom = box[3];
    m_instanceFlags = (m_instanceFlags & ~INSTANCE_BBOX_DIRTY) | INSTANCE_PRECISE;
    return true;
}

bool CInstance::CollisionSkeleton(CInstance* other, bool precise)
{
    if (!ComputeSkeletonBox()) return false;
    // The skeleton's box comes first and clears the dirty flag; the sprite box is built only if
    // the flag is still set.
    if (other->m_skeleton) other->ComputeSkeletonBox();
    if (other->m_instanceFlags & INSTANCE_BBOX_DIRTY) other->ComputeBoundingBox(true);
    if (!BoxesOverlap(this, other)) return false;
    int32_t theirs = MaskSprite(other);
    // An instance with a skeleton may pass without sprite frames, since its skeleton supplied the
    // box.
    if (!other->m_skeleton && !HasFrames(Sprite_Get(theirs))) return false;
    bool eitherPrecise = (m_instanceFlags & INSTANCE_PRECISE) || (other->m_instanceFlags & INSTANCE_PRECISE);
    if (!precise || !eitherPrecise) return true;
    // An animation event may have changed either sprite meanwhile.
    if (!m_skeleton) return false;
    CurrentSkeletonInstance current(this);
    // Polygons against polygons only when the other has no mask of its own; otherwise its sprite
    // mask is used, even if it has a skeleton.
    if (other->m_skeleton && other->m_maskIndex < 0)
        return m_skeleton->CollisionSkeleton(PoseOf(this), *other->m_skeleton, PoseOf(other));
    const InstanceMaskPlacement m = Placement(other, theirs, true);
    return m_skeleton->CollisionSpriteMask(PoseOf(this), Sprite_Get(m.sprite), m.frame, m.box, m.x, m.y, m.xscale,
                                           m.yscale, m.angle);
}

// ---- oriented boxes ----

void Collision_InstanceBox(CInstance* instance, CollisionBox* box)
{
    InstanceSpriteBox b;
    MaskBox(MaskSprite(instance), &b);
    double sx1, sx2, sy1, sy2;
    LocalBox(instance, b, &sx1, &sx2, &sy1, &sy2);
    double a = instance->m_imageAngle * kPi / 180.0;
    double c = std::cos(-a), s = std::sin(-a);
    // The corners go round the box, so each one and the next form an edge. Collision_BoxAxes
    // depends on this order.
    const double u[4] = {sx1, sx2, sx2, sx1}, v[4] = {sy1, sy1, sy2, sy2};
    // The half pixel puts whole coordinates at pixel centres: unturned at x 100, columns 0 to 31
    // with origin 0 reach from 99.5 to 131.5. Position and corners stay fractional here, unlike in
    // the bounding box.
    double ox = double(instance->m_x) - 0.5, oy = double(instance->m_y) - 0.5;
    for (int i = 0; i < 4; i++) box->corner[i] = CollisionVector{ox + c * u[i] - s * v[i], oy + c * v[i] + s * u[i]};
}

// Writes x and y in turn for each corner, in the order Collision_InstanceBox makes them.
void CInstance::GetRotatedBBoxCorners(double corners[8])
{
    CollisionBox box;
    Collision_InstanceBox(this, &box);
    for (int i = 0; i < 4; i++) {
        corners[i * 2] = box.corner[i].x;
        corners[i * 2 + 1] = box.corner[i].y;
    }
}

bool CInstance::OrientedBoxTest(CInstance* other)
{
    CollisionBox a, b;
    Collision_InstanceBox(this, &a);
    Collision_InstanceBox(other, &b);
    return Collision_BoxBox(a, b);
}

bool CInstance::OrientedBoxTest(int32_t shape, float x1, float y1, float x2, float y2)
{
    CollisionBox box;
    Collision_InstanceBox(this, &box);
    switch (shape) {
    case INSTANCE_SHAPE_POINT: return Collision_BoxPoint(box, x1, y1);
    case INSTANCE_SHAPE_LINE: return Collision_BoxSegment(box, x1, y1, x2, y2);
    case INSTANCE_SHAPE_ELLIPSE:
        // The sums are made in doubles, and the absolute values allow the corners in any order.
        return Collision_BoxEllipse(box, (double(x1) + x2) / 2, (double(y1) + y2) / 2, std::fabs(double(x1) - x2) / 2,
                                    std::fabs(double(y2) - y1) / 2);
    default: {
        CollisionBox rect{{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}};
        return Collision_BoxBox(box, rect);
    }
    }
}

// Opposite edges are parallel, so two normals are enough for four edges.
void Collision_BoxAxes(const CollisionBox& box, CollisionVector axes[2])
{
    axes[0] = Normal(box.corner[0], box.corner[1]);
    axes[1] = Normal(box.corner[1], box.corner[2]);
}

// Two convex shapes are apart exactly when some edge normal separates their projections, so one
// gap ends the search. Touching is a gap: 0 to 10 against 10 to 20 gives no hit.
bool Collision_BoxBox(const CollisionBox& a, const CollisionBox& b)
{
    CollisionVector axes[4];
    Collision_BoxAxes(a, axes);
    Collision_BoxAxes(b, axes + 2);
    for (const CollisionVector& axis : axes) {
        double min1, max1, min2, max2;
        Project(a.corner, 4, axis, &min1, &max1);
        Project(b.corner, 4, axis, &min2, &max2);
        if (max1 <= min2 || min1 >= max2) return false;
    }
    return true;
}

bool Collision_BoxPoint(const CollisionBox& box, double x, double y)
{
    CollisionVector axes[2];
    Collision_BoxAxes(box, axes);
    for (const CollisionVector& axis : axes) {
        double lo, hi;
        Project(box.corner, 4, axis, &lo, &hi);
        double d = x * axis.x + y * axis.y;
        // A point exactly on an edge counts as outside.
        if (d >= hi || d <= lo) return false;
    }
    return true;
}

bool Collision_BoxSegment(const CollisionBox& box, double x1, double y1, double x2, double y2)
{
    const CollisionVector segment[2] = {{x1, y1}, {x2, y2}};
    CollisionVector axes[3];
    Collision_BoxAxes(box, axes);
    // The segment's own normal is needed as well: without it a box beside a slanted segment, but
    // within its extent on both box axes, would count as hit.
    axes[2] = Normal(segment[0], segment[1]);
    for (const CollisionVector& axis : axes) {
        double boxLo, boxHi, segLo, segHi;
        Project(box.corner, 4, axis, &boxLo, &boxHi);
        Project(segment, 2, axis, &segLo, &segHi);
        if (boxHi <= segLo || segHi <= boxLo) return false;
    }
    return true;
}

bool Collision_BoxEllipse(const CollisionBox& box, double cx, double cy, double rx, double ry)
{
    // Scaling x by |ry / rx| turns the ellipse into a circle of radius |ry|.
    double k = rx != 0 ? std::fabs(ry / rx) : 1.0;
    // A copy is scaled, so the caller's box keeps its corners. With rx 20 and ry 10, k is 0.5:
    // every x is halved and the ellipse becomes a circle of radius 10.
    CollisionBox scaled = box;
    for (CollisionVector& corner : scaled.corner) corner.x *= k;
    cx *= k;
    double radius = std::fabs(ry);
    CollisionVector axes[2];
    // The normals are taken after the scaling, which changes the angles of a turned box. It stays
    // a parallelogram, so two axes still serve.
    Collision_BoxAxes(scaled, axes);
    for (const CollisionVector& axis : axes) {
        double lo, hi;
        Project(scaled.corner, 4, axis, &lo, &hi);
        double d = cx * axis.x + cy * axis.y;
        if (d - radius >= hi || d + radius <= lo) return false;
    }
    return true;
}

bool Collision_SegmentHitsBox(float x1, float y1, float x2, float y2, const int32_t box[4])
{
    const float left = float(box[0]), top = float(box[1]), right = float(box[2]), bottom = float(box[3]);
    if (std::min(x1, x2) >= right + 1 || std::max(x1, x2) < left || std::min(y1, y2) >= bottom + 1 ||
        std::max(y1, y2) < top)
        return false;
    // Both ends are swapped together, so it stays the same segment but runs from left to right, as
    // the clipping below expects.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (left > x1) {
        // Moves the left end along the segment to the box's left side. For (0,0)-(9,19) and left
        // 4, y1 becomes 0 + 20 / 10 * 4 = 8. The + 1 keeps the divisor above 0 for a vertical
        // segment.
        y1 += (y2 - y1 + 1) / (x2 - x1 + 1) * (left - x1);
        x1 = left;
    }
    if (right + 1 < x2) {
        // Works from the already clipped left end. Going on with right 5, y2 becomes 19 + 12 / 6 *
        // (6 - 9) = 13 at x 6.
        y2 += (y2 - y1 + 1) / (x2 - x1 + 1) * (right + 1 - x2);
        x2 = right + 1;
    }
    // What is left misses only if both ends lie above the box or both below it; ends on opposite
    // sides mean that it crosses.
    return !((y1 < top && y2 < top) || (y1 >= bottom + 1 && y2 >= bottom + 1));
}

// ---- physics ----

bool CInstance::CreatePhysicsBody(CRoom* room)
{
    CObjectLM* object = m_object;
    CPhysicsWorld* world = room ? room->m_physicsWorld : nullptr;
    // None of these is an error: the instance simply gets no body, and nothing has been allocated
    // yet.
    if (!object || !object->m_usesPhysics || !world || !Sprite_Exists(m_spriteIndex)) return false;
    const float factor = world->m_scale;
    const ObjectPhysicsPoint* points = object->m_physicsPoints;
    const int32_t count = object->m_physicsPointCount;
    char message[512];
    // A definition of its own for the moment of binding, as a script would make one.
    CPhysicsFixture* fixture = PhysicsFixture_Create();
    // Shape 0 is a circle, which needs two points: the centre in points[0] and the radius in
    // points[1].x.
    if (object->m_physicsShape == 0 && count < 2) {
        snprintf(message, sizeof message, "Corrupt shape data for %s\n", Object_GetName(m_objectIndex));
        Error_ReportWithCallStack(message, false);
        PhysicsFixture_Delete(fixture->m_id);
        return false;
    }
    fixture->m_linearDamping = object->m_linearDamping;
    fixture->m_angularDamping = object->m_angularDamping;
    fixture->m_definition.isSensor = object->m_sensor;
    fixture->m_definition.filter.groupIndex = int16_t(object->m_collisionGroup);
    fixture->m_definition.density = object->m_density;
    fixture->m_definition.restitution = object->m_restitution;
    // A negative friction is raised to 0 before it reaches the definition.
    fixture->m_definition.friction = std::max(0.0f, object->m_friction);
    fixture->m_awake = object->m_awake;
    fixture->m_kinematic = object->m_kinematic;
    float offsetX = 0, offsetY = 0;
    if (object->m_physicsShape == 0) {
        float scale = m_imageXScale;
        // A circle has one radius and so takes one scale. When the axes differ by 0.0001 or more
        // this is reported, and the body is still made, at scale 1.
        if (std::fabs(m_imageXScale - m_imageYScale) >= 0.0001f) {
            snprintf(message, sizeof message,
                     "Image scale for physics object using circle collision should not vary across axes: %s\n",
                     Object_GetName(m_objectIndex));
            Error_ReportWithCallStack(message, false);
            scale = 1;
        }
        // The radius is converted to world units: 16 pixels at scale 2 and a factor of 0.1 give
        // 3.2. The offsets below leave the factor out.
        fixture->SetCircleShape(points[1].x * scale * factor);
        offsetX = -(scale * points[0].x);
        offsetY = -(scale * points[0].y);
    } else {
        fixture->SetPolygonShape();
        // Mirroring on one axis reverses the direction in which the points go round, so they are
        // added from last to first to restore it. Mirroring on both is a half turn and keeps the
        // order.
        const bool reversed = m_imageXScale * m_imageYScale < 0;
        for (int32_t i = 0; i < count; i++) {
            const ObjectPhysicsPoint& p = points[reversed ? count - 1 - i : i];
            fixture->AddPoint(p.x * factor * m_imageXScale, p.y * factor * m_imageYScale);
        }
    }
    // A negative result means that no fixture was made. The definition is deleted either way, so
    // it does not outlive this call.
    const bool made = world->CreateFixture(fixture, this, offsetX, offsetY) >= 0;
    PhysicsFixture_Delete(fixture->m_id);
    return made;
}
