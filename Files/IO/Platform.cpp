// The maker's platform family's state and its answers about the system, the display
// and the devices.
#include "Files/IO/Platform.h"

#include "Files/Base/Clock.h"
#include "Files/Code/CodeConstant.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Graphics/Graphics_WindowMapping.h"
#include "Files/Graphics/Matrix.h"
#include "Files/IO/IO.h"
#include "Files/IO/PlatformServices.h"
#include "Files/Room/View.h"
#include "Files/Runner/GameFile.h"
#include "Files/Variable/Variable.h"
#include "Host/Window/Window.h"
#include "Win32/MainWindow.h"

#include <cctype>
#include <cstring>
#include <optional>

// Answers questions about the system, language, window and mouse from a little stored state, the
// locale variables and the window. A pause request waits until Platform_FrameUpdate turns it into
// a paused state that lasts until the next update. Language lookup goes from a locale code to an
// identifier and back to a table code. Platform_DefineConstants chooses by g_Version2, so the
// game's version must be known before it is called.
PlatformDisplayState g_PlatformDisplay;

namespace {
// Set by Platform_RequestPauseEvent, then consumed by the next Platform_FrameUpdate.
bool g_pauseRequested = false;
bool g_paused = false;
// What os_type reports until Platform_SetReportedSystem replaces it; 0 equals os_windows.
double g_osType = 0;
// Platform_ResetState touches neither this nor g_osType, so a reported system outlasts a reset.
double g_osDevice = -1;

// Read in both directions: LanguageId goes from code to id, Platform_GetLanguage from id to code.
struct Language {
    int32_t id; // the Windows primary language identifier
    const char* code;
};

// First match wins: the second 0x2e and 0x03 entries are never reached.
const Language kLanguages[] = {
    {0x36, "af"},  {0x1c, "sq"},  {0x84, "gsw"}, {0x5e, "am"},  {0x01, "ar"},  {0x2b, "hy"},  {0x4d, "as"},
    {0x2c, "az"},  {0x6d, "ba"},  {0x2d, "eu"},  {0x23, "be"},  {0x45, "bn"},  {0x7e, "br"},  {0x02, "bg"},
    {0x92, "ku"},  {0x5c, "chr"}, {0x03, "ca"},  {0x04, "zh"},  {0x83, "co"},  {0x1a, "hr"},  {0x05, "cs"},
    {0x06, "da"},  {0x8c, "prs"}, {0x65, "dv"},  {0x13, "nl"},  {0x09, "en"},  {0x25, "et"},  {0x38, "fo"},
    {0x64, "fil"}, {0x0b, "fi"},  {0x0c, "fr"},  {0x62, "fy"},  {0x56, "gl"},  {0x37, "ka"},  {0x07, "de"},
    {0x08, "el"},  {0x6f, "kl"},  {0x47, "gu"},  {0x68, "ha"},  {0x75, "haw"}, {0x0d, "he"},  {0x39, "hi"},
    {0x0e, "hu"},  {0x0f, "is"},  {0x70, "ig"},  {0x21, "id"},  {0x5d, "iu"},  {0x3c, "ga"},  {0x34, "xh"},
    {0x35, "zu"},  {0x10, "it"},  {0x11, "ja"},  {0x4b, "kn"},  {0x3f, "kk"},  {0x53, "kh"},  {0x86, "qut"},
    {0x87, "rw"},  {0x57, "kok"}, {0x12, "ko"},  {0x40, "ky"},  {0x54, "lo"},  {0x26, "lv"},  {0x27, "lt"},
    {0x2e, "dsb"}, {0x6e, "lb"},  {0x2f, "mk"},  {0x3e, "ms"},  {0x4c, "ml"},  {0x3a, "mt"},  {0x81, "mi"},
    {0x7a, "arn"}, {0x4e, "mr"},  {0x7c, "moh"}, {0x50, "mn"},  {0x61, "ne"},  {0x14, "no"},  {0x82, "oc"},
    {0x48, "or"},  {0x63, "ps"},  {0x15, "pl"},  {0x16, "pt"},  {0x67, "ff"},  {0x46, "pa"},  {0x6b, "quz"},
    {0x18, "ro"},  {0x17, "rm"},  {0x19, "ru"},  {0x85, "sah"}, {0x3b, "smn"}, {0x4f, "sa"},  {0x6c, "nso"},
    {0x32, "tn"},  {0x5b, "si"},  {0x1b, "sk"},  {0x24, "sl"},  {0x0a, "es"},  {0x41, "sw"},  {0x1d, "sv"},
    {0x5a, "syr"}, {0x28, "tg"},  {0x5f, "tzm"}, {0x49, "ta"},  {0x44, "tt"},  {0x4a, "te"},  {0x1e, "th"},
    {0x51, "bo"},  {0x73, "ti"},  {0x1f, "tr"},  {0x42, "tk"},  {0x22, "uk"},  {0x2e, "hsb"}, {0x20, "ur"},
    {0x80, "ug"},  {0x43, "uz"},  {0x03, "ca"},  {0x2a, "vi"},  {0x52, "cy"},  {0x88, "wo"},  {0x78, "ii"},
    {0x6a, "yo"},
};
// Stops the build when a row is added or lost by accident while editing the table.
static_assert(sizeof(kLanguages) / sizeof(kLanguages[0]) == 120);

// Locale language codes whose Windows language the table names otherwise.
const Language kLocaleAliases[] = {
    {0x14, "nb"}, {0x14, "nn"}, {0x1a, "sr"}, {0x1a, "bs"}, {0x0d, "iw"},  {0x21, "in"},  {0x53, "km"},
    {0x64, "tl"}, {0x3b, "se"}, {0x3b, "sma"}, {0x3b, "smj"}, {0x3b, "sms"}, {0x6b, "qu"}, {0x92, "ckb"},
};

// The locale the messages are shown in: "language[_COUNTRY][.charset][@modifier]".
std::string Locale()
{
    // The usual POSIX precedence: LC_ALL overrides the category, and LANG is the fallback. A
    // variable that is set but empty is passed over.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::optional<std::string> value = Env_GetVariable(name);
        if (value && !value->empty()) return *value;
    }
    return std::string();
}

