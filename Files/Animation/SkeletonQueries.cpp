// A posed skeleton's bounds and the collision tests over its bounding-box polygons, and
// the bone, slot and list queries that scripts read and write through ds_maps and ds_lists.
#include "Files/Animation/Skeleton.h"

#include "Files/Code/Conversion.h"
#include "Files/Code/Value.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Object/Instance.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Support/DataStructures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Answers questions about a skeleton: where its bounds lie, what touches them, and what its bones
// and slots hold. A collision test poses the state, which refreshes the kit's bounds, and then
// works on those polygons, either by segments or pixel by pixel over the overlap of two boxes.
// Posing can run scripts that release the state, so these tests hold a SkeletonUse and check
// m_released before reading on. Bone and slot queries turn a name into an index and do not pose;
// setup values come from the sprite's data, current ones from this state's own skeleton.
constexpr float kDegrees = 57.295776f;
constexpr double kPi = 3.1415927f;

// Truncation toward zero of a pixel bound.
int32_t Whole(double v)
{
    // Casting a double outside the int32_t range is undefined, so both ends are cut off first. The
    // negated comparison also catches NaN, which becomes INT32_MIN.
    if (!(v > -2147483520.0)) return INT32_MIN;
    if (!(v < 2147483520.0)) return INT32_MAX;
    return int32_t(v);
}

// The sprite ellipse test's rule: a zero half-size leaves only the centre line inside.
double Axis(int32_t d, int32_t r) { return r == 0 ? (d == 0 ? 0.0 : 2.0) : double(d) / double(r); }

// Holds the data structure lock until the end of the scope, early returns included, so a map found
// by DS_GetMap stays valid while it is read or filled.
struct DsLock {
    DsLock() { DS_Lock(); }
    ~DsLock() { DS_Unlock(); }
    DsLock(const DsLock&) = delete;
    DsLock& operator=(const DsLock&) = delete;
};

// The map's real under a key, false when absent.
bool ReadFloat(const CDS_Map* map, const char* key, float* out)
{
    // When the key is absent, out keeps its value. SetBoneData and SetBoneState depend on this:
    // they load the current values first, and a map holding only "x" changes nothing else.
    ScriptValue name{};
    ScriptValue_InitString(&name, key);
    const DSMapEntry* entry = map->Find(&name);
    ScriptValue_Release(&name);
    if (!entry) return false;
    *out = float(ScriptValue_ToReal(&entry->value));
    return true;
}

void AddMap(int32_t list, const char* name, const char* bone, const char* attachment)
{
    const int32_t map = DS_MapCreateWithEntries(3, "name", 0.0, name, "bone", 0.0, bone, "attachment", 0.0,
                                                attachment ? attachment : "(none)");
    DS_ListAddMap(list, map);
}

} // namespace

void Skeleton_ListAddText(int32_t list, const char* text)
{
    CDS_List* target = DS_GetList(list);
    if (!target) return;
    ScriptValue item{};
    ScriptValue_InitString(&item, text ? text : "");
    target->Add(&item);
    ScriptValue_Release(&item);
}

// ---- bounds ----

bool CSkeletonInstance::GetBoundingBox(const SkeletonPose& pose, int32_t box[4])
{
    if (!m_bounds || m_bounds->PolygonCount() == 0) return false;
    // This Pose gets the drawing instance and so raises the update event, whose handler may
    // release the state. Pose's own use has ended by the time the bounds are read below.
    SkeletonUse use(this);
    Pose(pose, Graphics_DrawingInstance, nullptr);
    if (m_released || !m_bounds) return false;
    // Half a pixel is added before truncating: 10.4 gives 10 and 10.6 gives 11. Truncation goes
    // toward zero, so -3.2 becomes -2.7 and then -2.
    box[0] = Whole(double(m_bounds->MinX()) + 0.5);
    box[1] = Whole(double(m_bounds->MinY()) + 0.5);
    box[2] = Whole(double(m_bounds->MaxX()) + 0.5);
    box[3] = Whole(double(m_bounds->MaxY()) + 0.5);
    return true;
}

bool CSkeletonInstance::GetMinMax(float out[4])
{
    if (!m_bounds || m_bounds->PolygonCount() == 0) return false;
    // Nothing is posed here: the bones are taken as they stand, with changes scripts made since
    // the last pose, and the limits are returned unrounded.
    UpdateBounds(true);
    out[0] = m_bounds->MinX();
    out[1] = m_bounds->MinY();
    out[2] = m_bounds->MaxX();
    out[3] = m_bounds->MaxY();
    return true;
}

