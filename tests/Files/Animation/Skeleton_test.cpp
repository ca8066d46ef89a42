// Skeletal sprites on writer-made data files: SPRT skeleton bodies read through the null
// kit and the test kit, frame rates, posing, events raised on the instance, drawing on the
// recording device, bounds and collisions through the instance layer, and the skeleton
// builtins.
#include "Files/Animation/Skeleton.h"
#include "Files/Code/Function.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Function/Function_Graphic.h"
#include "Files/Function/Function_SpriteDraw.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Networking/AsyncEvents.h"
#include "Files/Object/Instance.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Room/FrameTimer.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Support/DataStructures.h"
#include "support/ObjectWorld.h"
#include "support/RecordedVertices.h"
#include "support/ResourceRenderFixture.h"
#include "support/SkeletonKit.h"
#include "support/SkeletonSprites.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace skeleton_test {

using datafile::SkeletonBody;

// Runs skeletal sprites from file bytes to drawn vertices. A test writes a data file in memory,
// loads its SPRT chunk, shows the sprites on instances of a small object world, and then checks
// state, console text, recorded drawing or the results of builtins called by name. The Skeletons
// fixture installs the test kit and records the animation events; the last test runs on the null
// kit instead. The loader, the consoles and the frame timer are globals, so the fixture points
// them at its own data and puts the console and timer back at the end.
constexpr int32_t kUpdateCode = 2, kEventCode = 3;

// The kit is a plain member, so it is in place before SetUp runs and outlasts TearDown. The world
// is optional because it may be built only after the base SetUp and must go before the base
// TearDown.
class Skeletons : public ResourceRenderFixture {
protected:
    void SetUp() override
    {
        ResourceRenderFixture::SetUp();
        Function_RegisterGraphic();
        // Text written to OutputConsole from here on lands in second, while other messages are
        // read from the base's console; a test must look in the right one.
        OutputConsole = &second;
        world.emplace();
        // Object 0 shows skeletons and has both animation events; object 1 has neither.
        datafile::Object skel = ObjectWorld::Obj("objSkel", -1, {{7, 58, kUpdateCode}, {7, 59, kEventCode}});
        ASSERT_TRUE(world->Load({skel, ObjectWorld::Obj("objPlain")}));
        // This callback takes the place of game code: it counts the update events and copies the
        // data of each animation event. The copy has to be made here, because the data map is gone
        // once the event returns.
        world->onCall = [this](int code, CInstance* self, CInstance*) {
            if (code == kUpdateCode) updates++;
            if (code == kEventCode) events.push_back(EventData(self));
        };
        // Drops whatever building the world printed, so a test can compare the text it causes as a
        // whole.
        second.text.clear();
    }
    void TearDown() override
    {
        // The world goes while the graphics and resources of the base fixture still stand.
        // OutputConsole must then leave second, which dies with this fixture.
        world.reset();
        OutputConsole = &output;
        // Undoes the game speed a test may have set, since the timer is global and would carry
        // over to the next test.
        g_FrameTimer.SetFPS(0);
        ResourceRenderFixture::TearDown();
    }

    // Reads the SPRT chunk of a file holding these sprites; the file stays for their pages.
    bool LoadSprites(std::vector<std::optional<datafile::Sprite>> sprites, bool version2 = true)
    {
        datafile::DataFile df = datafile::DataFile::Minimal();
        df.header.majorVersion = version2 ? 2 : 1;
        df.sprites = std::move(sprites);
        // A chunk is written only if the order names it; SPRT goes in right after the first one.
        df.chunkOrder.insert(df.chunkOrder.begin() + 1, "SPRT");
        const datafile::Written written = df.Write();
        // Moving the outer vector when it grows keeps each file's buffer where it is, so a second
        // load leaves the addresses of the first file valid.
        files.push_back(written.bytes);
        // The loader finds the file through these two globals. They are pointed at the new bytes
        // for the load alone and put back before returning, whether it succeeded or not.
        const uint8_t* base = GameFile_Base;
        const uint32_t size = GameFile_Size;
        GameFile_Base = files.back().data();
        GameFile_Size = uint32_t(files.back().size());
        g_Version2 = version2;
        const datafile::ChunkPlace* place = written.layout.Find("SPRT");
        // The chunk must be in the layout, as place is used without a test; the chunk order above
        // sees to that.
        const bool loaded = Sprite_Load(GameFile_Base + place->bodyOffset, uint32_t(place->size));
        GameFile_Base = base;
        GameFile_Size = size;
        return loaded;
    }
    CInstance* Showing(int32_t sprite, float x = 0, float y = 0, int32_t object = 0)
    {
        CInstance* instance = world->Create(object, x, y);
        instance->SetSpriteIndex(sprite);
        return instance;
    }
    TestValue Call(CInstance* self, const char* name, std::vector<TestValue> args = {})
    {
        int32_t index = -1;
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return
        // void. An unknown name is therefore reported and the call below still goes ahead with
        // index -1.
        EXPECT_TRUE(Function_Find(name, &index)) << name;
        std::vector<ScriptValue*> pointers;
        // The pointers lead into args itself, so args must not grow or move before the call is
        // done.
        for (TestValue& arg : args) pointers.push_back(&arg);
        TestValue result;
        Function_CallByIndex(self, nullptr, &result, int32_t(args.size()), index, pointers.data());
        return result;
    }
    // Reads the real field without converting, so it is meant for builtins that return a number;
    // use Text for strings.
    double Number(CInstance* self, const char* name, std::vector<TestValue> args = {})
    {
        return Call(self, name, std::move(args)).real;
    }
    // Turns the current event's map into plain strings. A value without text goes through
    // std::to_string, so 1.5 becomes "1.500000". With no map the result is empty.
    static std::map<std::string, std::string> EventData(CInstance*)
    {
        std::map<std::string, std::string> keys;
        CDS_Map* map = DS_GetMap(g_EventDataMapId);
        if (!map) return keys;
        map->ForEach([&](DSMapEntry* e) {
            const char* text = ScriptValue_GetStringPtr(&e->value);
            keys[ScriptValue_GetStringText(&e->key)] = text ? text : std::to_string(ScriptValue_ToReal(&e->value));
            return true;
        });
        return keys;
    }
    // A list that does not exist also gives an empty vector, so an empty result alone does not
    // prove that the list is there.
    static std::vector<std::string> Texts(int32_t list)
    {
        std::vector<std::string> out;
        CDS_List* l = DS_GetList(list);
        for (int32_t i = 0; l && i < l->GetCount(); i++) out.push_back(ScriptValue_GetStringText(l->GetItem(i)));
        return out;
    }
    // Seconds on track 0, not wrapped at the animation's end: after a loop of the 2-second walk it
    // reads more than 2.
    static double TrackTime(CInstance* instance) { return instance->m_skeleton->m_state->TrackTime(0); }
    std::string Text(CInstance* self, const char* name, std::vector<TestValue> args = {})
    {
        TestValue result = Call(self, name, std::move(args));
        return ScriptValue_GetStringText(&result);
    }

