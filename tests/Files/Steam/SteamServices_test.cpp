// The Steam link's smaller services and the workshop on the fake Steam: cloud files,
// shares and the publish chain, screenshots, the overlay, workshop requests with their
// event maps, the item folders the file builtins may read, and every builtin's answer
// while the link is off.
#include "Files/Function/Function_Data_Structures.h"
#include "support/MapTexts.h"
#include "tests/Files/Steam/SteamLinkFixture.h"

#include <filesystem>

namespace steam_services_test {

using steam_link_test::Seen;
namespace fs = std::filesystem;

// Drives the Steam builtins against the fake Steam and checks three outputs: the fake's call log,
// the console text and the events the listener recorded in seen. A test sets up the fake, starts
// the link, calls builtins and then uses Step to let Steam's answers and notices arrive. What a
// builtin returns therefore tells whether a request was accepted, while its outcome can be checked
// only after a Step. The two helpers here pick events by type and place files in the save folder,
// where the builtins look up local names.
class SteamServiceTest : public steam_link_test::SteamLinkTest {
protected:
    // The listener's events of one type.
    std::vector<Seen> Events(const std::string& type) const
    {
        // Recorded values are texts: strings stand in single quotes, plain numbers have none and
        // int64 values end in i. The type must be quoted the same way, so ugc_query is looked for
        // as 'ugc_query'. The events keep their order of arrival, which lets tests index them.
        std::vector<Seen> out;
        for (const Seen& event : seen)
            if (Of(event, "event_type") == "'" + type + "'") out.push_back(event);
        return out;
    }
    void WriteSaved(const std::string& name, const std::string& bytes)
    {
        // A builtin given just this name finds the file, because relative names are looked up in
        // the save folder.
        WriteFile(SaveFolder() / name, bytes);
    }
};

// Without the link every builtin reads no argument and gives its fixed answer; the
// family is registered in its order with its argument counts.
TEST_F(SteamServiceTest, EveryBuiltinAnswersItsFixedResultWhileTheLinkIsOff)
{
    // These are labels for the switch below, not the values themselves. MINUS_ONE and
    // INT64_MINUS_ONE stay apart because a script gets a different kind of value, a real or an
    // int64, even though both are -1.
    enum Answer { MINUS_ONE, ZERO, EMPTY, INT64_MINUS_ONE, NOTHING };
    struct Row {
        const char* name;
        int32_t count;
        Answer answer;
    };
    // The position of a row is the index handed to Function_GetByIndex, so a new builtin needs its
    // row at the place where it is registered, not at the end or beside a similar name.
    const Row rows[] = {
        {"steam_activate_overlay", 1, MINUS_ONE},
        {"steam_is_overlay_enabled", 0, MINUS_ONE},
        {"steam_is_overlay_activated", 0, MINUS_ONE},
        {"steam_get_persona_name", 0, EMPTY},
        {"steam_initialised", 0, ZERO},
        {"steam_is_cloud_enabled_for_app", 0, MINUS_ONE},
        {"steam_is_cloud_enabled_for_account", 0, MINUS_ONE},
        {"steam_file_persisted", 1, MINUS_ONE},
        {"steam_get_quota_total", 0, MINUS_ONE},
        {"steam_get_quota_free", 0, MINUS_ONE},
        {"steam_file_write", 3, MINUS_ONE},
        {"steam_file_write_file", 2, MINUS_ONE},
        {"steam_file_read", 1, EMPTY},
        {"steam_file_delete", 1, MINUS_ONE},
        {"steam_file_exists", 1, MINUS_ONE},
        {"steam_file_size", 1, MINUS_ONE},
        {"steam_file_share", 1, MINUS_ONE},
        {"steam_publish_workshop_file", 4, MINUS_ONE},
        {"steam_is_screenshot_requested", 0, MINUS_ONE},
        {"steam_send_screenshot", 3, MINUS_ONE},
        {"steam_is_user_logged_on", 0, MINUS_ONE},
        {"steam_get_user_steam_id", 0, INT64_MINUS_ONE},
        {"steam_current_game_language", 1, EMPTY},
        {"steam_available_languages", 1, EMPTY},
        {"steam_activate_overlay_browser", 1, ZERO},
        {"steam_activate_overlay_user", 2, ZERO},
        {"steam_activate_overlay_store", 1, ZERO},
        {"steam_get_user_persona_name", 1, ZERO},
        {"steam_set_achievement", 1, MINUS_ONE},
        {"steam_get_achievement", 1, MINUS_ONE},
        {"steam_clear_achievement", 1, MINUS_ONE},
        {"steam_set_stat_int", 2, MINUS_ONE},
        {"steam_set_stat_float", 2, MINUS_ONE},
        {"steam_set_stat_avg_rate", 3, MINUS_ONE},
        {"steam_get_stat_int", 1, MINUS_ONE},
        {"steam_get_stat_float", 1, MINUS_ONE},
        {"steam_get_stat_avg_rate", 1, MINUS_ONE},
        {"steam_reset_all_stats", 0, NOTHING},
        {"steam_reset_all_stats_achievements", 0, NOTHING},
        {"steam_stats_ready", 0, MINUS_ONE},
        {"steam_create_leaderboard", 3, MINUS_ONE},
        {"steam_upload_score", 2, MINUS_ONE},
        {"steam_download_scores_around_user", 3, MINUS_ONE},
        {"steam_download_scores", 3, MINUS_ONE},
        {"steam_download_friends_scores", 1, MINUS_ONE},
        {"steam_upload_score_buffer", 3, MINUS_ONE},
        {"steam_upload_score_ext", 3, MINUS_ONE},
        {"steam_upload_score_buffer_ext", 4, MINUS_ONE},
        {"steam_get_app_id", 0, MINUS_ONE},
        {"steam_get_user_account_id", 0, MINUS_ONE},
        {"steam_ugc_download", 2, MINUS_ONE},
        {"steam_ugc_create_item", 2, MINUS_ONE},
        {"steam_ugc_start_item_update", 2, NOTHING},
        {"steam_ugc_set_item_title", 2, MINUS_ONE},
        {"steam_ugc_set_item_description", 2, MINUS_ONE},
        {"steam_ugc_set_item_visibility", 2, MINUS_ONE},
        {"steam_ugc_set_item_tags", 2, MINUS_ONE},
        {"steam_ugc_set_item_content", 2, MINUS_ONE},
        {"steam_ugc_set_item_preview", 2, MINUS_ONE},
        {"steam_ugc_submit_item_update", 2, MINUS_ONE},
        {"steam_ugc_get_item_update_progress", 2, MINUS_ONE},
        {"steam_ugc_subscribe_item", 1, MINUS_ONE},
        {"steam_ugc_unsubscribe_item", 1, MINUS_ONE},
        {"steam_ugc_num_subscribed_items", 0, MINUS_ONE},
        {"steam_ugc_get_subscribed_items", 1, MINUS_ONE},
        {"steam_ugc_get_item_install_info", 2, MINUS_ONE},
        {"steam_ugc_get_item_update_info", 2, MINUS_ONE},
        {"steam_ugc_request_item_details", 2, MINUS_ONE},
        {"steam_ugc_create_query_user", 4, INT64_MINUS_ONE},
        {"steam_ugc_create_query_user_ex", 7, INT64_MINUS_ONE},
        {"steam_ugc_create_query_all", 3, INT64_MINUS_ONE},
        {"steam_ugc_create_query_all_ex", 5, INT64_MINUS_ONE},
        {"steam_ugc_query_set_cloud_filename_filter", 2, MINUS_ONE},
        {"steam_ugc_query_set_match_any_tag", 2, MINUS_ONE},
        {"steam_ugc_query_set_search_text", 2, MINUS_ONE},
        {"steam_ugc_query_set_ranked_by_trend_days", 2, MINUS_ONE},
        {"steam_ugc_query_add_required_tag", 2, MINUS_ONE},
        {"steam_ugc_query_add_excluded_tag", 2, MINUS_ONE},
        {"steam_ugc_query_set_return_long_description", 2, MINUS_ONE},
        {"steam_ugc_query_set_return_total_only", 2, MINUS_ONE},
        {"steam_ugc_query_set_allow_cached_response", 2, MINUS_ONE},
        {"steam_ugc_send_query", 1, MINUS_ONE},
    };
    Start(0);
    // This has to be an ASSERT: the loop runs to Function_Count() and would read past the end of
    // rows if the table were shorter.
    ASSERT_EQ(Function_Count(), int32_t(std::size(rows)));
    // The fixed number catches a builtin that disappears together with its row, which the
    // comparison with the table's size would let through.
    EXPECT_EQ(Function_Count(), 82);
    for (int32_t i = 0; i < Function_Count(); i++) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        const char* name = nullptr;
        BuiltinFunction implementation = nullptr;
        // A preset that matches no row, so a lookup that leaves the count untouched fails the
        // comparison.
        int32_t count = -2;
        Function_GetByIndex(i, &name, &implementation, &count);
        EXPECT_STREQ(name, row.name);
        EXPECT_EQ(count, row.count);
        // No arguments are passed, even to steam_ugc_create_query_user_ex, which is registered
        // with seven. A builtin that reached for one would show up in the check of raised messages
        // after the loop.
        TestValue result = Call(row.name);
        switch (row.answer) {
        case MINUS_ONE:
        case ZERO:
            // The kind is asserted before the field is read, since real means nothing for a value
            // of another kind. A failed ASSERT ends the whole test, so later rows go unchecked;
            // the trace names the row that stopped it.
            ASSERT_EQ(ScriptValue_Kind(&result), uint32_t(VALUE_REAL));
            EXPECT_EQ(result.real, row.answer == ZERO ? 0 : -1);
            break;
        case EMPTY:
            ASSERT_EQ(ScriptValue_Kind(&result), uint32_t(VALUE_STRING));
            EXPECT_STREQ(ScriptValue_GetStringText(&result), "");
            break;
        case INT64_MINUS_ONE:
            ASSERT_EQ(ScriptValue_Kind(&result), uint32_t(VALUE_INT64));
            EXPECT_EQ(result.i64, -1);
            break;
        // These builtins leave the result undefined, so there is a kind to check but no value.
        case NOTHING: EXPECT_EQ(ScriptValue_Kind(&result), uint32_t(VALUE_UNDEFINED)); break;
        }
    }
    EXPECT_TRUE(raised.messages.empty()) << "no argument was read";
}

