// Fake Steam back end.
#include "Host/Steam/Fake/FakeSteam.h"

#include <algorithm>

namespace Host {

namespace fake_steam {
FakeSteam* g_current = nullptr;

// The library's entry points: plain functions, as the real library has them.
bool Fake_InitSafe() { return g_current && g_current->InitSafe(); }
ISteamClient* Fake_SteamClient() { return g_current ? g_current->Client() : nullptr; }
void Fake_RunCallbacks()
{
    if (g_current) g_current->RunCallbacks();
}
void Fake_Shutdown()
{
    if (g_current) g_current->Shutdown();
}
SteamUserHandle Fake_GetHSteamUser() { return 1; }
SteamPipeHandle Fake_GetHSteamPipe() { return 2; }
void Fake_RegisterCallback(CCallbackBase* handler, int32_t kind)
{
    if (g_current) g_current->RegisterCallback(handler, kind);
}
void Fake_UnregisterCallback(CCallbackBase* handler)
{
    if (g_current) g_current->UnregisterCallback(handler);
}
void Fake_RegisterCallResult(CCallbackBase* handler, SteamApiCall call)
{
    if (g_current) g_current->RegisterCallResult(handler, call);
}
void Fake_UnregisterCallResult(CCallbackBase* handler, SteamApiCall call)
{
    if (g_current) g_current->UnregisterCallResult(handler, call);
}

struct EntryPoint {
    const char* name;
    void* function;
};

const EntryPoint kEntryPoints[] = {
    {"SteamAPI_InitSafe", reinterpret_cast<void*>(&Fake_InitSafe)},
    {"SteamClient", reinterpret_cast<void*>(&Fake_SteamClient)},
    {"SteamAPI_RunCallbacks", reinterpret_cast<void*>(&Fake_RunCallbacks)},
    {"SteamAPI_Shutdown", reinterpret_cast<void*>(&Fake_Shutdown)},
    {"SteamAPI_GetHSteamUser", reinterpret_cast<void*>(&Fake_GetHSteamUser)},
    {"SteamAPI_GetHSteamPipe", reinterpret_cast<void*>(&Fake_GetHSteamPipe)},
    {"SteamAPI_RegisterCallback", reinterpret_cast<void*>(&Fake_RegisterCallback)},
    {"SteamAPI_UnregisterCallback", reinterpret_cast<void*>(&Fake_UnregisterCallback)},
    {"SteamAPI_RegisterCallResult", reinterpret_cast<void*>(&Fake_RegisterCallResult)},
    {"SteamAPI_UnregisterCallResult", reinterpret_cast<void*>(&Fake_UnregisterCallResult)},
};

std::string Text(const char* text) { return text ? text : "<null>"; }
} // namespace fake_steam

FakeSteam::FakeSteam() : previous_(fake_steam::g_current) { fake_steam::g_current = this; }

FakeSteam::~FakeSteam()
{
    if (fake_steam::g_current == this) fake_steam::g_current = previous_;
}

FakeSteam::Board& FakeSteam::AddBoard(const std::string& name, std::vector<Entry> entries)
{
    boards.push_back({name, std::move(entries)});
    return boards.back();
}

FakeSteam::Board& FakeSteam::AddRankedBoard(const std::string& name, int32_t count)
{
    std::vector<Entry> entries;
    for (int32_t rank = 1; rank <= count; rank++) {
        const SteamUserId user = 0x0110000100100000ull + SteamUserId(rank);
        names[user] = "user" + std::to_string(rank);
        entries.push_back({user, rank, 1000 - rank, {}});
    }
    return AddBoard(name, std::move(entries));
}

int32_t FakeSteam::Calls(const std::string& prefix) const { return int32_t(CallsOf(prefix).size()); }

std::vector<std::string> FakeSteam::CallsOf(const std::string& prefix) const
{
    std::vector<std::string> out;
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0) out.push_back(call);
    return out;
}

// ---- the library ----

void* FakeSteam::LoadLibrary(int32_t* error)
{
    *error = libraryPresent ? 0 : loadError;
    if (!libraryPresent) return nullptr;
    loaded = true;
    return this;
}

void* FakeSteam::GetProcAddress(void* library, const char* name, int32_t* error)
{
    *error = 127;
    if (library != this || missingEntryPoints.count(name)) return nullptr;
    for (const fake_steam::EntryPoint& entry : fake_steam::kEntryPoints) {
        if (std::strcmp(entry.name, name) != 0) continue;
        *error = 0;
        return entry.function;
    }
    return nullptr;
}

