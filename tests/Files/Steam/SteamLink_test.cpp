// The Steam link on the fake Steam: start-up by app id and its failures, the shutdown,
// stats and achievements, the leaderboard cache, queue, downloads and uploads with their
// event maps as an instance's Steam event sees them, and the user information.
#include "tests/Files/Steam/SteamLinkFixture.h"

#include <algorithm>
#include <iterator>

namespace steam_link_test {

using Entry = Host::FakeSteam::Entry;

// The name contains spaces, so recorded calls that carry it are compared as whole lines or by
// prefix, never split into words.
constexpr const char* kGems = "HIGHEST GEM COUNT IN A RUN";

// ---- start-up and shutdown ----

TEST_F(SteamLinkTest, TheAppIdDecidesWhetherTheLinkStartsAndWhetherItsFileIsWritten)
{
    struct Case {
        int32_t appId;
        bool starts;
        const char* file;
    };
    // Zero keeps the link off. A positive id starts it and is written to the file. A negative id
    // starts it without writing the file. Start stores the id as uint32_t, so -480 sits in the
    // header as 4294966816 and the link has to read it back as signed to tell the last two cases
    // apart.
    for (const Case& c : {Case{0, false, "<none>"}, Case{480, true, "480"}, Case{-480, true, "<none>"}}) {
        SCOPED_TRACE(c.appId);
        // The 480 pass writes this file, and the -480 pass expects none, so a leftover would be
        // mistaken for a fresh write. Removing a file that does not exist is no error, which
        // covers the first pass.
        std::filesystem::remove(root / "prog" / "steam_appid.txt");
        console.text.clear();
        Start(c.appId);
        EXPECT_EQ(AppIdFile(), c.file);
        EXPECT_EQ(fake.loaded, c.starts);
        EXPECT_EQ(CallReal("steam_initialised"), c.starts ? 1 : 0);
        if (c.appId == 0) {
            EXPECT_EQ(console.text, "") << "no file, no library, no log line";
        } else {
            const std::string path = (root / "prog" / "steam_appid.txt").string();
            // InOrder searches for each line after the end of the previous match, so
            // "Steam_Init\n" being listed twice demands two separate occurrences, the second after
            // the flag is set. The "steamfile:" line is expected for -480 too, although that pass
            // writes no file.
            EXPECT_TRUE(InOrder({"steamfile:" + path + "\n", "Steam_Init\n", "Steam - SteamAPI_InitSafe\n",
                                 "Steam - SteamClient()->SetWarningMessageHook()\n", "Steam - Steam_UserStats_Init()\n",
                                 "Steam - Steam_RemoteStorage_Init()\n", "Steam - Steam_Screenshots_Init()\n",
                                 "Steam - Steam_Friends_Init()\n", "Steam - Steam_UGC_Init()\n",
                                 "g_bSteamInitialised being set to true", "Steam_Init\n",
                                 "LoadSteamLib and _steamInit both ok\n"}))
                << console.text;
            // Only the negative id logs this line, and it shows the id with its sign removed: -480
            // appears as 480. For 480 itself the line must be absent.
            EXPECT_EQ(console.text.find("Steam being initialised with appId 480\n") != std::string::npos, c.appId < 0);
        }
        // Each pass has to begin from an unstarted link and an empty function table, because Start
        // registers the builtins again.
        Steam_Shutdown();
        Steam_Reset();
        Function_FreeAll();
    }
}

// Every way start-up fails leaves the link off with its reason, the library freed, and a
// second start-up attempt answered with one line.
TEST_F(SteamLinkTest, AFailedStartUpLogsItsReasonFreesTheLibraryAndStaysOff)
{
    // arrange is a plain function pointer, so the lambdas below cannot capture anything; each one
    // changes only the fake it is handed. apiStarted tells whether start-up got as far as calling
    // SteamAPI_InitSafe.
    struct Case {
        const char* name;
        void (*arrange)(Host::FakeSteam&);
        std::vector<std::string> log;
        bool apiStarted;
    };
    // The rows follow start-up from its earliest failure to its latest: loading the library,
    // finding its entry points, asking whether it can be driven, and starting the API. Only the
    // last row reaches SteamAPI_InitSafe. Its final text stops after "SteamInit failed: ", so
    // whatever reason follows is accepted.
    const std::vector<Case> cases = {
        {"no library", [](Host::FakeSteam& f) { f.libraryPresent = false; },
         {"Steam_Init\n", "ERROR: Failed to load steam_api.dll error 126\n",
          "Failed LoadSteamLib() call: Error loading steam_api.dll\n", "SteamInit failed: Error loading steam_api.dll\n"},
         false},
        {"an entry point missing", [](Host::FakeSteam& f) { f.missingEntryPoints = {"SteamAPI_RunCallbacks"}; },
         {"ERROR: Failed to find function SteamAPI_RunCallbacks error 127\n",
          "Failed LoadSteamLib() call: Failed to find steam api functions\n",
          "SteamInit failed: Failed to find steam api functions\n"},
         false},
        {"a library that cannot be driven", [](Host::FakeSteam& f) { f.whyNotDrivable = "not drivable"; },
         {"Failed LoadSteamLib() call: not drivable\n", "SteamInit failed: not drivable\n"},
         false},
        {"the API refuses to start", [](Host::FakeSteam& f) { f.initSucceeds = false; },
         {"Steam - SteamAPI_InitSafe\n", "SteamAPI_InitSafe() failed\n", "Steam_Init\n", "SteamInit failed: "},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The link is given a pointer to this local, so the pass must put the shared fake back
        // before the local dies; TearDown still calls Steam_Shutdown through the installed back
        // end. The loop uses only EXPECT checks, which do not leave the function, so the restoring
        // line at its end is reached even when a check fails.
        Host::FakeSteam failing;
        Host::Steam_SetBackEnd(&failing);
        c.arrange(failing);
        console.text.clear();
        Start(-480);
        EXPECT_TRUE(InOrder(c.log)) << console.text;
        EXPECT_FALSE(failing.loaded) << "the library is freed";
        EXPECT_EQ(failing.Calls("SteamAPI_InitSafe"), c.apiStarted ? 1 : 0);
        EXPECT_EQ(CallReal("steam_initialised"), 0);
        // Each builtin has its own answer while the link is off: -1 for a request id, an empty
        // text for the persona name, -1 as an int64 for the Steam id, 0 for a name lookup and
        // undefined for the reset. Scripts can see the kind of a value, so it is checked along
        // with the number.
        EXPECT_EQ(CallReal("steam_download_scores", {Str(kGems), Real(1), Real(8)}), -1);
        EXPECT_EQ(CallText("steam_get_persona_name"), "");
        TestValue id = Call("steam_get_user_steam_id");
        EXPECT_EQ(ScriptValue_Kind(&id), uint32_t(VALUE_INT64));
        EXPECT_EQ(id.i64, -1);
        EXPECT_EQ(CallReal("steam_get_user_persona_name", {Int64(5)}), 0);
        TestValue none = Call("steam_reset_all_stats");
        EXPECT_EQ(ScriptValue_Kind(&none), uint32_t(VALUE_UNDEFINED));

        console.text.clear();
        // The failed attempt still counts as an attempt: a direct second call logs this one line
        // and tries nothing again. Steam_Reset has to come after this check, since it is what lets
        // the next row start up afresh.
        Steam_Init();
        EXPECT_EQ(console.text, "Steam already initialised\n");
        Steam_Reset();
        Function_FreeAll();
        Host::Steam_SetBackEnd(&fake);
    }
}

// This build's own back end: without the library beside the executable the link stays off.
TEST_F(SteamLinkTest, TheDynamicBackEndWithoutALibraryLeavesTheLinkOff)
{
    // A null back end selects the build's own one. SetUp points the executable path into the
    // test's own folder, so that is where no library is found. The expected text ends before the
    // error number, so any number passes.
    Host::Steam_SetBackEnd(nullptr);
    Start(-480);
    EXPECT_TRUE(InOrder({"ERROR: Failed to load steam_api.dll error ",
                         "SteamInit failed: Error loading steam_api.dll\n"}))
        << console.text;
    EXPECT_EQ(CallReal("steam_initialised"), 0);
}

// Two shutdowns are compared: one of a link that was never started, which logs a single line and
// does not sleep, and one of a running link that still has requests open.
TEST_F(SteamLinkTest, ShutdownReleasesEverythingAndWaitsASecondOnlyWhenTheLinkWasUp)
{
    Steam_Shutdown();
    EXPECT_EQ(console.text, "Not shutting down steam as it is not initialised\n");
    EXPECT_TRUE(clock.sleeps.empty());

    StartReady();
    // Handlers still waiting at the end: a find, and an upload behind it.
    CallReal("steam_upload_score", {Str("LONGEST COMBO"), Real(5)});
    // Without this check the later expectation of zero handlers could pass simply because none
    // were ever registered. No Step runs in between, so the find stays unanswered until the
    // shutdown.
    ASSERT_GT(fake.Handlers(), 0);
    Steam_Shutdown();
    EXPECT_TRUE(InOrder({"Steam_Shutdown1\n", "Steam_Shutdown2\n", "Steam_Shutdown3\n", "Steam_Shutdown4\n",
                         "Steam_Shutdown5\n", "Steam_Shutdown6\n", "Steam_Shutdown7\n", "Steam_Shutdown8\n",
                         "Steam_Shutdown9\n"}))
        << console.text;
    EXPECT_EQ(fake.Calls("SteamAPI_Shutdown"), 1);
    EXPECT_EQ(fake.Handlers(), 0) << "every handler unregistered";
    EXPECT_FALSE(fake.loaded);
    // The vector holds exactly one sleep of 1000, so the earlier shutdown of the unstarted link
    // added none.
    EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{1000});
    EXPECT_EQ(CallReal("steam_initialised"), 0);
}

// The whole log is compared with the text, so the hook may add neither a prefix nor a second line
// break, and its first argument must leave no trace.
TEST_F(SteamLinkTest, TheWarningHookWritesTheTextAsItIs)
{
    Start();
    ASSERT_NE(fake.warningHook, nullptr);
    console.text.clear();
    fake.warningHook(2, "low disk space\n");
    EXPECT_EQ(console.text, "low disk space\n");
}

// ---- stats and achievements ----

TEST_F(SteamLinkTest, StatsBuiltinsAnswerZeroAndCallNothingUntilTheStatsArrive)
{
    Start();
    // Start-up itself records calls, so they are dropped here; the emptiness check below then
    // covers the builtins alone.
    fake.calls.clear();
    // The fake already holds a value, so the 0 expected below can only come from the builtin
    // holding back. 2.5 is exact as a float, which lets the later comparison with a double be
    // exact too.
    fake.floatStats["speed"] = 2.5f;
    EXPECT_EQ(CallReal("steam_get_stat_float", {Str("speed")}), 0);
    EXPECT_EQ(CallReal("steam_set_achievement", {Str("FIRST")}), 0);
    EXPECT_EQ(CallReal("steam_stats_ready"), 0);
    Call("steam_reset_all_stats");
    EXPECT_TRUE(fake.calls.empty());

    // The stats answer is delivered by the pump, so the builtins change their behaviour only after
    // this step.
    Step();
    EXPECT_NE(console.text.find("Received stats and achievements from Steam\n"), std::string::npos);
    EXPECT_EQ(CallReal("steam_stats_ready"), 1);
    EXPECT_EQ(CallReal("steam_get_stat_float", {Str("speed")}), 2.5);
    EXPECT_EQ(CallReal("steam_get_stat_avg_rate", {Str("speed")}), 2.5);
    // Once the stats are ready, an unknown name still answers 0, so a script cannot tell it from a
    // stat whose value is 0.
    EXPECT_EQ(CallReal("steam_get_stat_int", {Str("missing")}), 0);
}

// Stats are accepted only for the link's own game and only with a success result. An answer for
// another game is passed over without a log line, while a failed request logs its result code.
TEST_F(SteamLinkTest, StatsOfAnotherGameOrAFailedRequestLeaveThemNotReady)
{
    struct Case {
        Host::SteamGameId game;
        int32_t result;
        const char* log;
    };
    // The first id is 4294967776: its low 32 bits are 480 and a higher bit is set. Comparing only
    // the low half would accept it, so this row demands that the full 64 bits match.
    for (const Case& c : {Case{(1ull << 32) | 480, 1, ""}, Case{481, 1, ""}, Case{0, 2, "RequestStats - failed: 2\n"}}) {
        Host::FakeSteam other;
        Host::Steam_SetBackEnd(&other);
        other.statsGameId = c.game;
        other.statsResult = c.result;
        Start();
        console.text.clear();
        Step();
        EXPECT_EQ(console.text, c.log);
        EXPECT_EQ(CallReal("steam_stats_ready"), 0);
        // The link did start here, so it has to be shut down while the local fake is still
        // installed and alive; only then may the shared fake take its place.
        Steam_Shutdown();
        Steam_Reset();
        Function_FreeAll();
        Host::Steam_SetBackEnd(&fake);
    }
}

// A change Steam takes is stored by the next step's pump, again each step until the store
// is taken; a change Steam refuses stores nothing.
TEST_F(SteamLinkTest, ChangesAreStoredByThePumpUntilTheStoreIsTaken)
{
    StartReady();
    EXPECT_EQ(CallReal("steam_set_achievement", {Str("FIRST")}), 1);
    EXPECT_EQ(CallReal("steam_get_achievement", {Str("FIRST")}), 1);
    EXPECT_EQ(CallReal("steam_set_stat_int", {Str("runs"), Real(3)}), 1);
    // The rate is the amount divided by the duration: 10 over 4 gives the 2.5 checked below.
    EXPECT_EQ(CallReal("steam_set_stat_avg_rate", {Str("rate"), Real(10), Real(4)}), 1);
    fake.storeSucceeds = false;
    // A refused store leaves the change pending, so both steps call StoreStats.
    Step(2);
    EXPECT_EQ(fake.Calls("StoreStats"), 2);
    fake.storeSucceeds = true;
    // The first of these three steps stores successfully and clears the pending change, so the
    // other two call nothing and the total becomes 3, not 5.
    Step(3);
    EXPECT_EQ(fake.Calls("StoreStats"), 3);
    EXPECT_EQ(Count("StoreStats called\n"), 3);
    EXPECT_EQ(Count("StoreStats - success\n"), 1);
    EXPECT_EQ(fake.intStats["runs"], 3);
    EXPECT_EQ(fake.floatStats["rate"], 2.5f);

    fake.statsCallsSucceed = false;
    EXPECT_EQ(CallReal("steam_clear_achievement", {Str("FIRST")}), 0);
    // The achievement was set above, yet the answer is 0 because the read itself now fails; a
    // failed read and a locked achievement look the same to the script.
    EXPECT_EQ(CallReal("steam_get_achievement", {Str("FIRST")}), 0);
    Step();
    EXPECT_EQ(fake.Calls("StoreStats"), 3);
    // The fake still refuses stats calls here, unlike storeSucceeds, which is true again. That is
    // what separates a reset, which marks the stats for storing regardless, from the refused clear
    // above.
    Call("steam_reset_all_stats_achievements");
    Step();
    EXPECT_EQ(fake.CallsOf("ResetAllStats"), std::vector<std::string>{"ResetAllStats achievements"});
    EXPECT_EQ(fake.Calls("StoreStats"), 4) << "a reset is stored whatever Steam answered";
}

// ---- leaderboards ----

TEST_F(SteamLinkTest, DownloadsAskedForBeforeTheBoardIsFoundAreSentNewestFirstAfterOneFind)
{
    StartReady();
    fake.AddRankedBoard(kGems, 20);
    // The first request sends the find and waits behind it; the second finds the search under way
    // and only joins the queue, so Steam sees one FindLeaderboard and no download yet.
    const double first = CallReal("steam_download_scores", {Str(kGems), Real(1), Real(8)});
    const double second = CallReal("steam_download_scores_around_user", {Str(kGems), Real(-5), Real(2)});
    EXPECT_NE(first, second);
    EXPECT_EQ(fake.Calls("FindLeaderboard"), 1);
    EXPECT_EQ(fake.Calls("DownloadLeaderboardEntries"), 0);

    Step();
    // After the board name come the kind of request and its range: 1 with -5 to 2 for the scores
    // around the user, 0 with 1 to 8 for the plain download. The request made last is sent first.
    EXPECT_EQ(fake.CallsOf("DownloadLeaderboardEntries"),
              (std::vector<std::string>{std::string("DownloadLeaderboardEntries ") + kGems + " 1 -5 2",
                                        std::string("DownloadLeaderboardEntries ") + kGems + " 0 1 8"}));
    char line[160];
    std::snprintf(line, sizeof line, "Sending queued LB get: %s, %d, 1, -5, 2 \n", kGems, int(second));
    EXPECT_TRUE(InOrder({std::string("found leaderboard: ") + kGems + "\n", line})) << console.text;
    EXPECT_TRUE(seen.empty()) << "the downloads answer in the next step";

    Step();
    ASSERT_EQ(seen.size(), 2u);
    // An event is tied to its request by the id the builtin returned, not by arrival order, which
    // here is the reverse of the asking order. Whole reals print without a decimal point in
    // ValueText, so the id can be compared as integer text.
    EXPECT_EQ(Of(seen[0], "id"), std::to_string(int(second)));
    EXPECT_EQ(Of(seen[0], "num_entries"), "0") << "the player has no entry";
    EXPECT_EQ(Of(seen[1], "id"), std::to_string(int(first)));
    EXPECT_EQ(Of(seen[1], "num_entries"), "8");

    // The range includes both ends, so ranks 2 to 3 give two entries. The board is known by now,
    // so the download goes out at once and one step is enough for its answer.
    const double third = CallReal("steam_download_scores", {Str(kGems), Real(2), Real(3)});
    EXPECT_EQ(fake.Calls("FindLeaderboard"), 1) << "a found board is not looked for again";
    Step();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(Of(seen[2], "id"), std::to_string(int(third)));
    EXPECT_EQ(Of(seen[2], "num_entries"), "2");
}

// The exact form of the entry text matters because scripts parse it: names are escaped, and an
// entry without details has no data field at all.
TEST_F(SteamLinkTest, EachDownloadEventCarriesItsIdBoardAndEntries)
{
    StartReady();
    fake.names[7] = "Say \"hi\" \\o/";
    fake.names[8] = "second";
    // The details 1 and 2 are packed as little-endian 32-bit words, 01 00 00 00 02 00 00 00, and
    // those 8 bytes become the 12 base64 characters AQAAAAIAAAA= expected below.
    fake.AddBoard(kGems, {Entry{7, 1, 500, {}}, Entry{8, 2, -3, {1, 2}}});
    fake.AddBoard("EMPTY");
    const double full = CallReal("steam_download_scores", {Str(kGems), Real(1), Real(8)});
    const double empty = CallReal("steam_download_scores", {Str("EMPTY"), Real(1), Real(8)});
    Step(3);
    ASSERT_EQ(seen.size(), 2u);
    // The test does not fix which of the two boards answers first, so the events are told apart by
    // id.
    const Seen* fullEvent = Of(seen[0], "id") == std::to_string(int(full)) ? &seen[0] : &seen[1];
    const Seen* emptyEvent = fullEvent == &seen[0] ? &seen[1] : &seen[0];
    // Comparing the whole map also catches a key too many or too few.
    EXPECT_EQ(*fullEvent, (Seen{{"event_type", "'leaderboard_download'"},
                                {"id", std::to_string(int(full))},
                                {"status", "0"},
                                {"lb_name", std::string("'") + kGems + "'"},
                                {"num_entries", "2"},
                                {"entries", "'{\n\"entries\": [\n"
                                            "{ \"name\":\"Say \\\"hi\\\" \\\\o/\" , \"score\":500 , \"rank\":1 },\n"
                                            "{ \"name\":\"second\" , \"score\":-3 , \"rank\":2, \"data\":\"AQAAAAIAAAA=\" }\n"
                                            "]}'"}}));
    EXPECT_EQ(Of(*emptyEvent, "id"), std::to_string(int(empty)));
    EXPECT_EQ(Of(*emptyEvent, "num_entries"), "0");
    // An empty board still yields a complete text with an empty list, unlike a failed download,
    // whose entries value is the number 0.
    EXPECT_EQ(Of(*emptyEvent, "entries"), "'{\n\"entries\": [\n]}'");
    EXPECT_NE(console.text.find("got scores for lb:EMPTY 0 entries\n"), std::string::npos);
}

TEST_F(SteamLinkTest, ADownloadHoldsAtMostAHundredEntriesOfAtMostSixtyFourDetails)
{
    StartReady();
    Host::FakeSteam::Board& board = fake.AddRankedBoard(kGems, 150);
    board.entries[0].details.assign(70, 0x01010101);
    CallReal("steam_download_scores", {Str(kGems), Real(1), Real(150)});
    Step(3);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(Of(seen[0], "num_entries"), "100");
    const std::string entries = Of(seen[0], "entries");
    EXPECT_NE(entries.find("\"name\":\"user100\""), std::string::npos);
    EXPECT_EQ(entries.find("\"name\":\"user101\""), std::string::npos);
    // The opening "data":" is 8 characters long, so this is the position of the first base64
    // character.
    const size_t data = entries.find("\"data\":\"") + 8;
    // 256 bytes make 86 groups of three, the last one padded, hence 344 characters. All 70 details
    // would be 280 bytes and 376 characters, so an uncut array would show.
    EXPECT_EQ(entries.find('"', data) - data, size_t((64 * 4 + 2) / 3 * 4)) << "64 details, 256 bytes";
}

// A board that does not exist fails its queued downloads and is looked for again later;
// an IO failure of the find is retried at once, one of the download fails it.
TEST_F(SteamLinkTest, MissingBoardsAndIoFailuresEndInFailedDownloadEvents)
{
    StartReady();
    const double id = CallReal("steam_download_scores", {Str("NOWHERE"), Real(1), Real(8)});
    // This upload waits behind the same find as the download, so one failed find has to settle
    // both.
    CallReal("steam_upload_score", {Str("NOWHERE"), Real(9)});
    Step();
    EXPECT_NE(console.text.find("Failed to find leaderboard \"NOWHERE\"\n"), std::string::npos);
    ASSERT_EQ(seen.size(), 1u) << "the queued upload vanishes without an event";
    // In a failed download the board name and entries are the number 0, not empty texts; ValueText
    // would put quotes around a text.
    EXPECT_EQ(seen[0], (Seen{{"event_type", "'leaderboard_download'"},
                             {"id", std::to_string(int(id))},
                             {"status", "-1"},
                             {"lb_name", "0"},
                             {"num_entries", "0"},
                             {"entries", "0"}}));
    EXPECT_EQ(fake.Calls("UploadLeaderboardScore"), 0);
    // The failed search is not remembered as an answer, so a new request sends a second find for
    // the same name.
    CallReal("steam_download_scores", {Str("NOWHERE"), Real(1), Real(8)});
    EXPECT_EQ(fake.Calls("FindLeaderboard NOWHERE"), 2);

    seen.clear();
    fake.AddRankedBoard(kGems, 3);
    fake.findIoFailures = 2;
    fake.downloadIoFailures = 1;
    CallReal("steam_download_scores", {Str(kGems), Real(1), Real(8)});
    // The find fails twice, then succeeds and sends the download, which fails in turn. These
    // answers come one after another, so several steps are needed.
    Step(5);
    EXPECT_EQ(Count(std::string("IO Error finding leaderboard \"") + kGems + "\" - retrying\n"), 2);
    EXPECT_EQ(fake.Calls(std::string("FindLeaderboard ") + kGems), 3);
    EXPECT_NE(console.text.find("Download leaderboard scores: IO Failure\n"), std::string::npos);
    ASSERT_FALSE(seen.empty());
    // The second NOWHERE request is still open when the list is cleared and can add its own failed
    // event, so only the last event is examined, not their number.
    EXPECT_EQ(Of(seen.back(), "status"), "-1");
    EXPECT_EQ(Of(seen.back(), "entries"), "0");
}

// Creating answers 1 in all three states: when the request is sent, while it is pending and once
// the board is known. Only the first of them reaches Steam.
TEST_F(SteamLinkTest, CreatingABoardTwiceBeforeItIsKnownAsksOnce)
{
    StartReady();
    EXPECT_EQ(CallReal("steam_create_leaderboard", {Str("NEW"), Real(2), Real(1)}), 1);
    EXPECT_EQ(CallReal("steam_create_leaderboard", {Str("NEW"), Real(2), Real(1)}), 1);
    EXPECT_EQ(fake.CallsOf("FindOrCreateLeaderboard"), std::vector<std::string>{"FindOrCreateLeaderboard NEW 2 1"});
    Step();
    EXPECT_EQ(CallReal("steam_create_leaderboard", {Str("NEW"), Real(2), Real(1)}), 1);
    EXPECT_EQ(fake.Calls("FindOrCreateLeaderboard"), 1);
    CallReal("steam_download_scores", {Str("NEW"), Real(1), Real(8)});
    EXPECT_EQ(fake.Calls("FindLeaderboard"), 0) << "the created board is known";
    // No Step lies between the request and this check: a known board's download is sent
    // immediately instead of being queued.
    EXPECT_EQ(fake.Calls("DownloadLeaderboardEntries"), 1);
}

// Being logged off is checked before anything is queued or sent. Creating a board then answers 0,
// while downloads and uploads answer -1, and each refusal logs one line.
TEST_F(SteamLinkTest, LoggedOffRequestsAreRefusedWithTheirMessages)
{
    StartReady();
    fake.loggedOn = false;
    EXPECT_EQ(CallReal("steam_create_leaderboard", {Str("B"), Real(1), Real(1)}), 0);
    EXPECT_EQ(CallReal("steam_download_scores", {Str("B"), Real(1), Real(8)}), -1);
    EXPECT_EQ(CallReal("steam_download_friends_scores", {Str("B")}), -1);
    EXPECT_EQ(CallReal("steam_upload_score", {Str("B"), Real(1)}), -1);
    EXPECT_EQ(console.text, "Create leaderboard failed: must be logged on\n"
                            "Download scores failed: must be logged on\n"
                            "Download scores failed: must be logged on\n"
                            "Upload score failed: must be logged on\n");
    EXPECT_EQ(CallReal("steam_is_user_logged_on"), 0);
    fake.loggedOn = true;
    EXPECT_EQ(CallReal("steam_upload_score", {Str("B"), Real(1)}), 1) << "a refused upload used no post id";
    // The single recorded call is the find for the upload just accepted, so none of the four
    // refused requests got through to Steam.
    EXPECT_TRUE(fake.calls.size() == 1 && fake.calls[0] == "FindLeaderboard B");
}

// Post ids count from 1, queued uploads included; each upload's event carries its post id.
TEST_F(SteamLinkTest, UploadsTakePostIdsInOrderAndReportTheirOutcome)
{
    StartReady();
    // The player already has 50 on this board, which is what makes the later updated flags differ
    // between a plain and a forced upload.
    fake.AddBoard("COMBO", {Entry{fake.userId, 1, 50, {}}});
    EXPECT_EQ(CallReal("steam_upload_score", {Str("COMBO"), Real(20)}), 1);
    EXPECT_EQ(CallReal("steam_upload_score_ext", {Str("COMBO"), Real(30), Bool(1)}), 2);
    Step();
    // The number after the board name is 2 for the upload with the extra true argument and 1 for
    // the plain one. Queued uploads also leave newest first, so post id 2 goes out before post id
    // 1.
    EXPECT_EQ(fake.CallsOf("UploadLeaderboardScore"),
              (std::vector<std::string>{"UploadLeaderboardScore COMBO 2 30", "UploadLeaderboardScore COMBO 1 20"}));
    EXPECT_EQ(CallReal("steam_upload_score", {Str("COMBO"), Real(70)}), 3);
    // Upload 3 has already been sent when the failure is armed, so it falls on upload 4.
    fake.uploadIoFailures = 1;
    EXPECT_EQ(CallReal("steam_upload_score", {Str("COMBO"), Real(80)}), 4);
    Step(2);
    ASSERT_EQ(seen.size(), 4u);
    const auto event = [](const char* post, const char* score, const char* success, const char* updated) {
        return Seen{{"event_type", "'leaderboard_upload'"}, {"lb_name", "'COMBO'"}, {"success", success},
                    {"updated", updated}, {"post_id", post}, {"score", score}};
    };
    // 30 replaces the better 50 because it is forced. 20 then does not beat 30, so it succeeds
    // without an update, and 70 does beat it.
    EXPECT_EQ(seen[0], event("2", "30", "1", "1"));
    EXPECT_EQ(seen[1], event("1", "20", "1", "0"));
    EXPECT_EQ(seen[2], event("3", "70", "1", "1"));
    // A failed upload still reports its board, post id and score, so a script can tell which one
    // was lost.
    EXPECT_EQ(seen[3], event("4", "80", "0", "0"));
    EXPECT_TRUE(InOrder({"Sending queued LB post: COMBO, 30 \n", "uploaded score 30 to lb COMBO - score was updated\n",
                         "uploaded score 20 to lb COMBO - score was not updated\n",
                         "IO Error uploading score 80 to \"COMBO\"\n"}))
        << console.text;
}

TEST_F(SteamLinkTest, ABufferUploadsItsBytesUpToItsPositionAsWholeWords)
{
    StartReady();
    fake.AddBoard("B");
    // This download makes the board known beforehand, so the uploads below are sent at once and in
    // the order they are made.
    CallReal("steam_download_scores", {Str("B"), Real(1), Real(8)});
    Step(2);
    fake.calls.clear();
    const int32_t buffer = Buffer_Create(512, buffer_grow, 1);
    IBuffer* b = Buffer_Get(buffer);
    // The bytes are written directly into the storage, which leaves the position alone; only the
    // Seek calls decide how much is uploaded. The values run 1, 2, 3 and wrap to 0 at index 255.
    for (int i = 0; i < 300; i++) b->m_data[i] = uint8_t(i + 1);
    b->Seek(buffer_seek_start, 5);
    CallReal("steam_upload_score_buffer", {Str("B"), Real(1), Real(buffer)});
    b->Seek(buffer_seek_start, 300);
    CallReal("steam_upload_score_buffer_ext", {Str("B"), Real(2), Real(buffer), Bool(1)});
    CallReal("steam_upload_score_buffer", {Str("B"), Real(3), Real(buffer + 1)});
    b->Seek(buffer_seek_start, 0);
    CallReal("steam_upload_score_buffer", {Str("B"), Real(4), Real(buffer)});
    const std::vector<std::string> uploads = fake.CallsOf("UploadLeaderboardScore");
    ASSERT_EQ(uploads.size(), 4u);
    // Five bytes become two little-endian words: 01 02 03 04 gives 0x04030201, and the fifth gives
    // 5. The buffer holds 6, 7 and 8 right after it, so a plain 5 shows that the last word is
    // filled with zeros and not with bytes past the position.
    EXPECT_EQ(uploads[0], "UploadLeaderboardScore B 1 1 " + std::to_string(0x04030201) + " 5");
    EXPECT_EQ(uploads[1].rfind("UploadLeaderboardScore B 2 2 ", 0), 0u) << uploads[1];
    // Three spaces separate the call name, board, method and score, and each data word adds one
    // more.
    EXPECT_EQ(std::count(uploads[1].begin(), uploads[1].end(), ' '), 3 + 64) << "256 bytes: 64 words";
    // A buffer that does not exist costs only the data: the score is still uploaded. A position of
    // 0 gives the same call, but without the log line about a missing buffer.
    EXPECT_EQ(uploads[2], "UploadLeaderboardScore B 1 3");
    EXPECT_EQ(uploads[3], "UploadLeaderboardScore B 1 4");
    EXPECT_TRUE(InOrder({"steam_upload_score_buffer: requested upload of 300 bytes was truncated to max of 256 bytes\n",
                         "buffer index " + std::to_string(buffer + 1) + " does not exist - no data will be uploaded\n"}))
        << console.text;
    Buffer_Delete(buffer);
}

// ---- user information ----

TEST_F(SteamLinkTest, UserInformationAnswersFromSteam)
{
    StartReady();
    fake.names[77] = "friend";
    fake.unknownUsers = {78};
    EXPECT_EQ(CallText("steam_get_persona_name"), "Player");
    TestValue id = Call("steam_get_user_steam_id");
    EXPECT_EQ(id.i64, int64_t(fake.userId));
    // The account id is the low 32 bits of the Steam id.
    EXPECT_EQ(CallReal("steam_get_user_account_id"), double(uint32_t(fake.userId)));
    EXPECT_EQ(CallReal("steam_get_app_id"), 480);
    EXPECT_EQ(CallReal("steam_is_user_logged_on"), 1);
    // The arguments given to the two language builtins have no effect on their answers.
    EXPECT_EQ(CallText("steam_current_game_language", {Real(3)}), "english");
    EXPECT_EQ(CallText("steam_available_languages", {Str("any")}), "english,french");

    const double known = CallReal("steam_get_user_persona_name", {Int64(77)});
    const double fetched = CallReal("steam_get_user_persona_name", {Int64(78)});
    // Persona and download requests must not share an id, since scripts tell their events apart by
    // it. The fake has no board B, so this request fails and can add an event of its own, which is
    // why the list is filtered by event_type below.
    const double download = CallReal("steam_download_scores", {Str("B"), Real(1), Real(8)});
    EXPECT_NE(known, fetched);
    EXPECT_NE(download, known);
    EXPECT_NE(download, fetched);
    Step();
    std::vector<Seen> personas;
    std::copy_if(seen.begin(), seen.end(), std::back_inserter(personas),
                 [](const Seen& e) { return Of(e, "event_type") == "'user_persona_name'"; });
    ASSERT_EQ(personas.size(), 2u);
    // The "i" suffix shows that steamid stays an int64 in the map; a real could not hold every
    // 64-bit id exactly.
    EXPECT_EQ(personas[0], (Seen{{"id", std::to_string(int(known))},
                                 {"event_type", "'user_persona_name'"},
                                 {"persona_name", "'friend'"},
                                 {"steamid", "77i"}}));
    // A name Steam has to fetch is never answered here: the request ends unanswered.
    EXPECT_EQ(personas[1], (Seen{{"id", std::to_string(int(fetched))},
                                 {"event_type", "'user_persona_name'"},
                                 {"result", "0"},
                                 {"steamid", "78i"}}));
}

// Interfaces are fetched in a fixed order that ends at the first one missing. The link still
// counts as initialised, and each builtin has to cope with the gaps.
TEST_F(SteamLinkTest, MissingInterfacesStopTheListThereAndTheLinkAnswersWithoutThem)
{
    fake.missingInterfaces = {"SteamFriends015"};
    Start();
    EXPECT_EQ(CallReal("steam_initialised"), 1);
    // A running link without the friends interface answers "Unknown", whereas a link that is off
    // answers an empty text.
    EXPECT_EQ(CallText("steam_get_persona_name"), "Unknown");
    EXPECT_EQ(g_SteamState.interfaces[STEAM_INTERFACE_USER_STATS], nullptr) << "the later ones stay null";
    EXPECT_EQ(CallReal("steam_stats_ready"), 0);
    // The player is logged on, as the next check shows, so the -1 comes from the missing stats
    // interface.
    EXPECT_EQ(CallReal("steam_download_scores", {Str(kGems), Real(1), Real(8)}), -1);
    EXPECT_EQ(CallReal("steam_is_user_logged_on"), 1);
}

} // namespace steam_link_test
