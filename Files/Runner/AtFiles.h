// The start-up file mover: a file whose name holds '@' moves into the folders that
// its '@'s name ("a@b@c" becomes a/b/c), inside the program folder only.
#pragma once

constexpr unsigned RUNNER_MAX_AT_NAME = 2047;

// Moves every plain file of the folder (not read-only, hidden or a folder) whose name
// holds '@'.
void Runner_MoveAtFiles(const char* folder);
// Moves one file of the folder; false when the name holds no '@', is refused (a part
// that is empty, "." or "..", a name over 2047 bytes, a folder on the way that is a
// link or not a folder) or the move fails.
bool File_MoveAtPath(const char* folder, const char* name);
