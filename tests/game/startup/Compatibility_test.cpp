// The compatibility scripts on the stand-in: the initialisers and the depth table that the
// global scripts built at start, instance creation at the table's depths, the legacy
// blend mode, and the legacy kill action inside a real Step event.
#include "game/GameFixture.h"

#include "Files/Code/Code.h"

#include <cstring>

namespace compatibility_test {

using namespace game;

class CompatibilityTest : public GameFixture {};

TEST_F(CompatibilityTest, InitialisersRanAtGameStart)
{
    for (const Value& parts : {Value(global.__part_type), Value(global.__part_emit)}) {
        ASSERT_EQ(RealOf(array_length_1d(parts)), 16);
        for (int32_t i = 0; i < 16; i++) EXPECT_EQ(ElementOf(parts, i), -1) << i;
    }
    EXPECT_EQ(RealOf(global.__part_syst), -1);
    EXPECT_EQ(RealOf(global.__argument_relative), 0);
    EXPECT_EQ(RealOf(CallNamed("layer_is_draw_depth_forced", {})), 1);
    EXPECT_EQ(RealOf(CallNamed("layer_get_forced_depth", {})), 0);
    // The run's start sets the options' drawing colour after the global scripts.
    CallNamed("draw_set_colour", {0xFFFFFF});
    EXPECT_EQ(RealOf(__init_global()), 0);
    EXPECT_EQ(RealOf(CallNamed("draw_get_colour", {})), 0);
    EXPECT_EQ(RealOf(__init_view()), 0);
}

TEST_F(CompatibilityTest, DepthTableBuiltAtGameStart)
{
    EXPECT_EQ(RealOf(array_length_1d(global.__objectNames)), 342);
    EXPECT_EQ(RealOf(array_length_1d(global.__objectDepths)), 342);
    // One past the highest object index a name resolved to: tiletest, 341.
    EXPECT_EQ(RealOf(array_length_1d(global.__objectID2Depth)), 342);
    Value names = global.__objectNames;
    EXPECT_EQ(TextOf(names[37]), "debugPrint");

    const struct {
        double object, depth;
    } cases[] = {{-1, 0},       {342, 0},          {2, -300000}, {0, -50000}, {37, -100000000},
                 {2.9, -300000}, {333, 1000000},    {100000, 0}};
    for (const auto& c : cases) EXPECT_EQ(RealOf(object_get_depth(c.object)), c.depth) << c.object;
}

// The table is the global's as scripts left it: read in place, it must follow a
// replacement and refuse what is no array; and the read claims a table whose owner let it
// go for the global, as a read by name does, so the global's writes reach a value sharing it.
TEST_F(CompatibilityTest, DepthTableReadAsTheGlobalHoldsIt)
{
    Value fresh = NewArray();
    fresh[0] = 5;
    fresh[1] = "deep";
    global.__objectID2Depth = fresh;
    Value kept = fresh;
    fresh = 0;
    EXPECT_EQ(RealOf(object_get_depth(0)), 5);
    EXPECT_EQ(TextOf(object_get_depth(1)), "deep");
    EXPECT_EQ(RealOf(object_get_depth(2)), 0) << "past the replacement's end";
    global.__objectID2Depth[0] = 9;
    EXPECT_EQ(ElementOf(kept, 0), 9) << "the read made the global the table's owner";

    global.__objectID2Depth = 12;
    EXPECT_EQ(RealOf(object_get_depth(0)), 0) << "no array, no depth";
}

TEST_F(CompatibilityTest, InstanceCreateStartsAtTheObjectsDepth)
{
    const struct {
        int32_t object;
        double depth;
    } cases[] = {{objPlayer_n, -50000}, {objXboxLive, 0}, {wellBg, 1000000}};
    for (const auto& c : cases) {
        const Value id = instance_create(16, 32, c.object);
        CInstance* made = Instance_FindById(int32_t(RealOf(id)));
        ASSERT_NE(made, nullptr) << c.object;
        EXPECT_EQ(made->m_objectIndex, c.object);
        EXPECT_EQ(made->m_depth, c.depth) << c.object;
        EXPECT_EQ(made->m_x, 16);
        EXPECT_EQ(made->m_y, 32);
    }
    EXPECT_EQ(RealOf(instance_create(0, 0, 5000)), -1) << "no such object";
}

TEST_F(CompatibilityTest, BlendModeByItsLegacyName)
{
    EXPECT_EQ(RealOf(draw_set_blend_mode(3)), 0);
    EXPECT_EQ(RealOf(CallNamed("gpu_get_blendmode", {})), 3);
    draw_set_blend_mode(0);
    EXPECT_EQ(RealOf(CallNamed("gpu_get_blendmode", {})), 0);
}

// The controller's Step event replaced by one that kills its instance and goes on.
int g_stepsAfterKill = 0;
bool g_presentAfterKill = false;
void KillThenGoOn(CInstance* self, CInstance* other)
{
    kit::EventFrame frame("test_Step", self, other);
    action_kill_object();
    g_stepsAfterKill++;
    g_presentAfterKill = Instance_FindById(self->m_id) != nullptr;
}
std::vector<CompiledFunction> g_functions;
void KillingProvider(CompiledCodeLink* link)
{
    Game_FillLink(link);
    g_functions.assign(link->functions, link->functions + link->functionCount);
    for (CompiledFunction& f : g_functions)
        if (std::strcmp(f.name, "lum_Object_objControlerN_Step_0") == 0) f.function = KillThenGoOn;
    link->functions = g_functions.data();
}

class KillActionTest : public GameFixture {
protected:
    void SetUp() override { StartGame(KillingProvider); }
};

TEST_F(KillActionTest, TheEventRunsOnAndTheInstanceIsGoneAfterThePass)
{
    EXPECT_EQ(g_stepsAfterKill, 1) << "the first frame's Step ran on after the kill";
    EXPECT_TRUE(g_presentAfterKill) << "the instance stays until the pass ends";
    EXPECT_TRUE(harness->Instances("objControlerN").empty());
}

} // namespace
