// Asynchronous buffer saves and loads. A save copies its bytes at once; a load raises
// its buffer's pending-load count until the result is delivered. Without a group each
// call is its own request in the folder "default"; inside a group the files wait for
// buffer_async_group_end. The work runs in the asynchronous pump on the main thread.
#include "Files/Buffer/BufferAsync.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Code/Arguments.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Support/DataStructures.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {
// Joined group and file names longer than this are refused.
constexpr size_t kPathLimit = 1023;

// One file of a request. A load names its buffer by index, not by pointer, so that LoadFiles can
// look it up again when the work runs and find out whether it still exists.
struct AsyncFileEntry {
    int32_t bufferId = -1;     // loads
    std::string name;
    std::vector<uint8_t> data; // saves: the bytes as they were when queued
    // For a save, the clipped byte count; for a load, the script's own argument, handed on to
    // Buffer_CopyMemory as it came.
    int32_t size = 0;
    int32_t offset = 0;
};

// One request over one or more files, either all saves or all loads. Work does the file access and
// Complete builds the result for the script; both receive the base type and cast it back.
class ASYNC_SAVE_LOAD_REQ_CONTEXT final : public HTTP_REQ_CONTEXT {
public:
    ASYNC_SAVE_LOAD_REQ_CONTEXT(std::vector<AsyncFileEntry> entries, std::string group, bool save, bool inGroup);

    std::vector<AsyncFileEntry> m_entries;
    std::string m_group;
    bool m_isSave;
    // Stays 1 while all goes well. A single file that fails sets it to 0 for the whole request,
    // and nothing sets it back.
    int32_t m_status = 1;
    int32_t m_error = 0;
    bool m_inGroup;
};

struct GroupOptions {
    std::string subtitle;
    std::string slotTitle;
    bool showDialog = false;
    int32_t savePadIndex = 0;
    int32_t saveSlotSize = 0;
    int32_t outOfSpaceMessage = 0;
    int32_t accountIndex = -1;
};

// Entries waiting for a request, newest first. Outside a group StartRequest empties both lists
// within the same call, so entries stay here only while a group is open.
std::vector<AsyncFileEntry> g_saves;
std::vector<AsyncFileEntry> g_loads;
// Holds a value from buffer_async_group_begin to buffer_async_group_end; without one, each save or
// load starts its own request.
std::optional<std::string> g_group;
GroupOptions g_options;

// Gives no path when the joined text, slash included, exceeds the limit: 1023 characters pass,
// 1024 do not. Callers treat the missing path as a file that failed.
std::optional<std::string> Join(const std::string& folder, const std::string& name)
{
    std::string path = folder + "/" + name;
    if (path.size() > kPathLimit) return std::nullopt;
    return path;
}

// The save area when the name is there, else the program folder.
bool LoadNamed(const std::string& name, std::string& bytes)
{
    if (File_ExistsInSaveArea(name.c_str())) return File_LoadFromSaveArea(name.c_str(), bytes);
    return File_LoadFromBundle(name.c_str(), bytes);
}

// Tries the name inside the group folder first, then the bare name, each through LoadNamed. For
// "a.dat" in the group "default" the order is default/a.dat in the save area, default/a.dat in the
// program folder, then a.dat in the same two places. A file that can't be read lowers the status,
// and the loop goes on with the rest.
void LoadFiles(ASYNC_SAVE_LOAD_REQ_CONTEXT* request)
{
    for (const AsyncFileEntry& entry : request->m_entries) {
        std::string bytes;
        std::optional<std::string> path = Join(request->m_group, entry.name);
        bool read = path && LoadNamed(*path, bytes);
        if (!read) read = LoadNamed(entry.name, bytes);
        if (!read) {
            request->m_status = 0;
            continue;
        }
        // A buffer deleted since the load was queued gets nothing.
        IBuffer* buffer = Buffer_Get(entry.bufferId);
        // The size is checked before the cast to int, which a larger file would overflow. Growing
        // is allowed here, but only a grow buffer makes use of it.
        if (buffer && bytes.size() <= size_t(BUFFER_MAX_SIZE))
            Buffer_CopyMemory(buffer, bytes.data(), int(bytes.size()), 0, entry.size, entry.offset, true, false,
                              false);
    }
}

