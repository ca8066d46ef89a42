// The spine of the process: the run tables brought up before start-up, start-up in its
// logged order, the builtin families' registration, the main loop's message pump, the
// orderly release of everything and the relaunch into another game file.
#pragma once

#include <cstdint>
#include <string>

// Set by Runner_CheckRelaunch: the entry runs the whole game again.
extern bool g_RestartFlag;
// The "restarted" flag that zbg_player_restarted reads; cleared after each run.
extern bool g_PlayerRestarted;
// False once start-up could not start the run (no data, a broken file, no display).
extern bool g_StartUpFailed;
// The main loop ends after this many frames; 0 runs until the game ends.
extern int64_t g_FrameLimit;

// Initialises the runtime's tables; true (a false result ends the program with 0).
bool Runner_InitList();
// Resets the run values (captions, score, lives, health and their display, the view,
// drawing and application surface state, the step counter, the current room).
void Runner_InitRunValues();
// Brings the runtime up and starts the run.
void Runner_StartUp();
// Registers every builtin family, in the fixed order.
void InitLUMFunctions();
// Dispatches the main window's waiting messages; WM_QUIT ends the main loop.
void Runner_PumpMessages();
// Stops every worker thread, in the one order that every way out of the program takes
// before anything they touch is released: the collector's thread, then audio, whose own
// shutdown (Sound_End) stops the mixer's device thread and the audio-group loaders.
// Nothing for threads already stopped.
void Runner_StopThreads();
// After the main loop: input ends, then the worker threads stop.
void Runner_EndServices();
// Releases the runtime in its fixed order, the worker threads stopped first.
void Runner_Shutdown();
void Runner_CheckRelaunch();
void Runner_ReleaseStrings();
void Splash_Show();

// A game to launch when this one ends (zbg_player_run): the game and the exit game are
// file names inside the program folder, the save folder the one the new game uses.
// False (and nothing pending) when a name leaves the program folder.
bool Runner_SetPendingLaunch(const char* gameFile, const char* exitFile, const char* saveFolder);
bool Runner_HasPendingLaunch();

// lum_release_mode: the run-time checks flag (on at start) selects the checked or the
// unchecked grid accessors.
extern bool g_RuntimeChecks;
void Function_SetReleaseMode(bool checks);

// The executable's full path, cached.
const char* Platform_GetExecutablePath();
// Test seam: the path Platform_GetExecutablePath answers (null: the real one again).
void Platform_SetExecutablePath(const char* path);
