// The leaderboard page through the real controller, driven by gamepad 0, on a stand-in
// whose header carries a Steam app id and the fake Steam: each view's request, the rows
// filled from the newest result only, what the page draws before and after it, and where
// confirm and cancel lead.
#include "Files/Support/DataStructures.h"
#include "Files/Steam/Steam.h"
#include "Host/Steam/Fake/FakeSteam.h"
#include "game/ScriptWatch.h"
#include "game/menus/MenusFixture.h"
#include "support/StandInFile.h"

#include <algorithm>

extern std::vector<WatchedText> g_scrDrawBorderTextBlackTexts, g_scrDrawBorderTextRedTexts;

namespace leaderboard_menu_test {

using namespace game;
using Entry = Host::FakeSteam::Entry;

constexpr const char* kGems = "HIGHEST GEM COUNT IN A RUN";
constexpr const char* kCombo = "LONGEST COMBO";
constexpr const char* kTime = "FASTEST TIME";
constexpr const char* kTimeHard = "FASTEST TIME HARD";

// The stand-in with a negative app id: the link starts and writes no id file. Written once
// per process, removed at its end.
const std::string& SteamStandIn()
{
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("qv_steam_standin_" + std::to_string(getpid()));
        ~Folder() { std::filesystem::remove_all(path); }
    };
    static const Folder folder;
    static const std::string path = [] {
        datafile::DataFile df;
        std::string errors;
        if (!BuildStandIn(true, &df, &errors)) return std::string();
        df.header.steamAppId = uint32_t(-480);
        return WriteDataFile(df, folder.path);
    }();
    return path;
}

class LeaderboardMenuTest : public MenusFixture {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(SteamStandIn().empty());
        Host::Steam_SetBackEnd(&steam);
        steam.personaName = "Player";
        MenusFixture::SetUp();
        ASSERT_TRUE(Steam_IsInitialised());
    }
    void TearDown() override
    {
        MenusFixture::TearDown();
        Steam_Reset();
        Host::Steam_SetBackEnd(nullptr);
    }
    std::string DataFile() const override { return SteamStandIn(); }

    // The page opened during a pause, as the records page opens it.
    int32_t Open()
    {
        GoToRoom(rmMenu);
        global.noControl = 0;
        global.pauseInput = 1;
        Frames();
        EXPECT_TRUE(global.isPaused);
        WITH(objPauseMenu) instance_destroy();
        const int32_t menu = RealOf(instance_create(0, 0, SteamLeaderboardMenu));
        g_soundPlayOLCalls.clear();
        return menu;
    }
    // A board of `count` ranked users, the player at `playerRank` (0: not on it).
    void AddBoard(const char* name, int32_t count, int32_t playerRank, int32_t score = 0)
    {
        std::vector<Entry> entries;
        for (int32_t rank = 1; rank <= count; rank++) {
            const Host::SteamUserId user = rank == playerRank ? steam.userId : Host::SteamUserId(1000 + rank);
            if (rank != playerRank) steam.names[user] = "user" + std::to_string(rank);
            entries.push_back({user, rank, score ? score : 1000 - rank, {}});
        }
        steam.AddBoard(name, std::move(entries));
    }
    std::vector<std::string> Downloads() const { return steam.CallsOf("DownloadLeaderboardEntries"); }
    static std::string Row(Value column, int32_t i)
    {
        const Value v = column[i];
        return v.Kind() == VALUE_STRING ? TextOf(v) : std::to_string(int64_t(RealOf(v)));
    }
    static const WatchedText* Drawn(const std::vector<WatchedText>& texts, const std::string& text)
    {
        auto found = std::find_if(texts.begin(), texts.end(), [&](const WatchedText& t) { return t.text == text; });
        return found == texts.end() ? nullptr : &*found;
    }

    Host::FakeSteam steam;
};

