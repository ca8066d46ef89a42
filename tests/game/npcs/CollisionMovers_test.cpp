// The collision movers on writer-made walls: an 8 x 8 mover against 16 x 16 walls and
// platforms, each case in its own part of the room.
#include "game/GameFixture.h"

namespace {

using namespace game;

struct Block {
    int32_t x, y;
    bool platform = false;
};

struct Move {
    double xx, yy, xsp, ysp;
};

struct Outcome {
    double xx, yy, xcollision, ycollision;
};

class CollisionMoversTest : public SharedScriptsFixture {
protected:
    // The blocks at (ox, oy) + their place, and a mover about to make the move from there.
    void Layout(const std::vector<Block>& blocks, const Move& m)
    {
        const TestObjects& t = TestObjects::Get();
        for (const Block& b : blocks) instance_create(ox_ + b.x, oy_ + b.y, b.platform ? t.platform : t.wall);
        kit::g_Self = Instance_FindById(instance_create(ox_, oy_, t.mover).Int());
        self.xx = ox_ + m.xx;
        self.yy = oy_ + m.yy;
        self.xsp = m.xsp;
        self.ysp = m.ysp;
    }
    Outcome Result() const
    {
        return {RealOf(self.xx) - ox_, RealOf(self.yy) - oy_, RealOf(self.xcollision), RealOf(self.ycollision)};
    }
    // Each layout far from the last.
    void NextPlace() { oy_ += 1000; }

    double ox_ = 1000, oy_ = 1000;
};

void ExpectOutcome(const Outcome& got, const Outcome& want, const char* what)
{
    EXPECT_NEAR(got.xx, want.xx, 1e-9) << what;
    EXPECT_NEAR(got.yy, want.yy, 1e-9) << what;
    EXPECT_EQ(got.xcollision, want.xcollision) << what;
    EXPECT_EQ(got.ycollision, want.ycollision) << what;
}

// The mover covers [xx, xx + 7], a wall [x, x + 15], on each axis.
TEST_F(CollisionMoversTest, StopsFlushOnTheBlockedAxes)
{
    struct Case {
        const char* what;
        std::vector<Block> blocks;
        Move move;
        Outcome want;
    };
    const Case cases[] = {
        {"a free step moves nothing", {{40, 40}}, {0.4, 0.25, 3, 2}, {0.4, 0.25, 0, 0}},
        {"blocked in x only: flush, y keeps its fraction", {{12, -4}}, {0.3, 0.25, 5, 0}, {4, 0.25, 1, 0}},
        {"blocked in y only: flush, x keeps its fraction", {{-4, 10}}, {0.4, 0.3, 0, 5}, {0.4, 2, 0, 1}},
        {"blocked to the left", {{-20, -4}}, {0, 0, -7, 0}, {-4, 0, -1, 0}},
        {"blocked upwards", {{-4, -20}}, {0, 0, 0, -6}, {0, -4, 0, -1}},
        {"diagonally only: the last free diagonal pixel, x first", {{9, 9}}, {0, 0, 3, 3}, {2, 1, 1, 1}},
        {"flush contact: stays", {{8, -4}}, {0, 0, 2, 0}, {0, 0, 1, 0}},
        {"less than a pixel: rounded, still blocked", {{8, -4}}, {-0.3, 0.25, 0.25, 0}, {0, 0.25, 1, 0}},
        {"a half rounds to even before the walk", {{6, -4}}, {-1.5, 0, 0.25, 0}, {-2, 0, 1, 0}},
        {"no speed inside a wall: rounded, not blocked", {{-4, -4}}, {0.25, 0, 0, 0}, {0, 0, 0, 0}},
        {"both axes at once", {{12, -4}, {-4, 10}}, {0, 0, 5, 5}, {4, 2, 1, 1}},
    };
    for (const Case& c : cases) {
        Layout(c.blocks, c.move);
        EXPECT_EQ(RealOf(scrCheckCollisionWith(parentWall)), 0) << c.what;
        ExpectOutcome(Result(), c.want, c.what);
        NextPlace();
    }
}

TEST_F(CollisionMoversTest, LeavesItsWorkOnTheCaller)
{
    Layout({{12, -4}}, {0.3, 0.25, 5, 0});
    scrCheckCollisionWith(parentWall);
    EXPECT_EQ(RealOf(self.checkTarget), parentWall);
    EXPECT_EQ(RealOf(self.workaroundx), ox_ + 5);
    EXPECT_EQ(RealOf(self.workaroundy), oy_);
    EXPECT_EQ(RealOf(self.whileLimit), 5);
    EXPECT_EQ(RealOf(self.moveAmount), 4);
    EXPECT_EQ(RealOf(self.xsp), 5) << "the speed is the caller's to change";

    NextPlace();
    Layout({{9, 9}}, {0, 0, 3, 3});
    scrCheckCollisionWith(parentWall);
    EXPECT_EQ(RealOf(self.xmoveAmount), 2);
    EXPECT_EQ(RealOf(self.ymoveAmount), 1);
    EXPECT_EQ(RealOf(self.whileLimit), 3);
}

TEST_F(CollisionMoversTest, PlatformsLandOnlyFromAbove)
{
    // Falling onto a platform: flush on top, ycollision 1, which grounds the player.
    Layout({{-4, 10, true}}, {0, 0, 0, 5});
    scrPlayerPlatformCollision(parentThinwall);
    ExpectOutcome(Result(), {0, 2, 0, 1}, "from above");

    // Rising into one from below reports -1: only the exact position is snapped.
    NextPlace();
    Layout({{-4, -20, true}}, {0, 0.25, 0, -6});
    scrPlayerPlatformCollision(parentThinwall);
    ExpectOutcome(Result(), {0, -4, 0, -1}, "from below");
}

TEST_F(CollisionMoversTest, PlatformCornerWalkStopsAtWallsToo)
{
    // A platform met only diagonally, a wall one pixel into the walk.
    const std::vector<Block> blocks = {{9, 9, true}, {8, 1}};
    Layout(blocks, {0, 0, 3, 3});
    scrCheckCollisionWith(parentThinwall);
    ExpectOutcome(Result(), {2, 1, 1, 1}, "the plain mover sees the platform only");

    NextPlace();
    Layout(blocks, {0, 0, 3, 3});
    scrPlayerPlatformCollision(parentThinwall);
    ExpectOutcome(Result(), {0, 0, 1, 1}, "the player's mover stops at the wall");
}

TEST_F(CollisionMoversTest, OlderFormWalksTheCornerVertically)
{
    Layout({{9, 9}}, {0, 0, 3, 3});
    script101(parentWall);
    ExpectOutcome(Result(), {0, 0, 0, 1}, "the vertical walk reaches the speed and is undone");

    NextPlace();
    Layout({{12, -4}}, {0.3, 0.25, 5, 0});
    script101(parentWall);
    ExpectOutcome(Result(), {4, 0.25, 1, 0}, "its axis passes are the mover's");
}

} // namespace
