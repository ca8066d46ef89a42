// The steam_* builtins. While the link is off each reads no argument and answers the
// fixed result its registration row names; otherwise it reads its arguments and runs the
// link's operation.
#include "Files/Steam/Function_Steam.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Steam/Steam.h"
#include "Files/Steam/steam_remotestorage.h"
#include "Files/Steam/steam_ugc.h"
#include "Files/Steam/steam_user.h"
#include "Files/Steam/steam_userstats.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace function_steam {

// The shared signature of the builtins. The two instances and the argument count are left unnamed,
// so a body cannot test how many arguments came; it relies on the count in its registration row.
#define STEAM_BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)

// The old value is released before it is overwritten, since it may hold something that needs
// freeing. Handles and user ids go out this way because a real holds whole numbers exactly only up
// to 2 to the 53rd, and Steam user ids are larger.
void SetInt64(ScriptValue* result, int64_t value)
{
    ScriptValue_Release(result);
    result->i64 = value;
    result->flags = 0;
    result->kind = VALUE_INT64;
}

// Truth goes to the script as the real 1 or 0, not as a separate kind of value.
void SetTruth(ScriptValue* result, bool truth) { ScriptValue_SetReal(result, truth ? 1 : 0); }

// ---- the overlay, the cloud and screenshots ----

STEAM_BUILTIN(steam_activate_overlay) { SetTruth(result, Steam_ActivateOverlay(Arg_GetInt32(args, 0))); }

STEAM_BUILTIN(steam_is_overlay_enabled) { SetTruth(result, Steam_IsOverlayEnabled()); }

STEAM_BUILTIN(steam_is_overlay_activated) { SetTruth(result, Steam_IsOverlayActivated()); }

STEAM_BUILTIN(steam_is_cloud_enabled_for_app)
{
    // The interface is fetched anew on each call and may be null. The && then answers 0 without
    // touching it, and the same pattern serves the other cloud builtins.
    Host::ISteamRemoteStorage* storage = Steam_RemoteStorage();
    SetTruth(result, storage && storage->IsCloudEnabledForApp());
}

STEAM_BUILTIN(steam_is_cloud_enabled_for_account)
{
    Host::ISteamRemoteStorage* storage = Steam_RemoteStorage();
    SetTruth(result, storage && storage->IsCloudEnabledForAccount());
}

STEAM_BUILTIN(steam_file_persisted)
{
    Host::ISteamRemoteStorage* storage = Steam_RemoteStorage();
    // Without the storage interface the argument is not even read, because && stops first.
    SetTruth(result, storage && storage->FilePersisted(Arg_GetString(args, 0)));
}

// The quota's total or free bytes.
void Quota(ScriptValue* result, bool total)
{
    Host::ISteamRemoteStorage* storage = Steam_RemoteStorage();
    uint64_t bytes[2] = {};
    // One call fills both numbers, total first and free second, and the flag picks one. Without
    // storage both stay 0, so the answer is 0 and not an error value.
    if (storage) storage->GetQuota(&bytes[0], &bytes[1]);
    ScriptValue_SetReal(result, double(bytes[total ? 0 : 1]));
}

STEAM_BUILTIN(steam_get_quota_total) { Quota(result, true); }

STEAM_BUILTIN(steam_get_quota_free) { Quota(result, false); }

STEAM_BUILTIN(steam_file_write)
{
    // The arguments are taken into locals one by one, which fixes the order they are read in; C++
    // does not fix the order inside a single call's argument list. The other builtins do the same
    // and leave at most the last read inside the call.
    const char* name = Arg_GetString(args, 0);
    const char* text = Arg_GetString(args, 1);
    // The script's size is only a wish. For the text "hello", 100 is cut to 5, 3 stays 3 and -1
    // becomes 0. The length is counted in bytes, so a character outside ASCII in UTF-8 counts more
    // than once.
    const int32_t asked = Arg_GetInt32(args, 2);
    // No more than the text holds.
    const int32_t size = std::clamp<int64_t>(asked, 0, int64_t(std::strlen(text)));
    SetTruth(result, Steam_FileWrite(name, text, size));
}

STEAM_BUILTIN(steam_file_write_file)
{
    const char* remote = Arg_GetString(args, 0);
    SetTruth(result, Steam_FileWriteFile(remote, Arg_GetString(args, 1)));
}