// Right walks the eight views and wraps to the first, left from the first wraps to the
// last; every change sends exactly one request for the view it shows.
TEST_F(LeaderboardMenuTest, TheViewsWrapAndEachChangeSendsOneRequest)
{
    for (const char* board : {kGems, kCombo, kTime, kTimeHard}) AddBoard(board, 12, 3);
    const int32_t menu = Open();
    Frames(2);
    const std::string prefix = "DownloadLeaderboardEntries ";
    EXPECT_EQ(Downloads(), std::vector<std::string>{prefix + kGems + " 0 1 8"});
    const std::vector<std::string> views = {prefix + kGems + " 1 -5 2",     prefix + kCombo + " 0 1 8",
                                            prefix + kCombo + " 1 -5 2",    prefix + kTime + " 0 1 8",
                                            prefix + kTime + " 1 -5 2",     prefix + kTimeHard + " 0 1 8",
                                            prefix + kTimeHard + " 1 -5 2", prefix + kGems + " 0 1 8"};
    for (size_t step = 0; step < views.size(); step++) {
        SCOPED_TRACE(step);
        Tap(kRight);
        EXPECT_EQ(RealOf(of.showingBoard(menu)), double((step + 1) % 8));
        const std::vector<std::string> sent = Downloads();
        ASSERT_EQ(sent.size(), step + 2);
        EXPECT_EQ(sent.back(), views[step]);
    }
    Tap(kLeft);
    EXPECT_EQ(RealOf(of.showingBoard(menu)), 7);
    EXPECT_EQ(Downloads().back(), views[6]);
    EXPECT_EQ(steam.Calls("FindLeaderboard"), 4) << "each board is looked for once";

    // Both in one step: back where it was, asked for again, the move sound started twice.
    g_soundPlayOLCalls.clear();
    const size_t before = Downloads().size();
    Tap(kLeft | kRight);
    EXPECT_EQ(RealOf(of.showingBoard(menu)), 7);
    ASSERT_EQ(Downloads().size(), before + 1);
    EXPECT_EQ(Downloads().back(), views[6]);
    EXPECT_EQ(Sounds(), (std::vector<double>{324, 324}));
    ExpectNoError();
}

// The rows take the newest request's result; an older one that arrives after it, in the
// same pump, changes nothing, and the decoded structures are all freed.
TEST_F(LeaderboardMenuTest, TheRowsComeFromTheNewestResultOnly)
{
    AddBoard(kGems, 12, 3);
    const int32_t maps = DS_CountMaps(), lists = DS_CountLists();
    const int32_t menu = Open();
    EXPECT_EQ(Row(of.steam_rank(menu), 0), "-");
    // The first view's request and the second's go out together once the board is found.
    Tap(kRight);
    Frames();
    EXPECT_EQ(RealOf(of.showingBoard(menu)), 1);
    EXPECT_EQ(Downloads().size(), 2u);
    const std::vector<std::string> ranks = {"1", "2", "3", "4", "5", "-", "-", "-", "-", "-", "-"};
    for (int32_t i = 0; i < 11; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Row(of.steam_rank(menu), i), ranks[size_t(i)]) << "around the player: ranks 1 to 5";
        EXPECT_EQ(Row(of.steam_name(menu), i), i == 2 ? "Player" : i < 5 ? "user" + ranks[size_t(i)] : "-");
        EXPECT_EQ(Row(of.steam_score(menu), i), i < 5 ? std::to_string(1000 - i - 1) : "0");
    }
    EXPECT_EQ(DS_CountMaps(), maps);
    EXPECT_EQ(DS_CountLists(), lists);

    // Back on the first view: its own rows.
    Tap(kLeft);
    EXPECT_EQ(Row(of.steam_rank(menu), 7), "8");
    EXPECT_EQ(Row(of.steam_name(menu), 7), "user8");
    ExpectNoError();
}

