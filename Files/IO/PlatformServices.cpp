// The store services of this platform: achievements are unavailable, and the stand-in
// service only records what it is handed; the achievement cache keeps its records in the
// save area between runs.
#include "Files/IO/PlatformServices.h"

#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Script/Script.h"
#include "Files/Variable/Variable.h"
#include "Platform/Mutex.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <set>

namespace {
// A record is added only while the count is at most this.
constexpr size_t kCacheMostBeforeAdd = 2048;
// Counted in calls of AchievementCache_Step that reach the back-off case, not in time.
constexpr int32_t kBackOffSteps = 600;

// A record goes from IDLE to WAITING when posted, then to SENT or FAILED by the answer. SENT leads
// back to IDLE, FAILED to BACK_OFF and from there to IDLE.
enum CacheState : int32_t { CACHE_IDLE, CACHE_WAITING, CACHE_SENT, CACHE_FAILED, CACHE_BACK_OFF };

bool g_available = false;
std::vector<ServicePost> g_posts;
std::set<std::string> g_earned;

// The cache lock is taken again by a thread that already holds it: Add and Step call Save, and
// Step calls Answer, all under their own lock. The mutex therefore has to allow nested locking.
std::atomic<CMutex*> g_cacheLock{nullptr};
std::atomic<CMutex*> g_callbackLock{nullptr};
CMutex* CacheLock() { return Mutex_GetOrCreate(g_cacheLock, "comsachievementcache"); }
CMutex* CallbackLock() { return Mutex_GetOrCreate(g_callbackLock, "comslumcallbacks"); }

// In the waiting, sent and failed states the front record is the one in flight, so new records may
// only go to the end.
std::vector<AchievementCacheRecord> g_cache;
int32_t g_state = CACHE_IDLE;
int32_t g_backOff = 0;
int32_t g_callbackQueue = -1;

// Low byte first, whatever the machine's byte order: 0x0102 is stored as 02 01 00 00.
void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; i++) out.push_back(char((v >> (8 * i)) & 0xff));
}

// Does no bounds check; the caller makes sure that four bytes exist from at. The unsigned char
// cast keeps bytes of 0x80 and above from being sign-extended into the higher bits.
uint32_t GetU32(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) v |= uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

// Called with the cache lock held. With 2,048 records present one more still goes in, making
// 2,049; after that new records are dropped silently.
void Append(uint32_t kind, const char* name, int32_t value)
{
    if (g_cache.size() <= kCacheMostBeforeAdd) g_cache.push_back({kind, name ? name : "", value});
}

// Everything but ACHIEVEMENT_POST goes out as a score, which is right only because
// AchievementCache_Step lets just the three known kinds through.
void Post(const AchievementCacheRecord& record)
{
    if (record.kind == ACHIEVEMENT_POST) Platform_PostAchievement(record.name.c_str(), float(record.value));
    else Platform_PostScore(record.name.c_str(), record.value);
}
} // namespace

// ---- the service ----

bool Platform_AchievementsAvailable() { return g_available; }
void Platform_InitAchievements() { g_available = false; }
void Platform_SetAchievementsAvailable(bool available) { g_available = available; }

// The name must not be null. Earned names form a set, so repeated posts of 100 count once, and a
// later lower percentage does not take the achievement back.
void Platform_PostAchievement(const char* name, float percent)
{
    g_posts.push_back({ServicePostKind::Achievement, name, percent, {}});
    if (percent >= 100) g_earned.insert(name);
}

void Platform_PostScore(const char* name, int32_t score)
{
    g_posts.push_back({ServicePostKind::Score, name, double(score), {}});
}

void Platform_IncrementAchievement(const char* name, float amount)
{
    g_posts.push_back({ServicePostKind::Increment, name, amount, {}});
}

void Platform_CloudSave(const std::string& data, const char* description)
{
    g_posts.push_back({ServicePostKind::CloudSave, description ? description : "", 0, data});
}

