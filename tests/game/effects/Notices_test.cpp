// The rising notices, the damage numbers and the combo-break number: their rise, blink
// and end on the step, where they ask for their text (the text scripts are watched), and
// the red notice's pixels on the GL ES device frame by frame.
#include "EffectsFixture.h"
#include "Files/Graphics/Surface.h"
#include "Platform/MemoryManager.h"
#include "game/ScriptWatch.h"

#include <cmath>
#include <cstring>

WATCH_GAME_TEXT_SCRIPT(scrDrawBorderText)
WATCH_GAME_TEXT_SCRIPT(scrDrawBorderTextBlack)
WATCH_GAME_TEXT_SCRIPT(scrDrawBorderTextRed)
WATCH_GAME_TEXT_SCRIPT(scrDrawBorderTextJp)
WATCH_GAME_TEXT_SCRIPT(scrGemmyText)
WATCH_GAME_TEXT_SCRIPT(scrDrawTextOutlineRed)

namespace {

using namespace game;

class NoticesTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        for (auto* texts : {&g_scrDrawBorderTextTexts, &g_scrDrawBorderTextBlackTexts, &g_scrDrawBorderTextRedTexts,
                            &g_scrDrawBorderTextJpTexts, &g_scrGemmyTextTexts, &g_scrDrawTextOutlineRedTexts})
            texts->clear();
    }
    static void MoveView(double left, double top)
    {
        CallNamed("camera_set_view_pos", {CallNamed("view_get_camera", {0}), left, top});
    }
    static int32_t HAlign() { return int32_t(RealOf(CallNamed("draw_get_halign", {}))); }
};

TEST_F(NoticesTest, NoticesRiseSlowingDownBlinkAndGoOnTheirSteps)
{
    const struct {
        const char* name;
        int32_t object;
        const char* text;
        double rise;
        int32_t blinkAt, life;
    } notices[] = {
        {"fxRisingText", fxRisingText, "+100 GEMS#+50 AMMO", -3, 60, 90},
        {"fxRisingGemmyText", fxRisingGemmyText, "+100 GEMS#+50 AMMO", -3, 60, 90},
        {"fxRisingTextJp", fxRisingTextJp, "+100 GEMS#+50 AMMO", -3, 60, 90},
        {"fxRisingTextRed", fxRisingTextRed, "?", -1, 40, 60},
    };
    for (const auto& n : notices) {
        SCOPED_TRACE(n.name);
        const Value notice = instance_create(80, 200, n.object);
        EXPECT_EQ(TextOf(of.text(notice)), n.text);
        float y = 200;
        double ysp = n.rise;
        for (int32_t step = 1; step < n.life; step++) {
            Step();
            y = float(y + ysp);
            ysp *= 0.85;
            ASSERT_EQ(RealOf(of.y(notice)), y) << step;
            const double drawing = step < n.blinkAt || (step - n.blinkAt) % 2 == 1 ? 1 : -1;
            ASSERT_EQ(RealOf(of.drawing(notice)), drawing) << step;
        }
        EXPECT_NEAR(200 - y, -n.rise / 0.15, 1e-2) << "all but nothing of its rise";
        Step();
        EXPECT_FALSE(Exists(notice));
    }
}

TEST_F(NoticesTest, OlderNoticesArePushedDownUnderNewerOnes)
{
    Value notices[3];
    for (Value& notice : notices) {
        notice = instance_create(80, 200, fxRisingText);
        Step();
    }
    Step(50);
    const double oldest = RealOf(of.y(notices[0])), middle = RealOf(of.y(notices[1])),
                 newest = RealOf(of.y(notices[2]));
    EXPECT_GT(oldest - middle, 15.5) << "stacked, the oldest lowest, their 16-pixel masks apart";
    EXPECT_GT(middle - newest, 15.5);
    EXPECT_LT(oldest - newest, 40) << "pushed only as far as they overlapped";
}

