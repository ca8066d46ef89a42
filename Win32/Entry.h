// The program entry as the runtime defines it: the restart loop around whole runs.
#pragma once

// Runs the game with the process arguments (the executable first); returns the exit code.
int WinMain(int argc, char** argv);
