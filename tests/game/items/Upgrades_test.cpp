// The upgrade table as the game's start builds it, in English and with Japanese texts;
// the gain of upgrades and items, within and beyond their maximum; the flags' reset.
#include "game/items/ItemsFixture.h"

namespace {

using namespace game;

class UpgradesTest : public GameFixture {};

TEST_F(UpgradesTest, TheTableAndTheFlags)
{
    // This is the highest upgrade id, not the number of them: ids run from 0 to 22, and the shop
    // items from 100 to 105.
    EXPECT_EQ(RealOf(global.ugCount), 22);
    EXPECT_EQ(RealOf(global.ugHave), 0);
    EXPECT_EQ(TextOf(global.ug(11, 0)), "KNIFE AND FORK");
    EXPECT_EQ(RealOf(global.ug(11, 2)), 510);
    EXPECT_EQ(TextOf(global.ug(11, 3)), "consume some#dead bodies to#gain health");
    // Column 4 is the maximum. The random pickup takes only ids owned below it, and nothing is
    // below 0.
    EXPECT_EQ(RealOf(global.ug(2, 4)), 0) << "the dumbbell is never offered";
    // Column 5 is the base price, the same 1000 that the shop test expects for item 105.
    EXPECT_EQ(RealOf(global.ug(105, 5)), 1000);
    for (int32_t id : {0, 22, 100, 105}) EXPECT_EQ(RealOf(global.ug(id, 1)), 0) << id;
    EXPECT_EQ(RealOf(global.pugKnifefork), 0);
    EXPECT_EQ(RealOf(global.pugJet), 0);

    // The flag and the count are made dirty first, so the checks below prove that the rebuild
    // clears them. The language must be set before the call, because the texts are chosen while
    // the table is built.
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

class UpgradeGainTest : public ItemsTest {};

TEST_F(UpgradeGainTest, AFirstGainIsCountedFlaggedAndListedASecondPays100)
{
    scrGainUg(0);
    scrGainUg(15);
    EXPECT_EQ(Owned(0), 1);
    EXPECT_EQ(RealOf(global.pugExplodingKnees), 1);
    EXPECT_EQ(RealOf(global.pugDecoy), 1);
    EXPECT_EQ(RealOf(global.ugHave), 2);
    // The list starts at 1: entry n holds the id gained as number n. Id 0 is a real upgrade here,
    // not an empty entry.
    EXPECT_EQ(ElementOf(global.ugOrder, 1), 0);
    EXPECT_EQ(ElementOf(global.ugOrder, 2), 15);
    EXPECT_EQ(RealOf(global.currency), 0);

    // At its maximum of 1 the upgrade is neither counted nor listed again; it turns into 100 gems.
    scrGainUg(0);
    EXPECT_EQ(Owned(0), 1);
    EXPECT_EQ(RealOf(global.pugExplodingKnees), 1);
    EXPECT_EQ(RealOf(global.ugHave), 2);
    EXPECT_EQ(RealOf(global.currency), 100);
}

// Each flagged upgrade raises its own flag and no other.
TEST_F(UpgradeGainTest, EachUpgradeRaisesItsFlag)
{
    // The ids left out are covered elsewhere: 0 and 15 in the test above, and 2, 6, 13, 19 and 21,
    // which act at once, in the next one.
    const struct {
        int32_t id;
        kit::GlobalScope::Member flag;
    } cases[] = {{1, global.pugEngineer},  {3, global.pugRip},         {4, global.pugGemPowered},
                 {5, global.pugChainReaction}, {7, global.pugCandle},  {8, global.pugLeak},
                 {9, global.pugDrone},     {10, global.pugAttractor},  {11, global.pugKnifefork},
                 {12, global.pugLasersight}, {14, global.pugMember},   {16, global.pugGemPop},
                 {17, global.pugTime},     {18, global.pugRocket},     {20, global.pugLessResist},
                 {22, global.pugJet}};
    for (const auto& c : cases) {
        scrGainUg(c.id);
        EXPECT_EQ(RealOf(c.flag), 1) << c.id;
    }
    EXPECT_EQ(RealOf(global.ugHave), std::size(cases));
    // A gain that pays would show here, so each row was taken as a first gain.
    EXPECT_EQ(RealOf(global.currency), 0);
    // Clears the flags only. Ownership, the count and the order list stay, and entry 16 is still
    // 22, the last of the sixteen rows.
    scrPugReset();
    for (const auto& c : cases) EXPECT_EQ(RealOf(c.flag), 0) << c.id;
    EXPECT_EQ(RealOf(global.ugHave), std::size(cases)) << "the display keeps the icons";
    EXPECT_EQ(Owned(22), 1);
    EXPECT_EQ(ElementOf(global.ugOrder, 16), 22);
}

TEST_F(UpgradeGainTest, TheGainsThatActBeyondTheirMaximum)
{
    // Each row starts from 3 of 4 HP, 8 ammo and 5 stammo. APPLE's heal of 4 fills the one missing
    // point and leaves 3 pieces. SUPER CHARGE brings ammo to 12 and lifts stammo to the same 12,
    // not to 9.
    const struct {
        int32_t id;
        double hp, heartPiece, ammo, stammo, currency, gameGem, owned;
    } cases[] = {
        {13, 4, 3, 8, 5, 0, 0, 1},      // APPLE heals 4: one to the maximum, three pieces
        {6, 4, 0, 8, 5, 0, 0, 1},       // YOUTH heals 1
        {19, 3, 0, 12, 12, 100, 0, 0},  // SUPER CHARGE: a maximum of 0 pays, and charges 4
        {21, 3, 0, 8, 5, 500, 400, 0},  // SUDDEN FORTUNE
        {2, 3, 0, 8, 5, 100, 0, 0},     // DUMBBELL only pays
    };
    for (const auto& c : cases) {
        for (bool atMaximum : {false, true}) {
            global.playerHp = 3;
            global.playerHpMax = 4;
            global.heartPiece = 0;
            // High enough that the three pieces stay pieces and do not fill the counter.
            global.heartPieceMax = 100;
            global.ammo = 8;
            global.stammo = 5;
            global.currency = 0;
            global.gameGem = 0;
            // For a maximum of 0 both branches write 0, so the two passes are alike and the 100
            // gems already stand in the currency column.
            if (atMaximum) global.ug(c.id, 1) = global.ug(c.id, 4);
            else global.ug(c.id, 1) = 0;
            scrGainUg(c.id);
            // The extra 100 is due only where a gain below the maximum is possible, which the
            // owned column marks: APPLE ends at 100 gems in the second pass, SUDDEN FORTUNE at 500
            // in both.
            const double paid = atMaximum && c.owned > 0 ? 100 : 0;
            EXPECT_EQ(RealOf(global.playerHp), c.hp) << c.id << " " << atMaximum;
            EXPECT_EQ(RealOf(global.heartPiece), c.heartPiece) << c.id;
            EXPECT_EQ(RealOf(global.ammo), c.ammo) << c.id;
            EXPECT_EQ(RealOf(global.stammo), c.stammo) << c.id;
            EXPECT_EQ(RealOf(global.currency), c.currency + paid) << c.id << " " << atMaximum;
            EXPECT_EQ(RealOf(global.gameGem), c.gameGem) << c.id;
        }
    }
    EXPECT_EQ(RealOf(global.pugGravsuit), 0);
    // The count is not reset between rows, so it sums up all ten gains.
    EXPECT_EQ(RealOf(global.ugHave), 2) << "APPLE and YOUTH below their maximum";
}

TEST_F(UpgradeGainTest, ShopItemsQueueAndAreHandedOutOnePerBeginStep)
{
    scrGainUg(101);
    scrGainUg(101);
    EXPECT_EQ(Owned(101), 2);
    EXPECT_EQ(RealOf(global.ugHave), 0) << "items are not listed";
    // A gain only raises the owned count; the ammo waits for the next frame.
    EXPECT_EQ(RealOf(global.ammo), 8);
    Step();
    EXPECT_EQ(RealOf(global.ammo), 9);
    EXPECT_EQ(RealOf(global.stammo), 9);
    // Two queued Batteries need two frames, each adding one ammo and taking one from the count.
    Step();
    EXPECT_EQ(RealOf(global.ammo), 10);
    EXPECT_EQ(Owned(101), 0);

    // 100 is the item's maximum. No Step runs before the checks, as handing one out would lower
    // the count to 99.
    global.ug(100, 1) = 100;
    scrGainUg(100);
    EXPECT_EQ(Owned(100), 100);
    EXPECT_EQ(RealOf(global.currency), 100) << "a full queue pays instead";
    ExpectNoError();
}

} // namespace
