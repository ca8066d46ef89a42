// Collision: the oriented-box kernels, the segment rule shared by the instance line
// test and the tree, the collision tree that holds the interesting instances' boxes, the
// queries' preparation and the per-step collision-event pass. The oriented-box kernels
// are defined with the instance tests, in Files/Object/InstanceGeometry.cpp.
#pragma once

#include <cstdint>

class CInstance;
class CObjectLM;

// ---- oriented boxes (separating axes) ----

struct CollisionVector {
    double x, y;
};
// Corners in order (left, top), (right, top), (right, bottom), (left, bottom).
struct CollisionBox {
    CollisionVector corner[4];
};

// The unit normals of the edges corner 0 to 1 and corner 1 to 2.
void Collision_BoxAxes(const CollisionBox& box, CollisionVector axes[2]);
// Touching boxes are separated.
bool Collision_BoxBox(const CollisionBox& a, const CollisionBox& b);
bool Collision_BoxPoint(const CollisionBox& box, double x, double y);
bool Collision_BoxSegment(const CollisionBox& box, double x1, double y1, double x2, double y2);
bool Collision_BoxEllipse(const CollisionBox& box, double cx, double cy, double rx, double ry);
// The instance's mask box turned by its angle, in room coordinates.
void Collision_InstanceBox(CInstance* instance, CollisionBox* box);

// Whether the segment crosses the integer box {left, top, right, bottom}: the x range is
// [left, right + 1), and the ends are shifted by (dy + 1) / (dx + 1) per unit of x.
bool Collision_SegmentHitsBox(float x1, float y1, float x2, float y2, const int32_t box[4]);

// ---- the collision tree ----

// True while the collision-tree option is on.
bool Collision_TreeInUse();
// Set once a query over all instances has put every object's instances in the tree.
bool Collision_AllObjectsInTree();
void Collision_RefreshMoved();
// A move tried and undone before the moved list is read again, by an instance out of that
// list: what MarkCollisionDirty leaves once the instance has left the list again.
void Collision_MarkProbe(CInstance* instance);
void Collision_ClearTree();
// Deletes the tree without making a new one; the next use makes it.
void Collision_DeleteTree();
void Instance_RebuildCollisionTree(bool clearQueryMarks);
// A room's teardown: queries over all instances start again from nothing.
void Collision_ForgetQueries();
// -1 nothing can match, 1 search the tree, 2 walk the target linearly. `object` is set
// for an object target.
int32_t Collision_PrepareQuery(int32_t target, CObjectLM** object);
// What Collision_PrepareQuery answers again for the target it answered 1 and gave `object`
// for, when only the tree has changed since: 1, or 2 once the tree has outgrown the object.
int32_t Collision_PrepareQueryAgain(const CObjectLM* object);
// A callback answers true to go on, false to stop.
using CollisionVisitor = bool (*)(CInstance* instance, void* context);
int32_t Collision_SearchTree(const int32_t box[4], CollisionVisitor visit, void* context);
int32_t Collision_SearchTreeLine(float x1, float y1, float x2, float y2, CollisionVisitor visit, void* context);
// The height of the tree (0 for a lone leaf).
int32_t Collision_TreeLevel();

// ---- the pass ----

void Collision_EventPass();
