// Workshop items through the Steam link.
#include "Files/Steam/steam_ugc.h"

#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/IO/Win32/FileSystem.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Steam/SteamCallbacks.h"
#include "Files/Support/DataStructures.h"

#include <cstring>
#include <string>
#include <vector>

namespace steam_ugc {

// Room for an item's install folder when it is whitelisted; the last byte is kept for the closing
// zero, which leaves 1023 characters.
constexpr uint32_t kFolderBytes = 1024;
constexpr uint32_t kInstallInfoFolderBytes = 512;
constexpr size_t kDestinationBytes = 2048;

// Hands the finished map to the event queue. Every entry must be in before this call, and no
// function here touches the map after it.
void Post(int32_t map) { Async_PostEvent(map, ASYNC_EVENT_STEAM); }

// A result map's first entries: the request id, the event type and the result (0 after an
// IO failure).
int32_t ResultMap(int32_t id, const char* eventType, int32_t result, bool ioFailure)
{
    // Each entry is a key, a number and a text; the event type alone passes a text. A result of 1
    // that comes with an IO failure is stored as 0, so scripts need to test only one value.
    return DS_MapCreateWithEntries(3, "id", double(id), nullptr, "event_type", 0.0, eventType, "result",
                                   ioFailure ? 0.0 : double(result), nullptr);
}

// A notice's map: its event type and the item.
void PostNotice(const char* eventType, Host::SteamPublishedFileId item)
{
    // Notices answer no request, so their map has no id; a script tells them apart by the event
    // type.
    const int32_t map = DS_MapCreateWithEntries(1, "event_type", 0.0, eventType);
    // Item ids are 64 bits wide and go in as integers: a double holds whole numbers exactly only
    // up to 2^53.
    DS_MapAddInt64(map, "published_file_id", int64_t(item));
    Post(map);
}

// What a request's handler keeps besides its id: a query's handle, a download's name.
struct Request {
    // The number StartRequest returned to the script, repeated in the map so that the script can
    // match the answer to its request.
    int32_t id;
    Host::SteamUGCQueryHandle query = 0;
    std::string destination;
};

// The PostResult overloads are chosen by result type, which is how the one handler template serves
// every request. A new request type needs an overload here, above the template.
void PostResult(const Request& r, const Host::CreateItemResult_t& result, bool ioFailure)
{
    const int32_t map = ResultMap(r.id, "ugc_create_item", result.result, ioFailure);
    DS_MapAddReal(map, "legal_agreement_required", result.legalAgreementRequired ? 1 : 0);
    DS_MapAddInt64(map, "published_file_id", int64_t(result.publishedFileId));
    Post(map);
}

void PostResult(const Request& r, const Host::SubmitItemUpdateResult_t& result, bool ioFailure)
{
    const int32_t map = ResultMap(r.id, "ugc_update_item", result.result, ioFailure);
    DS_MapAddReal(map, "legal_agreement_required", result.legalAgreementRequired ? 1 : 0);
    Post(map);
}

void PostResult(const Request& r, const Host::RemoteStorageSubscribePublishedFileResult_t& result, bool ioFailure)
{
    const int32_t map = ResultMap(r.id, "ugc_subscribe_item", result.result, ioFailure);
    DS_MapAddInt64(map, "published_file_id", int64_t(result.publishedFileId));
    Post(map);
}

void PostResult(const Request& r, const Host::RemoteStorageUnsubscribePublishedFileResult_t& result, bool ioFailure)
{
    const int32_t map = ResultMap(r.id, "ugc_unsubscribe_item", result.result, ioFailure);
    DS_MapAddInt64(map, "published_file_id", int64_t(result.publishedFileId));
    Post(map);
}

void PostResult(const Request& r, const Host::SteamUGCRequestUGCDetailsResult_t& result, bool ioFailure)
{
    const int32_t map = ResultMap(r.id, "ugc_item_details", result.details.result, ioFailure);
    DS_MapAddReal(map, "cached_data", result.cachedData ? 1 : 0);
    // Details are filled in only on success, so after a failure the map has no title, owner or
    // other item keys. The fill adds "result" again, with the same value of 1.
    if (!ioFailure && result.details.result == 1) Steam_UGC_FillDetailsMap(result.details, map);
    Post(map);
}

void PostResult(const Request& r, const Host::SteamUGCQueryCompleted_t& result, bool ioFailure)
{
    const int32_t map = ResultMap(r.id, "ugc_query", result.result, ioFailure);
    DS_MapAddReal(map, "num_results", result.numResults);
    DS_MapAddReal(map, "total_matching", result.totalMatchingResults);
    // The handle comes from the request, not from the result, so it is right even when the call
    // failed and the result is blank.
    DS_MapAddInt64(map, "ugc_query_handle", int64_t(r.query));
    DS_MapAddReal(map, "cached_data", result.cachedData ? 1 : 0);
    Host::ISteamUGC* ugc = Steam_UGC();
    // "results_list" exists only when the query succeeded with at least one item; readers must
    // check for the key.
    if (!ioFailure && result.result == 1 && result.numResults > 0) {
        const int32_t list = DS_CreateList();
        // The list is attached while still empty and filled through its index afterwards.
        DS_MapAddList(map, "results_list", list);
        for (uint32_t i = 0; i < result.numResults; i++) {
            Host::SteamUGCDetails_t details{};
            // An item Steam cannot give is left out, so the list may be shorter than
            // "num_results": 10 results with one unreadable give 9 entries.
            if (!ugc->GetQueryUGCResult(r.query, i, &details)) continue;
            const int32_t entry = int32_t(DS_CreateMap());
            Steam_UGC_FillDetailsMap(details, entry);
            DS_ListAddMap(list, entry);
        }
    }
    // Released on failure as well as success, and only after the loop has read from it. By the
    // time the script sees "ugc_query_handle" the query is gone, and the number serves only to
    // recognise it.
    ugc->ReleaseQueryUGCRequest(r.query);
    Post(map);
}

void PostResult(const Request& r, const Host::RemoteStorageDownloadUGCResult_t& result, bool ioFailure)
{
    const int32_t map = ResultMap(r.id, "ugc_download", result.result, ioFailure);
    // One byte longer than Steam's field and zeroed, so a name that fills the whole field still
    // ends.
    char original[sizeof result.fileName + 1] = {};
    std::memcpy(original, result.fileName, sizeof result.fileName);
    DS_MapAddString(map, "original_filename", original);
    // The name as the script gave it, not the full path it was resolved to.
    DS_MapAddString(map, "dest_filename", r.destination.c_str());
    DS_MapAddInt64(map, "ugc_handle", int64_t(result.file));
    Post(map);
}

// The handler of one request: it posts the request's result map, and goes.
template <class Result>
class CUGCResultHandler final : public CSteamRequestHandler {
public:
    explicit CUGCResultHandler(Request request) : m_request(std::move(request)) {}
    void Wait(Host::SteamApiCall call) { Steam_AwaitResult(m_callResult, call, this, &CUGCResultHandler::OnResult); }

private:
    void OnResult(Result* result, bool ioFailure)
    {
        PostResult(m_request, *result, ioFailure);
        // Must come last. The call result has cleared its call before this runs, so the member's
        // destructor unregisters nothing.
        delete this;
    }

