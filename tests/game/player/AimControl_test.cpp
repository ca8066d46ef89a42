// The aim of the gun-boots step by step: turning, returning, crossing straight down,
// both directions held, and the gun's limit.
#include "game/player/PlayerFixture.h"

#include <sstream>
#include <string>

namespace {

using namespace game;

class AimControlTest : public PlayerFixture {
protected:
    // The angles after each of `steps` aim steps with the directions held, from `from`.
    static std::string Angles(double from, bool left, bool right, int steps)
    {
        self.aimAngle = from;
        global.dLeft = left;
        global.dRight = right;
        std::ostringstream seen;
        for (int n = 0; n < steps; n++) {
            scrAimControl();
            // A limit of 0 leaves a signed zero: both zeros are straight down.
            seen << RealOf(self.aimAngle) + 0.0 << (n + 1 < steps ? " " : "");
        }
        return seen.str();
    }
};

TEST_F(AimControlTest, TheNoppyTurnsReturnsAndCrossesBackFaster)
{
    bStatUpdate(6, 0);
    const struct {
        double from;
        bool left, right;
        int steps;
        const char* angles;
    } cases[] = {
        {0, false, true, 8, "4 8 12 16 20 24 25 25"},
        {25, false, false, 12, "23 21 19 17 15 13 11 9 7 5 3 0"},
        {25, true, false, 9, "19 13 7 1 -3 -7 -11 -15 -19"},
        {-25, false, true, 3, "-19 -13 -7"},
        {10, true, true, 4, "8 6 4 4"},
        {-10, true, true, 6, "-8 -6 -4 -2 0 0"},
        {0, true, true, 2, "0 0"},
        {1.5, false, false, 1, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Angles(c.from, c.left, c.right, c.steps), c.angles) << c.from << " " << c.left << c.right;
    ExpectNoError();
}

TEST_F(AimControlTest, EveryOtherGunKeepsTheAimStraightDown)
{
    bStatUpdate(6, 1);
    EXPECT_EQ(Angles(0, false, true, 7), "4 8 12 16 20 24 25");
    // A new gun brings the aim back at the next aim step.
    for (int32_t type : {0, 1, 2, 3, 4, 5}) {
        bStatUpdate(type, 0);
        EXPECT_EQ(Angles(25, false, true, 2), "0 0") << type;
        EXPECT_EQ(Angles(-25, true, false, 1), "0") << type;
    }
}

} // namespace
