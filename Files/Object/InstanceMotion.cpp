// Instance motion: the property setters with their marking, speeds and direction kept
// in step, friction and gravity, and starting and following a path.
#include "Files/Object/Instance.h"

#include "Files/Animation/Skeleton.h"
#include "Files/Code/Conversion.h"
#include "Files/Path/Path.h"
#include "Files/Sprite/Sprite.h"

#include <cmath>

namespace {
// Angles are degrees turned to radians with the single-precision pi.
constexpr float kDegrees = 3.1415927f / 180.0f;

// Within 0.0001 of an integer: that integer.
float Snap(float value)
{
    float nearest = std::nearbyint(value);
    return std::fabs(value - nearest) < 0.0001f ? nearest : value;
}

// Only flags are set here; no box is recomputed. Each setter calls this after storing its new
// value.
void MarkMoved(CInstance* instance)
{
    instance->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    instance->MarkCollisionDirty();
}

// A missing path has length -1.
float Length(int32_t path)
{
    const CPath* p = Path_Get(path);
    return p ? p->GetLength() : -1.0f;
}

// The outputs are filled first, so a missing path yields point 0, 0 and speed 100, the factor that
// leaves pathSpeed unchanged at scale 1.
void PointAt(int32_t path, float position, float* x, float* y, float* speed)
{
    *x = *y = 0;
    *speed = 100;
    if (const CPath* p = Path_Get(path)) p->GetPosition(position, x, y, speed);
}
} // namespace

// ---- setters ----

void CInstance::SetPosition(float x, float y)
{
    // With a skeleton, even an unchanged position goes on to mark the instance.
    if (x == m_x && y == m_y && !GetSkeletonInstance()) return;
    m_x = x;
    m_y = y;
    MarkMoved(this);
}

void CInstance::SetHSpeed(float hspeed)
{
    if (hspeed == m_hspeed) return;
    m_hspeed = hspeed;
    ComputeDirectionAndSpeed();
}

void CInstance::SetVSpeed(float vspeed)
{
    if (vspeed == m_vspeed) return;
    m_vspeed = vspeed;
    ComputeDirectionAndSpeed();
}

// Only the components are rederived, so setting speed 0 keeps the direction for a later nonzero
// speed.
void CInstance::SetSpeed(float speed)
{
    if (speed == m_speed) return;
    m_speed = speed;
    ComputeSpeeds();
}

void CInstance::SetDirection(float direction)
{
    // fmod keeps the sign: 450 becomes 90, but -90 stays -90. The early return of the other
    // setters is absent, so the components are always rebuilt.
    m_direction = std::fmod(direction, 360.0f);
    ComputeSpeeds();
}

void CInstance::UpdatePlainDrawing()
{
    // Blend and alpha count as well, so a change to either also needs this call for the flag to
    // stay right.
    bool plain = m_imageXScale == 1 && m_imageYScale == 1 && m_imageAngle == 0 && m_imageBlend == 0xffffff &&
                 m_imageAlpha == 1;
    m_instanceFlags = plain ? m_instanceFlags | INSTANCE_PLAIN_DRAW : m_instanceFlags & ~INSTANCE_PLAIN_DRAW;
}

void CInstance::SetImageXScale(float scale)
{
    if (scale == m_imageXScale) return;
    m_imageXScale = scale;
    UpdatePlainDrawing();
    MarkMoved(this);
}

void CInstance::SetImageYScale(float scale)
{
    if (scale == m_imageYScale) return;
    m_imageYScale = scale;
    UpdatePlainDrawing();
    MarkMoved(this);
}

void CInstance::SetImageAngle(float angle)
{
    if (angle == m_imageAngle) return;
    m_imageAngle = angle;
    UpdatePlainDrawing();
    MarkMoved(this);
}

void CInstance::SetSpriteIndex(int32_t sprite)
{
    if (sprite == m_spriteIndex) return;
    m_skeletonFramesSeen = -1;
    m_spriteIndex = sprite;
    int32_t frames = 0;
    if (const CSprite* record = Sprite_Get(sprite)) {
        // The pointer is cleared right after the release, so GetSkeletonInstance cannot meet the
        // released skeleton. The new sprite index is already stored by then.
        Skeleton_Release(m_skeleton);
        m_skeleton = nullptr;
        GetSkeletonInstance();
        frames = record->m_frameCount;
    }
    // Index 5 on a 4-frame sprite goes back to 0, while 3 is kept. A missing sprite counts as 0
    // frames.
    if (Real_TruncInt32(m_imageIndex) >= frames) m_imageIndex = 0;
    MarkMoved(this);
}

void CInstance::SetMaskIndex(int32_t mask)
{
    if (mask == m_maskIndex) return;
    m_maskIndex = mask;
    MarkMoved(this);
}

void CInstance::SetAlarm(int32_t index, int32_t value)
{
    if (index >= 0 && index < INSTANCE_ALARM_COUNT) m_alarm[index] = value;
}

