// The notices and the objects of the heads-up display's family, run frame by frame in the
// well: the combo reward's tiers and lines, the level title card's timeline, the module
// and item notices, the time fields, the dither fade, the leftovers and the credits text.
#include "game/player/DrawTrace.h"
#include "game/player/PlayerFixture.h"

#include <algorithm>

namespace {

using namespace game;

// Creates the notices through the scripts that raise them or directly, steps the game and watches
// the fields, draws and sounds that result. SetUp swaps the player's camera for one that stands
// still, because positions are compared with the view. Alarms and reveals are counted in steps
// from creation, so an extra Step ahead of a count shifts its numbers. The sound lists and the
// draw trace keep growing, which is why the tests clear them, or note their size, just before the
// part they judge.
class HudNoticesTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // The notices are placed against a still view: a camera that stands where the
        // player's was.
        WITH(camMain)
        {
            // Inside WITH, `self` is the old camera. The new one has to be made first, while the
            // old position can still be read.
            instance_create(RealOf(self.x), RealOf(self.y), TestObjects::Get().camera);
            instance_destroy();
        }
        StartDrawTrace();
        global.death = 0;
        global.hardMode = 0;
        global.lowSpec = 0;
    }
    // Frames run until `done`, at most `limit`; how many ran.
    int32_t StepUntil(const std::function<bool()>& done, int32_t limit)
    {
        // The condition is tested before each step, so one that already holds gives 0. After the
        // last step it is tested once more, and -1 means it never held.
        for (int32_t frames = 0; frames < limit; frames++) {
            if (done()) return frames;
            Step();
        }
        return done() ? limit : -1;
    }
    static std::vector<double> SoundsPlayed(const std::vector<std::vector<double>>& calls)
    {
        std::vector<double> sounds;
        // The sound is the first value of a recorded call.
        for (const std::vector<double>& call : calls) sounds.push_back(call[0]);
        return sounds;
    }
};

TEST_F(HudNoticesTest, ComboTiersPayTheirRewardsAlsoWhenDead)
{
    // The rewards add up: 8 pays gems, 15 adds ammunition and 25 adds HP, while 7 lies just under
    // the lowest tier. The blink starts at 90 plus 15 for each line, so 4 lines give 150, and the
    // notice goes 15 steps after that.
    const struct {
        double combo;
        std::vector<double> sounds;
        double gems, ammo, hp, lines, blink, gone;
    } tiers[] = {
        {7, {}, 0, 8, 2, 0, 90, 105},
        {8, {315}, 100, 8, 2, 2, 120, 135},
        {15, {315, 316}, 100, 9, 2, 3, 135, 150},
        {25, {315, 316, 317}, 100, 9, 3, 4, 150, 165},
    };
    for (bool dead : {false, true}) {
        for (const auto& tier : tiers) {
            SCOPED_TRACE(tier.combo);
            global.death = dead;
            global.currency = 0;
            global.ammo = 8;
            // Starts below the capacity, so a refill can be seen: from a combo of 15 on it becomes
            // 9, the raised capacity, and otherwise it stays 2.
            global.stammo = 2;
            global.playerHp = 2;
            global.playerHpMax = 4;
            global.comboCount = tier.combo;
            ClearCalls();
            comboDone();
            std::vector<double> rewards;
            // Other sounds may play as well; only the three reward sounds are compared, in their
            // order.
            for (double sound : SoundsPlayed(g_soundPlayOLCalls))
                if (sound >= 315 && sound <= 317) rewards.push_back(sound);
            EXPECT_EQ(rewards, tier.sounds);
            EXPECT_EQ(RealOf(global.currency), tier.gems);
            EXPECT_EQ(RealOf(global.ammo), tier.ammo);
            EXPECT_EQ(RealOf(global.stammo), tier.combo >= 15 ? tier.ammo : 2);
            EXPECT_EQ(RealOf(global.playerHp), tier.hp);
            // A spawn call counts only if all six values match, among them the player's position.
            const bool battery = std::any_of(g_scrEffectSpawnCalls.begin(), g_scrEffectSpawnCalls.end(), [](auto& call) {
                return call == std::vector<double>{RealOf(global.plx), RealOf(global.ply), 111, 1, 0, -50500};
            });
            EXPECT_EQ(battery, tier.combo >= 15);
            const Value notice = instance_find(comboRewardText, 0);
            EXPECT_EQ(bool(instance_exists(notice)), !dead) << "a dead player sees nothing";
            // With a dead player there is no notice whose fields could be read, but the rewards
            // above have been checked in full.
            if (dead) continue;
            EXPECT_EQ(RealOf(of.showBonusMax(notice)), tier.lines);
            EXPECT_EQ(RealOf(of.comboNum(notice)), tier.combo);
            EXPECT_EQ(RealOf(of.alarm(notice)[1]), tier.blink);
            EXPECT_EQ(RealOf(of.alarm(notice)[0]), tier.gone);
            // Removed before the next tier, which looks up the first notice and would otherwise
            // find this one.
            WITH(notice) instance_destroy();
            Step();
        }
    }
}