STEAM_BUILTIN(steam_file_read)
{
    std::string text;
    // The outcome of the read is not looked at; whatever is in text afterwards is the answer. It
    // is passed on as a C string and so ends at the first zero byte.
    Steam_FileRead(Arg_GetString(args, 0), &text);
    ScriptValue_AssignString(result, text.c_str());
}

STEAM_BUILTIN(steam_file_delete)
{
    Host::ISteamRemoteStorage* storage = Steam_RemoteStorage();
    SetTruth(result, storage && storage->FileDelete(Arg_GetString(args, 0)));
}

STEAM_BUILTIN(steam_file_exists)
{
    Host::ISteamRemoteStorage* storage = Steam_RemoteStorage();
    SetTruth(result, storage && storage->FileExists(Arg_GetString(args, 0)));
}

STEAM_BUILTIN(steam_file_size)
{
    Host::ISteamRemoteStorage* storage = Steam_RemoteStorage();
    // A missing storage interface answers 0, the same as an empty file would.
    ScriptValue_SetReal(result, storage ? storage->GetFileSize(Arg_GetString(args, 0)) : 0);
}

STEAM_BUILTIN(steam_file_share) { SetTruth(result, Steam_FileShare(Arg_GetString(args, 0))); }

STEAM_BUILTIN(steam_publish_workshop_file)
{
    const char* file = Arg_GetString(args, 0);
    const char* preview = Arg_GetString(args, 1);
    const char* title = Arg_GetString(args, 2);
    SetTruth(result, Steam_PublishWorkshopFile(file, preview, title, Arg_GetString(args, 3)));
}

STEAM_BUILTIN(steam_is_screenshot_requested) { SetTruth(result, Steam_TakeScreenshotRequest()); }

STEAM_BUILTIN(steam_send_screenshot)
{
    const char* file = Arg_GetString(args, 0);
    const int32_t width = Arg_GetInt32(args, 1);
    ScriptValue_SetReal(result, double(Steam_SendScreenshot(file, width, Arg_GetInt32(args, 2))));
}

STEAM_BUILTIN(steam_activate_overlay_browser) { SetTruth(result, Steam_ActivateOverlayBrowser(Arg_GetString(args, 0))); }

STEAM_BUILTIN(steam_activate_overlay_user)
{
    const char* dialog = Arg_GetString(args, 0);
    // The id is read as 64 bits; a 32-bit read would cut off its upper half and name another
    // account.
    SetTruth(result, Steam_ActivateOverlayUser(dialog, Host::SteamUserId(Arg_GetInt64(args, 1))));
}

STEAM_BUILTIN(steam_activate_overlay_store)
{
    // The script's number is read as signed and then taken as unsigned, so -1 would become
    // 4294967295.
    SetTruth(result, Steam_ActivateOverlayStore(uint32_t(Arg_GetInt32(args, 0))));
}

// ---- user information ----

STEAM_BUILTIN(steam_get_persona_name) { ScriptValue_AssignString(result, Steam_GetPersonaName()); }

// The one builtin registered without the Guarded wrapper: it has to report the link's state
// itself, so it must run while the link is off.
STEAM_BUILTIN(steam_initialised) { SetTruth(result, Steam_IsInitialised()); }

STEAM_BUILTIN(steam_is_user_logged_on) { SetTruth(result, Steam_LoggedOn()); }

STEAM_BUILTIN(steam_get_user_steam_id)
{
    Host::ISteamUser* user = Steam_User();
    // Goes out as a 64-bit integer so that no digits are lost. The -1 for a missing user interface
    // matches what its row answers while the link is off.
    SetInt64(result, user ? int64_t(user->GetSteamID()) : -1);
}

STEAM_BUILTIN(steam_current_game_language)
{
    Host::ISteamApps* apps = Steam_Apps();
    // Two things can be missing here, the interface and the text it returns. Both end as null and
    // are turned into an empty string below. The row registers one argument, which this body does
    // not read.
    const char* language = apps ? apps->GetCurrentGameLanguage() : nullptr;
    ScriptValue_AssignString(result, language ? language : "");
}

STEAM_BUILTIN(steam_available_languages)
{
    Host::ISteamApps* apps = Steam_Apps();
    const char* languages = apps ? apps->GetAvailableGameLanguages() : nullptr;
    ScriptValue_AssignString(result, languages ? languages : "");
}