// The reference is to the live list: a later post may move its elements, so keep no pointers into
// it.
const std::vector<ServicePost>& Platform_ServicePosts() { return g_posts; }
bool Platform_ServiceHasAchievement(const char* name) { return g_earned.count(name) > 0; }

// ---- the achievement cache ----

bool AchievementCache_Parse(const std::string& bytes, std::vector<AchievementCacheRecord>& out)
{
    // Each record is a four-byte kind, a null-terminated name and a four-byte value. For the name
    // "ab" at offset 0 the terminator is at 6, the value at 7 and the next record at 11.
    size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 4) return false;
        const uint32_t kind = GetU32(bytes, at);
        const size_t nameEnd = bytes.find('\0', at + 4);
        // A name without its terminator, or fewer than four bytes after it, is a cut record; the
        // records already in out stay there.
        if (nameEnd == std::string::npos || bytes.size() - (nameEnd + 1) < 4) return false;
        std::string name = bytes.substr(at + 4, nameEnd - at - 4);
        const int32_t value = int32_t(GetU32(bytes, nameEnd + 1));
        out.push_back({kind, std::move(name), value});
        at = nameEnd + 5;
    }
    return true;
}

std::string AchievementCache_Serialise(const std::vector<AchievementCacheRecord>& records)
{
    std::string bytes;
    for (const AchievementCacheRecord& r : records) {
        PutU32(bytes, r.kind);
        // The length comes from strlen, so a name with a null inside is cut there. Written whole,
        // it would make the parser take the rest of the name for the value.
        bytes.append(r.name.c_str(), std::strlen(r.name.c_str()) + 1);
        PutU32(bytes, uint32_t(r.value));
    }
    return bytes;
}

std::string AchievementCache_FileName() { return "playerachievementcache.dat"; }

void AchievementCache_Add(uint32_t kind, const char* name, int32_t value)
{
    CMutexLock lock(CacheLock());
    Append(kind, name, value);
    AchievementCache_Save();
}

void AchievementCache_Save()
{
    CMutexLock lock(CacheLock());
    const std::string bytes = AchievementCache_Serialise(g_cache);
    // An empty list leaves the file as it was.
    if (bytes.empty()) return;
    if (!File_WriteToSaveArea(AchievementCache_FileName().c_str(), bytes.data(), bytes.size()))
        DebugConsole->Output("Could not write %s\n", AchievementCache_FileName().c_str());
}

// The file already holds what is read, so loading writes nothing back.
void AchievementCache_Load()
{
    CMutexLock lock(CacheLock());
    // A second load does nothing, so the file's records cannot be doubled.
    if (!g_cache.empty()) return;
    const std::string name = AchievementCache_FileName();
    std::string bytes;
    if (!File_ExistsInSaveArea(name.c_str()) || !File_LoadFromSaveArea(name.c_str(), bytes)) return;
    std::vector<AchievementCacheRecord> records;
    if (!AchievementCache_Parse(bytes, records))
        DebugConsole->Output("%s is cut short: %d whole records read\n", name.c_str(), int32_t(records.size()));
    // Goes through Append so that a long file is held to the same limit as added records.
    for (const AchievementCacheRecord& r : records) Append(r.kind, r.name.c_str(), r.value);
}

