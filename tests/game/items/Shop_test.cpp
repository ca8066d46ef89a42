// The shop: its stock and prices, the radio, the talk and the buy menu run through the
// shop's own Step, the panel's drawing, the lock-out, and the keeper's lines and sounds.
#include "game/items/ItemsFixture.h"

#include "game/ScriptWatch.h"

#include <set>

// Element 0 of each entry is the sound id; Sounds() below reads nothing else. The list grows until
// a test clears it.
extern std::vector<std::vector<double>> g_soundPlayOLCalls;
// These lists keep the drawn texts in drawing order, one list per colour, so a test can tell a
// black price from a red one.
extern std::vector<WatchedText> g_scrDrawBorderTextBlackTexts, g_scrDrawBorderTextRedTexts;

namespace shop_test {

using namespace game;

// Item ids start at 100, so id minus 100 indexes a price list: 105 reads entry 5.
constexpr double kRiceBall = 100, kBattery = 101, kCurry = 105;

// The presses of one step.
struct Input {
    // The defaults let a caller name only the keys that are pressed, as in {.left = true}.
    bool confirm = false, left = false, right = false, cancel = false;
};

// Most tests here drive a single shop by its own events through ShopStep and Perform, without a
// frame of the whole room. Step() is called where other instances, the audio tick or the real key
// input must take part.
class ShopTest : public ItemsTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, so the values below stand over whatever it has set.
        ItemsTest::SetUp();
        global.hardMode = 0;
        global.playStyle = 0;
        global.pugMember = 0;
        global.criminal = 0;
        global.noBgm = 0;
        // The panel's text position is worked out from this height; the 284 in the panel test must
        // change with it.
        global.g_cameraHeight = 284;
        Keys({});
        g_soundPlayOLCalls.clear();
    }

    // Writes all four presses, so one left out is released and nothing carries over from the step
    // before. It also forces interactable to 1. A test that wants 0 must set it after this call
    // and then use Perform, because ShopStep would call Keys again.
    static void Keys(const Input& in)
    {
        global.dUp = in.confirm;
        global.dLeftPressed = in.left;
        global.dRightPressed = in.right;
        global.padCancel = in.cancel;
        global.interactable = 1;
    }

    // The shop's own Step with these presses, as the frame's Step pass runs it.
    void ShopStep(const Value& shop, const Input& in = {})
    {
        Keys(in);
        Perform(shop, ev_step, ev_step_normal);
    }
    // Runs one event of one instance by making it the current self. Self goes back to the
    // fixture's caller afterwards; otherwise the test's next calls would run in the shop's name.
    void Perform(const Value& id, double event, double number)
    {
        kit::g_Self = Instance_FindById(id.Int());
        CallNamed("event_perform", {event, number});
        kit::g_Self = caller;
    }

    // A shop at (40, 200) with the player standing at its origin, its menu open on slot 1.
    Value OpenShop()
    {
        const Value shop = instance_create(40, 200, Shop);
        Player(40, 200);
        ShopStep(shop, {.confirm = true});
        // Drops the greeting's sound, so that a test counts only what its own presses cause.
        g_soundPlayOLCalls.clear();
        return shop;
    }

    // Slots run from 1 to 3. In saleUg column 0 is the item id and column 1 the stock, which a
    // purchase takes from 1 to 0.
    static double Item(const Value& shop, int slot) { return RealOf(of.saleUg(shop)(slot, 0)); }
    static double Stock(const Value& shop, int slot) { return RealOf(of.saleUg(shop)(slot, 1)); }
    static double Price(const Value& shop, int slot) { return RealOf(of.itemPrice(shop)[slot]); }
    static Value Keeper(const Value& shop) { return of.keeper(shop); }
    static std::string Line(const Value& shop) { return TextOf(of.text(of.myRisingText(shop))); }
    // The shop's sounds (the keeper's voice and the menu's), in order.
    static std::vector<double> Sounds()
    {
        std::vector<double> sounds;
        // Ids outside 94 to 109 are skipped, so sounds from other objects do not disturb the exact
        // lists the tests compare.
        for (const auto& call : g_soundPlayOLCalls)
            if (call[0] >= 94 && call[0] <= 109) sounds.push_back(call[0]);
        return sounds;
    }
    static void Clear()
    {
        // The fittings are listed beside the shop because they are instances of their own. Left
        // standing, they would pile up in the loops that build shop after shop.
        for (int32_t object : {Shop, shopTable, shopCase, shopKeeper, objObtainableUg, objInvisWall, fxRisingText,
                               objPlayer_n})
            WITH(object) instance_destroy();
        // Radios are stopped as well, since a test asks by sound id whether one plays and an older
        // shop's radio would answer.
        audio_stop_all();
    }
};

