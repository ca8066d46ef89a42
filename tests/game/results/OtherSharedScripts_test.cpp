// The small shared scripts: oxygen, the release notes, limbo debris sounds on the silent
// device, the crawler's wall probe, the neighbour mask and the wobbling caption's state.
#include "game/GameFixture.h"
#include "game/terrain/WallLook.h"

#include "Files/Debug/Error.h"

#include <cmath>
#include <set>

namespace {

using namespace game;

class OtherSharedScriptsTest : public SharedScriptsFixture {};

// The text is cut only at "\r\n", and whatever follows the last cut is kept: n separators give n +
// 1 lines, and an empty text gives one empty line.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    lines.push_back(text.substr(at));
    return lines;
}

TEST_F(OtherSharedScriptsTest, OxygenFillsToAHundredAndRestartsThePlayersTicks)
{
    const Value player = instance_create(100, 100, objPlayer_n);
    const struct {
        double before, after;
    } cases[] = {{95, 100}, {100, 100}, {50, 60}};
    // 95 + 10 is capped at 100, while 50 + 10 stays 60. The alarms and the stun are set afresh for
    // each case because the previous pass left them at the very values expected here.
    for (const auto& c : cases) {
        global.oxygen = c.before;
        of.alarm(player)[9] = 2;
        of.alarm(player)[8] = -1;
        of.oxyGetStun(player) = 0;
        gainOxygen(10);
        EXPECT_EQ(RealOf(global.oxygen), c.after) << c.before;
        EXPECT_EQ(RealOf(of.alarm(player)[9]), 30);
        EXPECT_EQ(RealOf(of.alarm(player)[8]), 5);
        EXPECT_EQ(RealOf(of.oxyGetStun(player)), 7);
    }
}

TEST_F(OtherSharedScriptsTest, ReleaseNotesInEnglishUnlessJapanese)
{
    global.languageJp = 0;
    const std::vector<std::string> english = Lines(TextOf(releasenoteText()));
    ASSERT_EQ(english.size(), 18u);
    EXPECT_EQ(english[0], "-cleaner pause menu\\");
    EXPECT_EQ(english[14], "will now give ") << "its trailing space kept";
    EXPECT_EQ(english[17], "cute animations");
    std::vector<size_t> pageEnds;
    for (size_t n = 0; n < english.size(); n++)
        if (english[n].back() == '\\') pageEnds.push_back(n + 1);
    EXPECT_EQ(pageEnds, (std::vector<size_t>{1, 5, 8, 11, 13, 16}));

    global.languageJp = 1;
    const std::vector<std::string> japanese = Lines(TextOf(releasenoteText()));
    ASSERT_EQ(japanese.size(), 11u);
    EXPECT_EQ(japanese[7], "レベル2を");
    EXPECT_EQ(japanese[10], "-テンシュにかわいいうごきを");
}

