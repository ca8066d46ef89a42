// Statistics, achievements and leaderboards through the Steam link.
#include "Files/Steam/steam_userstats.h"

#include "Files/Base/Base64.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Debug/Console.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Steam/SteamCallbacks.h"
#include "Files/Support/DataStructures.h"
#include "Platform/Mutex.h"

#include <algorithm>
#include <cstring>
#include <string>

// ---- the stats callbacks ----

class UserStatCallbacks {
public:
    // Each member ties one Steam result type to one method of this object, so results are handled
    // from Steam_UserStats_Init until Steam_UserStats_Shutdown deletes it.
    UserStatCallbacks()
        : m_stored(this, &UserStatCallbacks::OnStatsStored),
          m_achievementStored(this, &UserStatCallbacks::OnAchievementStored),
          m_received(this, &UserStatCallbacks::OnStatsReceived)
    {
    }

private:
    // Results of other games the client runs are not ours.
    static bool OwnGame(Host::SteamGameId game)
    {
        Host::ISteamUtils* utils = Steam_Utils();
        // The low half of a game id must be our app id and the high half must be 0. With app id
        // 1000, game id 1000 passes, while (5 << 32) + 1000 has the same low half and is still
        // refused. Without the utils interface no result counts as ours.
        return utils && uint32_t(game) == utils->GetAppID() && (game >> 32) == 0;
    }
    void OnStatsStored(Host::UserStatsStored_t* result)
    {
        if (!OwnGame(result->gameId)) return;
        if (result->result == 1) DebugConsole->Output("StoreStats - success\n");
        else if (result->result == 8) DebugConsole->Output("StoreStats - some failed to validate\n");
        else DebugConsole->Output("Error storing stats\n");
    }
    void OnAchievementStored(Host::UserAchievementStored_t* result)
    {
        if (OwnGame(result->gameId)) DebugConsole->Output("achievement store SUCCESS\n");
    }
    void OnStatsReceived(Host::UserStatsReceived_t* result)
    {
        if (!OwnGame(result->gameId)) return;
        if (result->result == 1) {
            DebugConsole->Output("Received stats and achievements from Steam\n");
            // This opens the gate for the achievement and statistic functions, which until then
            // answer false or 0 without calling Steam. A failed request leaves the flag as it was.
            g_SteamState.statsReady = true;
        } else {
            DebugConsole->Output("RequestStats - failed: %d\n", result->result);
        }
    }

    CCallback<UserStatCallbacks, Host::UserStatsStored_t> m_stored;
    CCallback<UserStatCallbacks, Host::UserAchievementStored_t> m_achievementStored;
    CCallback<UserStatCallbacks, Host::UserStatsReceived_t> m_received;
};

namespace steam_userstats {

constexpr size_t kCacheStep = 64;
// 256 bytes fill 64 details of four bytes each.
constexpr int32_t kMaxUploadBytes = 256;

// The name cut to the buffer, the rest of the buffer zeroed.
void CopyName(char (&to)[STEAM_NAME_BYTES], const char* from)
{
    // A null name is stored as an empty one.
    const char* text = from ? from : "";
    std::memset(to, 0, sizeof to);
    // At most STEAM_NAME_BYTES - 1 characters are copied, so the last byte keeps its zero and the
    // text is ended even when it was cut.
    std::memcpy(to, text, strnlen(text, STEAM_NAME_BYTES - 1));
}

bool SameName(const char* a, const char* b) { return std::strncmp(a, b, STEAM_NAME_BYTES) == 0; }

// The result points into the cache vector and holds only until an entry is added or removed. Look
// the name up again after either.
LeaderboardCacheEntry* CacheEntry(const char* name)
{
    for (LeaderboardCacheEntry& entry : g_SteamState.cache)
        if (SameName(entry.name, name)) return &entry;
    return nullptr;
}

LeaderboardCacheEntry* AddCacheEntry(const char* name, bool createRequested)
{
    std::vector<LeaderboardCacheEntry>& cache = g_SteamState.cache;
    LeaderboardCacheEntry entry{0, {}, 0, uint8_t(createRequested ? 1 : 0)};
    CopyName(entry.name, name);
    cache.push_back(entry);
    // Room is made as soon as the cache is full: the 64th entry uses up the first reserve and
    // raises the capacity to at least 128. This can move the entries, so the returned address is
    // taken afterwards.
    if (cache.size() == cache.capacity()) cache.reserve(cache.capacity() + kCacheStep);
    return &cache.back();
}

const char* BoardName(uint64_t board)
{
    const char* name = Steam_UserStats()->GetLeaderboardName(board);
    return name ? name : "";
}

// The caller must hold HTTP_RequestLock during the walk and for as long as it uses the request
// found.
HTTP_REQ_CONTEXT* FindRequest(int32_t id)
{
    for (HTTP_REQ_CONTEXT* request = HTTP_FirstRequest(); request; request = request->m_next)
        if (request->m_id == id) return request;
    return nullptr;
}

// The download's result is in: the pump hands it to the scripts.
void FinishRequest(HTTP_REQ_CONTEXT* request, int32_t status)
{
    // Callers pass 1 for success and -1 for failure, and Steam_BuildLeaderboardDownloadEvent takes
    // anything below 0 as failed. Both fields are set with HTTP_RequestLock held by the caller.
    request->m_httpStatus = status;
    request->m_state = REQUEST_FINISHED;
}

LeaderboardDownloadResult* ResultOf(HTTP_REQ_CONTEXT* request)
{
    // Valid only for requests made by Steam_DownloadScores, which sizes the data block for this
    // struct and zeroes it.
    return reinterpret_cast<LeaderboardDownloadResult*>(request->m_data);
}

} // namespace steam_userstats