// Expects a lowercase code without country or charset. The result -1 matches no id in the table,
// so an unknown language ends as "--" in Platform_GetLanguage.
int32_t LanguageId(const std::string& code)
{
    for (const Language& entry : kLanguages)
        if (code == entry.code) return entry.id;
    for (const Language& entry : kLocaleAliases)
        if (code == entry.code) return entry.id;
    return -1;
}

// Adapts the two-value size query to the plain double function that GetNumber takes.
double WindowWidth()
{
    int32_t width = 0, height = 0;
    Platform_GetWindowSize(&width, &height);
    return width;
}

double WindowHeight()
{
    int32_t width = 0, height = 0;
    Platform_GetWindowSize(&width, &height);
    return height;
}

// Builds a variable getter from a function given as template argument, so each variable gets its
// own getter and no function pointer has to be stored. The instance and the array index are
// ignored, as these values are global.
template <double (*Value)()>
bool GetNumber(CInstance*, int32_t, ScriptValue* out)
{
    ScriptValue_SetReal(out, Value());
    return true;
}

double OsDevice() { return g_osDevice; }
// Wrapped because GetNumber accepts only functions returning double, and the version is an
// int32_t.
double OsVersion() { return Platform_GetOSVersion(); }
// The value of browser_not_a_browser.
double OsBrowser() { return -1; }

// Platform_DefineConstants leaves out one of the last two groups, depending on the game.
enum ConstantGames : uint8_t { ALL_GAMES, LEGACY_GAMES, VERSION2_GAMES };

