// Skeletal sprites: the skeleton a sprite shares with its instances (`CSkeletonSprite`,
// read from an SPRT body or from ".json" and ".atlas" files through the host's kit), and
// each instance's own animation state (`CSkeletonInstance`): tracks measured in frames,
// posing, animation events, attachments made from sprite frames, drawing, bounds,
// collisions and the bone and slot queries of the skeleton builtins.
#pragma once

#include "Host/Skeleton/Skeleton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CInstance;
class CSprite;

// How a pose is asked for: frame, position, scale and angle in degrees.
struct SkeletonPose {
    float frame = 0, x = 0, y = 0, xScale = 1, yScale = 1, angle = 0;
};

class CSkeletonSprite {
public:
    CSkeletonSprite() = default;
    ~CSkeletonSprite();
    CSkeletonSprite(const CSkeletonSprite&) = delete;
    CSkeletonSprite& operator=(const CSkeletonSprite&) = delete;

    // Bodies of SPRT entries, already checked to lie in the file: version 0 or 1 with one
    // embedded page, version 2 with a list of them.
    static std::unique_ptr<CSkeletonSprite> LoadFromChunkV1(uint32_t jsonLength, uint32_t atlasLength,
                                                            uint32_t pageLength, uint32_t pageWidth,
                                                            uint32_t pageHeight, const uint8_t* body);
    static std::unique_ptr<CSkeletonSprite> LoadFromChunkV2(uint32_t jsonLength, uint32_t atlasLength,
                                                            uint32_t pageCount, const uint8_t* body);
    // "<dir><base>.atlas" and "<dir><base>.json" beside a ".json" path, from the save area
    // or else the bundle; pages load as image files.
    static std::unique_ptr<CSkeletonSprite> LoadFromPath(const char* path);
    bool IsComplete() const { return m_json && m_data && m_atlas; }

    int32_t GetAtlasPageCount() const;
    // Page n's texture, the first page's past the last; -1 without an atlas.
    int32_t GetAtlasPageTexture(int32_t page) const;

    void Draw(CSprite* sprite, float frame, float x, float y, float xScale, float yScale, float angle,
              uint32_t colour, float alpha);
    void DrawWithAnimation(CSprite* sprite, const char* animation, const char* skin, float frame, float x, float y,
                           float xScale, float yScale, float angle, uint32_t colour, float alpha, CInstance* instance);
    void DrawTime(CSprite* sprite, const char* animation, const char* skin, float time, float x, float y,
                  float xScale, float yScale, float angle, uint32_t colour, float alpha);
    void DrawInstanceCopy(CSprite* sprite, const class CSkeletonInstance& source, const char* animation,
                          const char* skin, float frame, float x, float y, float xScale, float yScale, float angle,
                          uint32_t colour, float alpha);
    void DrawCollision(CSprite* sprite, const char* animation, float frame, float x, float y, float xScale,
                       float yScale, float angle, uint32_t colour);
    // Names of the slots whose attachments hold the point, the topmost first.
    void FindSlotsAtPoint(CSprite* sprite, CInstance* instance, const char* animation, const char* skin,
                          const SkeletonPose& pose, float px, float py, int32_t list);

    std::unique_ptr<Host::ISkeletonJson> m_json;
    std::unique_ptr<Host::ISkeletonData> m_data;
    std::unique_ptr<Host::ISkeletonAtlas> m_atlas;
    std::unique_ptr<Host::ISkeletonClipping> m_clipper;

private:
    void DrawPosed(class CSkeletonInstance& state, uint32_t colour, float alpha);
    // A state of this skeleton with the animation (or the first) and skin (or the default).
    std::unique_ptr<class CSkeletonInstance> Temporary(const char* animation, const char* skin);
};

class CSkeletonInstance final : public Host::ISkeletonAnimationListener {
public:
    explicit CSkeletonInstance(const CSkeletonSprite* sprite);
    ~CSkeletonInstance() override;
    CSkeletonInstance(const CSkeletonInstance&) = delete;
    CSkeletonInstance& operator=(const CSkeletonInstance&) = delete;

    void CopyFrom(const CSkeletonInstance& source);

    // ---- animation, time and pose ----
    // Null names the data's first animation (or the default skin); unknown names change nothing.
    void SetAnimation(const char* name);
    void SetAnimationOnTrack(const char* name, int32_t track);
    void ClearTrack(int32_t track);
    void SetSkin(const char* name);
    void SetMix(const char* from, const char* to, float duration);
    const char* GetAnimationName(int32_t track) const; // "" for none
    const char* GetSkinName() const;                   // "" for none
    // Frames of the track's animation at the sprite's rate (the sprite may be null).
    float GetAnimationFrameCount(const CSprite* sprite, int32_t track) const;
    float GetAnimationDuration(const char* name) const;
    int32_t GetAnimationFrames(const char* name) const;
    float GetTrackFrame(int32_t track) const;
    void SetAnimationFrame(int32_t track, float frame);
    void Pose(const SkeletonPose& pose, CInstance* instance, const CSprite* sprite);
    void PoseAtTime(float time, float x, float y, float xScale, float yScale, float angle);
    // image_index rescaled by `ratio`: the frame position follows, as a whole frame.
    void ScaleFrame(float ratio);

    // ---- slots and attachments ----
    void SetSlotAttachment(const char* slot, const char* attachment, bool createdOnly);
    // The name when a skin or a created attachment has it, else null.
    const char* HasAttachment(const char* slot, const char* attachment) const;
    const char* GetSlotAttachmentName(const char* slot) const;
    void CreateAttachmentFromSprite(const char* name, int32_t sprite, int32_t frame, float xOrigin,
                                    float yOrigin, float xScale, float yScale, float rotation, uint32_t colour,
                                    float alpha);

