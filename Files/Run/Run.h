// The run: the frame loop and its step, the room-change code, starting, switching and
// ending rooms, and ending or restarting the game.
#pragma once

#include <cstdint>

class CRoom;

// ---- the room-change code ----

enum : int32_t {
    ROOM_CHANGE_NONE = -1,
    ROOM_CHANGE_END_GAME = -100,
    ROOM_CHANGE_RESTART = -200,
    ROOM_CHANGE_LOAD_GAME = -300,
    // -400 (abort) is ROOM_CHANGE_ABORT of the error report.
};
// -1 nothing pending, 0 or more a room to go to, or one of the codes above. Written
// during a step, acted on by Run_Frame after the present.
extern int32_t g_RoomChangeCode;

// 1 while the main loop runs; the message pump clears it on WM_QUIT.
extern bool g_RunFlag;
extern bool g_QuitRequested;
// Steps completed in this run.
extern int32_t g_StepCounter;
// Run state of Run_Init: score, lives, cursor sprite, transition kind.
extern int32_t g_Score;
extern int32_t g_Lives;
extern int32_t g_CursorSprite;
extern int32_t g_TransitionKind;
// The current room's index, -1 between rooms.
extern int32_t g_CurrentRoomIndex;

// ---- the frame ----

// One frame: wait, count, step, present, act on the room-change code. Returns the rate
// it aimed at.
int32_t Run_Frame();
void Run_Step();
// Settles what the last pass destroyed, activated and deactivated.
void Run_FlushInstances();

// ---- rooms and the run ----

void Run_Start();
void Run_Init();
void Run_StartRoom(int32_t index, bool first);
void Run_EndRoom(bool gameEnding);
void Run_SwitchRoom(int32_t index);
void Run_EndGame();
void Run_LoadPendingGame();
void Run_SetCurrentRoom(CRoom* room);
void Run_FreeRooms();

// game_end and game_restart: they only set the code; the frame acts on it. game_end
// runs the game-end code once and, with an exit code of 0 or more, sets the exit code.
void Run_RequestGameEnd(int32_t exitCode);
void Run_RequestRestart();

// ---- hooks of the passes that later subsystems own ----

// Each may be null: the pass then does nothing.
struct RunHooks {
    void (*collectorTick)() = nullptr;        // the collector's per-step work
    void (*deferredSaveLoad)() = nullptr;     // whole-game save or load requested by a buffer operation
    bool (*freezeWhileInactive)() = nullptr;  // true: the step stops here this frame
    void (*roomUpdate)() = nullptr;           // animated backgrounds
    void (*networkPoll)() = nullptr;          // network and the Steam link's callbacks
    void (*timelinePass)() = nullptr;         // instances running timelines
    bool (*physicsStep)() = nullptr;          // true when the room's physics world stepped
    void (*motionPass)() = nullptr;           // paths and speeds
    void (*boundaryPass)() = nullptr;         // outside room, boundary, views
    void (*collisionEvents)() = nullptr;
    void (*particlesUpdate)() = nullptr;
    bool (*drawEnabled)() = nullptr;          // null: drawing is on
    void (*drawScreen)() = nullptr;           // the views, layers and Draw events
    void (*scrollBackgrounds)() = nullptr;
    bool (*runExtensionsInit)() = nullptr;  // false stops the run's start
    bool (*runExtensionsFinal)() = nullptr;
};
extern RunHooks g_RunHooks;