TEST_F(OtherSharedScriptsTest, LimboSoundsComeFromTheirGroup)
{
    global.gameVolume = 1;
    global.gInWater = -1;
    std::set<double> picked;
    // If the four sounds are drawn evenly, 40 draws miss a given one with a chance of (3/4)^40,
    // about 1 in 100,000, so the exact set can be expected.
    for (int32_t n = 0; n < 40; n++) {
        limboBreakSound(2);
        picked.insert(RealOf(self.limbobSound));
    }
    EXPECT_EQ(picked, (std::set<double>{243, 244, 245, 246}));
    EXPECT_NEAR(RealOf(audio_sound_get_gain(self.sndsnd)), 0.7, 1e-6) << "in place of soundPlay's gain";

    // Group 9 picks a group first: each group, not each sound, equally likely.
    std::set<double> groups;
    // With nine equally likely groups, a given one stays out of 200 draws with a chance of
    // (8/9)^200, which is negligible.
    for (int32_t n = 0; n < 200; n++) {
        limboBreakSound(9);
        groups.insert(RealOf(self.limboSndType));
        EXPECT_TRUE(RealOf(self.limbobSound) < 247 || RealOf(self.limbobSound) > 251) << "247 to 251 in no group";
    }
    EXPECT_EQ(groups, (std::set<double>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

    limboBreakSound(12);
    EXPECT_EQ(RealOf(self.limbobSound), 225) << "any other group";
}

TEST_F(OtherSharedScriptsTest, CrawlerProbesWallsOnItsRightHandSide)
{
    const TestObjects& t = TestObjects::Get();
    // The crawler has to become self before direction is set, since the bare direction and
    // self.boxSize below are the current instance's.
    kit::g_Self = Instance_FindById(instance_create(300, 300, t.mover).Int());
    // The 16-pixel square around (300, 300) reaches 308; one pixel to the right-hand side
    // of a crawler moving right is one pixel down.
    instance_create(292, 309, t.wall);
    // At 180 the right-hand side is up and at 90 it is to the right, so in neither case does the
    // square get down to the wall at y = 309.
    const struct {
        double direction, found;
    } cases[] = {{0, 1}, {180, 0}, {90, 0}};
    for (const auto& c : cases) {
        direction = c.direction;
        EXPECT_EQ(RealOf(crawlCheck(300, 300, 16)), c.found) << c.direction;
    }
    // Half of the 16 passed in, left on the crawler by the probe.
    EXPECT_EQ(RealOf(self.boxSize), 8);

    // Neither the crawler itself nor a platform counts.
    kit::g_Self = Instance_FindById(instance_create(600, 300, t.mover).Int());
    // The square around (604, 304) spans 596 to 612 across and 296 to 312 down, so it takes in
    // both (600, 300) and (600, 308), where the crawler and the platform were created.
    instance_create(600, 308, t.platform);
    direction = 0;
    EXPECT_EQ(RealOf(crawlCheck(604, 304, 16)), 0);
}

TEST_F(OtherSharedScriptsTest, NeighbourMaskPicksTheWallImage)
{
    const TestObjects& t = TestObjects::Get();
    kit::g_Self = Instance_FindById(instance_create(200, 200, t.wall).Int());
    instance_create(200, 184, t.wall); // above
    instance_create(184, 200, t.wall); // left
    instance_create(232, 200, t.wall); // not a neighbour
    // Two neighbours touch this wall and give 9, which is 1 + 8, one bit each. The wall at x = 232
    // is 32 pixels away and adds nothing. The mask stays in self.i and serves unchanged as the
    // image number.
    autoTileImage(t.wall);
    EXPECT_EQ(RealOf(self.i), 9);
    EXPECT_EQ(RealOf(image_index), 9);
}

// Kept at namespace scope because the raise hook is a lambda without captures and can reach no
// local of the test.
std::vector<std::string> g_raised;

// The tiles ask place_meeting and position_meeting through their direct entries: a refused
// argument reads as the builtin's own refusal, whatever builtin ran last.
TEST_F(OtherSharedScriptsTest, TheTilesNeighbourQueriesRefuseAsTheBuiltinsDo)
{
    kit::g_Self = Instance_FindById(instance_create(200, 200, TestObjects::Get().wall).Int());
    Error_SetRaiseHook([](const char* message) { g_raised.push_back(message); });
    for (const char* builtin : {"place_meeting", "position_meeting"}) {
        SCOPED_TRACE(builtin);
        g_raised.clear();
        // The builtin is first called by name with a string in place of an object, and the one
        // message it raises becomes the text the tile scripts must match.
        CallNamed(builtin, {200, 200, "wall"});
        ASSERT_EQ(g_raised.size(), 1u);
        const std::string expected = g_raised[0];
        EXPECT_NE(expected.find(builtin), std::string::npos) << expected;
        g_raised.clear();
        // A different builtin runs in between, so a refusal that named the last builtin called
        // would mention abs and fail the comparison.
        CallNamed("abs", {1});
        if (std::string(builtin) == "place_meeting")
            NeighbourMask("wall");
        else
            SetLightCorners("wall");
        // A tile script may query several neighbours and so raise several times; the count is left
        // open, but each message must be the same.
        ASSERT_FALSE(g_raised.empty());
        for (const std::string& message : g_raised) EXPECT_EQ(message, expected);
    }
    // The hook is not tied to this test's lifetime; left in place, it would go on collecting later
    // errors in g_raised.
    Error_SetRaiseHook(nullptr);
}

TEST_F(OtherSharedScriptsTest, WobblingCaptionKeepsItsPhaseAndEndsWhite)
{
    whompCreate();
    EXPECT_EQ(RealOf(self.time), 0);
    drawWhompText(80, 40, "HARD#MODE", 4, 0.06);
    drawWhompText(80, 40, "HARD#MODE", 4, 0.06);
    // Each draw adds its last argument to the phase, so two draws give 2 * 0.06 = 0.12, and
    // sineTime is the absolute sine of that, about 0.1197.
    EXPECT_NEAR(RealOf(self.time), 0.12, 1e-12);
    EXPECT_NEAR(RealOf(self.sineTime), std::abs(std::sin(0.12)), 1e-6);
    EXPECT_EQ(RealOf(self.i), 5) << "one past the last red copy";
    EXPECT_EQ(RealOf(CallNamed("draw_get_colour", {})), c_white);

    // The copy counter starts at 0 and runs up to and including the fourth argument: 4 leaves it
    // at 5, while -1 ends the loop before its first pass.
    drawWhompText(80, 40, "HARD", -1, 0.06);
    EXPECT_EQ(RealOf(self.i), 0) << "no red copy";
}

} // namespace
