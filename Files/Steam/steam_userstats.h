// The user-statistics sub-link: Steam's achievements and statistics on its local copy,
// stored back by the per-step pump, and leaderboards named by text, found on first use,
// with the downloads and uploads asked for before their board is found queued until it
// is. Results reach scripts as the Steam asynchronous event.
#pragma once

#include "Files/Steam/Steam.h"

#include <cstdint>

class HTTP_REQ_CONTEXT;

constexpr int32_t STEAM_MAX_DOWNLOADED = 100;
constexpr int32_t STEAM_MAX_DETAILS = 64;

// What a download request's buffer holds once its result has arrived.
struct LeaderboardDownloadResult {
    uint64_t board;
    char name[STEAM_NAME_BYTES];
    int32_t count;
    Host::LeaderboardEntry_t entries[STEAM_MAX_DOWNLOADED];
    struct Details {
        int32_t count;
        int32_t details[STEAM_MAX_DETAILS];
    } details[STEAM_MAX_DOWNLOADED];
};

void Steam_UserStats_Init();
void Steam_UserStats_Shutdown();

// ---- statistics and achievements (each 0, calling nothing, until the stats arrived) ----

bool Steam_StatsReady();
bool Steam_SetAchievement(const char* name);
bool Steam_GetAchievement(const char* name);
bool Steam_ClearAchievement(const char* name);
bool Steam_SetStatInt(const char* name, int32_t value);
bool Steam_SetStatFloat(const char* name, float value);
bool Steam_SetStatAvgRate(const char* name, float count, double duration);
int32_t Steam_GetStatInt(const char* name);
float Steam_GetStatFloat(const char* name);
void Steam_ResetAllStats(bool achievementsToo);

// ---- leaderboards ----

// True with the board's handle when the board is known; otherwise a find (or a create)
// is under way, started by this call when the name is new.
bool Steam_FindLeaderboard(const char* name, uint64_t* board);
bool Steam_FindOrCreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType, uint64_t* board);
bool Steam_GetFoundLeaderboard(const char* name, uint64_t* board);
void Steam_SendQueuedRequests();
void Steam_SendQueuedRequest(QueuedLeaderboardRequest* request, uint64_t board);
void Steam_DropQueuedRequests(const char* name);

// 1, or 0 when not logged on.
int32_t Steam_CreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType);
// The download's request id, or -1.
int32_t Steam_DownloadScores(const char* name, int32_t kind, int32_t start, int32_t end);
// The upload's post id, or -1; a buffer index below 0 uploads no details.
int32_t Steam_UploadScore(const char* name, int32_t score, int32_t bufferIndex, bool force);

// The process routine of a download request: the "leaderboard_download" map.
int32_t Steam_BuildLeaderboardDownloadEvent(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId);