int32_t CSkeletonInstance::GetBoundsCount()
{
    if (!m_bounds) return 0;
    // How many polygons there are does not depend on where the bones lie, so the world transform
    // is left out.
    UpdateBounds(false);
    return m_bounds->PolygonCount();
}

bool CSkeletonInstance::GetBoundsPolygon(int32_t n, const char** name, int32_t* points, std::vector<float>* vertices)
{
    if (!m_bounds || n < 0 || n >= m_bounds->PolygonCount()) return false;
    *name = m_bounds->PolygonName(n);
    UpdateBounds(true);
    // The update gathers the polygons anew from what the slots show now, so n has to be checked a
    // second time.
    if (n >= m_bounds->PolygonCount()) return false;
    int32_t floats = 0;
    // The kit counts floats, two to a point, so 8 floats are 4 points. The vertices are copied out
    // because the kit's array belongs to the bounds.
    const float* v = m_bounds->PolygonVertices(n, &floats);
    *points = floats / 2;
    vertices->assign(v, v + 2 * *points);
    return true;
}

// ---- collision tests ----

bool CSkeletonInstance::CollisionPoint(const SkeletonPose& pose, float px, float py)
{
    // A null instance means no update event, but animation events passed on the way still reach
    // Graphics_DrawingInstance and may release the state. The same holds for the other collision
    // tests.
    SkeletonUse use(this);
    Pose(pose, nullptr, nullptr);
    return m_bounds && !m_released && m_bounds->ContainsPoint(px, py);
}

bool CSkeletonInstance::CollisionLine(const SkeletonPose& pose, float x1, float y1, float x2, float y2)
{
    SkeletonUse use(this);
    Pose(pose, nullptr, nullptr);
    return m_bounds && !m_released && m_bounds->IntersectsSegment(x1, y1, x2, y2);
}

bool CSkeletonInstance::CollisionRectangle(const SkeletonPose& pose, float x1, float y1, float x2, float y2)
{
    SkeletonUse use(this);
    Pose(pose, nullptr, nullptr);
    if (!m_bounds || m_released) return false;
    const Host::ISkeletonBounds& b = *m_bounds;
    // The diagonal first: a rectangle inside a polygon crosses none of its edges.
    return b.IntersectsSegment(x1, y1, x2, y2) || b.IntersectsSegment(x1, y1, x2, y1) ||
           b.IntersectsSegment(x2, y1, x2, y2) || b.IntersectsSegment(x2, y2, x1, y2) ||
           b.IntersectsSegment(x1, y2, x1, y1);
}

bool CSkeletonInstance::CollisionSkeleton(const SkeletonPose& pose, CSkeletonInstance& other,
                                          const SkeletonPose& otherPose)
{
    // Either Pose may run a script that releases either state, so both are held from the start and
    // both flags are checked after the second Pose.
    SkeletonUse use(this), otherUse(&other);
    Pose(pose, nullptr, nullptr);
    other.Pose(otherPose, nullptr, nullptr);
    if (!m_bounds || !other.m_bounds || m_released || other.m_released) return false;
    const Host::ISkeletonBounds& theirs = *other.m_bounds;
    for (int32_t p = 0; p < theirs.PolygonCount(); p++) {
        int32_t floats = 0;
        const float* v = theirs.PolygonVertices(p, &floats);
        for (int32_t j = 0; j + 1 < floats; j += 2) {
            // The remainder closes the polygon: with 8 floats, the edge from the last point at 6
            // leads back to 0.
            const int32_t k = (j + 2) % floats;
            if (m_bounds->IntersectsSegment(v[j], v[j + 1], v[k], v[k + 1])) return true;
        }
    }
    return false;
}

