// The heads-up display's layouts, driven frame by frame as the controller draws them:
// the state they start from, the rolling gem count, the HP gauge, the ammunition gauge's
// charge, marks and shake, the gem meter, the oxygen readout, the 4:3 positions, and the
// layout the controller picks. Maxima and steps of 0 neither divide nor loop for ever.
#include "game/hud/HudFixture.h"

#include <cmath>
#include <cstdio>

namespace hud_layouts_test {

using namespace game;
using Golden = std::vector<std::string>;

// Runs the layout scripts as the controller and checks two things: the traced draw calls, written
// as golden lines, and the fields the scripts leave on their caller. SetUp puts every global it
// lists at a known value and calls scrDrawHudInitStuff last, because the initial state depends on
// the display mode. The fields carry over from one draw to the next, so the number and order of
// the draws matter wherever something rolls, eases or blinks. Matching then narrows the lines of a
// draw to those of one sprite or frame.
class HudLayoutsTest : public HudFixture {
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        global.disp4x3 = 0;
        global.playerHp = 4;
        global.playerHpMax = 4;
        global.heartPiece = 0;
        global.heartPieceMax = 4;
        global.currency = 0;
        global.currencyText = 0;
        global.ammo = 8;
        global.stammo = 8;
        global.pBulConRate = 1;
        global.pFired = 0;
        global.gemStreak = 0;
        global.gInWater = 0;
        global.showTimer = 0;
        global.ugHave = 0;
        global.death = 0;
        global.isPaused = 0;
        global.noControl = 0;
        global.deathMenuShow = 0;
        global.pTimeStop = 0;
        global.hardMode = 0;
        global.g_hudYAdjustment = 0;
        global.g_hudYAdjustment_Upgrades = 0;
        scrDrawHudInitStuff();
    }
    // Offsets from the standard layout's anchor, as golden lines are written.
    std::string At(const char* format, double dx, double dy) const
    {
        char line[96];
        // The format needs exactly two number fields, for x and y. The anchor is read at the
        // moment of the call, so the result follows the last draw that moved it.
        std::snprintf(line, sizeof line, format, RealOf(self.viewx) + dx, RealOf(self.viewy) + dy);
        return line;
    }
    // Starting the backward search at 0 allows a match at the front alone, without searching the
    // rest of the line.
    static bool StartsWith(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }
    // Keeps the order of drawing. Prefixes are plain text, so a closing space matters:
    // "draw_sprite 381 0 " matches frame 0 but not a frame that merely begins with 0.
    static Golden Matching(const Golden& lines, const std::string& prefix)
    {
        Golden matching;
        for (const std::string& line : lines)
            if (StartsWith(line, prefix)) matching.push_back(line);
        return matching;
    }
    static void ExpectFinite(const std::vector<TracedCall>& calls)
    {
        for (const TracedCall& call : calls) {
            for (double arg : call.args) {
                // In a call that carries text, a NaN argument stands for the text and passes. Any
                // other NaN, and any infinity, is what a division by zero would leave.
                const bool text = std::isnan(arg) && !call.text.empty();
                EXPECT_TRUE(text || std::isfinite(arg)) << Line(call);
            }
        }
    }
};

TEST_F(HudLayoutsTest, TheStateStartsPerDisplayMode)
{
    // Six frames are numbered 0 to 5, so 5 is the last.
    EXPECT_EQ(RealOf(self.chargeFrameMax), 5) << "sprite 379 has six frames";
    for (int32_t i : {0, 123, 184}) EXPECT_EQ(ElementOf(self.chargeFrame, i), 5) << i;
    // ElementOf answers -12345 for a cell that is not there. Cell 184 is the last one, although
    // the standard gauge is just 123 long.
    EXPECT_EQ(ElementOf(self.chargeFrame, 185), -12345) << "185 cells";
    EXPECT_EQ(RealOf(self.meterLength), 123);
    global.disp4x3 = 1;
    scrDrawHudInitStuff();
    EXPECT_EQ(RealOf(self.meterLength), 184);
    // The same 185 cells are filled again for the longer gauge, this time with 3 as the starting
    // frame.
    for (int32_t i : {0, 123, 184}) EXPECT_EQ(ElementOf(self.chargeFrame, i), 3) << i;
    EXPECT_EQ(RealOf(self.gemStreakShow), 1);
    EXPECT_EQ(RealOf(self.meterJiggle), 0);
}