// ---- the cloud ----

TEST_F(SteamServiceTest, CloudFilesRoundTripAndAZeroByteEndsTheText)
{
    StartReady();
    EXPECT_EQ(CallReal("steam_file_write", {Str("notes.txt"), Str("hello"), Real(5)}), 1);
    EXPECT_EQ(CallText("steam_file_read", {Str("notes.txt")}), "hello");
    // CallsOf also matches longer call names, so "File" picks up both FileForget and FileWrite.
    // The forget has to come before the write of the same name.
    EXPECT_EQ(fake.CallsOf("File"), (std::vector<std::string>{"FileForget notes.txt", "FileWrite notes.txt 5"}));
    EXPECT_EQ(fake.Calls("SetSyncPlatforms notes.txt -1"), 1);

    // A size beyond the text takes the text's own bytes only.
    EXPECT_EQ(CallReal("steam_file_write", {Str("short.txt"), Str("abc"), Real(4096)}), 1);
    // Here 4096 bytes are asked for and the text has three. Without the limit, memory behind the
    // text would be uploaded with it.
    EXPECT_EQ(fake.remoteFiles["short.txt"], "abc");

    // The length 5 is passed explicitly because a string built from the literal alone would stop
    // at the zero byte and hold just "ab".
    WriteSaved("local.bin", std::string("ab\0cd", 5));
    EXPECT_EQ(CallReal("steam_file_write_file", {Str("cut.bin"), Str("local.bin")}), 1);
    EXPECT_EQ(fake.remoteFiles["cut.bin"].size(), 5u);
    // The upload keeps the five bytes, zero included, but a script text ends at the first zero.
    // The read gives "ab" while the size stays 5, so a script can't take the length of the text
    // for the size of the file.
    EXPECT_EQ(CallText("steam_file_read", {Str("cut.bin")}), "ab");
    EXPECT_EQ(CallReal("steam_file_size", {Str("cut.bin")}), 5);
    EXPECT_EQ(CallReal("steam_file_exists", {Str("cut.bin")}), 1);
    EXPECT_EQ(CallReal("steam_file_persisted", {Str("cut.bin")}), 1);
    EXPECT_EQ(CallReal("steam_file_delete", {Str("cut.bin")}), 1);
    EXPECT_EQ(CallReal("steam_file_exists", {Str("cut.bin")}), 0);

    // Cleared so that the order check below sees the messages of the two failing calls and nothing
    // earlier.
    console.text.clear();
    // A missing file reads as an empty text, the same answer as with the link off; the console
    // line tells the two apart.
    EXPECT_EQ(CallText("steam_file_read", {Str("cut.bin")}), "");
    EXPECT_EQ(CallReal("steam_file_write_file", {Str("x"), Str("nowhere.bin")}), 0);
    EXPECT_TRUE(InOrder({"File read failed: file does not exist\n", "Failed to find local file nowhere.bin\n"}))
        << console.text;

    EXPECT_EQ(CallReal("steam_get_quota_total"), 1000000);
    EXPECT_EQ(CallReal("steam_get_quota_free"), 999000);
    // Turning the cloud off for the app must not change the answer for the account: the two
    // switches are read separately.
    fake.cloudForApp = false;
    EXPECT_EQ(CallReal("steam_is_cloud_enabled_for_app"), 0);
    EXPECT_EQ(CallReal("steam_is_cloud_enabled_for_account"), 1);
}

