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
using SteamPublishedFileId = uint64_t;
using SteamUGCHandle = uint64_t; // shared content
using SteamUGCQueryHandle = uint64_t;
using SteamUGCUpdateHandle = uint64_t;
using SteamScreenshotHandle = uint32_t;

// The kinds of result a handler takes: the library delivers each result to the handlers
// of its kind (our own numbering).
enum : int32_t {
    STEAM_RESULT_USER_STATS_RECEIVED = 1,
    STEAM_RESULT_USER_STATS_STORED,
    STEAM_RESULT_USER_ACHIEVEMENT_STORED,
    STEAM_RESULT_LEADERBOARD_FIND,
    STEAM_RESULT_LEADERBOARD_SCORES_DOWNLOADED,
    STEAM_RESULT_LEADERBOARD_SCORE_UPLOADED,
    STEAM_RESULT_FILE_SHARE,
    STEAM_RESULT_PUBLISH_FILE,
    STEAM_RESULT_SCREENSHOT_REQUESTED,
    STEAM_RESULT_GAME_OVERLAY_ACTIVATED,
    STEAM_RESULT_PUBLISHED_FILE_SUBSCRIBED,
    STEAM_RESULT_PUBLISHED_FILE_UNSUBSCRIBED,
    STEAM_RESULT_ITEM_INSTALLED,
    STEAM_RESULT_CREATE_ITEM,
    STEAM_RESULT_SUBMIT_ITEM_UPDATE,
    STEAM_RESULT_SUBSCRIBE_ITEM,
    STEAM_RESULT_UNSUBSCRIBE_ITEM,
    STEAM_RESULT_UGC_DETAILS,
    STEAM_RESULT_UGC_QUERY_COMPLETED,
    STEAM_RESULT_UGC_DOWNLOAD,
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

struct RemoteStorageFileShareResult_t {
    static constexpr int32_t kKind = STEAM_RESULT_FILE_SHARE;
    int32_t result; // 1 when shared
    SteamUGCHandle file;
};

struct RemoteStoragePublishFileResult_t {
    static constexpr int32_t kKind = STEAM_RESULT_PUBLISH_FILE;
    int32_t result;
    SteamPublishedFileId publishedFileId;
    bool legalAgreementRequired;
};

struct ScreenshotRequested_t {
    static constexpr int32_t kKind = STEAM_RESULT_SCREENSHOT_REQUESTED;
};

struct GameOverlayActivated_t {
    static constexpr int32_t kKind = STEAM_RESULT_GAME_OVERLAY_ACTIVATED;
    uint8_t active;
};

struct RemoteStoragePublishedFileSubscribed_t {
    static constexpr int32_t kKind = STEAM_RESULT_PUBLISHED_FILE_SUBSCRIBED;
    SteamPublishedFileId publishedFileId;
    uint32_t appId;
};

struct RemoteStoragePublishedFileUnsubscribed_t {
    static constexpr int32_t kKind = STEAM_RESULT_PUBLISHED_FILE_UNSUBSCRIBED;
    SteamPublishedFileId publishedFileId;
    uint32_t appId;
};

struct ItemInstalled_t {
    static constexpr int32_t kKind = STEAM_RESULT_ITEM_INSTALLED;
    uint32_t appId;
    SteamPublishedFileId publishedFileId;
};

struct CreateItemResult_t {
    static constexpr int32_t kKind = STEAM_RESULT_CREATE_ITEM;
    int32_t result;
    SteamPublishedFileId publishedFileId;
    bool legalAgreementRequired;
};

struct SubmitItemUpdateResult_t {
    static constexpr int32_t kKind = STEAM_RESULT_SUBMIT_ITEM_UPDATE;
    int32_t result;
    bool legalAgreementRequired;
};

struct RemoteStorageSubscribePublishedFileResult_t {
    static constexpr int32_t kKind = STEAM_RESULT_SUBSCRIBE_ITEM;
    int32_t result;
    SteamPublishedFileId publishedFileId;
};

struct RemoteStorageUnsubscribePublishedFileResult_t {
    static constexpr int32_t kKind = STEAM_RESULT_UNSUBSCRIBE_ITEM;
    int32_t result;
    SteamPublishedFileId publishedFileId;
};

// A workshop item's details, as a query or a details request gives them.
struct SteamUGCDetails_t {
    SteamPublishedFileId publishedFileId;
    int32_t result;
    int32_t fileType;
    uint32_t creatorAppId;
    uint32_t consumerAppId;
    char title[129];
    char description[8000];
    SteamUserId steamIdOwner;
    uint32_t timeCreated;
    uint32_t timeUpdated;
    uint32_t timeAddedToUserList;
    int32_t visibility;
    bool banned;
    bool acceptedForUse;
    bool tagsTruncated;
    char tags[1025];
    SteamUGCHandle file;
    SteamUGCHandle previewFile;
    char fileName[260];
    int32_t fileSize;
    int32_t previewFileSize;
    char url[256];
    uint32_t votesUp;
    uint32_t votesDown;
    float score;
    uint32_t numChildren;
};

struct SteamUGCRequestUGCDetailsResult_t {
    static constexpr int32_t kKind = STEAM_RESULT_UGC_DETAILS;
    SteamUGCDetails_t details;
    bool cachedData;
};

struct SteamUGCQueryCompleted_t {
    static constexpr int32_t kKind = STEAM_RESULT_UGC_QUERY_COMPLETED;
    SteamUGCQueryHandle handle;
    int32_t result;
    uint32_t numResults;
    uint32_t totalMatchingResults;
    bool cachedData;
};

struct RemoteStorageDownloadUGCResult_t {
    static constexpr int32_t kKind = STEAM_RESULT_UGC_DOWNLOAD;
    int32_t result;
    SteamUGCHandle file;
    uint32_t appId;
    int32_t sizeInBytes;
    char fileName[260];
    SteamUserId steamIdOwner;
};

struct SteamParamStringArray_t {
    const char** strings;
    int32_t count;
};

// Workshop item state bits (GetItemState).
enum : uint32_t {
    STEAM_ITEM_LEGACY = 2,
    STEAM_ITEM_INSTALLED = 4,
    STEAM_ITEM_NEEDS_UPDATE = 8,
    STEAM_ITEM_DOWNLOADING = 16,
    STEAM_ITEM_DOWNLOAD_PENDING = 32,
};

// Remote files go to every platform.
constexpr uint32_t STEAM_PLATFORMS_ALL = 0xFFFFFFFFu;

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
    virtual void ActivateGameOverlay(const char* dialog) = 0;
    virtual void ActivateGameOverlayToUser(const char* dialog, SteamUserId user) = 0;
    virtual void ActivateGameOverlayToWebPage(const char* url) = 0;
    virtual void ActivateGameOverlayToStore(uint32_t appId, int32_t flag) = 0;

protected:
    ~ISteamFriends() = default;
};

