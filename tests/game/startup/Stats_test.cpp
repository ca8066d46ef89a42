// saveStats at the end of a run, on the controller of the stand-in: the records it keeps
// and writes to save.ini, the gems of a run folded in once, and the leaderboard scores a
// signed-in service is handed.
#include "game/GameFixture.h"

#include "Files/IO/Platform.h"
#include "Files/IO/PlatformServices.h"
#include "Files/IO/Win32/SaveArea.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace stats_test {

using namespace game;

// Calls saveStats on the controller and compares three results: the record globals, the keys in
// save.ini and the scores handed to the recording service. SetUp puts the globals and the service
// into a known state, each test then assigns one run's values, saves, and reads back through Saved
// or ScoresPosted. The globals, the file and the list of posts outlive a single call, so tests
// that save more than once reset whichever of them would carry over.
constexpr double kUnwritten = -999;

class StatsTest : public GameFixture {
protected:
    void SetUp() override
    {
        // The base class runs first, so nothing it does while starting the game can overwrite the
        // values assigned below.
        GameFixture::SetUp();
        PlatformServices_Reset();
        global.gameGem = 0;
        global.totalGems = 0;
        global.recordMaxGemsSingleRun = 0;
        global.recordFurthestReached = 0;
        global.recordMaxCombo = 0;
        global.recordFastestGame = -1;
        global.recordFastestGameHard = -1;
        global.hardMode = -1;
        global.bossDead = 0;
        global.area = 1;
        global.level = 1;
    }
    void TearDown() override
    {
        PlatformServices_Reset();
        // The reported system is not part of the fixture object. Without this line the last system
        // set by BoardNamesFollowTheSystem would still be reported in the tests that follow.
        Platform_SetReportedSystem(os_windows, -1);
        GameFixture::TearDown();
    }

    // Reads one key of the "stats" section. A key the file lacks comes back as kUnwritten, which
    // keeps "not written" apart from a stored 0 or -1.
    static double Saved(const char* key)
    {
        ini_open("save.ini");
        const double value = RealOf(ini_read_real("stats", key, kUnwritten));
        ini_close();
        return value;
    }
};

TEST_F(StatsTest, TheRecordsOfARunAreKeptAndWritten)
{
    // The furthest point is area times ten plus level, plus 100 in hard mode (hard is 1, not -1):
    // 3-2 gives 32, or 132 in hard. With bossDead at 2 a clear gives 90 or 190, although 5-1 alone
    // would be 51. The value only rises: dying in 1-2 gives 12 and leaves a record of 32 in place.
    const struct {
        const char* what;
        double area, level, hard, bossDead, gameTime, fastest, fastestHard, furthest;
        double wantFastest, wantFastestHard, wantFurthest;
        // What the file should hold afterwards. A fastest time is written only when it is beaten,
        // so the slower clear expects kUnwritten here while the global stays at 50000.
        double savedFastest, savedFastestHard, savedHardUnlocked;
    } cases[] = {
        {"first normal clear", 5, 1, -1, 2, 54000, -1, -1, 0, 54000, -1, 90, 54000, kUnwritten, 1},
        {"slower normal clear", 5, 1, -1, 2, 54000, 50000, -1, 90, 50000, -1, 90, kUnwritten, kUnwritten, 1},
        {"equal time is no record", 5, 1, -1, 2, 50000, 50000, -1, 90, 50000, -1, 90, kUnwritten, kUnwritten, 1},
        {"a stored 1 is no record", 5, 1, -1, 2, 60000, 1, -1, 90, 60000, -1, 90, 60000, kUnwritten, 1},
        {"hard clear", 5, 1, 1, 2, 40000, 50000, -1, 90, 50000, 40000, 190, kUnwritten, 40000, 1},
        {"death in 3-2", 3, 2, -1, 0, 9000, -1, -1, 23, -1, -1, 32, kUnwritten, kUnwritten, kUnwritten},
        {"death in 3-2 hard", 3, 2, 1, 0, 9000, -1, -1, 23, -1, -1, 132, kUnwritten, kUnwritten, kUnwritten},
        {"death short of the record", 1, 2, -1, 0, 9000, -1, -1, 32, -1, -1, 32, kUnwritten, kUnwritten, kUnwritten},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts without a file. Otherwise the second row would read the 54000 written by
        // the first one instead of kUnwritten.
        std::filesystem::remove(std::filesystem::path(Platform_GetSaveDirectory()) / "save.ini");
        // Reset before the row's values are assigned, so that it cannot replace them.
        ResetPlayer();
        // Taken before the save, because a clear writes hardUnlocked to the file and must leave
        // the global as it was.
        const double hardUnlocked = RealOf(global.hardUnlocked);
        global.area = c.area;
        global.level = c.level;
        global.hardMode = c.hard;
        global.bossDead = c.bossDead;
        global.gameTime = c.gameTime;
        global.recordFastestGame = c.fastest;
        global.recordFastestGameHard = c.fastestHard;
        global.recordFurthestReached = c.furthest;
        EXPECT_EQ(RealOf(saveStats()), 0);
        EXPECT_EQ(RealOf(global.recordFastestGame), c.wantFastest);
        EXPECT_EQ(RealOf(global.recordFastestGameHard), c.wantFastestHard);
        EXPECT_EQ(RealOf(global.recordFurthestReached), c.wantFurthest);
        EXPECT_EQ(Saved("recordFurthestReached"), c.wantFurthest);
        EXPECT_EQ(Saved("recordFastestGame"), c.savedFastest);
        EXPECT_EQ(Saved("recordFastestGameHard"), c.savedFastestHard);
        EXPECT_EQ(Saved("hardUnlocked"), c.savedHardUnlocked);
        EXPECT_EQ(RealOf(global.hardUnlocked), hardUnlocked) << "only the file changes";
    }
}

