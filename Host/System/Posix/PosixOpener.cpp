// Opening web addresses: the desktop's opener spawned with an argument vector, its
// descriptors and signal handling reset, in a session of its own.
#include "Host/System/System.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

extern char** environ;

namespace Host {

namespace {
constexpr const char* kOpener = "/usr/bin/xdg-open";

std::vector<std::string> g_opened;
// Openers not yet reaped: each is waited for without blocking at the next request.
std::vector<pid_t> g_running;

bool IsWebAddress(const char* url)
{
    return strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0;
}

void ReapFinished()
{
    std::erase_if(g_running, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool Spawn(const char* url)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // Nothing of the game's (its files, sockets, the terminal's input) reaches the browser.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url), nullptr};
    pid_t pid = 0;
    const int error = posix_spawn(&pid, kOpener, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return false;
    g_running.push_back(pid);
    return true;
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
    ReapFinished();
    return Spawn(url) ? OpenUrlResult::Opened : OpenUrlResult::Failed;
}

std::vector<std::string> System_TakeOpenedUrls()
{
    std::vector<std::string> taken;
    taken.swap(g_opened);
    return taken;
}

} // namespace Host