    UseSkeletonTestKit kit;
    CaptureConsole second;
    std::optional<ObjectWorld> world;
    std::vector<std::vector<uint8_t>> files;
    int32_t updates = 0;
    std::vector<std::map<std::string, std::string>> events;
};

// The walk lasts 2 seconds. At 15 frames a second that is 30 frames; the second sprite counts by
// the game speed, 2 * 60 = 120, and its own 15 plays no part.
TEST_F(Skeletons, FrameCountsFollowThePlaybackSpeedTheGameSpeedOrTheRoom)
{
    ASSERT_TRUE(LoadSprites({SkeletalSpriteEntry("sprFps", StandardSkeleton(), 15, 0),
                             SkeletalSpriteEntry("sprGame", StandardSkeleton(), 15, 1)}));
    g_FrameTimer.SetFPS(60);
    CInstance* fps = Showing(0);
    CInstance* game = Showing(1);
    EXPECT_EQ(fps->GetImageNumber(), 30.0f);
    EXPECT_EQ(game->GetImageNumber(), 120.0f);
    // The sprite holds only a fixed marker for its frame count; the real count is worked out for
    // each instance.
    EXPECT_EQ(Sprite_Get(0)->m_frameCount, SPRITE_SKELETAL_FRAMES);
    // The frame builtins count in whole frames of the game speed.
    EXPECT_EQ(Number(fps, "skeleton_animation_get_frames", {Str("idle")}), 60);
    EXPECT_EQ(Number(fps, "skeleton_animation_get_duration", {Str("walk")}), 2);
    // A missing animation gives 0 and a warning, not an error that stops the game.
    EXPECT_EQ(Number(fps, "skeleton_animation_get_frames", {Str("run")}), 0);
    EXPECT_NE(console.text.find("WARNING: Could not find animation \"run\"\n"), std::string::npos);

    // image_index follows a change of the frame count, the skeleton's frame with it.
    fps->m_imageIndex = 3;
    // This read matters: it ties index 3 to a count of 30 frames before the speed changes.
    EXPECT_EQ(fps->GetImageIndex(), 3.0f);
    // Doubling the speed doubles the count from 30 to 60, so index 3 of 30 becomes 6 of 60, the
    // same moment of the animation.
    Sprite_Get(0)->m_playbackSpeed = 30;
    EXPECT_EQ(fps->GetImageIndex(), 6.0f);
    EXPECT_EQ(fps->GetImageNumber(), 60.0f);

    // Without the version-2 flag the room's speed counts.
    g_Version2 = false;
    EXPECT_EQ(game->GetImageNumber(), 2.0f * float(Run_Room->m_speed));
}

