// Host Steam: the Steam client library as the Steam link drives it. The library is
// loaded by name and its ten flat entry points are looked up by name; the client
// interface hands out the other interfaces by version text; the link's handlers
// (callbacks, which take every result of a kind, and call results, which take the result
// of one call) are registered with the library and run inside its callback pump.
// Back ends: Dynamic (the library beside the executable, loaded only when it is there;
// these declarations are our own, so its interfaces are not driven) and Fake (a
// scriptable Steam for tests, Fake/FakeSteam.h).
#pragma once

#include <cstdint>

namespace Host {

using SteamUserHandle = int32_t;
using SteamPipeHandle = int32_t;
// The handle of a call whose result comes later; 0: no result comes.
using SteamApiCall = uint64_t;
using SteamLeaderboard = uint64_t;
using SteamLeaderboardEntries = uint64_t;
using SteamUserId = uint64_t;
// The own app id in its low 32 bits, 0 in its high 32 bits.
using SteamGameId = uint64_t;

// The kinds of result a handler takes: the library delivers each result to the handlers
// of its kind (our own numbering).
enum : int32_t {
    STEAM_RESULT_USER_STATS_RECEIVED = 1,
    STEAM_RESULT_USER_STATS_STORED,
    STEAM_RESULT_USER_ACHIEVEMENT_STORED,
    STEAM_RESULT_LEADERBOARD_FIND,
    STEAM_RESULT_LEADERBOARD_SCORES_DOWNLOADED,
    STEAM_RESULT_LEADERBOARD_SCORE_UPLOADED,
};

// ---- results ----

struct UserStatsReceived_t {
    static constexpr int32_t kKind = STEAM_RESULT_USER_STATS_RECEIVED;
    SteamGameId gameId;
    int32_t result; // 1 when the stats arrived
};

struct UserStatsStored_t {
    static constexpr int32_t kKind = STEAM_RESULT_USER_STATS_STORED;
    SteamGameId gameId;
    int32_t result; // 1 stored, 8 some failed to validate
};

struct UserAchievementStored_t {
    static constexpr int32_t kKind = STEAM_RESULT_USER_ACHIEVEMENT_STORED;
    SteamGameId gameId;
    int32_t result;
};

struct LeaderboardFindResult_t {
    static constexpr int32_t kKind = STEAM_RESULT_LEADERBOARD_FIND;
    SteamLeaderboard board;
    uint8_t found;
};

struct LeaderboardScoresDownloaded_t {
    static constexpr int32_t kKind = STEAM_RESULT_LEADERBOARD_SCORES_DOWNLOADED;
    SteamLeaderboard board;
    SteamLeaderboardEntries entries;
    int32_t count;
};

struct LeaderboardScoreUploaded_t {
    static constexpr int32_t kKind = STEAM_RESULT_LEADERBOARD_SCORE_UPLOADED;
    uint8_t success;
    SteamLeaderboard board;
    int32_t score;
    uint8_t changed;
};

// One downloaded entry, as GetDownloadedLeaderboardEntry fills it.
struct LeaderboardEntry_t {
    SteamUserId userId;
    int32_t globalRank;
    int32_t score;
    int32_t detailCount; // the entry's own count, which may exceed what was copied
    uint64_t content;
};

// Download kinds and upload methods.
enum : int32_t { STEAM_DOWNLOAD_GLOBAL = 0, STEAM_DOWNLOAD_AROUND_USER = 1, STEAM_DOWNLOAD_FRIENDS = 2 };
enum : int32_t { STEAM_UPLOAD_KEEP_BEST = 1, STEAM_UPLOAD_FORCE_UPDATE = 2 };

// ---- handlers ----

// What the library calls: a call result with its call's result, whether the call failed
// on its way (an IO failure) and the call's handle; a callback with the result alone.
class CCallbackBase {
public:
    CCallbackBase(const CCallbackBase&) = delete;
    CCallbackBase& operator=(const CCallbackBase&) = delete;

    virtual void Run(void* result, bool ioFailure, SteamApiCall call) = 0;
    virtual void Run(void* result) = 0;
    virtual int32_t GetResultSize() = 0;

    int32_t Kind() const { return m_kind; }

protected:
    explicit CCallbackBase(int32_t kind) : m_kind(kind) {}
    ~CCallbackBase() = default;

private:
    int32_t m_kind;
};

// ---- interfaces ----

class ISteamUser {
public:
    virtual bool BLoggedOn() = 0;
    virtual SteamUserId GetSteamID() = 0;

protected:
    ~ISteamUser() = default;
};

class ISteamFriends {
public:
    virtual const char* GetPersonaName() = 0;
    virtual const char* GetFriendPersonaName(SteamUserId user) = 0;
    // True when the library has to fetch what was asked for; false when it knows it.
    virtual bool RequestUserInformation(SteamUserId user, bool nameOnly) = 0;

protected:
    ~ISteamFriends() = default;
};

class ISteamUtils {
public:
    virtual uint32_t GetAppID() = 0;

protected:
    ~ISteamUtils() = default;
};

class ISteamApps {
public:
    virtual const char* GetCurrentGameLanguage() = 0;
    virtual const char* GetAvailableGameLanguages() = 0;

protected:
    ~ISteamApps() = default;
};

class ISteamUserStats {
public:
    // Asks for the user's stats and achievements; UserStatsReceived_t follows.
    virtual bool RequestCurrentStats() = 0;
    virtual bool SetAchievement(const char* name) = 0;
    virtual bool GetAchievement(const char* name, bool* achieved) = 0;
    virtual bool ClearAchievement(const char* name) = 0;
    virtual bool SetStat(const char* name, int32_t value) = 0;
    virtual bool SetStat(const char* name, float value) = 0;
    virtual bool GetStat(const char* name, int32_t* value) = 0;
    virtual bool GetStat(const char* name, float* value) = 0;
    virtual bool UpdateAvgRateStat(const char* name, float count, double duration) = 0;
    virtual bool ResetAllStats(bool achievementsToo) = 0;
    // UserStatsStored_t follows a true answer.
    virtual bool StoreStats() = 0;