bool CSkeletonInstance::CollisionEllipse(const SkeletonPose& pose, const int32_t rect[4])
{
    SkeletonUse use(this);
    Pose(pose, nullptr, nullptr);
    if (!m_bounds || m_released || !m_skeleton) return false;
    const Host::ISkeletonBounds& b = *m_bounds;
    // Centre and half-sizes are whole numbers, rounded by integer division: a rectangle from 10 to
    // 21 has its centre at 15 and a half-width of 5.
    const int32_t cx = (rect[0] + rect[2]) / 2, rx = (rect[2] - rect[0]) / 2;
    const int32_t cy = (rect[1] + rect[3]) / 2, ry = (rect[3] - rect[1]) / 2;
    const double minX = b.MinX(), minY = b.MinY();
    const double width = double(b.MaxX()) - minX, height = double(b.MaxY()) - minY;
    // Distance from the top left corner of the bounds to the skeleton's position, used below as
    // the origin of a box as large as the bounds.
    const double ox = double(m_skeleton->X()) - minX, oy = double(m_skeleton->Y()) - minY;
    const bool plain = pose.xScale == 1 && pose.yScale == 1 && std::fabs(pose.angle) < 0.0001f;
    const double theta = double(pose.angle) * kPi / 180.0, c = std::cos(theta), s = std::sin(theta);
    // Only the overlap of both boxes is scanned; if they do not meet, left exceeds right or top
    // exceeds bottom, and the loops never start.
    const int32_t left = Whole(std::max(minX, double(rect[0]))), right = Whole(std::min(double(b.MaxX()), double(rect[2])));
    const int32_t top = Whole(std::max(minY, double(rect[1]))), bottom = Whole(std::min(double(b.MaxY()), double(rect[3])));
    // 64-bit counters, because right and bottom can be INT32_MAX, and a 32-bit counter could not
    // step past that to end the loop.
    for (int64_t px = left; px <= right; px++)
        for (int64_t py = top; py <= bottom; py++) {
            const double ex = Axis(int32_t(px - cx), rx), ey = Axis(int32_t(py - cy), ry);
            if (ex * ex + ey * ey > 1) continue;
            double u, v;
            // An unscaled, unrotated pose needs just a shift by the rounded corner of the bounds.
            if (plain) {
                u = double(px) - double(Whole(double(pose.x) - ox - 0.5));
                v = double(py) - double(Whole(double(pose.y) - oy - 0.5));
            } else {
                // Otherwise the pixel is turned back by the pose's angle and divided by its scale:
                // at 90 degrees and scale 1, a pixel 5 above the position lands 5 to its right. A
                // zero scale gives infinity or NaN, which fails the range test below.
                const double dx = double(px) - pose.x, dy = double(py) - pose.y;
                u = std::floor((dx * c - dy * s) / pose.xScale + ox);
                v = std::floor((dx * s + dy * c) / pose.yScale + oy);
            }
            // The box test only narrows the choice; a hit also needs the pixel itself to lie in
            // one of the polygons.
            if (u >= 0 && u < width && v >= 0 && v < height && b.ContainsPoint(float(px), float(py))) return true;
        }
    return false;
}

bool CSkeletonInstance::CollisionSpriteMask(const SkeletonPose& pose, CSprite* other, int32_t otherFrame,
                                            const int32_t otherBox[4], float otherX, float otherY, float otherXScale,
                                            float otherYScale, float otherAngle)
{
    if (!other || other->m_frameCount <= 0 || !m_bounds) return false;
    SkeletonUse use(this);
    Pose(pose, nullptr, nullptr);
    if (m_released || m_bounds->PolygonCount() == 0) return false;
    // Has to come before MaskOf, so that the masks are there to be asked for.
    other->EnsureMasks();
    const uint8_t* mask = other->MaskOf(otherFrame);
    const Host::ISkeletonBounds& b = *m_bounds;
    const double theta = double(otherAngle) * kPi / 180.0, c = std::cos(theta), s = std::sin(theta);
    const int32_t left = Whole(std::max(double(b.MinX()), double(otherBox[0])));
    const int32_t right = Whole(std::min(double(b.MaxX()), double(otherBox[2])));
    const int32_t top = Whole(std::max(double(b.MinY()), double(otherBox[1])));
    const int32_t bottom = Whole(std::min(double(b.MaxY()), double(otherBox[3])));
    for (int64_t px = left; px <= right; px++)
        for (int64_t py = top; py <= bottom; py++) {
            // Takes the pixel back into the other sprite's frame: with the sprite at x 100, scale
            // 2, origin 8 and no rotation, pixel 110 is column 10 / 2 + 8 = 13.
            const double dx = double(px) - otherX, dy = double(py) - otherY;
            const double u = std::trunc((dx * c - dy * s) / otherXScale + other->m_xOrigin);
            const double v = std::trunc((dx * s + dy * c) / otherYScale + other->m_yOrigin);
            // Written as a negation so that NaN from a zero scale is rejected too, before u and v
            // are converted to an index.
            if (!(u >= 0 && u < other->m_width && v >= 0 && v < other->m_height)) continue;
            // One byte per pixel, row by row: column 5 of row 2 in a sprite 32 wide is byte 69.
            // Without a mask the whole frame counts as solid.
            if (mask && !mask[size_t(v) * size_t(other->m_width) + size_t(u)]) continue;
            if (b.ContainsPoint(float(px), float(py))) return true;
        }
    return false;
}

// ---- bones and slots ----

