// The test kit's atlases, skeleton data, posed skeletons, animation states and bounds.
#include "support/SkeletonKit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace {

using namespace Host;

// Implements the skeleton interfaces with a small runtime that reads a line-based text format
// instead of real atlas and skeleton files. CreateAtlas turns text into pages and regions,
// TestJson reads bones, slots, skins and animations against that atlas, and skeletons and
// animation states then work on the resulting data. Objects refer to one another by raw pointer,
// so an atlas must outlive its reader, and data must outlive the skeletons and states made from
// it. A caller sets bones, calls UpdateWorldTransform, and then asks for world vertices or updates
// bounds; animation time moves in Update and events fire in Apply.
std::vector<std::vector<std::string>> Lines(const char* text, size_t length)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(std::string(text, length));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;) tokens.push_back(w);
        if (!tokens.empty()) lines.push_back(tokens);
    }
    return lines;
}

// A missing token counts as 0, so trailing numbers may be left out where the caller's length check
// allows it. A token that is no number makes std::stof throw, which TestJson::Line turns into an
// error.
float Number(const std::vector<std::string>& t, size_t i) { return i < t.size() ? std::stof(t[i]) : 0.0f; }

// A named rectangle on an atlas page: page is an index into the atlas's pages, the position and
// size are in pixels, and u, v to u2, v2 are the same rectangle as texture coordinates.
struct Region {
    std::string name;
    int32_t page = 0, x = 0, y = 0, width = 0, height = 0;
    float u = 0, v = 0, u2 = 1, v2 = 1;
};

// One attachment of any kind. The vertices are x, y pairs in the space of the slot's bone and
// become world positions in TestSkeleton::ComputeWorldVertices. The texture number and coordinates
// are copied in from the atlas, so no pointer to the atlas is kept.
class TestAttachment final : public ISkeletonAttachment {
public:
    TestAttachment(SkeletonAttachmentType type, std::string name) : m_type(type), m_name(std::move(name)) {}
    SkeletonAttachmentType Type() const override { return m_type; }
    const char* Name() const override { return m_name.c_str(); }
    SkeletonColour Colour() const override { return m_colour; }
    int32_t Texture() const override { return m_texture; }
    int32_t VertexFloats() const override { return int32_t(m_vertices.size()); }
    const float* UVs() const override { return m_uvs.empty() ? nullptr : m_uvs.data(); }
    // A region or box has no triangle list, so it gives a count of 0 and a null pointer; only mesh
    // lines fill the list.
    const uint16_t* Triangles(int32_t* count) const override
    {
        *count = int32_t(m_triangles.size());
        return m_triangles.empty() ? nullptr : m_triangles.data();
    }
    void SetRegion(const SkeletonRegion& r) override
    {
        // Boxes and meshes keep their own vertices; placing them as a region would replace those
        // with four corners.
        if (m_type != SKELETON_ATTACHMENT_REGION) return;
        m_colour = r.colour;
        // The scale is folded into the size before the rotation, so a width of 10 with scaleX 2
        // places corners 10 either side of the centre. Texture and coordinates stay as they were.
        Place(r.x, r.y, r.width * r.scaleX, r.height * r.scaleY, r.rotation);
    }
    // A region's corners, clockwise on screen from the top left, around (x, y).
    void Place(float x, float y, float width, float height, float rotation)
    {
        // Rotation is in degrees. At 90 degrees the cosine is 0 and the sine 1, so a 10 by 4
        // region at (0, 0) moves its first corner from (-5, -2) to (2, -5).
        const float c = std::cos(rotation * 3.14159265f / 180), s = std::sin(rotation * 3.14159265f / 180);
        const float corners[4][2] = {{-width / 2, -height / 2}, {width / 2, -height / 2}, {width / 2, height / 2},
                                     {-width / 2, height / 2}};
        m_vertices.clear();
        for (const auto& p : corners) {
            m_vertices.push_back(x + p[0] * c - p[1] * s);
            m_vertices.push_back(y + p[0] * s + p[1] * c);
        }
    }
    void SetUVsOfRegion(const Region& r, int32_t texture)
    {
        m_texture = texture;
        // Same corner order as Place: top left, top right, bottom right, bottom left. Changing one
        // order without the other would turn or mirror the picture.
        m_uvs = {r.u, r.v, r.u2, r.v, r.u2, r.v2, r.u, r.v2};
    }

    SkeletonAttachmentType m_type;
    std::string m_name;
    SkeletonColour m_colour;
    int32_t m_texture = -1;
    std::vector<float> m_vertices; // in the bone's space
    std::vector<float> m_uvs;
    std::vector<uint16_t> m_triangles;
};

