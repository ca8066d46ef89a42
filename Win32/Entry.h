// The program entry as the runtime defines it: the restart loop around whole runs.
#pragma once

// Runs the game with the process arguments (the executable first); returns the exit code.
int WinMain(int argc, char** argv);

// The pieces WinMain is made of, for a harness that steps one run frame by frame:
// the process arguments and the environment's switches taken (false: a switch is
// refused, with its message and exit code 2); one run started (false: the runtime asked
// to end at once); one pass of the main loop (false once the loop has ended); the run
// ended.
bool Entry_Begin(int argc, char** argv);
bool Entry_StartRun();
bool Entry_Frame();
void Entry_EndRun();