    Request m_request;
    CCallResult<CUGCResultHandler, Result> m_callResult;
};

// Takes the request id, makes the call and waits for its result; -1 without the interface.
template <class Result, class MakeCall>
int32_t StartRequest(MakeCall makeCall, Host::SteamUGCQueryHandle query = 0, std::string destination = {})
{
    if (!Steam_UGC()) return -1;
    const int32_t id = HTTP_TakeRequestId();
    auto* handler = new CUGCResultHandler<Result>(Request{id, query, std::move(destination)});
    // An unsent call (0) is answered inside Wait: the result map is then posted before the id is
    // returned, and the handler is already deleted. Nothing may use the handler after this line.
    handler->Wait(makeCall());
    return id;
}

// The folder as the file builtins may read it; an empty or relative one is none.
void AllowFolder(const std::string& folder)
{
    if (folder.empty() || folder[0] != '/') return;
    // The same item comes here at start, on install and on every install query; this test keeps
    // its folder from being added and logged again.
    if (File_IsUnderAllowedFolder(AllowedPathList::Read, folder.c_str())) return;
    DebugConsole->Output("Adding Workshop Item to whitelist: %s\n", folder.c_str());
    File_AddAllowedPath(AllowedPathList::Read, folder.c_str(), true);
}

// A legacy item names a file: its folder is the item's.
std::string ItemFolder(const char* installed, uint32_t state)
{
    // The bit test binds tighter than the choice, so this reads as (state & LEGACY) ? directory :
    // path.
    return state & Host::STEAM_ITEM_LEGACY ? File_GetDirectory(installed) : std::string(installed);
}

// Asks for the count, makes room, then cuts the list to what Steam really filled in: with 5
// counted and 4 delivered, 4 remain. With no items the second call is skipped.
std::vector<Host::SteamPublishedFileId> SubscribedItems(Host::ISteamUGC* ugc)
{
    std::vector<Host::SteamPublishedFileId> items(ugc->GetNumSubscribedItems());
    items.resize(items.empty() ? 0 : ugc->GetSubscribedItems(items.data(), uint32_t(items.size())));
    return items;
}

} // namespace steam_ugc