void FakeSteam::FreeLibrary(void* library)
{
    if (library == this) loaded = false;
}

bool FakeSteam::InitSafe()
{
    calls.push_back("SteamAPI_InitSafe");
    running = initSucceeds;
    return initSucceeds;
}

void FakeSteam::Shutdown()
{
    calls.push_back("SteamAPI_Shutdown");
    running = false;
}

// ---- handlers and their results ----

SteamApiCall FakeSteam::Queue(int32_t kind, SteamApiCall call, bool ioFailure, const void* result, size_t size)
{
    Pending pending{kind, call, ioFailure, std::vector<uint64_t>((size + 7) / 8)};
    std::memcpy(pending.bytes.data(), result, size);
    pending_.push_back(std::move(pending));
    return call;
}

void FakeSteam::RegisterCallback(CCallbackBase* handler, int32_t kind) { callbacks_.push_back({handler, kind, 0}); }

void FakeSteam::UnregisterCallback(CCallbackBase* handler)
{
    std::erase_if(callbacks_, [&](const Registration& r) { return r.handler == handler; });
}

void FakeSteam::RegisterCallResult(CCallbackBase* handler, SteamApiCall call)
{
    callResults_.push_back({handler, handler->Kind(), call});
}

void FakeSteam::UnregisterCallResult(CCallbackBase* handler, SteamApiCall call)
{
    std::erase_if(callResults_, [&](const Registration& r) { return r.handler == handler && r.call == call; });
}

void FakeSteam::RunCallbacks()
{
    pumps++;
    std::vector<Pending> due;
    due.swap(pending_);
    for (size_t i = 0; i < due.size(); i++) {
        Pending& result = due[i];
        if (result.call == 0) {
            // Each handler of the kind that is still registered when its turn comes.
            std::vector<CCallbackBase*> takers;
            for (const Registration& r : callbacks_)
                if (r.kind == result.kind) takers.push_back(r.handler);
            for (CCallbackBase* handler : takers) {
                bool registered = std::any_of(callbacks_.begin(), callbacks_.end(),
                                              [&](const Registration& r) { return r.handler == handler; });
                if (registered) handler->Run(result.bytes.data());
            }
            continue;
        }
        auto taker = std::find_if(callResults_.begin(), callResults_.end(),
                                  [&](const Registration& r) { return r.call == result.call; });
        if (taker == callResults_.end()) {
            // Nobody has asked for it yet.
            pending_.push_back(std::move(result));
            continue;
        }
        CCallbackBase* handler = taker->handler;
        callResults_.erase(taker);
        handler->Run(result.bytes.data(), result.ioFailure, result.call);
    }
}

bool FakeSteam::TakeFailure(int32_t* failures)
{
    if (*failures <= 0) return false;
    (*failures)--;
    return true;
}

// ---- interfaces ----

ISteamUser* FakeSteam::GetISteamUser(SteamUserHandle, SteamPipeHandle, const char* version)
{
    return missingInterfaces.count(fake_steam::Text(version)) ? nullptr : this;
}

ISteamFriends* FakeSteam::GetISteamFriends(SteamUserHandle, SteamPipeHandle, const char* version)
{
    return missingInterfaces.count(fake_steam::Text(version)) ? nullptr : this;
}

ISteamUtils* FakeSteam::GetISteamUtils(SteamPipeHandle, const char* version)
{
    return missingInterfaces.count(fake_steam::Text(version)) ? nullptr : this;
}

ISteamUserStats* FakeSteam::GetISteamUserStats(SteamUserHandle, SteamPipeHandle, const char* version)
{
    return missingInterfaces.count(fake_steam::Text(version)) ? nullptr : this;
}

ISteamApps* FakeSteam::GetISteamApps(SteamUserHandle, SteamPipeHandle, const char* version)
{
    return missingInterfaces.count(fake_steam::Text(version)) ? nullptr : this;
}

void* FakeSteam::GetISteamInterface(SteamUserHandle, SteamPipeHandle, const char* version)
{
    return missingInterfaces.count(fake_steam::Text(version)) ? nullptr : &otherInterface_;
}

const char* FakeSteam::GetFriendPersonaName(SteamUserId user)
{
    if (user == userId) return personaName.c_str();
    auto found = names.find(user);
    return found == names.end() ? "" : found->second.c_str();
}