class ISteamUtils {
public:
    virtual uint32_t GetAppID() = 0;
    virtual bool IsOverlayEnabled() = 0;

protected:
    ~ISteamUtils() = default;
};

class ISteamRemoteStorage {
public:
    virtual bool FileWrite(const char* name, const void* data, int32_t size) = 0;
    // The bytes read, at most `size`.
    virtual int32_t FileRead(const char* name, void* data, int32_t size) = 0;
    virtual bool FileForget(const char* name) = 0;
    virtual bool FileDelete(const char* name) = 0;
    // RemoteStorageFileShareResult_t follows.
    virtual SteamApiCall FileShare(const char* name) = 0;
    virtual bool SetSyncPlatforms(const char* name, uint32_t platforms) = 0;
    virtual bool FileExists(const char* name) = 0;
    virtual bool FilePersisted(const char* name) = 0;
    virtual int32_t GetFileSize(const char* name) = 0;
    virtual bool GetQuota(uint64_t* total, uint64_t* available) = 0;
    virtual bool IsCloudEnabledForAccount() = 0;
    virtual bool IsCloudEnabledForApp() = 0;
    // RemoteStoragePublishFileResult_t follows.
    virtual SteamApiCall PublishWorkshopFile(const char* file, const char* preview, uint32_t appId, const char* title,
                                             const char* description, int32_t visibility,
                                             const SteamParamStringArray_t* tags, int32_t fileType) = 0;
    // RemoteStorageDownloadUGCResult_t follows.
    virtual SteamApiCall UGCDownloadToLocation(SteamUGCHandle content, const char* location, uint32_t priority) = 0;

protected:
    ~ISteamRemoteStorage() = default;
};

class ISteamScreenshots {
public:
    virtual SteamScreenshotHandle AddScreenshotToLibrary(const char* file, const char* thumbnail, int32_t width,
                                                         int32_t height) = 0;
    // While hooked, the screenshot key asks the game (ScreenshotRequested_t) instead.
    virtual void HookScreenshots(bool hook) = 0;

protected:
    ~ISteamScreenshots() = default;
};