// Listens for Steam's item notices for as long as it lives: each member registers when constructed
// and unregisters when destroyed.
class CUGCCallbacks {
public:
    CUGCCallbacks()
        : m_subscribed(this, &CUGCCallbacks::OnSubscribed),
          m_unsubscribed(this, &CUGCCallbacks::OnUnsubscribed),
          m_installed(this, &CUGCCallbacks::OnInstalled)
    {
    }

private:
    // Notices that name another application are dropped without a log line or an event.
    static bool OwnApp(uint32_t appId) { return appId == Steam_AppId(); }
    void OnSubscribed(Host::RemoteStoragePublishedFileSubscribed_t* result)
    {
        if (!OwnApp(result->appId)) return;
        // The log shows only the low 32 bits of the id: 0x100000002 is printed as 2. The posted
        // map carries the whole id.
        DebugConsole->Output("Steam UGC - an item was subscribed (%ld)\n", long(uint32_t(result->publishedFileId)));
        steam_ugc::PostNotice("ugc_item_subscribed", result->publishedFileId);
    }
    void OnUnsubscribed(Host::RemoteStoragePublishedFileUnsubscribed_t* result)
    {
        if (!OwnApp(result->appId)) return;
        DebugConsole->Output("Steam UGC - an item was unsubscribed (%ld)\n", long(uint32_t(result->publishedFileId)));
        steam_ugc::PostNotice("ugc_item_unsubscribed", result->publishedFileId);
    }
    void OnInstalled(Host::ItemInstalled_t* result)
    {
        if (!OwnApp(result->appId)) return;
        DebugConsole->Output("SteamUGC - an item was installed (%x)\n", uint32_t(result->publishedFileId));
        // Whitelisted before the notice is posted, so a script that handles the event can already
        // read the item's folder.
        Steam_UGC_WhitelistItem(result->publishedFileId);
        steam_ugc::PostNotice("ugc_item_installed", result->publishedFileId);
    }

    CCallback<CUGCCallbacks, Host::RemoteStoragePublishedFileSubscribed_t> m_subscribed;
    CCallback<CUGCCallbacks, Host::RemoteStoragePublishedFileUnsubscribed_t> m_unsubscribed;
    CCallback<CUGCCallbacks, Host::ItemInstalled_t> m_installed;
};

void Steam_UGC_Init()
{
    // Created before the interface is checked, so the notices are registered even when the rest of
    // the setup stops.
    g_SteamState.ugcCallbacks = new CUGCCallbacks();
    if (Steam_LoggedOn()) {
        DebugConsole->Output("Logged in steam user id %ld\n", long(uint32_t(Steam_User()->GetSteamID())));
    }
    Host::ISteamUGC* ugc = Steam_UGC();
    if (!ugc) {
        DebugConsole->Output("SteamUGC is NULL, stopping init\n");
        return;
    }
    DebugConsole->Output("Found %d subscribed items\n", int32_t(ugc->GetNumSubscribedItems()));
    // Items installed earlier bring no install notice now, so their folders are allowed here.
    // Those not yet installed are passed over and follow through OnInstalled.
    for (Host::SteamPublishedFileId item : steam_ugc::SubscribedItems(ugc)) Steam_UGC_WhitelistItem(item);
}

void Steam_UGC_Shutdown()
{
    // Unregisters all three notices through the members' destructors.
    delete g_SteamState.ugcCallbacks;
    g_SteamState.ugcCallbacks = nullptr;
}

void Steam_UGC_WhitelistItem(Host::SteamPublishedFileId item)
{
    Host::ISteamUGC* ugc = Steam_UGC();
    if (!ugc) return;
    // The state is needed for its legacy bit, which decides whether the install path names a
    // folder or a file.
    const uint32_t state = ugc->GetItemState(item);
    uint64_t size = 0;
    uint32_t stamp = 0;
    char folder[steam_ugc::kFolderBytes] = {};
    // Without install information there is no folder to allow, so an item that is not installed
    // ends here quietly.
    if (!ugc->GetItemInstallInfo(item, &size, folder, sizeof folder, &stamp)) return;
    folder[sizeof folder - 1] = 0;
    steam_ugc::AllowFolder(steam_ugc::ItemFolder(folder, state));
}

