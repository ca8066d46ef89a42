// Fake Steam back end.
#include "Host/Steam/Fake/FakeSteam.h"

#include <algorithm>
#include <cstdio>

namespace Host {

namespace fake_steam {
// Plays the Steam library inside the process: boards, files, stats and workshop items live in
// memory, and many calls are logged as text in calls for later inspection. The entry points are
// plain functions without an object, so they reach the live FakeSteam through g_current, which the
// constructor sets and the destructor restores. A client loads the library, looks up entry points
// by name, initialises, then fetches interfaces. Asynchronous requests work out their result at
// once and queue it under a call number, but handlers hear of it only when RunCallbacks pumps.
// Public switches and failure counters choose which calls fail.
FakeSteam* g_current = nullptr;

// The library's entry points: plain functions, as the real library has them.
bool Fake_InitSafe() { return g_current && g_current->InitSafe(); }
// With no live FakeSteam the client is null, just as InitSafe answers false and the void entry
// points do nothing.
ISteamClient* Fake_SteamClient() { return g_current ? g_current->Client() : nullptr; }
void Fake_RunCallbacks()
{
    if (g_current) g_current->RunCallbacks();
}
void Fake_Shutdown()
{
    if (g_current) g_current->Shutdown();
}
// The user and pipe handles are fixed numbers; the interface getters below ignore them, so they
// only have to be passed along.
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

// One exported name and its address. The address is untyped, so the compiler cannot check that a
// caller casts it back to the right signature.
struct EntryPoint {
    const char* name;
    void* function;
};

// GetProcAddress searches this table by exact name. A new entry point needs both a plain function
// above and a row here, and its signature must match the type the client casts it to.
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

// Building a std::string from a null pointer is undefined, so null becomes the visible text
// "<null>". The same text then serves as the log entry and as the map key, which means a null name
// and the literal "<null>" are one key.
std::string Text(const char* text) { return text ? text : "<null>"; }
} // namespace fake_steam

// Remembers the instance that was current before, so a nested FakeSteam can take over for its
// lifetime and then hand back.
FakeSteam::FakeSteam() : previous_(fake_steam::g_current) { fake_steam::g_current = this; }

FakeSteam::~FakeSteam()
{
    // Only the current instance hands back. If another one has been built since and is still
    // current, g_current stays with that one.
    if (fake_steam::g_current == this) fake_steam::g_current = previous_;
}

FakeSteam::Board& FakeSteam::AddBoard(const std::string& name, std::vector<Entry> entries)
{
    // The name is not checked for duplicates. A board's handle is its position plus one, so boards
    // must keep their order once a handle has been given out.
    boards.push_back({name, std::move(entries)});
    return boards.back();
}

// Fills a board with count made-up users in rank order. Rank 1 is "user1" with score 999, rank 2
// is "user2" with 998, so the scores already fall as the ranks rise. A count of zero or less makes
// an empty board.
FakeSteam::Board& FakeSteam::AddRankedBoard(const std::string& name, int32_t count)
{
    std::vector<Entry> entries;
    for (int32_t rank = 1; rank <= count; rank++) {
        const SteamUserId user = 0x0110000100100000ull + SteamUserId(rank);
        // Registers the name too, so GetFriendPersonaName can answer for the users on the board.
        names[user] = "user" + std::to_string(rank);
        entries.push_back({user, rank, 1000 - rank, {}});
    }
    return AddBoard(name, std::move(entries));
}

int32_t FakeSteam::Calls(const std::string& prefix) const { return int32_t(CallsOf(prefix).size()); }

// Picks logged calls by their leading text, in the order they were made. "ActivateGameOverlay"
// also picks "ActivateGameOverlayToUser ..." lines; a trailing space in the prefix narrows it to
// the one method. An empty prefix picks the whole log.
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
    // The object's own address is the library handle; GetProcAddress and FreeLibrary compare
    // against it to recognise their library.
    return this;
}

void* FakeSteam::GetProcAddress(void* library, const char* name, int32_t* error)
{
    *error = 127;
    // The error code is set before this test and cleared only on a hit, so a foreign handle, a
    // name listed in missingEntryPoints and a name not in the table all fail the same way.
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
    // Only the loaded flag changes. Boards, files and queued results stay, so they can still be
    // inspected after the library is freed.
    if (library == this) loaded = false;
}

bool FakeSteam::InitSafe()
{
    calls.push_back("SteamAPI_InitSafe");
    // A failed start also clears running, even if an earlier one had succeeded.
    running = initSucceeds;
    return initSucceeds;
}

void FakeSteam::Shutdown()
{
    calls.push_back("SteamAPI_Shutdown");
    // Queued results and registered handlers are left alone here; shutting down does not deliver
    // or drop them.
    running = false;
}

// ---- handlers and their results ----