// Holds the pages and regions that attachments are made from. With a loader, it hands each page
// back for disposal when destroyed, so the loader must outlive it; with a null loader the textures
// stay the caller's concern.
class TestAtlas final : public ISkeletonAtlas {
public:
    explicit TestAtlas(ISkeletonPageLoader* loader) : m_loader(loader) {}
    ~TestAtlas() override
    {
        if (m_loader)
            for (SkeletonAtlasPage& page : m_pages) m_loader->DisposeTexture(&page);
    }
    int32_t PageCount() const override { return int32_t(m_pages.size()); }
    const SkeletonAtlasPage* Page(int32_t index) const override { return &m_pages[size_t(index)]; }
    bool FirstRegion(std::string* name, int32_t* x, int32_t* y) const override
    {
        // Without regions the output arguments are left untouched, so a caller must test the
        // result first.
        if (m_regions.empty()) return false;
        *name = m_regions[0].name;
        *x = m_regions[0].x;
        *y = m_regions[0].y;
        return true;
    }
    // Makes an attachment centred on the bone's origin, unrotated and as large as the region is in
    // pixels. The caller owns it, unlike the attachments read from skeleton text, which belong to
    // a skin. An unknown name gives null.
    std::unique_ptr<ISkeletonAttachment> NewRegionAttachment(const char* name) override
    {
        const Region* region = Find(name);
        if (!region) return nullptr;
        auto attachment = std::make_unique<TestAttachment>(SKELETON_ATTACHMENT_REGION, name);
        attachment->SetUVsOfRegion(*region, m_pages[size_t(region->page)].texture);
        attachment->Place(0, 0, float(region->width), float(region->height), 0);
        return attachment;
    }
    // Names are compared exactly, and the first of two regions with the same name wins. The
    // pointer is into m_regions, so adding a region may invalidate it.
    const Region* Find(const std::string& name) const
    {
        for (const Region& r : m_regions)
            if (r.name == name) return &r;
        return nullptr;
    }

    ISkeletonPageLoader* m_loader;
    std::vector<SkeletonAtlasPage> m_pages;
    std::vector<Region> m_regions;
};

// A bone's place in the list is its number. The parent is -1 for a root and otherwise a lower
// number, because the reader accepts just parents that it has already read.
struct BoneData {
    std::string name;
    int32_t parent = -1;
    SkeletonBoneValues setup;
};
// What a slot shows in the setup pose. The attachment is kept as a name and looked up in a skin
// later, so the same slot can show different pictures under different skins.
struct SlotData {
    std::string name;
    int32_t bone = 0;
    std::string attachment; // "" for none
    SkeletonBlendMode blend = SKELETON_BLEND_NORMAL;
    SkeletonColour colour;
    bool hasDark = false;
    SkeletonColour dark;
};
// An event at a time in seconds from the start of its animation. hasText keeps "no text given"
// apart from a text, since the listener receives a null string in the first case.
struct KeyedEvent {
    float time = 0;
    std::string name, text;
    bool hasText = false;
    int32_t intValue = 0;
    float floatValue = 0;
};
struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<KeyedEvent> events;
};
// Owns its attachments, keyed by slot number and name, so one name can stand for different
// attachments in different slots. Skeletons keep bare pointers to them.
struct SkinData {
    std::string name;
    std::map<std::pair<int32_t, std::string>, std::unique_ptr<TestAttachment>> attachments;
};

// The skeleton description shared by the skeletons and animation states made from it. Apart from
// SkinAttachment, the lookups by number do not check their range, so callers must stay within the
// matching count.
class TestData final : public ISkeletonData {
public:
    int32_t BoneCount() const override { return int32_t(m_bones.size()); }
    const char* BoneName(int32_t bone) const override { return m_bones[size_t(bone)].name.c_str(); }
    int32_t BoneParent(int32_t bone) const override { return m_bones[size_t(bone)].parent; }
    SkeletonBoneValues BoneSetup(int32_t bone) const override { return m_bones[size_t(bone)].setup; }
    // Changes the shared setup values. Skeletons that already exist keep the copies taken in their
    // constructor.
    void SetBoneSetup(int32_t bone, const SkeletonBoneValues& values) override { m_bones[size_t(bone)].setup = values; }
    int32_t SlotCount() const override { return int32_t(m_slots.size()); }
    const char* SlotName(int32_t slot) const override { return m_slots[size_t(slot)].name.c_str(); }
    int32_t SlotBone(int32_t slot) const override { return m_slots[size_t(slot)].bone; }
    const char* SlotAttachmentName(int32_t slot) const override
    {
        const std::string& name = m_slots[size_t(slot)].attachment;
        // Null, not "", tells callers that the slot is empty in the setup pose.
        return name.empty() ? nullptr : name.c_str();
    }
    SkeletonBlendMode SlotBlendMode(int32_t slot) const override { return m_slots[size_t(slot)].blend; }
    int32_t SkinCount() const override { return int32_t(m_skins.size()); }
    const char* SkinName(int32_t skin) const override { return m_skins[size_t(skin)].name.c_str(); }
    int32_t DefaultSkin() const override
    {
        // The default skin is found by its name and not by its position; -1 means there is none,
        // which SkinAttachment accepts and answers with null.
        for (size_t i = 0; i < m_skins.size(); i++)
            if (m_skins[i].name == "default") return int32_t(i);
        return -1;
    }
    ISkeletonAttachment* SkinAttachment(int32_t skin, int32_t slot, const char* name) const override
    {
        // Skin -1 is a normal argument here, both for a skeleton with no skin chosen and for data
        // without a default skin, so it must give null instead of reaching the vector.
        if (skin < 0 || size_t(skin) >= m_skins.size() || !name) return nullptr;
        auto it = m_skins[size_t(skin)].attachments.find({slot, name});
        return it == m_skins[size_t(skin)].attachments.end() ? nullptr : it->second.get();
    }
    int32_t AnimationCount() const override { return int32_t(m_animations.size()); }
    const char* AnimationName(int32_t a) const override { return m_animations[size_t(a)].name.c_str(); }
    float AnimationDuration(int32_t a) const override { return m_animations[size_t(a)].duration; }