// ---- the leaderboard handlers ----

class CLeaderboardFindHandler final : public CSteamRequestHandler {
public:
    // The name is copied because callers pass the one inside a cache entry, and that moves when
    // the cache grows.
    CLeaderboardFindHandler(const char* board, int32_t sort, int32_t display, bool creates)
        : sortMethod(sort), displayType(display), create(creates)
    {
        steam_userstats::CopyName(name, board);
    }
    // Asks again (or for the first time) and waits for the answer.
    void Ask()
    {
        Host::ISteamUserStats* stats = Steam_UserStats();
        Host::SteamApiCall call =
            create ? stats->FindOrCreateLeaderboard(name, sortMethod, displayType) : stats->FindLeaderboard(name);
        // The answer arrives later in OnResult, so the handler has to outlive this call; it lives
        // on the heap and deletes itself there.
        callResult.Set(call, this, &CLeaderboardFindHandler::OnResult);
    }

    char name[STEAM_NAME_BYTES];
    CCallResult<CLeaderboardFindHandler, Host::LeaderboardFindResult_t> callResult;
    int32_t sortMethod;
    int32_t displayType;
    bool create;

private:
    void OnResult(Host::LeaderboardFindResult_t* result, bool ioFailure);
};

class CLeaderboardDownloadHandler final : public CSteamRequestHandler {
public:
    // Keeps the id and not a pointer, because the request may be gone by the time Steam answers.
    // OnResult looks it up again.
    explicit CLeaderboardDownloadHandler(int32_t id) : requestId(id) {}
    void Wait(Host::SteamApiCall call) { callResult.Set(call, this, &CLeaderboardDownloadHandler::OnResult); }

    int32_t requestId;
    CCallResult<CLeaderboardDownloadHandler, Host::LeaderboardScoresDownloaded_t> callResult;

private:
    void OnResult(Host::LeaderboardScoresDownloaded_t* result, bool ioFailure);
};

class CLeaderboardUploadHandler final : public CSteamRequestHandler {
public:
    // The same number that Steam_UploadScore returned; it goes back to the scripts as "post_id" in
    // the upload event.
    explicit CLeaderboardUploadHandler(int32_t id) : postId(id) {}
    void Wait(Host::SteamApiCall call) { callResult.Set(call, this, &CLeaderboardUploadHandler::OnResult); }

    int32_t postId;
    CCallResult<CLeaderboardUploadHandler, Host::LeaderboardScoreUploaded_t> callResult;

private:
    void OnResult(Host::LeaderboardScoreUploaded_t* result, bool ioFailure);
};