    // ---- bounds and collision ----
    bool GetBoundingBox(const SkeletonPose& pose, int32_t box[4]);
    bool GetMinMax(float out[4]);
    int32_t GetBoundsCount();
    bool GetBoundsPolygon(int32_t n, const char** name, int32_t* points, std::vector<float>* vertices);
    bool CollisionPoint(const SkeletonPose& pose, float px, float py);
    bool CollisionLine(const SkeletonPose& pose, float x1, float y1, float x2, float y2);
    bool CollisionRectangle(const SkeletonPose& pose, float x1, float y1, float x2, float y2);
    bool CollisionEllipse(const SkeletonPose& pose, const int32_t rect[4]);
    bool CollisionSkeleton(const SkeletonPose& pose, CSkeletonInstance& other, const SkeletonPose& otherPose);
    bool CollisionSpriteMask(const SkeletonPose& pose, CSprite* other, int32_t otherFrame, const int32_t otherBox[4],
                             float otherX, float otherY, float otherXScale, float otherYScale, float otherAngle);

    // ---- bones, slots and lists ----
    float GetSlotAlpha(const char* slot) const;
    uint32_t GetSlotColour(const char* slot) const;
    void SetSlotColour(const char* slot, uint32_t colour);
    void SetSlotAlpha(const char* slot, float alpha);
    bool GetBoneData(const char* bone, int32_t map) const;
    bool SetBoneData(const char* bone, int32_t map);
    bool GetBoneState(const char* bone, int32_t map) const;
    bool SetBoneState(const char* bone, int32_t map);
    void ListSlotState(int32_t list) const;

    void OnAnimationEvent(Host::SkeletonEventType type, int32_t track, const Host::SkeletonEvent* event) override;

    // Uses in progress, and whether the instance let go of the state meanwhile.
    int32_t m_uses = 0;
    bool m_released = false;
    // What each created attachment was made from, to make it again in a copy.
    struct CreatedSource {
        std::string name;
        int32_t sprite, frame;
        float xOrigin, yOrigin, xScale, yScale, rotation;
        uint32_t colour;
        float alpha;
    };
    std::vector<CreatedSource> m_createdSources;

    float m_framePosition = 0;
    int32_t m_direction = 0;
    bool m_drawCollision = false;
    bool m_poseDirty = false;
    float m_baseXScale = 1, m_baseYScale = 1;
    std::vector<std::unique_ptr<Host::ISkeletonAttachment>> m_createdAttachments;
    std::vector<std::unique_ptr<Host::ISkeletonAtlas>> m_createdAtlases;
    std::unique_ptr<Host::ISkeleton> m_skeleton;
    std::unique_ptr<Host::ISkeletonBounds> m_bounds;
    int32_t m_currentAnimation = -1;
    std::unique_ptr<Host::ISkeletonAnimationStateData> m_stateData;
    std::unique_ptr<Host::ISkeletonAnimationState> m_state;
    Host::ISkeletonData* m_data = nullptr;

private:
    friend class CSkeletonSprite;
    void Build(Host::ISkeletonData* data);
    // The kit's objects, each before what it was made from.
    void Free();
    // Bounds, then the world transform, as a pose leaves them.
    void UpdateBounds(bool world);
    float TrackDuration(int32_t track) const;
    const CSkeletonSprite* m_sprite = nullptr;
};

// An instance lets go of its state here: an event run while the state is posed or drawn
// may do that, and the state then goes when its last use ends.
void Skeleton_Release(CSkeletonInstance* state);
class SkeletonUse {
public:
    explicit SkeletonUse(CSkeletonInstance* state) : m_state(state) { m_state->m_uses++; }
    ~SkeletonUse()
    {
        if (--m_state->m_uses == 0 && m_state->m_released) delete m_state;
    }
    SkeletonUse(const SkeletonUse&) = delete;
    SkeletonUse& operator=(const SkeletonUse&) = delete;

private:
    CSkeletonInstance* m_state;
};

// The instance whose skeleton is being posed, drawn or tested; animation events go to it.
extern CInstance* Graphics_DrawingInstance;

// ---- the data the skeleton lists are read from ----

// One text per animation, bone, skin or slot of the data, in order, added to a list.
void Skeleton_ListAnimations(const Host::ISkeletonData& data, int32_t list);
void Skeleton_ListBones(const Host::ISkeletonData& data, int32_t list);
void Skeleton_ListSkins(const Host::ISkeletonData& data, int32_t list);
void Skeleton_ListSlots(const Host::ISkeletonData& data, int32_t list);
// One new map per slot with "name", "bone" and "attachment" ("(none)" for none).
void Skeleton_ListSlotData(const Host::ISkeletonData& data, int32_t list);

// Index by name, -1 when none.
int32_t Skeleton_FindAnimation(const Host::ISkeletonData& data, const char* name);
int32_t Skeleton_FindBone(const Host::ISkeletonData& data, const char* name);
int32_t Skeleton_FindSlot(const Host::ISkeletonData& data, const char* name);
int32_t Skeleton_FindSkin(const Host::ISkeletonData& data, const char* name);
// Appends a text to a list (the list id is already checked).
void Skeleton_ListAddText(int32_t list, const char* text);

// The SPRT body's texts are stored scrambled; this is the inverse of the data-file writer's.
void Skeleton_Unscramble(uint8_t* bytes, size_t length);

// The "Spine Error Detected" report of an incomplete skeleton of the data file.
void Skeleton_ReportIncomplete(const char* spriteName, const char* error);