// The shown count's steps as runs of (step, frames).
std::vector<std::pair<double, int32_t>> Roll(double from, double to, int32_t* frames)
{
    global.currencyText = from;
    global.currency = to;
    std::vector<std::pair<double, int32_t>> runs;
    *frames = 0;
    // Each draw moves the shown count by one step. The cap of 1000 frames ends the loop if the
    // count never lands exactly on its goal, for instance by stepping past it.
    while (RealOf(global.currencyText) != to && *frames < 1000) {
        const double before = RealOf(global.currencyText);
        scrDrawHud();
        // The absolute difference lets a count going down give the same runs as one going up.
        const double step = std::fabs(RealOf(global.currencyText) - before);
        // A new run starts when the step size changes; otherwise the frame is added to the run in
        // progress.
        if (runs.empty() || runs.back().first != step) runs.push_back({step, 0});
        runs.back().second += 1;
        ++*frames;
    }
    return runs;
}

TEST_F(HudLayoutsTest, TheGemCountRollsWithoutOvershooting)
{
    // From 0 to 600: the gap of 600 takes one step of 100, the 500 left take 40 steps of 10, the
    // next 100 take 10 steps of 5, and the last 50 go one by one. That makes 101 frames.
    const std::vector<std::pair<double, int32_t>> steps = {{100, 1}, {10, 40}, {5, 10}, {1, 50}};
    int32_t frames = 0;
    EXPECT_EQ(Roll(0, 600, &frames), steps);
    EXPECT_EQ(frames, 101);
    EXPECT_EQ(Roll(600, 0, &frames), steps) << "down after paying, by the same steps";
    // A gap of exactly 500, 100 or 50 takes the smaller step.
    for (auto [gap, step] : {std::pair{500.0, 10.0}, {100.0, 5.0}, {50.0, 1.0}, {501.0, 100.0}}) {
        global.currencyText = 0;
        global.currency = gap;
        scrDrawHud();
        // The count starts at 0, so after one frame it equals the step that was taken.
        EXPECT_EQ(RealOf(global.currencyText), step) << gap;
    }
    // A count that grows while rolling goes on from where it stands.
    global.currencyText = 300;
    // A gap of 20 gives a step of 1, to 301. The gap then becomes 699 and the next step is 100, to
    // 401.
    global.currency = 320;
    scrDrawHud();
    global.currency = 1000;
    scrDrawHud();
    EXPECT_EQ(RealOf(global.currencyText), 401);
}

TEST_F(HudLayoutsTest, TheHpGaugeFillsTicksAndLabels)
{
    global.playerHp = 12;
    global.playerHpMax = 12;
    global.heartPiece = 3;
    global.heartPieceMax = 4;
    const Golden lines = Drawn([] { scrDrawHud(); });
    // Leaves out the first two lines and takes the next fifteen. The draw must yield at least 18
    // lines, or these iterators and lines[17] would run past the end.
    const Golden gauge(lines.begin() + 2, lines.begin() + 17);
    // The bars are 62 pixels wide at full. Three pieces of four fill 46.5, and the ticks stand
    // 15.5 apart, counted from 3: 18.5, 34 and 49.5. The order matters as well: frame 0 of sprite
    // 377 goes over bars and ticks, and the black copies of the text come before the white one,
    // which would otherwise be covered.
    EXPECT_EQ(gauge, (Golden{At("draw_sprite 377 1 %g %g", 1, 1), At("draw_sprite_stretched 383 0 %g %g 62 6", 5, 6),
                             At("draw_sprite_stretched 422 0 %g %g 46.5 2", 5, 15), At("draw_sprite 378 2 %g %g", 18.5, 13),
                             At("draw_sprite 378 2 %g %g", 34, 13), At("draw_sprite 378 2 %g %g", 49.5, 13),
                             "draw_set_colour 16777215", "draw_set_halign 1", "draw_set_valign 1",
                             At("draw_sprite 377 0 %g %g", 1, 1), "draw_set_colour 0",
                             At("draw_text %g %g \"12/12\"", 38, 10), At("draw_text %g %g \"12/12\"", 38, 11),
                             At("draw_text %g %g \"12/12\"", 37, 11), "draw_set_colour 16777215"}));
    EXPECT_EQ(lines[17], At("draw_text %g %g \"12/12\"", 37, 10));
    EXPECT_EQ(lines.back(), "draw_set_valign 1");
    EXPECT_EQ(lines[lines.size() - 2], "draw_set_halign 0");

    global.heartPieceMax = 1;
    EXPECT_TRUE(Matching(Drawn([] { scrDrawHud(); }), "draw_sprite 378").empty()) << "one piece a raise: no tick";
    global.playerHp = 0;
    // The HP bar is the first stretched sprite. With no HP left it is still drawn, at width 0.
    EXPECT_EQ(Drawn("draw_sprite_stretched", [] { scrDrawHud(); })[0], At("draw_sprite_stretched 383 0 %g %g 0 6", 5, 6));
}