namespace steam_userstats {

void StartDownload(uint64_t board, int32_t requestId, int32_t kind, int32_t start, int32_t end)
{
    // Nobody else keeps this pointer: the handler deletes itself at the end of OnResult.
    auto* handler = new CLeaderboardDownloadHandler(requestId);
    handler->Wait(Steam_UserStats()->DownloadLeaderboardEntries(board, kind, start, end));
}

void StartUpload(uint64_t board, int32_t postId, int32_t method, int32_t score, const std::vector<int32_t>& details)
{
    auto* handler = new CLeaderboardUploadHandler(postId);
    // An empty list is a score without details, sent with a count of 0.
    handler->Wait(Steam_UserStats()->UploadLeaderboardScore(board, method, score, details.data(),
                                                            int32_t(details.size())));
}

void Enqueue(QueuedLeaderboardRequest* request)
{
    // New requests go in at the head, so after A and then B the walk meets B first. The queue owns
    // the request from here until it is sent, dropped or cleared at shutdown.
    request->next = g_SteamState.queue;
    g_SteamState.queue = request;
}

// The download text: one JSON-like object whose "entries" list holds the entries in order.
std::string DownloadText(const LeaderboardDownloadResult& result)
{
    Host::ISteamFriends* friends = Steam_Friends();
    std::string text = "{\n\"entries\": [\n";
    for (int32_t i = 0; i < result.count; i++) {
        const Host::LeaderboardEntry_t& entry = result.entries[i];
        // A player whose name can't be had still gets an entry, with an empty "name".
        const char* persona = friends ? friends->GetFriendPersonaName(entry.userId) : nullptr;
        std::string name;
        for (const char* c = persona ? persona : ""; *c; c++) {
            // Quotes and backslashes get a backslash in front, so that a name such as a"b becomes
            // a\"b and does not end the text early.
            if (*c == '"' || *c == '\\') name += '\\';
            name += *c;
        }
        text += "{ \"name\":\"" + name + "\" , \"score\":" + std::to_string(entry.score) +
                " , \"rank\":" + std::to_string(entry.globalRank);
        const LeaderboardDownloadResult::Details& block = result.details[i];
        // The "data" key is left out for an entry without details, so a reader must not count on
        // it being there.
        if (block.count > 0) {
            uint8_t bytes[STEAM_MAX_DETAILS * 4];
            for (int32_t d = 0; d < block.count; d++) {
                const uint32_t word = uint32_t(block.details[d]);
                // Each detail is written low byte first whatever the machine's own order:
                // 0x04030201 gives the bytes 01 02 03 04.
                for (int32_t b = 0; b < 4; b++) bytes[d * 4 + b] = uint8_t(word >> (8 * b));
            }
            // Base64 turns every started group of 3 bytes into 4 characters, and one more holds
            // the ending zero. For 256 bytes that is 86 groups, 344 characters and a buffer of
            // 345.
            char data[(STEAM_MAX_DETAILS * 4 + 2) / 3 * 4 + 1];
            Base64_Encode(bytes, block.count * 4, data);
            text += std::string(", \"data\":\"") + data + "\" }";
        } else {
            text += " }";
        }
        // The comma goes between entries only, so two entries get one comma and the last gets
        // none.
        text += i + 1 < result.count ? ",\n" : "\n";
    }
    text += "]}";
    return text;
}

} // namespace steam_userstats

// Settles the cache entry that was added when the search began. A found board releases the queued
// requests, a missing one drops them together with the entry, and a failed transfer asks again.
void CLeaderboardFindHandler::OnResult(Host::LeaderboardFindResult_t* result, bool ioFailure)
{
    std::vector<LeaderboardCacheEntry>& cache = g_SteamState.cache;
    LeaderboardCacheEntry* entry = steam_userstats::CacheEntry(name);
    if (!entry) {
        DebugConsole->Output("ERROR: failed to find entry for leaderboard: %s\n", name);
        delete this;
        return;
    }
    if (ioFailure) {
        DebugConsole->Output("IO Error finding leaderboard \"%s\" - retrying\n", name);
        // The same handler waits for the new answer, so it must not be deleted here. The entry
        // stays unfound meanwhile, and the requests queued for the board go on waiting.
        Ask();
        return;
    }
    if (result->found) {
        DebugConsole->Output("found leaderboard: %s\n", name);
        entry->board = result->board;
        // Board and mark must both be set before the queue is sent, because
        // Steam_GetFoundLeaderboard passes over entries without the mark.
        entry->found = 1;
        Steam_SendQueuedRequests();
    } else {
        DebugConsole->Output("Failed to find leaderboard \"%s\"\n", name);
        // These requests have no board to go to, so they are taken out before the entry they were
        // waiting for is removed.
        Steam_DropQueuedRequests(name);
        entry = steam_userstats::CacheEntry(name);
        // The last entry takes the place of the removed one: taking A out of A, B, C leaves C, B.
        // The order of the cache means nothing. With the entry gone, a later search for the name
        // asks Steam again instead of being taken for one still under way.
        if (entry) {
            *entry = cache.back();
            cache.pop_back();
        }
    }
    delete this;
}