// Makes at most one pass through the state switch per call, so a successful record takes two
// calls: one posts it, the next removes it. While achievements are unavailable or the list is
// empty, nothing advances, the back-off count included.
void AchievementCache_Step()
{
    if (!Platform_AchievementsAvailable()) return;
    CMutexLock lock(CacheLock());
    if (g_cache.empty()) return;
    switch (g_state) {
    case CACHE_IDLE: {
        const AchievementCacheRecord& first = g_cache.front();
        if (first.kind == ACHIEVEMENT_POST || first.kind == SCORE_POST || first.kind == SCORE_POST_ALT) {
            // Must be set before the answer arrives, since AchievementCache_Answer ignores answers
            // in any other state.
            g_state = CACHE_WAITING;
            Post(first);
            // The stand-in service takes every post; the next step hears its answer.
            AchievementCache_Answer(true);
        } else {
            // A record of an unknown kind, as a file may hold, is dropped unposted; left at the
            // front it would block those behind it.
            g_cache.erase(g_cache.begin());
            AchievementCache_Save();
            g_state = CACHE_BACK_OFF;
            g_backOff = kBackOffSteps;
        }
        break;
    }
    case CACHE_SENT:
        g_cache.erase(g_cache.begin());
        AchievementCache_Save();
        g_state = CACHE_IDLE;
        break;
    case CACHE_FAILED: {
        // The failed record moves behind the others, so they get their turn first. A lone record
        // simply comes up again after the back-off.
        AchievementCacheRecord retried = std::move(g_cache.front());
        g_cache.erase(g_cache.begin());
        g_cache.push_back(std::move(retried));
        AchievementCache_Save();
        g_backOff = kBackOffSteps;
        g_state = CACHE_BACK_OFF;
        break;
    }
    case CACHE_BACK_OFF:
        // From 600, the 600th call here returns to IDLE and the call after it posts.
        if (--g_backOff <= 0) g_state = CACHE_IDLE;
        break;
    default:
        break;
    }
}

// Only notes the outcome; the list itself changes in the next AchievementCache_Step. A second or
// unexpected answer has no effect.
void AchievementCache_Answer(bool sent)
{
    CMutexLock lock(CacheLock());
    if (g_state == CACHE_WAITING) g_state = sent ? CACHE_SENT : CACHE_FAILED;
}

void AchievementCache_Shutdown() { AchievementCache_Save(); }

// Returns a copy made under the lock, so the caller can read it while the cache changes.
std::vector<AchievementCacheRecord> AchievementCache_Records()
{
    CMutexLock lock(CacheLock());
    return g_cache;
}

// ---- queued script calls ----

void Callbacks_SetQueue(int32_t queueId)
{
    CMutexLock lock(CallbackLock());
    g_callbackQueue = queueId;
}

void Callbacks_RunQueued()
{
    CMutexLock lock(CallbackLock());
    // The size is read afresh each time round, so calls that a running script adds to this queue
    // run in the same pass.
    while (DS_QueueSize(g_callbackQueue) > 0) {
        ScriptValue script{};
        DS_QueueDequeue(g_callbackQueue, &script);
        const bool callable = ScriptValue_Kind(&script) == VALUE_REAL && script.real >= 0;
        const int32_t index = callable ? int32_t(script.real) : -1;
        ScriptValue_Release(&script);
        // Only this one value is discarded; the next value in the queue is then read as a script
        // index.
        if (!callable) continue;
        ScriptValue count{};
        DS_QueueDequeue(g_callbackQueue, &count);
        int32_t n = ScriptValue_Kind(&count) == VALUE_REAL && count.real > 0 ? int32_t(count.real) : 0;
        ScriptValue_Release(&count);
        // Keeps a count larger than the queue from reading past its end: a count of 5 with 2
        // values left passes 2 arguments.
        n = std::min(n, DS_QueueSize(g_callbackQueue));
        // The extra element gives the call a valid argument pointer even when n is 0.
        std::vector<ScriptValue> args(size_t(n) + 1);
        for (int32_t i = 0; i < n; i++) DS_QueueDequeue(g_callbackQueue, &args[size_t(i)]);
        ScriptValue result{};
        Script_CallByIndex(index, g_pGlobal, g_pGlobal, n, &result, args.data());
        ScriptValue_Release(&result);
        // The arguments are released only after the call, which reads them in place.
        for (ScriptValue& arg : args) ScriptValue_Release(&arg);
    }
}

// Clears memory only: the cache file stays on disk, and both mutexes are kept for reuse.
void PlatformServices_Reset()
{
    g_available = false;
    g_posts.clear();
    g_earned.clear();
    g_cache.clear();
    g_state = CACHE_IDLE;
    g_backOff = 0;
    g_callbackQueue = -1;
}
