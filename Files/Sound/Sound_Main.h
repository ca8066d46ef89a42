// What the legacy sound layer and the audio front end share: the mixer's default
// context opened at start-up and closed at the end, and the per-frame audio tick. Of
// the legacy layer itself only its empty sound table is there yet.
#pragma once

#include <cstdint>

class CSound;

// The prepare step's sound part: opens the default context, then Audio_Init.
void Sound_InitHardware();
// Prepares the legacy sound table (empty: nothing to do).
bool Sound_Prepare();
// Once per frame, after the frame's wait: the legacy back end's step, then Audio_Tick.
void Sound_Tick();
// After input has ended: the front end quits and the default context closes.
bool Sound_End();

// The legacy sound table: the record of a sound index, null for every index until the
// table is built.
CSound* Sound_Get(int32_t index);
// The index of the legacy sound of that name, -1 when none.
int32_t Sound_Find(const char* name);
void Sound_StopAll();
void Sound_SetMasterVolume(float volume);
