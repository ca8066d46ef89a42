// The builtins of the other platforms the engine supports (consoles, handhelds, phones,
// the store runtimes, push notifications, video playback): registered so that a game
// written for several platforms loads here, each answering a fixed result and, for some
// families, a line on the debug console.
#include "Files/Function/Function_OtherPlatforms.h"

#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"

#include <cstddef>

namespace {
// For the bodies that inspect their arguments. The two instance parameters stay unnamed because
// these stubs do not depend on who calls them.
#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
// For the bodies that answer without looking at their arguments. All five parameters remain in the
// signature, since the function must still fit BuiltinFunction to go into a table; leaving them
// unnamed avoids unused-parameter warnings.
#define NO_ARGS(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)

// Shared by all the tile builtins, so their answer reads the same whichever one is called. It is
// handed to Output as the format string, so it must stay free of percent signs.
constexpr const char* kWinPhoneLine = "Windows Phone functionality not supported on this platform\n";

// The silent answer: -1 and nothing on the console. It serves the whole of kNotSupportedNames and
// most of the push rows, so changing its result changes hundreds of builtins at once.
NO_ARGS(NotSupportedStub) { ScriptValue_SetReal(result, -1); }

// Answers 0 where the silent stub answers -1, so a script that compares results sees a difference
// between the families. The line is written on each call; a game that calls such a builtin every
// frame fills the console at that rate.
NO_ARGS(Win8NotSupported)
{
    DebugConsole->Output("Windows8 functionality not supported\n");
    ScriptValue_SetReal(result, 0);
}

// Differs from the Windows 8 answer only in its text. It is a function of its own because a stub
// is not told which builtin name it was called by, so the message has to be fixed in the function.
NO_ARGS(UwpNotSupported)
{
    DebugConsole->Output("Windows UWP functionality not supported\n");
    ScriptValue_SetReal(result, 0);
}

// Used by push_local_notification alone. The other push rows point at the silent stub, so they
// answer -1 and print nothing, while this one answers 0 and prints.
NO_ARGS(PushLocalNotification)
{
    DebugConsole->Output("Push notification functionality not supported on this platform\n");
    ScriptValue_SetReal(result, 0);
}

// ---- Windows Phone tiles ----

void F_WinPhoneTileLine(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    // The result parameter is unnamed and never written, so the caller gets back whatever value it
    // prepared before the call. That sets this function apart from the other tile builtins, which
    // store 0.
    DebugConsole->Output(kWinPhoneLine);
}

// The same line as above, but with a definite 0 as the result; it has a table row of its own with
// two arguments.
NO_ARGS(WinPhoneTileWideContent)
{
    ScriptValue_SetReal(result, 0);
    DebugConsole->Output(kWinPhoneLine);
}

// The kind field can carry further bits beside the type, so it is masked before the comparison;
// comparing the whole field would miss a string that has such a bit set.
bool IsText(const ScriptValue& value) { return (value.kind & VALUE_KIND_MASK) == VALUE_STRING; }

// The tiles that take one text: the not-supported line for exactly one text, else the
// builtin's own usage line.
template <const char* Usage>
void F_WinPhoneTileText(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    // Stored before the arguments are looked at, so a correct call and a wrong one both answer 0
    // and differ only in the line they print.
    ScriptValue_SetReal(result, 0);
    // The count is tested first, and the short circuit keeps args[0] from being read when there
    // are no arguments. One text prints the not-supported line; a single number, no argument or
    // two texts print the usage line. Usage is passed as the format, so the usage texts must not
    // contain percent signs.
    DebugConsole->Output(argc == 1 && IsText(args[0]) ? kWinPhoneLine : Usage);
}

// Defines a named array for each usage text, because a string literal cannot itself be a template
// argument while an array with static storage can. Neighbouring literals are joined:
// winphone_tile_title with "title" becomes k_winphone_tile_title, reading "incorrect arguments to
// winphone_tile_title( title )" and a line end.
#define TILE_USAGE(name, parameter) \
    constexpr char k_##name[] = "incorrect arguments to " #name "( " parameter " )\n";
// Each entry needs a TILE_TEXT row of the same name further down, which picks the array up by its
// k_ name. A row without its entry here does not compile. The second word appears in the message
// only; nothing checks an argument against it.
TILE_USAGE(winphone_tile_title, "title")
TILE_USAGE(winphone_tile_back_title, "title")
TILE_USAGE(winphone_tile_back_content, "content")
TILE_USAGE(winphone_tile_back_content_wide, "content")
TILE_USAGE(winphone_tile_front_image, "filename")
TILE_USAGE(winphone_tile_front_image_small, "filename")
TILE_USAGE(winphone_tile_front_image_wide, "filename")
TILE_USAGE(winphone_tile_back_image, "filename")
TILE_USAGE(winphone_tile_back_image_wide, "filename")
TILE_USAGE(winphone_tile_icon_image, "filename")
TILE_USAGE(winphone_tile_small_icon_image, "filename")
TILE_USAGE(winphone_tile_small_background_image, "filename")
#undef TILE_USAGE

BUILTIN(winphone_tile_cycle_images)
{
    // As with the single-text tiles, 0 is the result on every path.
    ScriptValue_SetReal(result, 0);
    // Accepts one to nine arguments. The lower bound comes before the look at args[0], so an empty
    // call never reads an argument. Only the first argument has to be a text; the kinds of the
    // others play no part in the test.
    if (argc >= 1 && argc <= 9 && IsText(args[0])) {
        DebugConsole->Output(kWinPhoneLine);
        return;
    }
    DebugConsole->Output(
        "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n");
    // Reached for a count outside one to nine and for a first argument that is not a text. Unlike
    // the single-text tiles, which stop at the usage line, this builtin also raises an error
    // report with the call stack.
    Error_ReportWithCallStack("Illegal argument count", false);
}

#undef BUILTIN
#undef NO_ARGS

// One table row. The rows below are brace-initialised by position, so the order of the fields is
// part of their meaning. The unnamed namespace keeps this type apart from others of the same name.
struct Registration {
    const char* name;
    BuiltinFunction implementation;
    // An exact number, or -1 where the builtin takes any number and, if it cares, checks the count
    // itself.
    int32_t argumentCount;
};

// Answered by the shared stub, with any number of arguments.
const char* const kNotSupportedNames[] = {
    // xboxone_ (66)
    "xboxone_achievements_set_progress", "xboxone_agegroup_for_user", "xboxone_appdisplayname_for_user",
    "xboxone_chat_add_user", "xboxone_chat_add_user_to_channel", "xboxone_chat_get_muted", "xboxone_chat_remove_user",
    "xboxone_chat_remove_user_from_channel", "xboxone_chat_set_communication_relationship", "xboxone_chat_set_muted",
    "xboxone_check_privilege", "xboxone_fire_event", "xboxone_gamedisplayname_for_user",
    "xboxone_gamerscore_for_user", "xboxone_generate_player_session_id", "xboxone_get_activating_user",
    "xboxone_get_file_error", "xboxone_get_savedata_user", "xboxone_get_stats_for_user", "xboxone_get_user",
    "xboxone_get_user_count", "xboxone_is_constrained", "xboxone_is_suspending", "xboxone_matchmaking_create",
    "xboxone_matchmaking_find", "xboxone_matchmaking_join_invite", "xboxone_matchmaking_join_session",
    "xboxone_matchmaking_send_invites", "xboxone_matchmaking_session_get_users", "xboxone_matchmaking_session_leave",
    "xboxone_matchmaking_set_find_timeout", "xboxone_matchmaking_set_joinable_session", "xboxone_matchmaking_start",
    "xboxone_matchmaking_stop", "xboxone_pad_count_for_user", "xboxone_pad_for_user",
    "xboxone_read_player_leaderboard", "xboxone_reputation_for_user", "xboxone_set_rich_presence",
    "xboxone_set_savedata_user", "xboxone_set_service_configuration_id", "xboxone_show_account_picker",
    "xboxone_show_help", "xboxone_show_profile_card_for_user", "xboxone_sponsor_for_user",
    "xboxone_sprite_add_from_gamerpicture", "xboxone_stats_add_user", "xboxone_stats_delete_stat",
    "xboxone_stats_flush_user", "xboxone_stats_get_leaderboard", "xboxone_stats_get_social_leaderboard",
    "xboxone_stats_get_stat", "xboxone_stats_get_stat_names", "xboxone_stats_remove_user",
    "xboxone_stats_set_stat_int", "xboxone_stats_set_stat_real", "xboxone_stats_set_stat_string",
    "xboxone_stats_setup", "xboxone_suspend", "xboxone_user_for_pad", "xboxone_user_id_for_user",
    "xboxone_user_is_active", "xboxone_user_is_guest", "xboxone_user_is_remote", "xboxone_user_is_signed_in",
    "xboxone_was_terminated",
    // xboxlive_ (62)
    "xboxlive_achievements_set_progress", "xboxlive_agegroup_for_user", "xboxlive_appdisplayname_for_user",
    "xboxlive_chat_add_user", "xboxlive_chat_add_user_to_channel", "xboxlive_chat_get_muted",
    "xboxlive_chat_remove_user", "xboxlive_chat_remove_user_from_channel",
    "xboxlive_chat_set_communication_relationship", "xboxlive_chat_set_muted", "xboxlive_fire_event",
    "xboxlive_gamedisplayname_for_user", "xboxlive_gamerscore_for_user", "xboxlive_gamertag_for_user",
    "xboxlive_generate_player_session_id", "xboxlive_get_activating_user", "xboxlive_get_file_error",
    "xboxlive_get_savedata_user", "xboxlive_get_stats_for_user", "xboxlive_get_user", "xboxlive_get_user_count",
    "xboxlive_matchmaking_create", "xboxlive_matchmaking_find", "xboxlive_matchmaking_join_invite",
    "xboxlive_matchmaking_join_session", "xboxlive_matchmaking_send_invites",
    "xboxlive_matchmaking_session_get_users", "xboxlive_matchmaking_session_leave",
    "xboxlive_matchmaking_set_find_timeout", "xboxlive_matchmaking_set_joinable_session",
    "xboxlive_matchmaking_start", "xboxlive_matchmaking_stop", "xboxlive_pad_count_for_user", "xboxlive_pad_for_user",
    "xboxlive_read_player_leaderboard", "xboxlive_reputation_for_user", "xboxlive_set_rich_presence",
    "xboxlive_set_savedata_user", "xboxlive_set_service_configuration_id", "xboxlive_show_account_picker",
    "xboxlive_show_profile_card_for_user", "xboxlive_sponsor_for_user", "xboxlive_sprite_add_from_gamerpicture",
    "xboxlive_stats_add_user", "xboxlive_stats_delete_stat", "xboxlive_stats_flush_user",
    "xboxlive_stats_get_leaderboard", "xboxlive_stats_get_social_leaderboard", "xboxlive_stats_get_stat",
    "xboxlive_stats_get_stat_names", "xboxlive_stats_remove_user", "xboxlive_stats_set_stat_int",
    "xboxlive_stats_set_stat_real", "xboxlive_stats_set_stat_string", "xboxlive_stats_setup", "xboxlive_user_for_pad",
    "xboxlive_user_id_for_user", "xboxlive_user_is_active", "xboxlive_user_is_guest", "xboxlive_user_is_remote",
    "xboxlive_user_is_signed_in", "xboxlive_user_is_signing_in",
    // psn_ (32)
    "psn_check_free_space", "psn_check_np_availability", "psn_content_restriction_add", "psn_default_user",
    "psn_default_user_name", "psn_delete_tus_data", "psn_exit_np_libs", "psn_get_avatar_url",
    "psn_get_friends_scores", "psn_get_leaderboard_score", "psn_get_leaderboard_score_range",
    "psn_get_trophy_unlock_state", "psn_get_tus_data", "psn_get_tus_variable", "psn_init_np_libs", "psn_init_trophy",
    "psn_load_modules", "psn_name_for_pad", "psn_name_for_user", "psn_net_check", "psn_np_status",
    "psn_post_leaderboard_score", "psn_post_leaderboard_score_comment", "psn_set_content_restriction",
    "psn_set_tus_data", "psn_set_tus_variable", "psn_setup_trophies", "psn_show_error_dialog", "psn_tick",
    "psn_tick_error_dialog", "psn_unlock_trophy", "psn_user_for_pad",
    // switch_ (129)
    "switch_accounts_close_user", "switch_accounts_get_accounts", "switch_accounts_get_nickname",
    "switch_accounts_get_online_token", "switch_accounts_is_user_online", "switch_accounts_is_user_open",
    "switch_accounts_login_user", "switch_accounts_open_preselected_user", "switch_accounts_open_user",
    "switch_accounts_select_account", "switch_add_ssl_certificate", "switch_bnvib_get_length",
    "switch_bnvib_get_loop_end_position", "switch_bnvib_get_loop_interval", "switch_bnvib_get_loop_start_position",
    "switch_bnvib_get_sampling_rate", "switch_bnvib_get_value", "switch_bnvib_is_looping", "switch_bnvib_load",
    "switch_bnvib_unload", "switch_controller_acceleration", "switch_controller_angle",
    "switch_controller_angular_velocity", "switch_controller_direction", "switch_controller_enable_sensor_fusion",
    "switch_controller_get_default joycon_assignment", "switch_controller_get_gyro_zero_drift_mode",
    "switch_controller_get_handheld_activation_mode", "switch_controller_get_sensor_fusion_params",
    "switch_controller_get_sixaxis_handle_count", "switch_controller_get_supported_styles",
    "switch_controller_is_at_rest", "switch_controller_is_sensor_fusion_enabled",
    "switch_controller_joycon_get_holdtype", "switch_controller_joycon_left_connected",
    "switch_controller_joycon_right_connected", "switch_controller_joycon_set_holdtype",
    "switch_controller_reset_sensor_fusion_params", "switch_controller_set_default_joycon_assignment",
    "switch_controller_set_gyro_zero_drift_mode", "switch_controller_set_handheld_activation_mode",
    "switch_controller_set_sensor_fusion_params", "switch_controller_set_supported_styles",
    "switch_controller_show_strap_guide", "switch_controller_start_lr_assignment",
    "switch_controller_stop_lr_assignment", "switch_controller_support_get_player_count",
    "switch_controller_support_get_selected_id", "switch_controller_support_set_all",
    "switch_controller_support_set_defaults", "switch_controller_support_set_explain_text",
    "switch_controller_support_set_identification_color", "switch_controller_support_set_identification_colour",
    "switch_controller_support_set_left_justify", "switch_controller_support_set_maintain_connections",
    "switch_controller_support_set_permit_joycon_dual", "switch_controller_support_set_player_max",
    "switch_controller_support_set_player_min", "switch_controller_support_set_show_explain_text",
    "switch_controller_support_set_show_identification_colors",
    "switch_controller_support_set_show_identification_colours", "switch_controller_support_set_singleplayer_only",
    "switch_controller_support_show", "switch_controller_vibrate_hd", "switch_controller_vibration_permitted",
    "switch_error_begin", "switch_error_end", "switch_error_get_os_code_info", "switch_error_set_application_code",
    "switch_error_set_dialog_message", "switch_error_set_fullscreen_message", "switch_error_set_language_code",
    "switch_error_show_os_code", "switch_gameserver_login_user", "switch_gameserver_logout_user",
    "switch_get_operation_mode", "switch_get_performance_config", "switch_get_performance_mode",
    "switch_irsensor_cluster_config_set_defaults", "switch_irsensor_cluster_config_set_external_light_filtering",
    "switch_irsensor_cluster_config_set_object_intensity_min",
    "switch_irsensor_cluster_config_set_object_pixel_count_max",
    "switch_irsensor_cluster_config_set_object_pixel_count_min",
    "switch_irsensor_cluster_config_set_window_of_interest", "switch_irsensor_cluster_create_state_buffer",
    "switch_irsensor_common_config_is_negative_image_used", "switch_irsensor_common_config_set_all",
    "switch_irsensor_common_config_set_exposure_time", "switch_irsensor_common_config_set_gain",
    "switch_irsensor_common_config_set_light_target", "switch_irsensor_get_mode",
    "switch_irsensor_hand_config_set_mode", "switch_irsensor_hand_create_state_buffers",
    "switch_irsensor_image_config_set_defaults", "switch_irsensor_image_config_set_external_light_filtering",
    "switch_irsensor_image_config_set_format", "switch_irsensor_image_config_set_orig_format",
    "switch_irsensor_image_config_set_trimming_format", "switch_irsensor_image_config_set_trimming_start",
    "switch_irsensor_image_create_state_buffers", "switch_irsensor_moment_config_set_defaults",
    "switch_irsensor_moment_config_set_preprocess",
    "switch_irsensor_moment_config_set_preprocess_intensity_threshold",
    "switch_irsensor_moment_config_set_window_of_interest", "switch_irsensor_moment_create_state_buffer",
    "switch_irsensor_set_mode", "switch_language_get_desired_language", "switch_leaderboard_get_scores",
    "switch_leaderboard_post_common_data", "switch_leaderboard_post_score", "switch_matchmaking_session_autojoin",
    "switch_matchmaking_session_create", "switch_matchmaking_session_find", "switch_matchmaking_session_join",
    "switch_matchmaking_session_leave", "switch_matchmaking_start", "switch_matchmaking_stop",
    "switch_recording_disable", "switch_recording_enable", "switch_save_data_commit", "switch_save_data_mount",
    "switch_save_data_unmount", "switch_screenshot_disable", "switch_screenshot_enable",
    "switch_screenshot_set_orientation", "switch_set_cpu_boost_mode", "switch_set_local_network_mode",
    "switch_set_performance_config", "switch_theme_set",
    // matchmaking_ (21)
    "matchmaking_add_create_param", "matchmaking_add_find_param", "matchmaking_join_invite",
    "matchmaking_reset_create_params", "matchmaking_reset_find_params", "matchmaking_send_invites",
    "matchmaking_send_invites_no_ui", "matchmaking_session_create", "matchmaking_session_find",
    "matchmaking_session_get_owner", "matchmaking_session_get_users", "matchmaking_session_invite_start",
    "matchmaking_session_join", "matchmaking_session_leave", "matchmaking_session_set_closed",
    "matchmaking_session_set_hidden", "matchmaking_session_set_open", "matchmaking_session_update",
    "matchmaking_start", "matchmaking_stop", "matchmaking_tick_invites",
    // uwp_ (6)
    "uwp_check_privilege", "uwp_is_constrained", "uwp_is_suspending", "uwp_show_help", "uwp_suspend",
    "uwp_was_terminated",
    // ps4_ (3)
    "ps4_share_screenshot_enable", "ps4_share_video_enable", "ps4_touchpad_mouse_enable",
    // video_ (4)
    "video_close", "video_draw", "video_open", "video_set_volume",
};
// The total of the group sizes noted in the list: 66 + 62 + 32 + 129 + 21 + 6 + 3 + 4 = 323. It
// guards against a forgotten comma, which would silently join two neighbouring names into one and
// lose both builtins. Adding or removing a name means changing this number and the size in the
// group's heading.
static_assert(sizeof(kNotSupportedNames) / sizeof(kNotSupportedNames[0]) == 323);

// Each row gets its own instance of F_WinPhoneTileText, tied to the usage text of the same name,
// so the function knows its message without being told who called it. The count is -1 so that
// calls with a wrong number of arguments can reach the function and be answered with that message.
#define TILE_TEXT(name) {#name, F_WinPhoneTileText<k_##name>, -1}
// Two ways of checking meet here. The first four rows give a fixed count and their functions
// ignore the arguments; the rest register with -1 and test count and kind in their own bodies.
// Changing one of those to a fixed count would leave that part of its test without a use.
const Registration kWinPhoneTiles[] = {
    {"winphone_tile_count", F_WinPhoneTileLine, 1},
    {"winphone_tile_background_color", F_WinPhoneTileLine, 1},
    {"winphone_tile_background_colour", F_WinPhoneTileLine, 1},
    {"winphone_tile_wide_content", F_WinPhoneTileWideContent, 2},
    TILE_TEXT(winphone_tile_title),
    TILE_TEXT(winphone_tile_back_title),
    TILE_TEXT(winphone_tile_back_content),
    TILE_TEXT(winphone_tile_back_content_wide),
    TILE_TEXT(winphone_tile_front_image),
    TILE_TEXT(winphone_tile_front_image_small),
    TILE_TEXT(winphone_tile_front_image_wide),
    TILE_TEXT(winphone_tile_back_image),
    TILE_TEXT(winphone_tile_back_image_wide),
    TILE_TEXT(winphone_tile_icon_image),
    TILE_TEXT(winphone_tile_small_icon_image),
    TILE_TEXT(winphone_tile_small_background_image),
    {"winphone_tile_cycle_images", F_winphone_tile_cycle_images, -1},
};
#undef TILE_TEXT

// The win8_ rows share one function and the uwp_ rows another, so the prefix decides the line that
// is printed. The counts are kept per name and may differ between similar builtins:
// win8_appbar_add_element takes 6 arguments and uwp_appbar_add_element takes 7. The uwp_ names
// here do not overlap with those in kNotSupportedNames, which answer -1 silently where these
// answer 0 with a line.
const Registration kWin8AndStore[] = {
    {"win8_livetile_tile_notification", F_Win8NotSupported, 4},
    {"win8_livetile_tile_clear", F_Win8NotSupported, 0},
    {"win8_livetile_badge_notification", F_Win8NotSupported, 1},
    {"win8_livetile_badge_clear", F_Win8NotSupported, 0},
    {"win8_livetile_queue_enable", F_Win8NotSupported, 1},
    {"win8_appbar_enable", F_Win8NotSupported, 1},
    {"win8_appbar_add_element", F_Win8NotSupported, 6},
    {"win8_appbar_remove_element", F_Win8NotSupported, 1},
    {"win8_share_image", F_Win8NotSupported, 3},
    {"win8_share_screenshot", F_Win8NotSupported, 2},
    {"win8_share_file", F_Win8NotSupported, 3},
    {"win8_share_url", F_Win8NotSupported, 3},
    {"win8_share_text", F_Win8NotSupported, 3},
    {"win8_settingscharm_add_entry", F_Win8NotSupported, 2},
    {"win8_settingscharm_add_html_entry", F_Win8NotSupported, 3},
    {"win8_settingscharm_add_xaml_entry", F_Win8NotSupported, 4},
    {"win8_settingscharm_set_xaml_property", F_Win8NotSupported, 4},
    {"win8_settingscharm_get_xaml_property", F_Win8NotSupported, 3},
    {"win8_settingscharm_remove_entry", F_Win8NotSupported, 1},
    {"win8_search_enable", F_Win8NotSupported, 1},
    {"win8_search_disable", F_Win8NotSupported, 0},
    {"win8_search_add_suggestions", F_Win8NotSupported, 1},
    {"win8_device_touchscreen_available", F_Win8NotSupported, 0},
    {"win8_secondarytile_pin", F_Win8NotSupported, 8},
    {"win8_secondarytile_delete", F_Win8NotSupported, 1},
    {"win8_secondarytile_badge_notification", F_Win8NotSupported, 2},
    {"win8_livetile_notification_begin", F_Win8NotSupported, 1},
    {"win8_livetile_notification_secondary_begin", F_Win8NotSupported, 2},
    {"win8_livetile_notification_expiry", F_Win8NotSupported, 1},
    {"win8_livetile_notification_tag", F_Win8NotSupported, 1},
    {"win8_livetile_notification_text_add", F_Win8NotSupported, 1},
    {"win8_livetile_notification_image_add", F_Win8NotSupported, 1},
    {"win8_livetile_notification_end", F_Win8NotSupported, 0},
    {"uwp_livetile_tile_clear", F_UwpNotSupported, 0},
    {"uwp_livetile_badge_notification", F_UwpNotSupported, 1},
    {"uwp_livetile_badge_clear", F_UwpNotSupported, 0},
    {"uwp_livetile_queue_enable", F_UwpNotSupported, 1},
    {"uwp_secondarytile_pin", F_UwpNotSupported, 8},
    {"uwp_secondarytile_delete", F_UwpNotSupported, 1},
    {"uwp_secondarytile_badge_notification", F_UwpNotSupported, 2},
    {"uwp_secondarytile_tile_clear", F_UwpNotSupported, 1},
    {"uwp_secondarytile_badge_clear", F_UwpNotSupported, 1},
    {"uwp_livetile_notification_begin", F_UwpNotSupported, 1},
    {"uwp_livetile_notification_secondary_begin", F_UwpNotSupported, 2},
    {"uwp_livetile_notification_expiry", F_UwpNotSupported, 1},
    {"uwp_livetile_notification_tag", F_UwpNotSupported, 1},
    {"uwp_livetile_notification_text_add", F_UwpNotSupported, 1},
    {"uwp_livetile_notification_image_add", F_UwpNotSupported, 1},
    {"uwp_livetile_notification_end", F_UwpNotSupported, 0},
    {"uwp_livetile_notification_template_add", F_UwpNotSupported, 1},
    {"uwp_appbar_enable", F_UwpNotSupported, 1},
    {"uwp_appbar_add_element", F_UwpNotSupported, 7},
    {"uwp_appbar_remove_element", F_UwpNotSupported, 1},
    {"uwp_device_touchscreen_available", F_UwpNotSupported, 0},
};

// Only the first row prints. A script that polls for notifications or sets the badge number gets
// -1 without any output.
const Registration kPush[] = {
    {"push_local_notification", F_PushLocalNotification, 4},
    {"push_get_first_local_notification", F_NotSupportedStub, 1},
    {"push_get_next_local_notification", F_NotSupportedStub, 1},
    {"push_cancel_local_notification", F_NotSupportedStub, 1},
    {"push_get_application_badge_number", F_NotSupportedStub, 0},
    {"push_set_application_badge_number", F_NotSupportedStub, 1},
};

// Takes the table by reference to its array type, which keeps the row count known; passed as a
// pointer, the range loop would not compile.
template <size_t N>
void AddAll(const Registration (&rows)[N])
{
    // Rows go in from top to bottom. The last argument is the same false that the name list below
    // passes, so table rows and listed names are registered alike.
    for (const Registration& r : rows) Function_Add(r.name, r.implementation, r.argumentCount, false);
}
} // namespace

// Registers the silent names first and the tiles after them. It prints nothing and touches no
// state of its own, and the two registrars below do not depend on it having run.
void Function_RegisterOtherPlatformStubs()
{
    // The list holds bare names because everything else is the same for each of them: one
    // function, any number of arguments. A builtin that needs a different result or a fixed count
    // belongs in one of the tables instead.
    for (const char* name : kNotSupportedNames) Function_Add(name, F_NotSupportedStub, -1, false);
    AddAll(kWinPhoneTiles);
}

// Kept as a separate entry so that the caller can register the Windows 8 and UWP rows
// independently of the stubs above.
void Function_RegisterWin8Uwp() { AddAll(kWin8AndStore); }

void Function_RegisterPush()
{
    // Written before the rows are added, so the text is already out if registration fails
    // part-way. It has no line end, and nothing here finishes the line. The other two registrars
    // announce nothing.
    StartupConsole->Output("InitPushFunctions...");
    AddAll(kPush);
}