STEAM_BUILTIN(steam_get_user_persona_name)
{
    // The answer is a number and not the name itself.
    ScriptValue_SetReal(result, Steam_GetUserPersonaName(Host::SteamUserId(Arg_GetInt64(args, 0))));
}

STEAM_BUILTIN(steam_get_app_id) { ScriptValue_SetReal(result, double(Steam_AppId())); }

// The user id's low 32 bits.
uint32_t AccountId()
{
    // The cast keeps the low half of the 64-bit id: 76561197960265729, which is
    // 0x0110000100000001, gives 1. Without a user interface the answer is 0. A real holds any
    // 32-bit value exactly, so the builtin below needs no 64-bit result.
    Host::ISteamUser* user = Steam_User();
    return user ? uint32_t(user->GetSteamID()) : 0;
}

STEAM_BUILTIN(steam_get_user_account_id) { ScriptValue_SetReal(result, double(AccountId())); }

// ---- statistics and achievements ----

STEAM_BUILTIN(steam_set_achievement) { SetTruth(result, Steam_SetAchievement(Arg_GetString(args, 0))); }

STEAM_BUILTIN(steam_get_achievement) { SetTruth(result, Steam_GetAchievement(Arg_GetString(args, 0))); }

STEAM_BUILTIN(steam_clear_achievement) { SetTruth(result, Steam_ClearAchievement(Arg_GetString(args, 0))); }

STEAM_BUILTIN(steam_set_stat_int)
{
    const char* name = Arg_GetString(args, 0);
    SetTruth(result, Steam_SetStatInt(name, Arg_GetInt32(args, 1)));
}

STEAM_BUILTIN(steam_set_stat_float)
{
    const char* name = Arg_GetString(args, 0);
    // The script's real is narrowed to a float here, so digits beyond about the seventh are lost.
    SetTruth(result, Steam_SetStatFloat(name, float(Arg_GetReal(args, 1))));
}

STEAM_BUILTIN(steam_set_stat_avg_rate)
{
    const char* name = Arg_GetString(args, 0);
    // Only the count is narrowed to a float; the third argument is passed on as a full real.
    const float count = float(Arg_GetReal(args, 1));
    SetTruth(result, Steam_SetStatAvgRate(name, count, Arg_GetReal(args, 2)));
}

STEAM_BUILTIN(steam_get_stat_int) { ScriptValue_SetReal(result, Steam_GetStatInt(Arg_GetString(args, 0))); }

// Also steam_get_stat_avg_rate: an average rate is a float stat.
STEAM_BUILTIN(steam_get_stat_float) { ScriptValue_SetReal(result, Steam_GetStatFloat(Arg_GetString(args, 0))); }

// Writes no result, like the builtin below it, and both rows also answer nothing while the link is
// off. The flag is all that sets the two apart.
STEAM_BUILTIN(steam_reset_all_stats) { Steam_ResetAllStats(false); }

STEAM_BUILTIN(steam_reset_all_stats_achievements) { Steam_ResetAllStats(true); }

STEAM_BUILTIN(steam_stats_ready) { SetTruth(result, Steam_StatsReady()); }

// ---- leaderboards ----

STEAM_BUILTIN(steam_create_leaderboard)
{
    const char* name = Arg_GetString(args, 0);
    const int32_t sort = Arg_GetInt32(args, 1);
    ScriptValue_SetReal(result, Steam_CreateLeaderboard(name, sort, Arg_GetInt32(args, 2)));
}

// Shared by the two builtins that take a name and a pair of numbers; only the kind differs. The
// numbers are passed on as they are, and their meaning depends on the kind.
void Download(ScriptValue* result, ScriptValue* args, int32_t kind)
{
    const char* name = Arg_GetString(args, 0);
    const int32_t start = Arg_GetInt32(args, 1);
    ScriptValue_SetReal(result, Steam_DownloadScores(name, kind, start, Arg_GetInt32(args, 2)));
}

STEAM_BUILTIN(steam_download_scores) { Download(result, args, Host::STEAM_DOWNLOAD_GLOBAL); }

STEAM_BUILTIN(steam_download_scores_around_user) { Download(result, args, Host::STEAM_DOWNLOAD_AROUND_USER); }