TEST_F(ShopTest, SlotsHoldThreeDifferentItemsAndSlotOneIsRiceBallAtLowHealth)
{
    // Indexed by id minus 100: item 102 costs 500. These hold with the area and the settings the
    // fixture leaves.
    const double basePrice[] = {300, 150, 500, 250, 400, 1000};
    for (double hp : {3, 2}) {
        global.playerHp = hp;
        std::set<double> slotOne;
        // The stock is drawn at random, so ten shops are made for each health. At 3 HP both
        // possible items must turn up in slot 1 among the ten.
        for (int n = 0; n < 10; n++) {
            const Value shop = instance_create(40, 200, Shop);
            const double a = Item(shop, 1), b = Item(shop, 2), c = Item(shop, 3);
            slotOne.insert(a);
            EXPECT_TRUE(a == kRiceBall || a == kBattery) << a;
            EXPECT_TRUE(b >= 100 && b <= 103) << b;
            EXPECT_TRUE(c >= 102 && c <= 105) << c;
            // The ranges overlap, 100 to 101, 100 to 103 and 102 to 105, so the range checks alone
            // would let a duplicate through.
            EXPECT_TRUE(a != b && b != c && a != c) << a << " " << b << " " << c;
            for (int slot = 1; slot <= 3; slot++) {
                EXPECT_EQ(Price(shop, slot), basePrice[int(Item(shop, slot)) - 100]);
                EXPECT_EQ(Stock(shop, slot), 1);
            }
            Clear();
        }
        const std::set<double> expected = hp <= 2 ? std::set<double>{kRiceBall} : std::set<double>{kRiceBall, kBattery};
        EXPECT_EQ(slotOne, expected);
    }
    ExpectNoError();
}

TEST_F(ShopTest, TheCasesStand19ApartOverTheCounterEachWithItsSlotsItem)
{
    const Value shop = instance_create(40, 200, Shop);
    // Positions are fixed offsets from the shop's origin at 40: the keeper stands 18 to the right,
    // the message 20.
    EXPECT_EQ(RealOf(of.x(Keeper(shop))), 58);
    EXPECT_EQ(RealOf(of.msgx(shop)), 60);
    for (int slot = 1; slot <= 3; slot++) {
        const Value glass = of.glassCase(shop)[slot];
        const Value item = of.casedItem(shop)[slot];
        // Slot 2 is the middle one at 104, which puts slot 1 at 85 and slot 3 at 123.
        EXPECT_EQ(RealOf(of.x(glass)), 104 + 19 * (slot - 2));
        EXPECT_EQ(RealOf(of.y(glass)), 191);
        EXPECT_EQ(RealOf(of.storedItem(glass)), 1);
        EXPECT_EQ(RealOf(of.x(item)), RealOf(of.x(glass)));
        EXPECT_EQ(RealOf(of.y(item)), 192);
        EXPECT_EQ(RealOf(of.whichUg(item)), Item(shop, slot));
    }
    EXPECT_EQ(Number(shopTable), 1);
    EXPECT_EQ(Number(objInvisWall), 1);
}