struct Constant {
    const char* name;
    double value;
    ConstantGames games = ALL_GAMES;
};

// Rows without a third value go to all games. Only os_psp is limited to older games, and only the
// kbv_ names to version 2. Several names may share a value, as os_win32 and os_windows do, so a
// value cannot be turned back into one name.
const Constant kConstants[] = {
    {"os_unknown", -1}, {"os_win32", 0}, {"os_windows", 0}, {"os_macosx", 1}, {"os_psp", 2, LEGACY_GAMES}, {"os_ios", 3}, {"os_android", 4},
    {"os_symbian", 5}, {"os_linux", 6}, {"os_winphone", 7}, {"os_tizen", 8}, {"os_win8native", 9}, {"os_wiiu", 10},
    {"os_3ds", 11}, {"os_psvita", 12}, {"os_bb10", 13}, {"os_ps4", 14}, {"os_xboxone", 15}, {"os_ps3", 16},
    {"os_xbox360", 17}, {"os_uwp", 18}, {"os_amazon", 19}, {"os_llvm_win32", 65536}, {"os_llvm_macosx", 65537},
    {"os_llvm_psp", 65538}, {"os_llvm_ios", 65539}, {"os_llvm_android", 65540}, {"os_llvm_symbian", 65541},
    {"os_llvm_linux", 65542}, {"os_llvm_winphone", 65543},
    {"device_ios_unknown", -1}, {"device_ios_iphone", 0}, {"device_ios_iphone_retina", 1}, {"device_ios_ipad", 2},
    {"device_ios_ipad_retina", 3}, {"device_ios_iphone5", 4}, {"device_emulator", 256}, {"device_tablet", 2},
    {"browser_not_a_browser", -1}, {"browser_unknown", 0}, {"browser_ie", 1}, {"browser_firefox", 2},
    {"browser_chrome", 3}, {"browser_safari", 4}, {"browser_safari_mobile", 5}, {"browser_opera", 6},
    {"browser_android_default", 7}, {"browser_windows_store", 8}, {"browser_tizen", 9}, {"browser_ie_mobile", 10},
    {"of_challenge_win", 0}, {"of_challenge_lose", 1}, {"of_challenge_tie", 2}, {"leaderboard_type_number", 0},
    {"leaderboard_type_time_mins_secs", 1},
    {"achievement_our_info", 1002}, {"achievement_friends_info", 1003}, {"achievement_leaderboard_info", 1004},
    {"achievement_achievement_info", 1005}, {"achievement_pic_loaded", 1006},
    {"achievement_challenge_completed", 1007}, {"achievement_challenge_completed_by_remote", 1008},
    {"achievement_challenge_received", 1009}, {"achievement_challenge_list_received", 1010},
    {"achievement_challenge_launched", 1011}, {"achievement_stat_event", 1015},
    {"achievement_filter_all_players", 0}, {"achievement_filter_friends_only", 1},
    {"achievement_filter_favorites_only", 2}, {"achievement_filter_friends_alt", 3},
    {"achievement_type_achievement_challenge", 0}, {"achievement_type_achievement_score", 1},
    {"asset_unknown", -1}, {"asset_object", 0}, {"asset_sprite", 1}, {"asset_sound", 2}, {"asset_room", 3},
    {"asset_background", 4}, {"asset_path", 5}, {"asset_script", 6}, {"asset_font", 7}, {"asset_timeline", 8},
    {"ds_type_map", 1}, {"ds_type_list", 2}, {"ds_type_stack", 3}, {"ds_type_queue", 4}, {"ds_type_grid", 5},
    {"ds_type_priority", 6},
    {"kbv_type_default", 0, VERSION2_GAMES}, {"kbv_type_ascii", 1, VERSION2_GAMES}, {"kbv_type_url", 2, VERSION2_GAMES},
    {"kbv_type_email", 3, VERSION2_GAMES}, {"kbv_type_numbers", 4, VERSION2_GAMES},
    {"kbv_type_phone", 5, VERSION2_GAMES}, {"kbv_type_phone_name", 6, VERSION2_GAMES},
    {"kbv_returnkey_default", 0, VERSION2_GAMES}, {"kbv_returnkey_go", 1, VERSION2_GAMES},
    {"kbv_returnkey_google", 2, VERSION2_GAMES}, {"kbv_returnkey_join", 3, VERSION2_GAMES},
    {"kbv_returnkey_next", 4, VERSION2_GAMES}, {"kbv_returnkey_route", 5, VERSION2_GAMES},
    {"kbv_returnkey_search", 6, VERSION2_GAMES}, {"kbv_returnkey_send", 7, VERSION2_GAMES},
    {"kbv_returnkey_yahoo", 8, VERSION2_GAMES}, {"kbv_returnkey_done", 9, VERSION2_GAMES},
    {"kbv_returnkey_continue", 10, VERSION2_GAMES}, {"kbv_returnkey_emergency", 11, VERSION2_GAMES},
    {"kbv_autocapitalize_none", 0, VERSION2_GAMES}, {"kbv_autocapitalize_words", 1, VERSION2_GAMES},
    {"kbv_autocapitalize_sentences", 2, VERSION2_GAMES}, {"kbv_autocapitalize_characters", 3, VERSION2_GAMES},
};
} // namespace

