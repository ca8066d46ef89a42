// The program's exit code, the launched-by-launcher flag and the one door out of the
// process that fatal errors take.
#pragma once

#include <cstdint>

// Returned by the program entry; set to 1 by every error report.
extern int32_t g_ExitCode;
// Set when this run was started by a relaunch that names an exit game: fatal errors
// then end the game instead of the process.
extern bool g_LaunchedByLauncher;

// Replaces the process exit (tests); null restores it. A hook that returns makes
// Runner_Exit return to its caller.
using RunnerExitHook = void (*)(int32_t code);
void Runner_SetExitHook(RunnerExitHook hook);

// Ends the process with the code, unless a hook takes it: on the main thread the worker
// threads stop and the runtime is released first (Runner_EndServices, Runner_Shutdown);
// any other thread ends the process at once.
void Runner_Exit(int32_t code);