TEST_F(NoticesTest, TextStaysTenPixelsInsideTheView)
{
    MoveView(40, 30);
    // The font advances 6 pixels a character; the view spans x 40 to 200.
    const struct {
        double x;
        const char* text;
        double xxx;
    } cases[] = {
        {120, "AB", 120},                                   // well inside: centred on x
        {45, "AB", 56},                                     // left edge held at 50
        {195, "AB", 184},                                   // right edge held at 190
        {45, "AB#CDEF", 62},                                // the widest line counts
        {120, "THIS NOTICE IS MUCH TOO WIDE FOR IT", 85},   // right edge at 190, left off the view
    };
    const struct {
        int32_t object;
        std::vector<WatchedText>* calls;
    } styles[] = {{fxRisingText, &g_scrDrawBorderTextBlackTexts}, {fxRisingTextJp, &g_scrDrawBorderTextJpTexts}};
    for (const auto& s : styles) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            const Value notice = instance_create(c.x, 100, s.object);
            of.text(notice) = c.text;
            s.calls->clear();
            Draw(notice);
            ASSERT_EQ(s.calls->size(), 1u);
            const WatchedText& call = s.calls->front();
            EXPECT_EQ(call.x, c.xxx);
            EXPECT_EQ(call.y, 100);
            EXPECT_EQ(call.text, c.text);
            EXPECT_EQ(call.halign, 1) << "centred";
            EXPECT_EQ(HAlign(), 0) << "left after";
            of.drawing(notice) = -1;
            Draw(notice);
            EXPECT_EQ(s.calls->size(), 1u) << "hidden while the blink is off";
            instance_destroy(notice);
        }
    }
}

TEST_F(NoticesTest, GemNoticeDrawsOnlyOnTheEffectsSurfaceInViewCoordinates)
{
    MoveView(20, 30);
    const Value notice = instance_create(100, 150, fxRisingGemmyText);
    of.text(notice) = "GEMS";
    Draw(notice);
    EXPECT_TRUE(g_scrGemmyTextTexts.empty()) << "no effects surface, nothing drawn";

    global.surfaceFx = surface_create(160, 284);
    const Value target = surface_get_target();
    Draw(notice);
    ASSERT_EQ(g_scrGemmyTextTexts.size(), 1u);
    EXPECT_EQ(g_scrGemmyTextTexts[0].x, 80);
    EXPECT_EQ(g_scrGemmyTextTexts[0].y, 120);
    EXPECT_EQ(g_scrGemmyTextTexts[0].halign, 1);
    EXPECT_EQ(RealOf(surface_get_target()), RealOf(target)) << "the target is reset";

    // Without the surface it still rises, blinks and goes on time.
    global.surfaceFx = -1;
    EXPECT_EQ(Lifetime(notice), 90);
}

TEST_F(NoticesTest, OverheadNoticeRidesThePlayerWhileItRises)
{
    const Value notice = instance_create(0, 0, OverheadNotif);
    of.sprite_index(notice) = 712;
    EXPECT_EQ(RealOf(of.image_speed(notice)), 0);
    double yyy = 0, ysp = -3;
    for (int32_t step = 1; step < 60; step++) {
        global.plx = 60 + step;
        global.ply = 100 + 2.25 * step;
        Step();
        yyy += ysp;
        ysp *= 0.85;
        ASSERT_EQ(RealOf(of.x(notice)), 60 + step) << "no lag behind the player";
        ASSERT_EQ(RealOf(of.y(notice)), std::nearbyint(100 + 2.25 * step + yyy)) << step;
        ASSERT_EQ(RealOf(of.drawing(notice)), step < 40 || (step - 40) % 2 == 1 ? 1 : -1) << step;
    }
    EXPECT_NEAR(yyy, -20, 1e-2);
    Step();
    EXPECT_FALSE(Exists(notice));
}

// Its pixels are read back, so it runs on the GL ES device; the suite's other tests run
// on the null device.
class NoticesPixelsTest : public NoticesTest {};