TEST_F(Skeletons, PosingMovesForwardAcrossTheLoopAndRecomputesOnlyWhatChanged)
{
    ASSERT_TRUE(LoadSprites({SkeletalSpriteEntry("spr", StandardSkeleton(), 15, 0)}));
    CInstance* instance = Showing(0);
    CSkeletonInstance* state = instance->GetSkeletonInstance();
    const CSprite* sprite = Sprite_Get(0);
    // Three rising frames let the state learn that it plays forwards. At 15 frames a second, frame
    // 29 is 29 / 15 = 1.93 seconds.
    for (float frame : {27.0f, 28.0f, 29.0f}) state->Pose({frame, 0, 0, 1, 1, 0}, nullptr, sprite);
    EXPECT_NEAR(TrackTime(instance), 29.0 / 15, 1e-5);
    EXPECT_EQ(state->m_direction, 1);
    // The walk has 30 frames, so going forwards from 29 to 1 passes 30 and lands on 31. Taken as a
    // jump back, the step would be -28 and the track would run the wrong way.
    state->Pose({1, 0, 0, 1, 1, 0}, nullptr, sprite);
    EXPECT_NEAR(TrackTime(instance), 31.0 / 15, 1e-5); // two frames on, not 28 back

    // The kit counts how often an animation is applied. The same pose again must add nothing.
    const int32_t applies = kit.kit.applies;
    state->Pose({1, 0, 0, 1, 1, 0}, nullptr, sprite);
    EXPECT_EQ(kit.kit.applies, applies);
    // Setting the frame, even to the value it already has, marks the pose as stale, so the same
    // arguments now cost one more apply.
    state->SetAnimationFrame(0, 1);
    state->Pose({1, 0, 0, 1, 1, 0}, nullptr, sprite);
    EXPECT_EQ(kit.kit.applies, applies + 1);
    // A change in the last field alone is also enough to recompute.
    state->Pose({1, 0, 0, 1, 1, 0.5f}, nullptr, sprite);
    EXPECT_EQ(kit.kit.applies, applies + 2);

    // A negative x scale mirrors the skeleton and scales the root by its size.
    state->Pose({1, 100, 50, -2, 1, 0}, nullptr, sprite);
    // The sign and the size of the x scale part ways: the skeleton takes -1 and the root bone
    // takes 2.
    const Host::ISkeleton& skeleton = *state->m_skeleton;
    EXPECT_EQ(skeleton.ScaleX(), -1);
    EXPECT_EQ(skeleton.ScaleY(), 1);
    EXPECT_EQ(skeleton.Bone(0).scaleX, 2);
    // The arm sits at (10, 5) from the root, so its x is 100 - 10 * 2 = 80 and its y is 50 + 5 =
    // 55.
    EXPECT_FLOAT_EQ(skeleton.BoneWorld(1).worldX, 100 - 20);
    EXPECT_FLOAT_EQ(skeleton.BoneWorld(1).worldY, 55);
    EXPECT_TRUE(kit.kit.YDown());
}

TEST_F(Skeletons, EmbeddedPagesGoToTheAtlasPagesInOrderTheLastRepeating)
{
    SkeletonBody body;
    body.json = "bone root - 0 0 0 0 1 1\n";
    body.atlas = "page a.png\npage b.png\npage c.png\n";
    // Two images for three atlas pages: widths 2 and 4, with the 4 used again for the third page.
    body.pages = {SkeletonPngPage(2, 2, 0xFF0000FF), SkeletonPngPage(4, 4, 0x00FF00FF)};
    SkeletonBody single = body;
    single.version = 1;
    ASSERT_TRUE(LoadSprites({SkeletalSpriteEntry("two", body), SkeletalSpriteEntry("one", single)}));
    const CSkeletonSprite& two = *Sprite_Get(0)->m_skeleton;
    ASSERT_TRUE(two.IsComplete());
    ASSERT_EQ(two.GetAtlasPageCount(), 3);
    const int32_t sizes[3] = {2, 4, 4};
    for (int32_t page = 0; page < 3; page++) {
        EXPECT_EQ(two.m_atlas->Page(page)->width, sizes[page]) << page;
        EXPECT_EQ(Texture_GetSlot(two.GetAtlasPageTexture(page))->width, sizes[page]) << page;
    }
    // A page number past the end gives the first page's texture rather than an invalid one.
    EXPECT_EQ(two.GetAtlasPageTexture(7), two.GetAtlasPageTexture(0));
    // Version 1 carries one page for every atlas page.
    const CSkeletonSprite& one = *Sprite_Get(1)->m_skeleton;
    // The body still lists two images, but the width of 2 on the third page shows that version 1
    // used only the first.
    EXPECT_EQ(one.m_atlas->Page(2)->width, 2);
    // Freeing the sprites frees the pages' textures.
    const int32_t texture = two.GetAtlasPageTexture(1);
    // The references two and one point into the sprites and must not be used after this call,
    // which is why the texture number is copied out first.
    Sprite_Init();
    EXPECT_EQ(Texture_GetSlot(texture), nullptr);
}

TEST_F(Skeletons, AnimationEventsRaiseTheEventWithItsDataAndUpdatesFollowEachPose)
{
    ASSERT_TRUE(LoadSprites({SkeletalSpriteEntry("spr", StandardSkeleton(), 30, 0)}));
    CInstance* instance = Showing(0);
    instance->m_imageIndex = 20; // 0.67 s of the 2-second walk: the event at 0.5 s fires
    // Drawing is what poses the skeleton, so the events are raised from inside this call.
    Direct_draw_self(instance);
    ASSERT_EQ(events.size(), 1u);
    const std::map<std::string, std::string> first = {
        {"name", "step"}, {"track", "0.000000"}, {"integer", "7"}, {"float", "1.500000"}, {"string", "left"}};
    std::map<std::string, std::string> got = events[0];
    // The number arrives as "7.000000"; stoi keeps the whole part so that it matches the "7"
    // expected above.
    got["integer"] = std::to_string(std::stoi(got["integer"]));
    EXPECT_EQ(got, first);
    EXPECT_EQ(updates, 1);
    // The data map lives only as long as the event: afterwards its id is reset and no map is left
    // behind.
    EXPECT_EQ(g_EventDataMapId, -1);
    EXPECT_EQ(DS_CountMaps(), 0);

    // On past 1.5 s: the second event's text is its data's default.
    instance->m_imageIndex = 50;
    // At 30 frames a second, frame 50 is 1.67 seconds. Only the event between the two draws is
    // raised; the one at 0.5 seconds is not repeated.
    Direct_draw_self(instance);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["string"], "quiet");
    // Without a current instance nothing is raised.
    instance->m_skeleton->Pose({5, 0, 0, 1, 1, 0}, nullptr, nullptr);
    EXPECT_EQ(events.size(), 2u);
    // The update event is held back as well when there is no instance to raise it on.
    EXPECT_EQ(updates, 2);
}

