// The run: the frame loop and its step, the room-change code, starting, switching and
// ending rooms, and ending or restarting the game.
#pragma once

#include <cstdint>
#include <string>

class CRoom;
class IBuffer;
struct SaveStep;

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
// The debugger link holds the game: frames do not step (never set while the link is off).
extern bool g_StoppedByDebugger;
// Steps completed in this run.
extern int32_t g_StepCounter;
// Run state of Run_Init: score, lives, cursor sprite, transition kind.
extern int32_t g_Score;
extern int32_t g_Lives;
extern int32_t g_CursorSprite;
extern int32_t g_TransitionKind;
// The other run values that Runner_InitRunValues resets, read and written by the
// built-in variables.
extern std::string g_CaptionScore;
extern std::string g_CaptionLives;
extern std::string g_CaptionHealth;
extern bool g_ShowScore;
// Turned on by every write of show_score; kept in saved games.
extern bool g_ScoreShownSet;
extern bool g_ShowLives;
extern bool g_ShowHealth;
extern double g_Health;
// Lives and health as a script sets them: the one that falls from above 0 to 0 or less
// raises its event (no more lives, no more health) on every active instance.
void Run_SetLives(int32_t lives);
void Run_SetHealth(double health);
extern int32_t g_ViewCurrent;
extern int32_t g_GameId;
// draw_enable_drawevent: off, a frame draws nothing.
extern bool g_DrawEventsEnabled;
// The application surface (APPLICATION_SURFACE_NONE while there is none), its cached
// size, the size a script asked for with the flag that has the next frame resize it,
// and whether the frame uses it.
constexpr int32_t APPLICATION_SURFACE_NONE = int32_t(0xFEEEDEAD);
extern int32_t g_ApplicationSurface;
extern int32_t g_ApplicationSurfaceWidth;
extern int32_t g_ApplicationSurfaceHeight;
extern int32_t g_ApplicationSurfaceRequestWidth;
extern int32_t g_ApplicationSurfaceRequestHeight;
extern bool g_ApplicationSurfaceResizePending;
// Latched from the enabled flag at the start of each frame.
extern bool g_ApplicationSurfaceInUse;
// The current room's index, -1 between rooms.
extern int32_t g_CurrentRoomIndex;

// ---- the frame ----

// One frame: wait, count, step, present, act on the room-change code. Returns the rate
// it aimed at.
int32_t Run_Frame();
void Run_Step();
// What the last frame's drawing (its draw pass, the virtual keys and the present) took
// on the host's clocks, whatever clock the run is on: the wall clock's time, and the
// processor time of the thread that ran it. For the benchmarks.
struct FrameDrawTime {
    int64_t wallNanoseconds = 0;
    int64_t threadNanoseconds = 0;
};
extern FrameDrawTime g_FrameDrawTime;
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

// The rooms' section of a saved game: the record table's size, the last instance and
// tile ids, and the record of every live room (persistent rooms left earlier among
// them). Writing is false when a room refuses to be saved. Reading returns the step
// that puts the records in place of every live one, the one at `currentRoom` current;
// nothing changes before the step runs, and a damaged section, or one without a record
// at `currentRoom`, gives an empty step.
bool Run_WriteRooms(IBuffer* buffer);
SaveStep Run_ReadRooms(IBuffer* buffer, int32_t currentRoom);

// game_end and game_restart: they only set the code; the frame acts on it. game_end
// runs the game-end code once; given an exit code (any value) it sets it first.
void Game_End();
void Game_End(int32_t exitCode);
void Game_Restart();

// room_goto and its siblings: they set the room-change code; a room that does not exist
// is a fatal error and sets the abort code.
void Room_Goto(int32_t room);
void Room_GotoCurrent();
void Room_GotoNext();
void Room_GotoPrevious();