// The boss's last alarm and then the end menu both save one cleared run: its gems count
// once, and gems taken between the two calls are added by the second.
TEST_F(StatsTest, ARunsGemsAreFoldedInOnce)
{
    global.totalGems = 1000;
    global.recordMaxGemsSingleRun = 300;
    global.gameGem = 300;
    saveStats();
    EXPECT_EQ(RealOf(global.totalGems), 1300);
    EXPECT_EQ(RealOf(global.recordMaxGemsSingleRun), 300) << "an equal count is no record";
    // The same 300 gems are already in the total, so this call adds 0. Adding the whole count
    // again would give 1600.
    saveStats();
    EXPECT_EQ(RealOf(global.totalGems), 1300);
    // Only the 20 gems since the last save are added, 1300 + 20, and 320 now beats the record of
    // 300.
    global.gameGem = 320;
    saveStats();
    EXPECT_EQ(RealOf(global.totalGems), 1320);
    EXPECT_EQ(RealOf(global.recordMaxGemsSingleRun), 320);
    EXPECT_EQ(Saved("gems"), 1320);
    EXPECT_EQ(Saved("recordRunGem"), 320);

    // The next run starts from the saved total and folds its own gems in.
    ResetPlayer();
    EXPECT_EQ(RealOf(global.totalGems), 1320);
    // After the reset the count starts afresh: all 5 gems are added to 1320, with nothing measured
    // against the earlier run's 320.
    global.gameGem = 5;
    saveStats();
    EXPECT_EQ(RealOf(global.totalGems), 1325);
}

// Comparable and printable, so that whole lists can be matched with EXPECT_EQ and shown readably
// when they differ.
struct Posted {
    std::string name;
    double score;
    bool operator==(const Posted&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Posted& p) { return out << p.name << " " << p.score; }
};

// Keeps the order of posting and drops posts of other kinds. The tests compare the order too.
std::vector<Posted> ScoresPosted()
{
    std::vector<Posted> out;
    for (const ServicePost& post : Platform_ServicePosts())
        if (post.kind == ServicePostKind::Score) out.push_back({post.name, post.value});
    return out;
}

// Without a service nothing is posted. Signed in, the four records go to their boards;
// a fastest time is posted only when there is one, never as 0.
TEST_F(StatsTest, ASignedInServiceIsHandedTheStoredRecords)
{
    global.recordMaxCombo = 42;
    global.gameGem = 80;
    // Times are posted at 100 for every 60 counted, so 600 becomes 1000. 3603 is expected as 6004,
    // just under the exact 6005, so this value is sensitive to how the conversion rounds.
    global.recordFastestGame = 3603;
    saveStats();
    EXPECT_TRUE(Platform_ServicePosts().empty());

    Platform_SetAchievementsAvailable(true);
    saveStats();
    EXPECT_EQ(ScoresPosted(), (std::vector<Posted>{{"gemsSingleRun", 80}, {"longestCombo", 42},
                                                    {"fastestClearTime", 6004}}));
    // The hard board's name is set even though no hard time was posted; recordFastestGameHard is
    // still -1 from SetUp.
    EXPECT_EQ(TextOf(self.lbidTimeHard), "fastestClearTimeHard");

    // Drops the posts of the first part, after which the service has to be made available again.
    PlatformServices_Reset();
    Platform_SetAchievementsAvailable(true);
    // A stored 0 counts as no time, just like -1. The 80 gems are posted again because the stored
    // record is sent, not the gain of this call.
    global.recordFastestGame = 0;
    global.recordFastestGameHard = 600;
    saveStats();
    EXPECT_EQ(ScoresPosted(), (std::vector<Posted>{{"gemsSingleRun", 80}, {"longestCombo", 42},
                                                    {"fastestClearTimeHard", 1000}}));
}

TEST_F(StatsTest, BoardNamesFollowTheSystem)
{
    Platform_SetAchievementsAvailable(true);
    const struct {
        double os;
        const char* gemBoard;
    } cases[] = {{os_ios, "gemsSingleRun"}, {os_android, "ANDROID_BOARD_GEMS"}, {os_windows, "gemsSingleRun"}};
    for (const auto& c : cases) {
        // Clears the previous system's posts, so that the first entry below belongs to this one.
        PlatformServices_Reset();
        Platform_SetAchievementsAvailable(true);
        Platform_SetReportedSystem(c.os, -1);
        saveStats();
        // Stops here on an empty list, since indexing it would be undefined. The gem board is the
        // first score posted.
        ASSERT_FALSE(ScoresPosted().empty());
        EXPECT_EQ(ScoresPosted()[0].name, c.gemBoard) << c.os;
    }
}

} // namespace
