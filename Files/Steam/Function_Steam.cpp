// The steam_* builtins: each tests the link first and, while it is off, reads no argument
// and answers its fixed result; otherwise it reads its arguments and runs the link's
// operation.
#include "Files/Steam/Function_Steam.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Steam/Steam.h"
#include "Files/Steam/steam_user.h"
#include "Files/Steam/steam_userstats.h"

namespace function_steam {

#define STEAM_BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)

void SetInt64(ScriptValue* result, int64_t value)
{
    ScriptValue_Release(result);
    result->i64 = value;
    result->flags = 0;
    result->kind = VALUE_INT64;
}

// The answers while the link is off.
bool Off(ScriptValue* result, double answer)
{
    if (Steam_IsInitialised()) return false;
    ScriptValue_SetReal(result, answer);
    return true;
}
bool OffText(ScriptValue* result)
{
    if (Steam_IsInitialised()) return false;
    ScriptValue_AssignString(result, "");
    return true;
}
bool OffInt64(ScriptValue* result)
{
    if (Steam_IsInitialised()) return false;
    SetInt64(result, -1);
    return true;
}

void SetTruth(ScriptValue* result, bool truth) { ScriptValue_SetReal(result, truth ? 1 : 0); }

// ---- user information ----

STEAM_BUILTIN(steam_get_persona_name)
{
    if (!OffText(result)) ScriptValue_AssignString(result, Steam_GetPersonaName());
}

STEAM_BUILTIN(steam_initialised) { SetTruth(result, Steam_IsInitialised()); }

STEAM_BUILTIN(steam_is_user_logged_on)
{
    if (!Off(result, -1)) SetTruth(result, Steam_LoggedOn());
}

STEAM_BUILTIN(steam_get_user_steam_id)
{
    if (OffInt64(result)) return;
    Host::ISteamUser* user = Steam_User();
    SetInt64(result, user ? int64_t(user->GetSteamID()) : -1);
}

STEAM_BUILTIN(steam_current_game_language)
{
    if (OffText(result)) return;
    Host::ISteamApps* apps = Steam_Apps();
    const char* language = apps ? apps->GetCurrentGameLanguage() : nullptr;
    ScriptValue_AssignString(result, language ? language : "");
}

STEAM_BUILTIN(steam_available_languages)
{
    if (OffText(result)) return;
    Host::ISteamApps* apps = Steam_Apps();
    const char* languages = apps ? apps->GetAvailableGameLanguages() : nullptr;
    ScriptValue_AssignString(result, languages ? languages : "");
}

STEAM_BUILTIN(steam_get_user_persona_name)
{
    if (!Off(result, 0)) ScriptValue_SetReal(result, Steam_GetUserPersonaName(Host::SteamUserId(Arg_GetInt64(args, 0))));
}

STEAM_BUILTIN(steam_get_app_id)
{
    if (Off(result, -1)) return;
    Host::ISteamUtils* utils = Steam_Utils();
    ScriptValue_SetReal(result, utils ? double(utils->GetAppID()) : 0);
}

STEAM_BUILTIN(steam_get_user_account_id)
{
    if (Off(result, -1)) return;
    Host::ISteamUser* user = Steam_User();
    ScriptValue_SetReal(result, user ? double(uint32_t(user->GetSteamID())) : 0);
}

// ---- statistics and achievements ----

STEAM_BUILTIN(steam_set_achievement)
{
    if (!Off(result, -1)) SetTruth(result, Steam_SetAchievement(Arg_GetString(args, 0)));
}

STEAM_BUILTIN(steam_get_achievement)
{
    if (!Off(result, -1)) SetTruth(result, Steam_GetAchievement(Arg_GetString(args, 0)));
}

STEAM_BUILTIN(steam_clear_achievement)
{
    if (!Off(result, -1)) SetTruth(result, Steam_ClearAchievement(Arg_GetString(args, 0)));
}

STEAM_BUILTIN(steam_set_stat_int)
{
    if (Off(result, -1)) return;
    const char* name = Arg_GetString(args, 0);
    SetTruth(result, Steam_SetStatInt(name, Arg_GetInt32(args, 1)));
}

STEAM_BUILTIN(steam_set_stat_float)
{
    if (Off(result, -1)) return;
    const char* name = Arg_GetString(args, 0);
    SetTruth(result, Steam_SetStatFloat(name, float(Arg_GetReal(args, 1))));
}

STEAM_BUILTIN(steam_set_stat_avg_rate)
{
    if (Off(result, -1)) return;
    const char* name = Arg_GetString(args, 0);
    const float count = float(Arg_GetReal(args, 1));
    SetTruth(result, Steam_SetStatAvgRate(name, count, Arg_GetReal(args, 2)));
}

STEAM_BUILTIN(steam_get_stat_int)
{
    if (!Off(result, -1)) ScriptValue_SetReal(result, Steam_GetStatInt(Arg_GetString(args, 0)));
}

// Also steam_get_stat_avg_rate: an average rate is a float stat.
STEAM_BUILTIN(steam_get_stat_float)
{
    if (!Off(result, -1)) ScriptValue_SetReal(result, Steam_GetStatFloat(Arg_GetString(args, 0)));
}

STEAM_BUILTIN(steam_reset_all_stats)
{
    if (Steam_IsInitialised()) Steam_ResetAllStats(false);
}

STEAM_BUILTIN(steam_reset_all_stats_achievements)
{
    if (Steam_IsInitialised()) Steam_ResetAllStats(true);
}

STEAM_BUILTIN(steam_stats_ready)
{
    if (!Off(result, -1)) SetTruth(result, Steam_StatsReady());
}

// ---- leaderboards ----

STEAM_BUILTIN(steam_create_leaderboard)
{
    if (Off(result, -1)) return;
    const char* name = Arg_GetString(args, 0);
    const int32_t sort = Arg_GetInt32(args, 1);
    ScriptValue_SetReal(result, Steam_CreateLeaderboard(name, sort, Arg_GetInt32(args, 2)));
}

void Download(ScriptValue* result, ScriptValue* args, int32_t kind)
{
    if (Off(result, -1)) return;
    const char* name = Arg_GetString(args, 0);
    const int32_t start = Arg_GetInt32(args, 1);
    ScriptValue_SetReal(result, Steam_DownloadScores(name, kind, start, Arg_GetInt32(args, 2)));
}

STEAM_BUILTIN(steam_download_scores) { Download(result, args, Host::STEAM_DOWNLOAD_GLOBAL); }

STEAM_BUILTIN(steam_download_scores_around_user) { Download(result, args, Host::STEAM_DOWNLOAD_AROUND_USER); }

STEAM_BUILTIN(steam_download_friends_scores)
{
    if (!Off(result, -1))
        ScriptValue_SetReal(result, Steam_DownloadScores(Arg_GetString(args, 0), Host::STEAM_DOWNLOAD_FRIENDS, 0, 0));
}

// An upload with or without a buffer of details and a forced update, as the builtin's
// name says.
void Upload(ScriptValue* result, ScriptValue* args, bool withBuffer, bool withForce)
{
    if (Off(result, -1)) return;
    const char* name = Arg_GetString(args, 0);
    const int32_t score = Arg_GetInt32(args, 1);
    const int32_t buffer = withBuffer ? Arg_GetInt32(args, 2) : -1;
    const bool force = withForce && Arg_GetBool(args, withBuffer ? 3 : 2);
    ScriptValue_SetReal(result, Steam_UploadScore(name, score, buffer, force));
}

STEAM_BUILTIN(steam_upload_score) { Upload(result, args, false, false); }

STEAM_BUILTIN(steam_upload_score_ext) { Upload(result, args, false, true); }

STEAM_BUILTIN(steam_upload_score_buffer) { Upload(result, args, true, false); }

STEAM_BUILTIN(steam_upload_score_buffer_ext) { Upload(result, args, true, true); }

#undef STEAM_BUILTIN

struct Registration {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

// In the family's order.
const Registration kBuiltins[] = {
    {"steam_get_persona_name", F_steam_get_persona_name, 0},
    {"steam_initialised", F_steam_initialised, 0},
    {"steam_is_user_logged_on", F_steam_is_user_logged_on, 0},
    {"steam_get_user_steam_id", F_steam_get_user_steam_id, 0},
    {"steam_current_game_language", F_steam_current_game_language, 1},
    {"steam_available_languages", F_steam_available_languages, 1},
    {"steam_get_user_persona_name", F_steam_get_user_persona_name, 1},
    {"steam_set_achievement", F_steam_set_achievement, 1},
    {"steam_get_achievement", F_steam_get_achievement, 1},
    {"steam_clear_achievement", F_steam_clear_achievement, 1},
    {"steam_set_stat_int", F_steam_set_stat_int, 2},
    {"steam_set_stat_float", F_steam_set_stat_float, 2},
    {"steam_set_stat_avg_rate", F_steam_set_stat_avg_rate, 3},
    {"steam_get_stat_int", F_steam_get_stat_int, 1},
    {"steam_get_stat_float", F_steam_get_stat_float, 1},
    {"steam_get_stat_avg_rate", F_steam_get_stat_float, 1},
    {"steam_reset_all_stats", F_steam_reset_all_stats, 0},
    {"steam_reset_all_stats_achievements", F_steam_reset_all_stats_achievements, 0},
    {"steam_stats_ready", F_steam_stats_ready, 0},
    {"steam_create_leaderboard", F_steam_create_leaderboard, 3},
    {"steam_upload_score", F_steam_upload_score, 2},
    {"steam_download_scores_around_user", F_steam_download_scores_around_user, 3},
    {"steam_download_scores", F_steam_download_scores, 3},
    {"steam_download_friends_scores", F_steam_download_friends_scores, 1},
    {"steam_upload_score_buffer", F_steam_upload_score_buffer, 3},
    {"steam_upload_score_ext", F_steam_upload_score_ext, 3},
    {"steam_upload_score_buffer_ext", F_steam_upload_score_buffer_ext, 4},
    {"steam_get_app_id", F_steam_get_app_id, 0},
    {"steam_get_user_account_id", F_steam_get_user_account_id, 0},
};

} // namespace function_steam

void Function_RegisterSteam()
{
    Steam_Init();
    for (const function_steam::Registration& r : function_steam::kBuiltins)
        Function_Add(r.name, r.implementation, r.argumentCount, false);
}