double Platform_GetOSType() { return g_osType; }

void Platform_SetReportedSystem(double osType, double osDevice)
{
    g_osType = osType;
    g_osDevice = osDevice;
}

// The 10 sits in the upper 16 bits and the lower 16 are 0, so os_version reads 655360.
int32_t Platform_GetOSVersion() { return 10 << 16; }

// The result points to a string literal, so callers may keep it and must not free it.
const char* Platform_GetLanguage()
{
    std::string locale = Locale();
    // Cuts at the first separator: "pt_BR.UTF-8" becomes "pt". Without a separator find_first_of
    // gives npos and the whole text is kept.
    std::string code = locale.substr(0, locale.find_first_of("_.@"));
    // The cast matters: tolower is undefined for negative values other than EOF, which a signed
    // char can hold.
    for (char& c : code) c = char(std::tolower(static_cast<unsigned char>(c)));
    int32_t id = LanguageId(code);
    // Going back through the id gives aliases the table's own code: "nb" has id 0x14, which comes
    // out as "no".
    for (const Language& entry : kLanguages)
        if (entry.id == id) return entry.code;
    return "--";
}

// Gives two uppercase letters, or an empty string if the locale names no such country.
std::string Platform_GetRegion()
{
    std::string locale = Locale();
    size_t underscore = locale.find('_');
    // An underscore after the charset or modifier mark does not start a country. With no mark the
    // search gives npos, which is never below the underscore's position.
    if (underscore == std::string::npos || locale.find_first_of(".@") < underscore) return std::string();
    // For "en_GB.UTF-8" the underscore is at 2 and the dot at 5, so 5 - 2 - 1 = 2 characters are
    // taken. With no dot the length is huge, and substr stops at the end of the text.
    std::string country = locale.substr(underscore + 1, locale.find_first_of(".@", underscore) - underscore - 1);
    // Numeric areas such as the one in "es_419" fail this test and give no region.
    if (country.size() != 2 || !std::isalpha(static_cast<unsigned char>(country[0])) ||
        !std::isalpha(static_cast<unsigned char>(country[1])))
        return std::string();
    for (char& c : country) c = char(std::toupper(static_cast<unsigned char>(c)));
    return country;
}

int32_t Platform_GetOrientation() { return 0; }

void Platform_FrameUpdate()
{
    AchievementCache_Step();
    // A request made in each frame keeps the paused state on. The first update without a new one
    // ends it, so a single request is visible from one update to the next.
    if (g_pauseRequested) {
        DebugConsole->Output("Pause event has been registered for this frame\n");
        g_paused = true;
        g_pauseRequested = false;
    } else if (g_paused) {
        DebugConsole->Output("Pause event has been unregistered\n");
        g_paused = false;
    }
}

