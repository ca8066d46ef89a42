// The upgrade table as the game's start builds it, in English and with Japanese texts.
#include "game/GameFixture.h"

namespace {

using namespace game;

class UpgradesTest : public GameFixture {};

TEST_F(UpgradesTest, TheTableAndTheFlags)
{
    EXPECT_EQ(RealOf(global.ugCount), 22);
    EXPECT_EQ(RealOf(global.ugHave), 0);
    EXPECT_EQ(TextOf(global.ug(11, 0)), "KNIFE AND FORK");
    EXPECT_EQ(RealOf(global.ug(11, 2)), 510);
    EXPECT_EQ(TextOf(global.ug(11, 3)), "consume some#dead bodies to#gain health");
    EXPECT_EQ(RealOf(global.ug(2, 4)), 0) << "the dumbbell is never offered";
    EXPECT_EQ(RealOf(global.ug(105, 5)), 1000);
    for (int32_t id : {0, 22, 100, 105}) EXPECT_EQ(RealOf(global.ug(id, 1)), 0) << id;
    EXPECT_EQ(RealOf(global.pugKnifefork), 0);
    EXPECT_EQ(RealOf(global.pugJet), 0);

    global.pugKnifefork = 1;
    global.ug(101, 1) = 3;
    global.languageJp = 1;
    scrUpgrades();
    EXPECT_EQ(RealOf(global.pugKnifefork), 0);
    EXPECT_EQ(RealOf(global.ug(101, 1)), 0) << "every run starts with nothing owned";
    EXPECT_EQ(TextOf(global.ug(11, 0)), "ナイフとフォーク");
    EXPECT_EQ(TextOf(global.ug(22, 3)), "でんちぎれの ときに つかえる#ジェットパック");
    EXPECT_EQ(TextOf(global.ug(104, 0)), "エナジードリンク");
    EXPECT_EQ(TextOf(global.ug(104, 6)), "エナジードリンク");
}

} // namespace