TEST_F(SteamServiceTest, ASharesResultOnlyReachesTheConsole)
{
    StartReady();
    // Taken before the first share, so the comparison at the end shows that each share removed its
    // handler, after a success and after an IO failure alike.
    const int32_t callbacks = fake.Handlers();
    fake.remoteFiles = {{"a.txt", "a"}, {"b.txt", "b"}};
    // The share of b.txt is still accepted and returns 1; the failure comes with the answer,
    // during Step.
    fake.shareIoFailures = {"b.txt"};
    fake.loggedOn = false;
    // The file a.txt exists, so the 0 comes from the missing logon. The same call succeeds once
    // loggedOn is set again.
    EXPECT_EQ(CallReal("steam_file_share", {Str("a.txt")}), 0);
    fake.loggedOn = true;
    EXPECT_EQ(CallReal("steam_file_share", {Str("missing.txt")}), 0);
    EXPECT_EQ(CallReal("steam_file_share", {Str("a.txt")}), 1);
    EXPECT_EQ(CallReal("steam_file_share", {Str("b.txt")}), 1);
    Step();
    EXPECT_TRUE(InOrder({"File share failed: must be logged on\n",
                         "File share failed: \"missing.txt\" does not exist, must write first\n",
                         "Uploading a.txt to cloud...\n", "Uploading b.txt to cloud...\n", "File share success\n",
                         "File share failed : IO Failure\n"}))
        << console.text;
    // Shares raise no event, so a script can't wait for one to learn how its share ended.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(fake.Handlers(), callbacks) << "the share handlers went";
}

