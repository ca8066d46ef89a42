// Save-area and bundle resolution. Script names are Windows names: backslashes are
// separators. Every path is folded to an absolute form with single '/' separators and
// no "." or ".." parts before it is compared, and folders are compared part by part,
// so a sibling whose name merely begins like an allowed folder stays outside it.
#include "Files/IO/Win32/SaveArea.h"

#include "Files/Debug/Console.h"
#include "Host/System/System.h"

#include <atomic>
#include <condition_variable>
#include <cctype>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// A whole-file write goes through a file beside it named by this prefix, the writing
// process's id, a '-' and six more characters. (Older builds wrote no id.)
constexpr char kTemporaryPrefix[] = ".qvsave-";
constexpr size_t kTemporaryPrefixLength = sizeof kTemporaryPrefix - 1;
constexpr size_t kTemporaryUniqueLength = 6;

struct AllowedPathEntry {
    std::string path; // folded
    bool isPrefix;
};

// A folder value and its folded form, folded again only when the value changes.
struct FoldedFolder {
    std::string value, folded;
};

struct Areas {
    std::string gameFile;
    std::string gameName;
    std::string programDirectory;   // cached, ends in '/'
    std::string saveDirectory;      // cached, ends in '/'
    std::string workingDirectory;   // folded, no trailing '/'
    std::string parentSaveFolder;   // folded
    FoldedFolder programFolded, saveFolded;
    bool SandboxDisabled = false;
    // Newest last; only the answer (found or not) matters, so the walk order does not.
    std::vector<AllowedPathEntry> AllowedReadPaths;
    std::vector<AllowedPathEntry> AllowedWritePaths;
};

Areas& State()
{
    static Areas areas;
    return areas;
}

bool IsDrivePath(const std::string& s)
{
    return s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':';
}

// Folds `name` (relative to `base` when not absolute) into "/a/b". `shown` receives
// the best full form for messages even when folding is refused. A drive-letter name
// can lie in none of our folders and is refused.
bool FoldPath(const char* name, const std::string& base, std::string& out, std::string* shown = nullptr)
{
    std::string s(name);
    for (char& c : s)
        if (c == '\\') c = '/';
    if (IsDrivePath(s)) {
        if (shown) *shown = s;
        return false;
    }
    if (s.empty() || s[0] != '/') {
        if (base.empty()) {
            if (shown) *shown = s;
            return false;
        }
        s = base + "/" + s;
    }
    // Part by part into `out`, a ".." taking back the part before it.
    out.clear();
    size_t i = 0;
    while (i <= s.size()) {
        size_t j = s.find('/', i);
        if (j == std::string::npos) j = s.size();
        const size_t length = j - i;
        if (length == 2 && s[i] == '.' && s[i + 1] == '.') {
            out.resize(out.empty() ? 0 : out.rfind('/'));
        } else if (length > 0 && !(length == 1 && s[i] == '.')) {
            out += '/';
            out.append(s, i, length);
        }
        i = j + 1;
    }
    if (out.empty()) out.push_back('/');
    if (shown) *shown = out;
    return true;
}

// A folder value ("…/" or "") folded for comparison; empty stays empty.
std::string FoldFolder(const std::string& folder)
{
    std::string out;
    if (folder.empty() || !FoldPath(folder.c_str(), std::string(), out)) return std::string();
    return out;
}

const std::string& Folded(FoldedFolder& folder, const char* value)
{
    if (folder.value != value) {
        folder.value = value;
        folder.folded = FoldFolder(folder.value);
    }
    return folder.folded;
}