void CLeaderboardDownloadHandler::OnResult(Host::LeaderboardScoresDownloaded_t* result, bool ioFailure)
{
    {
        // Held from the lookup until the request is finished, so the request can't go away while
        // its data is filled. The inner block releases the lock before the handler deletes itself.
        CMutexLock lock(HTTP_RequestLock());
        HTTP_REQ_CONTEXT* request = steam_userstats::FindRequest(requestId);
        if (!request) {
            DebugConsole->Output("ERROR: failed to identify context for leaderboard download result\n");
        } else if (ioFailure) {
            DebugConsole->Output("Download leaderboard scores: IO Failure\n");
            steam_userstats::FinishRequest(request, -1);
        } else {
            LeaderboardDownloadResult* into = steam_userstats::ResultOf(request);
            // The count limits the loop below and the one in DownloadText, so it must stay within
            // what the result struct holds.
            into->count = std::clamp(result->count, 0, STEAM_MAX_DOWNLOADED);
            into->board = result->board;
            steam_userstats::CopyName(into->name, steam_userstats::BoardName(result->board));
            DebugConsole->Output("got scores for lb:%s %d entries\n", into->name, into->count);
            for (int32_t i = 0; i < into->count; i++) {
                LeaderboardDownloadResult::Details& block = into->details[i];
                // The last argument is the room in the details block, which bounds what Steam
                // writes there.
                Steam_UserStats()->GetDownloadedLeaderboardEntry(result->entries, i, &into->entries[i], block.details,
                                                                 STEAM_MAX_DETAILS);
                // The entry tells how many details were stored with the score, which may differ
                // from the room given. The clamp keeps DownloadText inside the block and its byte
                // buffer.
                block.count = std::clamp(into->entries[i].detailCount, 0, STEAM_MAX_DETAILS);
            }
            // Finishing comes last, when name, count and entries are all in place for the event
            // builder.
            steam_userstats::FinishRequest(request, 1);
        }
    }
    delete this;
}

void CLeaderboardUploadHandler::OnResult(Host::LeaderboardScoreUploaded_t* result, bool ioFailure)
{
    const char* board = steam_userstats::BoardName(result->board);
    double success = 0, updated = 0;
    if (ioFailure) {
        DebugConsole->Output("IO Error uploading score %d to \"%s\"\n", result->score, board);
    } else if (result->success) {
        DebugConsole->Output(result->changed ? "uploaded score %d to lb %s - score was updated\n"
                                             : "uploaded score %d to lb %s - score was not updated\n",
                             result->score, board);
        success = 1;
        // A score that Steam accepted but that did not replace the stored one gives "success" 1
        // and "updated" 0.
        updated = result->changed ? 1 : 0;
    } else {
        DebugConsole->Output("Failed to upload score %d to \"%s\"\n", result->score, board);
    }
    // The 6 must match the number of key, number, text groups; "lb_name" is sent as text and the
    // score as a number.
    const int32_t map = DS_MapCreateWithEntries(6, "event_type", 0.0, "leaderboard_upload", "lb_name", 0.0, board,
                                                "success", success, nullptr, "updated", updated, nullptr, "post_id",
                                                double(postId), nullptr, "score", double(result->score), nullptr);
    Async_PostEvent(map, ASYNC_EVENT_STEAM);
    delete this;
}

// ---- start and end ----

void Steam_UserStats_Init()
{
    CSteamState& s = g_SteamState;
    s.userStatCallbacks = new UserStatCallbacks();
    s.cache.clear();
    s.cache.reserve(steam_userstats::kCacheStep);
    s.statsReady = false;
    s.storePending = false;
    // Asked for last: the answer comes through the callbacks object made above, and it sets
    // statsReady, which was just cleared.
    if (Host::ISteamUserStats* stats = Steam_UserStats()) stats->RequestCurrentStats();
}