// Before the result "..." stands where the rows go; then the rows, the player's own name in
// red also on a global view, and on the time views the scores as times.
TEST_F(LeaderboardMenuTest, ThePageDrawsDotsUntilTheRowsArriveAndThePlayerInRed)
{
    AddBoard(kGems, 12, 3);
    AddBoard(kTime, 12, 0, 83456);
    AddBoard(kTimeHard, 12, 0, 83456);
    const int32_t menu = Open();
    g_scrDrawBorderTextBlackTexts.clear();
    Frames();
    const double vx = RealOf(__view_get(0, 0)), vy = RealOf(__view_get(1, 0));
    const WatchedText* dots = Drawn(g_scrDrawBorderTextBlackTexts, "...");
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->x, vx + 80);
    EXPECT_EQ(dots->y, vy + 104);
    ASSERT_NE(Drawn(g_scrDrawBorderTextBlackTexts, "MOST GEMS"), nullptr);

    Frames(2);
    g_scrDrawBorderTextBlackTexts.clear();
    g_scrDrawBorderTextRedTexts.clear();
    Frames();
    EXPECT_EQ(Drawn(g_scrDrawBorderTextBlackTexts, "..."), nullptr);
    const WatchedText* own = Drawn(g_scrDrawBorderTextRedTexts, "Player");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->x, vx + 152);
    EXPECT_EQ(own->y, vy + 88 + 36);
    EXPECT_EQ(own->halign, 2);
    EXPECT_EQ(Drawn(g_scrDrawBorderTextBlackTexts, "Player"), nullptr);
    const WatchedText* other = Drawn(g_scrDrawBorderTextBlackTexts, "user1");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->y, vy + 88);
    EXPECT_EQ(std::count_if(g_scrDrawBorderTextBlackTexts.begin(), g_scrDrawBorderTextBlackTexts.end(),
                            [&](const WatchedText& t) { return t.x == vx + 8 && t.halign == 0; }),
              8)
        << "eight ranks";

    for (int32_t taps = 0; taps < 4; taps++) Tap(kRight);
    Frames(2);
    EXPECT_EQ(RealOf(of.showingBoard(menu)), 4);
    g_scrDrawBorderTextBlackTexts.clear();
    Frames();
    EXPECT_NE(Drawn(g_scrDrawBorderTextBlackTexts, "01:23:45"), nullptr);
    EXPECT_NE(Drawn(g_scrDrawBorderTextBlackTexts, "FASTEST TIME"), nullptr);

    Tap(kRight);
    Tap(kRight);
    g_scrDrawBorderTextRedTexts.clear();
    Frames();
    EXPECT_NE(Drawn(g_scrDrawBorderTextRedTexts, "FASTEST TIME"), nullptr) << "the hard board's title";
    ExpectNoError();
}

// A board that is missing and a player who is not logged on leave the rows empty and the
// page waiting; so does the view around a player who has no entry on the board.
TEST_F(LeaderboardMenuTest, AFailedOrEmptyDownloadLeavesThePageWaiting)
{
    struct Case {
        const char* name;
        bool board;
        bool loggedOn;
    };
    for (const Case& c : {Case{"missing board", false, true}, Case{"not logged on", true, false}}) {
        SCOPED_TRACE(c.name);
        steam.boards.clear();
        if (c.board) AddBoard(kGems, 12, 0);
        steam.loggedOn = c.loggedOn;
        const int32_t menu = Open();
        EXPECT_EQ(RealOf(of.score_get(menu)) >= 0, c.loggedOn);
        Frames(3);
        EXPECT_EQ(Row(of.steam_rank(menu), 0), "-");
        EXPECT_EQ(Row(of.steam_name(menu), 0), "-");
        global.isPaused = 0;
        Frames();
        ASSERT_EQ(Count("SteamLeaderboardMenu"), 0u);
    }

    steam.loggedOn = true;
    AddBoard(kGems, 12, 0);
    const int32_t menu = Open();
    Frames(3);
    EXPECT_EQ(Row(of.steam_rank(menu), 0), "1");
    Tap(kRight);
    Frames(2);
    EXPECT_EQ(Row(of.steam_rank(menu), 0), "-") << "no entry around a player who has none";
    ExpectNoError();
}

// Confirm, cancel and both together each bring one records page back with its cursor on
// the first entry, and one confirm sound.
TEST_F(LeaderboardMenuTest, ConfirmAndCancelLeadBackToTheRecordsOnce)
{
    for (const uint16_t buttons : {kConfirm, kCancel, uint16_t(kConfirm | kCancel)}) {
        SCOPED_TRACE(buttons);
        Open();
        Frames();
        g_soundPlayOLCalls.clear();
        Tap(buttons);
        EXPECT_EQ(Count("SteamLeaderboardMenu"), 0u);
        ASSERT_EQ(Count("RecordMenu"), 1u);
        EXPECT_EQ(RealOf(of.cursorAt(Menu("RecordMenu"))), 0);
        EXPECT_EQ(Count("objPauseMenu"), 0u) << "the records page did not see the same press";
        EXPECT_EQ(Sounds(), std::vector<double>{322});
        global.isPaused = 0;
        Frames();
    }
    ExpectNoError();
}

} // namespace leaderboard_menu_test
