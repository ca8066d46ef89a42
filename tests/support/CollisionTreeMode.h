// Test helper: the collision-tree option on or off for a scope; the tree, its lists and
// the queries' marks are cleared when it ends.
#pragma once

#include "Files/Object/Collision/Collision.h"
#include "Files/Object/Object.h"

struct CollisionTreeMode {
    explicit CollisionTreeMode(bool on) { Object_SetCollisionTreeOption(on); }
    ~CollisionTreeMode()
    {
        Collision_ClearTree();
        Collision_ForgetQueries();
        Object_SetCollisionTreeOption(false);
    }
    CollisionTreeMode(const CollisionTreeMode&) = delete;
    CollisionTreeMode& operator=(const CollisionTreeMode&) = delete;
};