STEAM_BUILTIN(steam_download_friends_scores)
{
    // This builtin is registered with one argument only, so it must not go through Download, which
    // would read args[1] and args[2]. Zeros stand in for the two numbers.
    ScriptValue_SetReal(result, Steam_DownloadScores(Arg_GetString(args, 0), Host::STEAM_DOWNLOAD_FRIENDS, 0, 0));
}

// An upload with or without a buffer of details and a forced update, as the builtin's
// name says.
void Upload(ScriptValue* result, ScriptValue* args, bool withBuffer, bool withForce)
{
    // The position of the optional arguments shifts with the variant. The plain form has none, ext
    // has force at 2, buffer has the buffer at 2, and buffer_ext has the buffer at 2 and force at
    // 3. The rows' counts of 2, 3, 3 and 4 must stay in step with this.
    const char* name = Arg_GetString(args, 0);
    const int32_t score = Arg_GetInt32(args, 1);
    // -1 tells Steam_UploadScore that there is no buffer of details.
    const int32_t buffer = withBuffer ? Arg_GetInt32(args, 2) : -1;
    // The && keeps the variants without force from reading an argument they do not have.
    const bool force = withForce && Arg_GetBool(args, withBuffer ? 3 : 2);
    ScriptValue_SetReal(result, Steam_UploadScore(name, score, buffer, force));
}

STEAM_BUILTIN(steam_upload_score) { Upload(result, args, false, false); }

STEAM_BUILTIN(steam_upload_score_ext) { Upload(result, args, false, true); }

STEAM_BUILTIN(steam_upload_score_buffer) { Upload(result, args, true, false); }

STEAM_BUILTIN(steam_upload_score_buffer_ext) { Upload(result, args, true, true); }

// ---- the workshop ----

Host::SteamPublishedFileId ItemArg(ScriptValue* args, int32_t i) { return Host::SteamPublishedFileId(Arg_GetInt64(args, i)); }

STEAM_BUILTIN(steam_ugc_download)
{
    // Handles are read as 64 bits and reinterpreted as unsigned, so a handle that the script holds
    // as a negative number comes back with the same bits.
    const Host::SteamUGCHandle content = Host::SteamUGCHandle(Arg_GetInt64(args, 0));
    ScriptValue_SetReal(result, Steam_UGC_Download(content, Arg_GetString(args, 1)));
}

STEAM_BUILTIN(steam_ugc_create_item)
{
    const int32_t app = Arg_GetInt32(args, 0);
    ScriptValue_SetReal(result, Steam_UGC_CreateItem(uint32_t(app), Arg_GetInt32(args, 1)));
}

STEAM_BUILTIN(steam_ugc_start_item_update)
{
    Host::ISteamUGC* ugc = Steam_UGC();
    const int32_t app = Arg_GetInt32(args, 0);
    const Host::SteamPublishedFileId item = ItemArg(args, 1);
    // Both arguments are read even if the interface is missing; only the call is skipped. The
    // handle goes out as a 64-bit integer, ready to be passed back to the setters below.
    SetInt64(result, ugc ? int64_t(ugc->StartItemUpdate(uint32_t(app), item)) : -1);
}

// A setter of an update or a query: the handle and one value, the answer 1 or 0.
template <class Value, class Read, class Apply>
void SetOn(ScriptValue* result, ScriptValue* args, Read read, Apply apply)
{
    // Value is named by the caller while the types of read and apply are deduced. The handle and
    // the value are read before the interface is tested, and a missing interface answers 0.
    Host::ISteamUGC* ugc = Steam_UGC();
    const uint64_t handle = uint64_t(Arg_GetInt64(args, 0));
    const Value value = read(args, 1);
    SetTruth(result, ugc && apply(ugc, handle, value));
}

// Writes a whole builtin from one row. The last parameter is an expression that is pasted into the
// lambda, so it must use exactly the names ugc, handle and value. Its commas do not split the
// macro's arguments because they stand inside parentheses. Value has to be a type that the result
// of read converts to.
#define UGC_SETTER(name, Value, read, call)                                                                           \
    STEAM_BUILTIN(name)                                                                                              \
    {                                                                                                                \
        SetOn<Value>(result, args, read, [](Host::ISteamUGC* ugc, uint64_t handle, Value value) { return call; });   \
    }