// Each reduction is a tenth of the price the one before left.
TEST_F(ShopTest, PricesFollowAreaModeStyleAndCard)
{
    // Rows in one area and mode isolate a factor. The card takes 2800 to 2520, and style 4 takes
    // that to 1764, seven tenths of it. For the Battery style 4 gives 105 out of 150; a tenth less
    // is 94.5, and the price expected is 95.
    const struct {
        double area, hard, style, member, item, slot, price;
    } cases[] = {
        {3, 1, 0, 0, kCurry, 3, 2800},  {3, 1, 0, 1, kCurry, 3, 2520},  {3, 1, 4, 1, kCurry, 3, 1764},
        {1, 0, 4, 0, kBattery, 1, 105}, {1, 0, 4, 1, kBattery, 1, 95},  {2, 0, 0, 0, kBattery, 1, 350},
    };
    for (const auto& c : cases) {
        global.area = c.area;
        global.hardMode = c.hard;
        global.playStyle = c.style;
        global.pugMember = c.member;
        bool found = false;
        // The wanted item cannot be ordered, so shops are made until the slot happens to hold it,
        // 80 at most. A Battery in slot 1 also needs playerHp above 2, since at 2 that slot holds
        // only the Rice Ball.
        for (int n = 0; n < 80 && !found; n++) {
            const Value shop = instance_create(40, 200, Shop);
            if (Item(shop, c.slot) == c.item) {
                EXPECT_EQ(Price(shop, c.slot), c.price) << c.area << " " << c.hard << " " << c.style << " " << c.member;
                found = true;
            }
            Clear();
        }
        // Without this a row whose item never came up would pass with no price compared.
        EXPECT_TRUE(found) << c.item;
    }
}

TEST_F(ShopTest, TheRadioIsMutedAtCreationAndFollowsThePlayerInTheSideRoom)
{
    for (double area : {1, 3, 5}) {
        global.area = area;
        const Value shop = instance_create(40, 200, Shop);
        const Value radio = of.radio(shop);
        // In area 5 there is no radio and the handle is -1, so the playing and gain checks are
        // left to the other areas.
        if (area == 5) {
            EXPECT_EQ(RealOf(radio), -1);
        } else {
            EXPECT_TRUE(bool(audio_is_playing(radio)));
            EXPECT_TRUE(bool(audio_is_playing(area == 3 ? 201 : 192)));
            EXPECT_FALSE(bool(audio_is_playing(area == 3 ? 192 : 201)));
            // Muted means playing at gain 0, not stopped; later steps only have to raise the gain.
            EXPECT_NEAR(RealOf(audio_sound_get_gain(radio)), 0, 1e-6) << area;
        }
        Clear();
    }
    global.area = 1;
    const Value shop = instance_create(40, 200, Shop);
    const Value radio = of.radio(shop);
    // All rows run on one shop and build on each other, so their order matters. The fourth stands
    // 800 below the shop and is audible only because the third came within 100 of it. The sixth
    // shows that turning the music back on needs no second approach.
    const struct {
        double timeStop, plx, ply, noBgm, viewX;
        double gain;
    } steps[] = {
        {0, 40, 150, 0, 0, 0},     // outside the side room
        {1, 40, 400, 0, 0, 0},     // in it, 200 away
        {1, 40, 300, 0, 0, 1},     // within 160: audible, the shop in view
        {1, 40, 1000, 0, 200, 0.3}, // once audible it stays so; out of view
        {1, 40, 1000, 1, 0, 0},    // music off
        {1, 40, 1000, 0, 0, 1},
        {0, 40, 1000, 0, 0, 0},    // left the side room: silent at once
    };
    for (const auto& s : steps) {
        global.pTimeStop = s.timeStop;
        global.plx = s.plx;
        global.ply = s.ply;
        global.noBgm = s.noBgm;
        // With the view's left edge at 200, the shop at x 40 lies outside it, which lowers the
        // gain to 0.3.
        CallNamed("camera_set_view_pos", {CallNamed("view_get_camera", {0}), s.viewX, 0});
        ShopStep(shop);
        // Past the 100 ms fade, then the frame's audio tick ends it.
        harness->Clock().now += 200000;
        Step();
        EXPECT_NEAR(RealOf(audio_sound_get_gain(radio)), s.gain, 1e-6) << s.ply << " " << s.viewX;
    }
    ExpectNoError();
}

