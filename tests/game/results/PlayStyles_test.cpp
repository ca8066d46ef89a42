// The play styles: their texts and preview sprites, the start values each gives, and the
// player's sprites of each.
#include "game/GameFixture.h"

namespace play_styles_test {

using namespace game;

class PlayStylesTest : public GameFixture {};

TEST_F(PlayStylesTest, StyleUpdateGivesEachStyleItsStartValues)
{
    const struct {
        double style, hp;
    } styles[] = {{0, 4}, {1, 4}, {2, 6}, {3, 4}, {4, 4}};
    for (const auto& s : styles) {
        SCOPED_TRACE(s.style);
        // Apart from the gun level, each start value differs from the one expected, so a style
        // that skipped a field would show. Health is filled to the style's maximum, 6 for style 2
        // and 4 for the others.
        global.playerHp = 1;
        global.ammo = 2;
        global.stammo = 3;
        global.pGunType = 5;
        global.pGunLevel = 1;
        styleUpdate(s.style);
        EXPECT_EQ(RealOf(self.selectedNum), s.style);
        EXPECT_EQ(RealOf(global.playerHpMax), s.hp);
        EXPECT_EQ(RealOf(global.playerHp), s.hp);
        EXPECT_EQ(RealOf(global.ammo), 8);
        EXPECT_EQ(RealOf(global.stammo), 8);
        EXPECT_EQ(RealOf(global.pGunType), 0);
        EXPECT_EQ(RealOf(global.pGunLevel), 1) << "kept";
        EXPECT_EQ(TextOf(global.pBulName), TextOf(global.bStatName[0])) << "the gun's statistics worked out again";
    }
    // Above the range, below it and between two styles: the number is still stored in selectedNum,
    // but no start values are given, so the health stays at 1.
    for (const double other : {5.0, -1.0, 2.5}) {
        global.playerHp = 1;
        styleUpdate(other);
        EXPECT_EQ(RealOf(self.selectedNum), other);
        EXPECT_EQ(RealOf(global.playerHp), 1) << other;
    }
}

TEST_F(PlayStylesTest, StyleSetGivesThePlayerTheSpritesOfTheSavedStyle)
{
    const struct {
        double style, idle, run, air;
    } styles[] = {{0, 31, 27, 37}, {1, 33, 25, 38}, {2, 34, 26, 40}, {3, 35, 28, 28}, {4, 32, 29, 42}};
    for (const auto& s : styles) {
        SCOPED_TRACE(s.style);
        // Both animation speeds are put back for each style because style 2 overwrites them;
        // otherwise style 3 would begin with 0.25 and 0.2 and fail its expected 0.3 and 0.1.
        self.imgsprun = 0.3;
        self.imgspstand = 0.1;
        global.playStyle = s.style;
        styleSet();
        EXPECT_EQ(RealOf(self.spriteIdle), s.idle);
        EXPECT_EQ(RealOf(self.spriteRun), s.run);
        EXPECT_EQ(RealOf(self.spriteAir), s.air);
        EXPECT_EQ(RealOf(self.spriteSpin), 1);
        EXPECT_EQ(RealOf(self.spriteShoot), 3);
        EXPECT_EQ(RealOf(self.spriteYay), 10);
        EXPECT_EQ(RealOf(self.imgsprun), s.style == 2 ? 0.25 : 0.3);
        EXPECT_EQ(RealOf(self.imgspstand), s.style == 2 ? 0.2 : 0.1);
    }
    self.spriteIdle = -1;
    global.playStyle = 7;
    styleSet();
    EXPECT_EQ(RealOf(self.spriteIdle), -1) << "an unknown style changes nothing";
}

TEST_F(PlayStylesTest, StyleInitFillsTheNamesDescriptionsAndPreviews)
{
    styleInit();
    const char* names[] = {"STANDARD", "STYLE 2", "STYLE 3", "STYLE 4", "STYLE 5"};
    // The previews are the run sprites that styleSet gives the same styles, in the same order, so
    // the two lists have to change together.
    const double previews[] = {27, 25, 26, 28, 29};
    for (int32_t s = 0; s < 5; s++) {
        EXPECT_EQ(TextOf(self.styleName[s]), names[s]);
        // The language key is the prefix with the style number added, "styleDesc2" for style 2.
        EXPECT_EQ(TextOf(self.styleDesc[s]), TextOf(langString(Value("styleDesc") + string(s))));
        EXPECT_EQ(RealOf(self.styleRun[s]), previews[s]);
    }
    // The loop only compares the description with langString's own answer, so one literal text is
    // checked as well.
    EXPECT_EQ(TextOf(self.styleDesc[2]), "6 HP#one upgrade choice less");
}

} // namespace