// These three give SetOn plain functions of one shape to pass as read.
const char* TextArg(ScriptValue* args, int32_t i) { return Arg_GetString(args, i); }
int32_t IntArg(ScriptValue* args, int32_t i) { return Arg_GetInt32(args, i); }
// Any number other than 0 counts as true, negative ones included.
bool FlagArg(ScriptValue* args, int32_t i) { return Arg_GetInt32(args, i) != 0; }

// Update setters and query setters share one form, since both take a 64-bit handle and one value.
// The days and the cache age are turned unsigned in their rows, so a negative number from a script
// becomes a very large one.
UGC_SETTER(steam_ugc_set_item_title, const char*, TextArg, ugc->SetItemTitle(handle, value))
UGC_SETTER(steam_ugc_set_item_description, const char*, TextArg, ugc->SetItemDescription(handle, value))
UGC_SETTER(steam_ugc_set_item_visibility, int32_t, IntArg, ugc->SetItemVisibility(handle, value))
UGC_SETTER(steam_ugc_query_set_cloud_filename_filter, const char*, TextArg, ugc->SetCloudFileNameFilter(handle, value))
UGC_SETTER(steam_ugc_query_set_match_any_tag, bool, FlagArg, ugc->SetMatchAnyTag(handle, value))
UGC_SETTER(steam_ugc_query_set_search_text, const char*, TextArg, ugc->SetSearchText(handle, value))
UGC_SETTER(steam_ugc_query_set_ranked_by_trend_days, int32_t, IntArg, ugc->SetRankedByTrendDays(handle, uint32_t(value)))
UGC_SETTER(steam_ugc_query_add_required_tag, const char*, TextArg, ugc->AddRequiredTag(handle, value))
UGC_SETTER(steam_ugc_query_add_excluded_tag, const char*, TextArg, ugc->AddExcludedTag(handle, value))
UGC_SETTER(steam_ugc_query_set_return_long_description, bool, FlagArg, ugc->SetReturnLongDescription(handle, value))
UGC_SETTER(steam_ugc_query_set_return_total_only, bool, FlagArg, ugc->SetReturnTotalOnly(handle, value))
UGC_SETTER(steam_ugc_query_set_allow_cached_response, int32_t, IntArg,
           ugc->SetAllowCachedResponse(handle, uint32_t(value)))

#undef UGC_SETTER

STEAM_BUILTIN(steam_ugc_set_item_tags)
{
    // The second argument is passed on as the script value itself, without conversion to text or
    // number, so Steam_UGC_SetItemTags has to check its kind.
    SetTruth(result, Steam_UGC_SetItemTags(Host::SteamUGCUpdateHandle(Arg_GetInt64(args, 0)), &args[1]));
}

STEAM_BUILTIN(steam_ugc_set_item_content)
{
    const Host::SteamUGCUpdateHandle update = Host::SteamUGCUpdateHandle(Arg_GetInt64(args, 0));
    // Content and preview go through functions of the link and not through UGC_SETTER, which calls
    // the interface directly.
    SetTruth(result, Steam_UGC_SetItemContent(update, Arg_GetString(args, 1)));
}

STEAM_BUILTIN(steam_ugc_set_item_preview)
{
    const Host::SteamUGCUpdateHandle update = Host::SteamUGCUpdateHandle(Arg_GetInt64(args, 0));
    SetTruth(result, Steam_UGC_SetItemPreview(update, Arg_GetString(args, 1)));
}

STEAM_BUILTIN(steam_ugc_submit_item_update)
{
    const Host::SteamUGCUpdateHandle update = Host::SteamUGCUpdateHandle(Arg_GetInt64(args, 0));
    ScriptValue_SetReal(result, Steam_UGC_SubmitItemUpdate(update, Arg_GetString(args, 1)));
}

STEAM_BUILTIN(steam_ugc_get_item_update_progress)
{
    const Host::SteamUGCUpdateHandle update = Host::SteamUGCUpdateHandle(Arg_GetInt64(args, 0));
    SetTruth(result, Steam_UGC_GetItemUpdateProgress(update, Arg_GetInt32(args, 1)));
}

STEAM_BUILTIN(steam_ugc_subscribe_item) { ScriptValue_SetReal(result, Steam_UGC_SubscribeItem(ItemArg(args, 0))); }

STEAM_BUILTIN(steam_ugc_unsubscribe_item) { ScriptValue_SetReal(result, Steam_UGC_UnsubscribeItem(ItemArg(args, 0))); }

