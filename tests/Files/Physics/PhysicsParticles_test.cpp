// The world's particles through their builtins: groups and their slots, deletion at the
// next step, data written into buffers, particles falling onto a body and stopping at its
// surface, region deletion, and particle quads drawn with a sprite frame.
#include "Files/Buffer/Buffer.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Physics/PhysicsParticles.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Support/DataStructures.h"

#include "support/RecordedVertices.h"
#include "support/RecordingDevice.h"
#include "tests/Files/Physics/PhysicsRoom.h"

#include <cmath>
#include <cstring>

namespace {

// Shared base for the particle tests: a room at 0.1 metres per pixel, with helpers that go through
// the builtins in pixels while the checks on the particles pointer see metres.
class PhysicsParticleTest : public PhysicsTest {
public:
    // Gravity is off unless asked for, so particles stay where they are put. Call it first in a
    // test: the particles pointer is null until the room, and with it the world, has been started.
    void Start(float gravity = 0)
    {
        ASSERT_TRUE(Load({Obj("objFloor")}, 0.1f, 60, {}, gravity));
        particles = World()->m_particles;
    }
    // Returns the new particle's index, or -1 when the maximum count is reached. The index is good
    // only until a step removes particles before it. The default colour is red, which sits in the
    // low byte.
    int32_t Particle(double x, double y, int32_t category = 0, uint32_t flags = 0, uint32_t colour = 0x0000FF,
                     double alpha = 1)
    {
        return int32_t(CallReal(nullptr, "physics_particle_create",
                                {::Real(flags), ::Real(x), ::Real(y), ::Real(0), ::Real(0), ::Real(colour),
                                 ::Real(alpha), ::Real(category)}));
    }
    // The three calls depend on their order: begin fills the pending definition, box gives it a
    // shape, and end creates the particles. The result is the group's slot, or -1 when the group
    // is refused.
    int32_t BoxGroup(double x, double y, double halfWidth, double halfHeight)
    {
        Call(nullptr, "physics_particle_group_begin",
             {::Real(0), ::Real(0), ::Real(x), ::Real(y), ::Real(0), ::Real(0), ::Real(0), ::Real(0), ::Real(0xFFFFFF),
              ::Real(1), ::Real(1), ::Real(2)});
        Call(nullptr, "physics_particle_group_box", {::Real(halfWidth), ::Real(halfHeight)});
        return int32_t(CallReal(nullptr, "physics_particle_group_end"));
    }
    double Group(const char* builtin, int32_t slot) { return CallReal(nullptr, builtin, {::Real(slot)}); }