    int32_t FindBone(const std::string& name) const
    {
        for (size_t i = 0; i < m_bones.size(); i++)
            if (m_bones[i].name == name) return int32_t(i);
        return -1;
    }
    int32_t FindSlot(const std::string& name) const
    {
        for (size_t i = 0; i < m_slots.size(); i++)
            if (m_slots[i].name == name) return int32_t(i);
        return -1;
    }
    AnimationData* FindAnimation(const std::string& name)
    {
        for (AnimationData& a : m_animations)
            if (a.name == name) return &a;
        return nullptr;
    }

    std::vector<BoneData> m_bones;
    std::vector<SlotData> m_slots;
    std::vector<SkinData> m_skins;
    std::vector<AnimationData> m_animations;
    // Fallback text by event name, passed to the listener beside the text of the keyed event.
    std::map<std::string, std::string> m_defaultTexts;
};

// Reads skeleton text line by line into a TestData. Names are resolved to numbers as the lines
// come, so a bone, slot or animation must stand above the lines that use it.
class TestJson final : public ISkeletonJson {
public:
    TestJson(SkeletonTestKit* kit, TestAtlas* atlas) : m_kit(kit), m_atlas(atlas) {}

    std::unique_ptr<ISkeletonData> ReadSkeletonData(const char* text, size_t length) override
    {
        auto data = std::make_unique<TestData>();
        for (const std::vector<std::string>& t : Lines(text, length)) {
            // The first line that fails ends the reading, and the partly filled data is destroyed
            // with its attachments.
            if (!Line(*data, t)) {
                m_kit->SetError(m_error);
                return nullptr;
            }
        }
        // The comma runs Fail for its effect of recording the message and then returns null, since
        // Fail itself gives a bool.
        if (data->m_bones.empty()) return Fail("a skeleton needs a bone"), nullptr;
        return data;
    }
    const char* Error() const override { return m_error.c_str(); }

private:
    // Stores the message both here, for Error, and in the kit. It returns false so that a failing
    // branch can record and leave in one statement.
    bool Fail(const std::string& error)
    {
        m_error = error;
        m_kit->SetError(error);
        return false;
    }

    // Attachments go to the skin line read last. Those that come before any skin line get a skin
    // named "default", which DefaultSkin then finds. The reference is into a vector, so it must
    // not be kept across another skin line.
    SkinData& CurrentSkin(TestData& data)
    {
        if (data.m_skins.empty()) data.m_skins.push_back({"default", {}});
        return data.m_skins.back();
    }

    // Handles one line by its first word and its token count. A known word with too few tokens
    // falls through to the last branch and is reported as unreadable, just like an unknown word.
    bool Line(TestData& data, const std::vector<std::string>& t)
    {
        const std::string& kind = t[0];
        try {
            if (kind == "bone" && t.size() >= 9) {
                BoneData b;
                b.name = t[1];
                // "-" marks a root. FindBone also gives -1 for an unknown name, so the next line
                // tests the token again to keep the two apart. A bone cannot name itself either,
                // as it is added after the lookup.
                b.parent = t[2] == "-" ? -1 : data.FindBone(t[2]);
                if (t[2] != "-" && b.parent < 0) return Fail("unknown parent bone " + t[2]);
                b.setup = {Number(t, 3), Number(t, 4), Number(t, 5), Number(t, 6), Number(t, 7), Number(t, 8)};
                data.m_bones.push_back(b);
            } else if (kind == "slot" && t.size() >= 4) {
                SlotData s;
                s.name = t[1];
                s.bone = data.FindBone(t[2]);
                if (s.bone < 0) return Fail("unknown bone " + t[2]);
                s.attachment = t[3] == "-" ? "" : t[3];
                // The blend word is optional, and a word other than the three listed gives normal
                // blending without an error.
                if (t.size() > 4)
                    s.blend = t[4] == "additive"   ? SKELETON_BLEND_ADDITIVE
                              : t[4] == "multiply" ? SKELETON_BLEND_MULTIPLY
                              : t[4] == "screen"   ? SKELETON_BLEND_SCREEN
                                                   : SKELETON_BLEND_NORMAL;
                data.m_slots.push_back(s);
            } else if ((kind == "colour" || kind == "dark") && t.size() >= 6) {
                // Looks the slot up by name, so the slot line must come first. A later line for
                // the same slot replaces the earlier colour.
                const int32_t slot = data.FindSlot(t[1]);
                if (slot < 0) return Fail("unknown slot " + t[1]);
                const SkeletonColour c = {Number(t, 2), Number(t, 3), Number(t, 4), Number(t, 5)};
                if (kind == "colour") data.m_slots[size_t(slot)].colour = c;
                else data.m_slots[size_t(slot)].dark = c, data.m_slots[size_t(slot)].hasDark = true;
            } else if (kind == "skin" && t.size() >= 2) {
                data.m_skins.push_back({t[1], {}});
            } else if ((kind == "region" && t.size() >= 7) || (kind == "box" && t.size() >= 3) ||
                       (kind == "mesh" && t.size() >= 5)) {
                return Attachment(data, t);
            } else if (kind == "animation" && t.size() >= 3) {
                data.m_animations.push_back({t[1], Number(t, 2), {}});
            } else if (kind == "event" && t.size() >= 7) {
                // For example, "event walk 0.5 step 3 1.5 -" keys the event step at 0.5 seconds of
                // walk, with the integer 3, the float 1.5 and no text.
                AnimationData* a = data.FindAnimation(t[1]);
                if (!a) return Fail("unknown animation " + t[1]);
                KeyedEvent e;
                e.time = Number(t, 2);
                e.name = t[3];
                e.intValue = std::stoi(t[4]);
                e.floatValue = Number(t, 5);
                e.hasText = t[6] != "-";
                if (e.hasText) e.text = t[6];
                a->events.push_back(e);
            } else if (kind == "eventdefault" && t.size() >= 3) {
                // The event name is not checked against keyed events, so this line may stand
                // before or after them; a second default for the same name replaces the first.
                data.m_defaultTexts[t[1]] = t[2];
            } else {
                return Fail("cannot read the line starting " + kind);
            }
        } catch (const std::exception&) {
            // Catches what std::stof, std::stoi and vector::at throw, so bad numbers and short
            // triangle lists end as an error message and not as an exception in the caller.
            return Fail("a number does not read in the line starting " + kind);
        }
        return true;
    }