STEAM_BUILTIN(steam_ugc_num_subscribed_items)
{
    Host::ISteamUGC* ugc = Steam_UGC();
    // Without the interface the count is 0, while the row answers -1 if the link as a whole is
    // off. A script can therefore see either value when nothing is available.
    ScriptValue_SetReal(result, ugc ? double(ugc->GetNumSubscribedItems()) : 0);
}

STEAM_BUILTIN(steam_ugc_get_subscribed_items) { ScriptValue_SetReal(result, Steam_UGC_GetSubscribedItems(Arg_GetInt32(args, 0))); }

STEAM_BUILTIN(steam_ugc_get_item_install_info)
{
    const Host::SteamPublishedFileId item = ItemArg(args, 0);
    SetTruth(result, Steam_UGC_GetItemInstallInfo(item, Arg_GetInt32(args, 1)));
}

STEAM_BUILTIN(steam_ugc_get_item_update_info)
{
    const Host::SteamPublishedFileId item = ItemArg(args, 0);
    SetTruth(result, Steam_UGC_GetItemUpdateInfo(item, Arg_GetInt32(args, 1)));
}

STEAM_BUILTIN(steam_ugc_request_item_details)
{
    const Host::SteamPublishedFileId item = ItemArg(args, 0);
    // The second argument is read as signed and passed as unsigned, so a negative value turns into
    // a very large one.
    ScriptValue_SetReal(result, Steam_UGC_RequestItemDetails(item, uint32_t(Arg_GetInt32(args, 1))));
}

// A new query's handle, -1 without the workshop.
void SetQuery(ScriptValue* result, Host::SteamUGCQueryHandle (*create)(Host::ISteamUGC*, ScriptValue*), ScriptValue* args)
{
    // create is a plain function pointer, so the lambdas given to it cannot capture anything; that
    // is why the arguments are handed through as a parameter. A handle with all bits set also
    // comes out as -1, the same as a missing interface.
    Host::ISteamUGC* ugc = Steam_UGC();
    SetInt64(result, ugc ? int64_t(create(ugc, args)) : -1);
}

// Asks for items of the current user. The account comes from AccountId, the creator app is 0 and
// the consumer app is this one. The page is the script's last argument and also the last one of
// the call.
STEAM_BUILTIN(steam_ugc_create_query_user)
{
    SetQuery(result, [](Host::ISteamUGC* ugc, ScriptValue* a) {
        return ugc->CreateQueryUserUGCRequest(AccountId(), IntArg(a, 0), IntArg(a, 1), IntArg(a, 2), 0, Steam_AppId(),
                                              uint32_t(IntArg(a, 3)));
    }, args);
}

// The extended form lets the script name the account (argument 4) and the creator and consumer
// apps (5 and 6). The page stays at position 3, as in the short form, so the first four arguments
// mean the same in both.
STEAM_BUILTIN(steam_ugc_create_query_user_ex)
{
    SetQuery(result, [](Host::ISteamUGC* ugc, ScriptValue* a) {
        return ugc->CreateQueryUserUGCRequest(uint32_t(IntArg(a, 4)), IntArg(a, 0), IntArg(a, 1), IntArg(a, 2),
                                              uint32_t(IntArg(a, 5)), uint32_t(IntArg(a, 6)), uint32_t(IntArg(a, 3)));
    }, args);
}

// Like the user query but tied to no account and without a sort order, so the page moves up to
// argument 2.
STEAM_BUILTIN(steam_ugc_create_query_all)
{
    SetQuery(result, [](Host::ISteamUGC* ugc, ScriptValue* a) {
        return ugc->CreateQueryAllUGCRequest(IntArg(a, 0), IntArg(a, 1), 0, Steam_AppId(), uint32_t(IntArg(a, 2)));
    }, args);
}

// Adds the creator and consumer apps as arguments 3 and 4. The call wants them before the page, so
// the script's order and the call's order differ here.
STEAM_BUILTIN(steam_ugc_create_query_all_ex)
{
    SetQuery(result, [](Host::ISteamUGC* ugc, ScriptValue* a) {
        return ugc->CreateQueryAllUGCRequest(IntArg(a, 0), IntArg(a, 1), uint32_t(IntArg(a, 3)),
                                             uint32_t(IntArg(a, 4)), uint32_t(IntArg(a, 2)));
    }, args);
}

