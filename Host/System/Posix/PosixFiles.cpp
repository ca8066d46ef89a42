// POSIX back end of the file and folder services of the system host.
#include "Host/System/System.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Host {

namespace {
int g_failRenames = 0;
}

bool Files_Exists(const char* path)
{
    struct stat st {};
    return path && *path && stat(path, &st) == 0;
}

bool Files_IsDirectory(const char* path)
{
    struct stat st {};
    return path && *path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

std::FILE* Files_OpenForRead(const char* path)
{
    if (!path || !*path) return nullptr;
    // Opened first and asked after: a file that is not there costs one call.
    std::FILE* file = std::fopen(path, "rb");
    struct stat st {};
    if (file && (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode))) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

namespace {

FileStamp StampOf(const struct stat& st)
{
    FileStamp stamp;
    stamp.device = uint64_t(st.st_dev);
    stamp.inode = uint64_t(st.st_ino);
    stamp.size = uint64_t(st.st_size);
    stamp.modifiedSeconds = st.st_mtim.tv_sec;
    stamp.modifiedNanoseconds = st.st_mtim.tv_nsec;
    stamp.changedSeconds = st.st_ctim.tv_sec;
    stamp.changedNanoseconds = st.st_ctim.tv_nsec;
    return stamp;
}

bool SameStamp(const FileStamp& a, const FileStamp& b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modifiedSeconds == b.modifiedSeconds &&
           a.modifiedNanoseconds == b.modifiedNanoseconds && a.changedSeconds == b.changedSeconds &&
           a.changedNanoseconds == b.changedNanoseconds;
}

// A file's times come from a clock that moves a tick (a few milliseconds) at a time, cut
// to what its file system keeps: a change within the tick of the last one keeps its times.
// Times older than the read by more than that margin cannot be given to a later change.
// Whole seconds mark a file system that keeps no finer times (some keep two seconds).
bool Settled(const FileStamp& stamp, const timespec& readAt)
{
    const bool wholeSeconds = stamp.modifiedNanoseconds == 0 && stamp.changedNanoseconds == 0;
    const int64_t margin = wholeSeconds ? 3'000'000'000 : 100'000'000;
    const auto ns = [](int64_t seconds, int64_t nanoseconds) { return seconds * 1'000'000'000 + nanoseconds; };
    const int64_t newest = std::max(ns(stamp.modifiedSeconds, stamp.modifiedNanoseconds),
                                    ns(stamp.changedSeconds, stamp.changedNanoseconds));
    return newest <= ns(readAt.tv_sec, readAt.tv_nsec) - margin;
}

} // namespace

FileKind Files_Inspect(const char* path, FileStamp* stamp)
{
    struct stat st {};
    if (!path || !*path || lstat(path, &st) != 0) return FileKind::Missing;
    if (S_ISLNK(st.st_mode)) return FileKind::Link;
    if (S_ISDIR(st.st_mode)) return FileKind::Directory;
    if (!S_ISREG(st.st_mode)) return FileKind::Other;
    if (stamp) *stamp = StampOf(st);
    return FileKind::File;
}

namespace {

bool ReadWhole(const char* path, std::string& out, bool* opened, FileStamp* stamp)
{
    if (opened) *opened = false;
    if (!path || !*path) return false;
    timespec readAt{};
    if (stamp) clock_gettime(CLOCK_REALTIME, &readAt);
    // Without a stream: its buffer, seeks and copies cost more than the read itself for
    // the small files the game reopens again and again.
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return false;
    }
    if (opened) *opened = true;
    if (stamp) {
        // Taken before the bytes: a change while they are read makes the next stamp differ.
        *stamp = StampOf(st);
        stamp->settled = S_ISREG(st.st_mode) && Settled(*stamp, readAt);
    }
    // A regular file's size is its status; anything else is measured by seeking, and
    // refused when it cannot seek.
    const bool regular = S_ISREG(st.st_mode);
    const off_t size = regular ? st.st_size : lseek(fd, 0, SEEK_END);
    if (size < 0 || (!regular && lseek(fd, 0, SEEK_SET) != 0)) {
        close(fd);
        return false;
    }
    // Read into `out` itself, whose room a caller that reads again and again keeps.
    out.resize(size_t(size));
    size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    close(fd);
    out.resize(got);
    return true;
}

} // namespace

bool Files_ReadWhole(const char* path, std::string& out, bool* opened) { return ReadWhole(path, out, opened, nullptr); }

bool Files_ReadWholeUnlessStamped(const char* path, std::string& out, bool* opened, FileStamp& stamp, bool& unchanged,
                                  const FileStamp* now)
{
    unchanged = false;
    FileStamp asked;
    struct stat st {};
    if (stamp.settled && !now && path && *path && stat(path, &st) == 0 && S_ISREG(st.st_mode))
        now = &(asked = StampOf(st));
    if (stamp.settled && now && SameStamp(*now, stamp)) {
        if (opened) *opened = true;
        unchanged = true;
        return true;
    }
    return ReadWhole(path, out, opened, &stamp);
}

bool Files_RealPath(const char* path, std::string& out)
{
    if (!path || !*path) return false;
    char* resolved = realpath(path, nullptr);
    if (!resolved) return false;
    out = resolved;
    std::free(resolved);
    return true;
}

bool Files_MakeDirectories(const char* path)
{
    if (!path || !*path) return false;
    // Mostly the folder is there already (every save into the save folder asks): one call.
    if (Files_IsDirectory(path)) return true;
    std::string walk(path);
    for (size_t i = 1; i <= walk.size(); i++) {
        if (i < walk.size() && walk[i] != '/') continue;
        std::string part = walk.substr(0, i);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return Files_IsDirectory(path);
}

bool Files_Rename(const char* from, const char* to)
{
    if (!from || !to) return false;
    if (g_failRenames > 0) {
        g_failRenames--;
        errno = EIO;
        return false;
    }
    return rename(from, to) == 0;
}

namespace {
// The process's file-creation mask, read where it can be without changing it: setting it
// to read it would race with another thread's create.
mode_t CreationMask()
{
    static const mode_t mask = [] {
        if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
            char line[256];
            unsigned value = 0;
            bool found = false;
            while (!found && std::fgets(line, sizeof line, status)) found = std::sscanf(line, "Umask: %o", &value) == 1;
            std::fclose(status);
            if (found) return mode_t(value);
        }
        const mode_t old = umask(022);
        umask(old);
        return old;
    }();
    return mask;
}
} // namespace

std::FILE* Files_CreateUnique(const char* prefix, std::string& path, const char* replaces)
{
    if (!prefix) return nullptr;
    std::string name = std::string(prefix) + "XXXXXX";
    int fd = mkstemp(name.data());
    if (fd < 0) return nullptr;
    // mkstemp's file is the owner's alone; a save gets what a plain create would give it.
    struct stat old {};
    const mode_t mode = replaces && lstat(replaces, &old) == 0 && S_ISREG(old.st_mode) ? old.st_mode & 0777
                                                                                       : 0666 & ~CreationMask();
    std::FILE* file = fchmod(fd, mode) == 0 ? fdopen(fd, "wb") : nullptr;
    if (!file) {
        close(fd);
        unlink(name.c_str());
        return nullptr;
    }
    path = name;
    return file;
}

bool Files_ListDirectory(const char* path, std::vector<DirectoryEntry>& out)
{
    out.clear();
    if (!path || !*path) return false;
    DIR* dir = opendir(path);
    if (!dir) return false;
    std::string base(path);
    if (base.back() != '/') base += '/';
    while (dirent* entry = readdir(dir)) {
        if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
        std::string full = base + entry->d_name;
        // The owner's write bit, as the read-only attribute: access() answers yes to root.
        struct stat st {};
        bool readOnly = lstat(full.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR);
        out.push_back({entry->d_name, Files_Inspect(full.c_str()), readOnly});
    }
    closedir(dir);
    return true;
}

bool Files_Remove(const char* path)
{
    return path && *path && unlink(path) == 0;
}

bool Files_RemoveDirectory(const char* path)
{
    return path && *path && Files_Inspect(path) == FileKind::Directory && rmdir(path) == 0;
}

bool Files_IsReadOnly(const char* path)
{
    struct stat st {};
    return path && *path && stat(path, &st) == 0 && !(st.st_mode & S_IWUSR);
}

bool Files_MakeWritable(const char* path)
{
    struct stat st {};
    return path && *path && stat(path, &st) == 0 && chmod(path, st.st_mode | S_IWUSR) == 0;
}

bool Files_MatchMask(const char* mask, const char* name)
{
    return mask && name && fnmatch(mask, name, FNM_CASEFOLD) == 0;
}

bool Files_FlushToDisk(std::FILE* file)
{
    if (!file || std::fflush(file) != 0) return false;
    return fsync(fileno(file)) == 0;
}

bool Files_GetCurrentDirectory(std::string& out)
{
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer)) return false;
    out = buffer;
    return true;
}

bool Files_GetExecutablePath(std::string& out)
{
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
    // A result that fills the buffer may have been cut.
    if (n <= 0 || size_t(n) >= sizeof buffer) return false;
    out.assign(buffer, size_t(n));
    return true;
}

bool Files_GetUserDataDirectory(std::string& out)
{
    // The base-directory rules ignore a relative value.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        out = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            const passwd* user = getpwuid(getuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home || home[0] != '/') return false;
        out = home;
        while (out.size() > 1 && out.back() == '/') out.pop_back();
        out += out == "/" ? ".local/share" : "/.local/share";
        return true;
    }
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return true;
}

void Files_InjectRenameFailures(int count) { g_failRenames = count; }

} // namespace Host