    // Builds a region, box or mesh for a slot and stores it in the current skin. Region and mesh
    // copy the page's texture number as it is at this moment, so the atlas must have its textures
    // before the skeleton is read.
    bool Attachment(TestData& data, const std::vector<std::string>& t)
    {
        const int32_t slot = data.FindSlot(t[1]);
        if (slot < 0) return Fail("unknown slot " + t[1]);
        const std::string& name = t[2];
        std::unique_ptr<TestAttachment> a;
        if (t[0] == "region") {
            const Region* region = m_atlas->Find(name);
            if (!region) return Fail("no atlas region " + name);
            a = std::make_unique<TestAttachment>(SKELETON_ATTACHMENT_REGION, name);
            a->SetUVsOfRegion(*region, m_atlas->m_pages[size_t(region->page)].texture);
            // Position and size come from the line and not from the atlas, so a 16 pixel region
            // can be shown 100 wide.
            a->Place(Number(t, 3), Number(t, 4), Number(t, 5), Number(t, 6), 0);
        } else if (t[0] == "box") {
            a = std::make_unique<TestAttachment>(SKELETON_ATTACHMENT_BOUNDING_BOX, name);
            // Takes x, y pairs up to the end of the line; a last number without a partner is
            // ignored.
            for (size_t i = 3; i + 1 < t.size(); i += 2) {
                a->m_vertices.push_back(Number(t, i));
                a->m_vertices.push_back(Number(t, i + 1));
            }
        } else {
            // A mesh names its atlas region apart from itself, so several meshes can share one
            // region.
            const Region* region = m_atlas->Find(t[3]);
            if (!region) return Fail("no atlas region " + t[3]);
            a = std::make_unique<TestAttachment>(SKELETON_ATTACHMENT_MESH, name);
            a->m_texture = m_atlas->m_pages[size_t(region->page)].texture;
            const size_t n = size_t(std::stoi(t[4]));
            // Each vertex takes four tokens: x, y and a texture position within the region. With 3
            // vertices the loop ends at token 5 + 12 = 17, which is where the triangle index count
            // is read.
            size_t at = 5;
            for (size_t i = 0; i < n; i++, at += 4) {
                a->m_vertices.push_back(Number(t, at));
                a->m_vertices.push_back(Number(t, at + 1));
                // Scales the 0 to 1 position into the region's part of the page: 0.5 in a region
                // from 0.25 to 0.75 gives 0.25 + 0.5 * 0.5 = 0.5.
                a->m_uvs.push_back(region->u + Number(t, at + 2) * (region->u2 - region->u));
                a->m_uvs.push_back(region->v + Number(t, at + 3) * (region->v2 - region->v));
            }
            // The index count may be missing, which leaves the mesh without triangles. Once a
            // count is given, t.at throws if fewer indices follow.
            const size_t count = at < t.size() ? size_t(std::stoi(t[at])) : 0;
            for (size_t i = 0; i < count; i++) a->m_triangles.push_back(uint16_t(std::stoi(t.at(at + 1 + i))));
        }
        // A second attachment with the same slot and name in one skin replaces the first and
        // destroys it.
        CurrentSkin(data).attachments[{slot, name}] = std::move(a);
        return true;
    }

    SkeletonTestKit* m_kit;
    TestAtlas* m_atlas;
    std::string m_error;
};

