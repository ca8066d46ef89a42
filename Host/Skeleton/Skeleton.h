// Host skeletal animation: the kit that reads atlases and skeleton data, poses skeletons
// from their animation tracks, computes attachments' world vertices, and answers the
// bounds and clipping questions of skeletal sprites, in the terms the runtime drives it.
// Objects are indexed by position (bones, slots, skins, animations in the data's order).
// Back end: Null (no kit here: every atlas fails to load, with one error text). Tests put
// a kit of their own in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Host {

struct SkeletonColour {
    float r = 1, g = 1, b = 1, a = 1;
};

// A bone relative to its parent, as set up or as posed (length is setup data only).
struct SkeletonBoneValues {
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

// A posed bone in the world: its axes {a b; c d}, its origin and the rotation applied.
struct SkeletonBoneWorld {
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0, appliedRotation = 0;
};

enum SkeletonAttachmentType : int32_t {
    SKELETON_ATTACHMENT_REGION,
    SKELETON_ATTACHMENT_BOUNDING_BOX,
    SKELETON_ATTACHMENT_MESH,
    SKELETON_ATTACHMENT_LINKED_MESH,
    SKELETON_ATTACHMENT_PATH,
    SKELETON_ATTACHMENT_POINT,
    SKELETON_ATTACHMENT_CLIPPING,
};

enum SkeletonBlendMode : int32_t {
    SKELETON_BLEND_NORMAL,
    SKELETON_BLEND_ADDITIVE,
    SKELETON_BLEND_MULTIPLY,
    SKELETON_BLEND_SCREEN,
};

// What an animation state tells its listener.
enum SkeletonEventType : int32_t {
    SKELETON_EVENT_START,
    SKELETON_EVENT_INTERRUPT,
    SKELETON_EVENT_END,
    SKELETON_EVENT_COMPLETE,
    SKELETON_EVENT_DISPOSE,
    SKELETON_EVENT_EVENT,
};

// An animation's keyed event as it fires; a null string means the event set none.
struct SkeletonEvent {
    const char* name = nullptr;
    int32_t intValue = 0;
    float floatValue = 0;
    const char* stringValue = nullptr;
    const char* defaultString = nullptr; // the event data's
};

// A region attachment made by the runtime from a sprite frame: where it sits on its bone.
struct SkeletonRegion {
    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, width = 0, height = 0;
    SkeletonColour colour;
};

class ISkeletonAttachment {
public:
    virtual ~ISkeletonAttachment() = default;
    virtual SkeletonAttachmentType Type() const = 0;
    virtual const char* Name() const = 0;
    virtual SkeletonColour Colour() const { return {}; }
    // The texture id of the atlas page a region or mesh is cut from; -1 for none.
    virtual int32_t Texture() const { return -1; }
    // Floats of the world vertices (x, y pairs): 8 for a region, 0 for kinds without.
    virtual int32_t VertexFloats() const { return 0; }
    // Region and mesh: a UV pair per vertex.
    virtual const float* UVs() const { return nullptr; }
    // Mesh: its triangle list, three vertex indices each.
    virtual const uint16_t* Triangles(int32_t* count) const
    {
        *count = 0;
        return nullptr;
    }
    // Clipping: the slot that ends it, -1 for the last.
    virtual int32_t EndSlot() const { return -1; }
    // A region: takes the placement and colour and updates its offsets.
    virtual void SetRegion(const SkeletonRegion&) {}

protected:
    ISkeletonAttachment() = default;
};

// A page of an atlas: its image file name, its size and the runtime's texture id.
struct SkeletonAtlasPage {
    std::string name;
    int32_t width = 0, height = 0;
    int32_t texture = -1;
};

// The runtime's side of page textures: made as each page is read, disposed of with the atlas.
class ISkeletonPageLoader {
public:
    virtual ~ISkeletonPageLoader() = default;
    // Sets the page's size and texture; `path` is the directory followed by the page's name.
    virtual void CreateTexture(SkeletonAtlasPage* page, const char* path) = 0;
    virtual void DisposeTexture(SkeletonAtlasPage* page) = 0;
};

class ISkeletonAtlas {
public:
    virtual ~ISkeletonAtlas() = default;
    virtual int32_t PageCount() const = 0;
    virtual const SkeletonAtlasPage* Page(int32_t index) const = 0;
    // The first region's name and place on its page; false when there is none.
    virtual bool FirstRegion(std::string* name, int32_t* x, int32_t* y) const = 0;
    // The attachment loader: a region attachment over the region of that name, null when
    // the atlas has none.
    virtual std::unique_ptr<ISkeletonAttachment> NewRegionAttachment(const char* name) = 0;

protected:
    ISkeletonAtlas() = default;
};

class ISkeletonData {
public:
    virtual ~ISkeletonData() = default;
    virtual int32_t BoneCount() const = 0;
    virtual const char* BoneName(int32_t bone) const = 0;
    virtual int32_t BoneParent(int32_t bone) const = 0; // -1 for the root
    virtual SkeletonBoneValues BoneSetup(int32_t bone) const = 0;
    virtual void SetBoneSetup(int32_t bone, const SkeletonBoneValues& values) = 0;
    virtual int32_t SlotCount() const = 0;
    virtual const char* SlotName(int32_t slot) const = 0;
    virtual int32_t SlotBone(int32_t slot) const = 0;
    virtual const char* SlotAttachmentName(int32_t slot) const = 0; // null for none
    virtual SkeletonBlendMode SlotBlendMode(int32_t slot) const = 0;
    virtual int32_t SkinCount() const = 0;
    virtual const char* SkinName(int32_t skin) const = 0;
    virtual int32_t DefaultSkin() const = 0; // -1 for none
    // The skin's attachment of that name for the slot, null when it has none.
    virtual ISkeletonAttachment* SkinAttachment(int32_t skin, int32_t slot, const char* name) const = 0;
    virtual int32_t AnimationCount() const = 0;
    virtual const char* AnimationName(int32_t animation) const = 0;
    virtual float AnimationDuration(int32_t animation) const = 0; // seconds

protected:
    ISkeletonData() = default;
};

// A posed copy of skeleton data. Slots keep their data's index; the draw order lists them.
class ISkeleton {
public:
    virtual ~ISkeleton() = default;
    virtual ISkeletonData* Data() const = 0;
    virtual SkeletonBoneValues Bone(int32_t bone) const = 0;
    virtual void SetBone(int32_t bone, const SkeletonBoneValues& values) = 0;
    virtual SkeletonBoneWorld BoneWorld(int32_t bone) const = 0;
    virtual float X() const = 0;
    virtual float Y() const = 0;
    virtual void SetPosition(float x, float y) = 0;
    // The flips: -1 or 1 each.
    virtual float ScaleX() const = 0;
    virtual float ScaleY() const = 0;
    virtual void SetScale(float x, float y) = 0;
    virtual SkeletonColour Colour() const = 0;
    // The slot drawn at a position of the draw order (0 first).
    virtual int32_t DrawOrder(int32_t position) const = 0;
    virtual SkeletonColour SlotColour(int32_t slot) const = 0;
    virtual void SetSlotColour(int32_t slot, const SkeletonColour& colour) = 0;
    // False when the slot has no dark colour.
    virtual bool SlotDarkColour(int32_t slot, SkeletonColour* colour) const = 0;
    virtual ISkeletonAttachment* SlotAttachment(int32_t slot) const = 0;
    virtual void SetSlotAttachment(int32_t slot, ISkeletonAttachment* attachment) = 0;
    virtual int32_t Skin() const = 0; // -1 for none
    virtual void SetSkin(int32_t skin) = 0;
    virtual void SetSlotsToSetupPose() = 0;
    virtual void UpdateWorldTransform() = 0;
    // The attachment's world vertices on the slot's bone (VertexFloats of them).
    virtual void ComputeWorldVertices(int32_t slot, const ISkeletonAttachment* attachment, float* out) const = 0;

protected:
    ISkeleton() = default;
};

class ISkeletonAnimationStateData {
public:
    virtual ~ISkeletonAnimationStateData() = default;
    virtual void SetMix(int32_t from, int32_t to, float duration) = 0;
    virtual void CopyMixes(const ISkeletonAnimationStateData& source) = 0;

protected:
    ISkeletonAnimationStateData() = default;
};

// Told of an animation state's events while it is applied.
class ISkeletonAnimationListener {
public:
    virtual ~ISkeletonAnimationListener() = default;
    virtual void OnAnimationEvent(SkeletonEventType type, int32_t track, const SkeletonEvent* event) = 0;
};

class ISkeletonAnimationState {
public:
    virtual ~ISkeletonAnimationState() = default;
    virtual void SetAnimation(int32_t track, int32_t animation, bool loop) = 0;
    virtual void ClearTrack(int32_t track) = 0;
    virtual int32_t TrackCount() const = 0;
    // The track's animation, -1 for an empty track or one beyond the count.
    virtual int32_t TrackAnimation(int32_t track) const = 0;
    virtual float TrackTime(int32_t track) const = 0;
    virtual void SetTrackTime(int32_t track, float seconds) = 0;
    virtual void Update(float seconds) = 0;
    virtual void Apply(ISkeleton* skeleton) = 0;
    virtual void SetListener(ISkeletonAnimationListener* listener) = 0;

protected:
    ISkeletonAnimationState() = default;
};

// The bounding-box polygons of a posed skeleton.
class ISkeletonBounds {
public:
    virtual ~ISkeletonBounds() = default;
    virtual void Update(const ISkeleton& skeleton, bool updateBox) = 0;
    virtual int32_t PolygonCount() const = 0;
    virtual const char* PolygonName(int32_t polygon) const = 0;
    // x, y pairs; `floats` gets their number.
    virtual const float* PolygonVertices(int32_t polygon, int32_t* floats) const = 0;
    virtual float MinX() const = 0;
    virtual float MinY() const = 0;
    virtual float MaxX() const = 0;
    virtual float MaxY() const = 0;
    virtual bool ContainsPoint(float x, float y) const = 0;
    virtual bool IntersectsSegment(float x1, float y1, float x2, float y2) const = 0;

protected:
    ISkeletonBounds() = default;
};

// Cuts the triangles of the slots between a clipping attachment and its end slot.
class ISkeletonClipping {
public:
    virtual ~ISkeletonClipping() = default;
    virtual void ClipStart(const ISkeleton& skeleton, int32_t slot, const ISkeletonAttachment* clip) = 0;
    virtual void ClipEnd(int32_t slot) = 0;
    virtual void ClipEnd() = 0;
    virtual bool IsClipping() const = 0;
    // Clips the triangles over the vertices and UVs; the results are read below.
    virtual void ClipTriangles(const float* vertices, int32_t vertexFloats, const uint16_t* triangles,
                               int32_t triangleIndices, const float* uvs) = 0;
    virtual const float* ClippedVertices(int32_t* floats) const = 0;
    virtual const float* ClippedUVs() const = 0;
    virtual const uint16_t* ClippedTriangles(int32_t* indices) const = 0;

protected:
    ISkeletonClipping() = default;
};

class ISkeletonJson {
public:
    virtual ~ISkeletonJson() = default;
    // Null on failure, with the reason in Error().
    virtual std::unique_ptr<ISkeletonData> ReadSkeletonData(const char* text, size_t length) = 0;
    virtual const char* Error() const = 0;

protected:
    ISkeletonJson() = default;
};

class ISkeletonKit {
public:
    virtual ~ISkeletonKit() = default;
    ISkeletonKit(const ISkeletonKit&) = delete;
    ISkeletonKit& operator=(const ISkeletonKit&) = delete;

