// What the rest of the runtime asks of physics: the library's assertion path, the rate
// the world steps at, an instance's body let go, and the tables freed at shutdown.
#pragma once

#include <cstdint>

class CInstance;
class CPhysicsWorld;

// Routes the library's assertion path to the runtime's error report ("-debug" and the
// options' "Debug" key). Until then a refused input is refused without a word.
void Physics_SetAssertHandler();
// The library's assertion path for an input refused before it reaches the library:
// when `condition` is false the handler reports "<expression> " as a non-fatal error.
// Returns `condition`.
bool Physics_Check(bool condition, const wchar_t* expression);
// Back to the empty handler (tests).
void Physics_ResetAssertHandler();

// The current room's world, or null.
CPhysicsWorld* Physics_CurrentWorld();

// Frames per second as the world counts them: the game clock's rate with version-2
// data, else the current room's speed; 0 without a room.
int32_t Physics_FrameRate();

// The instance's body leaves its world and its physics object is freed (destruction,
// object change, room start).
void Physics_ReleaseBody(CInstance* instance);

// Every fixture definition and joint record, and their id counters (program end).
void Physics_FreeAll();
