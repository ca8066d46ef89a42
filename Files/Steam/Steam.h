// The Steam link: the game's connection to the Steam client, started at builtin
// registration when the data file's header carries a Steam app id and the library loads,
// pumped once per step and shut down with the runtime. While it is off every steam_*
// builtin answers its "not initialised" result.
#pragma once

#include "Host/Steam/Steam.h"

#include <cstdint>
#include <string>
#include <vector>

class HTTP_REQ_CONTEXT;
class UserStatCallbacks;
class RemoteStorageCallbacks;
class ScreenshotCallbacks;
class CSteamFriendsCallbacks;
class CUGCCallbacks;

constexpr int32_t STEAM_NAME_BYTES = 128;

// One board name the link has asked for.
struct LeaderboardCacheEntry {
    uint64_t board;
    char name[STEAM_NAME_BYTES];
    uint8_t found;
    uint8_t createRequested;
};

// A download or upload waiting for its board to be found.
struct QueuedLeaderboardRequest {
    char name[STEAM_NAME_BYTES];
    int32_t downloadKind; // a STEAM_DOWNLOAD_ value
    int32_t score;
    int32_t rangeStart;
    int32_t rangeEnd;
    HTTP_REQ_CONTEXT* request; // a download's; null for an upload
    QueuedLeaderboardRequest* next;
    int32_t postId;
    std::vector<int32_t> details;
    bool upload;
    int32_t uploadMethod; // a STEAM_UPLOAD_ value
};

// The interfaces in the order they are asked for.
enum SteamInterface : int32_t {
    STEAM_INTERFACE_USER,
    STEAM_INTERFACE_FRIENDS,
    STEAM_INTERFACE_UTILS,
    STEAM_INTERFACE_MATCHMAKING,
    STEAM_INTERFACE_MATCHMAKING_SERVERS,
    STEAM_INTERFACE_USER_STATS,
    STEAM_INTERFACE_APPS,
    STEAM_INTERFACE_NETWORKING,
    STEAM_INTERFACE_REMOTE_STORAGE,
    STEAM_INTERFACE_SCREENSHOTS,
    STEAM_INTERFACE_HTTP,
    STEAM_INTERFACE_UNIFIED_MESSAGES,
    STEAM_INTERFACE_CONTROLLER,
    STEAM_INTERFACE_UGC,
    STEAM_INTERFACE_APP_LIST,
    STEAM_INTERFACE_MUSIC,
    STEAM_INTERFACE_MUSIC_REMOTE,
    STEAM_INTERFACE_HTML_SURFACE,
    STEAM_INTERFACE_INVENTORY,
    STEAM_INTERFACE_VIDEO,
    STEAM_INTERFACE_COUNT
};

struct CSteamState {
    void* library = nullptr;
    Host::SteamAPI_InitSafe_t SteamAPI_InitSafe = nullptr;
    Host::SteamClient_t SteamClient = nullptr;
    Host::SteamAPI_RunCallbacks_t SteamAPI_RunCallbacks = nullptr;
    Host::SteamAPI_Shutdown_t SteamAPI_Shutdown = nullptr;
    Host::SteamAPI_GetHSteamUser_t SteamAPI_GetHSteamUser = nullptr;
    Host::SteamAPI_GetHSteamPipe_t SteamAPI_GetHSteamPipe = nullptr;
    Host::SteamAPI_RegisterCallback_t SteamAPI_RegisterCallback = nullptr;
    Host::SteamAPI_UnregisterCallback_t SteamAPI_UnregisterCallback = nullptr;
    Host::SteamAPI_RegisterCallResult_t SteamAPI_RegisterCallResult = nullptr;
    Host::SteamAPI_UnregisterCallResult_t SteamAPI_UnregisterCallResult = nullptr;
    bool lookupFailed = false;
    const char* errorText = nullptr; // why the last start-up failed
    bool enabled = false;            // the header has an app id
    bool initialised = false;
    bool startUpFailed = false;
    void* interfaces[STEAM_INTERFACE_COUNT] = {};