    // LeaderboardFindResult_t follows each.
    virtual SteamApiCall FindLeaderboard(const char* name) = 0;
    virtual SteamApiCall FindOrCreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType) = 0;
    virtual const char* GetLeaderboardName(SteamLeaderboard board) = 0;
    // LeaderboardScoresDownloaded_t follows; `kind` is a STEAM_DOWNLOAD_ value.
    virtual SteamApiCall DownloadLeaderboardEntries(SteamLeaderboard board, int32_t kind, int32_t start,
                                                    int32_t end) = 0;
    // Copies at most `maxDetails` of the entry's details.
    virtual bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries entries, int32_t index,
                                               LeaderboardEntry_t* entry, int32_t* details, int32_t maxDetails) = 0;
    // LeaderboardScoreUploaded_t follows; `method` is a STEAM_UPLOAD_ value.
    virtual SteamApiCall UploadLeaderboardScore(SteamLeaderboard board, int32_t method, int32_t score,
                                                const int32_t* details, int32_t detailCount) = 0;

protected:
    ~ISteamUserStats() = default;
};

// The warning-message hook: a severity and the text.
using SteamWarningHook = void (*)(int32_t severity, const char* text);

class ISteamClient {
public:
    virtual ISteamUser* GetISteamUser(SteamUserHandle user, SteamPipeHandle pipe, const char* version) = 0;
    virtual ISteamFriends* GetISteamFriends(SteamUserHandle user, SteamPipeHandle pipe, const char* version) = 0;
    virtual ISteamUtils* GetISteamUtils(SteamPipeHandle pipe, const char* version) = 0;
    virtual ISteamUserStats* GetISteamUserStats(SteamUserHandle user, SteamPipeHandle pipe, const char* version) = 0;
    virtual ISteamApps* GetISteamApps(SteamUserHandle user, SteamPipeHandle pipe, const char* version) = 0;
    // Every other interface, which the link keeps but does not drive.
    virtual void* GetISteamInterface(SteamUserHandle user, SteamPipeHandle pipe, const char* version) = 0;
    virtual void SetWarningMessageHook(SteamWarningHook hook) = 0;

protected:
    ~ISteamClient() = default;
};

// ---- the flat entry points, by the names the link looks them up by ----

using SteamAPI_InitSafe_t = bool (*)();
using SteamClient_t = ISteamClient* (*)();
using SteamAPI_RunCallbacks_t = void (*)();
using SteamAPI_Shutdown_t = void (*)();
using SteamAPI_GetHSteamUser_t = SteamUserHandle (*)();
using SteamAPI_GetHSteamPipe_t = SteamPipeHandle (*)();
// A callback is registered for the kind of result it takes.
using SteamAPI_RegisterCallback_t = void (*)(CCallbackBase* handler, int32_t kind);
using SteamAPI_UnregisterCallback_t = void (*)(CCallbackBase* handler);
// A call result takes the one result of its call, and is unregistered once it has it.
using SteamAPI_RegisterCallResult_t = void (*)(CCallbackBase* handler, SteamApiCall call);
using SteamAPI_UnregisterCallResult_t = void (*)(CCallbackBase* handler, SteamApiCall call);

// ---- the back end ----

class ISteamHost {
public:
    virtual ~ISteamHost() = default;
    ISteamHost(const ISteamHost&) = delete;
    ISteamHost& operator=(const ISteamHost&) = delete;

    virtual const char* Name() const = 0;
    // Loads the library; null, with the system's error code, when it cannot.
    virtual void* LoadLibrary(int32_t* error) = 0;
    // An entry point by name; null, with the system's error code, when it is missing.
    virtual void* GetProcAddress(void* library, const char* name, int32_t* error) = 0;
    virtual void FreeLibrary(void* library) = 0;
    // Why the loaded library's entry points and interfaces cannot be called through these
    // declarations, or null when they can.
    virtual const char* WhyNotDrivable() const = 0;

protected:
    ISteamHost() = default;
};

// The Steam back end of this process: Dynamic, chosen on the first call.
ISteamHost* Steam_Host();
// Test seam: Steam_Host answers this back end instead (null restores the chosen one).
// The caller keeps it alive while it is installed.
void Steam_SetHost(ISteamHost* host);

} // namespace Host
