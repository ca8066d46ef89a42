// The collision tree kept current through the moved list: a refresh takes the list from
// its head, one instance at a time, each out under its old box and in under its new. A
// refresh of many moved instances leaves the tree node for node as the same moves
// refreshed one at a time, newest first.
#include "Files/Object/Collision/CollisionInternal.h"

#include "support/CollisionTreeMode.h"
#include "support/ObjectWorld.h"
#include "support/SpriteStandIn.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace collision_tree_test {

// Each node's level and count, its rectangles in order, and the instances at the leaves
// by their place among those made.
void Fold(const CollisionTree::Node* node, int32_t firstId, std::vector<int64_t>* into)
{
    into->push_back(node->level * 16 + node->count);
    for (int32_t k = 0; k < node->count; k++) {
        const CollisionTree::Rect r = node->RectAt(k);
        into->insert(into->end(), {r.left, r.top, r.right, r.bottom});
        if (node->level == 0) into->push_back(static_cast<CInstance*>(node->item[k])->m_id - firstId);
        else Fold(node->ChildAt(k), firstId, into);
    }
}

struct Move {
    CInstance* instance;
    float x, y;
    int32_t sprite;
};

// A room of 400 solids, then rounds in which most move a pixel or two as a step moves them,
// some jump across the room and some change their mask; the tree after every round.
std::vector<std::vector<int64_t>> TreesAfterMoves(bool oneAtATime)
{
    CollisionTreeMode mode(true);
    ObjectWorld world;
    datafile::Object wall = ObjectWorld::Obj("objWall");
    wall.sprite = 1;
    wall.solid = true;
    EXPECT_TRUE(world.Load({wall}));
    SpriteStandIn sprites;
    sprites.Add(1, 16, 16);
    sprites.Add(2, 9, 5, 4, 2);
    std::mt19937 random(41);
    std::vector<CInstance*> all;
    for (int32_t n = 0; n < 400; n++) all.push_back(world.Create(0, float(random() % 1280), float(random() % 1280)));
    Collision_RefreshMoved();
    std::vector<std::vector<int64_t>> trees;
    for (int32_t round = 0; round < 6; round++) {
        std::vector<Move> moves;
        for (CInstance* i : all) {
            if (random() % 4 == 0) continue;
            Move m{i, i->m_x + float(int32_t(random() % 5) - 2), i->m_y + float(int32_t(random() % 5) - 2),
                   i->m_spriteIndex};
            if (random() % 16 == 0) {
                m.x = float(random() % 1280);
                m.y = float(random() % 1280);
            }
            if (random() % 20 == 0) m.sprite = m.sprite == 1 ? 2 : 1;
            moves.push_back(m);
        }
        auto apply = [](const Move& m) {
            m.instance->SetPosition(m.x, m.y);
            m.instance->SetSpriteIndex(m.sprite);
        };
        if (oneAtATime) {
            for (auto m = moves.rbegin(); m != moves.rend(); ++m) {
                apply(*m);
                Collision_RefreshMoved();
            }
        } else {
            for (const Move& m : moves) apply(m);
            EXPECT_GT(Collision_TreeLevel(), 2);
            Collision_RefreshMoved();
        }
        EXPECT_EQ(g_CollisionMoved.next, &g_CollisionMoved);
        trees.emplace_back();
        Fold(g_CollisionTree->Root(), all[0]->m_id, &trees.back());
    }
    return trees;
}

TEST(CollisionTree, ARefreshOfManyMovesLeavesTheTreeOfTheMovesOneAtATime)
{
    const std::vector<std::vector<int64_t>> together = TreesAfterMoves(false);
    const std::vector<std::vector<int64_t>> apart = TreesAfterMoves(true);
    ASSERT_EQ(together.size(), apart.size());
    for (size_t round = 0; round < together.size(); round++) EXPECT_EQ(together[round], apart[round]) << round;
}

} // namespace collision_tree_test