// Here the event handler swaps the sprite away and back while the skeleton is in the middle of its
// own pose. The old state must outlive the draw that is using it.
TEST_F(Skeletons, AnEventThatReplacesTheSkeletonLetsTheDrawFinishWithTheOldOne)
{
    datafile::Sprite flat;
    flat.name = "sprFlat";
    flat.frames = {-1};
    ASSERT_TRUE(LoadSprites({SkeletalSpriteEntry("spr", StandardSkeleton(), 30, 0), flat}));
    CInstance* instance = Showing(0);
    world->onCall = [](int code, CInstance* self, CInstance*) {
        // Reacts to the animation event alone; the update event, which also comes through this
        // callback, must not swap the sprite again.
        if (code != kEventCode) return;
        self->SetSpriteIndex(1);
        self->SetSpriteIndex(0);
    };
    // Kept for comparison only, since the object behind it may be gone after the draw.
    CSkeletonInstance* before = instance->m_skeleton;
    instance->m_imageIndex = 20;
    Direct_draw_self(instance);
    EXPECT_NE(instance->m_skeleton, nullptr);
    // A different address means the old state was still held when the new one was made.
    EXPECT_NE(instance->m_skeleton, before);
    EXPECT_FALSE(TakeDrawnVertices().empty());
}

TEST_F(Skeletons, DrawingSubmitsTheSlotsQuadsWithTheirColoursAndBlendModes)
{
    ASSERT_TRUE(LoadSprites({SkeletalSpriteEntry("spr", StandardSkeleton())}));
    CInstance* instance = Showing(0, 100, 50);
    Direct_draw_self(instance);
    std::vector<DrawnVertex> v = TakeDrawnVertices();
    ASSERT_EQ(v.size(), 12u); // body and hand, two triangles each
    // The body is 8 across and centred on the instance at (100, 50), so it runs from 96 to 104 and
    // from 46 to 54.
    EXPECT_FLOAT_EQ(v[0].x, 96);
    EXPECT_FLOAT_EQ(v[0].y, 46);
    EXPECT_FLOAT_EQ(v[2].x, 104);
    EXPECT_FLOAT_EQ(v[2].y, 54);
    EXPECT_FLOAT_EQ(v[2].u, 0.5f); // the body region is the page's left half
    EXPECT_EQ(v[0].colour, 0xFF007FFFu); // the slot's colour
    EXPECT_FLOAT_EQ(v[6].x, 108);     // the hand on the arm at (10, 5)
    // The arm puts the hand's centre at (110, 55); its first corner is 2 less each way.
    EXPECT_FLOAT_EQ(v[6].y, 53);

    // With blend modes the additive slot switches the factors and they come back after.
    instance->m_imageBlend = 0x0000FF;
    instance->m_imageAlpha = 0.5f;
    g_SkeletonBlendModes = true;
    // Saved to compare with the value after the draw.
    const uint32_t destination = g_GPUState.GetRenderState(RS_DESTBLEND);
    Direct_draw_self(instance);
    bool additive = false;
    // By the end of the draw the state is back to its old value, so the switch can be seen only in
    // the recorded list of state changes.
    for (auto [state, value] : Recording().renderStates) additive |= state == RS_DESTBLEND && value == 2;
    v = TakeDrawnVertices();
    // Switched off before the checks, because a failing ASSERT leaves the test at once and would
    // leave this global on for later tests.
    g_SkeletonBlendModes = false;
    EXPECT_TRUE(additive);
    EXPECT_EQ(g_GPUState.GetRenderState(RS_DESTBLEND), destination);
    ASSERT_FALSE(v.empty());
    // The slot's 0xFF007FFF multiplied by the blend 0x0000FF keeps only the lowest byte, and 255 *
    // 0.5 cut to a whole number gives the alpha 0x7F.
    EXPECT_EQ(v[0].colour, 0x7F0000FFu); // red only, half the alpha

    // draw_skeleton_collision outlines the bounds: the box, then the polygon.
    EXPECT_EQ(Number(nullptr, "draw_skeleton_collision",
                     {Real(0), Str("walk"), Real(0), Real(0), Real(0), Real(1), Real(1), Real(0), Real(0xFF)}),
              -1);
    // Drawn as separate lines of two vertices: 4 sides of the box and 4 of the polygon make 8 * 2
    // = 16.
    EXPECT_EQ(TakeDrawnVertices().size(), 16u);
}