TEST_F(HudNoticesTest, TheRewardLinesComeInOneByOneAndTheNoticeBlinksAway)
{
    global.comboCount = 25;
    comboDone();
    const Value notice = instance_find(comboRewardText, 0);
    std::vector<int32_t> shownAt;
    int32_t blinkAt = -1, step = 0;
    while (bool(instance_exists(notice)) && step < 300) {
        Step();
        step++;
        // The number of entries is the number of lines seen so far, so a step is noted only when
        // another line comes in. The first arrives at step 2 and the others ten steps apart.
        if (RealOf(of.showBonus(notice)) > double(shownAt.size())) shownAt.push_back(step);
        if (blinkAt < 0 && bool(of.flashing(notice))) blinkAt = step;
    }
    EXPECT_EQ(shownAt, (std::vector<int32_t>{2, 12, 22, 32}));
    EXPECT_EQ(blinkAt, 150);
    // The blink at 150 and the end at 165 are the two alarm values of the top tier, reached to the
    // step.
    EXPECT_EQ(step, 165);
}

// On the effects surface: the count, the banner, the lines entering 4 pixels low, the
// flash; kept 30 pixels inside the view's edges.
TEST_F(HudNoticesTest, TheRewardDrawsOnTheEffectsSurface)
{
    global.comboCount = 8;
    comboDone();
    const Value notice = instance_find(comboRewardText, 0);
    const int32_t id = RealOf(notice);
    // Far beyond the right edge, so the position drawn is the limit, 30 pixels inside the view.
    of.relativex(notice) = 500;
    std::vector<std::string> gemLines;
    for (int32_t frame = 0; frame < 17; frame++) {
        draw_trace::g_calls.clear();
        Step();
        for (const std::string& line : Lines(Named(TracedBy(id), "draw_sprite")))
            if (line.rfind("draw_sprite 403 10 ", 0) == 0) gemLines.push_back(line);
    }
    const double vw = RealOf(__view_get(2, 0));
    EXPECT_EQ(RealOf(of.xxx(notice)), vw - 30);
    const double y = RealOf(of.yyy(notice));
    std::vector<std::string> want;
    // The second line comes in at step 12, so the 17 steps contain six draws of it. It starts 4
    // pixels low, rises by one a draw and then rests.
    for (double pop : {4, 3, 2, 1, 0, 0}) {
        char line[64];
        std::snprintf(line, sizeof line, "draw_sprite 403 10 %g %g", vw - 30 - 12, y + 12 + pop);
        want.push_back(line);
    }
    EXPECT_EQ(gemLines, want) << "shown from step 12";
    of.relativex(notice) = 0;
    Step();
    EXPECT_EQ(RealOf(of.xxx(notice)), 30);
    EXPECT_EQ(RealOf(of.flashFrame(notice)), 8.25) << "eleven draws of 0.75";
}

// The card's hold and exit alarms are set by the alarm before them, which the runtime's
// alarm pass counts down in the same step: each starts a step sooner than it is set for.
TEST_F(HudNoticesTest, TheTitleCardSpellsHoldsAndDropsItsLetters)
{
    // Language, area and level are set before the card is made, because its text is already there
    // right after creation.
    global.globalLanguage = "english";
    global.area = 3;
    global.level = 2;
    global.hardMode = 1;
    const Value card = instance_create(0, 0, levelNumber);
    EXPECT_EQ(TextOf(of.levelTxt(card)), "AQUIFER-H2");
    int32_t lastShown = -1, falls = -1, step = 0;
    while (bool(instance_exists(card)) && step < 400) {
        Step();
        step++;
        // "AQUIFER-H2" has ten characters, so 10 means that the whole title is out.
        if (lastShown < 0 && RealOf(of.txtShown(card)) == 10) lastShown = step;
        if (falls < 0 && RealOf(of.txtExit(card)) == 1) falls = step;
    }
    EXPECT_EQ(lastShown, 36);
    EXPECT_EQ(falls, 160 - 1);
    // The early starts add up: the letters fall one step sooner, at 159, and the card goes two
    // steps sooner, at 198.
    EXPECT_EQ(step, 200 - 2);

    global.hardMode = 0;
    global.area = 9;
    global.level = 1;
    // The area's name becomes a single space while the level number still follows. Without hard
    // mode there is no H.
    EXPECT_EQ(TextOf(of.levelTxt(instance_create(0, 0, levelNumber))), " -1") << "a missing key";
}