SteamApiCall FakeSteam::Queue(int32_t kind, SteamApiCall call, bool ioFailure, const void* result, size_t size)
{
    // The result is held in 64-bit words so that a handler can read it as a struct with 8-byte
    // alignment. The size rounds up: 12 bytes take (12 + 7) / 8 = 2 words, and 16 bytes take 2 as
    // well.
    Pending pending{kind, call, ioFailure, std::vector<uint64_t>((size + 7) / 8)};
    // A raw byte copy, so result types must be trivially copyable. The caller's struct may go out
    // of scope straight afterwards.
    std::memcpy(pending.bytes.data(), result, size);
    pending_.push_back(std::move(pending));
    return call;
}

// The zero is the call number, which broadcast handlers do not use; they are matched by kind.
// Registering a handler twice makes it run twice for one result.
void FakeSteam::RegisterCallback(CCallbackBase* handler, int32_t kind) { callbacks_.push_back({handler, kind, 0}); }

void FakeSteam::UnregisterCallback(CCallbackBase* handler)
{
    // Drops all registrations of the handler, whatever their kind. This is allowed while
    // RunCallbacks is running, because that works from its own list of takers.
    std::erase_if(callbacks_, [&](const Registration& r) { return r.handler == handler; });
}

void FakeSteam::RegisterCallResult(CCallbackBase* handler, SteamApiCall call)
{
    // The handler's kind is stored for the record, but delivery matches on the call number alone.
    callResults_.push_back({handler, handler->Kind(), call});
}

void FakeSteam::UnregisterCallResult(CCallbackBase* handler, SteamApiCall call)
{
    // Both handler and call must match, so a handler waiting for several calls keeps its other
    // registrations.
    std::erase_if(callResults_, [&](const Registration& r) { return r.handler == handler && r.call == call; });
}

// Delivers the results queued so far. Call number 0 marks a broadcast, which goes to the handlers
// of its kind and is dropped if there are none. Any other number belongs to one request and goes
// to the single handler waiting for it.
void FakeSteam::RunCallbacks()
{
    pumps++;
    std::vector<Pending> due;
    // Taking the whole queue first means that results queued by a handler wait for the next pump,
    // so a handler that issues a new request cannot keep this loop going for ever. It also keeps
    // the result reference valid while pending_ grows.
    due.swap(pending_);
    for (size_t i = 0; i < due.size(); i++) {
        Pending& result = due[i];
        if (result.call == 0) {
            // Each handler of the kind that is still registered when its turn comes.
            std::vector<CCallbackBase*> takers;
            // The takers are copied out because a handler may register or unregister others while
            // it runs, which would invalidate an iteration over callbacks_.
            for (const Registration& r : callbacks_)
                if (r.kind == result.kind) takers.push_back(r.handler);
            for (CCallbackBase* handler : takers) {
                // An earlier taker may have unregistered this one, and perhaps destroyed it, so
                // the pointer is looked up again before it is used.
                bool registered = std::any_of(callbacks_.begin(), callbacks_.end(),
                                              [&](const Registration& r) { return r.handler == handler; });
                if (registered) handler->Run(result.bytes.data());
            }
            continue;
        }
        // The first registration for the call number wins.
        auto taker = std::find_if(callResults_.begin(), callResults_.end(),
                                  [&](const Registration& r) { return r.call == result.call; });
        if (taker == callResults_.end()) {
            // Nobody has asked for it yet.
            pending_.push_back(std::move(result));
            continue;
        }
        CCallbackBase* handler = taker->handler;
        // Erased before the handler runs, because a call result is delivered once. The handler can
        // then register for a new call from inside Run, which may move callResults_ and would
        // leave taker dangling; that is why the handler pointer was copied out first.
        callResults_.erase(taker);
        handler->Run(result.bytes.data(), result.ioFailure, result.call);
    }
}

// Uses up one planned failure. With a counter of 2, the next two calls fail and the third
// succeeds; a counter at zero or below is left unchanged.
bool FakeSteam::TakeFailure(int32_t* failures)
{
    if (*failures <= 0) return false;
    (*failures)--;
    return true;
}

// ---- interfaces ----