TEST_F(Skeletons, BoundsSlotColoursAndTheSlotsUnderAPoint)
{
    ASSERT_TRUE(LoadSprites({SkeletalSpriteEntry("spr", StandardSkeleton())}));
    CInstance* instance = Showing(0);
    EXPECT_EQ(Number(instance, "skeleton_get_num_bounds"), 1);
    // The instance box is computed from the skeleton on request, so the four edges below may be
    // read only after this succeeds.
    ASSERT_TRUE(instance->ComputeSkeletonBox());
    EXPECT_EQ(instance->m_bboxLeft, -3);
    EXPECT_EQ(instance->m_bboxRight, 10);
    EXPECT_EQ(instance->m_bboxTop, -1);
    EXPECT_EQ(instance->m_bboxBottom, 2);

    EXPECT_EQ(Number(instance, "skeleton_slot_colour_get", {Str("body")}), double(0xFF007FFFu));
    // An unknown slot reads as opaque white with alpha 1, so the result alone does not tell a
    // missing slot from an untinted one.
    EXPECT_EQ(Number(instance, "skeleton_slot_colour_get", {Str("none")}), double(0xFFFFFFFFu));
    EXPECT_EQ(Number(instance, "skeleton_slot_alpha_get", {Str("none")}), 1);
    EXPECT_EQ(Number(instance, "skeleton_slot_colour_set", {Str("hand"), Real(0x00FF00), Real(0.25)}), 1);
    // The colour comes back with full alpha although 0.25 was just set: the slot's alpha is read
    // through its own builtin. Reading by the other spelling checks that both names reach the same
    // slot.
    EXPECT_EQ(Number(instance, "skeleton_slot_color_get", {Str("hand")}), double(0xFF00FF00u));
    EXPECT_EQ(Number(instance, "skeleton_slot_alpha_get", {Str("hand")}), 0.25);

    // One list serves the three searches. Each search replaces the contents, as the last one shows
    // by leaving it empty.
    const int32_t list = DS_CreateList();
    TestValue none = Call(instance, "skeleton_find_slot", {Real(1), Real(1), Real(list)});
    EXPECT_EQ(ScriptValue_Kind(&none), VALUE_UNDEFINED);
    // The slot that carries the hit box counts as well as the visible one, and the names come in
    // this order.
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"hit", "body"}));
    Call(instance, "skeleton_find_slot", {Real(10), Real(5), Real(list)});
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"hand"}));
    Call(instance, "skeleton_find_slot", {Real(50), Real(50), Real(list)});
    EXPECT_TRUE(Texts(list).empty());
}

TEST_F(Skeletons, BoneAndSlotDataThroughMapsAndLists)
{
    ASSERT_TRUE(LoadSprites({SkeletalSpriteEntry("spr", StandardSkeleton())}));
    CInstance* instance = Showing(0);
    const double map = DS_CreateMap();
    // Tells a missing key from an empty text, which the checks on "parent" depend on. The key
    // value is made for the lookup and must be released after it.
    auto text = [&](const char* key) {
        ScriptValue k{};
        ScriptValue_InitString(&k, key);
        const DSMapEntry* e = DS_GetMap(int32_t(map))->Find(&k);
        ScriptValue_Release(&k);
        return e ? std::string(ScriptValue_GetStringText(&e->value)) : std::string("<absent>");
    };
    EXPECT_EQ(Number(instance, "skeleton_bone_data_get", {Str("root"), Real(map)}), 1);
    EXPECT_EQ(text("parent"), "");
    EXPECT_EQ(Number(instance, "skeleton_bone_state_get", {Str("root"), Real(map)}), 1);
    // The data call had stored an empty parent for the root. The state call leaves no such key, so
    // it does not merely add to what the map held.
    EXPECT_EQ(text("parent"), "<absent>");
    EXPECT_EQ(Number(instance, "skeleton_bone_state_get", {Str("arm"), Real(map)}), 1);
    EXPECT_EQ(text("parent"), "root");
    // An unknown bone and, on the next line, an unknown map are both answered with 0.
    EXPECT_EQ(Number(instance, "skeleton_bone_data_get", {Str("hip"), Real(map)}), 0);
    EXPECT_EQ(Number(instance, "skeleton_bone_data_get", {Str("root"), Real(99)}), 0);

    // Bone data set from the map: the arm's setup x moves, for every later skeleton.
    DS_MapClearByIndex(int32_t(map));
    // Only x is in the map, so only x changes: the y of 5 checked below shows that absent keys
    // keep their old value.
    DS_MapAddReal(int32_t(map), "x", 20);
    EXPECT_EQ(Number(instance, "skeleton_bone_data_set", {Str("arm"), Real(map)}), 1);
    EXPECT_EQ(Sprite_Get(0)->m_skeleton->m_data->BoneSetup(1).x, 20);
    EXPECT_EQ(Sprite_Get(0)->m_skeleton->m_data->BoneSetup(1).y, 5);

    const int32_t list = DS_CreateList();
    // Builtins that take a sprite number need no instance, hence the null self.
    EXPECT_EQ(Number(nullptr, "skeleton_slot_data", {Real(0), Real(list)}), 1);
    ASSERT_EQ(DS_GetList(list)->GetCount(), 4);
    // Each item of the list is the number of a map describing one slot; the fourth slot has no
    // attachment and says so with "(none)".
    const int32_t empty = int32_t(DS_GetList(list)->GetItem(3)->real);
    const CDS_Map* slot = DS_GetMap(empty);
    ASSERT_NE(slot, nullptr);
    std::map<std::string, std::string> keys;
    slot->ForEach([&](DSMapEntry* e) {
        keys[ScriptValue_GetStringText(&e->key)] = ScriptValue_GetStringText(&e->value);
        return true;
    });
    EXPECT_EQ(keys, (std::map<std::string, std::string>{{"name", "empty"}, {"bone", "root"}, {"attachment", "(none)"}}));

    const int32_t names = DS_CreateList();
    // These list builtins return -1 on success too, so a failure shows only in the report and not
    // in the result.
    EXPECT_EQ(Number(nullptr, "skeleton_animation_list", {Real(0), Real(names)}), -1);
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"walk", "idle"}));
    EXPECT_EQ(Number(nullptr, "skeleton_bone_list", {Real(0), Real(names)}), -1);
    // The names are added after those already in the list: a caller who wants only the bones must
    // clear it first.
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"walk", "idle", "root", "arm"}));
    EXPECT_EQ(Number(nullptr, "skeleton_skin_list", {Real(5), Real(names)}), -1);
    EXPECT_TRUE(TakeReport("skeleton_skin_list: Sprite is not a Skeleton"));
    EXPECT_EQ(Number(nullptr, "skeleton_slot_list", {Real(0), Real(999)}), -1);
    EXPECT_TRUE(TakeReport("Data structure with index does not exist."));
}

