// Starting other programs: the desktop's opener for web addresses, files and folders, and
// the programs scripts start, each spawned with an argument vector (never through a
// shell), its descriptors and signal handling reset, in a session of its own.
#include "Host/System/System.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

extern char** environ;

namespace Host {

namespace {
constexpr const char* kOpener = "/usr/bin/xdg-open";

std::vector<std::string> g_opened;
// Programs not yet reaped: each is waited for without blocking at the next start.
std::vector<pid_t> g_running;

bool IsWebAddress(const char* url)
{
    return strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0;
}

// A headless run (tests, the demo) starts programs only when told it may.
bool StartsPrograms()
{
    const char* allowed = std::getenv("QUORVANE_ALLOW_EXEC");
    return !System_IsHeadless() || (allowed && std::strcmp(allowed, "1") == 0);
}

void ReapFinished()
{
    std::erase_if(g_running, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// The program at the path, or found along PATH when asked; -1 when it could not start.
pid_t Spawn(const char* program, char* const argv[], bool searchPath)
{
    ReapFinished();
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // Nothing of the game's (its files, sockets, the terminal's input) reaches the program.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int error = searchPath ? posix_spawnp(&pid, program, &actions, &attributes, argv, environ)
                                 : posix_spawn(&pid, program, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1;
    g_running.push_back(pid);
    return pid;
}

bool OpenWithOpener(const char* name)
{
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(name), nullptr};
    return Spawn(kOpener, argv, false) >= 0;
}
} // namespace

OpenUrlResult System_OpenUrl(const char* url)
{
    if (!url || !IsWebAddress(url)) return OpenUrlResult::Refused;
    if (System_IsHeadless()) {
        if (g_opened.size() == kKeptOpenedUrls) g_opened.erase(g_opened.begin());
        g_opened.push_back(url);
        return OpenUrlResult::Opened;
    }
    return OpenWithOpener(url) ? OpenUrlResult::Opened : OpenUrlResult::Failed;
}

std::vector<std::string> System_TakeOpenedUrls()
{
    std::vector<std::string> taken;
    taken.swap(g_opened);
    return taken;
}

int64_t System_StartProgram(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || !StartsPrograms()) return -1;
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return Spawn(argv[0], argv.data(), true);
}

bool System_ProgramRunning(int64_t process)
{
    const auto pid = pid_t(process);
    int reaped;
    do reaped = waitpid(pid, nullptr, WNOHANG);
    while (reaped < 0 && errno == EINTR);
    if (reaped == 0) return true;
    std::erase(g_running, pid);
    return false;
}

bool System_OpenWithDesktop(const char* name) { return name && StartsPrograms() && OpenWithOpener(name); }

} // namespace Host