// Shared by the item details and by each entry of a query, so both give scripts the same keys. It
// only adds to the map: the caller creates it and decides where it goes.
void Steam_UGC_FillDetailsMap(const Host::SteamUGCDetails_t& d, int32_t map)
{
    // Steam's texts are whole arrays: each is cut at its end.
    auto text = [](const char* field, size_t size) { return std::string(field, strnlen(field, size)); };
    // Ids and file handles are stored as 64-bit integers, the smaller numbers as reals.
    DS_MapAddInt64(map, "published_file_id", int64_t(d.publishedFileId));
    DS_MapAddReal(map, "result", d.result);
    DS_MapAddReal(map, "file_type", d.fileType);
    DS_MapAddReal(map, "creator_app_id", d.creatorAppId);
    DS_MapAddReal(map, "consumer_app_id", d.consumerAppId);
    DS_MapAddString(map, "title", text(d.title, sizeof d.title).c_str());
    DS_MapAddString(map, "description", text(d.description, sizeof d.description).c_str());
    DS_MapAddInt64(map, "steam_id_owner", int64_t(d.steamIdOwner));
    DS_MapAddReal(map, "time_created", d.timeCreated);
    DS_MapAddReal(map, "time_updated", d.timeUpdated);
    DS_MapAddReal(map, "time_added_to_user_list", d.timeAddedToUserList);
    DS_MapAddReal(map, "visibility", d.visibility);
    DS_MapAddReal(map, "banned", d.banned ? 1 : 0);
    DS_MapAddReal(map, "accepted_for_use", d.acceptedForUse ? 1 : 0);
    DS_MapAddReal(map, "tags_truncated", d.tagsTruncated ? 1 : 0);
    DS_MapAddString(map, "tags", text(d.tags, sizeof d.tags).c_str());
    DS_MapAddInt64(map, "handle_file", int64_t(d.file));
    DS_MapAddInt64(map, "handle_preview_file", int64_t(d.previewFile));
    DS_MapAddString(map, "filename", text(d.fileName, sizeof d.fileName).c_str());
    DS_MapAddReal(map, "file_size", d.fileSize);
    DS_MapAddReal(map, "preview_file_size", d.previewFileSize);
    DS_MapAddString(map, "url", text(d.url, sizeof d.url).c_str());
    DS_MapAddReal(map, "votes_up", d.votesUp);
    DS_MapAddReal(map, "votes_down", d.votesDown);
    DS_MapAddReal(map, "score", d.score);
    DS_MapAddReal(map, "num_children", d.numChildren);
    // The low half of a 64-bit Steam id is the account number: 0x0110000100000005 gives 5.
    DS_MapAddReal(map, "account_id_owner", uint32_t(d.steamIdOwner));
}

int32_t Steam_UGC_CreateItem(uint32_t consumerAppId, int32_t fileType)
{
    // The call captures its arguments by reference, which holds because StartRequest runs it
    // before returning. StartRequest also checks the interface first, so the call itself need not.
    return steam_ugc::StartRequest<Host::CreateItemResult_t>(
        [&] { return Steam_UGC()->CreateItem(consumerAppId, fileType); });
}

int32_t Steam_UGC_SubmitItemUpdate(Host::SteamUGCUpdateHandle update, const char* changeNote)
{
    return steam_ugc::StartRequest<Host::SubmitItemUpdateResult_t>(
        [&] { return Steam_UGC()->SubmitItemUpdate(update, changeNote); });
}

int32_t Steam_UGC_SubscribeItem(Host::SteamPublishedFileId item)
{
    return steam_ugc::StartRequest<Host::RemoteStorageSubscribePublishedFileResult_t>(
        [&] { return Steam_UGC()->SubscribeItem(item); });
}

int32_t Steam_UGC_UnsubscribeItem(Host::SteamPublishedFileId item)
{
    return steam_ugc::StartRequest<Host::RemoteStorageUnsubscribePublishedFileResult_t>(
        [&] { return Steam_UGC()->UnsubscribeItem(item); });
}

int32_t Steam_UGC_RequestItemDetails(Host::SteamPublishedFileId item, uint32_t maxAgeSeconds)
{
    return steam_ugc::StartRequest<Host::SteamUGCRequestUGCDetailsResult_t>(
        [&] { return Steam_UGC()->RequestUGCDetails(item, maxAgeSeconds); });
}