TEST_F(SteamServiceTest, APublishSharesBothFilesThenPublishes)
{
    StartReady();
    fake.remoteFiles = {{"level.dat", "l"}, {"shot.png", "p"}};
    EXPECT_EQ(CallReal("steam_publish_workshop_file", {Str("level.dat"), Str("shot.png"), Str("Level"), Str("Mine")}), 1);
    // Refused because the first publish is still waiting for its shares. One publish runs at a
    // time.
    EXPECT_EQ(CallReal("steam_publish_workshop_file", {Str("level.dat"), Str(""), Str("Again"), Str("")}), 0);
    // This Step brings the answers to both shares, and the publish call goes out on the second of
    // them. Its own answer needs the next Step.
    Step();
    // The app id 480 is put in by the link; the script passed just the two files, the title and
    // the description.
    EXPECT_EQ(fake.CallsOf("PublishWorkshopFile"),
              (std::vector<std::string>{"PublishWorkshopFile level.dat shot.png 480 Level Mine 0 -1 0"}));
    Step();
    EXPECT_TRUE(InOrder({"workshop publish - uploading to cloud...\n", "Workshop publish already in progress...\n",
                         "File share success\n", "File share success\n", "workshop publish success\n"}))
        << console.text;
    // Accepted now that the publish has ended. The empty preview name is allowed and means that
    // there is no preview to share.
    EXPECT_EQ(CallReal("steam_publish_workshop_file", {Str("level.dat"), Str(""), Str("Again"), Str("")}), 1);
}

// A failed share of the preview publishes nothing and leaves the way open; so does a
// share that Steam never answers.
TEST_F(SteamServiceTest, AFailedShareStopsThePublishAndANewOneIsAccepted)
{
    StartReady();
    fake.remoteFiles = {{"level.dat", "l"}, {"shot.png", "p"}};
    // Only the preview gets an error code; level.dat has no entry here and its share succeeds. One
    // good share must not be enough to publish.
    fake.shareResults = {{"shot.png", 2}};
    EXPECT_EQ(CallReal("steam_publish_workshop_file", {Str("level.dat"), Str("shot.png"), Str("Level"), Str("")}), 1);
    // Two steps, because in a working chain the publish call appears after the first. The zero
    // count below is then a real absence and not a matter of looking too early.
    Step(2);
    EXPECT_NE(console.text.find("File share failed with error: 2\n"), std::string::npos) << console.text;
    EXPECT_EQ(fake.Calls("PublishWorkshopFile"), 0);

    // The next request to Steam gets a call handle of zero, so no answer will ever arrive for it.
    fake.zeroCalls = 1;
    EXPECT_EQ(CallReal("steam_publish_workshop_file", {Str("level.dat"), Str(""), Str("Level"), Str("")}), 1);
    // Reported inside the builtin, before any Step. The text has no space before the colon, unlike
    // the one printed when an IO failure arrives as the answer to a share.
    EXPECT_NE(console.text.find("File share failed: IO Failure\n"), std::string::npos) << console.text;
    // The publish before this returned 1 although its share could not start. It must have dropped
    // its in-progress state at once, or this call would give 0.
    EXPECT_EQ(CallReal("steam_publish_workshop_file", {Str("level.dat"), Str(""), Str("Level"), Str("")}), 1);
    // Lets the accepted publish finish, so the 0 on the next call is due to the missing file and
    // not to a publish in progress.
    Step(2);
    EXPECT_EQ(CallReal("steam_publish_workshop_file", {Str("gone.dat"), Str(""), Str("Level"), Str("")}), 0);
    EXPECT_NE(console.text.find("Write file \"gone.dat\" to remote storage first\n"), std::string::npos);
}

// ---- screenshots and the overlay ----