bool FakeSteam::RequestUserInformation(SteamUserId user, bool nameOnly)
{
    calls.push_back("RequestUserInformation " + std::to_string(user) + (nameOnly ? " name" : ""));
    return unknownUsers.count(user) != 0;
}

// ---- stats and achievements ----

bool FakeSteam::RequestCurrentStats()
{
    calls.push_back("RequestCurrentStats");
    Post(UserStatsReceived_t{GameId(), statsResult});
    return true;
}

bool FakeSteam::SetAchievement(const char* name)
{
    calls.push_back("SetAchievement " + fake_steam::Text(name));
    if (statsCallsSucceed) achievements[fake_steam::Text(name)] = true;
    return statsCallsSucceed;
}

bool FakeSteam::GetAchievement(const char* name, bool* achieved)
{
    calls.push_back("GetAchievement " + fake_steam::Text(name));
    auto found = achievements.find(fake_steam::Text(name));
    if (!statsCallsSucceed || found == achievements.end()) return false;
    *achieved = found->second;
    return true;
}

bool FakeSteam::ClearAchievement(const char* name)
{
    calls.push_back("ClearAchievement " + fake_steam::Text(name));
    if (statsCallsSucceed) achievements[fake_steam::Text(name)] = false;
    return statsCallsSucceed;
}

bool FakeSteam::SetStat(const char* name, int32_t value)
{
    calls.push_back("SetStat " + fake_steam::Text(name) + " " + std::to_string(value));
    if (statsCallsSucceed) intStats[fake_steam::Text(name)] = value;
    return statsCallsSucceed;
}

bool FakeSteam::SetStat(const char* name, float value)
{
    calls.push_back("SetStat " + fake_steam::Text(name) + " " + std::to_string(value) + "f");
    if (statsCallsSucceed) floatStats[fake_steam::Text(name)] = value;
    return statsCallsSucceed;
}

bool FakeSteam::GetStat(const char* name, int32_t* value)
{
    calls.push_back("GetStat " + fake_steam::Text(name));
    auto found = intStats.find(fake_steam::Text(name));
    if (!statsCallsSucceed || found == intStats.end()) return false;
    *value = found->second;
    return true;
}

bool FakeSteam::GetStat(const char* name, float* value)
{
    calls.push_back("GetStat " + fake_steam::Text(name) + " f");
    auto found = floatStats.find(fake_steam::Text(name));
    if (!statsCallsSucceed || found == floatStats.end()) return false;
    *value = found->second;
    return true;
}

bool FakeSteam::UpdateAvgRateStat(const char* name, float count, double duration)
{
    calls.push_back("UpdateAvgRateStat " + fake_steam::Text(name) + " " + std::to_string(count) + " " + std::to_string(duration));
    if (statsCallsSucceed && duration > 0) floatStats[fake_steam::Text(name)] = float(count / duration);
    return statsCallsSucceed;
}

bool FakeSteam::ResetAllStats(bool achievementsToo)
{
    calls.push_back(achievementsToo ? "ResetAllStats achievements" : "ResetAllStats");
    if (!statsCallsSucceed) return false;
    intStats.clear();
    floatStats.clear();
    if (achievementsToo) achievements.clear();
    return true;
}

bool FakeSteam::StoreStats()
{
    calls.push_back("StoreStats");
    if (storeSucceeds) Post(UserStatsStored_t{GameId(), 1});
    return storeSucceeds;
}

// ---- leaderboards ----

FakeSteam::Board* FakeSteam::BoardOf(SteamLeaderboard board)
{
    return board >= 1 && board <= boards.size() ? &boards[size_t(board - 1)] : nullptr;
}

SteamApiCall FakeSteam::AnswerFind(const std::string& name, bool create)
{
    LeaderboardFindResult_t result{0, 0};
    const bool ioFailure = TakeFailure(&findIoFailures);
    if (!ioFailure) {
        auto found = std::find_if(boards.begin(), boards.end(), [&](const Board& b) { return b.name == name; });
        if (found == boards.end() && create) {
            AddBoard(name);
            found = boards.end() - 1;
        }
        if (found != boards.end()) result = {SteamLeaderboard(found - boards.begin() + 1), 1};
    }
    return Queue(result.kKind, NextCall(), ioFailure, &result, sizeof result);
}

SteamApiCall FakeSteam::FindLeaderboard(const char* name)
{
    calls.push_back("FindLeaderboard " + fake_steam::Text(name));
    return AnswerFind(fake_steam::Text(name), false);
}

