// The maker's platform family ("Zobo.."): device mouse checks and positions, virtual
// keys, the application surface and GUI size, operating-system queries, the pause
// event, release mode, relaunching into another game, the digests and encodings, and
// the older Zobo_ names.
#include "Files/Function/Zobo_Functions.h"

#include "Files/Base/Base64.h"
#include "Files/Base/Clock.h"
#include "Files/Base/Digest.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_Achievement.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Function/Function_OtherPlatforms.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/IO/IO.h"
#include "Files/IO/Platform.h"
#include "Files/IO/PlatformDevice.h"
#include "Files/IO/PlatformServices.h"
#include "Files/IO/WindowHelpers.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Javascript/JS_Intrinsics.h"
#include "Files/Room/View.h"
#include "Files/Run/Run.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/Runner.h"
#include "Files/Support/DataStructures.h"
#include "Host/System/System.h"
#include "Host/Window/Window.h"
#include "Win32/MainWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace {
#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
#define NO_ARGS(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
#define NOTHING(name) void F_##name(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}

void SetTruth(ScriptValue* result, bool truth) { ScriptValue_SetReal(result, truth ? 1.0 : 0.0); }

bool ValidDevice(int32_t device) { return device >= 0 && device < IO_MOUSE_DEVICES; }

// ---- device mouse ----

BUILTIN(device_mouse_check_button)
{
    int32_t device = Arg_GetInt32(args, 0);
    Mouse_CheckButtonOnDevice(result, Arg_GetInt32(args, 1), device);
}

BUILTIN(device_mouse_check_button_pressed)
{
    int32_t device = Arg_GetInt32(args, 0);
    Mouse_CheckButtonPressedOnDevice(result, Arg_GetInt32(args, 1), device);
}

BUILTIN(device_mouse_check_button_released)
{
    int32_t device = Arg_GetInt32(args, 0);
    Mouse_CheckButtonReleasedOnDevice(result, Arg_GetInt32(args, 1), device);
}

BUILTIN(device_mouse_x)
{
    int32_t x = 0, y = 0;
    Input_GetRoomMouse(Arg_GetInt32(args, 0), &x, &y);
    ScriptValue_SetReal(result, x);
}

BUILTIN(device_mouse_y)
{
    int32_t x = 0, y = 0;
    Input_GetRoomMouse(Arg_GetInt32(args, 0), &x, &y);
    ScriptValue_SetReal(result, y);
}

BUILTIN(device_mouse_raw_x) { ScriptValue_SetReal(result, Input_GetDeviceRawX(Arg_GetInt32(args, 0))); }
BUILTIN(device_mouse_raw_y) { ScriptValue_SetReal(result, Input_GetDeviceRawY(Arg_GetInt32(args, 0))); }

// Other devices leave the result as the call prepared it.
BUILTIN(device_mouse_x_to_gui)
{
    int32_t device = Arg_GetInt32(args, 0);
    if (!ValidDevice(device)) return;
    float x = 0, y = 0;
    Window_ToGuiCoords(float(IO_GetMouseX(device)), float(IO_GetMouseY(device)), &x, &y);
    ScriptValue_SetReal(result, std::floor(x));
}

BUILTIN(device_mouse_y_to_gui)
{
    int32_t device = Arg_GetInt32(args, 0);
    if (!ValidDevice(device)) return;
    float x = 0, y = 0;
    Window_ToGuiCoords(float(IO_GetMouseX(device)), float(IO_GetMouseY(device)), &x, &y);
    ScriptValue_SetReal(result, std::floor(y));
}

NO_ARGS(device_get_tilt) { ScriptValue_SetReal(result, 0); }
NO_ARGS(device_is_keypad_open) { SetTruth(result, false); }

// ---- virtual keys ----

BUILTIN(virtual_key_add)
{
    int32_t x = Arg_GetInt32(args, 0), y = Arg_GetInt32(args, 1);
    int32_t w = Arg_GetInt32(args, 2), h = Arg_GetInt32(args, 3);
    int32_t key = Arg_GetInt32(args, 4);
    int32_t slot = IO_FindFreeVirtualKey();
    if (slot < 0) {
        ScriptValue_SetReal(result, -1);
        return;
    }
    VirtualKey* k = IO_GetVirtualKey(slot);
    k->x = x;
    k->y = y;
    k->w = w;
    k->h = h;
    k->key = key;
    // Far corners saturate: a script may put a key anywhere.
    k->right = int32_t(std::clamp<int64_t>(int64_t(x) + w, INT32_MIN, INT32_MAX));
    k->bottom = int32_t(std::clamp<int64_t>(int64_t(y) + h, INT32_MIN, INT32_MAX));
    k->u = k->v = 0;
    k->button = 0;
    k->flags = VIRTUAL_KEY_IN_USE;
    ScriptValue_SetReal(result, slot + 1);
}

