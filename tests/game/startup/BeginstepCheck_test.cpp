// scrControlBeginstepCheck on the controller: the gem-high streak, the low-time flag,
// bought items handed out in row order, the bounds it keeps, the knife-and-fork reward
// and the surface music.
#include "Files/Base/Thread.h"
#include "Files/Sound/Audio_Group.h"
#include "game/GameFixture.h"

#include <algorithm>

namespace {

using namespace game;

constexpr double kGemHighOn = 158, kStreakEnding = 159, kGemHighOff = 160;

// Most tests here set the globals and call scrControlBeginstepCheck directly, so one call stands
// for one step and no other event runs in between. The music test goes through harness->Step
// instead, because it depends on audio loading and a room change.
class BeginstepCheckTest : public GameFixture {
protected:
    static bool Playing(double sound) { return bool(audio_is_playing(sound)); }

    // The item notices, oldest first.
    std::vector<int32_t> Notices()
    {
        // Sorting by id gives creation order, since instance ids are handed out in rising order;
        // the item test relies on this to match notices to rows.
        std::vector<int32_t> ids = harness->Instances("itemNotif");
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(BeginstepCheckTest, GemHighStreak)
{
    // The timer counts down before the end check, so a starting value of 1 reaches 0 and ends the
    // streak in the same call. In the pause row the timer stays at 50, yet the level still drops
    // from 1 to 0 because a streak of 50 is under the threshold of 100.
    const struct {
        const char* name;
        double streak, level, timer, timeStop, paused, death;
        double wantLevel, wantStreak, wantTimer;
        bool on, off;
    } cases[] = {
        {"the streak reaches the threshold", 100, 0, 300, 0, 0, 0, 1, 100, 299, true, false},
        {"gem high holds without a sound", 140, 1, 300, 0, 0, 0, 1, 140, 299, false, false},
        {"a timer of 1 ends streak and gem high", 150, 1, 1, 0, 0, 0, 0, 0, 0, false, true},
        {"dying in gem high ends it silently", 150, 1, 1, 0, 0, 1, 0, 0, 0, false, false},
        {"below the threshold nothing changes", 99, 0, 300, 0, 0, 0, 0, 99, 299, false, false},
        {"a time stop holds the timer", 100, 0, 50, 1, 0, 0, 1, 100, 50, true, false},
        {"a pause holds the timer", 50, 1, 50, 0, 1, 0, 0, 50, 50, false, true},
    };
    for (const auto& c : cases) {
        // Silences the sounds of the previous row, which would otherwise still count as playing in
        // the on and off checks.
        audio_stop_all();
        global.gemStreakThreshold = 100;
        global.gemStreak = c.streak;
        global.pGunLevel = c.level;
        global.gemStreakTimer = c.timer;
        global.pTimeStop = c.timeStop;
        global.isPaused = c.paused;
        global.death = c.death;
        scrControlBeginstepCheck();
        EXPECT_EQ(RealOf(global.pGunLevel), c.wantLevel) << c.name;
        EXPECT_EQ(RealOf(global.gemStreak), c.wantStreak) << c.name;
        EXPECT_EQ(RealOf(global.gemStreakTimer), c.wantTimer) << c.name;
        EXPECT_EQ(Playing(kGemHighOn), c.on) << c.name;
        EXPECT_EQ(Playing(kGemHighOff), c.off) << c.name;
    }
}

TEST_F(BeginstepCheckTest, LowTimeFlagAndTheStreakEndingSound)
{
    global.gemStreakTimer = 120;
    scrControlBeginstepCheck();
    EXPECT_EQ(RealOf(self.gemStreakLowNotif), 1) << "119 after the countdown";

    // The test starts the sound itself so that stopping it can be observed. The timer goes from
    // 301 to 300, which is not yet low, so the flag clears and the sound stops.
    audio_play_sound(kStreakEnding, 50, false);
    global.gemStreakTimer = 301;
    scrControlBeginstepCheck();
    EXPECT_EQ(RealOf(self.gemStreakLowNotif), 0);
    EXPECT_FALSE(Playing(kStreakEnding));

    audio_play_sound(kStreakEnding, 50, false);
    // Counts down to 0: the low flag is set, but the sound must stop all the same.
    global.gemStreakTimer = 1;
    scrControlBeginstepCheck();
    EXPECT_EQ(RealOf(self.gemStreakLowNotif), 1);
    EXPECT_FALSE(Playing(kStreakEnding)) << "stopped once the streak has run out";
}

TEST_F(BeginstepCheckTest, BoughtItemsAreHandedOutInRowOrderOneUnitPerStep)
{
    for (int32_t row = 100; row <= 105; row++) global.ug(row, 1) = 1;
    // A second unit in one row shows that a step takes one unit from each row rather than emptying
    // it.
    global.ug(101, 1) = 2;
    global.ammo = 8;
    global.stammo = 3;
    global.playerHpMax = 4;
    global.playerHp = 0; // room below the maximum for every heal: no heart piece raises it

    scrControlBeginstepCheck();
    const std::vector<int32_t> notices = Notices();
    // Must be fatal: the loop below indexes two arrays of six entries by notice number.
    ASSERT_EQ(notices.size(), 6u);
    // One entry per row from 100 to 105. Ammo rises by 1, 2 and 1 from 8 to 12; health rises by 1,
    // 2, 1 and 1 from 0 to 5.
    const double types[] = {1, 0, 1, 0, 2, 1}, amounts[] = {1, 1, 2, 2, 1, 1};
    for (size_t n = 0; n < notices.size(); n++) {
        EXPECT_EQ(RealOf(of.notifType(notices[n])), types[n]) << n;
        EXPECT_EQ(RealOf(of.notifAmount(notices[n])), amounts[n]) << n;
    }
    EXPECT_EQ(RealOf(self.myNotif), notices.back());
    EXPECT_EQ(RealOf(global.ammo), 12) << "battery, car battery and energy drink";
    EXPECT_EQ(RealOf(global.stammo), 12);
    EXPECT_EQ(RealOf(global.playerHpMax), 5) << "curry";
    EXPECT_EQ(RealOf(global.playerHp), 5) << "rice ball, sushi, energy drink and curry";
    for (int32_t row = 100; row <= 105; row++) EXPECT_EQ(RealOf(global.ug(row, 1)), row == 101 ? 1 : 0) << row;

    // Only row 101 still holds a unit, so this call adds one notice and one ammo; the call after
    // it finds every row empty and adds nothing.
    scrControlBeginstepCheck();
    EXPECT_EQ(Notices().size(), 7u);
    EXPECT_EQ(RealOf(global.ammo), 13);
    EXPECT_EQ(RealOf(global.ug(101, 1)), 0);
    scrControlBeginstepCheck();
    EXPECT_EQ(Notices().size(), 7u);
}

TEST_F(BeginstepCheckTest, HealthAndConsumptionFollowTheirSources)
{
    global.playerHpMax = 4;
    global.playerHp = 7;
    global.pBulConRate = 2;
    scrControlBeginstepCheck();
    EXPECT_EQ(RealOf(global.playerHp), 4);
    EXPECT_EQ(RealOf(global.ammoConRate), 2);
}

TEST_F(BeginstepCheckTest, KnifeAndForkRewardsEveryTenBodies)
{
    global.pugKnifefork = 1;
    global.bodiesEaten = 25;
    const double left[] = {15, 5, 5};
    for (double want : left) {
        // Each call takes off at most one ten: 25 becomes 15, then 5, and 5 stays because it is
        // below ten.
        scrControlBeginstepCheck();
        EXPECT_EQ(RealOf(global.bodiesEaten), want);
    }
    global.pugKnifefork = 0;
    global.bodiesEaten = 30;
    scrControlBeginstepCheck();
    EXPECT_EQ(RealOf(global.bodiesEaten), 30);
}

TEST_F(BeginstepCheckTest, TheSurfaceMusicStartsOnceItsGroupHasLoaded)
{
    // The group loads on its own thread, so wait for that thread before stepping. The group and
    // its loader are both checked for null first.
    if (CAudioGroup* group = g_AudioGroups.GetGroup(1); group && group->loader) group->loader->WaitForExit();
    ASSERT_TRUE(harness->Step(2));
    ASSERT_TRUE(bool(audio_group_is_loaded(1)));
    EXPECT_FALSE(Playing(global.bgm.Get().Real())) << "never outside the surface rooms";

    GoToRoom(rmMenu);
    ASSERT_TRUE(harness->Step(1));
    EXPECT_TRUE(Playing(global.bgm.Get().Real()));
    EXPECT_EQ(RealOf(global.OLchannel[5]), RealOf(global.bgm));
}

} // namespace