int32_t Steam_UGC_SendQuery(Host::SteamUGCQueryHandle query)
{
    // The query is passed twice: once to be sent, and once to be kept with the request, whose
    // result reads the items from it and then releases it. A query that was sent must not be
    // released again by the caller.
    return steam_ugc::StartRequest<Host::SteamUGCQueryCompleted_t>(
        [&] { return Steam_UGC()->SendQueryUGCRequest(query); }, query);
}

int32_t Steam_UGC_Download(Host::SteamUGCHandle content, const char* name)
{
    Host::ISteamRemoteStorage* storage = Steam_RemoteStorage();
    char path[steam_ugc::kDestinationBytes];
    // The script's name is resolved into the save area; an empty path means it was not accepted,
    // and the download is refused before a request id is taken.
    File_ResolveSavePath(path, sizeof path, name);
    if (!storage || !*path) {
        DebugConsole->Output("steam_ugc_download: the destination %s is refused\n", name ? name : "");
        return -1;
    }
    // The download itself goes through remote storage, yet StartRequest still returns -1 when the
    // workshop interface is absent. The query stays 0, as there is none to release.
    return steam_ugc::StartRequest<Host::RemoteStorageDownloadUGCResult_t>(
        [&] { return storage->UGCDownloadToLocation(content, path, 0); }, 0, name ? name : "");
}

bool Steam_UGC_SetItemTags(Host::SteamUGCUpdateHandle update, const ScriptValue* tags)
{
    Host::ISteamUGC* ugc = Steam_UGC();
    std::vector<const char*> texts;
    // Only the first row of the array is read, and entries that are not strings are skipped: ["a",
    // 5, "b"] sets the tags a and b.
    if (ugc && ScriptValue_Kind(tags) == VALUE_ARRAY && tags->arr && tags->arr->rowCount > 0) {
        const ArrayRow& row = tags->arr->rows[0];
        for (int32_t i = 0; i < row.length; i++)
            if (ScriptValue_Kind(&row.items[i]) == VALUE_STRING) texts.push_back(ScriptValue_GetStringText(&row.items[i]));
    }
    // Also covers a null interface, for which nothing was collected, so the call below always has
    // one. An array without strings is refused, so it cannot be used to clear an item's tags.
    if (texts.empty()) return false;
    // Holds pointers into the vector, which must stay unchanged until the call returns.
    const Host::SteamParamStringArray_t array{texts.data(), int32_t(texts.size())};
    return ugc->SetItemTags(update, &array);
}

bool Steam_UGC_SetItemContent(Host::SteamUGCUpdateHandle update, const char* folder)
{
    Host::ISteamUGC* ugc = Steam_UGC();
    char path[1024];
    File_ResolveSavePath(path, sizeof path, folder);
    // The save area comes first; the program's own folder is tried only if no such directory
    // exists there, and it overwrites the path.
    if (!File_DirectoryExists(path)) File_ResolveBundlePath(path, sizeof path, folder);
    // Tests the directory again because the path may now be the second one. A null interface ends
    // with the same message.
    if (!ugc || !*path || !File_DirectoryExists(path)) {
        DebugConsole->Output("ERROR:failed to find content directory %s\n", folder);
        return false;
    }
    DebugConsole->Output("Found content directory: %s\n", path);
    const bool set = ugc->SetItemContent(update, path);
    DebugConsole->Output("SetItemContent result=%d\n", set ? 1 : 0);
    return set;
}

bool Steam_UGC_SetItemPreview(Host::SteamUGCUpdateHandle update, const char* file)
{
    Host::ISteamUGC* ugc = Steam_UGC();
    std::string path;
    // A missing interface and a missing file give the same answer and the same log line.
    if (!ugc || !Steam_FindLocalFile(file, &path)) {
        DebugConsole->Output("ERROR:failed to find preview file %s\n", file);
        return false;
    }
    DebugConsole->Output("found preview file: %s\n", path.c_str());
    const bool set = ugc->SetItemPreview(update, path.c_str());
    DebugConsole->Output("SetItemPreview result=%d\n", set ? 1 : 0);
    return set;
}

