// An instance's skeleton: its tracks measured in frames (by the room speed, the sprite's
// playback speed or the game speed), posing with the direction rule, animation events
// raised on the instance, slot attachments and attachments made from sprite frames.
#include "Files/Animation/Skeleton.h"

#include "Files/Base/Helpers.h"
#include "Files/Debug/Console.h"
#include "Files/Networking/AsyncEvents.h"
#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Room/FrameTimer.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Support/DataStructures.h"

#include <cmath>
#include <cstring>

// Runs one instance's animation state on top of skeleton data that belongs to its sprite. The
// state is built from that data and takes its animations, skin and attachments by name; a name is
// turned into an index first, and an unknown one leaves the state as it was. Posing takes a frame
// number, works out how many seconds track 0 has to move, applies the tracks, writes position,
// flip, scale and rotation over the result, and ends with the world transform and bounds. Scripts
// can run in the middle of that and release the state, so a use count delays its deletion.
CInstance* Graphics_DrawingInstance = nullptr;

namespace {

// Raised by Pose between applying the animation and computing the world transform, so bones moved
// by the handler still count.
constexpr int32_t kAnimationUpdate = 58;
// Raised by OnAnimationEvent, with the event's values in a map that lives only as long as the
// handler runs.
constexpr int32_t kAnimationEvent = 59;
// Tracks a script may name: the kit keeps one record per track up to the highest.
constexpr int32_t kMaxTrack = 255;

// Without a running room the rate falls back to 30, so frame counts stay usable.
double RoomSpeed() { return Run_Room ? double(Run_Room->m_speed) : 30.0; }

// The rate of the frame builtins: the game speed in whole frames, else the room's.
double BuiltinFrameRate() { return g_Version2 ? std::trunc(g_FrameTimer.GetFPS()) : RoomSpeed(); }

int32_t Sign(float v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Exact comparison works because Pose itself wrote these values to the root bone: the same request
// gives the same floats again, and even a tiny move counts as a change.
bool Equal(const Host::SkeletonBoneValues& a, float sx, float sy, float rotation)
{
    return a.scaleX == sx && a.scaleY == sy && a.rotation == rotation;
}

} // namespace

// The caller must drop its pointer in either case. With a use in progress only the flag is set,
// and the destructor of the last SkeletonUse does the deleting.
void Skeleton_Release(CSkeletonInstance* state)
{
    if (!state) return;
    if (state->m_uses > 0) state->m_released = true;
    else delete state;
}

namespace {

// The first of `count` names that matches, by position.
template <typename NameOf> int32_t FindName(int32_t count, NameOf nameOf, const char* name)
{
    // A null name fails the loop condition and ends as -1, so callers can pass script names on
    // unchecked. Of duplicate names the lowest index wins.
    for (int32_t i = 0; name && i < count; i++)
        if (!std::strcmp(nameOf(i), name)) return i;
    return -1;
}

} // namespace

int32_t Skeleton_FindAnimation(const Host::ISkeletonData& data, const char* name)
{
    return FindName(data.AnimationCount(), [&](int32_t i) { return data.AnimationName(i); }, name);
}

int32_t Skeleton_FindBone(const Host::ISkeletonData& data, const char* name)
{
    return FindName(data.BoneCount(), [&](int32_t i) { return data.BoneName(i); }, name);
}

int32_t Skeleton_FindSlot(const Host::ISkeletonData& data, const char* name)
{
    return FindName(data.SlotCount(), [&](int32_t i) { return data.SlotName(i); }, name);
}

int32_t Skeleton_FindSkin(const Host::ISkeletonData& data, const char* name)
{
    return FindName(data.SkinCount(), [&](int32_t i) { return data.SkinName(i); }, name);
}

// ---- making, copying and freeing ----

CSkeletonInstance::CSkeletonInstance(const CSkeletonSprite* sprite) : m_sprite(sprite)
{
    // Without skeleton data the kit pointers stay null, which is why the methods test m_skeleton,
    // m_state or m_data before using them.
    if (sprite && sprite->m_data) Build(sprite->m_data.get());
}

// Goes down the chain of dependence: skeleton and state data come from the data, the animation
// state from the state data. It sets m_data before anything can fail, so a non-null m_skeleton or
// m_stateData implies a non-null m_data; the methods below rely on that and test just the one
// pointer.
void CSkeletonInstance::Build(Host::ISkeletonData* data)
{
    Host::ISkeletonKit* kit = Host::Skeleton_Kit();
    m_data = data;
    m_skeleton = kit->CreateSkeleton(data);
    if (!m_skeleton) return;
    // Pose multiplies the requested scale by the root bone's setup scale, so a root set up at 0.5
    // and posed at scale 2 ends at 1.
    const Host::SkeletonBoneValues root = data->BoneCount() > 0 ? data->BoneSetup(0) : Host::SkeletonBoneValues{};
    m_baseXScale = root.scaleX;
    m_baseYScale = root.scaleY;
    m_stateData = kit->CreateAnimationStateData(data);
    if (m_stateData) m_state = kit->CreateAnimationState(m_stateData.get());
    if (m_state) {
        m_state->SetListener(this);
        if (data->AnimationCount() > 0) {
            m_state->SetAnimation(0, 0, true);
            m_currentAnimation = 0;
            m_framePosition = 0;
        }
    }
    m_skeleton->SetSkin(data->DefaultSkin());
    m_skeleton->SetSlotsToSetupPose();
    m_bounds = kit->CreateBounds();
    // Never posed: even a first pose at the stored defaults has to compute the world.
    m_poseDirty = true;
}

CSkeletonInstance::~CSkeletonInstance() { Free(); }

// Each object goes before the ones it refers to: the state before its state data, the skeleton
// before the created attachments its slots may point at, and those before their atlases. m_data is
// left alone because the sprite owns it.
void CSkeletonInstance::Free()
{
    m_state.reset();
    m_stateData.reset();
    m_bounds.reset();
    m_skeleton.reset();
    m_createdAttachments.clear();
    m_createdAtlases.clear();
    m_createdSources.clear();
}

// Builds a new state on the source's data and then repeats the source's choices on it; no kit
// object is shared between the two. The source must be another instance, since this one is freed
// before the source is read. A source without data changes nothing.
void CSkeletonInstance::CopyFrom(const CSkeletonInstance& source)
{
    if (!source.m_data) return;
    m_sprite = source.m_sprite;
    Free();
    // The old index belonged to the previous data, and Build sets a new one only when the data has
    // an animation.
    m_currentAnimation = -1;
    Build(source.m_data);
    if (!m_skeleton) return;
    // Track 0 alone is carried over. If the source has nothing playing there, the first animation
    // is used.
    const int32_t animation = source.m_state ? source.m_state->TrackAnimation(0) : -1;
    if (m_state && m_data->AnimationCount() > 0) {
        m_currentAnimation = animation >= 0 ? animation : 0;
        m_state->SetAnimation(0, m_currentAnimation, true);
    }
    const int32_t skin = source.m_skeleton ? source.m_skeleton->Skin() : -1;
    m_skeleton->SetSkin(skin >= 0 ? skin : m_data->DefaultSkin());
    m_skeleton->SetSlotsToSetupPose();
    // Remade from their recipes, because the source owns its attachments and would leave dangling
    // pointers here when freed. This has to come before the slot loop, which finds them by name.
    for (const CreatedSource& c : source.m_createdSources)
        CreateAttachmentFromSprite(c.name.c_str(), c.sprite, c.frame, c.xOrigin, c.yOrigin, c.xScale,
                                   c.yScale, c.rotation, c.colour, c.alpha);
    if (source.m_skeleton) {
        for (int32_t slot = 0; slot < m_data->SlotCount(); slot++)
            if (const Host::ISkeletonAttachment* shown = source.m_skeleton->SlotAttachment(slot))
                SetSlotAttachment(m_data->SlotName(slot), shown->Name(), false);
    }
    if (m_stateData && source.m_stateData) m_stateData->CopyMixes(*source.m_stateData);
    m_drawCollision = source.m_drawCollision;
    if (source.m_skeleton) {
        // Pose negates the angle it is given, so the source's rotation is negated on the way in: a
        // root at -30 is passed as 30 and stored as -30 again. The null instance keeps a copy from
        // raising the update event.
        const Host::SkeletonBoneValues root = source.m_skeleton->Bone(0);
        m_skeleton->SetPosition(-source.m_skeleton->X(), m_skeleton->Y());
        Pose({source.m_framePosition, source.m_skeleton->X(), source.m_skeleton->Y(), root.scaleX, root.scaleY,
              -root.rotation},
             nullptr, nullptr);
    }
    // The Pose above took the jump from frame 0 to the source's frame as movement, say 0 to 3 as
    // forward. Left in place, that direction would steer the wrap rule of the next pose.
    m_direction = 0;
    m_poseDirty = false;
}

// ---- animation and time ----

void CSkeletonInstance::SetAnimation(const char* name) { SetAnimationOnTrack(name, 0); }

void CSkeletonInstance::SetAnimationOnTrack(const char* name, int32_t track)
{
    if (!m_state || !m_data) return;
    if (track < 0 || track > kMaxTrack) {
        DebugConsole->Output("Skeleton animation track %d is outside 0 to %d\n", track, kMaxTrack);
        return;
    }
    const int32_t animation = name ? Skeleton_FindAnimation(*m_data, name) : (m_data->AnimationCount() > 0 ? 0 : -1);
    if (animation < 0) return;
    m_state->SetAnimation(track, animation, true);
    // Frame position and current animation describe track 0 only, the one Pose advances by frame
    // difference. Starting something on a higher track must not disturb them.
    if (track == 0) {
        m_currentAnimation = animation;
        m_framePosition = 0;
    }
}

// m_currentAnimation keeps its value. With track 0 empty the frame count is 0, so Pose skips
// Update and still applies the other tracks.
void CSkeletonInstance::ClearTrack(int32_t track)
{
    if (m_state && track >= 0 && track < m_state->TrackCount()) m_state->ClearTrack(track);
}

// Passes the default skin's index on even if that is -1, while an unknown name returns early.
// Slots are not put back to their setup pose here, unlike in Build and CopyFrom.
void CSkeletonInstance::SetSkin(const char* name)
{
    if (!m_skeleton) return;
    const int32_t skin = name ? Skeleton_FindSkin(*m_data, name) : m_data->DefaultSkin();
    if (name && skin < 0) return;
    m_skeleton->SetSkin(skin);
}

void CSkeletonInstance::SetMix(const char* from, const char* to, float duration)
{
    if (!m_stateData) return;
    const int32_t a = Skeleton_FindAnimation(*m_data, from), b = Skeleton_FindAnimation(*m_data, to);
    if (a >= 0 && b >= 0) m_stateData->SetMix(a, b, duration);
}

const char* CSkeletonInstance::GetAnimationName(int32_t track) const
{
    const int32_t animation = m_state && track >= 0 ? m_state->TrackAnimation(track) : -1;
    return animation >= 0 ? m_data->AnimationName(animation) : "";
}

const char* CSkeletonInstance::GetSkinName() const
{
    const int32_t skin = m_skeleton ? m_skeleton->Skin() : -1;
    return skin >= 0 ? m_data->SkinName(skin) : "";
}

// Returns -1 when there is no state or the track is empty, which keeps that case apart from an
// animation of length 0. Callers that have ruled out a negative result may therefore use m_state
// without testing it.
float CSkeletonInstance::TrackDuration(int32_t track) const
{
    const int32_t animation = m_state && track >= 0 ? m_state->TrackAnimation(track) : -1;
    return animation >= 0 ? m_data->AnimationDuration(animation) : -1;
}

float CSkeletonInstance::GetAnimationFrameCount(const CSprite* sprite, int32_t track) const
{
    if (!m_state || track < 0 || track >= m_state->TrackCount()) return 0;
    const float duration = TrackDuration(track);
    if (duration < 0) return 0;
    // A sprite's own playback speed counts only when its type is not 1, meaning it is already in
    // frames per second; otherwise the game speed applies. The result is not rounded: 1.25 seconds
    // at 15 gives 18.75 frames.
    double rate;
    if (!g_Version2) rate = RoomSpeed();
    else if (sprite && sprite->m_playbackSpeedType != 1) rate = sprite->m_playbackSpeed;
    else rate = g_FrameTimer.GetFPS();
    return float(double(duration) * rate);
}

float CSkeletonInstance::GetAnimationDuration(const char* name) const
{
    const int32_t animation = m_data ? Skeleton_FindAnimation(*m_data, name) : -1;
    // An unknown or null name is reported and gives 0, the same result as an animation of no
    // length.
    if (animation < 0) {
        DebugConsole->Output("WARNING: Could not find animation \"%s\"\n", name ? name : "");
        return 0;
    }
    return m_data->AnimationDuration(animation);
}

int32_t CSkeletonInstance::GetAnimationFrames(const char* name) const
{
    const float duration = GetAnimationDuration(name);
    if (duration <= 0) return 0;
    // Adding 0.5 before the cast rounds to nearest: 0.52 seconds at 30 is 15.6, becomes 16.1 and
    // gives 16. The cap is needed because casting a double beyond the int32_t range is undefined.
    const double frames = BuiltinFrameRate() * double(duration) + 0.5;
    return frames < 2147483647.0 ? int32_t(frames) : 2147483647;
}

// Track time can run past the animation's length, so it is wrapped to one pass: 2.5 seconds of a 2
// second animation at 30 is frame 75 of 60, hence 15.
float CSkeletonInstance::GetTrackFrame(int32_t track) const
{
    const double rate = BuiltinFrameRate();
    const float duration = TrackDuration(track);
    if (rate <= 0 || duration < 0) return 0;
    return float(Value_Wrap(double(m_state->TrackTime(track)) * rate, double(duration) * rate));
}

void CSkeletonInstance::SetAnimationFrame(int32_t track, float frame)
{
    const double rate = BuiltinFrameRate();
    const float duration = TrackDuration(track);
    if (rate <= 0 || duration < 0) return;
    m_state->SetTrackTime(track, float(Value_Wrap(frame, double(duration) * rate) / rate));
    // m_framePosition does not change here, so without the flag Pose would find the same request
    // as before and skip applying the new track time.
    m_poseDirty = true;
}

// Frame 7 with ratio 0.5 becomes 3. The track's time stays put; only the point from which Pose
// measures the next movement shifts.
void CSkeletonInstance::ScaleFrame(float ratio) { m_framePosition = std::trunc(m_framePosition * ratio); }

// ---- posing ----

void CSkeletonInstance::Pose(const SkeletonPose& pose, CInstance* instance, const CSprite* sprite)
{
    Host::ISkeleton* skeleton = m_skeleton.get();
    if (!skeleton) return;
    // Update, Apply and the update event can all lead into scripts that release this state; the
    // use keeps it alive until Pose returns. After that it may be gone, so a caller that reads on
    // must hold a use of its own.
    SkeletonUse use(this);
    Host::Skeleton_Kit()->SetYDown(true);
    // The sign of a scale goes to the skeleton as a flip and its size to the root bone: a scale of
    // -2 on a base of 1 gives flip -1 and root scale 2. Zero counts as unflipped.
    float sx = m_baseXScale * pose.xScale, sy = m_baseYScale * pose.yScale;
    const float flipX = sx < 0 ? -1.0f : 1.0f, flipY = sy < 0 ? -1.0f : 1.0f;
    sx = std::fabs(sx);
    sy = std::fabs(sy);
    const float rotation = -pose.angle;
    Host::SkeletonBoneValues root = skeleton->Bone(0);
    const bool unchanged = !m_poseDirty && pose.frame == m_framePosition && pose.x == skeleton->X() &&
                           pose.y == skeleton->Y() && flipX == skeleton->ScaleX() && flipY == skeleton->ScaleY() &&
                           Equal(root, sx, sy, rotation);
    // With an instance the work goes on even for an unchanged pose, because the update event is
    // due every time and its handler may move bones.
    if (unchanged && !instance) return;
    if (!unchanged) {
        if (!sprite && instance) sprite = Sprite_Get(instance->m_spriteIndex);
        const float frames = GetAnimationFrameCount(sprite, 0);
        if (frames > 0 && m_state) {
            float v = float(Value_Wrap(pose.frame, frames));
            const float w = float(Value_Wrap(m_framePosition, frames));
            const int32_t previous = m_direction;
            // Only a step shorter than half the animation has a direction. Of 20 frames, 2 to 5 is
            // forward, while 19 to 1 is too far to tell and stores 0.
            m_direction = std::fabs(v - w) < frames / 2 ? Sign(v - w) : 0;
            // After forward movement a lower frame means the animation wrapped: from 19 to 1 of
            // 20, v becomes 21 and the track moves 2 frames on instead of 18 back.
            if (previous > 0 && v < w) v += frames;
            // With no forward step before it, only a drop of nearly the whole length counts as a
            // wrap: 19.5 to 0.2 of 20 drops 19.3, at least 19, so the target is 20.2.
            const float to = w - v >= frames - 1 ? v + frames : v;
            const float duration = m_currentAnimation >= 0 ? m_data->AnimationDuration(m_currentAnimation) : 0;
            // Frames become seconds as a share of the animation: 2 of 20 frames in a 1 second
            // animation advance it by 0.1.
            m_state->Update((to - w) / frames * duration);
        }
        if (m_state) m_state->Apply(skeleton);
        m_framePosition = pose.frame;
        skeleton->SetPosition(pose.x, pose.y);
        skeleton->SetScale(flipX, flipY);
        // Read again after Apply, so the root keeps whatever else the animation gave it, while
        // scale and rotation are taken from the request. Writing them before Apply would let the
        // animation replace them.
        root = skeleton->Bone(0);
        root.scaleX = sx;
        root.scaleY = sy;
        root.rotation = rotation;
        skeleton->SetBone(0, root);
        m_poseDirty = false;
    }
    if (instance) {
        Instance_PerformOwnEvent(instance, instance, EVENT_OTHER, kAnimationUpdate);
        // The handler let go of the state, so nobody needs its bounds any more.
        if (m_released) return;
    }
    UpdateBounds(true);
}

// The world transform has to come first, since the bounds are computed from it. Passing false is
// for callers that need the polygons but not their positions.
void CSkeletonInstance::UpdateBounds(bool world)
{
    if (!m_skeleton) return;
    if (world) m_skeleton->UpdateWorldTransform();
    if (m_bounds) m_bounds->Update(*m_skeleton, true);
}

void CSkeletonInstance::PoseAtTime(float time, float x, float y, float xScale, float yScale, float angle)
{
    // Pose gets neither sprite nor instance below and so falls back to this same rate, which makes
    // both agree on the frame count. Time 0.5 of a 2 second animation at 30 gives 0.5 / 2 * 60 +
    // 0.5 = 15.5, so frame 15.
    const double rate = g_Version2 ? g_FrameTimer.GetFPS() : RoomSpeed();
    const float duration = m_currentAnimation >= 0 ? m_data->AnimationDuration(m_currentAnimation) : 0;
    const double frames = TrackDuration(0) >= 0 ? double(TrackDuration(0)) * rate : 0;
    const double frame = duration > 0 ? std::trunc(time / duration * frames + 0.5) : 0;
    Pose({float(frame), x, y, xScale, yScale, angle}, nullptr, nullptr);
}

// ---- animation events ----

void CSkeletonInstance::OnAnimationEvent(Host::SkeletonEventType type, int32_t track, const Host::SkeletonEvent* event)
{
    // The state does not know its instance, so the event goes to whichever one is being posed,
    // drawn or tested. If none is set, the event is dropped.
    CInstance* instance = Graphics_DrawingInstance;
    if (type != Host::SKELETON_EVENT_EVENT || !event || !instance) return;
    const char* text = event->stringValue ? event->stringValue : event->defaultString;
    const char* const none = nullptr;
    // Entries are triples of key, number and text; a null text makes the entry a number.
    const int32_t map = DS_MapCreateWithEntries(5, "name", 0.0, event->name ? event->name : "", "track", double(track),
                                                none, "integer", double(event->intValue), none, "float",
                                                double(event->floatValue), none, "string", 0.0, text ? text : "");
    g_EventDataMapId = map;
    Instance_PerformOwnEvent(instance, instance, EVENT_OTHER, kAnimationEvent);
    DS_Lock();
    // The map dies with the event, so a handler has to copy what it wants to keep.
    DS_DestroySlot(DS_TYPE_MAP, map);
    DS_Unlock();
    g_EventDataMapId = -1;
}

// ---- slots and attachments ----

void CSkeletonInstance::SetSlotAttachment(const char* slotName, const char* name, bool createdOnly)
{
    if (!m_skeleton) return;
    const int32_t slot = Skeleton_FindSlot(*m_data, slotName);
    if (slot < 0) return;
    if (!name) {
        m_skeleton->SetSlotAttachment(slot, nullptr);
        return;
    }
    // The current skin is searched first, then the others by index, then the created attachments,
    // and the first match wins. A created attachment is thus hidden by a skin's one of the same
    // name unless createdOnly is set. If nothing matches, the slot keeps what it shows.
    Host::ISkeletonAttachment* found = nullptr;
    if (!createdOnly) {
        const int32_t current = m_skeleton->Skin();
        if (current >= 0) found = m_data->SkinAttachment(current, slot, name);
        for (int32_t skin = 0; !found && skin < m_data->SkinCount(); skin++)
            if (skin != current) found = m_data->SkinAttachment(skin, slot, name);
    }
    for (size_t i = 0; !found && i < m_createdAttachments.size(); i++)
        if (!std::strcmp(m_createdAttachments[i]->Name(), name)) found = m_createdAttachments[i].get();
    if (found) m_skeleton->SetSlotAttachment(slot, found);
}

// Returns the caller's own pointer, which lives only as long as the caller's text. Created
// attachments belong to no slot, so they match even when the slot name is unknown.
const char* CSkeletonInstance::HasAttachment(const char* slotName, const char* name) const
{
    if (!m_data || !name) return nullptr;
    const int32_t slot = Skeleton_FindSlot(*m_data, slotName);
    for (int32_t skin = 0; slot >= 0 && skin < m_data->SkinCount(); skin++)
        if (m_data->SkinAttachment(skin, slot, name)) return name;
    for (const auto& created : m_createdAttachments)
        if (!std::strcmp(created->Name(), name)) return name;
    return nullptr;
}

const char* CSkeletonInstance::GetSlotAttachmentName(const char* slotName) const
{
    const int32_t slot = m_skeleton ? Skeleton_FindSlot(*m_data, slotName) : -1;
    const Host::ISkeletonAttachment* attachment = slot >= 0 ? m_skeleton->SlotAttachment(slot) : nullptr;
    return attachment ? attachment->Name() : "";
}

void CSkeletonInstance::CreateAttachmentFromSprite(const char* name, int32_t spriteIndex, int32_t frame,
                                                   float xOrigin, float yOrigin, float xScale, float yScale,
                                                   float rotation, uint32_t colour, float alpha)
{
    const CSprite* sprite = Sprite_Get(spriteIndex);
    if (!sprite || !name || !m_data) return;
    if (sprite->m_frames.empty() || sprite->m_frameCount <= 0) {
        OutputConsole->Output("ERROR: Sprite '%s' is not valid for use as an attachment\n", Sprite_GetName(spriteIndex));
        return;
    }
    // Frames wrap in both directions. In C++ the remainder keeps the sign, so frame -1 of 4 gives
    // -1 and needs the 4 added to become 3.
    int32_t index = frame % sprite->m_frameCount;
    if (index < 0) index += sprite->m_frameCount;
    const CTexturePageEntry* entry = size_t(index) < sprite->m_frames.size() ? sprite->m_frames[size_t(index)] : nullptr;
    const CTextureSlot* texture = entry ? Texture_GetSlot(entry->texture) : nullptr;
    if (!texture || texture->width <= 0 || texture->height <= 0) return;
    if (entry->width != entry->frameWidth || entry->height != entry->frameHeight)
        DebugConsole->Output("WARNING: Sprite '%s' is cropped, sprites used by Spine must be uncropped\n",
                             Sprite_GetName(spriteIndex));
    // The frame becomes an atlas of one region on its texture page, with edges as fractions of the
    // page: x 64 and width 32 on a page 256 wide run from 0.25 to 0.375.
    Host::SkeletonAtlasPage page;
    page.name = name;
    page.width = texture->width;
    page.height = texture->height;
    page.texture = entry->texture;
    const float w = float(texture->width), h = float(texture->height);
    std::unique_ptr<Host::ISkeletonAtlas> atlas = Host::Skeleton_Kit()->CreateRegionAtlas(
        page, name, float(entry->x) / w, float(entry->y) / h, float(entry->x + entry->width) / w,
        float(entry->y + entry->height) / h, entry->width, entry->height);
    std::unique_ptr<Host::ISkeletonAttachment> attachment = atlas ? atlas->NewRegionAttachment(name) : nullptr;
    if (!attachment) return;
    Host::SkeletonRegion region;
    region.width = float(entry->width);
    region.height = float(entry->height);
    region.x = xOrigin - float(entry->xOffset);
    region.y = yOrigin - float(entry->yOffset);
    region.scaleX = xScale;
    region.scaleY = yScale;
    region.rotation = rotation;
    // Red sits in the lowest byte, so 0x0000FF is pure red. Alpha comes from its own parameter and
    // is not clamped.
    region.colour = {float(colour & 0xFF) / 255.0f, float(colour >> 8 & 0xFF) / 255.0f,
                     float(colour >> 16 & 0xFF) / 255.0f, alpha};
    attachment->SetRegion(region);
    // Slots hold plain pointers to these objects, so they are kept until Free; the vectors may
    // grow, because only the owning pointers move. An earlier attachment of the same name stays
    // and is still found first.
    m_createdAttachments.push_back(std::move(attachment));
    m_createdAtlases.push_back(std::move(atlas));
    m_createdSources.push_back({name, spriteIndex, frame, xOrigin, yOrigin, xScale, yScale, rotation, colour, alpha});
}