// One posed instance of the data, with its own bones, slot colours and shown attachments. World
// values are not kept up to date by the setters: after moving a bone or the skeleton,
// UpdateWorldTransform must run before BoneWorld or ComputeWorldVertices reflect it.
class TestSkeleton final : public ISkeleton {
public:
    explicit TestSkeleton(TestData* data) : m_data(data)
    {
        for (const BoneData& b : data->m_bones) m_bones.push_back(b.setup);
        m_world.resize(m_bones.size());
        m_slotColours.resize(data->m_slots.size());
        m_attachments.resize(data->m_slots.size(), nullptr);
        // Fills the slots, so it has to come after both slot vectors have their size. No skin is
        // chosen yet, so attachments come from the default skin.
        SetSlotsToSetupPose();
    }
    ISkeletonData* Data() const override { return m_data; }
    SkeletonBoneValues Bone(int32_t bone) const override { return m_bones[size_t(bone)]; }
    void SetBone(int32_t bone, const SkeletonBoneValues& values) override
    {
        // The length is not part of the pose: it is saved before the assignment overwrites it and
        // then put back, whatever length the caller passed.
        const float length = m_bones[size_t(bone)].length;
        m_bones[size_t(bone)] = values;
        m_bones[size_t(bone)].length = length;
    }
    SkeletonBoneWorld BoneWorld(int32_t bone) const override { return m_world[size_t(bone)]; }
    float X() const override { return m_x; }
    float Y() const override { return m_y; }
    void SetPosition(float x, float y) override { m_x = x, m_y = y; }
    float ScaleX() const override { return m_scaleX; }
    float ScaleY() const override { return m_scaleY; }
    void SetScale(float x, float y) override { m_scaleX = x, m_scaleY = y; }
    SkeletonColour Colour() const override { return {}; }
    int32_t DrawOrder(int32_t position) const override { return position; }
    SkeletonColour SlotColour(int32_t slot) const override { return m_slotColours[size_t(slot)]; }
    void SetSlotColour(int32_t slot, const SkeletonColour& colour) override { m_slotColours[size_t(slot)] = colour; }
    bool SlotDarkColour(int32_t slot, SkeletonColour* colour) const override
    {
        // The dark colour is read from the shared data and is not set per skeleton; without one
        // the output is left untouched.
        if (!m_data->m_slots[size_t(slot)].hasDark) return false;
        *colour = m_data->m_slots[size_t(slot)].dark;
        return true;
    }
    ISkeletonAttachment* SlotAttachment(int32_t slot) const override { return m_attachments[size_t(slot)]; }
    void SetSlotAttachment(int32_t slot, ISkeletonAttachment* attachment) override
    {
        // Kept as a bare pointer, and null empties the slot. An attachment that does not belong to
        // a skin must be kept alive by the caller while it is shown.
        m_attachments[size_t(slot)] = attachment;
    }
    int32_t Skin() const override { return m_skin; }
    // A new skin replaces the old skin's attachments that are shown, or without one fills
    // the slots' setup attachments.
    void SetSkin(int32_t skin) override
    {
        if (skin == m_skin) return;
        for (size_t slot = 0; slot < m_attachments.size(); slot++) {
            ISkeletonAttachment* shown = m_attachments[slot];
            // With an old skin the name to look for is that of the attachment shown now; with none
            // it is the slot's setup name. An emptied slot therefore stays empty when one skin
            // replaces another.
            const char* name = m_skin >= 0 ? (shown ? shown->Name() : nullptr) : m_data->SlotAttachmentName(int32_t(slot));
            // The pointer comparison leaves alone an attachment set by hand, even when its name
            // matches one in the old skin.
            if (!name || (m_skin >= 0 && m_data->SkinAttachment(m_skin, int32_t(slot), name) != shown)) continue;
            // When the new skin has nothing under this name, the slot keeps what it shows, so an
            // attachment of the old skin can remain visible.
            if (ISkeletonAttachment* a = m_data->SkinAttachment(skin, int32_t(slot), name)) m_attachments[slot] = a;
        }
        m_skin = skin;
    }
    void SetSlotsToSetupPose() override
    {
        for (size_t slot = 0; slot < m_attachments.size(); slot++) {
            m_slotColours[slot] = m_data->m_slots[slot].colour;
            const char* name = m_data->SlotAttachmentName(int32_t(slot));
            ISkeletonAttachment* a = name ? m_data->SkinAttachment(m_skin, int32_t(slot), name) : nullptr;
            // The chosen skin goes first and the default skin fills its gaps. If neither has the
            // name, or the slot has none, the slot becomes empty, which also drops attachments set
            // by hand.
            if (!a && name) a = m_data->SkinAttachment(m_data->DefaultSkin(), int32_t(slot), name);
            m_attachments[slot] = a;
        }
    }
    void UpdateWorldTransform() override
    {
        // One pass in list order is enough, because a parent has a lower number than its children
        // and its world values are ready when they are needed.
        for (size_t i = 0; i < m_bones.size(); i++) {
            const SkeletonBoneValues& b = m_bones[i];
            const float r = b.rotation * 3.14159265f / 180;
            // The local matrix scales first and then rotates. At 90 degrees with scale 1 it is 0,
            // -1, 1, 0, which takes the point (10, 0) to (0, 10).
            const float la = std::cos(r) * b.scaleX, lb = -std::sin(r) * b.scaleY;
            const float lc = std::sin(r) * b.scaleX, ld = std::cos(r) * b.scaleY;
            SkeletonBoneWorld& w = m_world[i];
            const int32_t parent = m_data->m_bones[i].parent;
            if (parent < 0) {
                // The skeleton's own scale and position enter at root bones alone, and children
                // inherit them through the parent. With x 100 and scaleX 2, a root at 5 lands at 5
                // * 2 + 100 = 110, and an unrotated child at 3 below it at 2 * 3 + 110 = 116.
                w = {la * m_scaleX, lb * m_scaleX, lc * m_scaleY, ld * m_scaleY, b.x * m_scaleX + m_x,
                     b.y * m_scaleY + m_y, b.rotation};
            } else {
                const SkeletonBoneWorld& p = m_world[size_t(parent)];
                w = {p.a * la + p.b * lc, p.a * lb + p.b * ld,        p.c * la + p.d * lc, p.c * lb + p.d * ld,
                     p.a * b.x + p.b * b.y + p.worldX, p.c * b.x + p.d * b.y + p.worldY, b.rotation};
            }
        }
    }
    void ComputeWorldVertices(int32_t slot, const ISkeletonAttachment* attachment, float* out) const override
    {
        // The bone is that of the slot passed in, not something the attachment knows, so one
        // attachment gives different positions in different slots. The buffer must hold
        // VertexFloats() floats, and the attachment must come from this kit for the cast below to
        // be valid.
        const SkeletonBoneWorld& w = m_world[size_t(m_data->m_slots[size_t(slot)].bone)];
        const std::vector<float>& local = static_cast<const TestAttachment*>(attachment)->m_vertices;
        for (size_t i = 0; i + 1 < local.size(); i += 2) {
            out[i] = w.a * local[i] + w.b * local[i + 1] + w.worldX;
            out[i + 1] = w.c * local[i] + w.d * local[i + 1] + w.worldY;
        }
    }

private:
    TestData* m_data;
    std::vector<SkeletonBoneValues> m_bones;
    std::vector<SkeletonBoneWorld> m_world;
    std::vector<SkeletonColour> m_slotColours;
    std::vector<ISkeletonAttachment*> m_attachments;
    int32_t m_skin = -1;
    float m_x = 0, m_y = 0, m_scaleX = 1, m_scaleY = 1;
};

