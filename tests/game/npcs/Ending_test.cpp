// The ending in the well room, its alarms brought forward where only their lengths matter:
// the sparkles' intervals by the camera's state, the fade-out's chain to its end menu, the
// credits' real-time scroll, skip, meows and pit, and the cat's pick-up from behind.
#include "game/ScriptWatch.h"
#include "game/enemies/EnemiesFixture.h"

#include "Files/Base/Clock.h"
#include "Files/Run/Run_Timing.h"

#include <cmath>
#include <vector>

using namespace game;

WATCH_GAME_SCRIPT(scrBossPatPit);

extern std::vector<std::vector<double>> g_emitMovingFxCalls;

namespace ending_test {

class EndingTest : public WellTest {
protected:
    void SetUp() override
    {
        WellTest::SetUp();
        // Its input reading would overwrite the presses the tests make.
        WITH(objControlerN) instance_destroy();
        CameraState(0);
        g_emitMovingFxCalls.clear();
        g_scrBossPatPitCalls.clear();
    }
    void TearDown() override
    {
        global.lowSpec = 0;
        ExpectNoError();
        WellTest::TearDown();
    }

    static void CameraState(double state) { WITH(parentCamera) self.endingCamera = state; }
    // `n` steps, each taking 1/rate of a second of real time.
    void StepsAt(int rate, int n)
    {
        for (int i = 0; i < n; i++) {
            g_FrameClock.stepStart = Clock_GetMicroseconds() - (1000000 + rate - 1) / rate;
            Step();
        }
    }
    // Runs alarm `number` of `id` in the next step; alarm `read` after that step, or -2 when
    // the instance is gone.
    double FireAlarm(const kit::Value& id, int number, int read)
    {
        of.alarm(id)[number] = 1;
        Step();
        return Exists(id) ? Var(of.alarm(id)[read]) : -2;
    }
    static size_t Sparkles()
    {
        size_t n = 0;
        for (const std::vector<double>& call : g_emitMovingFxCalls) n += call[2] == 654 || call[2] == 655;
        return n;
    }
    static double Var(const kit::Ref& ref) { return RealOf(ref); }
};

// Each interval two thirds of the last, in whole steps, down to 3 (12 in the low-spec mode);
// with the credits ended, one step more each.
TEST_F(EndingTest, TheSparklesComeFasterWhileTheCreditsRunAndSlowerAfter)
{
    struct Case {
        bool lowSpec;
        double state;
        std::vector<double> intervals;
    };
    for (const Case& c : {Case{false, 0, {120, 120, 80, 53, 35, 23, 15, 10, 7, 4, 3, 3}},
                          Case{true, 0, {120, 120, 80, 53, 35, 23, 15, 12, 12}}, Case{false, 2, {120, 120, 121, 122, 123}}}) {
        global.lowSpec = c.lowSpec;
        CameraState(c.state);
        const Value s = instance_create(0, 0, endingSparkle);
        std::vector<double> intervals = {Var(of.alarm(s)[0])};
        while (intervals.size() < c.intervals.size()) {
            intervals.push_back(FireAlarm(s, 0, 0));
            EXPECT_EQ(RealOf(of.image_angle(of.myFx(s))), 0) << "upright while it rises";
        }
        EXPECT_EQ(intervals, c.intervals) << c.lowSpec << " " << c.state;
        EXPECT_EQ(Sparkles(), c.intervals.size() - 1);
        instance_destroy(s);
        g_emitMovingFxCalls.clear();
    }
}

// The alarm that finds the camera's pan done still makes its sparkle, and the last.
TEST_F(EndingTest, TheSparklesEndWithTheCamerasPan)
{
    const Value s = instance_create(0, 0, endingSparkle);
    CameraState(3);
    of.alarm(s)[0] = 1;
    Step();
    EXPECT_EQ(Sparkles(), 1u);
    EXPECT_FALSE(Exists(s));
}

// The fade's frames fall from 11 to 0 ten steps apart; the closing line's wait is set by the
// fade's last alarm, so it counts down in that step already (119), then 180 steps of the
// line, 180 of pause, and one end menu. The line is drawn only while it is shown.
TEST_F(EndingTest, TheFadeOutsChainEndsInOneEndMenu)
{
    const Value f = instance_create(0, 0, endingFadeOut);
    EXPECT_EQ(Var(of.alarm(f)[0]), 10);
    for (double frame = 10; frame >= 0; frame--) {
        EXPECT_EQ(FireAlarm(f, 0, 0), 10) << frame;
        EXPECT_EQ(Var(of.fadeFrame(f)), frame);
    }
    EXPECT_EQ(FireAlarm(f, 0, 1), 119);
    EXPECT_EQ(Var(of.fadeFrame(f)), 0);
    const std::vector<double> phases = {1, 2};
    for (double phase : phases) {
        EXPECT_EQ(FireAlarm(f, 1, 1), 180);
        EXPECT_EQ(Var(of.showThanks(f)), phase);
        EXPECT_EQ(RealOf(instance_number(EndMenu)), 0);
    }
    FireAlarm(f, 1, 1);
    EXPECT_EQ(RealOf(instance_number(EndMenu)), 1);
    Step(3);
    EXPECT_EQ(RealOf(instance_number(EndMenu)), 1);
    EXPECT_TRUE(Exists(f)) << "it stays under the menu";
}

// The wait is 456 sixtieths of a second of real time and the scroll 36 pixels a second, at
// 60 and at 30 steps a second; the text's height is its drawn height in the font of the
// moment.
TEST_F(EndingTest, TheCreditsScrollByRealTime)
{
    for (int rate : {60, 30}) {
        const Value c = instance_create(240, kTop, Credit);
        EXPECT_EQ(Var(of.scrollAlarm(c)), 456);
        EXPECT_EQ(Var(of.creditHeight(c)), RealOf(string_height(string_hash_to_newline(of.actualText(c)))));
        of.scrollAlarm(c) = 12;
        const int wait = 12 * rate / 60;
        StepsAt(rate, wait - 1);
        EXPECT_EQ(Var(of.startScroll(c)), 0) << rate;
        StepsAt(rate, 1);
        EXPECT_EQ(Var(of.startScroll(c)), 1) << rate;
        const double started = Var(of.scrolly(c));
        EXPECT_LT(started, -150) << "it moves from the step it starts";
        StepsAt(rate, rate / 6);
        EXPECT_NEAR(Var(of.scrolly(c)) - started, -6, 0.02) << rate;
        instance_destroy(c);
    }
}

// Presses 1 to 8 spell the prompt, the ninth skips to the end, telling the camera once; a
// press after the end counts no more. Skipped, the credits end after the camera's pan with
// no meow.
TEST_F(EndingTest, NinePressesSkipTheCredits)
{
    const Value c = instance_create(240, kTop, Credit);
    const char* prompts[] = {"s", "sk", "ski", "skip", "Skip", "SKip", "SKIp", "SKIP", ""};
    for (int press = 1; press <= 9; press++) {
        global.dUp = 1;
        Step();
        global.dUp = 0;
        EXPECT_EQ(TextOf(of.skipText(c)), prompts[press - 1]) << press;
        EXPECT_EQ(Var(of.endingCamera(parentCamera)), press < 9 ? 0 : 2) << press;
    }
    EXPECT_EQ(Var(of.scrolly(c)), -(Var(of.creditHeight(c)) + 160));
    EXPECT_EQ(Var(of.meowCount(c)), 5);
    CameraState(0);
    global.dUp = 1;
    Step();
    global.dUp = 0;
    EXPECT_EQ(Var(of.skipInput(c)), 9);
    EXPECT_EQ(Var(of.endingCamera(parentCamera)), 0) << "written once";
    EnemyCallsReset();
    CameraState(3);
    Step();
    EXPECT_EQ(Var(of.alarm(c)[0]), 60);
    EXPECT_EQ(FireAlarm(c, 0, 3), 270);
    EXPECT_EQ(FireAlarm(c, 3, 3), -2) << "gone";
    EXPECT_EQ(LastSound(), -1) << "no meow";
}

// At the natural end the camera is told; after its pan, 60 steps, then 270 to the first
// distant meow, 210 to the second, 180 to the pit built on the builder, once.
TEST_F(EndingTest, AfterTheCameraTwoMeowsThenThePit)
{
    const Value builder = instance_create(160, 20000, objBuilder);
    const Value c = instance_create(240, kTop, Credit);
    of.scrolly(c) = -(Var(of.creditHeight(c)) + 159.5);
    of.scrollAlarm(c) = 0;
    of.startScroll(c) = 1;
    StepsAt(60, 2);
    EXPECT_EQ(Var(of.endingCamera(parentCamera)), 2);
    EXPECT_EQ(Var(of.stopScroll(c)), 1);
    CameraState(3);
    Step();
    EXPECT_EQ(Var(of.alarm(c)[0]), 60);
    EXPECT_EQ(FireAlarm(c, 0, 3), 270);
    EXPECT_EQ(Var(of.finalScroll(c)), 3);
    struct Meow {
        double next, gain, pitch;
    };
    for (Meow m : {Meow{210, 0.3, 0.85}, Meow{180, 0.6, 0.9}}) {
        EnemyCallsReset();
        EXPECT_EQ(FireAlarm(c, 3, 3), m.next);
        EXPECT_EQ(LastSound(), 347);
        EXPECT_NEAR(RealOf(audio_sound_get_gain(of.distantMeow(c))), m.gain, 1e-6);
        EXPECT_NEAR(RealOf(audio_sound_get_pitch(of.distantMeow(c))), m.pitch, 1e-6);
    }
    EXPECT_TRUE(g_scrBossPatPitCalls.empty());
    EXPECT_EQ(FireAlarm(c, 3, 3), -2) << "gone";
    EXPECT_EQ(g_scrBossPatPitCalls.size(), 1u);
    EXPECT_EQ(RealOf(instance_number(Credit)), 0);
    instance_destroy(builder);
}

// A player 3 pixels behind the cat does not pick it up, 4 pixels does; the pick-up plays
// with the player hidden and held, then the player carries the cat.
TEST_F(EndingTest, ThePlayerPicksTheCatUpFromBehind)
{
    for (double behind : {3.0, 4.0}) {
        const Value cat = Put(Cat, 240, kTop + 100);
        of.xdir(cat) = 1;
        of.image_xscale(cat) = 1;
        const Value player = Player(240 - behind, kTop + 100);
        of.image_xscale(player) = 1;
        Step();
        EXPECT_EQ(Var(of.pickedUp(cat)), behind >= 4) << behind;
        if (behind < 4) {
            instance_destroy(cat);
            instance_destroy(player);
            continue;
        }
        EXPECT_EQ(Var(of.noDraw(player)), 1);
        EXPECT_EQ(RealOf(global.noControl), 1);
        EXPECT_EQ(Var(of.sprite_index(cat)), 45);
        int steps = 0;
        while (Exists(cat)) {
            ASSERT_EQ(Var(of.noDraw(player)), 1);
            Step();
            ASSERT_LT(++steps, 100);
        }
        EXPECT_EQ(Var(of.noDraw(player)), 0);
        EXPECT_EQ(RealOf(global.noControl), 0);
        EXPECT_EQ(RealOf(global.ending), 1);
        EXPECT_EQ(Var(of.spriteIdle(player)), 36);
        EXPECT_EQ(Var(of.spriteRun(player)), 30);
        EXPECT_EQ(Var(of.spriteShoot(player)), 41);
        global.ending = 0;
    }
}

// From in front, or from behind facing the other way, the player does not pick it up; its
// meow frame shows 29 steps: the meow's alarm 2 sets the alarm 3 that ends it, which
// counts down in that step already.
TEST_F(EndingTest, TheCatsMeowFrameAndTheWrongSides)
{
    for (double facing : {1.0, -1.0}) {
        const Value cat = Put(Cat, 240, kTop + 100);
        of.xdir(cat) = 1;
        of.image_xscale(cat) = 1;
        const Value player = Player(240 + 6 * facing, kTop + 100);
        of.image_xscale(player) = facing;
        Step();
        EXPECT_EQ(Var(of.pickedUp(cat)), 0) << facing;
        instance_destroy(player);
        instance_destroy(cat);
    }
    const Value cat = Put(Cat, 240, kTop + 100);
    of.alarm(cat)[0] = -1;
    of.alarm(cat)[2] = 1;
    Step();
    int shown = 0;
    while (std::floor(Var(of.image_index(cat))) == 1 && shown < 60) {
        ++shown;
        Step();
    }
    EXPECT_EQ(shown, 29);
}

} // namespace ending_test
