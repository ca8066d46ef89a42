// Instance readers behind image_index, image_number and alarm, motion_add, the
// point-in-ellipse test, the rotated box corners and the physics body rebuild.
#include "Files/Object/Instance.h"

#include "Files/Object/Object.h"

#include <cmath>

namespace {
int32_t FrameCount(CInstance* instance)
{
    const InstanceServiceHooks& s = g_InstanceServices;
    int32_t sprite = instance->m_spriteIndex;
    if (!s.spriteExists || !s.spriteExists(sprite)) return 0;
    if (s.spriteKind && s.spriteKind(sprite) == 2) {
        void* skeleton = instance->GetSkeletonInstance();
        return skeleton && s.skeletonFrameCount ? int32_t(s.skeletonFrameCount(skeleton)) : 0;
    }
    return s.spriteFrameCount ? s.spriteFrameCount(sprite) : 0;
}
} // namespace

float CInstance::GetImageIndex()
{
    const InstanceServiceHooks& s = g_InstanceServices;
    if (m_skeleton && s.spriteExists && s.spriteExists(m_spriteIndex)) {
        float frames = float(FrameCount(this));
        if (frames > 0) {
            if (m_skeletonFramesSeen > 0 && frames != m_skeletonFramesSeen) {
                float ratio = frames / m_skeletonFramesSeen;
                m_imageIndex *= ratio;
                if (s.skeletonScaleFrame) s.skeletonScaleFrame(m_skeleton, ratio);
            }
            m_skeletonFramesSeen = frames;
        }
    }
    return m_imageIndex;
}

float CInstance::GetImageNumber() { return float(FrameCount(this)); }

int32_t CInstance::GetAlarm(int32_t index) const
{
    return index >= 0 && index < INSTANCE_ALARM_COUNT ? m_alarm[index] : -1;
}

void CInstance::AddMotion(float direction, float speed)
{
    float r = direction * 3.1415927f / 180.0f;
    m_hspeed = float(m_hspeed + std::cos(double(r)) * speed);
    m_vspeed = float(m_vspeed - std::sin(double(r)) * speed);
    ComputeDirectionAndSpeed();
}

bool Collision_PointInEllipse(const int32_t box[4], int32_t x, int32_t y)
{
    int32_t left = box[0], top = box[1], right = box[2], bottom = box[3];
    int32_t cx = (left + right) / 2, cy = (top + bottom) / 2;
    int32_t rx = (right - left) / 2, ry = (bottom - top) / 2;
    double u = double(x - cx) / rx, v = double(y - cy) / ry;
    return u * u + v * v <= 1.0;
}

void CInstance::GetRotatedBBoxCorners(double corners[8])
{
    InstanceSpriteBox box{0, 0, 0, 0, 0, 0};
    int32_t sprite = m_maskIndex >= 0 ? m_maskIndex : m_spriteIndex;
    if (g_InstanceServices.spriteBox) g_InstanceServices.spriteBox(sprite, &box);
    float x0 = float((box.left < box.right ? box.left : box.right) - box.xOrigin);
    float x1 = float((box.left < box.right ? box.right : box.left) - box.xOrigin + 1);
    float y0 = float((box.top < box.bottom ? box.top : box.bottom) - box.yOrigin);
    float y1 = float((box.top < box.bottom ? box.bottom : box.top) - box.yOrigin + 1);
    x0 *= m_imageXScale;
    x1 *= m_imageXScale;
    y0 *= m_imageYScale;
    y1 *= m_imageYScale;
    double a = m_imageAngle * -3.141592653589793 / 180.0;
    double c = std::cos(a), s = std::sin(a);
    double ox = m_x - 0.5, oy = m_y - 0.5;
    const float px[4] = {x0, x1, x1, x0};
    const float py[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; i++) {
        corners[i * 2] = c * px[i] + ox - s * py[i];
        corners[i * 2 + 1] = c * py[i] + oy + s * px[i];
    }
}

void CInstance::RecreatePhysicsBody()
{
    if (m_physicsBody && g_InstanceServices.destroyPhysicsBody) g_InstanceServices.destroyPhysicsBody(this);
    m_physicsBody = nullptr;
    if (m_object && m_object->m_usesPhysics && g_InstanceServices.createPhysicsBody)
        g_InstanceServices.createPhysicsBody(this);
}
