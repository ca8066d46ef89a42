// The process exit that fatal errors take, behind a hook that tests replace.
#include "Files/Runner/Exit.h"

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
    std::exit(code);
}
