// The store-service builtins: achievements and leaderboards, cloud saving, advertising,
// analytics, ratings and the older social network's challenges. Each checks its
// arguments and hands them to the platform's service; this platform has none signed in,
// so they answer their fixed results.
#include "Files/Function/Function_Achievement.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/IO/PlatformServices.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Networking/HttpRequest.h"

#include <string>

namespace {
// The four macros give the same signature and differ in which parameters have names. BUILTIN is
// for functions that check argc themselves, while NOTHING supplies an empty body as well, so it
// takes none after it.
#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
#define ONE_ARG(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
#define NO_ARGS(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
#define NOTHING(name) void F_##name(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}

// These test the exact kind without converting, so a text holding digits is not a number here.
bool IsText(const ScriptValue& value) { return ScriptValue_Kind(&value) == VALUE_STRING; }
bool IsReal(const ScriptValue& value) { return ScriptValue_Kind(&value) == VALUE_REAL; }

// A name and a number, else the non-fatal error.
bool NameAndNumber(int32_t argc, const ScriptValue* args)
{
    // The count comes first because the kind test reads both arguments. The functions using this
    // are registered with -1 instead of 2, so the count is checked here.
    if (argc != 2) {
        Error_ReportWithCallStack("Illegal argument count", false);
        return false;
    }
    if (!IsText(args[0]) || !IsReal(args[1])) {
        Error_ReportWithCallStack("Illegal argument type", false);
        return false;
    }
    return true;
}

// ---- achievements and leaderboards ----

NO_ARGS(achievement_available) { ScriptValue_SetReal(result, Platform_AchievementsAvailable() ? 1 : 0); }
// Shared by the names in the table that answer a fixed 0 whatever their arguments.
NO_ARGS(zero) { ScriptValue_SetReal(result, 0); }
// Leaves the result as the caller set it up, unlike F_zero.
NOTHING(empty_hook)

BUILTIN(achievement_post_score)
{
    // Set before any check, so wrong arguments, an unavailable service and a posted score all
    // answer 0.
    ScriptValue_SetReal(result, 0);
    // The arguments are checked before availability, so a malformed call is reported even where no
    // service exists.
    if (NameAndNumber(argc, args) && Platform_AchievementsAvailable())
        Platform_PostScore(Arg_GetString(args, 0), Arg_GetInt32(args, 1));
}

BUILTIN(achievement_post)
{
    ScriptValue_SetReal(result, 0);
    // The same order of checks as for a score, but the number is passed on as a float, so its
    // fraction survives.
    if (NameAndNumber(argc, args) && Platform_AchievementsAvailable())
        Platform_PostAchievement(Arg_GetString(args, 0), Arg_GetFloat(args, 1));
}

BUILTIN(achievement_increment)
{
    ScriptValue_SetReal(result, 0);
    if (NameAndNumber(argc, args) && Platform_AchievementsAvailable())
        Platform_IncrementAchievement(Arg_GetString(args, 0), Arg_GetFloat(args, 1));
}

// The one argument it is registered with is not read; the call only leaves a trace on the console.
NO_ARGS(achievement_event)
{
    ScriptValue_SetReal(result, 0);
    DebugConsole->Output("Calling F_Zobo_AchievementEvent\n");
}

NO_ARGS(empty_text) { ScriptValue_AssignString(result, ""); }

// ---- cloud ----

// Two arguments of which at least one is a text, else the non-fatal error.
bool CloudArguments(int32_t argc, const ScriptValue* args)
{
    if (argc != 2) {
        Error_ReportWithCallStack("Illegal argument count", false);
        return false;
    }
    // Only a call with no text at all is refused. A single non-text argument passes, so the
    // callers also handle a null first string.
    if (!IsText(args[0]) && !IsText(args[1])) {
        Error_ReportWithCallStack("Illegal argument type", false);
        return false;
    }
    return true;
}

// The service answers later under the id the next request would take; none is taken.
void SetPendingId(ScriptValue* result) { ScriptValue_SetReal(result, HTTP_NextRequestId()); }

BUILTIN(cloud_file_save)
{
    // Zero is the answer for each early return below; a real id replaces it only after the
    // contents were handed over.
    ScriptValue_SetReal(result, 0);
    if (!CloudArguments(argc, args)) return;
    const char* given = Arg_GetString(args, 0);
    // Building a std::string from a null pointer is undefined, so null becomes an empty name.
    const std::string name = given ? given : "";
    std::string contents;
    // The save area wins over the bundle, so a file the game has written hides a bundled one of
    // the same name. The bundle is tried only when the save area has no such file, not when
    // loading it from there fails.
    const bool read = File_ExistsInSaveArea(name.c_str()) ? File_LoadFromSaveArea(name.c_str(), contents)
                                                          : File_ExistsInBundle(name.c_str()) &&
                                                                File_LoadFromBundle(name.c_str(), contents);
    if (!read) {
        DebugConsole->Output("ERROR!!! :: Failed to open file: %s\n", name.c_str());
        return;
    }
    // The whole file goes over in one string with its length, so zero bytes inside it do not cut
    // it short. The second argument is passed on as read.
    Platform_CloudSave(contents, Arg_GetString(args, 1));
    SetPendingId(result);
}

BUILTIN(cloud_string_save)
{
    ScriptValue_SetReal(result, 0);
    if (!CloudArguments(argc, args)) return;
    const char* text = Arg_GetString(args, 0);
    // The text itself is the contents here, so no file is looked up and nothing can fail between
    // the argument check and the save.
    Platform_CloudSave(text ? text : "", Arg_GetString(args, 1));
    SetPendingId(result);
}

// Answers an id like the saves do, though it hands nothing to the service.
NO_ARGS(cloud_synchronise) { SetPendingId(result); }

// ---- advertising ----

// Slots 0-4, else the non-fatal error.
bool AdSlot(int32_t slot)
{
    // The callers below ignore the returned value, as reporting a bad slot is all they do with it.
    if (slot >= 0 && slot <= 4) return true;
    Error_ReportWithCallStack("Illegal advertising slot number", false);
    return false;
}

ONE_ARG(ads_disable) { AdSlot(Arg_GetInt32(args, 0)); }
// Takes no slot and checks 0, which is in range, so it never reports an error.
NO_ARGS(Zobo_DisableAds) { AdSlot(0); }
// The slot is the third argument here, not the first.
ONE_ARG(ads_move) { AdSlot(Arg_GetInt32(args, 2)); }

ONE_ARG(ads_display_size)
{
    // Width and height share this function, and the size is 0 for a good slot and a bad one alike.
    ScriptValue_SetReal(result, 0);
    AdSlot(Arg_GetInt32(args, 0));
}

// ---- analytics ----

// The pairs after the event name must each be a text and a number.
BUILTIN(analytics_event_ext)
{
    // Starts at 1 to skip the event name and steps over pairs. With four arguments, i = 1 checks 1
    // and 2, then i = 3 finds no partner because 4 >= 4, and the error is reported before args[4]
    // could be read. A name alone passes without a check.
    for (int32_t i = 1; i < argc; i += 2) {
        if (i + 1 >= argc || !IsText(args[i]) || !IsReal(args[i + 1])) {
            Error_ReportWithCallStack("malformed analytics parameter must be string, number pair", false);
            // Stops at the first bad pair, so one call reports at most one error.
            return;
        }
    }
}

#undef BUILTIN
#undef ONE_ARG
#undef NO_ARGS
#undef NOTHING

// Local to this file through the unnamed namespace, so the struct of the same name beside the date
// builtins does not clash with it.
struct Registration {
    const char* name;
    BuiltinFunction implementation;
    // -1 stands beside the functions that check argc themselves and beside some hooks that ignore
    // their arguments altogether.
    int32_t argumentCount;
};

// Many functions appear under two names, and the counts belong to the name, not the function:
// ads_enable takes 3 and Zobo_EnableAds 5, both on the empty hook. Giving one name real behaviour
// therefore means a new function, since changing a shared one changes every name on it.
const Registration kBuiltins[] = {
    {"achievement_available", F_achievement_available, 0},
    {"Zobo_AchievementsAvailable", F_achievement_available, 0},
    {"achievement_login", F_empty_hook, 0},
    {"Zobo_LoginAchievements", F_empty_hook, 0},
    {"achievement_logout", F_empty_hook, 0},
    {"Zobo_LogoutAchievements", F_empty_hook, 0},
    {"achievement_login_status", F_zero, 0},
    {"Zobo_OF_IsOnline", F_zero, 0},
    {"achievement_post_score", F_achievement_post_score, -1},
    {"Zobo_PostScore", F_achievement_post_score, -1},
    {"achievement_post", F_achievement_post, -1},
    {"Zobo_PostAchievement", F_achievement_post, -1},
    {"achievement_increment", F_achievement_increment, -1},
    {"achievement_event", F_achievement_event, 1},
    {"achievement_reset", F_empty_hook, 0},
    {"achievement_show_achievements", F_empty_hook, 0},
    {"achievement_show_leaderboards", F_empty_hook, 0},
    {"achievement_load_friends", F_empty_hook, 0},
    {"achievement_get_challenges", F_empty_hook, 0},
    {"achievement_load_progress", F_zero, 0},
    {"achievement_show", F_empty_hook, 2},
    {"achievement_load_leaderboard", F_zero, 4},
    {"achievement_send_challenge", F_zero, 5},
    {"achievement_show_challenge_notifications", F_empty_hook, 3},
    {"achievement_get_info", F_zero, 1},
    {"achievement_get_pic", F_empty_hook, 1},
    {"achievement_map_achievement", F_empty_hook, 2},
    {"Zobo_OF_AddAchievement", F_empty_hook, 2},
    {"achievement_map_leaderboard", F_empty_hook, -1},
    {"Zobo_OF_AddLeaderboard", F_empty_hook, -1},
    {"openfeint_start", F_empty_hook, 0},
    {"Zobo_OF_StartDashboard", F_empty_hook, 0},
    {"openfeint_send_challenge", F_empty_hook, 3},
    {"Zobo_OF_SendChallenge", F_empty_hook, 3},
    {"openfeint_send_social", F_empty_hook, 3},
    {"Zobo_OF_SendSocial", F_empty_hook, 3},
    {"openfeint_send_invite", F_empty_hook, 1},
    {"Zobo_OF_SendInvite", F_empty_hook, 1},
    {"openfeint_set_url", F_empty_hook, 1},
    {"Zobo_OF_SetURL", F_empty_hook, 1},
    {"openfeint_send_result", F_empty_hook, 2},
    {"Zobo_OF_SendChallengeResult", F_empty_hook, 2},
    {"openfeint_accept_challenge", F_empty_text, 0},
    {"Zobo_OF_AcceptChallenge", F_empty_text, 0},
    {"cloud_file_save", F_cloud_file_save, -1},
    {"cloud_string_save", F_cloud_string_save, -1},
    {"cloud_synchronise", F_cloud_synchronise, 0},
    {"ads_enable", F_empty_hook, 3},
    {"Zobo_EnableAds", F_empty_hook, 5},
    {"ads_disable", F_ads_disable, 1},
    {"Zobo_DisableAds", F_Zobo_DisableAds, 0},
    {"ads_move", F_ads_move, 3},
    {"ads_get_display_width", F_ads_display_size, 1},
    {"ads_get_display_height", F_ads_display_size, 1},
    {"ads_setup", F_empty_hook, 2},
    {"ads_event", F_empty_hook, 1},
    {"ads_event_preload", F_empty_hook, 1},
    {"ads_interstitial_available", F_zero, -1},
    {"ads_interstitial_display", F_zero, -1},
    {"ads_engagement_available", F_zero, -1},
    {"ads_engagement_active", F_zero, -1},
    {"ads_engagement_launch", F_empty_hook, 1},
    {"ads_set_reward_callback", F_empty_hook, 1},
    {"analytics_event", F_empty_hook, 1},
    {"analytics_event_ext", F_analytics_event_ext, -1},
    {"shop_leave_rating", F_empty_hook, 4},
    {"Zobo_LeaveRating", F_empty_hook, 4},
};
} // namespace

// Adds the names in table order.
void Function_RegisterAchievement()
{
    for (const Registration& r : kBuiltins) Function_Add(r.name, r.implementation, r.argumentCount, false);
}
