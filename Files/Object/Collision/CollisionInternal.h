// Shared between the collision sources only: the tree, its lists and their helpers.
#pragma once

#include "Files/Object/Collision/Collision.h"
#include "Files/Object/Collision/RTree.h"
#include "Files/Object/Instance.h"

inline RTreeLeafSlot& RTree_LeafSlot(CInstance* instance) { return instance->m_treeSlot; }
using CollisionTree = RTree<CInstance*, int, float, 6, 2>;
static_assert(CollisionTree::kSlotted, "an instance keeps the leaf that holds it");

extern CollisionTree* g_CollisionTree;
// Sentinels of the moved, interest and holding lists.
extern InstanceLink g_CollisionMoved;
extern InstanceLink g_CollisionInterest;
extern InstanceLink g_CollisionHolding;

void CollisionList_PushHead(InstanceLink* list, InstanceLink* link);
CollisionTree* Collision_EnsureTree();
// The box normalised so that left <= right and top <= bottom.
CollisionTree::Rect Collision_Rect(const CInstance* instance);
CollisionTree::Rect Collision_Rect(int32_t left, int32_t top, int32_t right, int32_t bottom);