// One letter's offset after each draw: revealed at -2, drawn at -2, -1 and 0 and resting
// at 1; falling, drawn at 2 and 3, then out of sight at 4 and still at 5.
TEST_F(HudNoticesTest, ALetterRestsThenFallsOutOfSight)
{
    global.globalLanguage = "english";
    global.area = 1;
    global.level = 1;
    const Value card = instance_create(0, 0, levelNumber);
    const int32_t id = RealOf(card);
    // From the offset it was made with: whether the first frame draws it depends on the
    // effects surface being there yet.
    std::vector<double> offsets{RealOf(of.txtAt(card)(1, 2))};
    std::vector<double> drawnAt;
    const double txty = 84;
    for (int32_t frame = 0; frame < 200 && bool(instance_exists(card)); frame++) {
        draw_trace::g_calls.clear();
        Step();
        // The card may go during the step, and its fields cannot be read after that.
        if (!bool(instance_exists(card))) break;
        const double offset = RealOf(of.txtAt(card)(1, 2));
        // Stored only when it changes, so the list shows the path of the offset and not how long
        // it rested.
        if (offsets.empty() || offsets.back() != offset) offsets.push_back(offset);
        // The letter's own pass, the last of its five at the letter's x.
        std::vector<TracedCall> letter;
        for (const TracedCall& call : Named(TracedBy(id), "draw_text"))
            if (call.text == "C" && call.args[0] == RealOf(of.txtx(card))) letter.push_back(call);
        // Steps in which the letter is not drawn add nothing. That is why this list ends at 3
        // while the offset itself goes on to 5.
        if (!letter.empty() && (drawnAt.empty() || drawnAt.back() != letter.back().args[1] - txty))
            drawnAt.push_back(letter.back().args[1] - txty);
    }
    EXPECT_EQ(offsets, (std::vector<double>{-2, -1, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(drawnAt, (std::vector<double>{-2, -1, 0, 1, 2, 3}));
}

TEST_F(HudNoticesTest, TheModuleNoticeSpellsItsNameThenRaisesTheItemNotice)
{
    const Value notice = instance_create(RealOf(__view_get(0, 0)) + 80, RealOf(__view_get(1, 0)) + 150, moduleText);
    // The fields are filled in after creation but before the first step, so the notice never runs
    // without its text.
    of.moduleTxt(notice) = "SHOTGUN";
    of.moduleType(notice) = 0;
    of.itemAmount(notice) = 1;
    ClearCalls();
    std::vector<int32_t> reveals;
    int32_t itemAt = -1;
    for (int32_t step = 1; step <= 60 && itemAt < 0; step++) {
        // Only calls added during this step are looked at, which ties each sound to the step it
        // was played in.
        const size_t before = g_soundPlayCalls.size();
        Step();
        for (size_t n = before; n < g_soundPlayCalls.size(); n++) {
            if (g_soundPlayCalls[n][0] == 334) reveals.push_back(step);
            if (g_soundPlayCalls[n][0] == 105) itemAt = step;
        }
    }
    // Seven letters give six sounds, five steps apart. The item notice follows 15 to 17 steps
    // after the last one, between steps 46 and 48.
    EXPECT_EQ(reveals, (std::vector<int32_t>{6, 11, 16, 21, 26, 31}));
    EXPECT_GE(itemAt, 31 + 15);
    EXPECT_LE(itemAt, 31 + 17);
    const Value item = of.myNotif(notice);
    ASSERT_TRUE(bool(instance_exists(item)));
    EXPECT_EQ(RealOf(of.notifType(item)), 0);
    EXPECT_EQ(RealOf(of.notifAmount(item)), 1);
    EXPECT_EQ(RealOf(of.y(item)), RealOf(of.y(notice)) + 4);
    // In the exit phase the settled letters are past the exit rule: nothing is drawn.
    of.txtExit(notice) = 1;
    draw_trace::g_calls.clear();
    Step();
    EXPECT_TRUE(Named(TracedBy(RealOf(notice)), "draw_text").empty());
}

TEST_F(HudNoticesTest, NoticesStayInsideTheViewAndStackUp)
{
    Step(); // the view settles on the still camera
    const double vx = RealOf(__view_get(0, 0)), vw = RealOf(__view_get(2, 0)), vy = RealOf(__view_get(1, 0));
    // The height is the same for all, so notices made at the same x overlap.
    const auto make = [&](double x) {
        const Value notice = instance_create(x, vy + 150, moduleText);
        of.moduleTxt(notice) = "GUN";
        of.moduleType(notice) = 1;
        of.itemAmount(notice) = 1;
        return notice;
    };
    const Value notice = make(vx + vw - 2);
    Step(2);
    const double width = RealOf(of.txtWidth(notice));
    EXPECT_EQ(RealOf(of.txtx(notice)), vx + vw - 10 - width) << "its right edge 10 pixels inside";
    const Value older = make(vx + 80);
    const Value newer = make(vx + 80);
    Step(3);
    // Three steps move it three pixels, while the newer one keeps its place.
    EXPECT_EQ(RealOf(of.y(older)), vy + 153) << "moves down while it overlaps a newer one";
    EXPECT_EQ(RealOf(of.y(newer)), vy + 150);

    const Value item = instance_create(vx + 2, vy + 150, itemNotif);
    of.notifType(item) = 1;
    of.notifAmount(item) = 2;
    std::string seen;
    for (int32_t step = 1; step <= 90; step++) {
        draw_trace::g_calls.clear();
        Step();
        const std::vector<TracedCall> texts = Named(TracedBy(RealOf(item)), "draw_text");
        if (!texts.empty()) {
            EXPECT_EQ(texts.back().text, "+ 2");
            // Made 2 pixels from the left edge, it is held 10 pixels inside, plus half the text's
            // width because x is the middle of the text.
            EXPECT_EQ(texts.back().args[0], vx + 10 + RealOf(string_width("+ 1")) / 2);
        }
        // Five steps around the start of the blink: still drawn at 58 and 59, gone at 60, back at
        // 61, gone at 62.
        if (step == 58 || step == 59 || step == 60 || step == 61 || step == 62) seen += texts.empty() ? '-' : 'D';
    }
    EXPECT_EQ(seen, "DD-D-") << "drawn every other step from step 60";
    EXPECT_FALSE(bool(instance_exists(item))) << "gone at step 90";
    // The 90 steps of the loop moved the older notice too. It stopped at 16 pixels, although there
    // was time for many more.
    EXPECT_EQ(RealOf(of.y(older)), vy + 166) << "until they no longer overlap: 16 pixels";
}

TEST_F(HudNoticesTest, TimeFieldsRingTheirAreaAndTheGoalStartsTheWindOnce)
{
    global.pTimeStop = 0;
    global.area = 2;
    const Value goal = instance_create(x, y, goalTimeField);
    EXPECT_EQ(RealOf(of.image_xscale(goal)), 2);
    const double radius = RealOf(of.radius(goal));
    EXPECT_TRUE(radius >= 128 && radius <= 130) << radius;
    global.area = 1;
    global.level = 1;
    EXPECT_FALSE(bool(instance_exists(instance_create(0, 0, startTimeField)))) << "the first level has none";

    // The stand-in gives the fields no mask: the test gives the goal field one.
    of.sprite_index(goal) = 594;
    // No wind is playing at the start, so the first contact has to start one.
    global.voidWind = -1;
    ClearCalls();
    Step(5);
    std::vector<std::vector<double>> winds;
    // The wind is one of seven sounds, 349 to 355, so the test counts calls in that range and does
    // not expect a particular one.
    for (const std::vector<double>& call : g_soundPlayOLCalls)
        if (call[0] >= 349 && call[0] <= 355) winds.push_back(call);
    ASSERT_EQ(winds.size(), 1u) << "one wind while it plays";
    EXPECT_EQ(winds[0][1], 90);
    EXPECT_TRUE(bool(audio_is_playing(global.voidWind)));

    // The ring: while time stands, its radius stands.
    global.pTimeStop = 1;
    // Noted after time has stopped, so the steps that follow must leave it exactly as it is.
    const double held = RealOf(of.radius(goal));
    Step(3);
    EXPECT_EQ(RealOf(of.radius(goal)), held);
}

TEST_F(HudNoticesTest, TheDitherFadeHandsControlBack)
{
    GoToRoom(rmMenu);
    ASSERT_EQ(harness->Instances("ditherFade").size(), 1u);
    EXPECT_TRUE(bool(global.noControl));
    Step();
    draw_trace::g_calls.clear();
    Step();
    const int32_t fade = harness->Instances("ditherFade")[0];
    const std::vector<TracedCall> drawn = TracedBy(fade);
    EXPECT_EQ(Lines(Named(drawn, "draw_sprite_tiled")), (std::vector<std::string>{"draw_sprite_tiled 732 0 0 0"}));
    ASSERT_EQ(Named(drawn, "surface_set_target").size(), 1u);
    EXPECT_EQ(Named(drawn, "surface_set_target")[0].args[0], RealOf(global.surfaceDissipate));
    // The count goes on from the steps already run. If control never came back it would be -1, and
    // the lower bound below would fail.
    const int32_t frames = StepUntil([] { return !bool(global.noControl); }, 200);
    // Held 30 steps, then 12 frames at 0.2 a step, whose sum in doubles falls just short
    // of 12 after 60 steps.
    EXPECT_GE(frames + 3, 30 + 5 * 12);
    EXPECT_LE(frames + 3, 30 + 5 * 12 + 2);
    EXPECT_TRUE(harness->Instances("ditherFade").empty());
}

TEST_F(HudNoticesTest, TheLeftoversLeaveATileAndResetTheOnlineUser)
{
    // Far left of the well, where no wall tile lies.
    ASSERT_EQ(RealOf(tile_layer_find(100, -990, -990)), -1);
    instance_create(-1000, -1000, tiletest);
    EXPECT_EQ(RealOf(instance_number(tiletest)), 0) << "gone at once";
    const Value tile = tile_layer_find(100, -990, -990);
    EXPECT_EQ(RealOf(CallNamed("layer_tile_get_sprite", {tile})), 738);
    // A tile laid at -1000 covers -1000 to -985. The probe at -990 falls inside it, those at -1001
    // and -984 just outside.
    EXPECT_EQ(RealOf(tile_layer_find(100, -1001, -990)), -1) << "one 16 x 16 tile";
    EXPECT_EQ(RealOf(tile_layer_find(100, -984, -984)), -1);
    // Some value other than the reset one, so that the -1 below shows a change.
    global.g_userId = 7;
    instance_create(0, 0, objXboxLive);
    EXPECT_EQ(RealOf(global.g_xboxLiveUser), -1);
    EXPECT_EQ(TextOf(global.g_gamerTag), "none");
    EXPECT_EQ(TextOf(global.g_activatingUserPtr), "none");
    EXPECT_EQ(RealOf(global.g_userId), -1);
}

TEST_F(HudNoticesTest, TheCreditsTextKeepsItsLayout)
{
    const std::string text = TextOf(scrCreditText());
    EXPECT_EQ(text.size(), 1377u);
    EXPECT_EQ(text.find('#'), std::string::npos);
    std::vector<std::string> lines;
    size_t start = 0;
    // Splits at each line break. The text after the last one has no break of its own and is added
    // after the loop.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    ASSERT_EQ(lines.size(), 241u);
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 19u) << line;
        // A return or line feed left inside a line would mean a break that is not the full pair.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    }
    EXPECT_FALSE(lines.front().empty());
    EXPECT_TRUE(lines[1].empty() && lines[32].empty() && !lines[33].empty()) << "32 blank lines after the title";
    EXPECT_EQ(lines.back(), "and YOU!");
    // The last line has index 240, so the blank ones before it begin at 208 and the text ends at
    // 207.
    EXPECT_TRUE(lines[240 - 32].empty() && !lines[240 - 33].empty()) << "32 blank lines before the close";
    // The four role blocks: 1, 2, 4 and 5 lines of role, a blank and a name, then 26, 21, 24
    // and 14 blank lines.
    const std::vector<std::vector<std::string>> roles = {
        {"a game by"}, {"sound design", "by"}, {"music", "&", "sound design", "by"},
        {"additional", "artwork", "&", "japanese font", "by"}};
    const int gaps[] = {26, 21, 24, 14};
    size_t at = 33;
    for (size_t block = 0; block < roles.size(); block++) {
        for (const std::string& role : roles[block]) EXPECT_EQ(lines[at++], role) << block;
        EXPECT_TRUE(lines[at++].empty()) << block;
        EXPECT_FALSE(lines[at++].empty()) << "the name of block " << block;
        for (int n = 0; n < gaps[block]; n++) EXPECT_TRUE(lines[at++].empty()) << block;
    }
    // Reached only if all the blocks had the expected length; a line too many or too few above
    // shifts this check and the next.
    EXPECT_FALSE(lines[at].empty()) << "the publisher's name";
    EXPECT_EQ(lines[at + 24], "special thanks");
}

} // namespace
