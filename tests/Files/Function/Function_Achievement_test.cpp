// The store-service builtins through the registry: their fixed answers on a platform
// without the service, their argument checks, and what the stand-in service is handed
// once it is signed in.
#include "Files/Function/Zobo_Functions.h"

#include "Files/IO/PlatformServices.h"
#include "Files/Networking/HttpRequest.h"
#include "support/BuiltinFixture.h"

#include <string>
#include <vector>

namespace {

class AchievementBuiltinsTest : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        PlatformServices_Reset();
        Function_RegisterZobo();
    }
    void TearDown() override
    {
        PlatformServices_Reset();
        BuiltinFixture::TearDown();
    }
};

TEST_F(AchievementBuiltinsTest, WithoutTheServiceEachAnswersItsFixedResultAndNothingIsSent)
{
    // The kind is checked beside the value in the loop, since a result of another kind could also
    // hold 0 in its real field.
    const struct {
        const char* name;
        std::vector<TestValue> args;
    } zeros[] = {
        {"achievement_available", {}},
        {"Zobo_AchievementsAvailable", {}},
        {"achievement_login_status", {}},
        {"achievement_load_progress", {}},
        {"achievement_get_info", {Str("me")}},
        {"achievement_load_leaderboard", {Str("board"), Real(1), Real(10), Real(0)}},
        {"achievement_send_challenge", {Str("to"), Str("id"), Real(5), Real(0), Str("hi")}},
        {"achievement_post_score", {Str("board"), Real(5)}},
        {"Zobo_PostScore", {Str("board"), Real(5)}},
        {"achievement_post", {Str("ach"), Real(100)}},
        {"achievement_increment", {Str("ach"), Real(1)}},
        {"ads_get_display_width", {Real(0)}},
        {"ads_get_display_height", {Real(4)}},
        {"ads_interstitial_available", {}},
        {"ads_engagement_active", {}},
    };
    for (const auto& c : zeros) {
        TestValue result = Call(c.name, c.args);
        EXPECT_EQ(ScriptValue_Kind(&result), VALUE_REAL) << c.name;
        EXPECT_EQ(result.real, 0) << c.name;
    }
    // No result is compared for these three; a report or a post from them would fail the last two
    // checks.
    for (const char* name : {"achievement_login", "achievement_show_leaderboards", "openfeint_start"}) Call(name);
    EXPECT_EQ(CallText("openfeint_accept_challenge"), "");
    EXPECT_EQ(CallReal("achievement_event", {Str("e")}), 0);
    // The console line carries the internal function name, not the name the builtin was called by.
    EXPECT_NE(console.text.find("Calling F_Zobo_AchievementEvent\n"), std::string::npos);
    EXPECT_TRUE(NoReport());
    EXPECT_TRUE(Platform_ServicePosts().empty());
}

TEST_F(AchievementBuiltinsTest, PostsCheckTheirArguments)
{
    // The three share one signature, text then number, so the same four bad calls fit them: a
    // number as the name, text as the value, one argument, three arguments. The text "5" is
    // refused as a value and not converted.
    for (const char* name : {"achievement_post_score", "achievement_post", "achievement_increment"}) {
        EXPECT_EQ(CallReal(name, {Real(3), Real(5)}), 0) << name;
        EXPECT_TRUE(TakeReport("Illegal argument type")) << name;
        EXPECT_EQ(CallReal(name, {Str("a"), Str("5")}), 0) << name;
        EXPECT_TRUE(TakeReport("Illegal argument type")) << name;
        EXPECT_EQ(CallReal(name, {Str("a")}), 0) << name;
        EXPECT_TRUE(TakeReport("Illegal argument count")) << name;
        EXPECT_EQ(CallReal(name, {Str("a"), Real(1), Real(2)}), 0) << name;
        EXPECT_TRUE(TakeReport("Illegal argument count")) << name;
    }
}

// Signed in, the service is handed each post: a score as a whole number, a percent of
// 100 earns the achievement; refused arguments still send nothing.
TEST_F(AchievementBuiltinsTest, ASignedInServiceIsHandedEachPost)
{
    Platform_SetAchievementsAvailable(true);
    EXPECT_EQ(CallReal("achievement_available"), 1);
    // The fraction is cut, not rounded: 123.9 arrives as 123.
    Call("achievement_post_score", {Str("gems"), Real(123.9)});
    Call("achievement_post", {Str("half"), Real(50)});
    Call("Zobo_PostAchievement", {Str("full"), Real(100)});
    Call("achievement_increment", {Str("steps"), Real(2.5)});
    // Refused for its numeric name, so the list below must hold four posts and not five.
    Call("achievement_post_score", {Real(1), Real(2)});
    EXPECT_TRUE(TakeReport("Illegal argument type"));

    const std::vector<ServicePost>& posts = Platform_ServicePosts();
    // An ASSERT, because the checks below index as far as posts[3].
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(posts[0].kind, ServicePostKind::Score);
    EXPECT_EQ(posts[0].name, "gems");
    EXPECT_EQ(posts[0].value, 123);
    EXPECT_EQ(posts[1].kind, ServicePostKind::Achievement);
    EXPECT_EQ(posts[1].value, 50);
    EXPECT_EQ(posts[3].kind, ServicePostKind::Increment);
    // An increment keeps its fraction, unlike a score.
    EXPECT_EQ(posts[3].value, 2.5);
    // "half" is in the list of posts with its 50, yet that does not make it an earned achievement.
    EXPECT_FALSE(Platform_ServiceHasAchievement("half"));
    EXPECT_TRUE(Platform_ServiceHasAchievement("full"));
}