// Maxima of 0 draw empty bars; steps of 0 draw no marks and end.
TEST_F(HudLayoutsTest, ZeroMaximaAndStepsDrawNothingEndless)
{
    global.playerHpMax = 0;
    global.heartPieceMax = 0;
    global.ammo = 0;
    global.stammo = 0;
    // A streak of 3 against a threshold of 0 would be an infinite ratio, so this covers more than
    // 0 divided by 0.
    global.gemStreak = 3;
    global.gemStreakThreshold = 0;
    global.gemStreakTimerStart = 0;
    for (bool fourThree : {false, true}) {
        global.disp4x3 = fourThree;
        // The gauge length depends on the display mode, so the state is set up again for each
        // layout.
        scrDrawHudInitStuff();
        ExpectFinite(Calls([&] { fourThree ? scrDrawHud4x3() : scrDrawHud(); }));
        // These lengths have to be exactly 0. Being finite is not enough, since a bar of some
        // other width would still show.
        for (const kit::Ref& length : {self.hpgMeter, self.hpgPiece, self.hpgPieceDiv, self.stammoMeter, self.meterScale})
            EXPECT_EQ(RealOf(length), 0) << fourThree;
        EXPECT_TRUE(std::isfinite(RealOf(self.gemhighFrame)));
    }
    // A shot that uses nothing: the shot-mark loop would never end.
    global.ammo = 8;
    global.stammo = 8;
    // With ammunition back at 8 of 8 the gauge is full again, so missing shot marks come from the
    // rate of 0 and not from an empty gauge.
    global.pBulConRate = 0;
    for (bool fourThree : {false, true}) {
        global.disp4x3 = fourThree;
        // The two layouts use different sprites for the shot mark, 421 and 381, and both draw it
        // with frame 0.
        const Golden marks = Matching(Drawn([&] { fourThree ? scrDrawHud4x3() : scrDrawHud(); }),
                                      fourThree ? "draw_sprite 421 0 " : "draw_sprite 381 0 ");
        EXPECT_TRUE(marks.empty()) << fourThree;
    }
    ExpectNoError();
}

TEST_F(HudLayoutsTest, ARefillRunsTheChargeAlongTheGauge)
{
    // Six frames are enough for column 10 to come down from its starting 5 to 1, where it has to
    // stay.
    global.stammo = 0;
    for (int32_t frame = 0; frame < 6; frame++) scrDrawHud();
    EXPECT_NEAR(ElementOf(self.chargeFrame, 10), 1, 1e-9) << "an empty column falls to 1 and stops";
    global.stammo = 8;
    std::vector<double> frames;
    for (int32_t frame = 0; frame < 7; frame++) {
        const std::vector<TracedCall> calls = Calls([] { scrDrawHud(); });
        // Column 10 is recognised by its x, ten pixels from the gauge's left end. Its frame climbs
        // by 0.8 a draw, from 1 to 5.8 in six draws, and holds there in the seventh. Rounding to
        // tenths removes the error of adding 0.8 in doubles.
        for (const TracedCall& call : calls)
            if (call.name == "draw_sprite" && call.args[0] == 379 && call.args[2] == RealOf(self.chargeMeterx) + 10)
                frames.push_back(std::round(call.args[1] * 10) / 10);
    }
    EXPECT_EQ(frames, (std::vector<double>{1.8, 2.6, 3.4, 4.2, 5, 5.8, 5.8}));
}

