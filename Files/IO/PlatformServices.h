// The store services behind the achievement, cloud and advertising builtins: the
// achievements-available flag, the local stand-in service that records what would be
// sent, the persistent achievement cache and the queue of script calls that services
// post for the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- the service ----

// Cleared by the platform's start-up; no service of this platform sets it.
bool Platform_AchievementsAvailable();
void Platform_InitAchievements();
// The stand-in service signs in or out (tests: the paths that run only with a service).
void Platform_SetAchievementsAvailable(bool available);

enum class ServicePostKind : uint8_t { Achievement, Score, Increment, CloudSave };

// One request the stand-in service received: what a real service would have been sent.
struct ServicePost {
    ServicePostKind kind;
    std::string name; // achievement or leaderboard name; a cloud save's description
    double value;     // percent, score or amount; 0 for a cloud save
    std::string data; // a cloud save's contents
};

void Platform_PostAchievement(const char* name, float percent);
void Platform_PostScore(const char* name, int32_t score);
void Platform_IncrementAchievement(const char* name, float amount);
void Platform_CloudSave(const std::string& data, const char* description);

// What the stand-in service was sent, in order, and whether it holds an achievement as
// earned (a post of 100 percent or more).
const std::vector<ServicePost>& Platform_ServicePosts();
bool Platform_ServiceHasAchievement(const char* name);

// ---- the achievement cache ----

enum AchievementCacheKind : uint32_t { ACHIEVEMENT_POST = 1, SCORE_POST = 2, SCORE_POST_ALT = 3 };

struct AchievementCacheRecord {
    uint32_t kind;
    std::string name;
    int32_t value;
};

// The records of a cache file, in file order. A record cut short ends the list: false,
// with the whole records before it.
bool AchievementCache_Parse(const std::string& bytes, std::vector<AchievementCacheRecord>& out);
std::string AchievementCache_Serialise(const std::vector<AchievementCacheRecord>& records);

// The cache's save-area file: "player" followed by "achievementcache.dat".
std::string AchievementCache_FileName();
// Appends a record while there are at most 2,048, then saves the file.
void AchievementCache_Add(uint32_t kind, const char* name, int32_t value);
void AchievementCache_Save();
// At registration, when the list is empty: the records of the save area's file.
void AchievementCache_Load();
// Once per step while achievements are available: posts the first record, and removes
// it once the service has taken it or moves it to the end for a later retry.
void AchievementCache_Step();
// The service's answer for the record in flight.
void AchievementCache_Answer(bool sent);
// At the runtime's shutdown: saves the file.
void AchievementCache_Shutdown();
std::vector<AchievementCacheRecord> AchievementCache_Records();

// ---- queued script calls ----

// The ds_queue that services fill with script calls for the main thread: a script index,
// an argument count n, then n values; -1 while there is none.
void Callbacks_SetQueue(int32_t queueId);
// Called by the asynchronous pump before its walk: runs every queued call.
void Callbacks_RunQueued();

// Back to the start-of-process state (tests).
void PlatformServices_Reset();