// Stores mix durations by the ordered pair of animations, so a mix from 1 to 2 says nothing about
// 2 to 1. CopyMixes replaces the whole table instead of merging into it.
class TestStateData final : public ISkeletonAnimationStateData {
public:
    explicit TestStateData(TestData* data) : m_data(data) {}
    void SetMix(int32_t from, int32_t to, float duration) override { m_mixes[{from, to}] = duration; }
    void CopyMixes(const ISkeletonAnimationStateData& source) override
    {
        m_mixes = static_cast<const TestStateData&>(source).m_mixes;
    }
    TestData* m_data;
    std::map<std::pair<int32_t, int32_t>, float> m_mixes;
};

// Plays animations on numbered tracks for their events alone: Apply ignores the skeleton it is
// given and moves no bones. Update advances the time, and Apply then fires what lies between the
// time it last handled and the present one.
class TestState final : public ISkeletonAnimationState {
public:
    TestState(TestStateData* data, SkeletonTestKit* kit) : m_data(data->m_data), m_kit(kit) {}
    void SetAnimation(int32_t track, int32_t animation, bool loop) override
    {
        // Tracks skipped by the growth start with animation -1, which Update and Apply pass over.
        if (size_t(track) >= m_tracks.size()) m_tracks.resize(size_t(track) + 1);
        // The last applied time starts at -1 and not 0, so an event keyed at time 0 still lies
        // after it and fires on the first Apply.
        m_tracks[size_t(track)] = {animation, 0, -1, loop};
    }
    // The track stays in the list without an animation, so TrackCount does not shrink and the
    // other tracks keep their numbers.
    void ClearTrack(int32_t track) override { m_tracks[size_t(track)].animation = -1; }
    int32_t TrackCount() const override { return int32_t(m_tracks.size()); }
    int32_t TrackAnimation(int32_t track) const override
    {
        return track >= 0 && size_t(track) < m_tracks.size() ? m_tracks[size_t(track)].animation : -1;
    }
    float TrackTime(int32_t track) const override { return m_tracks[size_t(track)].time; }
    void SetTrackTime(int32_t track, float seconds) override
    {
        m_tracks[size_t(track)].time = seconds;
        // Moving the applied time along makes this a jump: events passed over do not fire, nor
        // does one keyed exactly at the new time. After a jump to 0.5, the next window opens just
        // after 0.5.
        m_tracks[size_t(track)].applied = seconds;
    }
    void Update(float seconds) override
    {
        for (Track& t : m_tracks)
            if (t.animation >= 0) t.time += seconds;
    }
    // Events keyed in (last applied time, time], every loop of it.
    void Apply(ISkeleton*) override
    {
        // Counts calls even when no track plays, so a test can check how often a state was
        // applied.
        m_kit->applies++;
        for (size_t i = 0; i < m_tracks.size(); i++) {
            Track& t = m_tracks[i];
            if (t.animation < 0) continue;
            const float from = t.applied, to = t.time;
            // Moves on before the checks below, so events that pass while there is no listener are
            // dropped and not saved for a later one.
            t.applied = to;
            if (to <= from || !m_listener) continue;
            const AnimationData& a = m_data->m_animations[size_t(t.animation)];
            for (const KeyedEvent& e : a.events) {
                const float d = a.duration;
                // Finds the first and last loop whose copy of the event falls in the window. With
                // duration 1, an event at 0.25 and a window from 0.5 to 2.5, first is floor(0.25)
                // + 1 = 1 and last is floor(2.25) = 2, so it fires at 1.25 and 2.25. Without
                // looping, or with no duration to divide by, just loop 0 is tried.
                const int64_t first =
                    t.loop && d > 0 ? std::max<int64_t>(int64_t(std::floor((from - e.time) / d)) + 1, 0) : 0;
                const int64_t last = t.loop && d > 0 ? int64_t(std::floor((to - e.time) / d)) : 0;
                // At most 1000 loops are walked per event and call, which bounds the work when a
                // long step meets a very short animation.
                for (int64_t k = first; k <= last && k - first < 1000; k++) {
                    const float at = e.time + float(k) * (t.loop ? d : 0);
                    // This is the real window test for an animation that does not loop, and it
                    // also corrects rounding in the loop numbers. The start is excluded and the
                    // end included, so an event on a shared border fires in one window and not in
                    // both.
                    if (at <= from || at > to) continue;
                    SkeletonEvent fired;
                    fired.name = e.name.c_str();
                    fired.intValue = e.intValue;
                    fired.floatValue = e.floatValue;
                    fired.stringValue = e.hasText ? e.text.c_str() : nullptr;
                    auto text = m_data->m_defaultTexts.find(e.name);
                    fired.defaultString = text == m_data->m_defaultTexts.end() ? nullptr : text->second.c_str();
                    // The event lives on the stack and its strings belong to the data, so a
                    // listener must copy what it wants to keep. Over several loops, one event
                    // fires for all of them before the next event in the list has its turn.
                    m_listener->OnAnimationEvent(SKELETON_EVENT_EVENT, int32_t(i), &fired);
                }
            }
        }
    }
    void SetListener(ISkeletonAnimationListener* listener) override { m_listener = listener; }

private:
    struct Track {
        int32_t animation = -1;
        // Both times run on across loops and do not wrap at the duration; Apply works out the loop
        // from them.
        float time = 0, applied = -1;
        bool loop = true;
    };
    TestData* m_data;
    SkeletonTestKit* m_kit;
    std::vector<Track> m_tracks;
    ISkeletonAnimationListener* m_listener = nullptr;
};

