// Instance readers behind image_index, image_number and alarm, motion_add and the
// physics body rebuild.
#include "Files/Object/Instance.h"

#include "Files/Object/Object.h"
#include "Files/Physics/Physics.h"
#include "Files/Room/Room.h"
#include "Files/Sprite/Sprite.h"

#include <cmath>

namespace {
int32_t FrameCount(CInstance* instance)
{
    const InstanceServiceHooks& s = g_InstanceServices;
    const CSprite* sprite = Sprite_Get(instance->m_spriteIndex);
    if (!sprite) return 0;
    if (sprite->m_kind == SPRITE_SKELETAL) {
        void* skeleton = instance->GetSkeletonInstance();
        return skeleton && s.skeletonFrameCount ? int32_t(s.skeletonFrameCount(skeleton)) : 0;
    }
    return sprite->m_frameCount;
}
} // namespace

float CInstance::GetImageIndex()
{
    const InstanceServiceHooks& s = g_InstanceServices;
    if (m_skeleton && Sprite_Exists(m_spriteIndex)) {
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

void CInstance::RecreatePhysicsBody()
{
    Physics_ReleaseBody(this);
    if (Run_Room) CreatePhysicsBody(Run_Room);
}