TEST_F(Skeletons, CollisionsGoThroughTheBoundingPolygons)
{
    ASSERT_TRUE(LoadSprites({SkeletalSpriteEntry("spr", StandardSkeleton())}));
    CInstance* instance = Showing(0);
    // Called for its effect and not for the count, so that the bounds are worked out before the
    // collision tests read them.
    Number(instance, "skeleton_get_num_bounds");
    // The rectangle holds the whole polygon: only its diagonal crosses it.
    EXPECT_TRUE(instance->CollisionRectangle(-20, -20, 30, 30, true));
    EXPECT_FALSE(instance->CollisionRectangle(20, 20, 30, 30, true));
    EXPECT_TRUE(instance->CollisionPoint(9, 1, true));
    EXPECT_FALSE(instance->CollisionPoint(9, 3, true));
    EXPECT_TRUE(instance->CollisionLine(0, -10, 0, 10, true));
    EXPECT_TRUE(instance->CollisionEllipse(5, -5, 15, 5, true));
    // The ellipse is centred on (14, 6) with radius 5. The box's nearest corner, (10, 2), is 4
    // away on each axis: 16 / 25 + 16 / 25 = 1.28, which is more than 1 and so outside.
    EXPECT_FALSE(instance->CollisionEllipse(9, 1, 19, 11, true)); // the box's corner lies outside the ellipse
    // A box one pixel wide: its centre column alone is inside.
    EXPECT_TRUE(instance->CollisionEllipse(0, -1, 1, 1, true));

    // Against another skeleton's polygon and against a plain box.
    CInstance* other = Showing(0, 12, 1);
    Number(other, "skeleton_get_num_bounds");
    // The other skeleton's box starts at 12 - 3 = 9, left of this one's right edge at 10.
    EXPECT_TRUE(instance->CollisionInstance(other, true));
    // No bounds call follows the move, so the test below also checks that a collision takes the
    // new position into account by itself.
    other->SetPosition(40, 0);
    EXPECT_FALSE(instance->CollisionInstance(other, true));
}

TEST_F(Skeletons, BuiltinsWithoutAStateAndWithWrongArguments)
{
    ASSERT_TRUE(LoadSprites({SkeletalSpriteEntry("spr", StandardSkeleton())}));
    CInstance* plain = world->Create(1);
    CInstance* instance = Showing(0);
    // Without a skeleton the plain setter answers 0, but the _ext setter and the frame getter
    // answer -1; a caller cannot test them the same way.
    EXPECT_EQ(Number(plain, "skeleton_animation_set", {Str("walk")}), 0);
    EXPECT_EQ(Number(plain, "skeleton_animation_set_ext", {Str("walk"), Real(0)}), -1);
    EXPECT_EQ(Number(plain, "skeleton_animation_get_frame", {Real(0)}), -1);

    instance->m_imageIndex = 7;
    EXPECT_EQ(Number(instance, "skeleton_animation_set_ext", {Str("idle"), Real(1)}), 1);
    // Setting an animation on an extra track leaves image_index alone, while the plain setter just
    // below starts it again from 0.
    EXPECT_EQ(instance->m_imageIndex, 7);
    EXPECT_EQ(Text(instance, "skeleton_animation_get_ext", {Real(1)}), "idle");
    EXPECT_EQ(Number(instance, "skeleton_animation_set", {Str("idle")}), 1);
    EXPECT_EQ(instance->m_imageIndex, 0);
    EXPECT_EQ(Text(instance, "skeleton_animation_get"), "idle");
    // A track out of range still returns 1; only the console message tells that the call was
    // refused.
    EXPECT_EQ(Number(instance, "skeleton_animation_set_ext", {Str("idle"), Real(1e6)}), 1);
    EXPECT_NE(console.text.find("track 1000000 is outside 0 to 255"), std::string::npos);
    // The 0 is no sign of failure: the empty name on the next line shows that the track was
    // cleared.
    EXPECT_EQ(Number(instance, "skeleton_animation_clear", {Real(1)}), 0);
    EXPECT_EQ(Text(instance, "skeleton_animation_get_ext", {Real(1)}), "");

    TestValue bounds = Call(instance, "skeleton_get_bounds", {Real(5)});
    ASSERT_EQ(ScriptValue_Kind(&bounds), VALUE_ARRAY);
    // An index past the last bound gives a short array of a zero count and an empty name, not an
    // error.
    ASSERT_EQ(bounds.arr->rows[0].length, 2);
    EXPECT_EQ(bounds.arr->rows[0].items[0].real, 0);
    EXPECT_STREQ(ScriptValue_GetStringText(&bounds.arr->rows[0].items[1]), "");
    Number(instance, "skeleton_get_num_bounds");
    bounds = Call(instance, "skeleton_get_bounds", {Real(0)});
    // Count and name come first, then an x and a y for each corner: 2 + 4 * 2 = 10.
    ASSERT_EQ(bounds.arr->rows[0].length, 10);
    EXPECT_EQ(bounds.arr->rows[0].items[0].real, 4);
    EXPECT_STREQ(ScriptValue_GetStringText(&bounds.arr->rows[0].items[1]), "hitbox");
    EXPECT_NEAR(bounds.arr->rows[0].items[2].real, -3.7, 1e-6);

    EXPECT_EQ(Number(instance, "draw_skeleton_instance",
                     {Real(424242), Str(""), Str(""), Real(0), Real(0), Real(0), Real(1), Real(1), Real(0),
                      Real(0xFFFFFF), Real(1)}),
              -1);
    EXPECT_NE(console.text.find("skeleton_draw_instance: could not find specified instance 424242\n"),
              std::string::npos);
    EXPECT_EQ(Number(instance, "draw_skeleton_instance",
                     {Real(plain->m_id), Str(""), Str(""), Real(0), Real(0), Real(0), Real(1), Real(1), Real(0),
                      Real(0xFFFFFF), Real(1)}),
              -1);
    EXPECT_NE(console.text.find("specified instance " + std::to_string(plain->m_id) + " does not have skeleton data"),
              std::string::npos);
    // Emptied so that the next check can prove silence: sprite -1 fails without a word, while a
    // skeletal sprite fails with a message that names it.
    console.text.clear();
    EXPECT_EQ(Number(instance, "skeleton_attachment_create",
                     {Str("a"), Real(0), Real(-1), Real(0), Real(0), Real(1), Real(1), Real(0)}),
              -1);
    EXPECT_EQ(console.text, "");
    EXPECT_EQ(Number(instance, "skeleton_attachment_create",
                     {Str("a"), Real(0), Real(0), Real(0), Real(0), Real(1), Real(1), Real(0)}),
              -1);
    EXPECT_NE(console.text.find("ERROR: Sprite 'spr' is not valid for use as an attachment (must be a bitmap)\n"),
              std::string::npos);
}