STEAM_BUILTIN(steam_ugc_send_query)
{
    // Takes the handle that one of the four create builtins returned. The answer is a real, not a
    // 64-bit integer like the handle.
    ScriptValue_SetReal(result, Steam_UGC_SendQuery(Host::SteamUGCQueryHandle(Arg_GetInt64(args, 0))));
}

#undef STEAM_BUILTIN

// ---- registration ----

// What a builtin answers while the link is off.
enum class Off { MinusOne, Zero, EmptyText, Int64MinusOne, Nothing };

// Body and Answer are template parameters, so each pairing in the table becomes a function of its
// own with the plain builtin signature. The table can then store an ordinary pointer, and no
// lookup is needed at the time of the call.
template <BuiltinFunction Body, Off Answer>
void Guarded(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args)
{
    // The link is tested on each call and not at registration, so a builtin follows the link's
    // state as it changes. The bodies still test their interfaces, because an initialised link
    // does not by itself prove that each one is there.
    if (Steam_IsInitialised()) return Body(result, self, other, argc, args);
    switch (Answer) {
    case Off::MinusOne: ScriptValue_SetReal(result, -1); break;
    case Off::Zero: ScriptValue_SetReal(result, 0); break;
    case Off::EmptyText: ScriptValue_AssignString(result, ""); break;
    // Answers in the same kind as the working builtin does, so a script gets a 64-bit integer
    // either way.
    case Off::Int64MinusOne: SetInt64(result, -1); break;
    // The result is left just as the caller passed it in.
    case Off::Nothing: break;
    }
}

// One row of the table below, passed field by field to Function_Add.
struct Registration {
    const char* name;
    BuiltinFunction implementation;
    // Must cover the highest index the body reads, since the bodies do not check the count
    // themselves. It may be larger, as it is for the two language builtins.
    int32_t argumentCount;
};

// Makes the script name and the function from the same word, so the two cannot drift apart.
// ROW(steam_file_size, 1, MinusOne) becomes {"steam_file_size", Guarded<F_steam_file_size,
// Off::MinusOne>, 1}.
#define ROW(name, count, off) {#name, Guarded<F_##name, Off::off>, count}
// For a script name that shares another builtin's body. steam_get_stat_avg_rate uses it to run the
// body of steam_get_stat_float.
#define ROW_AS(name, body, count, off) {#name, Guarded<F_##body, Off::off>, count}