// These setters store one field and do not move the instance. Unlike StartPath, setting the index
// here neither checks the path's length nor resets the position on it.
void CInstance::SetPathIndex(int32_t path) { PathTimelineForWrite()->pathIndex = path; }
void CInstance::SetPathSpeed(float speed) { PathTimelineForWrite()->pathSpeed = speed; }
void CInstance::SetPathScale(float scale) { PathTimelineForWrite()->pathScale = scale; }
void CInstance::SetPathOrientation(float orientation) { PathTimelineForWrite()->pathOrientation = orientation; }
void CInstance::SetPathEndAction(int32_t action) { PathTimelineForWrite()->pathEndAction = action; }
void CInstance::SetPathXOrigin(float x) { PathTimelineForWrite()->pathXOrigin = x; }
void CInstance::SetPathYOrigin(float y) { PathTimelineForWrite()->pathYOrigin = y; }

// ---- speeds and direction ----

void CInstance::ComputeDirectionAndSpeed()
{
    // Vertical speed grows downwards while angles grow anticlockwise, so moving down is 270 and up
    // is 90. With both components 0 the direction becomes 0.
    if (m_hspeed == 0) {
        m_direction = m_vspeed > 0 ? 270.0f : m_vspeed < 0 ? 90.0f : 0.0f;
    } else {
        float a = float(std::atan2(m_vspeed, m_hspeed) * (180.0f / 3.1415927f));
        // Flips the sign of atan2 and brings it into 0 to 360: speeds 3, -3 give a = -45 and
        // direction 45; speeds 3, 3 give a = 45 and direction 315.
        m_direction = a <= 0 ? -a : 360.0f - a;
    }
    // Snapping can turn 359.99995 into 360, so the wrap to 0 has to come after it.
    m_direction = std::fmod(Snap(m_direction), 360.0f);
    // The result is never negative. A negative speed set earlier turns positive once a component
    // changes, with the direction turned to match.
    m_speed = Snap(std::sqrt(m_hspeed * m_hspeed + m_vspeed * m_vspeed));
    MarkMoved(this);
}

void CInstance::ComputeSpeeds()
{
    double r = m_direction * kDegrees;
    // Snapping removes rounding residue: at direction 90 and speed 4 the cosine term is tiny but
    // not 0, and hspeed becomes 0 with vspeed -4.
    m_hspeed = Snap(float(std::cos(r) * m_speed));
    m_vspeed = Snap(float(-(std::sin(r) * m_speed)));
    MarkMoved(this);
}

void CInstance::ApplyFrictionAndGravity()
{
    // Friction acts on the speed along the direction, and gravity then adds to the components it
    // left. Gravity can therefore set a just-stopped instance moving in the same call.
    if (m_friction != 0 && m_speed != 0) {
        // Speed 3 with friction 0.5 gives 2.5; speed 0.3 gives -0.2, which crosses 0 and so
        // becomes 0 below.
        float next = m_speed > 0 ? m_speed - m_friction : m_speed + m_friction;
        // Friction stops an instance; it never turns it round.
        if ((m_speed > 0 && next < 0) || (m_speed < 0 && next > 0)) {
            m_speed = 0;
            ComputeSpeeds();
        } else if (next != m_speed) {
            m_speed = next;
            ComputeSpeeds();
        }
    }
    if (m_gravity != 0) {
        double r = m_gravityDirection * kDegrees;
        m_hspeed = float(m_hspeed + std::cos(r) * m_gravity);
        // Gravity 0.5 towards 270 has sine -1, so it adds 0.5 to vspeed, which is downwards.
        m_vspeed = float(m_vspeed - std::sin(r) * m_gravity);
        ComputeDirectionAndSpeed();
    }
}

// ---- paths ----

void CInstance::StartPath(int32_t path, float speed, float scale, float orientation, bool relative, int32_t endAction)
{
    InstancePathTimeline* p = PathTimelineForWrite();
    p->pathIndex = path;
    if (path < 0) return;
    // A missing path has length -1 and is refused together with one of zero length.
    if (Length(path) <= 0) {
        p->pathIndex = -1;
        return;
    }
    p->pathSpeed = speed;
    // A negative speed runs the path backwards, starting from its end.
    p->pathPosition = speed >= 0 ? 0.0f : 1.0f;
    p->pathPositionPrevious = p->pathPosition;
    p->pathScale = scale;
    if (scale < 0) {
        p->pathIndex = -1;
        return;
    }
    p->pathOrientation = orientation;
    p->pathEndAction = endAction;
    // The origin is where the path's point at position 0 lands. A relative start puts it at the
    // instance, which stays where it is.
    if (relative) {
        p->pathXOrigin = m_x;
        p->pathYOrigin = m_y;
        return;
    }
    float x, y, f;
    PointAt(path, p->pathPosition, &x, &y, &f);
    SetPosition(x, y);
    // The origin is taken at position 0 even for a backward start at 1, because AdvanceOnPath
    // measures offsets from that point.
    PointAt(path, 0, &x, &y, &f);
    p->pathXOrigin = x;
    p->pathYOrigin = y;
}

