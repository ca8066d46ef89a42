// Fake Steam back end: a Steam client that a test scripts and reads. The library can be
// missing or lack entry points, its start can fail and interfaces can be missing; the
// user is logged on or not, with a persona name and an app id; stats, achievements and
// leaderboards (boards that exist or not, entries with names, scores, ranks and details),
// the cloud files with their shares and the workshop publish, screenshots, the overlay and
// the workshop items, queries, updates and downloads answer from what the test put in, and
// IO failures and calls that never answer can be asked for. Every result is
// delivered inside RunCallbacks, as the real library does: results of calls made during
// one pump wait for the next. What the link called is kept, in order.
#pragma once

#include "Host/Steam/Steam.h"

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Host {

class FakeSteam final : public ISteamHost,
                        public ISteamClient,
                        public ISteamUser,
                        public ISteamFriends,
                        public ISteamUtils,
                        public ISteamApps,
                        public ISteamUserStats,
                        public ISteamRemoteStorage,
                        public ISteamScreenshots,
                        public ISteamUGC {
public:
    // The entry points reach the newest fake; the one before it again once it goes.
    FakeSteam();
    ~FakeSteam() override;

    // ---- the library ----
    bool libraryPresent = true;
    int32_t loadError = 126;
    std::set<std::string> missingEntryPoints;
    bool initSucceeds = true;
    bool clientPresent = true;
    std::set<std::string> missingInterfaces; // by version text
    const char* whyNotDrivable = nullptr;

    // ---- the user ----
    bool loggedOn = true;
    uint32_t appId = 480;
    SteamUserId userId = 0x0110000100000042ull;
    std::string personaName = "Player";
    std::map<SteamUserId, std::string> names; // the other users' persona names
    std::set<SteamUserId> unknownUsers;       // RequestUserInformation has to fetch these
    std::set<SteamUserId> friends;            // the user's friends, for the friends download
    std::string language = "english";
    std::string languages = "english,french";

    // ---- stats and achievements ----
    int32_t statsResult = 1;        // of UserStatsReceived_t
    SteamGameId statsGameId = 0;    // 0: the app's own
    bool statsCallsSucceed = true;  // the answer of the set, get and reset calls
    bool storeSucceeds = true;      // the answer of StoreStats
    std::map<std::string, bool> achievements;
    std::map<std::string, int32_t> intStats;
    std::map<std::string, float> floatStats;

    // ---- leaderboards ----
    struct Entry {
        SteamUserId user;
        int32_t rank;
        int32_t score;
        std::vector<int32_t> details;
    };
    struct Board {
        std::string name;
        std::vector<Entry> entries; // in rank order
    };
    std::vector<Board> boards; // a board's handle is its place plus one
    // The next finds, downloads or uploads answer with an IO failure.
    int32_t findIoFailures = 0;
    int32_t downloadIoFailures = 0;
    int32_t uploadIoFailures = 0;
    Board& AddBoard(const std::string& name, std::vector<Entry> entries = {});
    // Entries for ranks 1 to `count`, each user named "user<rank>" with the score
    // 1000 - rank.
    Board& AddRankedBoard(const std::string& name, int32_t count);

    // ---- the cloud ----
    bool cloudForAccount = true;
    bool cloudForApp = true;
    uint64_t quotaTotal = 1000000;
    uint64_t quotaAvailable = 999000;
    std::map<std::string, std::string> remoteFiles;
    std::map<std::string, int32_t> shareResults; // a file's share result; 1 when not given
    std::set<std::string> shareIoFailures;       // the shares of these files fail on their way
    int32_t publishResult = 1;

    // ---- screenshots and the overlay ----
    bool screenshotsHooked = false;
    bool overlayEnabled = true;
    // The screenshot key, pressed while the game answers it.
    void PressScreenshotKey() { Post(ScreenshotRequested_t{}); }

    // ---- the workshop ----
    struct Item {
        uint32_t state = STEAM_ITEM_INSTALLED;
        std::string folder; // a legacy item's file
        uint64_t sizeOnDisk = 0;
        bool downloadInfo = false;
        uint64_t downloaded = 0;
        uint64_t total = 0;
    };
    std::map<SteamPublishedFileId, Item> items;
    std::vector<SteamPublishedFileId> subscribed;
    std::vector<SteamUGCDetails_t> queryResults; // what every query finds
    uint32_t totalMatching = 0;
    int32_t queryResult = 1;
    SteamPublishedFileId createdItem = 5001;
    int32_t updateStatus = 3;
    uint64_t updateProcessed = 10;
    uint64_t updateTotal = 40;
    std::string downloadedName = "level.dat"; // the file name a download's result gives
    // The next this many workshop requests fail on their way, or answer with a call of 0.
    int32_t requestIoFailures = 0;
    int32_t zeroCalls = 0;
    // Details with every field set from the id.
    static SteamUGCDetails_t Details(SteamPublishedFileId item, const char* title);

    // ---- what the link did ----
    // One line per call, in order, such as "FindLeaderboard FASTEST TIME" or
    // "DownloadLeaderboardEntries FASTEST TIME 0 1 8".
    std::vector<std::string> calls;
    int32_t Calls(const std::string& prefix) const;
    std::vector<std::string> CallsOf(const std::string& prefix) const;
    SteamWarningHook warningHook = nullptr;
    bool running = false;       // started and not shut down
    bool loaded = false;        // the library is loaded
    int32_t pumps = 0;          // RunCallbacks calls
    // Callbacks and call results registered now.
    int32_t Handlers() const { return int32_t(callbacks_.size() + callResults_.size()); }

    // A result for every callback of its kind, delivered by the next RunCallbacks.
    template <class T>
    void Post(const T& result)
    {
        Queue(T::kKind, 0, false, &result, sizeof result);
    }

    // ---- ISteamHost ----
    const char* Name() const override { return "fake"; }
    void* LoadLibrary(int32_t* error) override;
    void* GetProcAddress(void* library, const char* name, int32_t* error) override;
    void FreeLibrary(void* library) override;
    const char* WhyNotDrivable() const override { return whyNotDrivable; }

    // ---- the entry points' work ----
    bool InitSafe();
    ISteamClient* Client() { return clientPresent ? this : nullptr; }
    void RunCallbacks();
    void Shutdown();
    void RegisterCallback(CCallbackBase* handler, int32_t kind);
    void UnregisterCallback(CCallbackBase* handler);
    void RegisterCallResult(CCallbackBase* handler, SteamApiCall call);
    void UnregisterCallResult(CCallbackBase* handler, SteamApiCall call);

    // ---- ISteamClient ----
    ISteamUser* GetISteamUser(SteamUserHandle, SteamPipeHandle, const char* version) override;
    ISteamFriends* GetISteamFriends(SteamUserHandle, SteamPipeHandle, const char* version) override;
    ISteamUtils* GetISteamUtils(SteamPipeHandle, const char* version) override;
    ISteamUserStats* GetISteamUserStats(SteamUserHandle, SteamPipeHandle, const char* version) override;
    ISteamApps* GetISteamApps(SteamUserHandle, SteamPipeHandle, const char* version) override;
    ISteamRemoteStorage* GetISteamRemoteStorage(SteamUserHandle, SteamPipeHandle, const char* version) override;
    ISteamScreenshots* GetISteamScreenshots(SteamUserHandle, SteamPipeHandle, const char* version) override;
    ISteamUGC* GetISteamUGC(SteamUserHandle, SteamPipeHandle, const char* version) override;
    void* GetISteamInterface(SteamUserHandle, SteamPipeHandle, const char* version) override;
    void SetWarningMessageHook(SteamWarningHook hook) override { warningHook = hook; }

    // ---- ISteamUser, ISteamFriends, ISteamUtils, ISteamApps ----
    bool BLoggedOn() override { return loggedOn; }
    SteamUserId GetSteamID() override { return userId; }
    const char* GetPersonaName() override { return personaName.c_str(); }
    const char* GetFriendPersonaName(SteamUserId user) override;
    bool RequestUserInformation(SteamUserId user, bool nameOnly) override;
    uint32_t GetAppID() override { return appId; }
    const char* GetCurrentGameLanguage() override { return language.c_str(); }
    const char* GetAvailableGameLanguages() override { return languages.c_str(); }
    void ActivateGameOverlay(const char* dialog) override;
    void ActivateGameOverlayToUser(const char* dialog, SteamUserId user) override;
    void ActivateGameOverlayToWebPage(const char* url) override;
    void ActivateGameOverlayToStore(uint32_t app, int32_t flag) override;
    bool IsOverlayEnabled() override { return overlayEnabled; }

    // ---- ISteamUserStats ----
    bool RequestCurrentStats() override;
    bool SetAchievement(const char* name) override;
    bool GetAchievement(const char* name, bool* achieved) override;
    bool ClearAchievement(const char* name) override;
    bool SetStat(const char* name, int32_t value) override;
    bool SetStat(const char* name, float value) override;
    bool GetStat(const char* name, int32_t* value) override;
    bool GetStat(const char* name, float* value) override;
    bool UpdateAvgRateStat(const char* name, float count, double duration) override;
    bool ResetAllStats(bool achievementsToo) override;
    bool StoreStats() override;
    SteamApiCall FindLeaderboard(const char* name) override;
    SteamApiCall FindOrCreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType) override;
    const char* GetLeaderboardName(SteamLeaderboard board) override;
    SteamApiCall DownloadLeaderboardEntries(SteamLeaderboard board, int32_t kind, int32_t start, int32_t end) override;
    bool GetDownloadedLeaderboardEntry(SteamLeaderboardEntries entries, int32_t index, LeaderboardEntry_t* entry,
                                       int32_t* details, int32_t maxDetails) override;
    SteamApiCall UploadLeaderboardScore(SteamLeaderboard board, int32_t method, int32_t score, const int32_t* details,
                                        int32_t detailCount) override;

    // ---- ISteamRemoteStorage ----
    bool FileWrite(const char* name, const void* data, int32_t size) override;
    int32_t FileRead(const char* name, void* data, int32_t size) override;
    bool FileForget(const char* name) override;
    bool FileDelete(const char* name) override;
    SteamApiCall FileShare(const char* name) override;
    bool SetSyncPlatforms(const char* name, uint32_t platforms) override;
    bool FileExists(const char* name) override;
    bool FilePersisted(const char* name) override { return FileExists(name); }
    int32_t GetFileSize(const char* name) override;
    bool GetQuota(uint64_t* total, uint64_t* available) override;
    bool IsCloudEnabledForAccount() override { return cloudForAccount; }
    bool IsCloudEnabledForApp() override { return cloudForApp; }
    SteamApiCall PublishWorkshopFile(const char* file, const char* preview, uint32_t app, const char* title,
                                     const char* description, int32_t visibility, const SteamParamStringArray_t* tags,
                                     int32_t fileType) override;
    SteamApiCall UGCDownloadToLocation(SteamUGCHandle content, const char* location, uint32_t priority) override;

    // ---- ISteamScreenshots ----
    SteamScreenshotHandle AddScreenshotToLibrary(const char* file, const char* thumbnail, int32_t width,
                                                 int32_t height) override;
    void HookScreenshots(bool hook) override { screenshotsHooked = hook; }

    // ---- ISteamUGC ----
    SteamUGCQueryHandle CreateQueryUserUGCRequest(uint32_t account, int32_t listType, int32_t matchingType,
                                                  int32_t sortOrder, uint32_t creatorApp, uint32_t consumerApp,
                                                  uint32_t page) override;
    SteamUGCQueryHandle CreateQueryAllUGCRequest(int32_t queryType, int32_t matchingType, uint32_t creatorApp,
                                                 uint32_t consumerApp, uint32_t page) override;
    SteamApiCall SendQueryUGCRequest(SteamUGCQueryHandle query) override;
    bool GetQueryUGCResult(SteamUGCQueryHandle query, uint32_t index, SteamUGCDetails_t* details) override;
    bool ReleaseQueryUGCRequest(SteamUGCQueryHandle query) override;
    bool AddRequiredTag(SteamUGCQueryHandle query, const char* tag) override;
    bool AddExcludedTag(SteamUGCQueryHandle query, const char* tag) override;
    bool SetReturnLongDescription(SteamUGCQueryHandle query, bool on) override;
    bool SetReturnTotalOnly(SteamUGCQueryHandle query, bool on) override;
    bool SetAllowCachedResponse(SteamUGCQueryHandle query, uint32_t maxAgeSeconds) override;
    bool SetCloudFileNameFilter(SteamUGCQueryHandle query, const char* name) override;
    bool SetMatchAnyTag(SteamUGCQueryHandle query, bool on) override;
    bool SetSearchText(SteamUGCQueryHandle query, const char* text) override;
    bool SetRankedByTrendDays(SteamUGCQueryHandle query, uint32_t days) override;
    SteamApiCall RequestUGCDetails(SteamPublishedFileId item, uint32_t maxAgeSeconds) override;
    SteamApiCall CreateItem(uint32_t consumerApp, int32_t fileType) override;
    SteamUGCUpdateHandle StartItemUpdate(uint32_t consumerApp, SteamPublishedFileId item) override;
    bool SetItemTitle(SteamUGCUpdateHandle update, const char* title) override;
    bool SetItemDescription(SteamUGCUpdateHandle update, const char* description) override;
    bool SetItemVisibility(SteamUGCUpdateHandle update, int32_t visibility) override;
    bool SetItemTags(SteamUGCUpdateHandle update, const SteamParamStringArray_t* tags) override;
    bool SetItemContent(SteamUGCUpdateHandle update, const char* folder) override;
    bool SetItemPreview(SteamUGCUpdateHandle update, const char* file) override;
    SteamApiCall SubmitItemUpdate(SteamUGCUpdateHandle update, const char* changeNote) override;
    int32_t GetItemUpdateProgress(SteamUGCUpdateHandle update, uint64_t* processed, uint64_t* total) override;
    SteamApiCall SubscribeItem(SteamPublishedFileId item) override;
    SteamApiCall UnsubscribeItem(SteamPublishedFileId item) override;
    uint32_t GetNumSubscribedItems() override { return uint32_t(subscribed.size()); }
    uint32_t GetSubscribedItems(SteamPublishedFileId* ids, uint32_t max) override;
    uint32_t GetItemState(SteamPublishedFileId item) override;
    bool GetItemInstallInfo(SteamPublishedFileId item, uint64_t* sizeOnDisk, char* folder, uint32_t folderSize,
                            uint32_t* timeStamp) override;
    bool GetItemDownloadInfo(SteamPublishedFileId item, uint64_t* downloaded, uint64_t* total) override;

private:
    struct Pending {
        int32_t kind;
        SteamApiCall call; // 0 for a callback's result
        bool ioFailure;
        std::vector<uint64_t> bytes;
    };
    struct Registration {
        CCallbackBase* handler;
        int32_t kind;
        SteamApiCall call;
    };

    SteamApiCall Queue(int32_t kind, SteamApiCall call, bool ioFailure, const void* result, size_t size);
    SteamApiCall NextCall() { return nextCall_++; }
    SteamGameId GameId() const { return statsGameId ? statsGameId : SteamGameId(appId); }
    Board* BoardOf(SteamLeaderboard board);
    SteamApiCall AnswerFind(const std::string& name, bool create);
    static bool TakeFailure(int32_t* failures);
    // A workshop request's result, unless it is to answer with a call of 0.
    template <class T>
    SteamApiCall Answer(const T& result)
    {
        if (TakeFailure(&zeroCalls)) return 0;
        return Queue(T::kKind, NextCall(), TakeFailure(&requestIoFailures), &result, sizeof result);
    }
    // A setter of a query or update: its line, and true.
    bool Set(const std::string& line)
    {
        calls.push_back(line);
        return true;
    }

    std::vector<Pending> pending_;
    std::vector<Registration> callbacks_;
    std::vector<Registration> callResults_;
    std::map<SteamLeaderboardEntries, std::vector<Entry>> downloads_;
    SteamApiCall nextCall_ = 1001;
    SteamLeaderboardEntries nextEntries_ = 1;
    uint64_t nextHandle_ = 9001; // queries and updates
    SteamScreenshotHandle nextScreenshot_ = 1;
    std::set<SteamUGCQueryHandle> queries_;
    char otherInterface_ = 0;
    FakeSteam* previous_;
};

} // namespace Host
