// Instance readers behind image_index, image_number and alarm, motion_add and the
// physics body rebuild.
#include "Files/Object/Instance.h"

#include "Files/Animation/Skeleton.h"
#include "Files/Object/Object.h"
#include "Files/Physics/Physics.h"
#include "Files/Room/Room.h"
#include "Files/Sprite/Sprite.h"

#include <cmath>

namespace {
// A missing sprite, or a skeletal sprite whose instance has no skeleton, counts as 0 frames.
float FrameCount(CInstance* instance)
{
    const CSprite* sprite = Sprite_Get(instance->m_spriteIndex);
    if (!sprite) return 0;
    if (sprite->m_kind == SPRITE_SKELETAL) {
        const CSkeletonInstance* skeleton = instance->GetSkeletonInstance();
        return skeleton ? skeleton->GetAnimationFrameCount(sprite, 0) : 0;
    }
    return float(sprite->m_frameCount);
}
} // namespace

float CInstance::GetImageIndex()
{
    if (m_skeleton && Sprite_Exists(m_spriteIndex)) {
        float frames = FrameCount(this);
        // A count of 0 leaves the last seen count alone, so it never becomes the divisor below.
        if (frames > 0) {
            // When the count changes, the index keeps its relative place: index 5 of 10 frames
            // becomes 10 of 20. The first reading only records the count.
            if (m_skeletonFramesSeen > 0 && frames != m_skeletonFramesSeen) {
                float ratio = frames / m_skeletonFramesSeen;
                m_imageIndex *= ratio;
                m_skeleton->ScaleFrame(ratio);
            }
            m_skeletonFramesSeen = frames;
        }
    }
    return m_imageIndex;
}

float CInstance::GetImageNumber() { return FrameCount(this); }

int32_t CInstance::GetAlarm(int32_t index) const
{
    // An index out of range reads as -1.
    return index >= 0 && index < INSTANCE_ALARM_COUNT ? m_alarm[index] : -1;
}

void CInstance::AddMotion(float direction, float speed)
{
    float r = direction * 3.1415927f / 180.0f;
    m_hspeed = float(m_hspeed + std::cos(double(r)) * speed);
    // Y grows downward, so direction 90 at speed 2 takes 2 from m_vspeed.
    m_vspeed = float(m_vspeed - std::sin(double(r)) * speed);
    ComputeDirectionAndSpeed();
}

void CInstance::RecreatePhysicsBody()
{
    Physics_ReleaseBody(this);
    // With no current room, only the release above takes place.
    if (Run_Room) CreatePhysicsBody(Run_Room);
}
