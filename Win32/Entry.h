// The program entry as the runtime defines it: the restart loop around whole runs.
#pragma once

#include <cstdint>

namespace Host {
class SteppedClock;
}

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

// From frame `fromFrame` of the run on (counted from 1; 0 or 1: from the next frame), the
// stepped clock moves `microseconds` before each frame, as a paced display's frames come;
// with `realTime` each such frame also waits that long for real (PassFrame). 0
// microseconds stops it; Entry_Begin stops it too, unless QUORVANE_PACE_FROM asks for it.
void Entry_PaceFrames(Host::SteppedClock* clock, int64_t microseconds, int64_t fromFrame = 0,
                      bool realTime = false);
