// Host services of the operating system: the monotonic clock and sleeps, threads,
// the environment and run-time libraries. One POSIX back end; tests may inject a clock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Host {

// A clock that tests install in place of the real one. Sleeping on it advances it,
// so nothing in a test waits on real time.
class IClockSource {
public:
    virtual ~IClockSource() = default;
    virtual int64_t NowMicroseconds() = 0;
    virtual void SleepMilliseconds(uint32_t ms) = 0;
};

// Installs a clock source (null restores the real clock). Not thread-safe: set it
// before any thread reads the clock.
void System_SetClockBackEnd(IClockSource* source);

// Monotonic microseconds from an arbitrary origin.
int64_t System_MonotonicMicroseconds();

// Blocks the calling thread for at least the given milliseconds.
void System_SleepMilliseconds(uint32_t ms);

// Threads: started running at once; priority 0 below normal, 1 normal, 2 time critical,
// anything else leaves the default. The start fails with an errno-style code.
struct ThreadHandle;
using ThreadEntry = void (*)(void* arg);
ThreadHandle* Thread_Start(ThreadEntry entry, void* arg, int priority, int* errorOut);
// Waits without time limit for the thread to end and releases the handle.
void Thread_Join(ThreadHandle* thread);
// Test seam: the next `count` starts fail as if the system had no thread to give (EAGAIN).
void Thread_InjectStartFailures(int count);
// True on the thread that called System_MarkMainThread.
void System_MarkMainThread();
bool System_IsMainThread();

// This process's id; whether a process of the id runs (another user's counts too).
int64_t Process_Id();
bool Process_IsRunning(int64_t id);

// Interrupt, terminate and hang-up ask the program to stop: the first of them is only
// noted (System_StopRequested answers true from then on), a second ends the process at
// once. A write past the file-size limit fails (EFBIG) instead of ending the process.
void System_HandleStopSignals();
bool System_StopRequested();

// The value of an environment variable as UTF-8, or null when it is not set.
// The pointer stays valid until the variable changes.
const char* System_GetEnvironment(const char* name);

// True when QUORVANE_HEADLESS=1 is set: no window, no dialogs, null devices.
bool System_IsHeadless();

// set_program_priority: the process's priority class (0 idle, 1 normal, 2 high, 3 real
// time) with the calling thread's priority inside it (-15 idle to 15 time critical), as
// far as the system lets the program go; false when it refused.
bool System_SetProgramPriority(int processClass, int threadPriority);
// True when an interface other than loopback is up and has an address.
bool System_IsNetworkConnected();

// Fills the bytes from the system's cryptographic generator (keys a peer must not guess).
void System_RandomBytes(void* bytes, size_t count);

// Web addresses opened in the desktop's browser (Posix/PosixOpener.cpp). Only http and
// https addresses are opened: the desktop's opener, a fixed program, is started with the
// address as its one argument (never through a shell, so no text in it is a command) and
// runs on its own. A headless run starts nothing and keeps the address instead.
enum class OpenUrlResult { Opened, Refused, Failed };
OpenUrlResult System_OpenUrl(const char* url);
// The last addresses (up to kKeptOpenedUrls) a headless run was asked to open, oldest
// first; taking them empties the list.
constexpr size_t kKeptOpenedUrls = 16;
std::vector<std::string> System_TakeOpenedUrls();

// Programs that scripts start (Posix/PosixOpener.cpp), never through a shell: the first
// argument names the program (a name without a slash is looked for along PATH) and the
// whole list is its argument vector. It runs in the current folder with its input from
// /dev/null and none of the game's files. A headless run starts nothing unless
// QUORVANE_ALLOW_EXEC=1 is set. The process, or -1 when nothing was started.
int64_t System_StartProgram(const std::vector<std::string>& arguments);
// Whether the process is still running; one that has ended is reaped.
bool System_ProgramRunning(int64_t process);
// A file, folder or address opened by the desktop's opener, the name its one argument, in
// the current folder; false when nothing was started (headless runs as above).
bool System_OpenWithDesktop(const char* name);

// A writable block for a whole file's bytes (Posix/PosixBulk.cpp). Blocks of 2 MB and
// more are mapped on their own, from a 2 MB boundary, in huge pages where the system
// offers them, so that reading and patching a big data file takes a few page faults
// instead of thousands; smaller ones come from the heap. Null when the memory is not there.
void* System_AllocBulk(size_t size);
// Releases a block from System_AllocBulk; `size` is the one it was made with.
void System_FreeBulk(void* block, size_t size);
// Faults in now the pages wholly inside the block, as writing them would, so that the
// system zeroes them here and not when the memory is first used.
void System_TouchPages(void* block, size_t size);