TEST_F(SteamServiceTest, AScreenshotRequestIsTakenOnce)
{
    StartReady();
    // The hook is set at start. With it, Steam hands the screenshot key to the game as a request
    // instead of taking the picture itself.
    EXPECT_TRUE(fake.screenshotsHooked);
    EXPECT_EQ(CallReal("steam_is_screenshot_requested"), 0);
    fake.PressScreenshotKey();
    Step();
    // Asking clears the request: the first call gives 1 and the next gives 0. Code that asks twice
    // in one frame loses the request on the second call.
    EXPECT_EQ(CallReal("steam_is_screenshot_requested"), 1);
    EXPECT_EQ(CallReal("steam_is_screenshot_requested"), 0);

    WriteSaved("shot.png", "png");
    // Steam receives the full path in the save folder, not the short name, and a null thumbnail.
    EXPECT_EQ(CallReal("steam_send_screenshot", {Str("shot.png"), Real(320), Real(180)}), 1);
    EXPECT_EQ(fake.CallsOf("AddScreenshotToLibrary"),
              (std::vector<std::string>{"AddScreenshotToLibrary " + (SaveFolder() / "shot.png").string() +
                                        " <null> 320 180"}));
    // A missing file gives -1 here, where steam_file_write_file gives 0 for the same case.
    EXPECT_EQ(CallReal("steam_send_screenshot", {Str("none.png"), Real(1), Real(1)}), -1);
    EXPECT_NE(console.text.find("steam_send_screenshot: failed to find file none.png\n"), std::string::npos);
}

TEST_F(SteamServiceTest, TheOverlayOpensOnlyItsSixDialogs)
{
    StartReady();
    // The accepted numbers run from 0 to 5, so -1 and 6 are the nearest ones outside. They are
    // turned away before Steam is called.
    EXPECT_EQ(CallReal("steam_activate_overlay", {Real(-1)}), 0);
    EXPECT_EQ(CallReal("steam_activate_overlay", {Real(6)}), 0);
    EXPECT_EQ(fake.Calls("ActivateGameOverlay"), 0);
    EXPECT_EQ(CallReal("steam_activate_overlay", {Real(5)}), 1);
    EXPECT_EQ(CallReal("steam_activate_overlay_browser", {Str("https://example.org/")}), 1);
    EXPECT_EQ(CallReal("steam_activate_overlay_store", {Real(480)}), 1);
    EXPECT_EQ(CallReal("steam_activate_overlay_user", {Str("steamid"), Int64(77)}), 1);
    EXPECT_EQ(fake.CallsOf("ActivateGameOverlay"),
              (std::vector<std::string>{"ActivateGameOverlay Achievements",
                                        "ActivateGameOverlayToWebPage https://example.org/",
                                        "ActivateGameOverlayToStore 480 0", "ActivateGameOverlayToUser steamid 77"}));
    EXPECT_EQ(CallReal("steam_is_overlay_enabled"), 1);
    // The overlay was asked to open four times and still counts as inactive: the state follows
    // Steam's notice, not the builtins' own calls.
    EXPECT_EQ(CallReal("steam_is_overlay_activated"), 0);
    fake.Post(Host::GameOverlayActivated_t{1});
    Step();
    EXPECT_EQ(CallReal("steam_is_overlay_activated"), 1);
    fake.Post(Host::GameOverlayActivated_t{0});
    Step();
    EXPECT_EQ(CallReal("steam_is_overlay_activated"), 0);
    EXPECT_TRUE(InOrder({"Steam overlay now active\n", "Steam overlay now inactive\n"})) << console.text;
}

// ---- the workshop ----

