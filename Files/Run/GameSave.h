// The whole-game save: the run state, the globals, the cameras, every live room with its
// instances and the virtual keys, in one buffer or file. Saving happens at once; a load
// waits for the start of the next step.
#pragma once

#include <cstdint>

class IBuffer;

// The snapshot into a save-area file, through a temporary file that replaces the old
// one only once it is whole; false when nothing was written.
bool Game_Save(const char* fileName);
// The snapshot at the buffer's position; false when the buffer does not exist.
bool Game_SaveToBuffer(int32_t bufferId);
bool Game_WriteSnapshot(IBuffer* buffer);

// Queue a load: a file (the save area first, then the program folder) or a buffer, read
// from its position. A second file load before the step is refused; a buffer replaces
// the buffer queued before it.
bool Game_Load(const char* fileName);
bool Game_LoadFromBuffer(int32_t bufferId);
// At the start of the step: the queued snapshot is read whole and put in place. A
// snapshot that is damaged, or was not written by this program, is refused with a line
// on the debug console and the game goes on as it was.
void Game_ProcessPendingLoad();
// Reads a snapshot now; false (nothing changed) when it is refused.
bool Game_ReadSnapshot(IBuffer* buffer);
// Forgets a queued load (the run ends).
void Game_ForgetPendingLoad();