// Tests whether the ends of each segment lie on different sides of the other, using the sign of a
// cross product. For (0, 0)-(2, 2) and (0, 2)-(2, 0) the four values are -4, 4, 4, -4, so they
// cross. Zero counts with the negative side, so segments on one common line never cross.
bool SegmentsCross(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy)
{
    auto side = [](float px, float py, float qx, float qy, float rx, float ry) {
        return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    const float d1 = side(cx, cy, dx, dy, ax, ay), d2 = side(cx, cy, dx, dy, bx, by);
    const float d3 = side(ax, ay, bx, by, cx, cy), d4 = side(ax, ay, bx, by, dx, dy);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// World-space copies of the bounding boxes a skeleton shows, with their common extents. It is a
// snapshot: Update must run again after the pose or the attachments change, and it reads the world
// values left by the last UpdateWorldTransform.
class TestBounds final : public ISkeletonBounds {
public:
    void Update(const ISkeleton& skeleton, bool) override
    {
        m_names.clear();
        m_polygons.clear();
        // With no box shown the extents stay 0, so PolygonCount is what tells an empty result from
        // a box at the origin.
        m_minX = m_minY = m_maxX = m_maxY = 0;
        const ISkeletonData& data = *skeleton.Data();
        bool first = true;
        for (int32_t position = 0; position < data.SlotCount(); position++) {
            const int32_t slot = skeleton.DrawOrder(position);
            const ISkeletonAttachment* a = skeleton.SlotAttachment(slot);
            if (!a || a->Type() != SKELETON_ATTACHMENT_BOUNDING_BOX) continue;
            std::vector<float> world(size_t(a->VertexFloats()));
            skeleton.ComputeWorldVertices(slot, a, world.data());
            for (size_t i = 0; i + 1 < world.size(); i += 2) {
                // The first vertex sets the extents. Starting from the zeros above would stretch a
                // box from 100 to 200 so that it began at 0.
                if (first) m_minX = m_maxX = world[i], m_minY = m_maxY = world[i + 1], first = false;
                m_minX = std::min(m_minX, world[i]), m_maxX = std::max(m_maxX, world[i]);
                m_minY = std::min(m_minY, world[i + 1]), m_maxY = std::max(m_maxY, world[i + 1]);
            }
            m_names.push_back(a->Name());
            // The vertices are moved out, so this has to follow the loop that reads them for the
            // extents. Names and polygons are added together and share their index.
            m_polygons.push_back(std::move(world));
        }
    }
    int32_t PolygonCount() const override { return int32_t(m_polygons.size()); }
    const char* PolygonName(int32_t polygon) const override { return m_names[size_t(polygon)].c_str(); }
    const float* PolygonVertices(int32_t polygon, int32_t* floats) const override
    {
        *floats = int32_t(m_polygons[size_t(polygon)].size());
        return m_polygons[size_t(polygon)].data();
    }
    float MinX() const override { return m_minX; }
    float MinY() const override { return m_minY; }
    float MaxX() const override { return m_maxX; }
    float MaxY() const override { return m_maxY; }
    bool ContainsPoint(float x, float y) const override
    {
        for (const std::vector<float>& p : m_polygons) {
            bool inside = false;
            const size_t n = p.size() / 2;
            // The index j trails i by one and starts at the last vertex, which closes the polygon.
            // A box without vertices has n = 0 and the loop ends before the wrapped j is used.
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const float xi = p[2 * i], yi = p[2 * i + 1], xj = p[2 * j], yj = p[2 * j + 1];
                // Counts the edges to the right of the point, an odd number meaning inside. In the
                // square from (0, 0) to (4, 4), the point (1, 2) has just the edge at x = 4 to its
                // right. Level edges fail the first test, which also keeps the division from
                // meeting zero.
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
            }
            if (inside) return true;
        }
        return false;
    }
    // Tests the outline edge by edge, so a segment lying wholly inside a polygon gives false.
    bool IntersectsSegment(float x1, float y1, float x2, float y2) const override
    {
        for (const std::vector<float>& p : m_polygons) {
            const size_t n = p.size() / 2;
            for (size_t i = 0, j = n - 1; i < n; j = i++)
                if (SegmentsCross(x1, y1, x2, y2, p[2 * j], p[2 * j + 1], p[2 * i], p[2 * i + 1])) return true;
        }
        return false;
    }

private:
    std::vector<std::string> m_names;
    std::vector<std::vector<float>> m_polygons;
    float m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
};

} // namespace

