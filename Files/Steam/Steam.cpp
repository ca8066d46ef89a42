// The Steam link's start-up, per-step pump and shutdown.
#include "Files/Steam/Steam.h"

#include "Files/Debug/Console.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/Runner.h"
#include "Files/Steam/steam_remotestorage.h"
#include "Files/Steam/steam_ugc.h"
#include "Files/Steam/steam_user.h"
#include "Files/Steam/steam_userstats.h"
#include "Host/System/System.h"

#include <cstdio>
#include <string>

CSteamState g_SteamState;

namespace steam {

struct EntryPoint {
    const char* name;
    void** slot;
};

// In the order they are looked up.
const EntryPoint* EntryPoints(int32_t* count)
{
    CSteamState& s = g_SteamState;
    static const EntryPoint kEntryPoints[] = {
        {"SteamAPI_InitSafe", reinterpret_cast<void**>(&s.SteamAPI_InitSafe)},
        {"SteamClient", reinterpret_cast<void**>(&s.SteamClient)},
        {"SteamAPI_RunCallbacks", reinterpret_cast<void**>(&s.SteamAPI_RunCallbacks)},
        {"SteamAPI_Shutdown", reinterpret_cast<void**>(&s.SteamAPI_Shutdown)},
        {"SteamAPI_GetHSteamUser", reinterpret_cast<void**>(&s.SteamAPI_GetHSteamUser)},
        {"SteamAPI_GetHSteamPipe", reinterpret_cast<void**>(&s.SteamAPI_GetHSteamPipe)},
        {"SteamAPI_RegisterCallback", reinterpret_cast<void**>(&s.SteamAPI_RegisterCallback)},
        {"SteamAPI_UnregisterCallback", reinterpret_cast<void**>(&s.SteamAPI_UnregisterCallback)},
        {"SteamAPI_RegisterCallResult", reinterpret_cast<void**>(&s.SteamAPI_RegisterCallResult)},
        {"SteamAPI_UnregisterCallResult", reinterpret_cast<void**>(&s.SteamAPI_UnregisterCallResult)},
    };
    *count = int32_t(sizeof kEntryPoints / sizeof kEntryPoints[0]);
    return kEntryPoints;
}

// How each interface is asked for: the utils interface by pipe alone.
struct InterfaceRequest {
    const char* version;
    void* (*get)(Host::ISteamClient* client, Host::SteamUserHandle user, Host::SteamPipeHandle pipe,
                 const char* version);
};

void* Other(Host::ISteamClient* c, Host::SteamUserHandle u, Host::SteamPipeHandle p, const char* v)
{
    return c->GetISteamInterface(u, p, v);
}

const InterfaceRequest kInterfaces[STEAM_INTERFACE_COUNT] = {
    {"SteamUser018", [](Host::ISteamClient* c, Host::SteamUserHandle u, Host::SteamPipeHandle p,
                        const char* v) -> void* { return c->GetISteamUser(u, p, v); }},
    {"SteamFriends015", [](Host::ISteamClient* c, Host::SteamUserHandle u, Host::SteamPipeHandle p,
                           const char* v) -> void* { return c->GetISteamFriends(u, p, v); }},
    {"SteamUtils007", [](Host::ISteamClient* c, Host::SteamUserHandle, Host::SteamPipeHandle p,
                         const char* v) -> void* { return c->GetISteamUtils(p, v); }},
    {"SteamMatchMaking009", Other},
    {"SteamMatchMakingServers002", Other},
    {"STEAMUSERSTATS_INTERFACE_VERSION011", [](Host::ISteamClient* c, Host::SteamUserHandle u,
                                               Host::SteamPipeHandle p, const char* v) -> void* {
         return c->GetISteamUserStats(u, p, v);
     }},
    {"STEAMAPPS_INTERFACE_VERSION007", [](Host::ISteamClient* c, Host::SteamUserHandle u, Host::SteamPipeHandle p,
                                          const char* v) -> void* { return c->GetISteamApps(u, p, v); }},
    {"SteamNetworking005", Other},
    {"STEAMREMOTESTORAGE_INTERFACE_VERSION013", [](Host::ISteamClient* c, Host::SteamUserHandle u,
                                                   Host::SteamPipeHandle p, const char* v) -> void* {
         return c->GetISteamRemoteStorage(u, p, v);
     }},
    {"STEAMSCREENSHOTS_INTERFACE_VERSION002", [](Host::ISteamClient* c, Host::SteamUserHandle u,
                                                 Host::SteamPipeHandle p, const char* v) -> void* {
         return c->GetISteamScreenshots(u, p, v);
     }},
    {"STEAMHTTP_INTERFACE_VERSION002", Other},
    {"STEAMUNIFIEDMESSAGES_INTERFACE_VERSION001", Other},
    {"SteamController003", Other},
    {"STEAMUGC_INTERFACE_VERSION007", [](Host::ISteamClient* c, Host::SteamUserHandle u, Host::SteamPipeHandle p,
                                         const char* v) -> void* { return c->GetISteamUGC(u, p, v); }},
    {"STEAMAPPLIST_INTERFACE_VERSION001", Other},
    {"STEAMMUSIC_INTERFACE_VERSION001", Other},
    {"STEAMMUSICREMOTE_INTERFACE_VERSION001", Other},
    {"STEAMHTMLSURFACE_INTERFACE_VERSION_003", Other},
    {"STEAMINVENTORY_INTERFACE_V001", Other},
    {"STEAMVIDEO_INTERFACE_V001", Other},
};

// The executable's folder: its path up to the last slash or backslash.
std::string ExecutableFolder()
{
    const std::string exe = Platform_GetExecutablePath();
    const size_t slash = exe.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

void WriteAppIdFile(const std::string& path, int32_t appId)
{
    std::FILE* file = File_OpenUtf8(path.c_str(), "wb");
    if (!file) {
        DebugConsole->Output("Failed to open %s\n", path.c_str());
        return;
    }
    std::fprintf(file, "%d", appId);
    std::fclose(file);
}

void FreeLibrary()
{
    CSteamState& s = g_SteamState;
    if (!s.library) return;
    Host::Steam_Host()->FreeLibrary(s.library);
    s.library = nullptr;
}

// Starts the library's API and the sub-links.
bool StartApi()
{
    CSteamState& s = g_SteamState;
    DebugConsole->Output("Steam - SteamAPI_InitSafe\n");
    if (!s.SteamAPI_InitSafe()) {
        DebugConsole->Output("SteamAPI_InitSafe() failed\n");
        s.errorText = "SteamAPI_InitSafe() failed: the Steam client is not running or refused the app";
        return false;
    }
    for (void*& pointer : s.interfaces) pointer = nullptr;
    Steam_GetInterfaces();
    DebugConsole->Output("Steam - SteamClient()->SetWarningMessageHook()\n");
    if (Host::ISteamClient* client = s.SteamClient()) client->SetWarningMessageHook(Steam_WarningHook);
    DebugConsole->Output("Steam - Steam_UserStats_Init()\n");
    Steam_UserStats_Init();
    DebugConsole->Output("Steam - Steam_RemoteStorage_Init()\n");
    Steam_RemoteStorage_Init();
    DebugConsole->Output("Steam - Steam_Screenshots_Init()\n");
    Steam_Screenshots_Init();
    DebugConsole->Output("Steam - Steam_Friends_Init()\n");
    Steam_Friends_Init();
    DebugConsole->Output("Steam - Steam_UGC_Init()\n");
    Steam_UGC_Init();
    s.initialised = true;
    DebugConsole->Output("g_bSteamInitialised being set to true");
    return true;
}

} // namespace steam

void Steam_Init()
{
    CSteamState& s = g_SteamState;
    if (s.initialised || s.startUpFailed) {
        DebugConsole->Output("Steam already initialised\n");
        return;
    }
    // The header field is an int32 whose sign tells whether the id file is written.
    const int32_t appId = int32_t(g_GameHeader.steamAppId);
    if (appId == 0) return;

    const std::string path = steam::ExecutableFolder() + "/steam_appid.txt";
    DebugConsole->Output("steamfile:%s\n", path.c_str());
    s.enabled = true;
    if (appId < 0) {
        DebugConsole->Output("Steam being initialised with appId %d\n", appId == INT32_MIN ? appId : -appId);
    } else {
        steam::WriteAppIdFile(path, appId);
    }

    DebugConsole->Output("Steam_Init\n");
    bool started = LoadSteamLib();
    if (!started) {
        DebugConsole->Output("Failed LoadSteamLib() call: %s\n", s.errorText ? s.errorText : "");
    } else {
        started = steam::StartApi();
        DebugConsole->Output("Steam_Init\n");
    }
    if (started) {
        DebugConsole->Output("LoadSteamLib and _steamInit both ok\n");
        return;
    }
    s.startUpFailed = true;
    if (s.errorText) DebugConsole->Output("SteamInit failed: %s\n", s.errorText);
    else DebugConsole->Output("SteamInit failed with no msg\n");
    steam::FreeLibrary();
}

bool LoadSteamLib()
{
    CSteamState& s = g_SteamState;
    Host::ISteamHost* host = Host::Steam_Host();
    int32_t error = 0;
    s.library = host->LoadLibrary(&error);
    if (!s.library) {
        DebugConsole->Output("ERROR: Failed to load steam_api.dll error %d\n", error);
        s.errorText = "Error loading steam_api.dll";
        return false;
    }
    if (!Steam_LookUpEntryPoints()) {
        s.errorText = "Failed to find steam api functions";
        return false;
    }
    // A library whose entry points this build cannot call is left alone.
    if (const char* why = host->WhyNotDrivable()) {
        s.errorText = why;
        return false;
    }
    return true;
}

bool Steam_LookUpEntryPoints()
{
    CSteamState& s = g_SteamState;
    int32_t count = 0;
    const steam::EntryPoint* entries = steam::EntryPoints(&count);
    for (int32_t i = 0; i < count; i++) {
        int32_t error = 0;
        *entries[i].slot = Host::Steam_Host()->GetProcAddress(s.library, entries[i].name, &error);
        if (*entries[i].slot) continue;
        DebugConsole->Output("ERROR: Failed to find function %s error %d\n", entries[i].name, error);
        s.lookupFailed = true;
    }
    return !s.lookupFailed;
}

bool Steam_GetInterfaces()
{
    CSteamState& s = g_SteamState;
    Host::ISteamClient* client = s.SteamClient();
    if (!client) return false;
    const Host::SteamUserHandle user = s.SteamAPI_GetHSteamUser();
    const Host::SteamPipeHandle pipe = s.SteamAPI_GetHSteamPipe();
    for (int32_t i = 0; i < STEAM_INTERFACE_COUNT; i++) {
        const steam::InterfaceRequest& request = steam::kInterfaces[i];
        s.interfaces[i] = request.get(client, user, pipe, request.version);
        if (!s.interfaces[i]) return false;
    }
    return true;
}

bool Steam_IsInitialised() { return g_SteamState.initialised; }

bool Steam_LoggedOn()
{
    Host::ISteamUser* user = Steam_User();
    return user && user->BLoggedOn();
}

void Steam_Process()
{
    CSteamState& s = g_SteamState;
    if (!s.initialised) return;
    s.SteamAPI_RunCallbacks();
    if (s.statsReady && s.storePending) {
        DebugConsole->Output("StoreStats called\n");
        if (Steam_UserStats()->StoreStats()) s.storePending = false;
    }
}

void Steam_Shutdown()
{
    CSteamState& s = g_SteamState;
    if (!s.initialised) {
        DebugConsole->Output("Not shutting down steam as it is not initialised\n");
        return;
    }
    DebugConsole->Output("Steam_Shutdown1\n");
    Steam_UserStats_Shutdown();
    DebugConsole->Output("Steam_Shutdown2\n");
    Steam_RemoteStorage_Shutdown();
    DebugConsole->Output("Steam_Shutdown3\n");
    Steam_Screenshots_Shutdown();
    DebugConsole->Output("Steam_Shutdown4\n");
    Steam_Friends_Shutdown();
    DebugConsole->Output("Steam_Shutdown5\n");
    Steam_UGC_Shutdown();
    DebugConsole->Output("Steam_Shutdown6\n");
    Steam_FreeRequestHandlers();
    s.SteamAPI_Shutdown();
    DebugConsole->Output("Steam_Shutdown7\n");
    s.initialised = false;
    DebugConsole->Output("Steam_Shutdown8\n");
    steam::FreeLibrary();
    DebugConsole->Output("Steam_Shutdown9\n");
    // Gives the client the time to take the last results before the process goes.
    Host::System_SleepMilliseconds(1000);
}

void Steam_WarningHook(int32_t, const char* text) { DebugConsole->Output("%s", text ? text : ""); }

void Steam_Reset()
{
    Steam_UserStats_Shutdown();
    Steam_RemoteStorage_Shutdown();
    Steam_Screenshots_Shutdown();
    Steam_Friends_Shutdown();
    Steam_UGC_Shutdown();
    Steam_FreeRequestHandlers();
    g_SteamState = CSteamState();
}

uint32_t Steam_AppId()
{
    Host::ISteamUtils* utils = Steam_Utils();
    return utils ? utils->GetAppID() : 0;
}

bool Steam_FindLocalFile(const char* name, std::string* path)
{
    char resolved[1024];
    File_ResolveSavePath(resolved, sizeof resolved, name);
    if (!File_CanOpenForRead(resolved)) File_ResolveBundlePath(resolved, sizeof resolved, name);
    if (!File_CanOpenForRead(resolved)) return false;
    *path = resolved;
    return true;
}

namespace steam {
std::vector<CSteamRequestHandler*> g_requestHandlers;
} // namespace steam

CSteamRequestHandler::CSteamRequestHandler() { steam::g_requestHandlers.push_back(this); }

CSteamRequestHandler::~CSteamRequestHandler() { std::erase(steam::g_requestHandlers, this); }

void Steam_FreeRequestHandlers()
{
    while (!steam::g_requestHandlers.empty()) delete steam::g_requestHandlers.back();
}
