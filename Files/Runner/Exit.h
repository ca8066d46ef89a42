// The program's exit code, the launched-by-launcher flag and the two doors out of the
// process: the orderly one and the one that fatal errors take.
#pragma once

#include <cstdint>

// Returned by the program entry; set to 1 by every error report.
extern int32_t g_ExitCode;
// Set when this run was started by a relaunch that names an exit game: fatal errors
// then end the game instead of the process.
extern bool g_LaunchedByLauncher;

// Replaces the process exit (tests); null restores it. A hook that returns makes
// Runner_Exit and Runner_FatalExit return to their caller.
using RunnerExitHook = void (*)(int32_t code);
void Runner_SetExitHook(RunnerExitHook hook);

// Ends the process with the code, unless a hook takes it: on the main thread the worker
// threads stop and the runtime is released first (Runner_EndServices, Runner_Shutdown);
// any other thread ends the process at once.
void Runner_Exit(int32_t code);

// The way out of a fatal error and of the memory running out, which can be raised in the
// middle of any operation: nothing is released (the failing operation may still hold
// what it was making, half made), output is flushed and the process ends at once.
void Runner_FatalExit(int32_t code);