// The group folder is resolved once for all entries. An empty result counts as no folder, so every
// file of the request then fails and the status becomes 0.
void SaveFiles(ASYNC_SAVE_LOAD_REQ_CONTEXT* request)
{
    char base[2048];
    File_ResolveSavePath(base, sizeof base, request->m_group.c_str());
    for (const AsyncFileEntry& entry : request->m_entries) {
        std::optional<std::string> path = *base ? Join(base, entry.name) : std::nullopt;
        // The data pointer of an empty vector may be null, so a save of no bytes passes a valid
        // pointer with the size 0 instead.
        const void* bytes = entry.data.empty() ? static_cast<const void*>("") : entry.data.data();
        if (!path || !File_WriteToSaveArea(path->c_str(), bytes, entry.data.size())) request->m_status = 0;
    }
}

void Work(HTTP_REQ_CONTEXT* context)
{
    auto* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(context);
    // A finished request is left alone, so a repeated call neither writes the files again nor
    // copies into the buffers twice.
    if (request->m_state == REQUEST_FINISHED) return;
    if (request->m_isSave) SaveFiles(request);
    else LoadFiles(request);
    request->m_state = REQUEST_FINISHED;
}

// Gives back one pending load per entry, whether or not its file was read, which matches the one
// raise per buffer_load_async call; a buffer queued twice is lowered twice. The map then carries
// id, status and error to the script.
int32_t Complete(HTTP_REQ_CONTEXT* context, void*, int32_t* mapId)
{
    auto* request = static_cast<ASYNC_SAVE_LOAD_REQ_CONTEXT*>(context);
    if (!request->m_isSave)
        for (const AsyncFileEntry& entry : request->m_entries) Buffer_EndPendingLoad(entry.bufferId);
    *mapId = DS_MapCreateWithEntries(3, "id", double(request->m_id), nullptr, "status", double(request->m_status),
                                     nullptr, "error", double(request->m_error), nullptr);
    return ASYNC_EVENT_SAVE_LOAD;
}

ASYNC_SAVE_LOAD_REQ_CONTEXT::ASYNC_SAVE_LOAD_REQ_CONTEXT(std::vector<AsyncFileEntry> entries, std::string group,
                                                         bool save, bool inGroup)
    : HTTP_REQ_CONTEXT(nullptr, 0, Complete, nullptr, nullptr, false), m_entries(std::move(entries)),
      m_group(std::move(group)), m_isSave(save), m_inGroup(inGroup)
{
    m_process = Work;
}

// The request id, or -1 when a load group mixes files of the program folder with
// files of the save area.
int32_t StartRequest(bool save, const char* group, bool inGroup)
{
    // The conditional picks one of the two globals itself, not a copy, so its entries are moved
    // out. A moved-from vector has no guaranteed content, hence the clear calls that follow.
    std::vector<AsyncFileEntry> entries = std::move(save ? g_saves : g_loads);
    g_saves.clear();
    g_loads.clear();
    if (!save) {
        int32_t bundled = 0;
        // A single file can't be a mixture, so it isn't looked up and the count below stays 0 for
        // it.
        if (entries.size() >= 2)
            for (const AsyncFileEntry& entry : entries) {
                DebugConsole->Output("LOAD: checking file %s\n", entry.name.c_str());
                bundled += File_ExistsInBundle(entry.name.c_str());
            }
        DebugConsole->Output("LOAD: numFiles %d, numBundleFiles %d\n", int32_t(entries.size()), bundled);
        // All or none may come from the program folder: of three files, 0 or 3 found there pass,
        // while 1 or 2 are refused.
        if (bundled > 0 && bundled < int32_t(entries.size())) {
            Error_Raise("Do not mix buffer loads from bundle and savedata in one group.");
            // No request will deliver these loads: their buffers are free again.
            for (const AsyncFileEntry& entry : entries) Buffer_EndPendingLoad(entry.bufferId);
            return -1;
        }
    }
    auto* request = new ASYNC_SAVE_LOAD_REQ_CONTEXT(std::move(entries), group, save, inGroup);
    return request->m_id;
}

bool HasGroupNameBreak(const char* name) { return std::strpbrk(name, " \t\r\n\\/") != nullptr; }
} // namespace

void BufferAsync_Reset()
{
    g_saves.clear();
    g_loads.clear();
    g_group.reset();
    g_options = GroupOptions();
}