// The slot of a handle, or null after reporting a bad one.
VirtualKey* HandleSlot(const ScriptValue* args)
{
    int32_t handle = Arg_GetInt32(args, 0);
    VirtualKey* key = handle >= 1 ? IO_GetVirtualKey(handle - 1) : nullptr;
    if (!key) Error_ReportWithCallStack("Illegal virtual key handle", false);
    return key;
}

BUILTIN(virtual_key_delete)
{
    if (VirtualKey* key = HandleSlot(args)) key->flags = 0;
}

BUILTIN(virtual_key_show)
{
    if (VirtualKey* key = HandleSlot(args)) key->flags |= VIRTUAL_KEY_VISIBLE;
}

BUILTIN(virtual_key_hide)
{
    if (VirtualKey* key = HandleSlot(args)) key->flags &= uint16_t(~VIRTUAL_KEY_VISIBLE);
}

// ---- application surface and display ----

BUILTIN(application_surface_enable)
{
    PlatformDisplayState& d = g_PlatformDisplay;
    if (d.appSurfaceEnabled) {
        d.appSurfaceRestoreWidth = g_ApplicationSurfaceWidth;
        d.appSurfaceRestoreHeight = g_ApplicationSurfaceHeight;
    }
    d.appSurfaceEnabled = Arg_GetReal(args, 0) > 0.5;
}

NO_ARGS(application_surface_is_enabled) { SetTruth(result, g_PlatformDisplay.appSurfaceEnabled); }

BUILTIN(application_surface_draw_enable) { g_PlatformDisplay.appSurfaceDrawn = Arg_GetReal(args, 0) > 0.5; }

NO_ARGS(application_get_position)
{
    int32_t corners[4] = {};
    Platform_GetApplicationPosition(&corners[0], &corners[1], &corners[2], &corners[3]);
    ScriptValue_SetUndefined(result);
    for (int32_t i = 0; i < 4; i++) {
        ScriptValue number{};
        number.real = corners[i];
        number.kind = VALUE_REAL;
        ScriptValue_SetIndexed(result, &number, i);
    }
}

NO_ARGS(display_get_dpi_x) { ScriptValue_SetReal(result, Platform_GetDpiX()); }
NO_ARGS(display_get_dpi_y) { ScriptValue_SetReal(result, Platform_GetDpiY()); }

void GuiViewChanged() { Graphics_GUIViewChanged(); }

void ResetGuiView(bool maximise, int32_t width, int32_t height)
{
    PlatformDisplayState& d = g_PlatformDisplay;
    d.guiWidth = width;
    d.guiHeight = height;
    d.guiMaximise = maximise;
    d.guiXScale = d.guiYScale = 1.0f;
    d.guiXOffset = d.guiYOffset = PLATFORM_GUI_OFFSET_UNSET;
}

BUILTIN(display_set_gui_size)
{
    int32_t width = Arg_GetInt32(args, 0);
    ResetGuiView(false, width, Arg_GetInt32(args, 1));
    GuiViewChanged();
    ScriptValue_SetReal(result, 0);
}

BUILTIN(display_set_gui_maximise)
{
    ResetGuiView(true, -1, -1);
    PlatformDisplayState& d = g_PlatformDisplay;
    float* given[] = {&d.guiXScale, &d.guiYScale, &d.guiXOffset, &d.guiYOffset};
    for (int32_t i = 0; i < argc && i < 4; i++) *given[i] = Arg_GetFloat(args, i);
    GuiViewChanged();
}

NO_ARGS(display_get_gui_width)
{
    int32_t width = 0, height = 0;
    Platform_GetWindowSize(&width, &height);
    ScriptValue_SetReal(result, g_PlatformDisplay.guiWidth >= 0 ? g_PlatformDisplay.guiWidth : width);
}

NO_ARGS(display_get_gui_height)
{
    int32_t width = 0, height = 0;
    Platform_GetWindowSize(&width, &height);
    ScriptValue_SetReal(result, g_PlatformDisplay.guiHeight >= 0 ? g_PlatformDisplay.guiHeight : height);
}

// ---- system ----

