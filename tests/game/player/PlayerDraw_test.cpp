// The player's drawing on the GL ES device, traced: the draw, shader and alignment
// builtins it calls (which still draw) and the combo number, for the body, the gem
// high's after-images, the low-health flicker, the laser sight against a writer-made
// wall, the jetpack flame, the oxygen gauge and what hides it all.
#include "game/player/PlayerFixture.h"

#include "game/player/DrawTrace.h"

#include <cmath>

namespace {

using namespace game;

// Each test sets the player's state, calls playerDraw once or more through Draw, and compares the
// traced builtin calls with exact arguments or, where the drawing jitters, with a range. SetUp
// switches off everything that would add to the body, so a test turns on just the part it is
// about. Draw clears the trace and the watched calls before it runs, so its result belongs to that
// one call. playerDraw also advances some state of its own, such as flickerTime and oxyGetStun,
// without a frame being stepped.
class PlayerDrawTest : public PlayerFixture {
protected:
    // Health of 4 keeps the low-health flicker off. The sprite variables are written through self,
    // which the base SetUp has pointed at the player, and they must match kBody.
    void SetUp() override
    {
        PlayerFixture::SetUp();
        StartDrawTrace();
        global.gemStreak = 0;
        global.death = 0;
        global.playerHp = 4;
        global.pugLasersight = 0;
        global.gInWater = 0;
        global.comboCount = 0;
        self.goalStop = 0;
        self.noDraw = 0;
        self.dFlash = 0;
        self.jetpacking = 0;
        PlacePlayer(240, 100);
        sprite_index = 31;
        image_index = 2;
        image_xscale = -1;
        image_alpha = 0.5;
        target = surface_create(480, 480);
    }
    // The surface is freed before the base tears down the game it was created in.
    void TearDown() override
    {
        surface_free(target);
        PlayerFixture::TearDown();
    }

    // One call of playerDraw into a surface: the player's traced calls.
    std::vector<TracedCall> Draw()
    {
        surface_set_target(target);
        draw_trace::g_calls.clear();
        ClearCalls();
        playerDraw();
        // Keeps the player's calls and leaves out those traced for other instances. The copy
        // outlives the next clearing of the trace.
        const std::vector<TracedCall> calls = TracedBy(playerId);
        surface_reset_target();
        return calls;
    }
    // In the order of draw_sprite_ext: sprite, frame, x, y, the two scales, angle, colour and
    // alpha.
    static const std::vector<double> kBody;