// The red notice on the device, frame by frame: its black text inside a red outline,
// centred on the notice's x and as high as the notice is that frame; nothing on the
// blink's off frames, nor once it is gone.
TEST_F(NoticesPixelsTest, RedNoticeDrawsItsOutlinedTextWhereItIsEachFrame)
{
    struct Box {
        int32_t left = 1000, top = 1000, right = -1, bottom = -1;
        void Add(int32_t px, int32_t py)
        {
            left = std::min(left, px), top = std::min(top, py);
            right = std::max(right, px), bottom = std::max(bottom, py);
        }
        bool Empty() const { return right < 0; }
        bool Around(const Box& inner) const
        {
            return left < inner.left && right > inner.right && top < inner.top && bottom > inner.bottom;
        }
    };
    const Value notice = instance_create(80, 150, fxRisingTextRed);
    of.text(notice) = "-5";
    int32_t depth = -1;
    for (int32_t frame = 1; frame <= 60; frame++) {
        Step();
        // The room clears to silver; the glyphs' edges blend, so ink is anything else.
        uint8_t* pixels = Surface_ReadPixels(Value(application_surface).Int(), 0, 100, 160, 80);
        ASSERT_NE(pixels, nullptr);
        Box ink, black;
        int32_t reds = 0;
        for (int32_t py = 0; py < 80; py++) {
            for (int32_t px = 0; px < 160; px++) {
                const uint8_t* p = pixels + (py * 160 + px) * 4;
                if (p[0] != 0xC0 || p[1] != 0xC0 || p[2] != 0xC0) ink.Add(px, 100 + py);
                if (p[0] < 40 && p[1] < 40 && p[2] < 40) black.Add(px, 100 + py);
                if (p[0] > 200 && p[1] < 40 && p[2] < 40) reds++;
            }
        }
        Memory_Free(pixels);
        const bool shown = frame < 40 || (frame - 40) % 2 == 1;
        if (frame == 60 || !shown) {
            EXPECT_TRUE(ink.Empty()) << "frame " << frame;
            continue;
        }
        ASSERT_FALSE(black.Empty()) << "frame " << frame;
        EXPECT_GT(reds, 0) << "frame " << frame;
        EXPECT_TRUE(ink.Around(black)) << "the red outline around the black text, frame " << frame;
        EXPECT_NEAR((ink.left + ink.right) / 2.0, 80, 1) << "centred on x, frame " << frame;
        // The glyphs sit at a fixed depth below the notice's y, which rises each frame.
        const int32_t y = int32_t(std::nearbyint(RealOf(of.y(notice))));
        if (depth < 0) depth = ink.top - y;
        EXPECT_EQ(ink.top - y, depth) << "frame " << frame;
    }
    EXPECT_EQ(RealOf(CallNamed("draw_get_colour", {})), 0) << "the colour stays black";
}