NO_ARGS(get_timer) { ScriptValue_SetReal(result, double(Clock_GetMicroseconds())); }
NO_ARGS(os_get_language) { ScriptValue_AssignString(result, Platform_GetLanguage()); }
NO_ARGS(os_get_region) { ScriptValue_AssignString(result, Platform_GetRegion().c_str()); }

NO_ARGS(os_get_config)
{
    ScriptValue_AssignString(result, g_GameHeader.configName ? g_GameHeader.configName : "");
}

void AddPointer(CDS_Map* map, const char* key, void* pointer)
{
    ScriptValue k{}, v{};
    ScriptValue_InitString(&k, key);
    v.ptr = pointer;
    v.kind = VALUE_PTR;
    map->Add(&k, &v);
    ScriptValue_Release(&k);
}

NO_ARGS(os_get_info)
{
    std::string device = Platform_GetDeviceId();
    if (device.size() > 2047) device.resize(2047);

    DS_Lock();
    int32_t id = DS_MapCreateWithEntries(0);
    CDS_Map* map = DS_GetMap(id);
    map->AddRealOrString("video_adapter_description", 0, GR_D3D_GetAdapterDescription());
    // The drivers here give no numbers for the adapter, and the device is its own context.
    for (const char* key : {"video_adapter_vendorid", "video_adapter_deviceid", "video_adapter_subsysid",
                            "video_adapter_revision", "video_adapter_dedicatedvideomemory",
                            "video_adapter_dedicatedsystemmemory", "video_adapter_sharedsystemmemory"})
        map->AddRealOrString(key, 0, nullptr);
    AddPointer(map, "video_d3d11_device", GR_D3D_GetDeviceHandle());
    AddPointer(map, "video_d3d11_context", GR_D3D_GetDeviceHandle());
    if (device != "NOT SUPPORTED") map->AddRealOrString("udid", 0, device.c_str());
    DS_Unlock();
    ScriptValue_SetReal(result, id);
}

NO_ARGS(os_is_network_connected) { SetTruth(result, Host::System_IsNetworkConnected()); }
NO_ARGS(os_is_paused) { SetTruth(result, Platform_IsPaused()); }

// Locking takes the current orientation (always landscape) or the options.ini switches;
// either way this platform does not turn.
NO_ARGS(os_lock_orientation) { ScriptValue_SetReal(result, 0); }
NOTHING(os_powersave_enable)
NO_ARGS(os_permission) { ScriptValue_SetReal(result, 0); }
NO_ARGS(window_has_focus) { SetTruth(result, Window_HasFocus()); }

// ---- URLs ----

// The longer forms open their first argument as url_open does; the rest is not used.
BUILTIN(url_open)
{
    ScriptValue_SetReal(result, 0);
    if (argc != 1) Error_ReportWithCallStack("Illegal argument count", false);
    else if ((args[0].kind & VALUE_KIND_MASK) != VALUE_STRING) Error_ReportWithCallStack("Illegal argument type", false);
    else ScriptValue_SetReal(result, Platform_OpenUrlText(Arg_GetString(args, 0)));
}

BUILTIN(url_open_ext) { F_url_open(result, nullptr, nullptr, argc > 0 ? 1 : 0, args); }
NO_ARGS(url_get_domain) { ScriptValue_AssignString(result, "localhost"); }

NO_ARGS(zero) { ScriptValue_SetReal(result, 0); }
NO_ARGS(minus_one) { ScriptValue_SetReal(result, -1); }
NO_ARGS(code_is_compiled) { ScriptValue_SetReal(result, 1); }
NO_ARGS(text_without_text) { ScriptValue_AssignString(result, nullptr); }

BUILTIN(lum_release_mode) { Function_SetReleaseMode(Arg_GetReal(args, 0) < 0.5); }

NOTHING(clickable)

// Game files come from the program folder alone; the new game's save folder is its
// name in the save area.
BUILTIN(zbg_player_run)
{
    const char* game = Arg_GetString(args, 0);
    std::string gameFile = game ? game : "";
    const char* folderName = argc > 1 ? Arg_GetString(args, 1) : nullptr;
    char folder[2048] = {};
    if (folderName) File_ResolveSavePath(folder, sizeof folder, folderName);
    const std::string& first = g_ExitPath.empty() ? g_DataFilePath : g_ExitPath;
    if (Runner_SetPendingLaunch(gameFile.c_str(), first.c_str(), folder))
        DebugConsole->Output("Launching game from zbg_player_run..\n");
}

NO_ARGS(zbg_player_restarted) { SetTruth(result, g_PlayerRestarted); }
NO_ARGS(zbg_player_launch_args) { ScriptValue_AssignString(result, g_LaunchArgs.c_str()); }