bool Steam_UGC_GetItemUpdateProgress(Host::SteamUGCUpdateHandle update, int32_t map)
{
    // Indexed by Steam's status code, so the order matters, and the bound of 6 below must follow
    // the table's length. Status 3 gives "UploadingContent"; -1 or 6 gives "unknown".
    static const char* const kStatus[] = {"Invalid",          "PreparingConfig",      "PreparingContent",
                                          "UploadingContent", "UploadingPreviewFile", "CommittingChanges"};
    Host::ISteamUGC* ugc = Steam_UGC();
    if (!ugc) return false;
    uint64_t processed = 0;
    uint64_t total = 0;
    const int32_t status = ugc->GetItemUpdateProgress(update, &processed, &total);
    // A negative index means the caller wants no map. True tells only that the interface was
    // there, not that the update is valid: that is in "status_code".
    if (map < 0) return true;
    DS_MapClearByIndex(map);
    DS_MapAddReal(map, "status_code", status);
    DS_MapAddString(map, "status_string", status >= 0 && status < 6 ? kStatus[status] : "unknown");
    DS_MapAddReal(map, "bytes_processed", double(processed));
    DS_MapAddReal(map, "bytes_total", double(total));
    return true;
}

bool Steam_UGC_GetItemInstallInfo(Host::SteamPublishedFileId item, int32_t map)
{
    Host::ISteamUGC* ugc = Steam_UGC();
    if (!ugc) return false;
    const uint32_t state = ugc->GetItemState(item);
    uint64_t size = 0;
    uint32_t stamp = 0;
    char folder[steam_ugc::kInstallInfoFolderBytes] = {};
    // The result is kept rather than acted on at once, because the map has to be emptied even for
    // an item that is not installed.
    const bool installed = ugc->GetItemInstallInfo(item, &size, folder, sizeof folder, &stamp);
    folder[sizeof folder - 1] = 0;
    if (map >= 0) {
        // Cleared first, so a map used before never shows another item's values; an item that is
        // not installed leaves it empty.
        DS_MapClearByIndex(map);
        if (installed) {
            DS_MapAddReal(map, "size_on_disk", double(size));
            DS_MapAddReal(map, "legacy_item", state & Host::STEAM_ITEM_LEGACY ? 1 : 0);
            // The path as Steam gave it: for a legacy item it names the file, while the folder
            // allowed below is the one holding it.
            DS_MapAddString(map, "folder", folder);
        }
    }
    // Done without a map too, so asking about an installed item is enough to make its folder
    // readable.
    if (installed) steam_ugc::AllowFolder(steam_ugc::ItemFolder(folder, state));
    return installed;
}

bool Steam_UGC_GetItemUpdateInfo(Host::SteamPublishedFileId item, int32_t map)
{
    Host::ISteamUGC* ugc = Steam_UGC();
    if (!ugc) return false;
    uint64_t downloaded = 0;
    uint64_t total = 0;
    // Decides both the return value and whether the map gets entries; the state flags alone don't
    // fill it.
    const bool known = ugc->GetItemDownloadInfo(item, &downloaded, &total);
    const uint32_t state = ugc->GetItemState(item);
    if (map >= 0) {
        DS_MapClearByIndex(map);
        if (known) {
            // Turns one state bit into 1 or 0. The bits are independent, so an item can be
            // installed and need an update at the same time.
            auto bit = [state](uint32_t b) { return state & b ? 1.0 : 0.0; };
            DS_MapAddReal(map, "needs_update", bit(Host::STEAM_ITEM_NEEDS_UPDATE));
            DS_MapAddReal(map, "is_downloading", bit(Host::STEAM_ITEM_DOWNLOADING));
            DS_MapAddReal(map, "bytes_downloaded", double(downloaded));
            DS_MapAddReal(map, "bytes_total", double(total));
            DS_MapAddReal(map, "is_legacy", bit(Host::STEAM_ITEM_LEGACY));
            DS_MapAddReal(map, "is_download_pending", bit(Host::STEAM_ITEM_DOWNLOAD_PENDING));
            DS_MapAddReal(map, "is_installed", bit(Host::STEAM_ITEM_INSTALLED));
        }
    }
    return known;
}

int32_t Steam_UGC_GetSubscribedItems(int32_t list)
{
    Host::ISteamUGC* ugc = Steam_UGC();
    // Returns before the list is cleared, so it keeps its old contents here. A 0 can therefore
    // mean no interface, a bad index or no subscriptions.
    if (!ugc || list < 0) return 0;
    DS_ListClearByIndex(list);
    const std::vector<Host::SteamPublishedFileId> items = steam_ugc::SubscribedItems(ugc);
    for (Host::SteamPublishedFileId item : items) DS_ListAddInt64(list, int64_t(item));
    // The number of ids really added, which may be below the count Steam first reported.
    return int32_t(items.size());
}
