// A shop visit in the well, played with keys: the player walks up to the shop in a side
// room, talks, buys, leaves, and the run controller hands out the item.
#include "game/player/PlayerFixture.h"

namespace shop_visit_test {

using namespace game;

constexpr double kFloorTop = 30016;
constexpr double kShopX = 360, kPlayerX = 343;
constexpr uint8_t kKeyA = 'A';

class ShopVisitTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // A quiet side room of our own, far below what the builder has laid, under a still view.
        for (int32_t object : {objBuilder, Spawner, camMain, subparentEnemy}) WITH(object) instance_destroy();
        instance_create(kShopX + 40, kFloorTop - 60, TestObjects::Get().camera);
        for (double px = 320; px < 480; px += 16) instance_create(px, kFloorTop, TestObjects::Get().wall);
        PlacePlayer(kPlayerX, kFloorTop - 8, 0, 0, true);
        global.playerHp = 2;
        global.playerHpMax = 4;
        global.currency = 5000;
        global.area = 1;
        global.hardMode = 0;
        global.playStyle = 0;
        global.pugMember = 0;
        global.criminal = 0;
        global.death = 0;
        // The view settles on the still camera before the shop, which leaves a view far above.
        Step(2);
    }

    // A global as the harness reads it by name.
    double Read(const std::string& name) const
    {
        const TestValue value = harness->Global(name);
        return value.kind == VALUE_REAL ? value.real : -12345;
    }

    // A key pressed and let go, as a player taps it.
    void Tap(uint8_t key)
    {
        harness->KeyDown(key);
        Step(2);
        harness->KeyUp(key);
        Step();
    }
};

TEST_F(ShopVisitTest, EnterBuyAndLeave)
{
    const Value shop = instance_create(kShopX, kFloorTop - 8, Shop);
    Step(3);
    ASSERT_EQ(Read("pTimeStop"), 1) << "the side room stops time";
    ASSERT_EQ(Read("interactable"), 1) << "standing at the shop";
    const double price = RealOf(of.itemPrice(shop)[1]);
    ASSERT_EQ(RealOf(of.saleUg(shop)(1, 0)), 100) << "RICE BALL at 2 HP";

    Tap(vk_space);
    EXPECT_EQ(RealOf(of.speaking(shop)), 1);
    EXPECT_EQ(Read("noControl"), 1);
    EXPECT_EQ(Read("currency"), 5000) << "the greeting buys nothing";

    Tap(vk_space);
    EXPECT_EQ(Read("currency"), 5000 - price);
    EXPECT_EQ(Read("playerHp"), 3) << "the controller hands out the rice ball";
    EXPECT_EQ(RealOf(of.saleUg(shop)(1, 1)), 0);

    Tap(kKeyA);
    EXPECT_EQ(RealOf(of.cursorAt(shop)), 0);
    Tap(vk_space);
    EXPECT_EQ(RealOf(of.speaking(shop)), 0);
    EXPECT_EQ(Read("noControl"), 0) << "the player moves again";
    EXPECT_EQ(Read("currency"), 5000 - price);
    ExpectNoError();
}

TEST_F(ShopVisitTest, AShopFarOutOfTheWellsViewGoesAndStopsItsRadio)
{
    const double viewTop = RealOf(__view_get(1, 0));
    for (double offset : {-330.0, 3010.0}) {
        const Value shop = instance_create(kShopX, viewTop + offset, Shop);
        const Value radio = of.radio(shop);
        Step();
        EXPECT_FALSE(bool(instance_exists(shop))) << offset;
        EXPECT_FALSE(bool(audio_is_playing(radio)));
        EXPECT_EQ(RealOf(instance_number(shopKeeper)), offset < 0 ? 1 : 2) << "the fittings stay";
    }
}

} // namespace
