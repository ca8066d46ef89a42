// The "Game.." builtin family: instances, collisions, motion, planning, paths, rooms and
// game control, with the typed entries that compiled game code calls directly.
#pragma once

#include <cstdint>

struct ScriptValue;
class CInstance;

void Function_RegisterGame();

// Destroys every active instance of the target: Destroy and Clean Up, or only Clean Up.
void Instance_DestroyTarget(CInstance* self, CInstance* other, int32_t target, bool executeEvent);
// Barycentric: on the edge from the second to the third corner counts as outside.
bool Game_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3);

void Direct_instance_destroy(CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
double Direct_instance_exists(CInstance* self, CInstance* other, int32_t target);
bool Direct_place_meeting(CInstance* self, CInstance* other, float x, float y, int32_t target);
bool Direct_position_meeting(CInstance* self, CInstance* other, float x, float y, int32_t target);
// place_meeting and position_meeting at each place (x[k], y[k]), made as
// Instance_PlaceMeetings and Instance_PositionMeetingsInTree make them: bit k answers place k.
uint32_t Direct_place_meetings(CInstance* self, CInstance* other, const float x[], const float y[], int32_t count,
                               int32_t target);
uint32_t Direct_position_meetings(CInstance* self, CInstance* other, const float x[], const float y[], int32_t count,
                                  int32_t target);
void Direct_move_snap(CInstance* self, float hsnap, float vsnap);
void Direct_game_end(int32_t argc, ScriptValue* args);
void Direct_game_restart();
