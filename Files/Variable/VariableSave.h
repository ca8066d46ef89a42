// The global variables' section of a saved game: every global slot and the global
// variable flags.
#pragma once

class IBuffer;
struct SaveStep;

void Variable_SaveGlobals(IBuffer* buffer);
// Reads what Variable_SaveGlobals wrote and returns the step that puts it in place;
// nothing changes before the step runs. A record of a program with another number of
// globals, or a damaged one, gives an empty step and "Save game format has changed" on
// the debug console.
SaveStep Variable_ReadGlobals(IBuffer* buffer);
