// The two process exits, behind a hook that tests replace.
#include "Files/Runner/Exit.h"

#include "Files/Base/Thread.h"
#include "Files/Runner/Runner.h"

#include <cstdio>
#include <cstdlib>

int32_t g_ExitCode = 0;
bool g_LaunchedByLauncher = false;

namespace {
RunnerExitHook g_exitHook = nullptr;
}

void Runner_SetExitHook(RunnerExitHook hook) { g_exitHook = hook; }

void Runner_Exit(int32_t code)
{
    if (g_exitHook) {
        g_exitHook(code);
        return;
    }
    std::fflush(stdout);
    // A worker thread can neither stop itself nor release what the main thread uses.
    if (!Thread_IsMainThread()) std::_Exit(code);
    // A way out taken while the runtime is being released (an error in a clean-up) goes
    // straight on out.
    static bool releasing = false;
    if (!releasing) {
        releasing = true;
        Runner_EndServices();
        Runner_Shutdown();
    }
    std::fflush(stdout);
    std::exit(code);
}

void Runner_FatalExit(int32_t code)
{
    if (g_exitHook) {
        g_exitHook(code);
        return;
    }
    // Files the game writes through the C library keep what they were given.
    std::fflush(nullptr);
    std::_Exit(code);
}