bool IsUnder(const std::string& path, const std::string& folder)
{
    if (folder.empty()) return false;
    if (folder == "/") return true;
    return path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

// The part of `path` below `prefix`, put below `root`.
std::string Reroot(const std::string& root, const std::string& path, const std::string& prefix)
{
    std::string rest = prefix == "/" ? path : path.substr(prefix.size());
    if (rest == "/") rest.clear();
    if (root == "/") return rest.empty() ? "/" : rest;
    return root + rest;
}

// What a resolution found at the path it gives: nothing there to open, or a file (no link)
// with its stamp.
struct Found {
    bool missing = false;
    bool file = false;
    Host::FileStamp stamp;
};

// True when no existing link on the way from `root` down to `path` leads out of root.
// Missing parts are fine: whatever is created there is created inside. `found`, when
// given, tells what is at `path`.
bool StaysInside(const std::string& root, const std::string& path, Found* found = nullptr)
{
    Found ignored;
    Found& at = found ? *found : ignored;
    at = Found();
    const size_t start = root == "/" ? 0 : root.size();
    // A name right below the root that is there, and no link, lies inside whatever the root
    // is: one look answers for it.
    std::optional<Host::FileKind> own;
    if (start < path.size() && path.find('/', start + 1) == std::string::npos) {
        own = Host::Files_Inspect(path.c_str(), &at.stamp);
        at.file = *own == Host::FileKind::File;
        if (*own != Host::FileKind::Missing && *own != Host::FileKind::Link) return true;
    }
    Host::FileKind rootKind = Host::Files_Inspect(root.c_str());
    at.missing = rootKind == Host::FileKind::Missing;
    if (rootKind == Host::FileKind::Missing) return true;
    // Resolving the root walks every part of it, so it waits for a link to judge; a root
    // that is a link itself must resolve at once.
    std::string realRoot;
    if (rootKind == Host::FileKind::Link && !Host::Files_RealPath(root.c_str(), realRoot)) return false;
    size_t pos = start;
    while (pos < path.size()) {
        size_t next = path.find('/', pos + 1);
        if (next == std::string::npos) next = path.size();
        std::string prefix = path.substr(0, next);
        Host::FileKind kind = own ? *own : Host::Files_Inspect(prefix.c_str(), &at.stamp);
        at.missing = kind == Host::FileKind::Missing;
        at.file = kind == Host::FileKind::File;
        if (kind == Host::FileKind::Missing) return true;
        if (kind == Host::FileKind::Link) {
            std::string target;
            if (realRoot.empty() && !Host::Files_RealPath(root.c_str(), realRoot)) return false;
            if (!Host::Files_RealPath(prefix.c_str(), target) || !IsUnder(target, realRoot)) return false;
        }
        pos = next;
    }
    return true;
}

std::string CurrentFolder()
{
    std::string cwd, folded;
    if (!Host::Files_GetCurrentDirectory(cwd) || !FoldPath(cwd.c_str(), std::string(), folded)) return std::string();
    return folded;
}

bool MatchAllowed(const std::vector<AllowedPathEntry>& list, const std::string& path, bool prefixOnly)
{
    for (const AllowedPathEntry& entry : list) {
        if (entry.isPrefix ? IsUnder(path, entry.path) : (!prefixOnly && path == entry.path)) return true;
    }
    return false;
}

bool Store(char* dest, size_t capacity, const std::string& path)
{
    if (path.size() + 1 > capacity) return false;
    std::memcpy(dest, path.c_str(), path.size() + 1);
    return true;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool ValidGameName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

// Whether the name is a whole-file write's temporary that no running process is writing:
// one an older build left, or one of a process that is gone. One of this process's id was
// left by an earlier process that had the id, as none is being written at the start.
bool IsLeftTemporary(const std::string& name)
{
    if (!name.starts_with(kTemporaryPrefix)) return false;
    const size_t rest = name.size() - kTemporaryPrefixLength;
    if (rest == kTemporaryUniqueLength) return true;
    if (rest < kTemporaryUniqueLength + 2) return false;
    const size_t digits = rest - kTemporaryUniqueLength - 1;
    if (digits > 18 || name[kTemporaryPrefixLength + digits] != '-') return false;
    int64_t writer = 0;
    for (size_t i = kTemporaryPrefixLength; i < kTemporaryPrefixLength + digits; i++) {
        if (name[i] < '0' || name[i] > '9') return false;
        writer = writer * 10 + (name[i] - '0');
    }
    return writer == Host::Process_Id() || !Host::Process_IsRunning(writer);
}

// Removes the temporary files of whole-file writes left in the folder (ending in '/') and
// the folders below it; links are not followed.
void RemoveTemporaries(const std::string& folder)
{
    std::vector<Host::DirectoryEntry> entries;
    if (!Host::Files_ListDirectory(folder.c_str(), entries)) return;
    for (const Host::DirectoryEntry& entry : entries) {
        const std::string path = folder + entry.name;
        if (entry.kind == Host::FileKind::Directory) RemoveTemporaries(path + "/");
        else if (entry.kind == Host::FileKind::File && IsLeftTemporary(entry.name)) Host::Files_Remove(path.c_str());
    }
}

} // namespace

void Platform_SetGameFile(const char* dataFilePath)
{
    State().gameFile = dataFilePath ? dataFilePath : "";
    State().programDirectory.clear();
}

void Platform_SetGameName(const char* name)
{
    State().gameName = name ? name : "";
    State().saveDirectory.clear();
}

const char* Platform_GetProgramDirectory()
{
    Areas& areas = State();
    if (areas.programDirectory.empty()) {
        std::string source = areas.gameFile;
        if (source.empty()) Host::Files_GetExecutablePath(source);
        std::string folded;
        if (!source.empty() && FoldPath(source.c_str(), CurrentFolder(), folded)) {
            std::string folder = FolderOf(folded);
            areas.programDirectory = folder;
        }
    }
    return areas.programDirectory.c_str();
}

const char* Platform_GetSaveDirectory()
{
    Areas& areas = State();
    if (areas.saveDirectory.empty() && ValidGameName(areas.gameName)) {
        std::string data;
        if (Host::Files_GetUserDataDirectory(data)) {
            std::string folded = FoldFolder(data);
            if (!folded.empty()) {
                areas.saveDirectory = (folded == "/" ? "" : folded) + "/" + areas.gameName + "/";
                DebugConsole->Output("SavePrePend = %s\n", areas.saveDirectory.c_str());
            }
        }
    }
    return areas.saveDirectory.c_str();
}

void File_SetWorkingDirectory(const char* folder)
{
    State().workingDirectory = FoldFolder(folder ? folder : "");
}

void File_SetSandboxDisabled(bool disabled) { State().SandboxDisabled = disabled; }

void File_SetParentGameSaveFolder(const char* folder)
{
    State().parentSaveFolder = FoldFolder(folder ? folder : "");
}

void File_ResetAreas() { State() = Areas(); }

void File_AddAllowedPath(AllowedPathList list, const char* path, bool isPrefix)
{
    std::string folded;
    if (!path || !FoldPath(path, CurrentFolder(), folded)) return;
    auto& entries = list == AllowedPathList::Read ? State().AllowedReadPaths : State().AllowedWritePaths;
    entries.push_back({folded, isPrefix});
}

bool File_IsAllowedPath(AllowedPathList list, const char* path)
{
    std::string folded;
    if (!path || !FoldPath(path, CurrentFolder(), folded)) return false;
    const Areas& areas = State();
    return MatchAllowed(list == AllowedPathList::Read ? areas.AllowedReadPaths : areas.AllowedWritePaths, folded,
                        false);
}

bool File_IsUnderAllowedFolder(AllowedPathList list, const char* path)
{
    std::string folded;
    if (!path || !FoldPath(path, CurrentFolder(), folded)) return false;
    const Areas& areas = State();
    return MatchAllowed(list == AllowedPathList::Read ? areas.AllowedReadPaths : areas.AllowedWritePaths, folded, true);
}

namespace {

// The resolvers against a current folder already asked for.
int ResolveBundlePath(char* dest, size_t capacity, const char* name, const std::string& cwd, Found* found = nullptr)
{
    if (!dest || capacity == 0) return name ? 0 : -1;
    dest[0] = '\0';
    if (!name) return -1;
    Areas& areas = State();
    std::string full;
    if (!FoldPath(name, cwd, full)) return 0;

    const std::string& program = Folded(areas.programFolded, Platform_GetProgramDirectory());
    std::string result;
    bool confined = true;
    if (IsUnder(full, cwd)) {
        if (!program.empty()) result = IsUnder(full, program) ? full : Reroot(program, full, cwd);
    } else if (IsUnder(full, areas.workingDirectory)) {
        if (!program.empty()) result = Reroot(program, full, areas.workingDirectory);
    } else if (areas.SandboxDisabled || MatchAllowed(areas.AllowedReadPaths, full, false)) {
        result = full;
        confined = false;
    }
    if (result.empty() || (confined && !StaysInside(program, result, found))) return 0;
    Store(dest, capacity, result);
    return 0;
}

int ResolveSavePath(char* dest, size_t capacity, const char* name, const std::string& cwd, Found* found = nullptr)
{
    if (found) *found = Found();
    if (dest && capacity) dest[0] = '\0';
    if (!name) return -1;
    Areas& areas = State();
    std::string full;
    bool folded = FoldPath(name, cwd, full, &full);

    const std::string& save = Folded(areas.saveFolded, Platform_GetSaveDirectory());
    std::string result;
    std::string root;
    const char* redirect = "Warning! Save location - redirected to: '%s'\n";
    bool allowed = false;
    // Without a save folder nothing can be placed, so everything is refused.
    if (folded && !save.empty()) {
        allowed = MatchAllowed(areas.AllowedWritePaths, full, false);
        root = save;
        // A path already in the save folder is kept first, so that resolving a resolved
        // path again cannot nest the save folder inside itself when the current folder
        // holds it.
        if (IsUnder(full, save)) {
            result = full;
        } else if (IsUnder(full, cwd)) {
            result = Reroot(save, full, cwd);
        } else if (IsUnder(full, areas.workingDirectory)) {
            result = Reroot(save, full, areas.workingDirectory);
        } else if (IsUnder(full, areas.parentSaveFolder)) {
            result = full;
            root = areas.parentSaveFolder;
            redirect = "Warning! Save location - redirected to  parent app working dir: '%s'\n";
        } else if (areas.SandboxDisabled || allowed) {
            result = full;
            root.clear();
            allowed = false;
        }
    }
    bool placed = !result.empty() && (root.empty() || StaysInside(root, result, found)) && dest &&
                  Store(dest, capacity, result);
    if (!placed) {
        if (dest && capacity) dest[0] = '\0';
        DebugConsole->Output("Error! not allowing file operation with filename '%s'.\n", full.c_str());
        return 0;
    }
    if (allowed) DebugConsole->Output(redirect, dest);
    return 0;
}

// Where a save of `name` goes, or false (and nothing written) when it goes nowhere.
bool SaveTarget(const char* name, const std::string& cwd, char (&path)[2048])
{
    ResolveSavePath(path, sizeof path, name, cwd);
    // The save folder itself names no file; a file there would take the folder's place.
    return *path && std::string(path) + "/" != Platform_GetSaveDirectory();
}

std::FILE* BeginWhole(const char* path, std::string& temp)
{
    if (!path || !*path || Host::Files_IsDirectory(path) || !File_CreateParentDirectory(path)) return nullptr;
    // A fresh name in the same folder, so the rename stays on one disk and no file the
    // game owns (say "notes.txt.tmp") is ever touched; the process's id in it keeps another
    // copy of the game starting from removing it.
    const std::string prefix = FolderOf(path) + kTemporaryPrefix + std::to_string(Host::Process_Id()) + "-";
    return Host::Files_CreateUnique(prefix.c_str(), temp, path);
}

bool WriteWholeFile(const char* path, const void* data, size_t size)
{
    std::string temp;
    std::FILE* file = BeginWhole(path, temp);
    if (!file) return false;
    if (size > 0) std::fwrite(data, 1, size, file);
    return File_EndWhole(file, temp, path);
}

struct HeldSave {
    std::string path, bytes, failure;
};

// Saves are held on the main thread only; a worker's file access may write one, so a
// held save and its writing are one step under the lock. The state is never destroyed,
// as a writer thread not stopped by the shutdown outlives static destruction.
struct Saves {
    std::mutex lock;
    std::condition_variable written;
    std::optional<HeldSave> held;    // this step's, not yet handed on
    std::optional<HeldSave> handed;  // the writer's, until it is on the disk
    std::string failures;            // console lines of the writer's failed writes
    std::thread writer;
    bool stopping = false;
};
Saves& g_saves = *new Saves;
bool g_holdingSaves = false;
// Anything held, handed on or failed: file access without it takes no lock.
std::atomic<bool> g_anyHeld{false};

void UpdateAnyHeld()
{
    g_anyHeld.store(g_saves.held || g_saves.handed || !g_saves.failures.empty(), std::memory_order_release);
}

void WaitForWriter(std::unique_lock<std::mutex>& lock)
{
    g_saves.written.wait(lock, [] { return !g_saves.handed; });
}

// The writer's save on the disk, then the held one, each failure shown.
void WriteHeldLocked(std::unique_lock<std::mutex>& lock)
{
    WaitForWriter(lock);
    std::string failures = std::move(g_saves.failures);
    g_saves.failures.clear();
    if (g_saves.held) {
        const HeldSave held = std::move(*g_saves.held);
        g_saves.held.reset();
        if (!WriteWholeFile(held.path.c_str(), held.bytes.data(), held.bytes.size())) failures += held.failure;
    }
    UpdateAnyHeld();
    if (!failures.empty()) DebugConsole->Output("%s", failures.c_str());
}

void WriteHeld()
{
    if (!g_anyHeld.load(std::memory_order_acquire)) return;
    std::unique_lock lock(g_saves.lock);
    WriteHeldLocked(lock);
}

void RunWriter()
{
    std::unique_lock lock(g_saves.lock);
    for (;;) {
        g_saves.written.wait(lock, [] { return g_saves.handed.has_value() || g_saves.stopping; });
        if (!g_saves.handed) return;
        const HeldSave& save = *g_saves.handed;
        lock.unlock();
        const bool ok = WriteWholeFile(save.path.c_str(), save.bytes.data(), save.bytes.size());
        lock.lock();
        if (!ok) g_saves.failures += save.failure;
        g_saves.handed.reset();
        UpdateAnyHeld();
        g_saves.written.notify_all();
    }
}

void StartWriter()
{
    if (g_saves.writer.joinable()) return;
    g_saves.writer = std::thread(RunWriter);
    // A way out of the process that skips the shutdown still finds the save on the disk.
    static const bool waitsAtExit = std::atexit([] {
        std::unique_lock wait(g_saves.lock);
        WaitForWriter(wait);
    }) == 0;
    (void)waitsAtExit;
}

// The held bytes when `path` is the newest save of it not yet on the disk; any other
// save is written first.
bool ReadHeld(const char* path, std::string& out)
{
    if (!g_anyHeld.load(std::memory_order_acquire)) return false;
    std::unique_lock lock(g_saves.lock);
    const std::optional<HeldSave>& newest = g_saves.held ? g_saves.held : g_saves.handed;
    if (newest && *path && newest->path == path) {
        out = newest->bytes;
        return true;
    }
    WriteHeldLocked(lock);
    return false;
}

} // namespace

void File_HoldSaves() { g_holdingSaves = true; }

void File_ReleaseSaves()
{
    g_holdingSaves = false;
    WriteHeld();
}

void File_StopWriter()
{
    std::unique_lock lock(g_saves.lock);
    if (!g_saves.writer.joinable()) return;
    g_saves.stopping = true;
    g_saves.written.notify_all();
    lock.unlock();
    g_saves.writer.join();
    lock.lock();
    g_saves.stopping = false;
}

void File_HandSavesToWriter()
{
    g_holdingSaves = false;
    if (!g_anyHeld.load(std::memory_order_acquire)) return;
    std::unique_lock lock(g_saves.lock);
    // One save in the writer's hands at a time keeps the saves in order; a save of the
    // last frame that failed is shown once the writer is done with it.
    if (g_saves.held) WaitForWriter(lock);
    std::string failures;
    if (!g_saves.handed) {
        failures = std::move(g_saves.failures);
        g_saves.failures.clear();
    }
    if (g_saves.held) {
        g_saves.handed = std::move(g_saves.held);
        g_saves.held.reset();
        StartWriter();
        g_saves.written.notify_all();
    }
    UpdateAnyHeld();
    lock.unlock();
    if (!failures.empty()) DebugConsole->Output("%s", failures.c_str());
}

bool File_SaveToSaveArea(const char* name, std::string bytes, std::string failure)
{
    if (!g_holdingSaves) return File_WriteToSaveArea(name, bytes.data(), bytes.size());
    char path[2048];
    if (!SaveTarget(name, CurrentFolder(), path)) return false;
    std::unique_lock lock(g_saves.lock);
    if (g_saves.held && g_saves.held->path != path) WriteHeldLocked(lock);
    // A folder there fails now, as it would unheld, rather than read back as the file.
    if (Host::Files_IsDirectory(path)) return false;
    g_saves.held = HeldSave{path, std::move(bytes), std::move(failure)};
    UpdateAnyHeld();
    return true;
}

int File_ResolveBundlePath(char* dest, size_t capacity, const char* name)
{
    WriteHeld();
    return ResolveBundlePath(dest, capacity, name, CurrentFolder());
}

int File_ResolveSavePath(char* dest, size_t capacity, const char* name)
{
    WriteHeld();
    return ResolveSavePath(dest, capacity, name, CurrentFolder());
}

namespace {

// `now`: the file's stamp as its resolution found it, when nothing written since can have
// changed it.
bool ReadWholeFile(const char* path, std::string& out, bool* opened, FileCopy* copy, bool* unchanged,
                   const Host::FileStamp* now = nullptr)
{
    if (!copy) return LoadSave_ReadWholeFile(path, out, opened);
    WriteHeld();
    Host::FileStamp stamp = copy->path == path ? copy->stamp : Host::FileStamp{};
    if (!Host::Files_ReadWholeUnlessStamped(path, out, opened, stamp, *unchanged, now)) return false;
    copy->path = path;
    copy->stamp = stamp;
    return true;
}

bool ReadFromSaveAreaOrBundle(const char* name, std::string& path, std::string& out, FileCopy* copy,
                              bool* unchanged)
{
    // With no save held or on its way to the disk, nothing this process writes can change
    // a file between its resolution and its read.
    const bool nothingHeld = !g_anyHeld.load(std::memory_order_acquire);
    const auto stampFound = [&](const Found& found, const char* resolved) {
        return nothingHeld && found.file && *resolved ? &found.stamp : nullptr;
    };
    const std::string cwd = CurrentFolder();
    char resolved[2048];
    Found found;
    ResolveSavePath(resolved, sizeof resolved, name, cwd, &found);
    path = resolved;
    if (ReadHeld(resolved, out)) {
        if (copy) *copy = FileCopy{path, {}};
        return true;
    }
    // The resolution found no file there: an open would only fail.
    bool opened = false;
    if (!found.missing && ReadWholeFile(resolved, out, &opened, copy, unchanged, stampFound(found, resolved)))
        return true;
    if (opened) return false;
    ResolveBundlePath(resolved, sizeof resolved, name, cwd, &found);
    path = resolved;
    return ReadWholeFile(resolved, out, nullptr, copy, unchanged, stampFound(found, resolved));
}

} // namespace

bool File_ReadFromSaveAreaOrBundle(const char* name, std::string& path, std::string& out)
{
    return ReadFromSaveAreaOrBundle(name, path, out, nullptr, nullptr);
}

bool File_ReadFromSaveAreaOrBundle(const char* name, std::string& path, std::string& out, FileCopy& copy,
                                   bool& unchanged)
{
    unchanged = false;
    return ReadFromSaveAreaOrBundle(name, path, out, &copy, &unchanged);
}

bool File_CanOpenForRead(const char* path)
{
    // A folder opens for reading here, but not where the game was made for.
    std::FILE* file = Host::Files_OpenForRead(path);
    if (!file) return false;
    std::fclose(file);
    return true;
}

bool File_ExistsInSaveArea(const char* name)
{
    char path[2048];
    File_ResolveSavePath(path, sizeof path, name);
    return File_CanOpenForRead(path);
}

bool File_ExistsInBundle(const char* name)
{
    char path[2048];
    File_ResolveBundlePath(path, sizeof path, name);
    return File_CanOpenForRead(path);
}

bool LoadSave_ReadWholeFile(const char* path, std::string& out, bool* opened)
{
    WriteHeld();
    return Host::Files_ReadWhole(path, out, opened);
}

bool File_LoadFromBundle(const char* name, std::string& out)
{
    char path[2048];
    File_ResolveBundlePath(path, sizeof path, name);
    return LoadSave_ReadWholeFile(path, out);
}

bool File_LoadFromSaveArea(const char* name, std::string& out)
{
    char path[2048];
    File_ResolveSavePath(path, sizeof path, name);
    return LoadSave_ReadWholeFile(path, out);
}

bool File_CreateParentDirectory(const char* path)
{
    std::string folder = FolderOf(path ? path : "");
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder.empty() || Host::Files_MakeDirectories(folder.c_str());
}

bool File_WriteToSaveArea(const char* name, const void* data, size_t size)
{
    WriteHeld();
    char path[2048];
    return SaveTarget(name, CurrentFolder(), path) && WriteWholeFile(path, data, size);
}

bool File_WriteWhole(const char* path, const void* data, size_t size)
{
    WriteHeld();
    return WriteWholeFile(path, data, size);
}

std::FILE* File_BeginWhole(const char* path, std::string& temp)
{
    WriteHeld();
    return BeginWhole(path, temp);
}

bool File_EndWhole(std::FILE* file, const std::string& temp, const char* path)
{
    bool ok = !std::ferror(file) && Host::Files_FlushToDisk(file);
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = Host::Files_Rename(temp.c_str(), path);
    if (!ok) Host::Files_Remove(temp.c_str());
    return ok;
}

void File_ReportFailedSave(const char* name)
{
    DebugConsole->Output("ERROR!!! :: Failed to save file: %s\n", name ? name : "");
}

void File_RemoveSaveTemporaries()
{
    const std::string save = Platform_GetSaveDirectory();
    if (!save.empty()) RemoveTemporaries(save);
}

bool File_DeleteInSaveArea(const char* name)
{
    char path[2048];
    File_ResolveSavePath(path, sizeof path, name);
    return *path && !Host::Files_IsDirectory(path) && Host::Files_Remove(path);
}

std::FILE* File_OpenUtf8(const char* path, const char* mode)
{
    if (!path || !mode) return nullptr;
    return std::fopen(path, mode);
}

void LoadSave_IniOptionsStub() {}