TEST_F(NoticesTest, PlayerDamageRisesAndDriftsAwayFromTheHit)
{
    const struct {
        bool set;
        double direction, drift;
    } cases[] = {{false, 0, 10}, {true, 0, 10}, {true, 90, 0}, {true, 270, 0}, {true, 180, -10}, {true, 60, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        const Value number = instance_create(80, 150, objDmgCalcFxPlayer);
        if (c.set) of.enemydir(number) = c.direction;
        float x = 80, y = 150;
        double ysp = 3, xsp = 2 * std::cos(c.direction * M_PI / 180);
        for (int32_t step = 1; step < 60; step++) {
            Step();
            y = float(y - ysp);
            x = float(x + xsp);
            ysp *= 0.8;
            xsp *= 0.8;
            ASSERT_EQ(RealOf(of.y(number)), y) << step;
            ASSERT_EQ(RealOf(of.x(number)), x) << step;
        }
        EXPECT_NEAR(150 - y, 15, 1e-3);
        EXPECT_NEAR(x - 80, c.drift, 1e-3);
        Step();
        EXPECT_FALSE(Exists(number));
    }

    const Value enemy = instance_create(80, 150, objDmgCalcFxEnemy);
    float y = 150;
    double ysp = 3;
    for (int32_t step = 1; step < 45; step++) {
        Step();
        y = float(y - ysp);
        ysp *= 0.9;
        ASSERT_EQ(RealOf(of.y(enemy)), y) << step;
    }
    EXPECT_NEAR(150 - y, 30, 0.5);
    Step();
    EXPECT_FALSE(Exists(enemy));
}

// Both numbers in the draw pass: each frame one text, "-" and the amount, centred where
// the number is that frame; they never blink.
TEST_F(NoticesTest, DamageNumbersAskForTheirTextWhereTheyAreEachFrame)
{
    const Value player = instance_create(60, 150, objDmgCalcFxPlayer);
    of.dmgamt(player) = 5;
    of.enemydir(player) = 180;
    const Value enemy = instance_create(100, 150, objDmgCalcFxEnemy);
    for (int32_t frame = 1; frame < 45; frame++) {
        Step();
        ASSERT_EQ(g_scrDrawBorderTextRedTexts.size(), size_t(frame));
        ASSERT_EQ(g_scrDrawBorderTextTexts.size(), size_t(frame));
        const WatchedText &red = g_scrDrawBorderTextRedTexts.back(), &plain = g_scrDrawBorderTextTexts.back();
        EXPECT_EQ(red.text, "-5");
        EXPECT_EQ(red.x, RealOf(of.x(player)));
        EXPECT_EQ(red.y, RealOf(of.y(player)));
        EXPECT_EQ(red.halign, 1);
        EXPECT_EQ(plain.text, "-0") << "an amount of 0 shows -0";
        EXPECT_EQ(plain.x, 100);
        EXPECT_EQ(plain.y, RealOf(of.y(enemy)));
        EXPECT_EQ(plain.halign, 1);
        EXPECT_EQ(HAlign(), 0);
    }
}

TEST_F(NoticesTest, ComboBreakIsThrownAwayFromThePlayersFacing)
{
    const Value player = instance_create(20, 20, objPlayer_n);
    for (double facing : {1.0, -1.0}) {
        of.image_xscale(player) = facing;
        const Value number = instance_create(80, 100, ComboBreak);
        const double xsp = RealOf(of.xsp(number));
        EXPECT_TRUE(-xsp * facing >= 0.25 && -xsp * facing <= 0.5) << facing << ": " << xsp;
        Step();
        EXPECT_NEAR(RealOf(of.xsp(number)), xsp * 0.99, 1e-9);
        EXPECT_NEAR(RealOf(of.ysp(number)), (-1 + 0.025) * 0.99, 1e-9);
        EXPECT_NEAR(RealOf(of.xx(number)), 80 + xsp, 1e-9);
        EXPECT_NEAR(RealOf(of.yy(number)), 100 - 0.975, 1e-9);
        EXPECT_EQ(RealOf(of.x(number)), std::nearbyint(80 + xsp));
        instance_destroy(number);
    }
}

TEST_F(NoticesTest, ComboBreakBouncesOffFloorsAndRightWallsButHugsLeftWalls)
{
    instance_create(20, 20, objPlayer_n);
    // The number's mask is its 6 x 8 digit cell below and right of its origin.
    Wall(64, 116);
    Wall(80, 116);
    const Value falling = instance_create(72, 106, ComboBreak);
    of.xsp(falling) = 0;
    of.ysp(falling) = 1.5;
    Step(2);
    EXPECT_LT(RealOf(of.ysp(falling)), -1.4) << "bounces up with the speed it had";
    EXPECT_LE(RealOf(of.y(falling)) + 8, 116);
    instance_destroy(falling);

    Wall(120, 40);
    const Value right = instance_create(114, 44, ComboBreak);
    of.xsp(right) = 0.5;
    of.ysp(right) = 0;
    of.ugrav(right) = 0;
    Step();
    EXPECT_LT(RealOf(of.xsp(right)), 0) << "back to the left";
    EXPECT_LE(RealOf(of.x(right)) + 6, 120);

    Wall(20, 40);
    const Value left = instance_create(38, 44, ComboBreak);
    of.xsp(left) = -0.5;
    of.ysp(left) = 0;
    of.ugrav(left) = 0;
    Step(8);
    const double flush = RealOf(of.x(left));
    EXPECT_EQ(flush, 36) << "stopped flush against the wall";
    Step(4);
    EXPECT_LT(RealOf(of.xsp(left)), 0) << "still pressing left";
    EXPECT_EQ(RealOf(of.x(left)), flush);
}

// Alarm 0 sets alarm 1 to 20 inside the alarm pass, which then counts alarm 1 down in that
// same step: the number is gone at step 39.
TEST_F(NoticesTest, ComboBreakBlinksFromStep20AndIsGoneAtStep39)
{
    instance_create(20, 20, objPlayer_n);
    // The view stays where the test puts it: without the player's camera, nothing moves it.
    WITH(camMain) instance_destroy();
    MoveView(10, 20);
    global.surfaceFx = surface_create(160, 284);
    const Value number = instance_create(80.4, 100, ComboBreak);
    of.breakText(number) = 17;
    of.ugrav(number) = 0;
    of.ysp(number) = 0;
    size_t drawn = 0;
    for (int32_t frame = 1; frame < 39; frame++) {
        Step();
        const bool shown = frame < 20 || (frame - 20) % 2 == 1;
        ASSERT_EQ(g_scrDrawTextOutlineRedTexts.size(), drawn + (shown ? 1 : 0)) << frame;
        if (!shown) continue;
        drawn++;
        const WatchedText& call = g_scrDrawTextOutlineRedTexts.back();
        EXPECT_EQ(call.text, "17");
        EXPECT_EQ(call.x, RealOf(of.x(number)) - 10);
        EXPECT_EQ(call.y, RealOf(of.y(number)) - 20);
        EXPECT_EQ(call.halign, 1);
    }
    Step();
    EXPECT_FALSE(Exists(number));

    // Without the effects surface nothing is drawn, and the number still goes on time.
    // (The controller makes the surface again in its own Draw, so this one is run alone.)
    global.surfaceFx = -1;
    g_scrDrawTextOutlineRedTexts.clear();
    const Value unseen = instance_create(80, 100, ComboBreak);
    Draw(unseen);
    EXPECT_TRUE(g_scrDrawTextOutlineRedTexts.empty());
    EXPECT_EQ(Lifetime(unseen), 39);
}

} // namespace