    virtual const char* Name() const = 0;
    // The last failure's text ("" while there has been none).
    virtual const char* Error() const = 0;
    // Y grows downwards in every world transform made after this.
    virtual void SetYDown(bool yDown) = 0;
    // Reads atlas text; the loader makes each page's texture as the page is read. Null on failure.
    virtual std::unique_ptr<ISkeletonAtlas> CreateAtlas(const char* text, size_t length, const char* directory,
                                                        ISkeletonPageLoader* loader) = 0;
    // One page (whose texture the atlas never disposes of) with one region of the UVs and size.
    virtual std::unique_ptr<ISkeletonAtlas> CreateRegionAtlas(const SkeletonAtlasPage& page, const char* region,
                                                              float u, float v, float u2, float v2, int32_t width,
                                                              int32_t height) = 0;
    virtual std::unique_ptr<ISkeletonJson> CreateJson(ISkeletonAtlas* atlas) = 0;
    virtual std::unique_ptr<ISkeleton> CreateSkeleton(ISkeletonData* data) = 0;
    virtual std::unique_ptr<ISkeletonAnimationStateData> CreateAnimationStateData(ISkeletonData* data) = 0;
    virtual std::unique_ptr<ISkeletonAnimationState> CreateAnimationState(ISkeletonAnimationStateData* data) = 0;
    virtual std::unique_ptr<ISkeletonBounds> CreateBounds() = 0;
    virtual std::unique_ptr<ISkeletonClipping> CreateClipping() = 0;

protected:
    ISkeletonKit() = default;
};

ISkeletonKit* Skeleton_Kit();
// Test seam: the kit every call goes to (null restores the real one).
void Skeleton_SetBackEnd(ISkeletonKit* kit);

} // namespace Host