TEST_F(SteamServiceTest, AQueryListsTheDetailsOfEachResult)
{
    StartReady();
    // Three results for the first query. The handler below counts the keys in each result's map.
    fake.queryResults = {Host::FakeSteam::Details(11, "one"), Host::FakeSteam::Details(12, "two"),
                         Host::FakeSteam::Details(13, "three")};
    std::vector<std::vector<size_t>> sizes;
    // Runs during the event with the id of its map, so the nested list and maps can be followed;
    // seen holds texts alone. An event without results_list still adds an empty entry, which keeps
    // sizes in step with the events.
    during = [&](int32_t map) {
        std::vector<size_t> entries;
        TestValue key = Str("results_list");
        if (const DSMapEntry* list = DS_GetMap(map)->Find(&key)) {
            // The list is stored as its id in a real, and each item of the list is in turn the id
            // of a map, so two lookups lead to a result.
            CDS_List* results = DS_GetList(int32_t(list->value.real));
            for (int32_t i = 0; i < results->GetCount(); i++)
                entries.push_back(size_t(DS_GetMap(int32_t(results->GetItem(i)->real))->GetCount()));
        }
        sizes.push_back(entries);
    };
    TestValue query = Call("steam_ugc_create_query_all", {Real(0), Real(1), Real(1)});
    ASSERT_EQ(ScriptValue_Kind(&query), uint32_t(VALUE_INT64));
    EXPECT_EQ(CallReal("steam_ugc_query_add_required_tag", {query, Str("Levels")}), 1);
    const double id = CallReal("steam_ugc_send_query", {query});
    // Set after the first query was sent and before any Step. The first query still ends with 1
    // and this one with 2, so the fake fixes a query's result when it is sent.
    fake.queryResult = 2;
    TestValue empty = Call("steam_ugc_create_query_user", {Real(0), Real(0), Real(0), Real(1)});
    CallReal("steam_ugc_send_query", {empty});
    Step();
    ASSERT_EQ(sizes.size(), 2u);
    // Each result's map has 27 keys. Adding or dropping a field in the details changes this
    // number.
    EXPECT_EQ(sizes[0], (std::vector<size_t>{27, 27, 27}));
    EXPECT_EQ(sizes[1], std::vector<size_t>{});
    const std::vector<Seen> events = Events("ugc_query");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Of(events[0], "id"), std::to_string(int(id)));
    EXPECT_EQ(Of(events[0], "result"), "1");
    EXPECT_EQ(Of(events[0], "num_results"), "3");
    EXPECT_EQ(Of(events[0], "ugc_query_handle"), std::to_string(query.i64) + "i");
    EXPECT_EQ(Of(events[1], "result"), "2");
    // A failed query's event has no results_list, so a script has to look at result before it
    // reads the list.
    EXPECT_EQ(Of(events[1], "results_list"), "<none>");
    // Both handles are released, the failed query's too; otherwise each failure would leave one
    // held in Steam.
    EXPECT_EQ(fake.Calls("ReleaseQueryUGCRequest"), 2);
    // The user query takes the account id, the low 32 bits of the 64-bit user id, hence the cast.
    // The app id 480 is filled in by the link in both calls.
    EXPECT_EQ(fake.CallsOf("CreateQuery"),
              (std::vector<std::string>{"CreateQueryAllUGCRequest 0 1 0 480 1",
                                        "CreateQueryUserUGCRequest " + std::to_string(uint32_t(fake.userId)) +
                                            " 0 0 0 0 480 1"}));
}

TEST_F(SteamServiceTest, RequestsEndWithTheirEventsAndACallOfZeroWithResultZero)
{
    StartReady();
    const double created = CallReal("steam_ugc_create_item", {Real(480), Real(0)});
    TestValue update = Call("steam_ugc_start_item_update", {Real(480), Int64(5001)});
    ASSERT_EQ(ScriptValue_Kind(&update), uint32_t(VALUE_INT64));
    const double submitted = CallReal("steam_ugc_submit_item_update", {update, Str("first")});
    CallReal("steam_ugc_subscribe_item", {Int64(21)});
    CallReal("steam_ugc_request_item_details", {Int64(22), Real(60)});
    // Affects one request, the unsubscribe that follows; the four before it were already given
    // proper handles.
    fake.zeroCalls = 1;
    const double never = CallReal("steam_ugc_unsubscribe_item", {Int64(23)});
    Step();
    ASSERT_EQ(Events("ugc_create_item").size(), 1u);
    // The id is the number the builtin returned, which is how a script matches an event to its
    // request.
    EXPECT_EQ(Events("ugc_create_item")[0],
              (Seen{{"id", std::to_string(int(created))}, {"event_type", "'ugc_create_item'"}, {"result", "1"},
                    {"legal_agreement_required", "1"}, {"published_file_id", "5001i"}}));
    EXPECT_EQ(Events("ugc_update_item")[0],
              (Seen{{"id", std::to_string(int(submitted))}, {"event_type", "'ugc_update_item'"}, {"result", "1"},
                    {"legal_agreement_required", "0"}}));
    EXPECT_EQ(Of(Events("ugc_subscribe_item")[0], "published_file_id"), "21i");
    const Seen details = Events("ugc_item_details")[0];
    EXPECT_EQ(Of(details, "cached_data"), "1");
    EXPECT_EQ(Of(details, "title"), "'item'");
    EXPECT_EQ(Of(details, "account_id_owner"), "22");
    // The request still ends with an event, so a script waiting for its id does not wait forever.
    // The file id is 0 and not 23, because no answer from Steam came to supply it.
    EXPECT_EQ(Events("ugc_unsubscribe_item")[0],
              (Seen{{"id", std::to_string(int(never))}, {"event_type", "'ugc_unsubscribe_item'"}, {"result", "0"},
                    {"published_file_id", "0i"}}));
}