TEST_F(Skeletons, SkinsAttachmentsFromSpriteFramesAndCopies)
{
    ASSERT_TRUE(LoadSprites({SkeletalSpriteEntry("spr", StandardSkeleton())}));
    CInstance* instance = Showing(0);
    EXPECT_EQ(Text(instance, "skeleton_skin_get"), "default");
    EXPECT_EQ(Number(instance, "skeleton_skin_set", {Str("gold")}), 1);
    EXPECT_EQ(Text(instance, "skeleton_skin_get"), "gold");
    Direct_draw_self(instance);
    // Centred on 0, a body 16 across starts at -8, where the default skin's body would start at
    // -4.
    EXPECT_FLOAT_EQ(TakeDrawnVertices()[0].x, -8); // gold's body is 16 across

    // An attachment set by name from any skin, cleared by a missing sprite.
    EXPECT_EQ(Number(instance, "skeleton_attachment_set", {Str("empty"), Str("hand")}), 1);
    EXPECT_EQ(Text(instance, "skeleton_attachment_get", {Str("empty")}), "");
    // Sprite 77 does not exist. The call still returns 1, as clearing the slot is its proper
    // result.
    EXPECT_EQ(Number(instance, "skeleton_attachment_set", {Str("hand"), Real(77)}), 1);
    EXPECT_EQ(Text(instance, "skeleton_attachment_get", {Str("hand")}), "");

    // A run-time bitmap sprite with a page entry of its own becomes an attachment.
    const int32_t bitmap = Sprite_AddEmpty();
    const std::vector<uint8_t> pixels(4 * 4 * 4, 0xFF);
    Sprite_Get(bitmap)->LoadFromPixels(pixels.data(), 4, 4, 1, false, true, false, 2, 2, true);
    EXPECT_EQ(Number(instance, "skeleton_attachment_set", {Str("empty"), Real(bitmap)}), 1);
    const std::string name = Sprite_GetName(bitmap);
    // An attachment made from a sprite number takes the sprite's name.
    EXPECT_EQ(Text(instance, "skeleton_attachment_get", {Str("empty")}), name);
    EXPECT_EQ(Number(instance, "skeleton_attachment_create_colour",
                     {Str("tint"), Real(bitmap), Real(0), Real(0), Real(0), Real(2), Real(2), Real(90), Real(0xFF),
                      Real(0.5)}),
              1);
    // Creating "tint" only registered it under that name; this call puts it on a slot.
    EXPECT_EQ(Number(instance, "skeleton_attachment_set", {Str("hand"), Str("tint")}), 1);

    // A copy keeps the animation, the skin and the attachments, made again.
    EXPECT_EQ(Number(instance, "skeleton_animation_set", {Str("idle")}), 1);
    // Starts with no instance behind it, so whatever is read from it below must have come through
    // CopyFrom.
    CSkeletonInstance copy(nullptr);
    copy.CopyFrom(*instance->m_skeleton);
    EXPECT_STREQ(copy.GetAnimationName(0), "idle");
    EXPECT_STREQ(copy.GetSkinName(), "gold");
    EXPECT_STREQ(copy.GetSlotAttachmentName("empty"), name.c_str());
    EXPECT_STREQ(copy.GetSlotAttachmentName("hand"), "tint");
    // One for the bitmap set by number and one for "tint".
    ASSERT_EQ(copy.m_createdAttachments.size(), 2u);
    // The copy owns attachments of its own, so neither state depends on how long the other lives.
    EXPECT_NE(copy.m_createdAttachments[0].get(), instance->m_skeleton->m_createdAttachments[0].get());
}