ISteamUser* FakeSteam::GetISteamUser(SteamUserHandle, SteamPipeHandle, const char* version)
{
    // The version string is the key for hiding an interface, so one interface can be missing while
    // the others are present. Returning this converts to the requested base class, so the pointer
    // fits the interface the caller asked for.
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

ISteamRemoteStorage* FakeSteam::GetISteamRemoteStorage(SteamUserHandle, SteamPipeHandle, const char* version)
{
    return missingInterfaces.count(fake_steam::Text(version)) ? nullptr : this;
}

ISteamScreenshots* FakeSteam::GetISteamScreenshots(SteamUserHandle, SteamPipeHandle, const char* version)
{
    return missingInterfaces.count(fake_steam::Text(version)) ? nullptr : this;
}

ISteamUGC* FakeSteam::GetISteamUGC(SteamUserHandle, SteamPipeHandle, const char* version)
{
    return missingInterfaces.count(fake_steam::Text(version)) ? nullptr : this;
}

void* FakeSteam::GetISteamInterface(SteamUserHandle, SteamPipeHandle, const char* version)
{
    // This getter returns an untyped pointer, so no base class can be chosen by conversion; a
    // separate member stands for whichever interface was asked for.
    return missingInterfaces.count(fake_steam::Text(version)) ? nullptr : &otherInterface_;
}

// The returned pointer looks into a stored string and holds only until that name is changed or
// removed. An unknown user gives an empty string, not null.
const char* FakeSteam::GetFriendPersonaName(SteamUserId user)
{
    if (user == userId) return personaName.c_str();
    auto found = names.find(user);
    return found == names.end() ? "" : found->second.c_str();
}

bool FakeSteam::RequestUserInformation(SteamUserId user, bool nameOnly)
{
    calls.push_back("RequestUserInformation " + std::to_string(user) + (nameOnly ? " name" : ""));
    // True means the information still has to be fetched, as in Steam's own interface; false means
    // it is already at hand. Only users listed in unknownUsers give true, and no result is queued
    // here.
    return unknownUsers.count(user) != 0;
}

void FakeSteam::ActivateGameOverlay(const char* dialog)
{
    calls.push_back("ActivateGameOverlay " + fake_steam::Text(dialog));
}

void FakeSteam::ActivateGameOverlayToUser(const char* dialog, SteamUserId user)
{
    calls.push_back("ActivateGameOverlayToUser " + fake_steam::Text(dialog) + " " + std::to_string(user));
}

void FakeSteam::ActivateGameOverlayToWebPage(const char* url)
{
    calls.push_back("ActivateGameOverlayToWebPage " + fake_steam::Text(url));
}

void FakeSteam::ActivateGameOverlayToStore(uint32_t app, int32_t flag)
{
    calls.push_back("ActivateGameOverlayToStore " + std::to_string(app) + " " + std::to_string(flag));
}

// ---- stats and achievements ----

bool FakeSteam::RequestCurrentStats()
{
    calls.push_back("RequestCurrentStats");
    // The outcome travels in statsResult through the posted callback, while the return value only
    // says that the request was sent. A refused request is therefore seen at the next pump, not
    // here.
    Post(UserStatsReceived_t{GameId(), statsResult});
    return true;
}

bool FakeSteam::SetAchievement(const char* name)
{
    calls.push_back("SetAchievement " + fake_steam::Text(name));
    // A refused call is still logged but changes nothing. Names need no prior definition: setting
    // one creates it.
    if (statsCallsSucceed) achievements[fake_steam::Text(name)] = true;
    return statsCallsSucceed;
}

bool FakeSteam::GetAchievement(const char* name, bool* achieved)
{
    calls.push_back("GetAchievement " + fake_steam::Text(name));
    auto found = achievements.find(fake_steam::Text(name));
    // Fails for a name that was never set or cleared, and leaves *achieved untouched. After
    // ClearAchievement the name exists with the value false, so the call succeeds and reports not
    // achieved.
    if (!statsCallsSucceed || found == achievements.end()) return false;
    *achieved = found->second;
    return true;
}

bool FakeSteam::ClearAchievement(const char* name)
{
    calls.push_back("ClearAchievement " + fake_steam::Text(name));
    // Stores false and keeps the entry, so the achievement remains known to GetAchievement.
    if (statsCallsSucceed) achievements[fake_steam::Text(name)] = false;
    return statsCallsSucceed;
}

// Whole-number and float stats live in separate maps, so one name can hold both, and reading with
// the other overload does not find the value.
bool FakeSteam::SetStat(const char* name, int32_t value)
{
    calls.push_back("SetStat " + fake_steam::Text(name) + " " + std::to_string(value));
    if (statsCallsSucceed) intStats[fake_steam::Text(name)] = value;
    return statsCallsSucceed;
}

bool FakeSteam::SetStat(const char* name, float value)
{
    // The trailing "f" tells the float overload apart in the log: 1.5 is written as "1.500000f".
    calls.push_back("SetStat " + fake_steam::Text(name) + " " + std::to_string(value) + "f");
    if (statsCallsSucceed) floatStats[fake_steam::Text(name)] = value;
    return statsCallsSucceed;
}

bool FakeSteam::GetStat(const char* name, int32_t* value)
{
    calls.push_back("GetStat " + fake_steam::Text(name));
    auto found = intStats.find(fake_steam::Text(name));
    // The output is written only on success, so a caller's default survives a failed read.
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
    // The rate replaces the stored value; there is no running average. A count of 30 over a
    // duration of 10 stores 3. A duration of zero or less skips the division and leaves the stat
    // as it was, though the call still reports success.
    if (statsCallsSucceed && duration > 0) floatStats[fake_steam::Text(name)] = float(count / duration);
    return statsCallsSucceed;
}

bool FakeSteam::ResetAllStats(bool achievementsToo)
{
    calls.push_back(achievementsToo ? "ResetAllStats achievements" : "ResetAllStats");
    // Refused as a whole before anything is cleared. On success stats are forgotten, not zeroed,
    // so a later GetStat fails until the stat is set again.
    if (!statsCallsSucceed) return false;
    intStats.clear();
    floatStats.clear();
    if (achievementsToo) achievements.clear();
    return true;
}

bool FakeSteam::StoreStats()
{
    calls.push_back("StoreStats");
    // The stored callback is posted only when the store is accepted; a refusal shows in the return
    // value alone, with nothing to wait for.
    if (storeSucceeds) Post(UserStatsStored_t{GameId(), 1});
    return storeSucceeds;
}

// ---- leaderboards ----

FakeSteam::Board* FakeSteam::BoardOf(SteamLeaderboard board)
{
    // Handles count from 1, leaving 0 to mean no board. With two boards, handle 2 gives boards[1],
    // while 0 and 3 give null.
    return board >= 1 && board <= boards.size() ? &boards[size_t(board - 1)] : nullptr;
}

// Shared by both find calls. The lookup happens now and the answer is queued, so a board added
// between the request and the pump is not seen. A planned I/O failure skips the lookup and the
// creation too.
SteamApiCall FakeSteam::AnswerFind(const std::string& name, bool create)
{
    LeaderboardFindResult_t result{0, 0};
    const bool ioFailure = TakeFailure(&findIoFailures);
    if (!ioFailure) {
        auto found = std::find_if(boards.begin(), boards.end(), [&](const Board& b) { return b.name == name; });
        if (found == boards.end() && create) {
            AddBoard(name);
            // Adding a board may invalidate found, so it is taken afresh; the new board is the
            // last one.
            found = boards.end() - 1;
        }
        // Turns the position into the handle BoardOf expects: the first board gives 1. When
        // nothing was found the result keeps its zeros.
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
    // Sort method and display type are only logged. A created board keeps neither, and
    // UploadLeaderboardScore sorts with the highest score first whatever was asked for.
    return AnswerFind(fake_steam::Text(name), true);
}

const char* FakeSteam::GetLeaderboardName(SteamLeaderboard board)
{
    Board* b = BoardOf(board);
    return b ? b->name.c_str() : "";
}

// Picks entries when the request is made and stores them under a new handle, which
// GetDownloadedLeaderboardEntry reads later. An unknown board, an unhandled kind or a user without
// an entry gives an empty download, not an error.
SteamApiCall FakeSteam::DownloadLeaderboardEntries(SteamLeaderboard board, int32_t kind, int32_t start, int32_t end)
{
    Board* b = BoardOf(board);
    calls.push_back("DownloadLeaderboardEntries " + (b ? b->name : std::string("?")) + " " + std::to_string(kind) +
                    " " + std::to_string(start) + " " + std::to_string(end));
    std::vector<Entry> picked;
    if (b && kind == STEAM_DOWNLOAD_GLOBAL) {
        // The range is in ranks and includes both ends: 1 to 10 picks up to ten entries.
        for (const Entry& e : b->entries)
            if (e.rank >= start && e.rank <= end) picked.push_back(e);
    } else if (b && kind == STEAM_DOWNLOAD_AROUND_USER) {
        auto own = std::find_if(b->entries.begin(), b->entries.end(), [&](const Entry& e) { return e.user == userId; });
        if (own != b->entries.end()) {
            const int64_t at = own - b->entries.begin();
            // Here start and end are offsets from the user's own position, clamped to the board.
            // For the user at index 1 of 5, offsets -2 to 2 give from = 0 and to = 3, so four
            // entries. The sums are 64-bit so that extreme offsets cannot overflow.
            const int64_t from = std::max<int64_t>(0, at + start);
            const int64_t to = std::min<int64_t>(int64_t(b->entries.size()) - 1, at + end);
            for (int64_t i = from; i <= to; i++) picked.push_back(b->entries[size_t(i)]);
        }
    } else if (b && kind == STEAM_DOWNLOAD_FRIENDS) {
        // The range is ignored for friends, and the user's own entry counts as one of them. Ranks
        // stay those of the whole board.
        for (const Entry& e : b->entries)
            if (e.user == userId || friends.count(e.user)) picked.push_back(e);
    }
    const SteamLeaderboardEntries handle = nextEntries_++;
    LeaderboardScoresDownloaded_t result{board, handle, int32_t(picked.size())};
    // Kept as a copy, so uploads after this point do not change a download already made. The count
    // in the result was taken before the move empties picked.
    downloads_[handle] = std::move(picked);
    const bool ioFailure = TakeFailure(&downloadIoFailures);
    return Queue(result.kKind, NextCall(), ioFailure, &result, sizeof result);
}

bool FakeSteam::GetDownloadedLeaderboardEntry(SteamLeaderboardEntries entries, int32_t index, LeaderboardEntry_t* entry,
                                              int32_t* details, int32_t maxDetails)
{
    auto found = downloads_.find(entries);
    // The index counts from 0 within the download and is unrelated to the rank. A bad handle or
    // index returns false and writes nothing.
    if (found == downloads_.end() || index < 0 || size_t(index) >= found->second.size()) return false;
    const Entry& e = found->second[size_t(index)];
    *entry = {e.user, e.rank, e.score, int32_t(e.details.size()), 0};
    // Copies no more than the caller has room for, while the entry still reports the full count:
    // with 3 details and room for 2, two are copied and the entry says 3. A negative room counts
    // as zero.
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
    // details may be null only when detailCount is zero or less, since the loop reads the array
    // directly.
    for (int32_t i = 0; i < detailCount; i++) {
        line += ' ';
        line += std::to_string(details[i]);
    }
    calls.push_back(line);

    // Starts as a failure: success and changed stay 0 for an unknown board or a planned I/O
    // failure, and the board is left alone.
    LeaderboardScoreUploaded_t result{0, board, score, 0};
    const bool ioFailure = TakeFailure(&uploadIoFailures);
    if (b && !ioFailure) {
        result.success = 1;
        auto own = std::find_if(b->entries.begin(), b->entries.end(), [&](const Entry& e) { return e.user == userId; });
        // A first score counts as better, and an equal one does not. With 500 on the board,
        // uploading 500 or 400 reports success but no change unless the update is forced.
        const bool better = own == b->entries.end() || score > own->score;
        if (better || method == STEAM_UPLOAD_FORCE_UPDATE) {
            result.changed = 1;
            std::vector<int32_t> kept(details, details + std::max(0, detailCount));
            if (own == b->entries.end()) b->entries.push_back({userId, 0, score, kept});
            else *own = {userId, 0, score, kept};
            // Stable, so equal scores keep their order, and a newly added user lands behind others
            // with the same score.
            std::stable_sort(b->entries.begin(), b->entries.end(),
                             [](const Entry& l, const Entry& r) { return l.score > r.score; });
            // Ranks are rewritten for the whole board because one moved entry shifts others. This
            // is also what replaces the 0 given to the new entry above.
            for (size_t i = 0; i < b->entries.size(); i++) b->entries[i].rank = int32_t(i + 1);
        }
    }
    return Queue(result.kKind, NextCall(), ioFailure, &result, sizeof result);
}

// ---- the cloud ----

bool FakeSteam::FileWrite(const char* name, const void* data, int32_t size)
{
    calls.push_back("FileWrite " + fake_steam::Text(name) + " " + std::to_string(size));
    // Null data is refused even for size 0; a non-null pointer with size 0 stores an empty file.
    // An existing file of the same name is replaced.
    if (!data || size < 0 || !cloudForApp) return false;
    remoteFiles[fake_steam::Text(name)] = std::string(static_cast<const char*>(data), size_t(size));
    return true;
}

int32_t FakeSteam::FileRead(const char* name, void* data, int32_t size)
{
    auto found = remoteFiles.find(fake_steam::Text(name));
    if (found == remoteFiles.end() || size < 0) return 0;
    // Reads from the start, up to the smaller of file and buffer: a 10-byte file into 4 bytes
    // gives 4. No terminator is added. A missing file and an empty one both give 0, so FileExists
    // has to tell them apart.
    const size_t copied = std::min(found->second.size(), size_t(size));
    std::memcpy(data, found->second.data(), copied);
    return int32_t(copied);
}

bool FakeSteam::FileForget(const char* name)
{
    calls.push_back("FileForget " + fake_steam::Text(name));
    // Only says whether the file exists; its contents stay, unlike with FileDelete.
    return remoteFiles.count(fake_steam::Text(name)) != 0;
}

bool FakeSteam::FileDelete(const char* name)
{
    calls.push_back("FileDelete " + fake_steam::Text(name));
    return remoteFiles.erase(fake_steam::Text(name)) != 0;
}

bool FakeSteam::FileExists(const char* name) { return remoteFiles.count(fake_steam::Text(name)) != 0; }

SteamApiCall FakeSteam::FileShare(const char* name)
{
    const std::string file = fake_steam::Text(name);
    calls.push_back("FileShare " + file);
    // Call number 0 means the request was never started. No result is queued, so a handler
    // registered for it would wait in vain.
    if (TakeFailure(&zeroCalls)) return 0;
    auto given = shareResults.find(file);
    // Unless shareResults names another outcome for the file, the result code is 1. The handle
    // comes from the log length, which this call has already raised, so a first logged call gives
    // 601 and successive shares differ as long as the log keeps growing.
    RemoteStorageFileShareResult_t result{given == shareResults.end() ? 1 : given->second, 600 + calls.size()};
    return Queue(result.kKind, NextCall(), shareIoFailures.count(file) != 0, &result, sizeof result);
}

bool FakeSteam::SetSyncPlatforms(const char* name, uint32_t platforms)
{
    // The cast makes the all-bits mask print as -1 instead of 4294967295.
    calls.push_back("SetSyncPlatforms " + fake_steam::Text(name) + " " + std::to_string(int32_t(platforms)));
    return true;
}

int32_t FakeSteam::GetFileSize(const char* name)
{
    auto found = remoteFiles.find(fake_steam::Text(name));
    return found == remoteFiles.end() ? 0 : int32_t(found->second.size());
}

bool FakeSteam::GetQuota(uint64_t* total, uint64_t* available)
{
    *total = quotaTotal;
    *available = quotaAvailable;
    return true;
}

SteamApiCall FakeSteam::PublishWorkshopFile(const char* file, const char* preview, uint32_t app, const char* title,
                                            const char* description, int32_t visibility,
                                            const SteamParamStringArray_t* tags, int32_t fileType)
{
    // Absent tags are logged as -1, which keeps a null list apart from an empty one, logged as 0.
    calls.push_back("PublishWorkshopFile " + fake_steam::Text(file) + " " + fake_steam::Text(preview) + " " +
                    std::to_string(app) + " " + fake_steam::Text(title) + " " + fake_steam::Text(description) + " " +
                    std::to_string(visibility) + " " + std::to_string(tags ? tags->count : -1) + " " +
                    std::to_string(fileType));
    return Answer(RemoteStoragePublishFileResult_t{publishResult, 7001, false});
}

SteamApiCall FakeSteam::UGCDownloadToLocation(SteamUGCHandle content, const char* location, uint32_t priority)
{
    calls.push_back("UGCDownloadToLocation " + std::to_string(content) + " " + fake_steam::Text(location) + " " +
                    std::to_string(priority));
    RemoteStorageDownloadUGCResult_t result{1, content, appId, 12, {}, userId};
    // A name longer than the field is cut short and still terminated. No file is written to
    // location; only the result is answered.
    std::snprintf(result.fileName, sizeof result.fileName, "%s", downloadedName.c_str());
    return Answer(result);
}

// ---- screenshots ----

SteamScreenshotHandle FakeSteam::AddScreenshotToLibrary(const char* file, const char* thumbnail, int32_t width,
                                                        int32_t height)
{
    calls.push_back("AddScreenshotToLibrary " + fake_steam::Text(file) + " " + fake_steam::Text(thumbnail) + " " +
                    std::to_string(width) + " " + std::to_string(height));
    // Each screenshot gets the next number, so handles are distinct and rise in the order of the
    // calls.
    return nextScreenshot_++;
}

// ---- the workshop ----

SteamUGCDetails_t FakeSteam::Details(SteamPublishedFileId item, const char* title)
{
    // Value-initialised so that fields not set below are zero and the text fields end properly.
    SteamUGCDetails_t d{};
    const uint32_t n = uint32_t(item);
    d.publishedFileId = item;
    d.result = 1;
    d.fileType = 0;
    d.creatorAppId = 480;
    d.consumerAppId = 480;
    std::snprintf(d.title, sizeof d.title, "%s", title);
    std::snprintf(d.description, sizeof d.description, "about %s", title);
    d.steamIdOwner = 0x0110000100000000ull + n;
    d.timeCreated = 1000 + n;
    d.timeUpdated = 2000 + n;
    d.timeAddedToUserList = 3000 + n;
    d.visibility = 0;
    d.acceptedForUse = true;
    std::snprintf(d.tags, sizeof d.tags, "Levels,Hard");
    d.file = 100 + item;
    d.previewFile = 200 + item;
    std::snprintf(d.fileName, sizeof d.fileName, "%s.dat", title);
    d.fileSize = int32_t(10 * n);
    d.previewFileSize = int32_t(n);
    std::snprintf(d.url, sizeof d.url, "http://127.0.0.1/%u", n);
    d.votesUp = 4;
    d.votesDown = 1;
    d.score = 0.75f;
    d.numChildren = 2;
    return d;
}

SteamUGCQueryHandle FakeSteam::CreateQueryUserUGCRequest(uint32_t account, int32_t listType, int32_t matchingType,
                                                         int32_t sortOrder, uint32_t creatorApp, uint32_t consumerApp,
                                                         uint32_t page)
{
    calls.push_back("CreateQueryUserUGCRequest " + std::to_string(account) + " " + std::to_string(listType) + " " +
                    std::to_string(matchingType) + " " + std::to_string(sortOrder) + " " + std::to_string(creatorApp) +
                    " " + std::to_string(consumerApp) + " " + std::to_string(page));
    // The handle joins the open queries before it is returned. Queries and item updates draw from
    // the same counter, so an update handle is never mistaken for an open query.
    queries_.insert(nextHandle_);
    return nextHandle_++;
}

SteamUGCQueryHandle FakeSteam::CreateQueryAllUGCRequest(int32_t queryType, int32_t matchingType, uint32_t creatorApp,
                                                        uint32_t consumerApp, uint32_t page)
{
    calls.push_back("CreateQueryAllUGCRequest " + std::to_string(queryType) + " " + std::to_string(matchingType) + " " +
                    std::to_string(creatorApp) + " " + std::to_string(consumerApp) + " " + std::to_string(page));
    queries_.insert(nextHandle_);
    return nextHandle_++;
}

SteamApiCall FakeSteam::SendQueryUGCRequest(SteamUGCQueryHandle query)
{
    calls.push_back("SendQueryUGCRequest " + std::to_string(query));
    // Only result code 1 carries entries. The total is at least the number returned: 3 results
    // with totalMatching 0 report 3, and with totalMatching 50 they report 50.
    const uint32_t found = queryResult == 1 ? uint32_t(queryResults.size()) : 0;
    return Answer(SteamUGCQueryCompleted_t{query, queryResult, found, std::max(totalMatching, found), false});
}

bool FakeSteam::GetQueryUGCResult(SteamUGCQueryHandle query, uint32_t index, SteamUGCDetails_t* details)
{
    // Open queries share the one queryResults list; the handle only has to be unreleased. Results
    // must therefore be read before ReleaseQueryUGCRequest.
    if (!queries_.count(query) || index >= queryResults.size()) return false;
    *details = queryResults[index];
    return true;
}

bool FakeSteam::ReleaseQueryUGCRequest(SteamUGCQueryHandle query)
{
    calls.push_back("ReleaseQueryUGCRequest " + std::to_string(query));
    // A second release of the same handle returns false, as does a handle that was never given
    // out.
    return queries_.erase(query) != 0;
}

bool FakeSteam::AddRequiredTag(SteamUGCQueryHandle query, const char* tag)
{
    // The query setters pass one line of text to Set and return its answer. The options do not
    // filter queryResults, so a caller can only check that they were sent.
    return Set("AddRequiredTag " + std::to_string(query) + " " + fake_steam::Text(tag));
}

bool FakeSteam::AddExcludedTag(SteamUGCQueryHandle query, const char* tag)
{
    return Set("AddExcludedTag " + std::to_string(query) + " " + fake_steam::Text(tag));
}

bool FakeSteam::SetReturnLongDescription(SteamUGCQueryHandle query, bool on)
{
    return Set("SetReturnLongDescription " + std::to_string(query) + " " + std::to_string(on));
}

bool FakeSteam::SetReturnTotalOnly(SteamUGCQueryHandle query, bool on)
{
    return Set("SetReturnTotalOnly " + std::to_string(query) + " " + std::to_string(on));
}

bool FakeSteam::SetAllowCachedResponse(SteamUGCQueryHandle query, uint32_t maxAgeSeconds)
{
    return Set("SetAllowCachedResponse " + std::to_string(query) + " " + std::to_string(maxAgeSeconds));
}

bool FakeSteam::SetCloudFileNameFilter(SteamUGCQueryHandle query, const char* name)
{
    return Set("SetCloudFileNameFilter " + std::to_string(query) + " " + fake_steam::Text(name));
}

bool FakeSteam::SetMatchAnyTag(SteamUGCQueryHandle query, bool on)
{
    return Set("SetMatchAnyTag " + std::to_string(query) + " " + std::to_string(on));
}

bool FakeSteam::SetSearchText(SteamUGCQueryHandle query, const char* text)
{
    return Set("SetSearchText " + std::to_string(query) + " " + fake_steam::Text(text));
}

bool FakeSteam::SetRankedByTrendDays(SteamUGCQueryHandle query, uint32_t days)
{
    return Set("SetRankedByTrendDays " + std::to_string(query) + " " + std::to_string(days));
}

SteamApiCall FakeSteam::RequestUGCDetails(SteamPublishedFileId item, uint32_t maxAgeSeconds)
{
    calls.push_back("RequestUGCDetails " + std::to_string(item) + " " + std::to_string(maxAgeSeconds));
    // The details are built from the item number under the fixed title "item", so any number gets
    // an answer, known or not.
    return Answer(SteamUGCRequestUGCDetailsResult_t{Details(item, "item"), true});
}

SteamApiCall FakeSteam::CreateItem(uint32_t consumerApp, int32_t fileType)
{
    calls.push_back("CreateItem " + std::to_string(consumerApp) + " " + std::to_string(fileType));
    return Answer(CreateItemResult_t{1, createdItem, true});
}

SteamUGCUpdateHandle FakeSteam::StartItemUpdate(uint32_t consumerApp, SteamPublishedFileId item)
{
    calls.push_back("StartItemUpdate " + std::to_string(consumerApp) + " " + std::to_string(item));
    // The handle is not recorded. The setters below use it only as text, so the log is where an
    // update can be followed from start to submission.
    return nextHandle_++;
}

bool FakeSteam::SetItemTitle(SteamUGCUpdateHandle update, const char* title)
{
    return Set("SetItemTitle " + std::to_string(update) + " " + fake_steam::Text(title));
}

bool FakeSteam::SetItemDescription(SteamUGCUpdateHandle update, const char* description)
{
    return Set("SetItemDescription " + std::to_string(update) + " " + fake_steam::Text(description));
}

bool FakeSteam::SetItemVisibility(SteamUGCUpdateHandle update, int32_t visibility)
{
    return Set("SetItemVisibility " + std::to_string(update) + " " + std::to_string(visibility));
}

bool FakeSteam::SetItemTags(SteamUGCUpdateHandle update, const SteamParamStringArray_t* tags)
{
    std::string line = "SetItemTags " + std::to_string(update);
    // A null list logs just the handle, the same line as an empty list. Null strings within the
    // list appear as "<null>".
    for (int32_t i = 0; tags && i < tags->count; i++) line += " " + fake_steam::Text(tags->strings[i]);
    return Set(line);
}

bool FakeSteam::SetItemContent(SteamUGCUpdateHandle update, const char* folder)
{
    return Set("SetItemContent " + std::to_string(update) + " " + fake_steam::Text(folder));
}

bool FakeSteam::SetItemPreview(SteamUGCUpdateHandle update, const char* file)
{
    return Set("SetItemPreview " + std::to_string(update) + " " + fake_steam::Text(file));
}

SteamApiCall FakeSteam::SubmitItemUpdate(SteamUGCUpdateHandle update, const char* changeNote)
{
    calls.push_back("SubmitItemUpdate " + std::to_string(update) + " " + fake_steam::Text(changeNote));
    // Ends the update with result code 1 whatever the earlier setters returned.
    return Answer(SubmitItemUpdateResult_t{1, false});
}

int32_t FakeSteam::GetItemUpdateProgress(SteamUGCUpdateHandle update, uint64_t* processed, uint64_t* total)
{
    calls.push_back("GetItemUpdateProgress " + std::to_string(update));
    *processed = updateProcessed;
    *total = updateTotal;
    // The status and both byte counts come from public fields, so progress moves only when those
    // fields are changed, not with time or pumps.
    return updateStatus;
}

SteamApiCall FakeSteam::SubscribeItem(SteamPublishedFileId item)
{
    calls.push_back("SubscribeItem " + std::to_string(item));
    // Subscribing answers with success but leaves subscribed and items unchanged;
    // GetSubscribedItems shows only what was put in that list directly.
    return Answer(RemoteStorageSubscribePublishedFileResult_t{1, item});
}

SteamApiCall FakeSteam::UnsubscribeItem(SteamPublishedFileId item)
{
    calls.push_back("UnsubscribeItem " + std::to_string(item));
    return Answer(RemoteStorageUnsubscribePublishedFileResult_t{1, item});
}

uint32_t FakeSteam::GetSubscribedItems(SteamPublishedFileId* ids, uint32_t max)
{
    // Never writes more than max ids: with 5 subscribed and max 3, the first 3 are copied and 3 is
    // returned. A max of 0 copies nothing.
    const uint32_t count = std::min(max, uint32_t(subscribed.size()));
    std::copy_n(subscribed.begin(), count, ids);
    return count;
}

uint32_t FakeSteam::GetItemState(SteamPublishedFileId item)
{
    auto found = items.find(item);
    // An unknown item has no state bits set, the same answer as a known item whose state is 0.
    return found == items.end() ? 0 : found->second.state;
}

bool FakeSteam::GetItemInstallInfo(SteamPublishedFileId item, uint64_t* sizeOnDisk, char* folder, uint32_t folderSize,
                                   uint32_t* timeStamp)
{
    auto found = items.find(item);
    // Needs the installed bit in the item's state, and room for at least the terminator in folder.
    // On failure no output is written.
    if (found == items.end() || !(found->second.state & STEAM_ITEM_INSTALLED) || folderSize == 0) return false;
    *sizeOnDisk = found->second.sizeOnDisk;
    *timeStamp = 77;
    // A path longer than the buffer is cut short and terminated, and the call still returns true.
    std::snprintf(folder, folderSize, "%s", found->second.folder.c_str());
    return true;
}

bool FakeSteam::GetItemDownloadInfo(SteamPublishedFileId item, uint64_t* downloaded, uint64_t* total)
{
    auto found = items.find(item);
    // Whether there is download information is a flag of its own, so a download of 0 out of 0
    // bytes can be told apart from no download at all.
    if (found == items.end() || !found->second.downloadInfo) return false;
    *downloaded = found->second.downloaded;
    *total = found->second.total;
    return true;
}

} // namespace Host
