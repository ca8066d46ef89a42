// Instance commands: the cores behind the instance, collision, motion, room and game
// builtins. Builtins convert arguments and results; the behaviour is here. A query given
// a list appends every instance found (as pointer values) and returns null; without one
// it returns the first instance found.
#pragma once

#include <cstdint>

class CInstance;
class CDS_List;

// ---- object change ----

void Instance_Change(CInstance* instance, int32_t objectIndex, bool performEvents);
void Instance_ChangeAtPoint(float x, float y, int32_t objectIndex, bool performEvents);

// ---- collision queries ----

CInstance* Instance_CollisionEllipse(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                     bool precise, bool notme, CDS_List* list);
CInstance* Instance_CollisionLine(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                  bool precise, bool notme, CDS_List* list);
CInstance* Instance_CollisionRectangle(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                       bool precise, bool notme, CDS_List* list);
CInstance* Instance_CollisionPoint(CInstance* self, float x, float y, int32_t target, bool precise, bool notme,
                                   CDS_List* list);
CInstance* Instance_Place(CInstance* instance, float x, float y, int32_t target, CDS_List* list);
CInstance* Instance_Position(float x, float y, int32_t target, CDS_List* list);
bool Instance_PlaceEmpty(CInstance* instance, float x, float y, int32_t target);
bool Instance_PlaceFree(CInstance* instance, float x, float y);
bool Instance_PlaceMeeting(CInstance* instance, float x, float y, int32_t target);
// Instance_PlaceMeeting at each place (x[k], y[k]) in turn, with what the queries share
// done once: bit k answers place k. Past the first kInstanceMostPlaces places there are none.
constexpr int32_t kInstanceMostPlaces = 32;
uint32_t Instance_PlaceMeetings(CInstance* instance, const float x[], const float y[], int32_t count, int32_t target);
bool Instance_PositionMeeting(float x, float y, int32_t target);
// position_meeting: the tree where Collision_PrepareQuery chooses it for the target, else
// Instance_PositionMeeting.
bool Instance_PositionMeetingInTree(float x, float y, int32_t target);
// Instance_PositionMeetingInTree at each point (x[k], y[k]) in turn, with what the queries
// share done once: bit k answers point k. Past the first kInstanceMostPlaces there are none.
uint32_t Instance_PositionMeetingsInTree(const float x[], const float y[], int32_t count, int32_t target);

// ---- nearest, furthest, counting ----

CInstance* Instance_Nearest(float x, float y, int32_t target);
CInstance* Instance_Furthest(float x, float y, int32_t target);
int32_t Instance_CountActive(int32_t target);

// ---- motion ----

void Instance_Bounce(CInstance* instance, bool advanced, bool againstAll);
// Steps of a pixel, at most kInstanceMaxMoveSteps of them (1000 for a distance of 0 or less).
constexpr int32_t kInstanceMaxMoveSteps = 100000;
void Instance_MoveContact(CInstance* instance, float direction, float maxDistance, bool againstAll);
void Instance_MoveOutside(CInstance* instance, float direction, float maxDistance, bool againstAll);
void Instance_MoveTowardsPoint(CInstance* instance, float x, float y, float speed);
void Instance_Snap(CInstance* instance, float hsnap, float vsnap);
void Instance_Wrap(CInstance* instance, bool horizontal, bool vertical);
// Up to `attempts` random solid-free places in the room (the whole box inside it, on the
// snaps above 0); the instance moves to the first one found, else stays.
void Instance_MoveRandom(CInstance* instance, double hsnap, double vsnap, int32_t attempts);
// Whether each coordinate whose snap is above 0 lies within 0.001 of a multiple of it.
bool Instance_IsSnapped(const CInstance* instance, double hsnap, double vsnap);

// ---- other ----

void Instance_SetSprite(CInstance* instance, int32_t sprite);
// Writes the screen as a PNG file in the save area; an empty name is reported.
void Instance_ScreenSave(const char* fileName);