    // Statistics, achievements and leaderboards.
    bool statsReady = false;
    bool storePending = false;
    UserStatCallbacks* userStatCallbacks = nullptr;
    std::vector<LeaderboardCacheEntry> cache; // its capacity grows by 64
    int32_t postId = 1;
    QueuedLeaderboardRequest* queue = nullptr;

    // Remote storage and the workshop publish: the texts of the last publish.
    bool publishInProgress = false;
    int32_t sharesOutstanding = 0;
    bool shareFailed = false;
    std::string publishFile, publishPreview, publishTitle, publishDescription;
    RemoteStorageCallbacks* remoteStorageCallbacks = nullptr;
    ScreenshotCallbacks* screenshotCallbacks = nullptr;
    CSteamFriendsCallbacks* friendsCallbacks = nullptr;
    CUGCCallbacks* ugcCallbacks = nullptr;
};
extern CSteamState g_SteamState;

// The interfaces the link drives; null when Steam did not give them.
inline Host::ISteamUser* Steam_User() { return static_cast<Host::ISteamUser*>(g_SteamState.interfaces[STEAM_INTERFACE_USER]); }
inline Host::ISteamFriends* Steam_Friends()
{
    return static_cast<Host::ISteamFriends*>(g_SteamState.interfaces[STEAM_INTERFACE_FRIENDS]);
}
inline Host::ISteamUtils* Steam_Utils() { return static_cast<Host::ISteamUtils*>(g_SteamState.interfaces[STEAM_INTERFACE_UTILS]); }
inline Host::ISteamUserStats* Steam_UserStats()
{
    return static_cast<Host::ISteamUserStats*>(g_SteamState.interfaces[STEAM_INTERFACE_USER_STATS]);
}
inline Host::ISteamApps* Steam_Apps() { return static_cast<Host::ISteamApps*>(g_SteamState.interfaces[STEAM_INTERFACE_APPS]); }
inline Host::ISteamRemoteStorage* Steam_RemoteStorage()
{
    return static_cast<Host::ISteamRemoteStorage*>(g_SteamState.interfaces[STEAM_INTERFACE_REMOTE_STORAGE]);
}
inline Host::ISteamScreenshots* Steam_Screenshots()
{
    return static_cast<Host::ISteamScreenshots*>(g_SteamState.interfaces[STEAM_INTERFACE_SCREENSHOTS]);
}
inline Host::ISteamUGC* Steam_UGC() { return static_cast<Host::ISteamUGC*>(g_SteamState.interfaces[STEAM_INTERFACE_UGC]); }

// Starts the link once, at builtin registration, after the general header was read.
void Steam_Init();
// Loads the library and looks its entry points up.
bool LoadSteamLib();
bool Steam_LookUpEntryPoints();
// Fills the interfaces in order; false at the first that is missing.
bool Steam_GetInterfaces();
bool Steam_IsInitialised();
// Once per step, after the Begin Step events: the library's handlers, then a pending
// stats store.
void Steam_Process();
void Steam_Shutdown();
void Steam_WarningHook(int32_t severity, const char* text);
// The user is logged on (false without the user interface).
bool Steam_LoggedOn();
// The own app id (0 without the utils interface).
uint32_t Steam_AppId();
// A local file of a script's name: in the save folder, else in the program folder.
bool Steam_FindLocalFile(const char* name, std::string* path);

// The handler of one request's result, freed after it; those whose result never came go
// at shutdown.
class CSteamRequestHandler {
public:
    CSteamRequestHandler();
    virtual ~CSteamRequestHandler();
    CSteamRequestHandler(const CSteamRequestHandler&) = delete;
    CSteamRequestHandler& operator=(const CSteamRequestHandler&) = delete;
};
void Steam_FreeRequestHandlers();

// Back to the start-of-process state without shutting anything down (tests).
void Steam_Reset();