TEST_F(ShopTest, ATalkStartsOnlyOnAConfirmWhileTouchingAndNeverBuys)
{
    const Value shop = instance_create(40, 200, Shop);
    global.currency = 5000;
    const struct {
        double px;
        // The starting row must stay last, since it leaves the shop speaking. The first row has
        // interactable set but the player 80 away, so the flag alone must not open a talk.
        bool interactable, confirm, starts;
    } cases[] = {{120, true, true, false}, {40, false, true, false}, {40, true, false, false}, {40, true, true, true}};
    for (const auto& c : cases) {
        const Value player = Player(c.px, 200);
        g_soundPlayOLCalls.clear();
        Keys({.confirm = c.confirm});
        // Set after Keys, which has just written 1; Perform is called directly to keep it.
        global.interactable = c.interactable;
        Perform(shop, ev_step, ev_step_normal);
        EXPECT_EQ(RealOf(of.speaking(shop)), c.starts ? 1 : 0) << c.px << c.interactable << c.confirm;
        if (c.starts) {
            EXPECT_EQ(RealOf(of.image_xscale(player)), 1) << "facing the keeper";
        }
        // Each row places its own player, so the last one must go first.
        instance_destroy(player);
    }
    EXPECT_EQ(RealOf(of.active(shop)), 1);
    EXPECT_EQ(RealOf(global.noControl), 1);
    EXPECT_EQ(RealOf(of.cursorAt(shop)), 1);
    // Were the press still set, the same confirm could go on to buy slot 1, where the cursor
    // already stands.
    EXPECT_EQ(RealOf(global.dUp), 0) << "the greeting press is used up";
    EXPECT_EQ(RealOf(global.currency), 5000);
    const std::set<std::string> greetings = {"WELCOME!", "TAKE A LOOK.", "EVERYTHING MUST GO."};
    EXPECT_TRUE(greetings.count(Line(shop))) << Line(shop);
    const std::set<double> greetingSounds = {101, 95, 96};
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_TRUE(greetingSounds.count(Sounds()[0]));
}

TEST_F(ShopTest, TheCursorWrapsBetweenTheLeavePositionAndSlotThree)
{
    const Value shop = OpenShop();
    const struct {
        bool right;
        double at;
    } moves[] = {{true, 2}, {true, 3}, {true, 0}, {true, 1}, {false, 0}, {false, 3}, {false, 2}};
    // The positions form a ring of four, 0 to 3, with 0 for leaving. From slot 1 the rights give
    // 2, 3, 0, 1 and the lefts 0, 3, 2.
    for (const auto& m : moves) {
        ShopStep(shop, {.left = !m.right, .right = m.right});
        EXPECT_EQ(RealOf(of.cursorAt(shop)), m.at);
        EXPECT_EQ(RealOf(of.wfxx(shop)), m.right ? 6 : -6);
    }
    // The parentheses matter: this is seven times 109, one sound per move, while braces would make
    // a list of 7 and 109.
    EXPECT_EQ(Sounds(), std::vector<double>(7, 109));
}