    CPhysicsParticles* particles = nullptr;
};

TEST_F(PhysicsParticleTest, ParticlesAndTheSystemsParameters)
{
    Start();
    EXPECT_EQ(Particle(10, 20), 0);
    EXPECT_EQ(Particle(30, 40, 3, 0, 0x123456, 0.5), 1);
    EXPECT_EQ(CallReal(nullptr, "physics_particle_count"), 2);
    EXPECT_FLOAT_EQ(particles->m_positions[1].x, 3);
    const PhysicsParticleColour c = particles->m_colours[1];
    // The colour's low byte is red, so 0x123456 splits into 0x56, 0x34, 0x12. Alpha 0.5 is 127.5
    // of 255 and is cut down to 127, not rounded.
    EXPECT_EQ((std::vector<int>{c.r, c.g, c.b, c.a}), (std::vector<int>{0x56, 0x34, 0x12, 127}));
    EXPECT_EQ(particles->m_categories[1], 3);

    EXPECT_EQ(CallReal(nullptr, "physics_particle_get_radius"), 10); // 1 metre
    Call(nullptr, "physics_particle_set_radius", {::Real(5)});
    EXPECT_FLOAT_EQ(particles->m_radius, 0.5f);
    Call(nullptr, "physics_particle_set_max_count", {::Real(2)});
    // Two particles exist and the maximum is now 2, so creation fails with -1 and leaves the count
    // alone.
    EXPECT_EQ(Particle(0, 0), -1);
    EXPECT_EQ(CallReal(nullptr, "physics_particle_get_max_count"), 2);
    Call(nullptr, "physics_particle_set_gravity_scale", {::Real(2)});
    EXPECT_EQ(CallReal(nullptr, "physics_particle_get_gravity_scale"), 2);

    // Picks particles by category: only particle 1 is in category 3, so particle 0 keeps its
    // flags.
    Call(nullptr, "physics_particle_set_category_flags", {::Real(3), ::Real(8)});
    EXPECT_EQ(particles->m_flags[0], 0u);
    EXPECT_EQ(particles->m_flags[1], 8u);
    Call(nullptr, "physics_particle_set_flags", {::Real(0), ::Real(16)});
    Call(nullptr, "physics_particle_set_flags", {::Real(2), ::Real(16)}); // no such particle
    EXPECT_EQ(particles->m_flags[0], 16u);

    // Deleted particles stay until the next step; the others then move down.
    Call(nullptr, "physics_particle_delete", {::Real(0)});
    EXPECT_EQ(CallReal(nullptr, "physics_particle_count"), 2);
    Frames(1);
    EXPECT_EQ(CallReal(nullptr, "physics_particle_count"), 1);
    // The survivor had index 1 and now answers at 0, recognisable by its category. An index kept
    // across a step may thus name another particle.
    EXPECT_EQ(particles->m_categories[0], 3);
}

TEST_F(PhysicsParticleTest, GroupsFillTheirShapeAndTakeTheFirstFreeSlot)
{
    Start();
    // The zero half width is deliberate: even so thin a box must yield a valid group.
    EXPECT_EQ(BoxGroup(100, 100, 0, 10), 0);
    // A half extent of 0 is 1 pixel: 0.1 by 1 metre, filled on a grid of 1.5 metres.
    EXPECT_FLOAT_EQ(particles->m_groupDef.halfExtents.x, 0.1f);
    EXPECT_FLOAT_EQ(particles->m_groupDef.halfExtents.y, 1.0f);
    EXPECT_EQ(BoxGroup(300, 300, 40, 40), 1);
    EXPECT_GT(Group("physics_particle_group_count", 1), 1);
    Call(nullptr, "physics_particle_group_delete", {::Real(0)});
    // Slot 0 was freed by the deletion and is taken again before the unused third slot, so a slot
    // number can come to name a different group.
    EXPECT_EQ(BoxGroup(500, 500, 40, 40), 0);
    EXPECT_EQ(particles->m_slots.size(), 3u); // 0 -> 1 -> 3 slots

    const int32_t count = int32_t(Group("physics_particle_group_count", 1));
    // The grid step is 15 pixels and need not be centred on the box, so the mean of the particles
    // can be off by up to half a step, 7.5 pixels. The group's own x is exactly what was given.
    EXPECT_NEAR(Group("physics_particle_group_get_centre_x", 1), 300, 8);
    EXPECT_EQ(Group("physics_particle_group_get_x", 1), 300);
    // Each particle stands for one grid cell of 1.5 by 1.5 metres, hence 2.25 units of mass at
    // density 1.
    EXPECT_FLOAT_EQ(float(Group("physics_particle_group_get_mass", 1)), count * 1.5f * 1.5f);
    EXPECT_EQ(Group("physics_particle_group_get_ang_vel", 1), 0);
    EXPECT_EQ(Group("physics_particle_group_count", 7), 0); // no such slot

    // Joining keeps the runs together; the joined slot is freed.
    const int32_t both = count + int32_t(Group("physics_particle_group_count", 0));
    Call(nullptr, "physics_particle_group_join", {::Real(0), ::Real(1)});
    EXPECT_EQ(Group("physics_particle_group_count", 0), both);
    EXPECT_EQ(particles->Group(1), nullptr);
    // A group is one unbroken run of indexes from first to first + count, so a join must bring
    // both runs together and relabel the joined particles.
    const PhysicsParticleGroup* joined = particles->Group(0);
    for (int32_t i = joined->first; i < joined->first + joined->count; i++)
        EXPECT_EQ(particles->m_groupOf[size_t(i)], 0);
}

TEST_F(PhysicsParticleTest, RadiiThatCannotStepAndGroupsTooLargeForTheirGridAreRefused)
{
    Start();
    // A refused radius is not stored: after all four the system still has its original 1 metre.
    for (double radius : {-1.0, 0.0, std::nan(""), HUGE_VAL}) {
        Call(nullptr, "physics_particle_set_radius", {::Real(radius)});
        EXPECT_TRUE(TakeReport("physics_particle_set_radius() the radius must be positive and finite")) << radius;
    }
    EXPECT_FLOAT_EQ(particles->m_radius, 1);

    // A grid of 1.8e18 cells and one without end, even with a maximum count, and one of
    // 1.8e8 cells of 0.015 pixels.
    Call(nullptr, "physics_particle_set_max_count", {::Real(5)});
    // The cell count is checked before filling, so a maximum of 5 does not rescue the group. The
    // box is 2e9 metres wide, which at 1.5 metres a step is 1.33e9 cells a side.
    EXPECT_EQ(BoxGroup(0, 0, 1e10, 1e10), -1);
    EXPECT_TRUE(TakeReport("grid cells is more than the 1048576 a group may fill"));
    // Written out because BoxGroup can only make boxes. The huge radius becomes infinite in single
    // precision, and the bound must catch that too.
    Call(nullptr, "physics_particle_group_begin",
         {::Real(0), ::Real(0), ::Real(0), ::Real(0), ::Real(0), ::Real(0), ::Real(0), ::Real(0), ::Real(0xFFFFFF),
          ::Real(1), ::Real(1), ::Real(2)});
    Call(nullptr, "physics_particle_group_circle", {::Real(1e300)});
    EXPECT_EQ(CallReal(nullptr, "physics_particle_group_end"), -1);
    EXPECT_TRUE(TakeReport("a group of inf grid cells is more than the 1048576 a group may fill"));
    Call(nullptr, "physics_particle_set_max_count", {::Real(0)});
    // 0.01 pixels is 0.001 metres, giving a step of 0.0015. A side of 20 metres then takes some
    // 13,300 cells, and 13,348 squared is the 178169104 in the message.
    Call(nullptr, "physics_particle_set_radius", {::Real(0.01)});
    EXPECT_EQ(BoxGroup(0, 0, 100, 100), -1);
    EXPECT_TRUE(TakeReport("physics_particle_group_end() a group of 178169104 grid cells"));
    EXPECT_EQ(CallReal(nullptr, "physics_particle_count"), 0);

    // Within the grid's bound a group stops at the maximum count.
    Call(nullptr, "physics_particle_set_radius", {::Real(10)});
    Call(nullptr, "physics_particle_set_max_count", {::Real(3)});
    // Slot 0 shows that the refused groups took no slot. Running into the maximum count shortens
    // the group without a report.
    EXPECT_EQ(BoxGroup(300, 300, 40, 40), 0);
    EXPECT_EQ(CallReal(nullptr, "physics_particle_count"), 3);
    EXPECT_TRUE(NoReport());
}

TEST_F(PhysicsParticleTest, PolygonGroupsTakeEightPointsAndEmptyGroupsGo)
{
    Start();
    Call(nullptr, "physics_particle_group_polygon");
    // Nine corners of a regular polygon, 40 degrees apart. The ninth is dropped, as Box2D polygons
    // hold at most eight vertices.
    for (int32_t i = 0; i < 9; i++) {
        const float a = float(i) * 2 * 3.14159265f / 9;
        Call(nullptr, "physics_particle_group_add_point", {::Real(40 * std::cos(a)), ::Real(40 * std::sin(a))});
    }
    EXPECT_EQ(particles->m_groupDef.points.size(), 8u);
    const int32_t slot = int32_t(CallReal(nullptr, "physics_particle_group_end"));
    EXPECT_GT(Group("physics_particle_group_count", slot), 0);
    // No shape: an empty group that goes at the next step.
    particles->m_groupDef.shape = PhysicsParticleGroupDef::Shape::None;
    const int32_t empty = int32_t(CallReal(nullptr, "physics_particle_group_end"));
    // An empty group still gets a slot at first; only the step frees it, and leaves the filled
    // group in its place.
    EXPECT_NE(particles->Group(empty), nullptr);
    Frames(1);
    EXPECT_EQ(particles->Group(empty), nullptr);
    EXPECT_NE(particles->Group(slot), nullptr);
}

TEST_F(PhysicsParticleTest, DataGoesIntoTheBufferWithoutMovingIt)
{
    Start();
    Particle(10, 20, 0, 0, 0x0000FF, 1);
    Particle(30, 40, 5, 1, 0x00FF00, 0.5);
    const int32_t index = Buffer_Create(64, buffer_fixed, 1);
    IBuffer* buffer = Buffer_Get(index);
    // A non-zero start shows that the data goes to the buffer's current position rather than to
    // its beginning.
    buffer->Seek(buffer_seek_start, 16);
    // 2 selects positions and 8 colours, so each particle takes 8 + 4 = 12 bytes, with its fields
    // side by side. Two particles fill bytes 16 to 39 of the 64.
    Call(nullptr, "physics_particle_get_data", {::Real(index), ::Real(2 | 8)});
    // The position is left alone, so a script that wants to append must move it itself.
    EXPECT_EQ(buffer->m_position, 16);
    // Mirrors one particle's 12 bytes for this selection; other flags would need another layout.
    struct Written {
        float x, y;
        uint32_t colour;
    } written[2];
    std::memcpy(written, buffer->m_data + 16, sizeof written);
    EXPECT_FLOAT_EQ(written[0].x, 10);
    EXPECT_FLOAT_EQ(written[0].y, 20);
    // Red is in the high half here, unlike in the colours passed to the builtins, where it is the
    // low byte.
    EXPECT_EQ(written[0].colour, 0xFFFF0000u); // a, r, g, b from high to low
    EXPECT_FLOAT_EQ(written[1].x, 30);
    EXPECT_EQ(written[1].colour, 0x7F00FF00u);

    std::memset(buffer->m_data, 0, 64);
    buffer->Seek(buffer_seek_start, 0);
    // 1 selects the flags and 16 the category, written in that order at 4 bytes each.
    Call(nullptr, "physics_particle_get_data_particle", {::Real(1), ::Real(index), ::Real(1 | 16)});
    uint32_t flags;
    int32_t category;
    std::memcpy(&flags, buffer->m_data, 4);
    std::memcpy(&category, buffer->m_data + 4, 4);
    EXPECT_EQ(flags, 1u);
    EXPECT_EQ(category, 5);
    Call(nullptr, "physics_particle_get_data_particle", {::Real(2), ::Real(index), ::Real(1)});
    EXPECT_EQ(buffer->m_data[8], 0); // no particle 2: nothing written

    Call(nullptr, "physics_particle_get_data", {::Real(index + 7), ::Real(2)});
    EXPECT_TRUE(TakeReport("Illegal Buffer Index"));
    // The fixture's TearDown frees no buffers, so the test deletes its own.
    Buffer_Delete(index);
}

TEST_F(PhysicsParticleTest, ParticlesFallAndStopOnFixtures)
{
    Start(10);
    CInstance* floor = world.Create(0, 100, 200);
    // Half height 10 around y 200 puts the floor's top at 190. Density 0 keeps it static.
    Bind(floor, Box(100, 10, 0));
    Call(nullptr, "physics_particle_set_radius", {::Real(2)});
    Particle(100, 100);
    // The wall flag holds this particle still against gravity, so it ends where it began, at 10
    // metres.
    const int32_t wall = Particle(150, 100, 0, PHYSICS_PARTICLE_WALL);
    // The drop of about 88 pixels, or 8.8 metres, takes roughly 1.3 seconds at gravity 10, so 2
    // seconds leave time to settle.
    Frames(120);
    // Pushed out to the floor's top (and its skin), standing still.
    EXPECT_NEAR(particles->m_positions[0].y / 0.1f, 190 - 2 - 0.1f, 0.05);
    EXPECT_NEAR(particles->m_velocities[0].y, 0, 1e-3);
    EXPECT_FLOAT_EQ(particles->m_positions[size_t(wall)].y, 10);
}

TEST_F(PhysicsParticleTest, RegionsDeleteTheParticlesInside)
{
    Start();
    Physics_SetAssertHandler();
    for (int32_t x = 0; x < 10; x++) Particle(x * 10, 0);
    // Radius 15 takes the particles at 0 and 10. The box below reaches from 35 to 65 and takes 40,
    // 50 and 60, leaving 20, 30, 70, 80 and 90.
    Call(nullptr, "physics_particle_delete_region_circle", {::Real(0), ::Real(0), ::Real(15)});
    Call(nullptr, "physics_particle_delete_region_box", {::Real(50), ::Real(0), ::Real(15), ::Real(5)});
    Frames(1);
    EXPECT_EQ(CallReal(nullptr, "physics_particle_count"), 5); // 0, 10, and 40, 50, 60 are gone

    const int32_t list = DS_CreateList();
    // Values are read as x, y pairs, so five of them make two points with one value left over.
    for (int64_t v : {60, -10, 100, -10, 100}) DS_ListAddInt64(list, v); // two points: no polygon
    Call(nullptr, "physics_particle_delete_region_poly", {::Real(list)});
    EXPECT_TRUE(TakeReport("3 <= count && count <= b2_maxPolygonVertices "));
    DS_ListClearByIndex(list);
    // Ten points: the first eight make a box around 70 to 90; the last two would have
    // reached 30.
    for (int64_t v : {65, -10, 100, -10, 100, 10, 65, 10, 65, 0, 65, 0, 65, 0, 65, 0, 25, -10, 25, 10})
        DS_ListAddInt64(list, v);
    Call(nullptr, "physics_particle_delete_region_poly", {::Real(list)});
    EXPECT_TRUE(NoReport());
    Frames(1);
    EXPECT_EQ(CallReal(nullptr, "physics_particle_count"), 2); // 20 and 30 are left
    Call(nullptr, "physics_particle_delete_region_poly", {::Real(list + 1)});
    EXPECT_TRUE(TakeReport("Data structure with index does not exist."));
    DS_FreeAll();
}

TEST_F(PhysicsParticleTest, WithoutAWorldEachSaysItsName)
{
    datafile::Room plain;
    // Goes to the room writer directly, because the fixture's own Load always asks for a physics
    // world.
    ASSERT_TRUE(world.Load({Obj("objThing")}, 17, {plain}));
    struct Case {
        const char* builtin;
        // The name in the report, which in the first three cases differs from the name the script
        // calls. The text is matched literally, so both must be kept.
        const char* printed;
    } cases[] = {
        {"physics_particle_get_data", "physics_particle_data()"},
        {"physics_particle_draw", "physics_particles_draw()"},
        {"physics_particle_get_radius", "physics_particle_radius()"},
        {"physics_particle_group_end", "physics_particle_group_end()"},
    };
    for (const Case& c : cases) {
        TestValue result = Call(nullptr, c.builtin, {::Real(0), ::Real(0), ::Real(0), ::Real(0)});
        EXPECT_TRUE(TakeReport(std::string(c.printed) + " The current room does not have a physics world "
                                                        "representation"))
            << c.builtin;
    }
    // -1 tells a room without a world from a world with no particles, which gives 0.
    EXPECT_EQ(CallReal(nullptr, "physics_particle_count"), -1);
}

// ---- drawing, on the recording device ----

class PhysicsParticleDrawTest : public PhysicsParticleTest {
public:
    void SetUp() override
    {
        // The base comes first, so that the error state and console capture are in place before
        // the device starts.
        PhysicsParticleTest::SetUp();
        ASSERT_TRUE(GR_D3D_Init(nullptr, 640, 480, 0));
        VertexBuilder_StartFrame();
        // Drops whatever the setup recorded, so each test sees only its own draws.
        Recording_Clear();
    }
    void TearDown() override
    {
        // Sprites, vertex formats and textures are released while the device still exists, then
        // the device is shut down and the global state reset for the next test. The base goes
        // last, mirroring SetUp.
        Sprite_Init();
        VertexFormat_FreeAll();
        Texture_FreeAll();
        Graphics_Shutdown();
        g_GraphicsState = GraphicsState();
        g_GPUState.Reset();
        Recording_Clear();
        PhysicsParticleTest::TearDown();
    }
    // A 4 x 2 sprite with its origin at (1, 1).
    int32_t Sprite()
    {
        // One opaque white frame of 4 x 2 pixels at 4 bytes each. The off-centre origin makes a
        // wrong offset visible in the corner positions.
        const int32_t index = Sprite_AddEmpty();
        std::vector<uint8_t> white(4 * 2 * 4, 0xFF);
        Sprite_Get(index)->LoadFromPixels(white.data(), 4, 2, 1, false, false, false, 1, 1, true);
        return index;
    }
    std::vector<DrawnVertex> Drawn()
    {
        // Quads wait in a batch until flushed; without this the last ones would be missing from
        // the recording. Vertices come back in draw order, but earlier draws stay until
        // Recording_Clear.
        Graphics_FlushBatch();
        std::vector<DrawnVertex> all;
        for (const RecordedDraw& d : Recording().draws)
            for (const DrawnVertex& v : VerticesOf(d)) all.push_back(v);
        return all;
    }
};

TEST_F(PhysicsParticleDrawTest, OneQuadPerMatchingParticle)
{
    Start();
    const int32_t sprite = Sprite();
    Particle(100, 50, 0, 0, 0x0000FF, 1);
    Particle(200, 50, 3, 2 | 4, 0x00FF00, 0.5); // deleted at the next step, drawn until then
    Particle(300, 50, 3, 8, 0xFF0000, 1);
    // Category 0 matches all categories. Of the flags, particle 1 shares bit 4 with the filter,
    // particle 0 passes because it has none, and particle 2 with only 8 is left out: two quads of
    // six vertices.
    Call(nullptr, "physics_particle_draw", {::Real(4), ::Real(0), ::Real(sprite), ::Real(0)});
    std::vector<DrawnVertex> v = Drawn();
    ASSERT_EQ(v.size(), 12u); // flags 0 and flags sharing bit 4
    // Top-left, top-right, bottom-right, bottom-right, bottom-left, top-left.
    EXPECT_FLOAT_EQ(v[0].x, 99);
    EXPECT_FLOAT_EQ(v[0].y, 49);
    EXPECT_FLOAT_EQ(v[2].x, 103);
    EXPECT_FLOAT_EQ(v[2].y, 51);
    EXPECT_EQ(v[0].colour, 0xFF0000FFu); // red in the low byte
    EXPECT_EQ(v[6].colour, 0x7F00FF00u);

    Recording_Clear();
    // 0xFF shares a bit with both 6 and 8, so here the category alone decides, and it shuts out
    // particle 0.
    Call(nullptr, "physics_particle_draw", {::Real(0xFF), ::Real(3), ::Real(sprite), ::Real(0)});
    EXPECT_EQ(Drawn().size(), 12u); // the two of category 3

    Recording_Clear();
    Call(nullptr, "physics_particle_draw_ext", {::Real(0xFF), ::Real(3), ::Real(sprite), ::Real(0), ::Real(2),
                                                ::Real(1), ::Real(90), ::Real(0x808080), ::Real(1)});
    v = Drawn();
    ASSERT_EQ(v.size(), 12u);
    // The given colour and alpha replace the particle's own, which was half-transparent green.
    EXPECT_EQ(v[0].colour, 0xFF808080u);
    // The top-left offset (-2, -1) turned by 90 degrees counter-clockwise on screen.
    EXPECT_NEAR(v[0].x, 200 - 1, 1e-4);
    EXPECT_NEAR(v[0].y, 50 + 2, 1e-4);

    Recording_Clear();
    // An index with no sprite draws nothing and raises no report.
    Call(nullptr, "physics_particle_draw", {::Real(4), ::Real(0), ::Real(sprite + 5), ::Real(0)});
    EXPECT_TRUE(Drawn().empty());
    EXPECT_TRUE(NoReport());
}

} // namespace