// ---- digests and encodings ----

BUILTIN(base64_encode)
{
    const char* text = Arg_GetString(args, 0);
    ScriptValue_AssignString(result, Base64_EncodeText(text ? text : "").c_str());
}

BUILTIN(base64_decode)
{
    const char* text = Arg_GetString(args, 0);
    ScriptValue_AssignString(result, Base64_DecodeText(text ? text : "").c_str());
}

std::string TextArgument(const ScriptValue* args)
{
    const char* text = Arg_GetString(args, 0);
    return text ? text : "";
}

BUILTIN(md5_string_utf8) { ScriptValue_AssignString(result, MD5_StringUtf8(TextArgument(args)).c_str()); }
BUILTIN(md5_string_unicode) { ScriptValue_AssignString(result, MD5_StringUnicode(TextArgument(args)).c_str()); }
BUILTIN(sha1_string_utf8) { ScriptValue_AssignString(result, SHA1_StringUtf8(TextArgument(args)).c_str()); }
BUILTIN(sha1_string_unicode) { ScriptValue_AssignString(result, SHA1_StringUnicode(TextArgument(args)).c_str()); }

// Where a script's file name lies: its save-area copy wins over the program folder's.
DigestFileSource FileSource(const ScriptValue* args)
{
    std::string name = TextArgument(args);
    DigestFileSource source;
    char path[2048];
    source.inSaveArea = File_ExistsInSaveArea(name.c_str());
    if (source.inSaveArea && File_ResolveSavePath(path, sizeof path, name.c_str()) == 0) source.savePath = path;
    source.inBundle = File_ExistsInBundle(name.c_str());
    if (source.inBundle && File_ResolveBundlePath(path, sizeof path, name.c_str()) == 0) source.bundlePath = path;
    return source;
}

void SetDigest(ScriptValue* result, const std::optional<std::string>& digest)
{
    ScriptValue_AssignString(result, digest ? digest->c_str() : nullptr);
}

BUILTIN(md5_file) { SetDigest(result, MD5_File(FileSource(args))); }
BUILTIN(sha1_file) { SetDigest(result, SHA1_File(FileSource(args))); }

#undef BUILTIN
#undef NO_ARGS
#undef NOTHING