TEST_F(ShopTest, BuyingWithTheExactPriceLeavesNoGemsAndEmptiesTheCase)
{
    const Value shop = OpenShop();
    const double item = Item(shop, 1);
    // One gem short, the closest refusal there is; the slot's stock and the gems must both stay as
    // they were.
    global.currency = Price(shop, 1) - 1;
    ShopStep(shop, {.confirm = true});
    EXPECT_EQ(Line(shop), "NOT ENOUGH GEMS.");
    EXPECT_EQ(Sounds(), std::vector<double>{100});
    EXPECT_EQ(RealOf(of.confused(Keeper(shop))), 1);
    EXPECT_EQ(RealOf(global.currency), Price(shop, 1) - 1);
    EXPECT_EQ(Stock(shop, 1), 1);
    EXPECT_EQ(Owned(item), 0);

    // The refusal leaves the menu open on slot 1, so the next confirm tries the same item again.
    g_soundPlayOLCalls.clear();
    global.currency = Price(shop, 1);
    ShopStep(shop, {.confirm = true});
    EXPECT_EQ(RealOf(global.currency), 0);
    EXPECT_EQ(Stock(shop, 1), 0);
    // Read before the next Step(), because the frame hands queued items out and lowers this count
    // again.
    EXPECT_EQ(Owned(item), 1);
    EXPECT_EQ(RealOf(of.storedItem(of.glassCase(shop)[1])), 0);
    // ShopStep runs the shop's event alone; the item in the case is checked only after a whole
    // frame.
    Step();
    EXPECT_FALSE(Exists(of.casedItem(shop)[1]));
    EXPECT_EQ(RealOf(of.thankful(Keeper(shop))), 1);
    EXPECT_EQ(Line(shop), "THANK YOU!");
    EXPECT_EQ(Sounds(), (std::vector<double>{104, 105}));

    // A sold slot costs nothing and gets one of three puzzled lines.
    g_soundPlayOLCalls.clear();
    // More than the slot's price, so a refusal can only come from the empty stock.
    global.currency = 5000;
    ShopStep(shop, {.confirm = true});
    EXPECT_EQ(RealOf(global.currency), 5000);
    const std::set<std::string> puzzled = {"?", "WHAT?", "SOMETHING ELSE?"};
    EXPECT_TRUE(puzzled.count(Line(shop))) << Line(shop);
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_TRUE((std::set<double>{98, 102, 97}).count(Sounds()[0]));
    EXPECT_EQ(RealOf(of.confused(Keeper(shop))), 1);
}

TEST_F(ShopTest, LeavingSaysGoodbyeOnlyAfterAPurchaseAndACancelWithAConfirmIsDropped)
{
    const Value shop = OpenShop();
    global.currency = 0;
    // With no gems the confirm cannot buy, so the menu stays open and there is still no purchase
    // to say goodbye for.
    ShopStep(shop, {.confirm = true, .cancel = true});
    EXPECT_EQ(RealOf(of.speaking(shop)), 1) << "the cancel of a confirming step is dropped";

    global.currency = Price(shop, 1);
    ShopStep(shop, {.confirm = true});
    g_soundPlayOLCalls.clear();
    ShopStep(shop, {.cancel = true});
    EXPECT_EQ(Sounds(), std::vector<double>{99});
    const std::set<std::string> byes = {"COME AGAIN!", "GOOD LUCK DOWN THERE.", "SEE YOU."};
    EXPECT_TRUE(byes.count(Line(shop))) << Line(shop);
    EXPECT_EQ(RealOf(of.goodbye(Keeper(shop))), 1);
    // One sum checks that the talk, the menu and the input lock are all off.
    EXPECT_EQ(RealOf(of.speaking(shop)) + RealOf(of.active(shop)) + RealOf(global.noControl), 0);

    // A later visit without buying, left from position 0.
    ShopStep(shop, {.confirm = true});
    g_soundPlayOLCalls.clear();
    ShopStep(shop, {.left = true});
    ShopStep(shop, {.confirm = true});
    // One cursor sound and one closing sound, with no goodbye: the purchase of the earlier visit
    // no longer counts.
    EXPECT_EQ(Sounds(), (std::vector<double>{109, 108}));
    EXPECT_EQ(RealOf(of.speaking(shop)), 0);
}

