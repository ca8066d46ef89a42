// The family parents: their defaults as a child inherits them, and the enemy parent's
// grid snap, wrap, one-step stomp and death in a time field.
#include "game/terrain/TerrainFixture.h"

namespace {

using namespace game;

// A camera at the room's left, as every room with time fields has one (its x keeps the
// fields undrawn).
class ParentsTest : public TerrainFixture {
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        instance_create(0, 0, camMain);
    }
    // Reads a variable by its name as text, which lets the defaults stand in a table. A variable
    // that is not a real number gives -12345, a value no row expects, so it fails the comparison
    // instead of passing for 0.
    double Read(int32_t id, const char* name) const
    {
        const TestValue v = harness->InstanceVariable(id, name);
        return v.kind == VALUE_REAL ? v.real : -12345;
    }
};

TEST_F(ParentsTest, ChildrenStartWithTheirFamilysDefaults)
{
    // Made off the grid on purpose: the enemy snaps to the nearest multiples of 16, so 37 becomes
    // 32 and 57 becomes 64.
    const int32_t enemy = int32_t(RealOf(instance_create(37, 57, TestObjects::Get().enemy)));
    const int32_t wall = int32_t(RealOf(instance_create(0, 0, subparentShootableWall)));
    const int32_t thing = int32_t(RealOf(instance_create(0, 0, parentShootableThing)));
    const int32_t bullet = int32_t(RealOf(instance_create(0, 0, parentPBullet)));
    const int32_t sign = int32_t(RealOf(instance_create(0, 0, parentInteractable)));
    const int32_t field = int32_t(RealOf(instance_create(0, 0, parentTimeField)));
    const struct {
        int32_t id;
        const char* name;
        double value;
    } cases[] = {
        {enemy, "x", 32},        {enemy, "y", 64},           {enemy, "ehp", 1},          {enemy, "money", 1},
        {enemy, "alive", 1},     {enemy, "timefieldImmune", 0}, {enemy, "active", 0},    {enemy, "stomped", 0},
        {wall, "wallHp", 5},     {wall, "hit", 0},           {thing, "objHp", 1},        {thing, "hitEffect", 0},
        {bullet, "hitWallFx", 101}, {bullet, "bdmg", 0},     {bullet, "hitMemCount", 0}, {sign, "interactOk", 1},
        {sign, "speaking", 0},   {field, "radiusMin", 24},   {field, "radiusMax", 26},
    };
    // No step has run yet, so these are the values set on creation.
    for (const auto& c : cases) EXPECT_EQ(Read(c.id, c.name), c.value) << c.name;
    // Both lists start with -1 in their first element.
    EXPECT_EQ(ElementOf(of.hitMem(bullet), 0), -1);
    EXPECT_EQ(ElementOf(of.choice(sign), 0), -1);
    // The radius is drawn between radiusMin and radiusMax, with the upper end left out.
    EXPECT_GE(Read(field, "radius"), 24);
    EXPECT_LT(Read(field, "radius"), 26);
    const Value platform = instance_create(0, 0, parentThinwall);
    EXPECT_EQ(TextOf(of.material(platform)), "thin");
}

TEST_F(ParentsTest, TheWellWrapsAnEnemysExactPosition)
{
    global.wrapMode = 1;
    const struct {
        // Past 320 the position is set to 160, and below 160 to 320, dropping the fraction: 320.5
        // gives 160, not 160.5. The edges themselves stay. So does 320.000005, since GML treats
        // reals closer than 0.00001 as equal.
        double xx, after;
    } cases[] = {{320, 320}, {320.5, 160}, {159.5, 320}, {160, 160}, {320.000005, 320.000005}, {240, 240}};
    for (const auto& c : cases) {
        const Value enemy = instance_create(48, 48, TestObjects::Get().enemy);
        // Set after creation, which would snap the enemy to the grid.
        of.xx(enemy) = c.xx;
        Step();
        EXPECT_EQ(RealOf(of.xx(enemy)), c.after) << c.xx;
        instance_destroy(enemy);
    }
    global.wrapMode = 0;
    const Value enemy = instance_create(48, 48, TestObjects::Get().enemy);
    of.xx(enemy) = 400;
    Step();
    EXPECT_EQ(RealOf(of.xx(enemy)), 400) << "no wrap outside a wrapping level";
}

TEST_F(ParentsTest, AStompLastsOneStepAndATimeFieldKillsUnlessImmune)
{
    // It stands away from both fields, so only the stomp flag is tested on it.
    const Value stomped = instance_create(16, 16, TestObjects::Get().enemy);
    of.stomped(stomped) = 1;
    const Value doomed = instance_create(64, 96, TestObjects::Get().enemy);
    const Value immune = instance_create(112, 96, TestObjects::Get().enemy);
    // Immunity has to be set before the step in which the field touches the enemy.
    of.timefieldImmune(immune) = 1;
    instance_create(64, 96, TestObjects::Get().timeField);
    instance_create(112, 96, TestObjects::Get().timeField);
    Step();
    EXPECT_EQ(RealOf(of.stomped(stomped)), 0);
    // The field takes the hit points to 0, and the instance can still be read after that step.
    EXPECT_EQ(RealOf(of.ehp(doomed)), 0);
    EXPECT_EQ(RealOf(of.ehp(immune)), 1);
    ExpectNoError();
}

TEST_F(ParentsTest, ATimeFieldsRingFlickersOnlyWhileTimeRuns)
{
    const Value field = instance_create(80, 80, TestObjects::Get().timeField);
    global.pTimeStop = 1;
    // The radius drawn on creation must survive three stopped steps unchanged; a single running
    // step then replaces it with another from the same range.
    const double held = RealOf(of.radius(field));
    Step(3);
    EXPECT_EQ(RealOf(of.radius(field)), held);
    global.pTimeStop = 0;
    Step();
    EXPECT_NE(RealOf(of.radius(field)), held);
    EXPECT_GE(RealOf(of.radius(field)), 24);
    EXPECT_LT(RealOf(of.radius(field)), 26);
}

} // namespace