SteamApiCall FakeSteam::FindOrCreateLeaderboard(const char* name, int32_t sortMethod, int32_t displayType)
{
    calls.push_back("FindOrCreateLeaderboard " + fake_steam::Text(name) + " " + std::to_string(sortMethod) + " " +
                    std::to_string(displayType));
    return AnswerFind(fake_steam::Text(name), true);
}

const char* FakeSteam::GetLeaderboardName(SteamLeaderboard board)
{
    Board* b = BoardOf(board);
    return b ? b->name.c_str() : "";
}

SteamApiCall FakeSteam::DownloadLeaderboardEntries(SteamLeaderboard board, int32_t kind, int32_t start, int32_t end)
{
    Board* b = BoardOf(board);
    calls.push_back("DownloadLeaderboardEntries " + (b ? b->name : std::string("?")) + " " + std::to_string(kind) +
                    " " + std::to_string(start) + " " + std::to_string(end));
    std::vector<Entry> picked;
    if (b && kind == STEAM_DOWNLOAD_GLOBAL) {
        for (const Entry& e : b->entries)
            if (e.rank >= start && e.rank <= end) picked.push_back(e);
    } else if (b && kind == STEAM_DOWNLOAD_AROUND_USER) {
        auto own = std::find_if(b->entries.begin(), b->entries.end(), [&](const Entry& e) { return e.user == userId; });
        if (own != b->entries.end()) {
            const int64_t at = own - b->entries.begin();
            const int64_t from = std::max<int64_t>(0, at + start);
            const int64_t to = std::min<int64_t>(int64_t(b->entries.size()) - 1, at + end);
            for (int64_t i = from; i <= to; i++) picked.push_back(b->entries[size_t(i)]);
        }
    } else if (b && kind == STEAM_DOWNLOAD_FRIENDS) {
        for (const Entry& e : b->entries)
            if (e.user == userId || friends.count(e.user)) picked.push_back(e);
    }
    const SteamLeaderboardEntries handle = nextEntries_++;
    LeaderboardScoresDownloaded_t result{board, handle, int32_t(picked.size())};
    downloads_[handle] = std::move(picked);
    const bool ioFailure = TakeFailure(&downloadIoFailures);
    return Queue(result.kKind, NextCall(), ioFailure, &result, sizeof result);
}

bool FakeSteam::GetDownloadedLeaderboardEntry(SteamLeaderboardEntries entries, int32_t index, LeaderboardEntry_t* entry,
                                              int32_t* details, int32_t maxDetails)
{
    auto found = downloads_.find(entries);
    if (found == downloads_.end() || index < 0 || size_t(index) >= found->second.size()) return false;
    const Entry& e = found->second[size_t(index)];
    *entry = {e.user, e.rank, e.score, int32_t(e.details.size()), 0};
    const size_t copied = std::min(e.details.size(), size_t(std::max(0, maxDetails)));
    if (details) std::copy_n(e.details.begin(), copied, details);
    return true;
}

SteamApiCall FakeSteam::UploadLeaderboardScore(SteamLeaderboard board, int32_t method, int32_t score,
                                               const int32_t* details, int32_t detailCount)
{
    Board* b = BoardOf(board);
    std::string line = "UploadLeaderboardScore " + (b ? b->name : std::string("?")) + " " + std::to_string(method) +
                       " " + std::to_string(score);
    for (int32_t i = 0; i < detailCount; i++) {
        line += ' ';
        line += std::to_string(details[i]);
    }
    calls.push_back(line);

    LeaderboardScoreUploaded_t result{0, board, score, 0};
    const bool ioFailure = TakeFailure(&uploadIoFailures);
    if (b && !ioFailure) {
        result.success = 1;
        auto own = std::find_if(b->entries.begin(), b->entries.end(), [&](const Entry& e) { return e.user == userId; });
        const bool better = own == b->entries.end() || score > own->score;
        if (better || method == STEAM_UPLOAD_FORCE_UPDATE) {
            result.changed = 1;
            std::vector<int32_t> kept(details, details + std::max(0, detailCount));
            if (own == b->entries.end()) b->entries.push_back({userId, 0, score, kept});
            else *own = {userId, 0, score, kept};
            std::stable_sort(b->entries.begin(), b->entries.end(),
                             [](const Entry& l, const Entry& r) { return l.score > r.score; });
            for (size_t i = 0; i < b->entries.size(); i++) b->entries[i].rank = int32_t(i + 1);
        }
    }
    return Queue(result.kKind, NextCall(), ioFailure, &result, sizeof result);
}

} // namespace Host