TEST_F(ShopTest, ThePanelShowsTheSlotAndDrawsThePriceRedExactlyBelowIt)
{
    const Value shop = OpenShop();
    const std::string priceText = std::to_string(int(Price(shop, 2))) + " G";
    ShopStep(shop, {.right = true});
    // The value is both the gems missing and the switch between the two expectations: 1 short
    // draws red, 0 short draws black.
    for (double below : {1, 0}) {
        global.currency = Price(shop, 2) - below;
        // The lists would otherwise still hold the texts of the draw before.
        g_scrDrawBorderTextBlackTexts.clear();
        g_scrDrawBorderTextRedTexts.clear();
        Perform(shop, ev_draw, 0);
        std::vector<std::string> black, red;
        for (const auto& t : g_scrDrawBorderTextBlackTexts) black.push_back(t.text);
        for (const auto& t : g_scrDrawBorderTextRedTexts) red.push_back(t.text);
        const std::string name = TextOf(of.localItemName(shop)[2]), desc = TextOf(of.localItemDesc(shop)[2]);
        if (below) {
            EXPECT_EQ(black, (std::vector<std::string>{name, desc}));
            ASSERT_EQ(red, std::vector<std::string>{priceText});
            // 142 - 85 + 54 puts the price at y 111.
            EXPECT_EQ(g_scrDrawBorderTextRedTexts[0].y, 284 / 2 - 85 + 54);
        } else {
            EXPECT_EQ(black, (std::vector<std::string>{name, priceText, desc}));
            EXPECT_TRUE(red.empty());
        }
    }
    // Two lefts go from slot 2 over slot 1 to position 0, where a single text replaces name, price
    // and description.
    ShopStep(shop, {.left = true});
    ShopStep(shop, {.left = true});
    g_scrDrawBorderTextBlackTexts.clear();
    Perform(shop, ev_draw, 0);
    ASSERT_EQ(g_scrDrawBorderTextBlackTexts.size(), 1u);
    EXPECT_EQ(g_scrDrawBorderTextBlackTexts[0].text, "BACK");
    ExpectNoError();
}

// The lock-out closes the talk too, or the player's input would stay off for good.
TEST_F(ShopTest, ACriminalClosesTheOpenMenuSilentlyAndNoTalkStartsAgain)
{
    const Value shop = OpenShop();
    global.criminal = 1;
    // No key is pressed, so the closing comes from the flag alone.
    ShopStep(shop);
    EXPECT_EQ(RealOf(of.active(shop)) + RealOf(of.speaking(shop)) + RealOf(global.noControl), 0);
    EXPECT_EQ(RealOf(of.mask_index(shop)), 582);
    EXPECT_TRUE(Sounds().empty());
    ShopStep(shop, {.confirm = true});
    EXPECT_EQ(RealOf(of.speaking(shop)), 0);
}

// Each shop runs its own menu only: in a frame's Step pass one press moves one cursor,
// with one sound, however many shops the room holds.
TEST_F(ShopTest, TwoShopsTakeOnePressOnce)
{
    const Value open = OpenShop();
    const Value idle = instance_create(40, 600, Shop);
    // A real key through the harness, not Keys(), so both shops see it in the same frame. It is
    // held for two frames and must still move the cursor once.
    harness->KeyDown('D');
    Step(2);
    harness->KeyUp('D');
    Step();
    EXPECT_EQ(RealOf(of.cursorAt(open)), 2);
    // The idle shop keeps the slot it was created with.
    EXPECT_EQ(RealOf(of.cursorAt(idle)), 1);
    EXPECT_EQ(Sounds(), std::vector<double>{109});
}

TEST_F(ShopTest, AShopFarBelowTheViewStaysOutsideTheWell)
{
    const Value shop = instance_create(40, 4000, Shop);
    // One frame is enough: in the shop visit tests a shop that goes for being out of view is gone
    // after one Step.
    Step();
    EXPECT_TRUE(Exists(shop));
}

} // namespace