// In the family's order.
const Registration kBuiltins[] = {
    ROW(steam_activate_overlay, 1, MinusOne),
    ROW(steam_is_overlay_enabled, 0, MinusOne),
    ROW(steam_is_overlay_activated, 0, MinusOne),
    ROW(steam_get_persona_name, 0, EmptyText),
    {"steam_initialised", F_steam_initialised, 0},
    ROW(steam_is_cloud_enabled_for_app, 0, MinusOne),
    ROW(steam_is_cloud_enabled_for_account, 0, MinusOne),
    ROW(steam_file_persisted, 1, MinusOne),
    ROW(steam_get_quota_total, 0, MinusOne),
    ROW(steam_get_quota_free, 0, MinusOne),
    ROW(steam_file_write, 3, MinusOne),
    ROW(steam_file_write_file, 2, MinusOne),
    ROW(steam_file_read, 1, EmptyText),
    ROW(steam_file_delete, 1, MinusOne),
    ROW(steam_file_exists, 1, MinusOne),
    ROW(steam_file_size, 1, MinusOne),
    ROW(steam_file_share, 1, MinusOne),
    ROW(steam_publish_workshop_file, 4, MinusOne),
    ROW(steam_is_screenshot_requested, 0, MinusOne),
    ROW(steam_send_screenshot, 3, MinusOne),
    ROW(steam_is_user_logged_on, 0, MinusOne),
    ROW(steam_get_user_steam_id, 0, Int64MinusOne),
    ROW(steam_current_game_language, 1, EmptyText),
    ROW(steam_available_languages, 1, EmptyText),
    ROW(steam_activate_overlay_browser, 1, Zero),
    ROW(steam_activate_overlay_user, 2, Zero),
    ROW(steam_activate_overlay_store, 1, Zero),
    ROW(steam_get_user_persona_name, 1, Zero),
    ROW(steam_set_achievement, 1, MinusOne),
    ROW(steam_get_achievement, 1, MinusOne),
    ROW(steam_clear_achievement, 1, MinusOne),
    ROW(steam_set_stat_int, 2, MinusOne),
    ROW(steam_set_stat_float, 2, MinusOne),
    ROW(steam_set_stat_avg_rate, 3, MinusOne),
    ROW(steam_get_stat_int, 1, MinusOne),
    ROW(steam_get_stat_float, 1, MinusOne),
    ROW_AS(steam_get_stat_avg_rate, steam_get_stat_float, 1, MinusOne),
    ROW(steam_reset_all_stats, 0, Nothing),
    ROW(steam_reset_all_stats_achievements, 0, Nothing),
    ROW(steam_stats_ready, 0, MinusOne),
    ROW(steam_create_leaderboard, 3, MinusOne),
    ROW(steam_upload_score, 2, MinusOne),
    ROW(steam_download_scores_around_user, 3, MinusOne),
    ROW(steam_download_scores, 3, MinusOne),
    ROW(steam_download_friends_scores, 1, MinusOne),
    ROW(steam_upload_score_buffer, 3, MinusOne),
    ROW(steam_upload_score_ext, 3, MinusOne),
    ROW(steam_upload_score_buffer_ext, 4, MinusOne),
    ROW(steam_get_app_id, 0, MinusOne),
    ROW(steam_get_user_account_id, 0, MinusOne),
    ROW(steam_ugc_download, 2, MinusOne),
    ROW(steam_ugc_create_item, 2, MinusOne),
    ROW(steam_ugc_start_item_update, 2, Nothing),
    ROW(steam_ugc_set_item_title, 2, MinusOne),
    ROW(steam_ugc_set_item_description, 2, MinusOne),
    ROW(steam_ugc_set_item_visibility, 2, MinusOne),
    ROW(steam_ugc_set_item_tags, 2, MinusOne),
    ROW(steam_ugc_set_item_content, 2, MinusOne),
    ROW(steam_ugc_set_item_preview, 2, MinusOne),
    ROW(steam_ugc_submit_item_update, 2, MinusOne),
    ROW(steam_ugc_get_item_update_progress, 2, MinusOne),
    ROW(steam_ugc_subscribe_item, 1, MinusOne),
    ROW(steam_ugc_unsubscribe_item, 1, MinusOne),
    ROW(steam_ugc_num_subscribed_items, 0, MinusOne),
    ROW(steam_ugc_get_subscribed_items, 1, MinusOne),
    ROW(steam_ugc_get_item_install_info, 2, MinusOne),
    ROW(steam_ugc_get_item_update_info, 2, MinusOne),
    ROW(steam_ugc_request_item_details, 2, MinusOne),
    ROW(steam_ugc_create_query_user, 4, Int64MinusOne),
    ROW(steam_ugc_create_query_user_ex, 7, Int64MinusOne),
    ROW(steam_ugc_create_query_all, 3, Int64MinusOne),
    ROW(steam_ugc_create_query_all_ex, 5, Int64MinusOne),
    ROW(steam_ugc_query_set_cloud_filename_filter, 2, MinusOne),
    ROW(steam_ugc_query_set_match_any_tag, 2, MinusOne),
    ROW(steam_ugc_query_set_search_text, 2, MinusOne),
    ROW(steam_ugc_query_set_ranked_by_trend_days, 2, MinusOne),
    ROW(steam_ugc_query_add_required_tag, 2, MinusOne),
    ROW(steam_ugc_query_add_excluded_tag, 2, MinusOne),
    ROW(steam_ugc_query_set_return_long_description, 2, MinusOne),
    ROW(steam_ugc_query_set_return_total_only, 2, MinusOne),
    ROW(steam_ugc_query_set_allow_cached_response, 2, MinusOne),
    ROW(steam_ugc_send_query, 1, MinusOne),
};

#undef ROW_AS
#undef ROW

} // namespace function_steam

void Function_RegisterSteam()
{
    // The outcome is not looked at: the builtins are registered whether or not the link comes up.
    // Scripts that name them still find them, and Guarded gives the fixed answers while the link
    // is off.
    Steam_Init();
    for (const function_steam::Registration& r : function_steam::kBuiltins)
        Function_Add(r.name, r.implementation, r.argumentCount, false);
}