void F_buffer_save_async(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    // The result stays -1 on an error and also inside a group, where the id comes from
    // buffer_async_group_end.
    ScriptValue_SetReal(result, -1);
    int32_t id = Arg_GetInt32(args, 0);
    const char* name = Arg_GetString(args, 1);
    int32_t offset = Arg_GetInt32(args, 2);
    int32_t size = Arg_GetInt32(args, 3);
    if (!g_loads.empty()) Error_Raise("mixing async save and loads in the same group");
    IBuffer* buffer = Buffer_Get(id);
    if (!buffer) {
        Error_Raise("Illegal Buffer Index %d", id);
        return;
    }
    // Only bytes of the buffer are taken: the range is clipped to it.
    int64_t start = std::clamp<int64_t>(offset, 0, buffer->m_size);
    // With a buffer of 100 bytes, offset 90 and size 20 give start 90 and length 10; a negative
    // size takes everything from the start on, here also 10. An offset beyond the end gives length
    // 0.
    int64_t length = size < 0 ? buffer->m_size - start : std::min<int64_t>(size, buffer->m_size - start);
    AsyncFileEntry entry;
    entry.name = name;
    entry.data.assign(buffer->m_data + start, buffer->m_data + start + length);
    entry.size = int32_t(length);
    entry.offset = offset;
    // Inserting at the front means a group's files are handled in the reverse order of the calls.
    g_saves.insert(g_saves.begin(), std::move(entry));
    if (!g_group) ScriptValue_SetReal(result, StartRequest(true, "default", false));
}

void F_buffer_load_async(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    ScriptValue_SetReal(result, -1);
    int32_t id = Arg_GetInt32(args, 0);
    const char* name = Arg_GetString(args, 1);
    int32_t offset = Arg_GetInt32(args, 2);
    int32_t size = Arg_GetInt32(args, 3);
    if (!g_saves.empty()) {
        Error_Raise("mixing async save and loads in the same group");
        return;
    }
    IBuffer* buffer = Buffer_Get(id);
    if (!buffer) {
        Error_Raise("Illegal Buffer Index %d", id);
        return;
    }
    // Raised only after the index has been checked, so that each raise has an entry whose delivery
    // or refusal lowers it again.
    buffer->m_pendingLoads++;
    AsyncFileEntry entry;
    entry.bufferId = id;
    entry.name = name;
    entry.size = size;
    entry.offset = offset;
    g_loads.insert(g_loads.begin(), std::move(entry));
    if (!g_group) ScriptValue_SetReal(result, StartRequest(false, "default", false));
}

void F_buffer_async_group_begin(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    const char* name = Arg_GetString(args, 0);
    // A second begin leaves the open group and its queued files as they are.
    if (g_group) {
        Error_Raise("only one buffer group at a time");
        return;
    }
    if (HasGroupNameBreak(name)) {
        Error_Raise("Group name should not contain whitespace or slash characters.");
        return;
    }
    g_group = name;
}

void F_buffer_async_group_end(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    ScriptValue_SetReal(result, -1);
    if (!g_group) {
        Error_Raise("no matching buffer_group_begin");
        return;
    }
    // The group name is copied into the request before the reset below destroys the text that this
    // pointer refers to.
    if (!g_loads.empty()) ScriptValue_SetReal(result, StartRequest(false, g_group->c_str(), true));
    else if (!g_saves.empty()) ScriptValue_SetReal(result, StartRequest(true, g_group->c_str(), true));
    else Error_Raise("no content in group to save");
    // The account index holds for one group only; the other options keep their values for later
    // groups.
    g_options.accountIndex = -1;
    g_group.reset();
}

// The result is 1 for the subtitle, slot title and dialog options, 0 for the remaining known ones,
// and is not set for an unknown name.
void F_buffer_async_group_option(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    std::string option = Arg_GetString(args, 0);
    if (option == "subtitle") {
        g_options.subtitle = Arg_GetString(args, 1);
        ScriptValue_SetReal(result, 1);
    } else if (option == "slottitle") {
        g_options.slotTitle = Arg_GetString(args, 1);
        ScriptValue_SetReal(result, 1);
    } else if (option == "showdialog") {
        g_options.showDialog = Arg_GetBool(args, 1);
        ScriptValue_SetReal(result, 1);
    } else if (option == "temprloc") {
        // Only a folder inside the save area may be opened for writing this way.
        char folder[2048];
        File_ResolveSavePath(folder, sizeof folder, Arg_GetString(args, 1));
        if (*folder) File_AddAllowedPath(AllowedPathList::Write, folder, true);
        ScriptValue_SetReal(result, 0);
    } else if (option == "savepadindex" || option == "saveslotsize" || option == "vita_outofspace_msg" ||
               option == "accountindex") {
        int32_t value = Arg_GetInt32(args, 1);
        if (option == "savepadindex") g_options.savePadIndex = value;
        else if (option == "saveslotsize") g_options.saveSlotSize = value;
        else if (option == "vita_outofspace_msg") g_options.outOfSpaceMessage = value;
        else g_options.accountIndex = value;
        ScriptValue_SetReal(result, 0);
    } else {
        DebugConsole->Output("unknown option %s passed to F_BUFFER_Async_Group_Option\n", option.c_str());
    }
}