// Tags are the texts of the array; progress fills a map only when one is given.
TEST_F(SteamServiceTest, ItemUpdatesTakeTheirTagsContentAndProgress)
{
    StartReady();
    TestValue update = Call("steam_ugc_start_item_update", {Real(480), Int64(5001)});
    const std::string handle = std::to_string(update.i64);
    // The number 5 sits at index 0 and the text at index 1. The number is skipped, not turned into
    // a tag, so Steam receives "Levels" alone.
    TestValue mixed = RowOf({5});
    TestValue tag = Str("Levels");
    ScriptValue_SetIndexed(&mixed, &tag, 1);
    EXPECT_EQ(CallReal("steam_ugc_set_item_tags", {update, mixed}), 1);
    // An array without texts leaves no tags: the builtin returns 0 and the log still holds just
    // the first call.
    EXPECT_EQ(CallReal("steam_ugc_set_item_tags", {update, RowOf({1, 2})}), 0);
    EXPECT_EQ(fake.CallsOf("SetItemTags"), (std::vector<std::string>{"SetItemTags " + handle + " Levels"}));

    // The content has to be an existing folder and the preview an existing file; both are looked
    // up in the save folder and handed on as full paths.
    fs::create_directories(SaveFolder() / "content");
    WriteSaved("preview.png", "png");
    EXPECT_EQ(CallReal("steam_ugc_set_item_content", {update, Str("content")}), 1);
    EXPECT_EQ(CallReal("steam_ugc_set_item_content", {update, Str("missing")}), 0);
    EXPECT_EQ(CallReal("steam_ugc_set_item_preview", {update, Str("preview.png")}), 1);
    EXPECT_TRUE(InOrder({"Found content directory: " + (SaveFolder() / "content").string() + "\n",
                         "SetItemContent result=1\n", "ERROR:failed to find content directory missing\n",
                         "found preview file: " + (SaveFolder() / "preview.png").string() + "\n",
                         "SetItemPreview result=1\n"}))
        << console.text;

    fake.calls.clear();
    // With -1 for the map Steam is still asked and the answer is still 1; there is just nowhere to
    // put the figures. The return value is not the status, which is 3 in the map below.
    EXPECT_EQ(CallReal("steam_ugc_get_item_update_progress", {update, Real(-1)}), 1);
    EXPECT_EQ(fake.Calls("GetItemUpdateProgress"), 1);
    const int32_t map = int32_t(DS_CreateMap());
    EXPECT_EQ(CallReal("steam_ugc_get_item_update_progress", {update, Real(map)}), 1);
    EXPECT_EQ(MapTexts(map), (std::map<std::string, std::string>{{"status_code", "3"},
                                                                  {"status_string", "'UploadingContent'"},
                                                                  {"bytes_processed", "10"},
                                                                  {"bytes_total", "40"}}));
}

// Installed items' folders may be read by the file builtins, never written; a folder
// inside an allowed one adds nothing; a legacy item allows its file's folder.
TEST_F(SteamServiceTest, InstalledItemFoldersBecomeReadable)
{
    const fs::path workshop = root / "workshop";
    fake.items[31] = {Host::STEAM_ITEM_INSTALLED, (workshop / "31").string(), 100, false, 0, 0};
    // This folder lies inside that of item 31, so once item 31 is allowed it is already covered.
    fake.items[32] = {Host::STEAM_ITEM_INSTALLED, (workshop / "31" / "inner").string(), 50, false, 0, 0};
    // For a legacy item Steam names a file and not a folder. The last two numbers are the bytes
    // downloaded and the total.
    fake.items[33] = {Host::STEAM_ITEM_INSTALLED | Host::STEAM_ITEM_LEGACY, (workshop / "old" / "item.dat").string(),
                      20, true, 5, 20};
    fake.items[34] = {Host::STEAM_ITEM_INSTALLED, "relative/folder", 1, false, 0, 0};
    // Item 31 is subscribed before the start, so its folder becomes readable without an install
    // notice.
    fake.subscribed = {31};
    WriteFile(workshop / "31" / "level.txt", "data");
    StartReady();
    const std::string level = (workshop / "31" / "level.txt").string();
    char path[1024];
    File_ResolveBundlePath(path, sizeof path, level.c_str());
    EXPECT_EQ(std::string(path), level) << "readable";
    // The same path is refused for writing, and a refused path comes back as an empty text.
    File_ResolveSavePath(path, sizeof path, level.c_str());
    EXPECT_STREQ(path, "") << "not writable";

    console.text.clear();
    fake.Post(Host::ItemInstalled_t{480, 32});
    fake.Post(Host::ItemInstalled_t{480, 34});
    // Carries another app's id and is ignored, which is why two events are expected from three
    // notices. Items 32 and 34 raise theirs although neither adds a folder.
    fake.Post(Host::ItemInstalled_t{481, 33});
    Step();
    EXPECT_EQ(console.text.find("Adding Workshop Item"), std::string::npos) << console.text;
    EXPECT_EQ(Events("ugc_item_installed").size(), 2u);
    // Item 34 reported a relative folder. It must not become an allowed folder below root/run.
    EXPECT_FALSE(File_IsUnderAllowedFolder(AllowedPathList::Read, (root / "run" / "relative" / "folder").c_str()));

    const int32_t map = int32_t(DS_CreateMap());
    EXPECT_EQ(CallReal("steam_ugc_get_item_install_info", {Int64(33), Real(map)}), 1);
    EXPECT_EQ(MapTexts(map), (std::map<std::string, std::string>{
                                 {"size_on_disk", "20"},
                                 {"legacy_item", "1"},
                                 {"folder", "'" + (workshop / "old" / "item.dat").string() + "'"}}));
    // Asking for the install info opened the folder that holds item.dat, so its neighbour
    // other.dat can be read as well. The notice for item 33 had not done so.
    EXPECT_TRUE(File_IsUnderAllowedFolder(AllowedPathList::Read, (workshop / "old" / "other.dat").c_str()));
    // The map still held three keys from item 33. A failed lookup empties it, so a script can't
    // mistake old values for those of item 99.
    EXPECT_EQ(CallReal("steam_ugc_get_item_install_info", {Int64(99), Real(map)}), 0);
    EXPECT_TRUE(MapTexts(map).empty());
    EXPECT_EQ(CallReal("steam_ugc_get_item_update_info", {Int64(33), Real(map)}), 1);
    EXPECT_EQ(MapTexts(map)["bytes_downloaded"], "5");
    EXPECT_EQ(MapTexts(map)["is_legacy"], "1");
    // Item 31 has zero for both download figures, and the answer is 0 even though the item is
    // installed.
    EXPECT_EQ(CallReal("steam_ugc_get_item_update_info", {Int64(31), Real(map)}), 0);

    const int32_t list = DS_CreateList();
    EXPECT_EQ(CallReal("steam_ugc_num_subscribed_items"), 1);
    EXPECT_EQ(CallReal("steam_ugc_get_subscribed_items", {Real(list)}), 1);
    // Item ids are stored as int64, since a 64-bit id can be too large for a real to hold exactly.
    EXPECT_EQ(DS_GetList(list)->GetItem(0)->i64, 31);
}