void Steam_UserStats_Shutdown()
{
    CSteamState& s = g_SteamState;
    delete s.userStatCallbacks;
    s.userStatCallbacks = nullptr;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<LeaderboardCacheEntry>().swap(s.cache);
    // The head moves on before the request is deleted, so the queue never points to a deleted one
    // and ends up null.
    while (QueuedLeaderboardRequest* request = s.queue) {
        s.queue = request->next;
        delete request;
    }
}

// ---- statistics and achievements ----

bool Steam_StatsReady() { return g_SteamState.statsReady; }

namespace steam_userstats {
// A change Steam took: stored by the next pump.
bool Changed(bool taken)
{
    // A refused change leaves the mark alone and does not clear it, since an earlier change may
    // still be waiting to be stored.
    if (taken) g_SteamState.storePending = true;
    return taken;
}
} // namespace steam_userstats

bool Steam_SetAchievement(const char* name)
{
    // The order matters: Steam is asked only once the statistics are in, and Changed sees only
    // what Steam answered.
    return Steam_StatsReady() && steam_userstats::Changed(Steam_UserStats()->SetAchievement(name));
}

bool Steam_GetAchievement(const char* name)
{
    bool achieved = false;
    // Two answers are needed: the call's own result tells whether Steam knows the achievement, and
    // the flag tells whether it was earned.
    return Steam_StatsReady() && Steam_UserStats()->GetAchievement(name, &achieved) && achieved;
}

bool Steam_ClearAchievement(const char* name)
{
    return Steam_StatsReady() && steam_userstats::Changed(Steam_UserStats()->ClearAchievement(name));
}

bool Steam_SetStatInt(const char* name, int32_t value)
{
    return Steam_StatsReady() && steam_userstats::Changed(Steam_UserStats()->SetStat(name, value));
}

bool Steam_SetStatFloat(const char* name, float value)
{
    return Steam_StatsReady() && steam_userstats::Changed(Steam_UserStats()->SetStat(name, value));
}

bool Steam_SetStatAvgRate(const char* name, float count, double duration)
{
    return Steam_StatsReady() && steam_userstats::Changed(Steam_UserStats()->UpdateAvgRateStat(name, count, duration));
}

int32_t Steam_GetStatInt(const char* name)
{
    int32_t value = 0;
    // The && binds tighter than the ?:, so value is returned only when both tests hold. A
    // statistic that can't be read gives 0, which a caller can't tell from a stored 0.
    return Steam_StatsReady() && Steam_UserStats()->GetStat(name, &value) ? value : 0;
}

float Steam_GetStatFloat(const char* name)
{
    float value = 0;
    return Steam_StatsReady() && Steam_UserStats()->GetStat(name, &value) ? value : 0;
}

void Steam_ResetAllStats(bool achievementsToo)
{
    Host::ISteamUserStats* stats = Steam_UserStats();
    if (!Steam_StatsReady() || !stats) return;
    stats->ResetAllStats(achievementsToo);
    // Set directly and not through Changed, so the reset is stored whatever Steam answered.
    g_SteamState.storePending = true;
}

// ---- the leaderboard cache ----

bool Steam_FindLeaderboard(const char* name, uint64_t* board)
{
    // False means "not yet" as well as "not found": callers queue their request, and the find
    // handler sends or drops it when the answer is in.
    if (LeaderboardCacheEntry* entry = steam_userstats::CacheEntry(name)) {
        // An entry without the mark has a search under way, so another one is not started.
        if (!entry->found) return false;
        *board = entry->board;
        return true;
    }
    LeaderboardCacheEntry* entry = steam_userstats::AddCacheEntry(name, false);
    (new CLeaderboardFindHandler(entry->name, 0, 0, false))->Ask();
    return false;
}

bool Steam_FindOrCreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType, uint64_t* board)
{
    LeaderboardCacheEntry* entry = steam_userstats::CacheEntry(name);
    if (entry && entry->found) {
        *board = entry->board;
        return true;
    }
    // A creating request is already out for this name, and its answer will settle the entry.
    if (entry && entry->createRequested) return false;
    // The entry comes from a plain search, which does not create a board, so a creating request
    // follows it. The mark keeps later calls from sending another.
    if (entry) entry->createRequested = 1;
    else entry = steam_userstats::AddCacheEntry(name, true);
    (new CLeaderboardFindHandler(entry->name, sortMethod, displayType, true))->Ask();
    return false;
}