TEST_F(HudLayoutsTest, ColumnsLiftTheNextShotAndMarksDivideTheFill)
{
    // Four shots of 6 in 24: no unit marks above a capacity of 20.
    global.ammo = 24;
    global.stammo = 24;
    global.pBulConRate = 6;
    const Golden lines = Drawn([] { scrDrawHud(); });
    // Read after the draw, because it is the draw that places the gauge.
    const double cx = RealOf(self.chargeMeterx), top = RealOf(self.metery) - 3;
    char first[64], lifted[64], low[64];
    // Column 0 has sprite 381 to itself, the same one the marks use; the other columns are drawn
    // with 379. A full column is at frame 5.8 after one draw, 0.8 above its starting 5.
    std::snprintf(first, sizeof first, "draw_sprite 381 5.8 %g %g", cx, top);
    // One shot is 6 of 24, a quarter of the 123 pixels, so the next shot's share starts at 92.25.
    // Column 92 lies just below that and column 93 is the first one lifted.
    std::snprintf(low, sizeof low, "draw_sprite 379 5.8 %g %g", cx + 92, top);
    std::snprintf(lifted, sizeof lifted, "draw_sprite 379 5.8 %g %g", cx + 93, top - 1);
    EXPECT_EQ(Matching(lines, "draw_sprite 381 5.8")[0], first) << "column 0";
    EXPECT_EQ(Matching(lines, low).size(), 1u) << "below the last shot's share";
    EXPECT_EQ(Matching(lines, lifted).size(), 1u) << "from 123 - 30.75 on, one pixel higher";
    // The shot marks at 92.25, 61.5 and 30.75 in three draws, a single one at the full end.
    const Golden marks = Matching(lines, "draw_sprite 381");
    // A shot mark is frame 0 at its place with frame 1 a pixel to the right and to the left. The
    // lift is decided for each draw by its own x: the mark at 92.25 and its right side are raised,
    // its left side at 91.25 is not.
    auto mark = [&](int frame, double x, double y) {
        char line[64];
        std::snprintf(line, sizeof line, "draw_sprite 381 %d %g %g", frame, x, y);
        return std::string(line);
    };
    // The first match is skipped because it is column 0, which shares the marks' sprite.
    EXPECT_EQ(Golden(marks.begin() + 1, marks.end()),
              (Golden{mark(1, cx + 123, top - 1), mark(0, cx + 92.25, top - 1), mark(1, cx + 93.25, top - 1),
                      mark(1, cx + 91.25, top), mark(0, cx + 61.5, top), mark(1, cx + 62.5, top), mark(1, cx + 60.5, top),
                      mark(0, cx + 30.75, top), mark(1, cx + 31.75, top), mark(1, cx + 29.75, top)}));
    // Unit marks below a capacity of 20 only: 15 between the 16 units, and the full end.
    global.pBulConRate = 16;
    // Capacity and rate are equal here and below, so the gauge holds a single shot. There are then
    // no shot marks inside it, whose sides would also count as frame 1.
    global.ammo = 16;
    global.stammo = 16;
    EXPECT_EQ(Matching(Drawn([] { scrDrawHud(); }), "draw_sprite 381 1").size(), 15u + 1u);
    global.ammo = 20;
    global.stammo = 20;
    global.pBulConRate = 20;
    EXPECT_EQ(Matching(Drawn([] { scrDrawHud(); }), "draw_sprite 381 1").size(), 1u) << "the full end's mark alone";
}