float CSkeletonInstance::GetSlotAlpha(const char* slotName) const
{
    const int32_t slot = m_skeleton ? Skeleton_FindSlot(*m_data, slotName) : -1;
    // An unknown slot reads as fully opaque, just as GetSlotColour gives white for one.
    return slot >= 0 ? m_skeleton->SlotColour(slot).a : 1.0f;
}

uint32_t CSkeletonInstance::GetSlotColour(const char* slotName) const
{
    const int32_t slot = m_skeleton ? Skeleton_FindSlot(*m_data, slotName) : -1;
    if (slot < 0) return 0xFFFFFFFFu;
    const Host::SkeletonColour c = m_skeleton->SlotColour(slot);
    // Clamped first, since a colour component may lie outside 0 to 1, then cut off rather than
    // rounded: 0.5 becomes 127.
    auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    // Red goes in the lowest byte and the top byte is always 255, so red 1, green 0.5 and blue 0
    // give 0xFF007FFF. The slot's alpha is left to GetSlotAlpha.
    return 0xFF000000u + byte(c.b) * 65536u + byte(c.g) * 256u + byte(c.r);
}

void CSkeletonInstance::SetSlotColour(const char* slotName, uint32_t colour)
{
    const int32_t slot = m_skeleton ? Skeleton_FindSlot(*m_data, slotName) : -1;
    if (slot < 0) return;
    // The colour is read first so that the slot keeps its alpha; the top byte of the argument is
    // ignored.
    Host::SkeletonColour c = m_skeleton->SlotColour(slot);
    c.r = float(colour & 0xFF) / 255.0f;
    c.g = float(colour >> 8 & 0xFF) / 255.0f;
    c.b = float(colour >> 16 & 0xFF) / 255.0f;
    m_skeleton->SetSlotColour(slot, c);
}

void CSkeletonInstance::SetSlotAlpha(const char* slotName, float alpha)
{
    const int32_t slot = m_skeleton ? Skeleton_FindSlot(*m_data, slotName) : -1;
    if (slot < 0) return;
    Host::SkeletonColour c = m_skeleton->SlotColour(slot);
    // Stored as given, without a clamp, and with the colour left alone.
    c.a = alpha;
    m_skeleton->SetSlotColour(slot, c);
}

bool CSkeletonInstance::GetBoneData(const char* boneName, int32_t mapId) const
{
    const int32_t bone = m_data ? Skeleton_FindBone(*m_data, boneName) : -1;
    DsLock lock;
    CDS_Map* map = DS_GetMap(mapId);
    if (bone < 0 || !map) return false;
    const Host::SkeletonBoneValues setup = m_data->BoneSetup(bone);
    const int32_t parent = m_data->BoneParent(bone);
    // Cleared only after both the bone and the map were found, so a failed call leaves the
    // script's map as it was.
    map->Clear();
    map->AddRealOrString("length", setup.length, nullptr);
    map->AddRealOrString("x", setup.x, nullptr);
    map->AddRealOrString("y", setup.y, nullptr);
    map->AddRealOrString("angle", setup.rotation, nullptr);
    map->AddRealOrString("xscale", setup.scaleX, nullptr);
    map->AddRealOrString("yscale", setup.scaleY, nullptr);
    // A bone without a parent gets an empty text here, whereas GetBoneState leaves the key out.
    map->AddRealOrString("parent", 0, parent >= 0 ? m_data->BoneName(parent) : "");
    return true;
}

bool CSkeletonInstance::SetBoneData(const char* boneName, int32_t mapId)
{
    const int32_t bone = m_data ? Skeleton_FindBone(*m_data, boneName) : -1;
    DsLock lock;
    const CDS_Map* map = DS_GetMap(mapId);
    if (bone < 0 || !map) return false;
    Host::SkeletonBoneValues setup = m_data->BoneSetup(bone);
    ReadFloat(map, "length", &setup.length);
    ReadFloat(map, "x", &setup.x);
    ReadFloat(map, "y", &setup.y);
    ReadFloat(map, "angle", &setup.rotation);
    ReadFloat(map, "xscale", &setup.scaleX);
    ReadFloat(map, "yscale", &setup.scaleY);
    // Writes to the sprite's data, so every state built on it shares the change. A new root scale
    // reaches the base scale that Pose uses only in a state built later, because Build reads it
    // once.
    m_data->SetBoneSetup(bone, setup);
    return true;
}