struct Registration {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

const Registration kPlatformBuiltins[] = {
    {"device_mouse_check_button", F_device_mouse_check_button, 2},
    {"Zobo_MouseCheckButton", F_device_mouse_check_button, 2},
    {"device_mouse_check_button_pressed", F_device_mouse_check_button_pressed, 2},
    {"Zobo_MouseCheckButtonPressed", F_device_mouse_check_button_pressed, 2},
    {"device_mouse_check_button_released", F_device_mouse_check_button_released, 2},
    {"Zobo_MouseCheckButtonReleased", F_device_mouse_check_button_released, 2},
    {"device_mouse_x", F_device_mouse_x, 1},
    {"Zobo_MouseX", F_device_mouse_x, 1},
    {"device_mouse_y", F_device_mouse_y, 1},
    {"Zobo_MouseY", F_device_mouse_y, 1},
    {"device_mouse_raw_x", F_device_mouse_raw_x, 1},
    {"Zobo_MouseXRaw", F_device_mouse_raw_x, 1},
    {"device_mouse_raw_y", F_device_mouse_raw_y, 1},
    {"Zobo_MouseYRaw", F_device_mouse_raw_y, 1},
    {"device_mouse_x_to_gui", F_device_mouse_x_to_gui, 1},
    {"device_mouse_y_to_gui", F_device_mouse_y_to_gui, 1},
    {"device_get_tilt_x", F_device_get_tilt, 0},
    {"device_get_tilt_y", F_device_get_tilt, 0},
    {"device_get_tilt_z", F_device_get_tilt, 0},
    {"Zobo_GetTiltX", F_device_get_tilt, 0},
    {"Zobo_GetTiltY", F_device_get_tilt, 0},
    {"Zobo_GetTiltZ", F_device_get_tilt, 0},
    {"device_is_keypad_open", F_device_is_keypad_open, 0},
    {"Zobo_IsKeypadOpen", F_device_is_keypad_open, 0},
    {"virtual_key_add", F_virtual_key_add, 5},
    {"Zobo_AddVirtualKey", F_virtual_key_add, 5},
    {"virtual_key_delete", F_virtual_key_delete, 1},
    {"Zobo_DeleteVirtualKey", F_virtual_key_delete, 1},
    {"virtual_key_show", F_virtual_key_show, 1},
    {"Zobo_ShowVirtualKey", F_virtual_key_show, 1},
    {"virtual_key_hide", F_virtual_key_hide, 1},
    {"Zobo_HideVirtualKey", F_virtual_key_hide, 1},
    {"application_surface_enable", F_application_surface_enable, 1},
    {"application_surface_is_enabled", F_application_surface_is_enabled, 0},
    {"application_surface_draw_enable", F_application_surface_draw_enable, 1},
    {"application_get_position", F_application_get_position, 0},
    {"display_get_dpi_x", F_display_get_dpi_x, 0},
    {"display_get_dpi_y", F_display_get_dpi_y, 0},
    {"display_set_gui_size", F_display_set_gui_size, 2},
    {"display_set_gui_maximise", F_display_set_gui_maximise, -1},
    {"display_set_gui_maximize", F_display_set_gui_maximise, -1},
    {"display_get_gui_width", F_display_get_gui_width, 0},
    {"display_get_gui_height", F_display_get_gui_height, 0},
    {"get_timer", F_get_timer, 0},
    {"Zobo_GetTimer", F_get_timer, 0},
    {"os_get_language", F_os_get_language, 0},
    {"os_get_region", F_os_get_region, 0},
    {"os_get_config", F_os_get_config, 0},
    {"Zobo_GetConfig", F_os_get_config, 0},
    {"os_get_info", F_os_get_info, 0},
    {"os_is_network_connected", F_os_is_network_connected, 0},
    {"os_is_paused", F_os_is_paused, 0},
    {"Zobo_OSPauseEvent", F_os_is_paused, 0},
    {"os_lock_orientation", F_os_lock_orientation, 1},
    {"os_powersave_enable", F_os_powersave_enable, 1},
    {"os_request_permission", F_os_permission, 1},
    {"os_check_permission", F_os_permission, 1},
    {"window_has_focus", F_window_has_focus, 0},
    {"url_open", F_url_open, 1},
    {"Zobo_OpenURL", F_url_open, 1},
    {"url_open_ext", F_url_open_ext, 2},
    {"Zobo_OpenURL_ext", F_url_open_ext, 2},
    {"url_open_full", F_url_open_ext, 3},
    {"Zobo_OpenURL_full", F_url_open_ext, 3},
    {"url_get_domain", F_url_get_domain, 1},
    {"Zobo_GetPlatform", F_zero, 0},
    {"Zobo_GetSessionKey", F_zero, 0},
    {"Zobo_GetCPUDetails", F_zero, 0},
    {"Zobo_GetDevice", F_minus_one, 0},
    {"code_is_compiled", F_code_is_compiled, 0},
    {"extension_stubfunc_real", F_zero, 0},
    {"extension_stubfunc_string", F_text_without_text, 0},
    {"lum_release_mode", F_lum_release_mode, 1},
    {"clickable_add", F_clickable, 6},
    {"clickable_add_ext", F_clickable, 8},
    {"clickable_change", F_clickable, 4},
    {"clickable_change_ext", F_clickable, 5},
    {"clickable_delete", F_clickable, 1},
    {"clickable_exists", F_clickable, 1},
    {"clickable_set_style", F_clickable, 2},
    {"zbg_player_run", F_zbg_player_run, 4},
    {"zbg_player_restarted", F_zbg_player_restarted, 0},
    {"zbg_player_launch_args", F_zbg_player_launch_args, 0},
};

const Registration kDigestBuiltins[] = {
    {"base64_encode", F_base64_encode, 1},
    {"base64_decode", F_base64_decode, 1},
    {"md5_string_utf8", F_md5_string_utf8, 1},
    {"md5_string_unicode", F_md5_string_unicode, 1},
    {"md5_file", F_md5_file, 1},
    {"sha1_string_utf8", F_sha1_string_utf8, 1},
    {"sha1_string_unicode", F_sha1_string_unicode, 1},
    {"sha1_file", F_sha1_file, 1},
};
} // namespace

void Function_RegisterZobo()
{
    AchievementCache_Load();
    Platform_InitAchievements();
    Platform_DefineConstants();
    for (const Registration& r : kPlatformBuiltins) Function_Add(r.name, r.implementation, r.argumentCount, false);
    for (const Registration& r : kDigestBuiltins) Function_Add(r.name, r.implementation, r.argumentCount, false);
    Function_RegisterAchievement();
    Function_RegisterOtherPlatformStubs();
    Function_RegisterIntrinsics();
}