class ISteamUGC {
public:
    virtual SteamUGCQueryHandle CreateQueryUserUGCRequest(uint32_t accountId, int32_t listType, int32_t matchingType,
                                                          int32_t sortOrder, uint32_t creatorAppId,
                                                          uint32_t consumerAppId, uint32_t page) = 0;
    virtual SteamUGCQueryHandle CreateQueryAllUGCRequest(int32_t queryType, int32_t matchingType,
                                                         uint32_t creatorAppId, uint32_t consumerAppId,
                                                         uint32_t page) = 0;
    // SteamUGCQueryCompleted_t follows.
    virtual SteamApiCall SendQueryUGCRequest(SteamUGCQueryHandle query) = 0;
    virtual bool GetQueryUGCResult(SteamUGCQueryHandle query, uint32_t index, SteamUGCDetails_t* details) = 0;
    virtual bool ReleaseQueryUGCRequest(SteamUGCQueryHandle query) = 0;
    virtual bool AddRequiredTag(SteamUGCQueryHandle query, const char* tag) = 0;
    virtual bool AddExcludedTag(SteamUGCQueryHandle query, const char* tag) = 0;
    virtual bool SetReturnLongDescription(SteamUGCQueryHandle query, bool on) = 0;
    virtual bool SetReturnTotalOnly(SteamUGCQueryHandle query, bool on) = 0;
    virtual bool SetAllowCachedResponse(SteamUGCQueryHandle query, uint32_t maxAgeSeconds) = 0;
    virtual bool SetCloudFileNameFilter(SteamUGCQueryHandle query, const char* name) = 0;
    virtual bool SetMatchAnyTag(SteamUGCQueryHandle query, bool on) = 0;
    virtual bool SetSearchText(SteamUGCQueryHandle query, const char* text) = 0;
    virtual bool SetRankedByTrendDays(SteamUGCQueryHandle query, uint32_t days) = 0;
    // SteamUGCRequestUGCDetailsResult_t follows.
    virtual SteamApiCall RequestUGCDetails(SteamPublishedFileId item, uint32_t maxAgeSeconds) = 0;
    // CreateItemResult_t follows.
    virtual SteamApiCall CreateItem(uint32_t consumerAppId, int32_t fileType) = 0;
    virtual SteamUGCUpdateHandle StartItemUpdate(uint32_t consumerAppId, SteamPublishedFileId item) = 0;
    virtual bool SetItemTitle(SteamUGCUpdateHandle update, const char* title) = 0;
    virtual bool SetItemDescription(SteamUGCUpdateHandle update, const char* description) = 0;
    virtual bool SetItemVisibility(SteamUGCUpdateHandle update, int32_t visibility) = 0;
    virtual bool SetItemTags(SteamUGCUpdateHandle update, const SteamParamStringArray_t* tags) = 0;
    virtual bool SetItemContent(SteamUGCUpdateHandle update, const char* folder) = 0;
    virtual bool SetItemPreview(SteamUGCUpdateHandle update, const char* file) = 0;
    // SubmitItemUpdateResult_t follows.
    virtual SteamApiCall SubmitItemUpdate(SteamUGCUpdateHandle update, const char* changeNote) = 0;
    // 0 invalid, 1 preparing config, 2 preparing content, 3 uploading content, 4 uploading
    // the preview, 5 committing.
    virtual int32_t GetItemUpdateProgress(SteamUGCUpdateHandle update, uint64_t* processed, uint64_t* total) = 0;
    // RemoteStorageSubscribePublishedFileResult_t and its unsubscribe sibling follow.
    virtual SteamApiCall SubscribeItem(SteamPublishedFileId item) = 0;
    virtual SteamApiCall UnsubscribeItem(SteamPublishedFileId item) = 0;
    virtual uint32_t GetNumSubscribedItems() = 0;
    // Fills at most `max` ids; the number filled.
    virtual uint32_t GetSubscribedItems(SteamPublishedFileId* items, uint32_t max) = 0;
    virtual uint32_t GetItemState(SteamPublishedFileId item) = 0;
    // The folder (a legacy item's file) as a zero-ended text of at most `folderSize` bytes.
    virtual bool GetItemInstallInfo(SteamPublishedFileId item, uint64_t* sizeOnDisk, char* folder,
                                    uint32_t folderSize, uint32_t* timeStamp) = 0;
    virtual bool GetItemDownloadInfo(SteamPublishedFileId item, uint64_t* downloaded, uint64_t* total) = 0;

protected:
    ~ISteamUGC() = default;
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
    virtual ISteamRemoteStorage* GetISteamRemoteStorage(SteamUserHandle user, SteamPipeHandle pipe,
                                                        const char* version) = 0;
    virtual ISteamScreenshots* GetISteamScreenshots(SteamUserHandle user, SteamPipeHandle pipe,
                                                    const char* version) = 0;
    virtual ISteamUGC* GetISteamUGC(SteamUserHandle user, SteamPipeHandle pipe, const char* version) = 0;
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
void Steam_SetBackEnd(ISteamHost* host);

} // namespace Host