TEST_F(SteamServiceTest, NoticesOfTheOwnAppBecomeEvents)
{
    StartReady();
    fake.Post(Host::RemoteStoragePublishedFileSubscribed_t{41, 480});
    fake.Post(Host::RemoteStoragePublishedFileUnsubscribed_t{42, 480});
    // A notice for app 481, which must raise no event and print no line.
    fake.Post(Host::RemoteStoragePublishedFileSubscribed_t{43, 481});
    Step();
    // There is no id key, because a notice answers no request of the script.
    EXPECT_EQ(Events("ugc_item_subscribed"),
              (std::vector<Seen>{{{"event_type", "'ugc_item_subscribed'"}, {"published_file_id", "41i"}}}));
    EXPECT_EQ(Events("ugc_item_unsubscribed").size(), 1u);
    EXPECT_TRUE(InOrder({"Steam UGC - an item was subscribed (41)\n", "Steam UGC - an item was unsubscribed (42)\n"}))
        << console.text;
}

// Downloads go into the save folder by the save folder's rules.
TEST_F(SteamServiceTest, ADownloadGoesIntoTheSaveFolderOnly)
{
    StartReady();
    // The name climbs out of the save folder, so the builtin gives -1 and Steam is never asked.
    EXPECT_EQ(CallReal("steam_ugc_download", {Int64(61), Str("../x")}), -1);
    EXPECT_EQ(fake.Calls("UGCDownloadToLocation"), 0);
    const double id = CallReal("steam_ugc_download", {Int64(61), Str("level.dat")});
    EXPECT_EQ(fake.CallsOf("UGCDownloadToLocation"),
              (std::vector<std::string>{"UGCDownloadToLocation 61 " + (SaveFolder() / "level.dat").string() + " 0"}));
    Step();
    // Steam was given the full path, but dest_filename is the short name the script passed, so the
    // script can use it directly with the file builtins.
    EXPECT_EQ(Events("ugc_download"),
              (std::vector<Seen>{{{"id", std::to_string(int(id))},
                                  {"event_type", "'ugc_download'"},
                                  {"result", "1"},
                                  {"original_filename", "'level.dat'"},
                                  {"dest_filename", "'level.dat'"},
                                  {"ugc_handle", "61i"}}}));
}

TEST_F(SteamServiceTest, WithoutTheWorkshopInterfaceItsStartStops)
{
    // Just the workshop interface is missing; the link itself still comes up and logs the user's
    // id before the workshop stops its own start.
    fake.missingInterfaces = {"STEAMUGC_INTERFACE_VERSION007"};
    Start();
    EXPECT_TRUE(InOrder({"Steam - Steam_UGC_Init()\n", "Logged in steam user id 66\n",
                         "SteamUGC is NULL, stopping init\n"}))
        << console.text;
    EXPECT_EQ(CallReal("steam_ugc_create_item", {Real(480), Real(0)}), -1);
    // Gives 0 here, not the -1 it gives with the link off, so a script sees an empty list of
    // subscriptions.
    EXPECT_EQ(CallReal("steam_ugc_num_subscribed_items"), 0);
}

} // namespace steam_services_test