bool Steam_GetFoundLeaderboard(const char* name, uint64_t* board)
{
    // Unlike the two functions above, this one neither asks Steam nor adds to the cache, which
    // makes it fit for use while the queue is walked.
    for (const LeaderboardCacheEntry& entry : g_SteamState.cache) {
        if (!entry.found || !steam_userstats::SameName(entry.name, name)) continue;
        *board = entry.board;
        return true;
    }
    return false;
}

// ---- the queue ----

void Steam_SendQueuedRequests()
{
    // Here link is the address of the pointer that leads to the current request, be it the queue's
    // head or the next field of the request before. Taking B out of A, B, C thus writes C into A's
    // next, with no special case for the head.
    QueuedLeaderboardRequest** link = &g_SteamState.queue;
    while (QueuedLeaderboardRequest* request = *link) {
        uint64_t board = 0;
        // The whole queue is tried, not just one board's requests; those whose board is still
        // unknown stay where they are.
        if (!Steam_GetFoundLeaderboard(request->name, &board)) {
            link = &request->next;
            continue;
        }
        *link = request->next;
        // Unlinked first and deleted after sending, since the send still reads the request's
        // details and ranges.
        Steam_SendQueuedRequest(request, board);
        delete request;
    }
}

void Steam_SendQueuedRequest(QueuedLeaderboardRequest* request, uint64_t board)
{
    if (request->upload) {
        DebugConsole->Output("Sending queued LB post: %s, %d \n", steam_userstats::BoardName(board), request->score);
        // An upload has no HTTP request behind it; its post id alone links the result event to the
        // caller.
        steam_userstats::StartUpload(board, request->postId, request->uploadMethod, request->score, request->details);
        return;
    }
    // The handler gets the id only, and the HTTP request stays outside the queue, so deleting the
    // queued entry does not touch it.
    const int32_t id = request->request ? request->request->m_id : -1;
    DebugConsole->Output("Sending queued LB get: %s, %d, %d, %d, %d \n", steam_userstats::BoardName(board), id,
                         request->downloadKind, request->rangeStart, request->rangeEnd);
    steam_userstats::StartDownload(board, id, request->downloadKind, request->rangeStart, request->rangeEnd);
}

void Steam_DropQueuedRequests(const char* name)
{
    QueuedLeaderboardRequest** link = &g_SteamState.queue;
    while (QueuedLeaderboardRequest* request = *link) {
        if (!steam_userstats::SameName(request->name, name)) {
            link = &request->next;
            continue;
        }
        *link = request->next;
        // A waiting download ends as failed, so the scripts get its event with "status" -1. An
        // upload has no request to finish and is only deleted.
        if (!request->upload && request->request) {
            CMutexLock lock(HTTP_RequestLock());
            steam_userstats::FinishRequest(request->request, -1);
        }
        delete request;
    }
}

// ---- create, download and upload ----

int32_t Steam_CreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType)
{
    if (!Steam_LoggedOn() || !Steam_UserStats()) {
        DebugConsole->Output("Create leaderboard failed: must be logged on\n");
        return 0;
    }
    uint64_t board = 0;
    // The answer is not needed: 1 tells that the request was accepted, not that the board exists.
    // The board's number reaches the cache later.
    Steam_FindOrCreateLeaderboard(name, sortMethod, displayType, &board);
    return 1;
}

int32_t Steam_DownloadScores(const char* name, int32_t kind, int32_t start, int32_t end)
{
    if (!Steam_LoggedOn() || !Steam_UserStats()) {
        DebugConsole->Output("Download scores failed: must be logged on\n");
        return -1;
    }
    // No web address is given: the HTTP request only lends its id, its data block for the scores
    // and its event function. The download handler finishes it when Steam's result is in.
    auto* request = new HTTP_REQ_CONTEXT(nullptr, int32_t(sizeof(LeaderboardDownloadResult)),
                                         Steam_BuildLeaderboardDownloadEvent, nullptr, nullptr, false);
    std::memset(request->m_data, 0, sizeof(LeaderboardDownloadResult));
    request->m_httpStatus = 0;
    const int32_t id = request->m_id;
    uint64_t board = 0;
    // A known board is asked at once. Otherwise the search has just been started or is under way,
    // and the request waits in the queue under the board's name.
    if (Steam_FindLeaderboard(name, &board)) {
        steam_userstats::StartDownload(board, id, kind, start, end);
    } else {
        auto* queued = new QueuedLeaderboardRequest{};
        steam_userstats::CopyName(queued->name, name);
        queued->downloadKind = kind;
        queued->rangeStart = start;
        queued->rangeEnd = end;
        // The queued entry borrows the HTTP request, so that Steam_DropQueuedRequests can finish
        // it if the board is not found.
        queued->request = request;
        steam_userstats::Enqueue(queued);
    }
    return id;
}