TEST_F(Skeletons, IncompleteSkeletonsAreReportedEachWithItsOwnError)
{
    // One skeleton names a bone that is not there, the other has a line that cannot be read at
    // all.
    SkeletonBody noBone = StandardSkeleton(), badLine = StandardSkeleton();
    noBone.json = "slot a missing -\n";
    badLine.json = "wing left\n";
    // The load succeeds all the same: a broken skeleton does not stop the sprites after it from
    // being read.
    ASSERT_TRUE(LoadSprites({SkeletalSpriteEntry("sprA", noBone), SkeletalSpriteEntry("sprB", badLine)}));
    const std::string bang(77, '!');
    // The whole text is compared, which proves that there are exactly two reports, in sprite
    // order, each between two lines of 77 marks above and two below.
    EXPECT_EQ(second.text, bang + "\n" + bang + "\nSpine Error Detected: sprA - unknown bone missing\n" + bang + "\n" +
                               bang + "\n" + bang + "\n" + bang +
                               "\nSpine Error Detected: sprB - cannot read the line starting wing\n" + bang + "\n" +
                               bang + "\n");
}

TEST_F(Skeletons, SkeletonFilesLoadBesideTheirAtlasAndPages)
{
    const SkeletonBody body = StandardSkeleton();
    // The skeleton and atlas share the name "hero" and are paired by it; the image has the name
    // that the atlas gives its page. The three sit in one folder below the program's own.
    WriteFile(root / "prog" / "sub" / "hero.json", body.json);
    WriteFile(root / "prog" / "sub" / "hero.atlas", body.atlas);
    const std::vector<uint8_t>& png = body.pages[0].bytes;
    WriteFile(root / "prog" / "sub" / "skin.png", std::string(png.begin(), png.end()));
    const int32_t added = Sprite_AddFromFile("sub/hero.json", 1, false, true, false, true, 0, 0);
    ASSERT_GE(added, 0);
    const CSprite* sprite = Sprite_Get(added);
    EXPECT_EQ(sprite->m_kind, SPRITE_SKELETAL);
    EXPECT_EQ(sprite->m_frameCount, SPRITE_SKELETAL_FRAMES);
    EXPECT_NE(console.text.find("First region name: body, x: 0, y: 0\n"), std::string::npos);
    EXPECT_NE(console.text.find("First page name: skin.png, size: 16, 16\n"), std::string::npos);
    EXPECT_NE(console.text.find("Default skin name: default\n"), std::string::npos);
    // Without its atlas a ".json" file is tried as an image, and is none.
    WriteFile(root / "prog" / "lone.json", body.json);
    // The file holds a valid skeleton, so the refusal comes from the missing atlas alone.
    EXPECT_EQ(Sprite_AddFromFile("lone.json", 1, false, true, false, true, 0, 0), -1);
}

// The null kit, as a build without a skeletal-animation kit runs.
class NullKitSkeletons : public ResourceRenderFixture {};

// The fixture installs no kit, so this test builds its own world, console and data file in place
// of the helpers above.
TEST_F(NullKitSkeletons, ASkeletalSpriteLoadsReportsOnceAndNeitherDrawsNorCollides)
{
    CaptureConsole second;
    OutputConsole = &second;
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objSkel")}));
    datafile::DataFile df = datafile::DataFile::Minimal();
    datafile::Sprite box;
    box.name = "sprBox";
    box.width = box.height = 16;
    box.right = box.bottom = 15;
    box.frames = {-1};
    df.sprites = {SkeletalSpriteEntry("sprBones", StandardSkeleton()), box};
    df.chunkOrder.insert(df.chunkOrder.begin() + 1, "SPRT");
    // Held in a local until the test ends, because the global file pointer keeps leading into
    // these bytes.
    const datafile::Written written = df.Write();
    GameFile_Base = written.bytes.data();
    GameFile_Size = uint32_t(written.bytes.size());
    g_Version2 = true;
    ASSERT_TRUE(Sprite_Load(GameFile_Base + written.layout.Find("SPRT")->bodyOffset,
                            uint32_t(written.layout.Find("SPRT")->size)));
    OutputConsole = &output;
    size_t reports = 0;
    // Moving on by one after each hit keeps the search from finding the same report again.
    for (size_t at = 0; (at = second.text.find("Spine Error Detected", at)) != std::string::npos; at++) reports++;
    EXPECT_EQ(reports, 1u);
    EXPECT_NE(second.text.find("Spine Error Detected: sprBones - no skeletal-animation kit in this build\n"),
              std::string::npos);
    const CSprite* sprite = Sprite_Get(0);
    EXPECT_EQ(sprite->m_kind, SPRITE_SKELETAL);
    EXPECT_EQ(sprite->m_frameCount, SPRITE_SKELETAL_FRAMES);
    // The sprite keeps its skeletal kind and marker count although its skeleton is unusable, so
    // code must ask IsComplete before relying on it.
    EXPECT_FALSE(sprite->m_skeleton->IsComplete());

    CInstance* bones = world.Create(0, 10, 10);
    bones->SetSpriteIndex(0);
    // Placed on the very same spot as the skeleton, so a collision would be found if the skeleton
    // had any shape.
    CInstance* other = world.Create(0, 10, 10);
    other->SetSpriteIndex(1);
    Direct_draw_self(bones);
    // Sends out anything still waiting in the batch; without it an empty recording would not prove
    // that nothing was drawn.
    Graphics_FlushBatch();
    EXPECT_TRUE(Recording().draws.empty());
    EXPECT_FALSE(bones->CollisionInstance(other, true));
    // Asked from both sides, since either instance may be the one that starts the test.
    EXPECT_FALSE(other->CollisionInstance(bones, false));
    EXPECT_FALSE(bones->CollisionPoint(10, 10, true));
    // With no animation to measure the frame count is 0, so code that divides by it must check
    // first.
    EXPECT_EQ(bones->GetImageNumber(), 0);
}

} // namespace skeleton_test