// Returns true only in the step that reaches an end while moving towards it.
bool CInstance::AdvanceOnPath()
{
    if (!m_pathTimeline) return false;
    InstancePathTimeline* p = m_pathTimeline;
    const int32_t path = p->pathIndex;
    float length = path >= 0 ? Length(path) : -1.0f;
    if (length <= 0) return false;

    float px, py, factor;
    PointAt(path, p->pathPosition, &px, &py, &factor);
    // Position is a fraction of the length: speed 4, factor 100, scale 1 and length 200 advance
    // 0.02. Scale 2 halves that to 0.01, so the step on the enlarged path is still 4.
    float position = p->pathPosition + p->pathSpeed * (factor / (p->pathScale * 100.0f)) / length;
    SetPathPosition(position);

    bool ended = false;
    if (position >= 1 || position <= 0) {
        // Exactly 0 or 1 counts as an end only when moving towards it, so a path resting on its
        // start has not ended.
        bool atStart = position < 0 || (position == 0 && p->pathSpeed < 0);
        bool atEnd = position > 1 || (position == 1 && p->pathSpeed > 0);
        ended = p->pathSpeed != 0 && (atStart || atEnd);
        switch (p->pathEndAction) {
        case 0:
            if (atStart) p->pathPosition = 0;
            if (atEnd) p->pathPosition = 1;
            if (atStart || atEnd) p->pathIndex = -1;
            break;
        case 1:
            // The overshoot carries into the next lap: 1.03 becomes 0.03, and -0.02 becomes 0.98.
            if (atStart) p->pathPosition = position + 1;
            if (atEnd) p->pathPosition = position - 1;
            break;
        case 2: {
            float x0, y0, x1, y1;
            PointAt(path, 0, &x0, &y0, &factor);
            PointAt(path, 1, &x1, &y1, &factor);
            double o = p->pathOrientation * kDegrees;
            double dx = x1 - x0, dy = y1 - y0;
            // The start-to-end vector, rotated and scaled like the path itself, shifts the origin
            // so the next lap begins where this one finished. On a closed path the shift is 0.
            float ddx = float((std::cos(o) * dx + std::sin(o) * dy) * p->pathScale);
            float ddy = float((std::cos(o) * dy - std::sin(o) * dx) * p->pathScale);
            if (atStart) {
                p->pathPosition = position + 1;
                p->pathXOrigin -= ddx;
                p->pathYOrigin -= ddy;
            }
            if (atEnd) {
                p->pathPosition = position - 1;
                p->pathXOrigin += ddx;
                p->pathYOrigin += ddy;
            }
            break;
        }
        case 3:
            if (atStart) {
                // The overshoot is reflected: -0.02 becomes 0.02, and at the other end 1.03
                // becomes 0.97. fabs fixes the sign of the speed to lead away from the end.
                p->pathPosition = -position;
                p->pathSpeed = std::fabs(p->pathSpeed);
            }
            if (atEnd) {
                p->pathPosition = 2 - position;
                p->pathSpeed = -std::fabs(p->pathSpeed);
            }
            break;
        default:
            p->pathPosition = 1;
            p->pathIndex = -1;
            break;
        }
    }

    // The point is taken on the path even when the end action has just left it.
    float x0, y0;
    // The local index is used because pathIndex may be -1 by now.
    PointAt(path, 0, &x0, &y0, &factor);
    PointAt(path, p->pathPosition, &px, &py, &factor);
    px -= x0;
    py -= y0;
    double o = p->pathOrientation * kDegrees;
    float nx = float((std::cos(o) * px + std::sin(o) * py) * p->pathScale + p->pathXOrigin);
    float ny = float((std::cos(o) * py - std::sin(o) * px) * p->pathScale + p->pathYOrigin);

    // The step is briefly stored as speed so that the direction follows the path: from 10, 10 to
    // 13, 6 gives 3 and -4, a direction of about 53.13. It must be taken before SetPosition
    // changes m_x and m_y.
    float hspeed = nx - m_x, vspeed = ny - m_y;
    if (hspeed != m_hspeed) {
        m_hspeed = hspeed;
        ComputeDirectionAndSpeed();
    }
    if (vspeed != m_vspeed) {
        m_vspeed = vspeed;
        ComputeDirectionAndSpeed();
    }
    // Zeroing the speed clears both components but keeps the direction just found, so the step is
    // not left behind as ordinary motion.
    if (m_speed != 0) {
        m_speed = 0;
        ComputeSpeeds();
    }
    SetPosition(nx, ny);
    return ended;
}