// Reads page and region lines into an atlas. A region belongs to the page line above it, so one
// that comes before any page is an error. Numbers that do not read count as 0 here, because atoi
// does not throw.
std::unique_ptr<ISkeletonAtlas> SkeletonTestKit::CreateAtlas(const char* text, size_t length, const char* directory,
                                                             ISkeletonPageLoader* loader)
{
    auto atlas = std::make_unique<TestAtlas>(loader);
    for (const std::vector<std::string>& t : Lines(text, length)) {
        if (t[0] == "page" && t.size() >= 2) {
            SkeletonAtlasPage page;
            page.name = t[1];
            // The loader gets the page before it is copied into the list, so what it fills in is
            // kept, but the address it sees is temporary. The name is appended to the directory as
            // it stands, so the directory must bring its own separator.
            if (loader) loader->CreateTexture(&page, (std::string(directory) + t[1]).c_str());
            atlas->m_pages.push_back(page);
        } else if (t[0] == "region" && t.size() >= 6 && !atlas->m_pages.empty()) {
            Region r;
            r.name = t[1];
            r.page = int32_t(atlas->m_pages.size()) - 1;
            r.x = std::atoi(t[2].c_str()), r.y = std::atoi(t[3].c_str());
            r.width = std::atoi(t[4].c_str()), r.height = std::atoi(t[5].c_str());
            const SkeletonAtlasPage& page = atlas->m_pages.back();
            // A page without a size counts as 1 by 1 to avoid dividing by zero. On a 64 by 64
            // page, a 16 by 16 region at (32, 0) gets u 0.5 to 0.75 and v 0 to 0.25.
            const float w = float(std::max(page.width, 1)), h = float(std::max(page.height, 1));
            r.u = float(r.x) / w, r.v = float(r.y) / h, r.u2 = float(r.x + r.width) / w, r.v2 = float(r.y + r.height) / h;
            atlas->m_regions.push_back(r);
        } else {
            m_error = "cannot read the atlas line starting " + t[0];
            // Destroying the partly read atlas hands the pages already created back to the loader.
            return nullptr;
        }
    }
    return atlas;
}

// Wraps an existing page as an atlas with a single region, whose texture coordinates are given and
// not worked out from pixels. The null loader means that destroying the atlas does not dispose of
// the page's texture.
std::unique_ptr<ISkeletonAtlas> SkeletonTestKit::CreateRegionAtlas(const SkeletonAtlasPage& page, const char* region,
                                                                   float u, float v, float u2, float v2, int32_t width,
                                                                   int32_t height)
{
    auto atlas = std::make_unique<TestAtlas>(nullptr);
    atlas->m_pages.push_back(page);
    Region r;
    r.name = region;
    r.width = width, r.height = height;
    r.u = u, r.v = v, r.u2 = u2, r.v2 = v2;
    atlas->m_regions.push_back(r);
    return atlas;
}

// A null atlas gives a null reader. Any other must come from this kit, since the cast to TestAtlas
// is not checked, and the same holds for the casts in the functions below.
std::unique_ptr<ISkeletonJson> SkeletonTestKit::CreateJson(ISkeletonAtlas* atlas)
{
    return atlas ? std::make_unique<TestJson>(this, static_cast<TestAtlas*>(atlas)) : nullptr;
}

std::unique_ptr<ISkeleton> SkeletonTestKit::CreateSkeleton(ISkeletonData* data)
{
    return std::make_unique<TestSkeleton>(static_cast<TestData*>(data));
}

std::unique_ptr<ISkeletonAnimationStateData> SkeletonTestKit::CreateAnimationStateData(ISkeletonData* data)
{
    return std::make_unique<TestStateData>(static_cast<TestData*>(data));
}

// The state takes the skeleton data pointer out of the state data and keeps no link to the state
// data itself. It does keep the kit, whose applies counter it raises, so the kit must outlive it.
std::unique_ptr<ISkeletonAnimationState> SkeletonTestKit::CreateAnimationState(ISkeletonAnimationStateData* data)
{
    return std::make_unique<TestState>(static_cast<TestStateData*>(data), this);
}

std::unique_ptr<ISkeletonBounds> SkeletonTestKit::CreateBounds() { return std::make_unique<TestBounds>(); }