// Several requests before the same update count as one.
void Platform_RequestPauseEvent() { g_pauseRequested = true; }
bool Platform_IsPaused() { return g_paused; }

void Platform_GetWindowSize(int32_t* width, int32_t* height)
{
    // Without a window the answer is 640 by 480, so callers get a usable size at startup too.
    int w = 640, h = 480;
    if (Host::IWindow* window = Window_Get()) window->GetClientSize(&w, &h);
    *width = w;
    *height = h;
}

void Platform_GetApplicationPosition(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2)
{
    Window_GetApplicationPosition(x1, y1, x2, y2);
}

// The caller's array must hold 16 floats, since the parameter does not enforce its size. Only the
// inverse matrix is used; the view, scales and offsets are fetched because the call returns them
// together.
void Platform_WindowToGuiMatrix(float m[16])
{
    Matrix44 view, inverse;
    float xs, ys, xo, yo;
    Graphics_GetGUIMatrices(&view, &inverse, &xs, &ys, &xo, &yo);
    std::memcpy(m, inverse.m, sizeof inverse.m);
}

// Keeps the fraction, unlike the whole-pixel test in IO_UpdateVirtualKeys. The matrix is fetched
// on each call, so for many points it is cheaper to fetch it once and multiply directly.
void Window_ToGuiCoords(float x, float y, float* guiX, float* guiY)
{
    float m[16];
    Platform_WindowToGuiMatrix(m);
    *guiX = m[0] * x + m[4] * y + m[12];
    *guiY = m[1] * x + m[5] * y + m[13];
}

void Input_GetRoomMouse(int32_t device, int32_t* x, int32_t* y) { Window_ViewsMouseGetXY(device, x, y); }

// 96 is the Windows base density: a scale of 1.5 gives 144.
double Platform_GetDpiX()
{
    Host::IWindow* window = Window_Get();
    return window ? 96.0 * window->GetDpiScale() : 96.0;
}

// The window has a single scale, so both axes report the same density.
double Platform_GetDpiY() { return Platform_GetDpiX(); }

// The raw positions skip the view mapping that Input_GetRoomMouse applies.
int32_t Input_GetDeviceRawX(int32_t device) { return IO_GetMouseX(device); }
int32_t Input_GetDeviceRawY(int32_t device) { return IO_GetMouseY(device); }

void Platform_DefineConstants()
{
    // Names the group to leave out, not the one to add: a version-2 game does without os_psp, an
    // older one without the kbv_ constants.
    ConstantGames skipped = g_Version2 ? LEGACY_GAMES : VERSION2_GAMES;
    for (const Constant& c : kConstants)
        if (c.games != skipped) Code_Constant_AddReal(c.name, c.value);
}

// Each getter works out its value when called, so browser_width follows a resized window instead
// of keeping the size it had at registration.
void Variable_RegisterOS()
{
    Variable_BuiltIn_Add("os_type", GetNumber<Platform_GetOSType>, nullptr);
    Variable_BuiltIn_Add("os_device", GetNumber<OsDevice>, nullptr);
    Variable_BuiltIn_Add("os_version", GetNumber<OsVersion>, nullptr);
    Variable_BuiltIn_Add("os_browser", GetNumber<OsBrowser>, nullptr);
    Variable_BuiltIn_Add("browser_width", GetNumber<WindowWidth>, nullptr);
    Variable_BuiltIn_Add("browser_height", GetNumber<WindowHeight>, nullptr);
}

void Platform_ResetState()
{
    // Assigning a fresh object restores the struct's own default values, so a new field is reset
    // without a change here.
    g_PlatformDisplay = PlatformDisplayState{};
    g_pauseRequested = g_paused = false;
}