TEST_F(AchievementBuiltinsTest, AdvertisingSlotsAreZeroToFour)
{
    // The slot is the first argument of the size and disable calls and the third of ads_move,
    // which is why its refused row has the 7 in last place. ads_enable takes a 9 in that place
    // without a report.
    const struct {
        const char* name;
        std::vector<TestValue> args;
        bool refused;
    } cases[] = {
        {"ads_get_display_width", {Real(5)}, true},     {"ads_get_display_height", {Real(-1)}, true},
        {"ads_disable", {Real(5)}, true},               {"ads_move", {Real(0), Real(0), Real(7)}, true},
        {"ads_disable", {Real(4)}, false},              {"ads_move", {Real(0), Real(0), Real(0)}, false},
        {"Zobo_DisableAds", {}, false},                 {"ads_enable", {Real(0), Real(0), Real(9)}, false},
    };
    for (const auto& c : cases) {
        Call(c.name, c.args);
        if (c.refused) EXPECT_TRUE(TakeReport("Illegal advertising slot number")) << c.name;
        else EXPECT_TRUE(NoReport()) << c.name;
    }
}

TEST_F(AchievementBuiltinsTest, AnalyticsParametersComeInTextAndNumberPairs)
{
    const char* malformed = "malformed analytics parameter must be string, number pair";
    // The event name alone counts as zero pairs and is accepted; the next call adds two pairs.
    Call("analytics_event_ext", {Str("ev")});
    Call("analytics_event_ext", {Str("ev"), Str("level"), Real(3), Str("gems"), Real(40)});
    EXPECT_TRUE(NoReport());
    // The right number of arguments, but the pair is the wrong way round.
    Call("analytics_event_ext", {Str("ev"), Real(3), Str("level")});
    EXPECT_TRUE(TakeReport(malformed));
    // The second pair lacks its number, so one good pair before it does not save the call.
    Call("analytics_event_ext", {Str("ev"), Str("level"), Real(3), Str("gems")});
    EXPECT_TRUE(TakeReport(malformed));
}

// A cloud save answers under the id the next request would take, without taking it.
TEST_F(AchievementBuiltinsTest, CloudSavesAnswerTheNextRequestIdAndSendTheContents)
{
    // Cloud saves do not depend on this switch: with the service off, three posts are still
    // recorded below.
    Platform_SetAchievementsAvailable(false);
    // Read once before the calls. An id used up by one save would show as a mismatch in the next.
    const double next = HTTP_NextRequestId();
    EXPECT_EQ(CallReal("cloud_string_save", {Str("state"), Str("first")}), next);
    EXPECT_EQ(CallReal("cloud_string_save", {Str("state"), Str("second")}), next);
    EXPECT_EQ(CallReal("cloud_synchronise"), next);

    // The contents hold a zero byte, so the length 5 is given; as a plain C string they would end
    // after "ab".
    WriteFile(root / "prog" / "slot.sav", std::string("ab\0cd", 5));
    EXPECT_EQ(CallReal("cloud_file_save", {Str("slot.sav"), Str("slot")}), next);
    const std::vector<ServicePost>& posts = Platform_ServicePosts();
    // Two string saves and one file save: cloud_synchronise answers the id but adds no post.
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[0].kind, ServicePostKind::CloudSave);
    // A string save takes its data first and its name second, so "state", "first" is posted as
    // data "state" under the name "first".
    EXPECT_EQ(posts[0].name, "first");
    EXPECT_EQ(posts[1].data, "state");
    EXPECT_EQ(posts[2].data, std::string("ab\0cd", 5));
    EXPECT_EQ(posts[2].name, "slot");

    EXPECT_EQ(CallReal("cloud_file_save", {Str("none.sav"), Str("x")}), 0);
    EXPECT_NE(console.text.find("ERROR!!! :: Failed to open file: none.sav\n"), std::string::npos);
    EXPECT_EQ(CallReal("cloud_string_save", {Real(1), Real(2)}), 0);
    EXPECT_TRUE(TakeReport("Illegal argument type"));
    EXPECT_EQ(CallReal("cloud_file_save", {Str("slot.sav")}), 0);
    EXPECT_TRUE(TakeReport("Illegal argument count"));
    // Still three: the missing file and the two refused calls sent nothing.
    EXPECT_EQ(Platform_ServicePosts().size(), 3u);
}

} // namespace