bool CSkeletonInstance::GetBoneState(const char* boneName, int32_t mapId) const
{
    const int32_t bone = m_skeleton ? Skeleton_FindBone(*m_data, boneName) : -1;
    DsLock lock;
    CDS_Map* map = DS_GetMap(mapId);
    if (bone < 0 || !map) return false;
    const Host::SkeletonBoneValues local = m_skeleton->Bone(bone);
    // The world values date from the last world transform, and none is computed here. After
    // SetBoneState the local values are new at once, the world ones only after the next update.
    const Host::SkeletonBoneWorld w = m_skeleton->BoneWorld(bone);
    const int32_t parent = m_data->BoneParent(bone);
    map->Clear();
    map->AddRealOrString("x", local.x, nullptr);
    map->AddRealOrString("y", local.y, nullptr);
    map->AddRealOrString("angle", local.rotation, nullptr);
    map->AddRealOrString("xscale", local.scaleX, nullptr);
    map->AddRealOrString("yscale", local.scaleY, nullptr);
    map->AddRealOrString("worldX", w.worldX, nullptr);
    map->AddRealOrString("worldY", w.worldY, nullptr);
    // The columns of the bone's matrix are its axes: (a, c) for X and (b, d) for Y. With a 0 and c
    // 2, the X axis points at 90 degrees and has scale 2.
    map->AddRealOrString("worldAngleX", std::atan2(w.c, w.a) * kDegrees, nullptr);
    map->AddRealOrString("worldAngleY", std::atan2(w.d, w.b) * kDegrees, nullptr);
    map->AddRealOrString("worldScaleX", std::sqrt(w.a * w.a + w.c * w.c), nullptr);
    map->AddRealOrString("worldScaleY", std::sqrt(w.b * w.b + w.d * w.d), nullptr);
    map->AddRealOrString("appliedAngle", w.appliedRotation, nullptr);
    if (parent >= 0) map->AddRealOrString("parent", 0, m_data->BoneName(parent));
    return true;
}

// Changes this state's bone only and computes no world transform. The next full Pose applies the
// animation again and resets the root's scale and rotation, so a lasting change belongs in the
// update event, after which Pose computes the world.
bool CSkeletonInstance::SetBoneState(const char* boneName, int32_t mapId)
{
    const int32_t bone = m_skeleton ? Skeleton_FindBone(*m_data, boneName) : -1;
    DsLock lock;
    const CDS_Map* map = DS_GetMap(mapId);
    if (bone < 0 || !map) return false;
    Host::SkeletonBoneValues local = m_skeleton->Bone(bone);
    ReadFloat(map, "x", &local.x);
    ReadFloat(map, "y", &local.y);
    ReadFloat(map, "angle", &local.rotation);
    ReadFloat(map, "xscale", &local.scaleX);
    ReadFloat(map, "yscale", &local.scaleY);
    m_skeleton->SetBone(bone, local);
    return true;
}

// ---- lists ----

void Skeleton_ListAnimations(const Host::ISkeletonData& data, int32_t list)
{
    // Data order is kept, so in a list that started empty an entry's position is the animation's
    // index.
    for (int32_t i = 0; i < data.AnimationCount(); i++) Skeleton_ListAddText(list, data.AnimationName(i));
}

void Skeleton_ListBones(const Host::ISkeletonData& data, int32_t list)
{
    for (int32_t i = 0; i < data.BoneCount(); i++) Skeleton_ListAddText(list, data.BoneName(i));
}

void Skeleton_ListSkins(const Host::ISkeletonData& data, int32_t list)
{
    for (int32_t i = 0; i < data.SkinCount(); i++) Skeleton_ListAddText(list, data.SkinName(i));
}

void Skeleton_ListSlots(const Host::ISkeletonData& data, int32_t list)
{
    for (int32_t i = 0; i < data.SlotCount(); i++) Skeleton_ListAddText(list, data.SlotName(i));
}

// Reports the attachments of the setup pose, whatever an instance shows at the moment;
// ListSlotState gives the same kind of maps for that.
void Skeleton_ListSlotData(const Host::ISkeletonData& data, int32_t list)
{
    for (int32_t i = 0; i < data.SlotCount(); i++)
        AddMap(list, data.SlotName(i), data.BoneName(data.SlotBone(i)), data.SlotAttachmentName(i));
}

void CSkeletonInstance::ListSlotState(int32_t list) const
{
    if (!m_skeleton) return;
    for (int32_t i = 0; i < m_data->SlotCount(); i++) {
        // Taken from this state's skeleton, so attachments set by scripts or by the animation show
        // up here.
        const Host::ISkeletonAttachment* attachment = m_skeleton->SlotAttachment(i);
        AddMap(list, m_data->SlotName(i), m_data->BoneName(m_data->SlotBone(i)), attachment ? attachment->Name() : nullptr);
    }
}