int32_t Steam_UploadScore(const char* name, int32_t score, int32_t bufferIndex, bool force)
{
    if (!Steam_LoggedOn() || !Steam_UserStats()) {
        DebugConsole->Output("Upload score failed: must be logged on\n");
        return -1;
    }
    std::vector<int32_t> details;
    // A negative index means a score without details. A missing buffer is logged, and the score is
    // still sent.
    if (bufferIndex >= 0) {
        IBuffer* buffer = Buffer_Get(bufferIndex);
        if (!buffer) {
            DebugConsole->Output("buffer index %d does not exist - no data will be uploaded\n", bufferIndex);
        } else {
            // The amount is the buffer's current position, not its size, so a position of 0 sends
            // no details.
            int32_t used = buffer->m_position;
            if (used > steam_userstats::kMaxUploadBytes) {
                DebugConsole->Output("steam_upload_score_buffer: requested upload of %d bytes was truncated to max of "
                                     "256 bytes\n",
                                     used);
                used = steam_userstats::kMaxUploadBytes;
            }
            if (used >= 1) {
                // Rounded up to whole details, zeroed first: 5 bytes become 2 details, and the
                // last 3 bytes stay 0.
                details.assign(size_t(used + 3) / 4, 0);
                // A position past the end of the buffer copies only the bytes that exist, and the
                // remaining details stay 0.
                std::memcpy(details.data(), buffer->m_data, size_t(std::min(used, buffer->m_size)));
            }
        }
    }
    const int32_t method = force ? Host::STEAM_UPLOAD_FORCE_UPDATE : Host::STEAM_UPLOAD_KEEP_BEST;
    const int32_t postId = g_SteamState.postId;
    uint64_t board = 0;
    if (Steam_FindLeaderboard(name, &board)) {
        steam_userstats::StartUpload(board, postId, method, score, details);
    } else {
        auto* queued = new QueuedLeaderboardRequest{};
        steam_userstats::CopyName(queued->name, name);
        queued->score = score;
        queued->postId = postId;
        // Moved, not copied, as this is the last use of the list; the queued request owns it from
        // here.
        queued->details = std::move(details);
        queued->upload = true;
        queued->uploadMethod = method;
        steam_userstats::Enqueue(queued);
    }
    // Raised once per accepted upload, sent or queued, so each gets its own id. A call refused for
    // want of a login returns -1 and uses none.
    g_SteamState.postId++;
    return postId;
}

// ---- the download event ----

int32_t Steam_BuildLeaderboardDownloadEvent(HTTP_REQ_CONTEXT* request, void*, int32_t* mapId)
{
    // Reads what the download handler put into the request's data block, so it is meant for
    // finished requests.
    const LeaderboardDownloadResult* result = steam_userstats::ResultOf(request);
    // FinishRequest left -1 or 1 here. A failed download yields "status" -1, no entries and null
    // texts for the name and the list.
    const bool failed = request->m_httpStatus < 0;
    std::string text;
    // Declared outside the condition because the map call below reads its characters, so the
    // string has to live until then.
    if (!failed) text = steam_userstats::DownloadText(*result);
    *mapId = DS_MapCreateWithEntries(6, "event_type", 0.0, "leaderboard_download", "id", double(request->m_id),
                                     nullptr, "status", failed ? -1.0 : 0.0, nullptr, "lb_name", 0.0,
                                     failed ? nullptr : result->name, "num_entries",
                                     failed ? 0.0 : double(result->count), nullptr, "entries", 0.0,
                                     failed ? nullptr : text.c_str());
    return ASYNC_EVENT_STEAM;
}