TEST_F(HudLayoutsTest, ARechargeDropsTheGaugeAndAShotKicksTheCount)
{
    WITH(objControlerN) self.meterJiggle = 4;
    std::vector<double> drops;
    std::vector<std::string> counts;
    for (int32_t frame = 0; frame < 6; frame++) {
        // One shot, in the second frame, while the gauge is still settling from the recharge. This
        // shows the two movements side by side.
        global.pFired = frame == 1;
        scrDrawHud();
        // The gauge rests 21 pixels below the anchor, so what remains is the drop: 4 at first,
        // then one pixel less a frame down to 0.
        drops.push_back(RealOf(self.metery) - RealOf(self.viewy) - 21);
        char at[32];
        // The count's height is taken from the gauge and not from the anchor, which leaves the
        // recharge drop out. The shot moves the count by 2 right and 2 down, and it comes back one
        // pixel a frame.
        std::snprintf(at, sizeof at, "%g %g", RealOf(self.chargeTextx) - RealOf(self.viewx),
                      RealOf(self.chargeTexty) - RealOf(self.metery));
        counts.push_back(at);
    }
    EXPECT_EQ(drops, (std::vector<double>{4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(counts, (std::vector<std::string>{"16 3", "18 5", "17 4", "16 3", "16 3", "16 3"}));
}

TEST_F(HudLayoutsTest, TheTimerAndTheUpgradeRow)
{
    global.showTimer = 1;
    global.gameTime = 69;
    EXPECT_EQ(Matching(Drawn([] { scrDrawHud(); }), "draw_sprite 402 4")[0], At("draw_sprite 402 4 %g %g", 156, 40));
    global.showTimer = 0;
    EXPECT_TRUE(Matching(Drawn([] { scrDrawHud(); }), "draw_sprite 402").empty());

    global.ugHave = 10;
    for (int32_t k = 1; k <= 10; k++) {
        // The slots count from 1 and hold upgrade numbers, here 21 to 30. Column 2 of an upgrade
        // is its sprite. Since slot and number differ, the icons appear only if the lookup goes
        // through the order list.
        global.ugOrder[k] = 20 + k;
        global.ug(20 + k, 2) = 376;
    }
    global.g_hudYAdjustment_Upgrades = -15;
    const Golden icons = Matching(Drawn([] { scrDrawHud(); }), "draw_sprite 376 1");
    ASSERT_EQ(icons.size(), 10u);
    const double bottom = RealOf(self.viewh) - 8 - 15;
    // Ten icons from 14 to 122 stand 12 pixels apart. Their height comes from the bottom of the
    // view, with the row's own adjustment of -15 added.
    EXPECT_EQ(icons.front(), At("draw_sprite 376 1 %g %g", 14, bottom));
    EXPECT_EQ(icons.back(), At("draw_sprite 376 1 %g %g", 122, bottom));
    // The vertical adjustment moves what hangs from the anchor.
    global.g_hudYAdjustment = 11;
    const Golden moved = Matching(Drawn([] { scrDrawHud(); }), "draw_sprite 377 1");
    // At follows the moved anchor, so the offsets stay at 1 and 1. The next check compares the
    // anchor with the view itself and shows the 11 pixels.
    EXPECT_EQ(moved[0], At("draw_sprite 377 1 %g %g", 1, 1));
    EXPECT_EQ(RealOf(self.viewy), RealOf(__view_get(1, 0)) + 11);
}

// The 4:3 layout: the golden positions on the GUI layer.
TEST_F(HudLayoutsTest, TheFourThreeLayoutPositions)
{
    global.disp4x3 = 1;
    // Run again after the mode changes, to get the 184-cell gauge in place of the 123-pixel one.
    scrDrawHudInitStuff();
    global.playerHp = 3;
    global.playerHpMax = 4;
    global.heartPiece = 1;
    global.heartPieceMax = 3;
    global.ugHave = 7;
    for (int32_t k = 1; k <= 7; k++) {
        global.ugOrder[k] = k;
        global.ug(k, 2) = 376;
    }
    const Golden lines = Drawn([] { scrDrawHud4x3(); });
    // The bars are 80 wide here: 3 of 4 HP fill 60, and one piece of three fills 26.67. The ticks
    // are counted from -100, two pixels left of the bars, as in the standard layout.
    EXPECT_EQ(Golden(lines.begin() + 2, lines.begin() + 7),
              (Golden{"draw_sprite 415 1 -102 6", "draw_sprite_stretched 383 0 -98 11 60 6",
                      "draw_sprite_stretched 422 0 -98 20 26.666667 2", "draw_sprite 378 2 -73.333333 18",
                      "draw_sprite 378 2 -46.666667 18"}));
    EXPECT_EQ(Matching(lines, "draw_sprite 414 0"), (Golden{"draw_sprite 414 0 -62 10"}));
    EXPECT_EQ(Matching(lines, "draw_sprite 376 0"), (Golden{"draw_sprite 376 0 252 18"}));

    const Golden cells = Matching(lines, "draw_sprite 419");
    // The gauge has 184 cells. The bottom one is drawn with sprite 421, which leaves 183 for
    // sprite 419, one pixel apart from 228 up to 46.
    ASSERT_EQ(cells.size(), 183u);
    EXPECT_EQ(Matching(lines, "draw_sprite 421 3.8")[0], "draw_sprite 421 3.8 178 229") << "the bottom cell";
    EXPECT_EQ(cells.back(), "draw_sprite 419 3.8 178 46");
    EXPECT_EQ(Matching(lines, "draw_sprite_ext 590"), (Golden{"draw_sprite_ext 590 0 179 232 10 -179 0 16777215 1"}));
    // Six icons stand 16 pixels apart from -98 to -18. The seventh does not continue the row but
    // starts again at 176.
    EXPECT_EQ(Matching(lines, "draw_sprite 376 1"),
              (Golden{"draw_sprite 376 1 -98 272", "draw_sprite 376 1 -82 272", "draw_sprite 376 1 -66 272",
                      "draw_sprite 376 1 -50 272", "draw_sprite 376 1 -34 272", "draw_sprite 376 1 -18 272",
                      "draw_sprite 376 1 176 272"}));
    EXPECT_EQ(RealOf(global.g_cameraHeight), 284);
    EXPECT_EQ(Matching(lines, "draw_sprite 413 8 "), (Golden{"draw_sprite 413 8 180 239"})) << "the count's face";

    // The frame after a recharge and a shot.
    self.meterJiggle = 4;
    global.pFired = 1;
    const Golden shaken = Drawn([] { scrDrawHud4x3(); });
    EXPECT_EQ(RealOf(self.metery), 25);
    EXPECT_EQ(RealOf(self.chargeMetery), 241);
    EXPECT_EQ(Matching(shaken, "draw_sprite 416"), (Golden{"draw_sprite 416 0 174 46", "draw_sprite 416 1 174 46"}));
    // Cell 0 belongs to sprite 421, so losing the ten cells 0 to 9 takes nine lines from sprite
    // 419.
    EXPECT_EQ(Matching(shaken, "draw_sprite 419").size(), 183u - 9u) << "cells 0 to 9 fall to 232 or below";
    // The white bar is the same as before: neither the recharge nor the shot moves it.
    EXPECT_EQ(Matching(shaken, "draw_sprite_ext 590"), (Golden{"draw_sprite_ext 590 0 179 232 10 -179 0 16777215 1"}));
    // The count's face moves by 2 both ways from 180, 239, the same kick as in the standard
    // layout.
    EXPECT_EQ(Matching(shaken, "draw_sprite 413 8 "), (Golden{"draw_sprite 413 8 182 241"}));

    // No ammunition: every cell empty, no white bar.
    self.meterJiggle = 0;
    global.stammo = 0;
    const Golden empty = Drawn([] { scrDrawHud4x3(); });
    // A single frame is enough for all cells to change to the empty sprite. The bottom cell uses
    // it too, hence 184 and not 183.
    EXPECT_EQ(Matching(empty, "draw_sprite 418").size(), 184u);
    EXPECT_TRUE(Matching(empty, "draw_sprite_ext 590").empty());
}

// The gem meter is drawn in the well only: the test stands there.
TEST_F(HudLayoutsTest, TheGemMeterEasesBlinksAndTurnsToGemHigh)
{
    GoToRoom(rmMain);
    // Set after the room change, so that these values hold whatever entering the room did to them.
    global.death = 0;
    global.isPaused = 0;
    global.pTimeStop = 0;
    global.pugLessResist = 0;
    global.gemStreak = 1;
    global.gemStreakThreshold = 10;
    global.gemStreakTimer = 300;
    global.gemStreakTimerStart = 300;
    // Length and rise both start from 0, so the frame counts below are exact.
    self.gemLine = 0;
    self.gemStreakAscend = 0;
    const Golden first = Drawn([] { scrDrawHud4x3Top(); });
    const double x = RealOf(self.gemStreakDrawx), y = RealOf(self.gemStreakDrawy);
    EXPECT_EQ(x, std::round(RealOf(__view_get(0, 0)) + 81));
    EXPECT_EQ(y, std::round(RealOf(__view_get(1, 0)) + 24 + 4 - 2)) << "risen by 2 after one frame";
    auto at = [](const char* format, double a, double b) {
        char line[64];
        std::snprintf(line, sizeof line, format, a, b);
        return std::string(line);
    };
    const double gemX = x - std::round(RealOf(string_width(" 1")) / 2) + 4;
    // After one frame the bar reaches 1.25 to each side. Both halves are drawn outwards from the
    // middle, so the piece at x comes twice, then one at 1 pixel either way, and the ends sit at
    // the exact length.
    EXPECT_EQ(Matching(first, "draw_sprite"),
              (Golden{at("draw_sprite 393 1 %g %g", x, y), at("draw_sprite 393 1 %g %g", x, y),
                      at("draw_sprite 393 1 %g %g", x + 1, y), at("draw_sprite 393 1 %g %g", x - 1, y),
                      at("draw_sprite 393 0 %g %g", x + 1.25, y), at("draw_sprite 393 2 %g %g", x - 1.25, y),
                      at("draw_sprite 133 0 %g %g", gemX, y + 5)}));
    EXPECT_EQ(Matching(first, "draw_text").back(), at("draw_text %g %g \" 1\"", x, y + 6));

    std::vector<double> widths = {RealOf(self.gemLine)};
    for (int32_t frame = 0; frame < 9; frame++) {
        scrDrawHud4x3Top();
        widths.push_back(RealOf(self.gemLine));
    }
    // One gem of ten aims at a length of 5. Each frame adds a quarter of what is left, rounded up
    // to a multiple of 0.25: 1.25 first, then 0.9375 becomes 1. The rounding is what lets the bar
    // arrive at 5 instead of creeping towards it.
    EXPECT_EQ(widths, (std::vector<double>{1.25, 2.25, 3, 3.5, 4, 4.25, 4.5, 4.75, 5, 5}));
    // The rise goes to 16. The first frame covers 16 / 8 = 2, the second 14 / 8 = 1.75, and ten
    // draws have been made by now.
    EXPECT_NEAR(RealOf(self.gemStreakAscend), 16 * (1 - std::pow(7.0 / 8, 10)), 1e-9) << "an eighth of the way up a frame";

    // Gem high: the bar a pixel higher in frame 4, the animated ends and the badge.
    global.gemStreak = 10;
    global.pugLessResist = 1;
    const Golden high = Drawn([] { scrDrawHud4x3Top(); });
    const double yy = RealOf(self.gemStreakDrawy);
    EXPECT_EQ(RealOf(self.gemLine), 5 + 53.0 / 4) << "a quarter of the way to 58";
    // At a length of 18.25 each half has pieces at offsets 0 to 18, which is 19 a side with the
    // middle drawn twice.
    EXPECT_EQ(Matching(high, "draw_sprite 393 4").size(), 2u * 19u);
    EXPECT_EQ(Matching(high, "draw_sprite 393 4")[0], at("draw_sprite 393 4 %g %g", x, yy - 1));
    EXPECT_EQ(Matching(high, "draw_sprite 399").size(), 1u);
    EXPECT_EQ(Matching(high, "draw_sprite 394").size(), 1u);
    EXPECT_TRUE(Matching(high, "draw_text").empty()) << "the badge in place of the count";

    // The last 120 frames blink; a time stop holds it shown; paused, it only counts.
    global.gemStreakTimer = 100;
    std::string shown;
    for (int32_t frame = 0; frame < 4; frame++) {
        scrDrawHud4x3Top();
        shown += RealOf(self.gemStreakShow) == 1 ? '1' : '0';
    }
    // Which phase comes first depends on the draws made before, so either start is accepted as
    // long as shown and hidden alternate.
    EXPECT_TRUE(shown == "1010" || shown == "0101") << shown;
    global.pTimeStop = 1;
    scrDrawHud4x3Top();
    EXPECT_EQ(RealOf(self.gemStreakShow), 1);
    // The next checks build on this 0: the paused draw takes it to 1, and the draw after death
    // leaves it there.
    EXPECT_EQ(RealOf(self.time), 0);
    global.pTimeStop = 0;
    global.isPaused = 1;
    global.gemStreakTimer = 300;
    EXPECT_TRUE(Matching(Drawn([] { scrDrawHud4x3Top(); }), "draw_sprite").empty());
    EXPECT_EQ(RealOf(self.time), 1);
    // After death nothing moves.
    global.isPaused = 0;
    global.death = 1;
    EXPECT_TRUE(Drawn([] { scrDrawHud4x3Top(); }).size() == 2u);
    EXPECT_EQ(RealOf(self.time), 1);
}

TEST_F(HudLayoutsTest, TheOxygenCountBlinksRedWhenLow)
{
    global.gInWater = 1;
    // The count's colour per frame: W white on black, R red, - not drawn.
    const auto colours = [this](double oxygen, int32_t frames) {
        global.oxygen = oxygen;
        std::string seen;
        for (int32_t frame = 0; frame < frames; frame++) {
            const std::vector<TracedCall> colours = Named(Calls([] { scrDrawHud4x3Top(); }), "draw_set_colour");
            // The last colour set in the frame is the one that counts, because the black copies
            // are drawn first. Colours keep red in the lowest byte, so 0xFF is pure red.
            seen += colours.empty() ? '-' : colours.back().args[0] == 0xFF ? 'R' : 'W';
        }
        return seen;
    };
    EXPECT_EQ(colours(40, 3), "WWW");
    // The phase adds up in doubles: ten tenths fall short of 1.
    EXPECT_EQ(colours(39, 24), "WWWWWWWWWWRRRRRRRRRWWWWW");
    // Without this the next run would start from the phase the last one left, and its pattern
    // would shift.
    EXPECT_EQ(colours(40, 1), "W") << "plenty of oxygen clears the phase";
    // The phase grows by 0.2 instead of 0.1: white below 1, red from 1 and back to white at 2. The
    // tenth sum falls just short of 2, which gives a sixth red frame.
    EXPECT_EQ(colours(19, 12), "WWWWRRRRRRWW");
    global.hardMode = 1;
    EXPECT_EQ(colours(-1, 3), "RRR");
    EXPECT_EQ(colours(100, 1), "W");
    // Hard mode already warns at 99, with a phase step of 0.3: 0.9 is still white, 1.2 to 1.8 are
    // red and 2.1 wraps round.
    EXPECT_EQ(colours(99, 8), "WWWRRRWW");
    global.hardMode = 0;
    // The icon 8 pixels and 4 per character left of the count's centre.
    global.oxygen = 100;
    const Golden lines = Drawn([] { scrDrawHud4x3Top(); });
    const double tx = RealOf(__view_get(0, 0)) + 85;
    const double ty = RealOf(__view_get(1, 0)) + RealOf(__view_get(3, 0)) / 2 - 72;
    char icon[64];
    // "100" has three characters, so the icon stands 8 + 3 * 4 = 20 pixels left of the centre.
    std::snprintf(icon, sizeof icon, "draw_sprite 721 0 %g %g", tx - 20, ty - 1);
    EXPECT_EQ(Matching(lines, "draw_sprite"), (Golden{icon}));
    // The references write through to the globals. Each flag is cleared before the next one is
    // set, so each has to hide the count by itself.
    for (kit::Ref hide : {global.isPaused, global.noControl, global.deathMenuShow}) {
        hide = 1;
        EXPECT_EQ(colours(10, 1), "-");
        hide = 0;
    }
}

// The controller's Draw and Draw GUI pick the layout: the standard HP frame or the 4:3 one.
TEST_F(HudLayoutsTest, TheControllerPicksTheLayout)
{
    ASSERT_TRUE(bool(global.isPC));
    for (bool fourThree : {false, true}) {
        global.disp4x3 = fourThree;
        draw_trace::g_calls.clear();
        ASSERT_TRUE(harness->Step(1));
        // The trace holds a whole frame of the game, so the lines are narrowed to those the
        // controller drew. Both frames are looked for in both modes, so drawing the two layouts at
        // once would fail as well.
        const Golden lines = Lines(TracedBy(caller->m_id));
        EXPECT_EQ(Matching(lines, "draw_sprite 377 1").size(), fourThree ? 0u : 1u) << fourThree;
        EXPECT_EQ(Matching(lines, "draw_sprite 415 1").size(), fourThree ? 1u : 0u) << fourThree;
    }
}

} // namespace