    Value target;
};

// The body as set up: sprite 31, frame 2, at (240, 100), mirrored, half transparent.
const std::vector<double> PlayerDrawTest::kBody = {31, 2, 240, 100, -1, 1, 0, 0xFFFFFF, 0.5};

TEST_F(PlayerDrawTest, TheBodyAloneAndTheDrawEventDrawsIt)
{
    const std::vector<TracedCall> calls = Draw();
    // The names are asserted first, since the lines below index both calls.
    ASSERT_EQ(Names(calls), (std::vector<std::string>{"draw_set_halign", "draw_sprite_ext"}));
    EXPECT_EQ(calls[0].args, std::vector<double>{1});
    EXPECT_EQ(calls[1].args, kBody);

    // Drops the calls of the direct draw, so that the single body found after the step comes from
    // the frame itself.
    draw_trace::g_calls.clear();
    Step();
    EXPECT_EQ(Named(TracedBy(playerId), "draw_sprite_ext").size(), 1u) << "the frame's Draw event";
    ExpectNoError();
}

TEST_F(PlayerDrawTest, HiddenPlayersDrawNothingAndAFlashHidesOnlyTheBody)
{
    // Turns on the after-images, the laser sight and the combo number together, so an empty trace
    // shows that each hiding flag stops them all.
    global.gemStreak = 100;
    global.gemStreakTimer = 300;
    global.pugLasersight = 1;
    global.comboCount = 5;
    for (const char* hide : {"goalStop", "noDraw"}) {
        // Sets one flag and clears the other, so each is shown to be enough alone.
        self.goalStop = std::string(hide) == "goalStop";
        self.noDraw = std::string(hide) == "noDraw";
        EXPECT_TRUE(Draw().empty()) << hide;
        EXPECT_TRUE(g_drawComboNumberCalls.empty()) << hide;
    }
    self.goalStop = 0;
    self.noDraw = 0;
    self.dFlash = 1;
    const std::vector<TracedCall> calls = Draw();
    // With a streak of 100 and 300 left on its timer there are nine after-images; the body would
    // have been a tenth call.
    EXPECT_EQ(Named(calls, "draw_sprite_ext").size(), 9u) << "after-images only";
    EXPECT_EQ(Named(calls, "draw_line_colour").size(), 1u);
    EXPECT_EQ(g_drawComboNumberCalls.size(), 1u);
    ExpectNoError();
}

TEST_F(PlayerDrawTest, AfterImagesShrinkWithTheStreaksTimeOldestFirst)
{
    // Fills all nine rows with a frame and position of their own, so a drawn image tells which row
    // it came from: row 3 is frame 3 at (130, 53).
    for (int32_t row = 0; row <= 8; row++) {
        self.afterImage(row, 0) = 24;
        self.afterImage(row, 1) = row;
        self.afterImage(row, 2) = 1;
        self.afterImage(row, 3) = 100 + 10 * row;
        self.afterImage(row, 4) = 50 + row;
    }
    const double viewY = RealOf(__view_get(1, 0));
    const struct {
        double streak, timer, death;
        // The timer adds images evenly up to the nine rows: 0 gives 1, 150 gives 5, 300 gives 9,
        // and 600 stays at 9. A streak of 99 is one short and gives none, and neither does a dead
        // player.
        int32_t images;
    } cases[] = {{100, 0, 0, 1}, {100, 150, 0, 5}, {100, 300, 0, 9}, {100, 600, 0, 9}, {99, 300, 0, 0}, {100, 300, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.streak << " " << c.timer << " " << c.death);
        global.gemStreak = c.streak;
        global.gemStreakTimer = c.timer;
        global.death = c.death;
        const std::vector<TracedCall> calls = Draw();
        const std::vector<TracedCall> images = Named(calls, "draw_sprite_ext");
        ASSERT_EQ(images.size(), size_t(c.images) + 1) << "and the body last";
        EXPECT_EQ(images.back().args, kBody);
        for (int32_t n = 0; n < c.images; n++) {
            // With 5 images the first drawn is row 4 and the last is row 0, so newer images cover
            // older ones.
            const int32_t row = c.images - 1 - n;
            const std::vector<double>& a = images[size_t(n)].args;
            EXPECT_EQ(a[0], 24);
            EXPECT_EQ(a[1], row) << "the oldest row first";
            // The position jitters, by up to 1 pixel across and from 2 up to 1 down, so it is
            // checked as a range.
            EXPECT_GE(a[2] - (100 + 10 * row), -1);
            EXPECT_LE(a[2] - (100 + 10 * row), 1);
            EXPECT_GE(a[3] - (50 + row), -2);
            EXPECT_LE(a[3] - (50 + row), 1);
            // The after-images are unscaled and opaque; they take neither the body's mirroring nor
            // its half transparency.
            EXPECT_EQ(std::vector<double>(a.begin() + 4, a.end()), (std::vector<double>{1, 1, 0, 0xFFFFFF, 1}));
        }
        // Every image has its own pair of set and reset, and the body is drawn without a shader.
        EXPECT_EQ(Named(calls, "shader_set").size(), size_t(c.images));
        EXPECT_EQ(Named(calls, "shader_reset").size(), size_t(c.images));
        for (const TracedCall& set : Named(calls, "shader_set")) EXPECT_EQ(set.args, std::vector<double>{3});
        for (const TracedCall& uniform : Named(calls, "shader_set_uniform_f")) EXPECT_EQ(uniform.args[1], viewY);
    }
    ExpectNoError();
}

TEST_F(PlayerDrawTest, AtOnePointOfHealthTheBodyFlickersForTheEndOfEach51FrameCycle)
{
    global.playerHp = 1;
    self.flickerTime = 0;
    std::vector<int32_t> flickered;
    // Two full cycles of 51 draws. Draw itself moves the flicker on, so no frame is stepped.
    for (int32_t frame = 1; frame <= 102; frame++) {
        const std::vector<TracedCall> calls = Draw();
        const std::vector<TracedCall> bodies = Named(calls, "draw_sprite_ext");
        // A draw without a shader is a plain one and must show the unchanged body.
        if (Named(calls, "shader_set").empty()) {
            ASSERT_EQ(bodies.size(), 1u) << frame;
            EXPECT_EQ(bodies[0].args, kBody);
            continue;
        }
        flickered.push_back(frame);
        EXPECT_EQ(Named(calls, "shader_set")[0].args, std::vector<double>{1});
        EXPECT_EQ(Named(calls, "shader_reset").size(), 1u);
        ASSERT_EQ(bodies.size(), 2u) << "two jittered copies";
        for (const TracedCall& body : bodies) {
            EXPECT_LE(std::abs(body.args[2] - 240), 2);
            EXPECT_LE(std::abs(body.args[3] - 100), 1);
            EXPECT_EQ(body.args[0], 31);
        }
    }
    // The first 44 draws of a cycle are plain and the last 7 flicker; the second run starts at 45
    // + 51 = 96.
    EXPECT_EQ(flickered, (std::vector<int32_t>{45, 46, 47, 48, 49, 50, 51, 96, 97, 98, 99, 100, 101, 102}));
    EXPECT_EQ(RealOf(self.flickerTime), 0) << "the cycle's last frame resets it";

    self.flickerTime = 30;
    global.playerHp = 2;
    Draw();
    EXPECT_EQ(RealOf(self.flickerTime), 30) << "kept while health is not 1";
    ExpectNoError();
}

TEST_F(PlayerDrawTest, TheLaserSightRunsDownTheAimToAWallOrTheViewsBottom)
{
    global.pugLasersight = 1;
    const double viewBottom = RealOf(__view_get(1, 0)) + RealOf(__view_get(3, 0));
    // The walls' top must be inside the view, or the sight would end at the view's bottom before
    // reaching them.
    ASSERT_GT(viewBottom, 140);
    // The first whole step of 8 strictly past the bottom. With a bottom at 150, 50 / 8 + 1 is
    // 7.25, so 7 steps end the line at 156.
    const double openEnd = std::floor((viewBottom - 100) / 8 + 1) * 8;
    // Walls with their top at 140 across the shaft; the sight grows 8 pixels down a step.
    const double down10 = -std::sin(280 * M_PI / 180), across10 = std::cos(280 * M_PI / 180);
    // At 10 degrees a step goes down about 7.88 pixels: five steps reach 139.4, short of the wall,
    // and the sixth reaches 147.3. Straight down, five steps land exactly on 140. A speed of 30
    // moves the end 4 pixels to the left on each of its five steps, to x 220.
    const struct {
        const char* what;
        double aim, xsp;
        bool wall;
        double endX, endY;
    } cases[] = {
        {"straight down to the bottom of the view", 0, 0, false, 240, 100 + openEnd},
        {"straight down to the wall's top", 0, 0, true, 240, 140},
        {"aimed 10 degrees: six steps to pass 140", 10, 0, true, 240 + 48 * across10, 100 + 48 * down10},
        {"leaning against a speed of 30", 0, 30, true, 240 - 5 * 4, 140},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's walls, which would otherwise stop the sight in a case without
        // one.
        WITH(TestObjects::Get().wall) { instance_destroy(); }
        // Ten walls 16 pixels apart, from x 160 to 304, lie under every end point in the table.
        // The loop does not run when the case has no wall.
        for (int32_t n = 0; n < 10 && c.wall; n++) Put(TestObjects::Get().wall, 160 + 16 * n, 140);
        self.aimAngle = c.aim;
        self.xsp = c.xsp;
        const std::vector<TracedCall> lines = Named(Draw(), "draw_line_colour");
        ASSERT_EQ(lines.size(), 1u);
        const std::vector<double>& a = lines[0].args;
        EXPECT_EQ(a[0], 240);
        // The line starts at 108, yet its length is counted from the origin at 100, as the end
        // points above show.
        EXPECT_EQ(a[1], 108) << "from 8 pixels below the origin";
        EXPECT_NEAR(a[2], c.endX, 1e-4);
        EXPECT_NEAR(a[3], c.endY, 1e-4);
        EXPECT_EQ(a[4], 255);
        EXPECT_EQ(a[5], 255);
    }
    ExpectNoError();
}

TEST_F(PlayerDrawTest, TheJetpackFlameBurnsDownInThirds)
{
    self.jetpacking = 1;
    self.jetMax = 30;
    // With jetMax 30 a third is 10 frames. A boundary belongs to the later third, so 10 is already
    // sprite 22, and 30 stays on sprite 23. The frame is passed on unrounded.
    const struct {
        double frame, sprite;
    } cases[] = {{0, 21}, {9.5, 21}, {10, 22}, {19.5, 22}, {20, 23}, {29.5, 23}, {30, 23}};
    for (const auto& c : cases) {
        self.jetFrame = c.frame;
        const std::vector<TracedCall> flames = Named(Draw(), "draw_sprite");
        ASSERT_EQ(flames.size(), 1u) << c.frame;
        EXPECT_EQ(flames[0].args, (std::vector<double>{c.sprite, c.frame, 240, 116})) << c.frame;
    }
    ExpectNoError();
}

TEST_F(PlayerDrawTest, TheOxygenGaugeInWater)
{
    global.gInWater = 1;
    self.oxyGetStun = 0;
    // The frame grows as oxygen falls: at 50 it is 7.5 on sprite 724 and 6.5 on sprite 725, which
    // is used while stun is above 0. Oxygen over 100 stays at frame 0, and at 0 or below there is
    // no gauge. The stun drops by 1 per drawn gauge, so it keeps its 2 at oxygen -5.
    const struct {
        double oxygen, stun;
        bool drawn;
        double sprite, frame, stunAfter;
    } cases[] = {
        {100, 0, true, 724, 0, 0},   {50, 0, true, 724, 7.5, 0},   {150, 0, true, 724, 0, 0},
        {0, 0, false, 0, 0, 0},      {-5, 2, false, 0, 0, 2},      {50, 2, true, 725, 6.5, 1},
        {100, 1, true, 725, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oxygen << " stun " << c.stun);
        global.oxygen = c.oxygen;
        self.oxyGetStun = c.stun;
        const std::vector<TracedCall> calls = Draw();
        // The colour is set once in water even when no gauge follows.
        EXPECT_EQ(Named(calls, "draw_set_colour").size(), 1u);
        const std::vector<TracedCall> gauges = Named(calls, "draw_sprite");
        ASSERT_EQ(gauges.size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            EXPECT_EQ(gauges[0].args, (std::vector<double>{c.sprite, c.frame, 240, 96}));
        }
        EXPECT_EQ(RealOf(self.oxyGetStun), c.stunAfter);
    }
    ExpectNoError();
}

TEST_F(PlayerDrawTest, TheComboNumberFromFiveKills)
{
    global.comboCount = 4;
    Draw();
    EXPECT_TRUE(g_drawComboNumberCalls.empty());
    global.comboCount = 5;
    Draw();
    // Draw cleared the watched calls, so this is the second draw's alone: 11 pixels above the
    // player, with the count.
    EXPECT_EQ(g_drawComboNumberCalls, (std::vector<std::vector<double>>{{240, 89, 5}}));
    ExpectNoError();
}

TEST_F(PlayerDrawTest, TheUncalledAfterImageTable)
{
    // Pairs of argument and expected result; 0 and 500 both give 6, the same as 37.
    const double table[][2] = {{31, 4}, {24, 5}, {1, 8}, {10, 9}, {37, 6}, {3, 7}, {0, 6}, {500, 6}};
    for (const auto& row : table) EXPECT_EQ(RealOf(scrAfterImageGet(row[0])), row[1]) << row[0];
}

} // namespace