// Run-time libraries. A library opens by its absolute path only, so the system's search
// folders are never looked in; null on failure, with a system error code (ENOENT for a
// missing file) and Library_LastError saying why.
void* Library_Open(const char* path, int32_t* error);
const char* Library_LastError();
void* Library_Symbol(void* library, const char* name);
void Library_Close(void* library);

// ---------------------------------------------------------------------------------
// Files and folders (Posix/PosixFiles.cpp). Paths are UTF-8 and use '/'.

enum class FileKind { Missing, File, Directory, Link, Other };

struct FileStamp;
// What the path itself is; a symbolic link is reported as a link, not followed. With
// `stamp`, a file's stamp (not settled) from the same look.
FileKind Files_Inspect(const char* path, FileStamp* stamp = nullptr);
// Follow links: true when something exists there / when it is a folder.
bool Files_Exists(const char* path);
bool Files_IsDirectory(const char* path);
// A file (links followed) opened for reading bytes; null when it cannot be, or is a folder.
std::FILE* Files_OpenForRead(const char* path);
// The whole of a file (links followed) read in place of `out`; false when it cannot be
// opened, is a folder or cannot be measured (`out` is then left as it was). `opened`
// tells whether it opened as a file at all. A file that shrank while it was read gives
// what was there; one that grew, the size it had when it opened.
bool Files_ReadWhole(const char* path, std::string& out, bool* opened);
// What identifies one state of a file's bytes: which file it is, its size and the times
// its contents and its status last changed. `settled` when both times lay far enough
// before the read that no later change can carry the same times; only then does an equal
// stamp prove the bytes unchanged.
struct FileStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedSeconds = 0, modifiedNanoseconds = 0, changedSeconds = 0, changedNanoseconds = 0;
    bool settled = false;
};
// As Files_ReadWhole, with the stamp of the bytes read in `stamp`. When `stamp` holds a
// settled stamp that the file (links followed) still has, nothing is read: `out` is left
// as it was and `unchanged` set. `now`, when given, is the stamp that Files_Inspect just
// found the path to have as a file, which is then not asked for again.
bool Files_ReadWholeUnlessStamped(const char* path, std::string& out, bool* opened, FileStamp& stamp,
                                  bool& unchanged, const FileStamp* now = nullptr);
// The canonical absolute path with every link resolved; false when any part is missing.
bool Files_RealPath(const char* path, std::string& out);
// Creates the folder and every missing folder above it; true when it exists afterwards.
bool Files_MakeDirectories(const char* path);
// Replaces the destination in one step (a link there is replaced, not followed).
bool Files_Rename(const char* from, const char* to);
// Removes a file or a link (never a folder).
bool Files_Remove(const char* path);
// Creates a new file, open for writing, whose name is `prefix` followed by six
// characters chosen so that no file of that name exists; null when none can be made. It
// has the permissions of the file at `replaces` when there is one, else those a plain
// create gives.
std::FILE* Files_CreateUnique(const char* prefix, std::string& path, const char* replaces = nullptr);
// Removes an empty folder (never a link).
bool Files_RemoveDirectory(const char* path);
// The owner may not write to it (links followed).
bool Files_IsReadOnly(const char* path);
// Lets the owner write to it (links followed).
bool Files_MakeWritable(const char* path);
// A folder-listing mask ('*', '?', '[...]') against one name, letters matched in either case.
bool Files_MatchMask(const char* mask, const char* name);
// Flushes the stream and asks the system to put its data on the disk.
bool Files_FlushToDisk(std::FILE* file);
// The process's current folder, without a trailing '/' except at the root.
bool Files_GetCurrentDirectory(std::string& out);
// The running executable's absolute path.
bool Files_GetExecutablePath(std::string& out);
// The per-user data folder: $XDG_DATA_HOME when absolute, else the home folder's
// .local/share; no trailing '/'.
bool Files_GetUserDataDirectory(std::string& out);
// One entry of a folder listing; "." and ".." are not listed.
struct DirectoryEntry {
    std::string name;
    FileKind kind;   // as Files_Inspect reports it (links are not followed)
    bool readOnly;   // the owner may not write to it
};
// The entries of a folder in no particular order; false when it cannot be read.
bool Files_ListDirectory(const char* path, std::vector<DirectoryEntry>& out);
// Test seam: the next `count` renames fail as if the system refused them.
void Files_InjectRenameFailures(int count);

} // namespace Host
