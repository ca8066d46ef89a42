// Instance commands on real rooms with stand-in sprites, with and without the tree:
// object change, queries, nearest, counting, contact, bounce, and the room commands.
#include "Files/Object/InstanceCommands.h"

#include "Files/Object/Collision/Collision.h"
#include "Files/Object/Collision/CollisionInternal.h"
#include "Files/Support/DataStructures.h"

#include "support/CollisionTreeMode.h"
#include "support/ObjectWorld.h"
#include "support/SpriteStandIn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace instance_commands_test {
using datafile::Event;

// objMover (0), objWall (1, solid), objOther (2, child of objWall); every object has a
// 16 x 16 sprite with its origin at its top left.
std::vector<std::optional<datafile::Object>> Objects()
{
    datafile::Object mover = ObjectWorld::Obj("objMover", -1, {Event{0, 0, 1}, Event{1, 0, 2}});
    datafile::Object wall = ObjectWorld::Obj("objWall");
    wall.solid = true;
    datafile::Object other = ObjectWorld::Obj("objOther", 1, {Event{0, 0, 3}});
    mover.sprite = wall.sprite = other.sprite = 1;
    return {mover, wall, other};
}

struct CommandWorld {
    explicit CommandWorld(bool tree) : mode(tree)
    {
        EXPECT_TRUE(world.Load(Objects()));
        sprites.Add(1, 16, 16);
    }
    CollisionTreeMode mode;
    ObjectWorld world;
    SpriteStandIn sprites;
};

TEST(InstanceCommands, QueriesFindTheSameInBothModes)
{
    for (bool tree : {true, false}) {
        SCOPED_TRACE(tree);
        CommandWorld w(tree);
        CInstance* mover = w.world.Create(0, 0, 0);
        CInstance* wall = w.world.Create(1, 40, 0);
        CInstance* child = w.world.Create(2, 80, 0);

        EXPECT_EQ(Instance_CollisionRectangle(mover, 30, 0, 45, 5, 1, false, false, nullptr), wall);
        EXPECT_EQ(Instance_CollisionRectangle(mover, 0, 0, 5, 5, 0, false, true, nullptr), nullptr); // notme
        EXPECT_EQ(Instance_CollisionLine(mover, 0, 8, 200, 8, 2, false, false, nullptr), child);
        EXPECT_EQ(Instance_CollisionPoint(mover, 85, 5, 1, false, false, nullptr), child); // a descendant
        EXPECT_EQ(Instance_CollisionEllipse(mover, 36, -4, 60, 20, -3, false, false, nullptr), wall);
        EXPECT_EQ(Instance_Position(41, 1, -3, nullptr), wall);

        CDS_List list;
        EXPECT_EQ(Instance_CollisionLine(mover, 0, 8, 200, 8, -3, false, false, &list), nullptr);
        EXPECT_EQ(list.GetCount(), 3);

        EXPECT_EQ(Instance_Place(mover, 30, 0, -3, nullptr), wall);
        EXPECT_EQ(mover->m_x, 0.0f); // put back
        EXPECT_FALSE(Instance_PlaceFree(mover, 30, 0));
        EXPECT_TRUE(Instance_PlaceFree(mover, 20, 0));
        EXPECT_TRUE(Instance_PlaceEmpty(mover, 200, 200, -3));
        EXPECT_TRUE(Instance_PlaceMeeting(mover, 70, 0, child->m_id));
        EXPECT_FALSE(Instance_PlaceMeeting(mover, 70, 0, 0)); // never itself

        // A box reaching past the 32-bit range still covers what lies inside it; one that
        // is no number is a box too.
        EXPECT_EQ(Instance_CollisionRectangle(mover, -3e9f, -3e9f, 3e9f, 3e9f, 2, false, false, nullptr), child);
        EXPECT_EQ(Instance_CollisionRectangle(mover, 3e9f, 0, 4e9f, 5, -3, false, false, nullptr), nullptr);
        Instance_CollisionEllipse(mover, std::nanf(""), 0, 5, 5, -3, false, false, nullptr);

        // Placing far out of range, at infinity or at no number tries a box there and puts
        // the instance back, with a sprite or without one (its box is then its position).
        for (int32_t sprite : {1, -1})
            for (float far : {3e9f, -3e9f, 1e30f, INFINITY, -INFINITY, std::nanf("")}) {
                SCOPED_TRACE(testing::Message() << "sprite " << sprite << " at " << far);
                mover->SetSpriteIndex(sprite);
                EXPECT_TRUE(Instance_PlaceEmpty(mover, far, far, -3));
                EXPECT_TRUE(Instance_PlaceFree(mover, far, 0));
                EXPECT_FALSE(Instance_PlaceMeeting(mover, 0, far, child->m_id));
                EXPECT_EQ(mover->m_x, 0.0f);
            }

        // A point on a box's last pixel meets it and one past misses; a box a move has
        // left stale is brought up to date before the point is tried.
        EXPECT_EQ(Instance_CollisionPoint(mover, 55.5f, 15.5f, 1, false, false, nullptr), wall);
        EXPECT_EQ(Instance_CollisionPoint(mover, 56, 5, 1, false, false, nullptr), nullptr);
        wall->SetPosition(140, 0);
        EXPECT_EQ(Instance_CollisionPoint(mover, 141, 1, 1, false, false, nullptr), wall);
        EXPECT_EQ(Instance_CollisionPoint(mover, 41, 1, 1, false, false, nullptr), nullptr);
    }
}

// A rectangle through the tree with a coordinate that is no number takes the other one of
// that axis for both of its edges there.
TEST(InstanceCommands, ATreeRectangleGivesANoNumberCoordinateWayToTheOther)
{
    CommandWorld w(true);
    CInstance* mover = w.world.Create(0, 0, 0);
    CInstance* wall = w.world.Create(1, 40, 0);
    const float nan = std::nanf("");
    struct Case {
        float x1, y1, x2, y2;
        CInstance* found;
    } const cases[] = {
        {nan, 0, 45, 5, wall},
        {nan, 0, 100, 5, nullptr},
        {45, 5, 45, nan, wall},
        {45, 50, 45, nan, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2);
        EXPECT_EQ(Instance_CollisionRectangle(mover, c.x1, c.y1, c.x2, c.y2, 1, false, false, nullptr), c.found);
    }
}

// A rectangle or a point through the tree meets what a walk of the lists meets where its
// coordinates are fractions either side of a box's sides, negative ones, and the far ends
// of the range: the box the tree is searched with is their floor and ceiling.
TEST(InstanceCommands, TreeShapesMeetAtFractionsAsTheWalkDoes)
{
    const float inf = INFINITY;
    // The wall at 40, 0 covers 40 to 55 and 0 to 15; the one at -16, -16 covers -16 to -1.
    enum Met { NONE, RIGHT, LEFT };
    struct Case {
        float x1, y1, x2, y2;
        Met met;
    } const cases[] = {
        {55.5f, 5, 55.5f, 5, RIGHT},
        {55.99f, 15.5f, 56.5f, 20, RIGHT},
        {39.5f, -0.5f, 39.75f, -0.25f, NONE},
        {-0.5f, -0.5f, -0.5f, -0.5f, LEFT},
        {-16.5f, -1.5f, -16.25f, -0.5f, NONE},
        {-16.5f, -1.5f, -15.75f, -0.5f, LEFT},
        {-1e10f, -1e10f, -15.5f, -15.5f, LEFT},
        {-inf, -inf, -15.5f, -15.5f, LEFT},
        {55.5f, 15.5f, 1e10f, inf, RIGHT},
        {-2147483648.0f, 0, 2147483520.0f, 3, RIGHT},
        {-0.0f, -0.0f, -0.0f, -0.0f, NONE},
        {16, 16, 16, 16, NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2);
        for (bool tree : {false, true}) {
            SCOPED_TRACE(tree ? "tree" : "lists");
            CommandWorld w(tree);
            CInstance* mover = w.world.Create(0, 0, 0);
            CInstance* right = w.world.Create(1, 40, 0);
            CInstance* left = w.world.Create(1, -16, -16);
            CInstance* const expected = c.met == RIGHT ? right : c.met == LEFT ? left : nullptr;
            EXPECT_EQ(Instance_CollisionRectangle(mover, c.x1, c.y1, c.x2, c.y2, 1, false, false, nullptr), expected);
            if (c.x1 == c.x2 && c.y1 == c.y2) {
                EXPECT_EQ(Instance_PositionMeetingInTree(c.x1, c.y1, 1), expected != nullptr);
            }
        }
    }
}

// A place query through the tree moves the instance there and back: afterwards its box
// and its tree entry are those of where it stands, whether its box was stale before the
// query or not, and a real move after it still reaches the tree.
TEST(InstanceCommands, APlaceQueryLeavesTheInstanceInTheTreeWhereItStands)
{
    CommandWorld w(true);
    CInstance* wall = w.world.Create(1, 40, 0);
    w.world.Create(2, 80, 0);
    auto foundAt = [](float x, float y) { return Instance_CollisionRectangle(nullptr, x, y, x, y, 1, false, false, nullptr); };
    for (bool stale : {false, true}) {
        SCOPED_TRACE(stale);
        if (stale) wall->SetImageXScale(2);
        EXPECT_TRUE(Instance_PlaceMeeting(wall, 70, 0, 2));
        EXPECT_FALSE(Instance_PlaceMeeting(wall, 40, 40, 2));
        EXPECT_EQ(wall->m_bboxLeft, 40);
        EXPECT_EQ(wall->m_bboxRight, stale ? 71 : 55);
        EXPECT_EQ(foundAt(stale ? 70 : 50, 5), wall);
        EXPECT_EQ(foundAt(45, 45), nullptr);
    }
    wall->SetPosition(200, 200);
    EXPECT_TRUE(Instance_PlaceMeeting(wall, 80, 0, 2));
    EXPECT_EQ(foundAt(45, 5), nullptr);
    EXPECT_EQ(foundAt(230, 205), wall);
}

// A place query by an instance settled in the tree leaves it as a move there and back
// would: out of the moved list, tied, and first in the collision-interest list when its
// object has collision events.
TEST(InstanceCommands, APlaceQueryMarksTheInstanceAsAMoveThereAndBack)
{
    CollisionTreeMode mode(true);
    ObjectWorld world;
    datafile::Object paired = ObjectWorld::Obj("objPaired", -1, {Event{4, 0, 1}});
    datafile::Object wall = ObjectWorld::Obj("objWall");
    wall.solid = true;
    paired.sprite = wall.sprite = 1;
    ASSERT_TRUE(world.Load({paired, wall}));
    SpriteStandIn sprites;
    sprites.Add(1, 16, 16);
    CInstance* first = world.Create(0, 0, 0);
    CInstance* later = world.Create(0, 40, 0);
    CInstance* solid = world.Create(1, 80, 0);
    Collision_RefreshMoved();
    later->AddToCollisionInterest();
    ASSERT_EQ(g_CollisionInterest.next, &later->m_collisionLink);
    // In no list, with nothing held: untied, to see the query tie it as the push did.
    solid->m_tied = false;
    for (CInstance* i : {first, solid}) {
        ASSERT_TRUE(i->m_instanceFlags & INSTANCE_IN_TREE);
        EXPECT_TRUE(Instance_PlaceMeeting(i, 36, 0, 0));
        EXPECT_EQ(i->m_movedLink.owner, nullptr);
        EXPECT_EQ(g_CollisionMoved.next, &g_CollisionMoved);
        EXPECT_TRUE(i->m_tied);
        EXPECT_EQ(g_CollisionInterest.next, &first->m_collisionLink);
    }
    EXPECT_EQ(solid->m_collisionLink.owner, nullptr);
}

// The ids a list query gave, in order.
std::vector<int32_t> Ids(CDS_List& list)
{
    std::vector<int32_t> ids;
    for (int32_t k = 0; k < list.GetCount(); k++) ids.push_back(static_cast<CInstance*>(list.GetItem(k)->ptr)->m_id);
    return ids;
}

// A room of instances of boxes, origins, precise and turned masks, scales and fractional
// places, made from the seed; then place and point queries by random instances at their
// own place, at a neighbour's whole-pixel offset and anywhere, with moves between them
// that leave boxes stale. Every answer, with the lists in their order, and the querying
// instance's place, box, flags and marks after the query, folded into one number.
uint64_t RandomRoomFingerprint(bool tree, uint32_t seed)
{
    CommandWorld w(tree);
    w.sprites.Add(2, 9, 5, 4, 2);
    w.sprites.Add(3, 12, 12, 6, 6, INSTANCE_COLLISION_PRECISE);
    w.sprites.Add(4, 8, 8, 4, 4, INSTANCE_COLLISION_ROTATED);
    std::mt19937 random(seed);
    auto pick = [&](auto... options) {
        const float values[] = {float(options)...};
        return values[random() % sizeof...(options)];
    };
    auto place = [&]() {
        const float at = float(random() % 2400) / 16;
        return random() % 2 ? std::floor(at) : at;
    };
    std::vector<CInstance*> all;
    for (int32_t n = 0; n < 60; n++) {
        CInstance* i = w.world.Create(int32_t(random() % 3), place(), place());
        i->SetSpriteIndex(int32_t(pick(1, 2, 3, 4)));
        i->SetImageXScale(pick(1, 1, -1, 2, 0.5, 1.25));
        i->SetImageYScale(pick(1, 1, -2, 1.5));
        i->SetImageAngle(pick(0, 0, 0, 90, 30));
        all.push_back(i);
    }
    uint64_t fingerprint = 14695981039346656037u;
    auto fold = [&](int64_t v) { fingerprint = (fingerprint ^ uint64_t(v)) * 1099511628211u; };
    for (int32_t n = 0; n < 400; n++) {
        CInstance* self = all[random() % all.size()];
        if (random() % 8 == 0) all[random() % all.size()]->SetPosition(place(), place());
        float atX = self->m_x, atY = self->m_y;
        if (const uint32_t way = random() % 3; way == 1) {
            atX += pick(-16, 0, 16);
            atY += pick(-16, 0, 16);
        } else if (way == 2) {
            atX = place();
            atY = place();
        }
        const int32_t target = int32_t(pick(-3, 0, 1, 2, all[random() % all.size()]->m_id));
        CDS_List placed, pointed;
        Instance_Place(self, atX, atY, target, &placed);
        Instance_CollisionPoint(self, atX, atY, target, true, true, &pointed);
        fold(Instance_PlaceMeeting(self, atX, atY, target));
        fold(Instance_PlaceFree(self, atX, atY));
        fold(Instance_PlaceEmpty(self, atX, atY, target));
        fold(Instance_PositionMeetingInTree(atX, atY, target));
        for (CDS_List* list : {&placed, &pointed}) {
            for (int32_t id : Ids(*list)) fold(id - all[0]->m_id);
            fold(-1);
        }
        for (int32_t v : {self->m_bboxLeft, self->m_bboxTop, self->m_bboxRight, self->m_bboxBottom}) fold(v);
        fold(int64_t(self->m_x * 16) * 65536 + int64_t(self->m_y * 16));
        fold(self->m_instanceFlags & (INSTANCE_BBOX_DIRTY | INSTANCE_PRECISE | INSTANCE_IN_TREE));
        fold(self->m_movedLink.owner != nullptr);
    }
    return fingerprint;
}

// Taken from the queries as they were before the tree's place queries moved the instance
// in its record alone and tested the candidates as the search met them, and before the
// point walks tried each box first.
TEST(InstanceCommands, RandomRoomsKeepTheirAnswers)
{
    const uint64_t kWalked[] = {15833217793515579876u, 16558789380066093241u, 17023481179696978939u};
    const uint64_t kSearched[] = {4570723781086437192u, 299535243224578903u, 15742110906087420639u};
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(RandomRoomFingerprint(false, seed), kWalked[seed - 1]);
        EXPECT_EQ(RandomRoomFingerprint(true, seed), kSearched[seed - 1]);
    }
}

// A test that brings a stale box up to date moves its tree entry: such a candidate, and
// every one after it, is tested after the search, so that each is tested once, in the
// order of the tree as the search found it.
TEST(InstanceCommands, StaleCandidatesAreTestedOnceInTreeOrder)
{
    CommandWorld w(true);
    w.sprites.AddSkeletal(5);
    std::mt19937 random(7);
    std::vector<CInstance*> all;
    for (int32_t n = 0; n < 80; n++) all.push_back(w.world.Create(1, float(random() % 128), float(random() % 128)));
    // Their boxes cannot come from their skeletons, so they stay stale until a test.
    for (int32_t n = 0; n < 80; n += 4) {
        all[size_t(n)]->SetSpriteIndex(5);
        all[size_t(n)]->SetPosition(float(random() % 128), float(random() % 128));
    }
    Collision_RefreshMoved();
    ASSERT_TRUE(all[0]->m_instanceFlags & INSTANCE_BBOX_DIRTY);
    std::vector<CInstance*> found;
    const int32_t area[4] = {0, 0, 150, 150};
    Collision_SearchTree(
        area,
        [](CInstance* i, void* into) {
            static_cast<std::vector<CInstance*>*>(into)->push_back(i);
            return true;
        },
        &found);
    CDS_List list;
    Instance_CollisionRectangle(nullptr, 0, 0, 150, 150, 1, false, false, &list);
    std::vector<int32_t> expected;
    for (CInstance* i : found)
        if (i->CollisionRectangle(0, 0, 150, 150, false)) expected.push_back(i->m_id);
    EXPECT_EQ(Ids(list), expected);
    EXPECT_EQ(expected.size(), all.size());
}

// The tree node for node: each node's level and count, its rectangles in order, and the
// ids at the leaves.
void FoldTree(const CollisionTree::Node* node, int32_t firstId, const std::function<void(int64_t)>& fold)
{
    fold(node->level * 16 + node->count);
    for (int32_t k = 0; k < node->count; k++) {
        const CollisionTree::Rect r = node->RectAt(k);
        for (int32_t v : {r.left, r.top, r.right, r.bottom}) fold(v);
        if (node->level == 0) fold(static_cast<CInstance*>(node->item[k])->m_id - firstId);
        else FoldTree(node->ChildAt(k), firstId, fold);
    }
}

// Random rooms as RandomRoomFingerprint makes them, with a paired object, instances
// without a sprite, deactivated ones and ones whose box stays stale until a test; then
// runs of four place or point queries around random instances, asked through one call
// (atOnce) or one by one. The offsets are the walls' in whole pixels, or fractions, and
// one may be the querier's own place; some queriers are stale, some had their mask
// changed under a clean box. After each run the answers, every instance's place, box,
// flags, tie and lists, the moved and interest lists in order and the tree node for node
// are folded into one number.
uint64_t FourQueriesFingerprint(bool tree, uint32_t seed, bool atOnce)
{
    CollisionTreeMode mode(tree);
    ObjectWorld world;
    std::vector<std::optional<datafile::Object>> objects = Objects();
    datafile::Object paired = ObjectWorld::Obj("objPaired", -1, {Event{4, 1, 4}});
    paired.sprite = 1;
    objects.push_back(paired);
    EXPECT_TRUE(world.Load(objects));
    SpriteStandIn sprites;
    sprites.Add(1, 16, 16);
    sprites.Add(2, 9, 5, 4, 2);
    sprites.Add(3, 12, 12, 6, 6, INSTANCE_COLLISION_PRECISE);
    sprites.Add(4, 8, 8, 4, 4, INSTANCE_COLLISION_ROTATED);
    sprites.AddSkeletal(5);
    std::mt19937 random(seed);
    auto pick = [&](auto... options) {
        const float values[] = {float(options)...};
        return values[random() % sizeof...(options)];
    };
    auto place = [&]() { return std::floor(float(random() % 2400) / 16); };
    std::vector<CInstance*> all;
    for (int32_t n = 0; n < 70; n++) {
        // The paired object's few instances are walked rather than searched once the tree is tall.
        CInstance* i = world.Create(n % 23 == 0 ? 3 : int32_t(random() % 3), place(), place());
        i->SetSpriteIndex(int32_t(pick(1, 1, 1, 2, 3, 4, -1, 5)));
        i->SetImageXScale(pick(1, 1, 1, -1, 2, 1.25));
        i->SetImageYScale(pick(1, 1, 1, -2, 1.5));
        i->SetImageAngle(pick(0, 0, 0, 0, 90, 30));
        if (random() % 12 == 0) i->SetDeactivated(true);
        all.push_back(i);
    }
    const int32_t firstId = all[0]->m_id;
    uint64_t fingerprint = 14695981039346656037u;
    auto fold = [&](int64_t v) { fingerprint = (fingerprint ^ uint64_t(v)) * 1099511628211u; };
    for (int32_t n = 0; n < 300; n++) {
        CInstance* self = all[random() % all.size()];
        if (random() % 6 == 0) all[random() % all.size()]->SetPosition(place(), place());
        if (random() % 8 == 0) self->SetPosition(place(), place());
        // The mask changed under a box that stays clean.
        if (random() % 10 == 0) self->m_maskIndex = int32_t(pick(-1, 2, 3));
        const float step = pick(16, 16, 16, 7.5, 0.25);
        float xs[4] = {self->m_x, self->m_x + step, self->m_x, self->m_x - step};
        float ys[4] = {self->m_y - step, self->m_y, self->m_y + step, self->m_y};
        if (random() % 5 == 0) {
            const size_t own = random() % 4;
            xs[own] = self->m_x;
            ys[own] = self->m_y;
        }
        const bool points = random() % 3 == 0;
        const int32_t target =
            int32_t(pick(-3, 0, 1, 2, 3, self->m_objectIndex, self->m_objectIndex, all[random() % all.size()]->m_id));
        uint32_t met = 0;
        if (atOnce) {
            met = points ? Instance_PositionMeetingsInTree(xs, ys, 4, target)
                         : Instance_PlaceMeetings(self, xs, ys, 4, target);
        } else {
            for (uint32_t k = 0; k < 4; k++) {
                const bool meets = points ? Instance_PositionMeetingInTree(xs[k], ys[k], target)
                                          : Instance_PlaceMeeting(self, xs[k], ys[k], target);
                met |= uint32_t(meets) << k;
            }
        }
        fold(met);
        for (CInstance* i : all) {
            for (int32_t v : {i->m_bboxLeft, i->m_bboxTop, i->m_bboxRight, i->m_bboxBottom}) fold(v);
            fold(int64_t(i->m_x * 16) * 65536 + int64_t(i->m_y * 16));
            fold(i->m_instanceFlags & (INSTANCE_BBOX_DIRTY | INSTANCE_PRECISE | INSTANCE_IN_TREE));
            fold(i->m_tied * 4 + (i->m_movedLink.owner != nullptr) * 2 + (i->m_collisionLink.owner != nullptr));
        }
        for (const InstanceLink* list : {&g_CollisionMoved, &g_CollisionInterest}) {
            for (const InstanceLink* at = list->next; at != list; at = at->next) fold(at->instance->m_id - firstId);
            fold(-1);
        }
        if (g_CollisionTree) FoldTree(g_CollisionTree->Root(), firstId, fold);
    }
    return fingerprint;
}

// Four queries asked at once answer as the four asked one by one, and leave every
// instance, list and tree node as they do.
TEST(InstanceCommands, FourQueriesAtOnceAnswerAndLeaveAllAsOneByOne)
{
    for (bool tree : {true, false}) {
        for (uint32_t seed = 1; seed <= 6; seed++) {
            SCOPED_TRACE(testing::Message() << "tree " << tree << ", seed " << seed);
            EXPECT_EQ(FourQueriesFingerprint(tree, seed, true), FourQueriesFingerprint(tree, seed, false));
        }
    }
}

// The first preparation brings the target's one instance into the tree, which grows a
// level past that count: from then on the target is walked, so the later queries of a
// run asked at once go through SetPosition as they do one by one, and leave the querier
// in the moved list.
TEST(InstanceCommands, QueriesAtOnceTurnToWalksWhereTheTreeOutgrowsTheTarget)
{
    int32_t walls = 0;
    {
        CommandWorld w(true);
        for (; Collision_TreeLevel() < 2; walls++) w.world.Create(1, float(walls * 16), 0);
    }
    const float xs[4] = {16, float((walls - 1) * 16), 0, float((walls - 1) * 16)};
    const float ys[4] = {0, 0, 16, 8};
    for (bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce);
        CommandWorld w(true);
        CInstance* self = w.world.Create(1, 0, 0);
        for (int32_t k = 1; k < walls - 1; k++) w.world.Create(1, float(k * 16), 0);
        w.world.Create(0, float((walls - 1) * 16), 0);
        Collision_RefreshMoved();
        ASSERT_EQ(Collision_TreeLevel(), 1);
        uint32_t met = 0;
        if (atOnce) met = Instance_PlaceMeetings(self, xs, ys, 4, 0);
        else
            for (uint32_t k = 0; k < 4; k++) met |= uint32_t(Instance_PlaceMeeting(self, xs[k], ys[k], 0)) << k;
        EXPECT_EQ(met, 0b1010u);
        EXPECT_EQ(Collision_TreeLevel(), 2);
        EXPECT_EQ(self->m_movedLink.owner, &g_CollisionMoved);
    }
}

// A stale candidate's test moves its tree entry between two queries: the second finds it
// only where it now is. Asked at once, the queries answer so too.
TEST(InstanceCommands, QueriesAtOnceFindAStaleCandidateWhereItsTestMovedIt)
{
    for (bool points : {true, false}) {
        for (bool atOnce : {false, true}) {
            SCOPED_TRACE(testing::Message() << (points ? "points" : "places") << (atOnce ? " at once" : " one by one"));
            CommandWorld w(true);
            CInstance* self = w.world.Create(0, 300, 300);
            CInstance* stale = w.world.Create(1, 0, 0);
            Collision_RefreshMoved();
            // Moved in its record alone: the tree still holds it at 0..15.
            stale->m_x = 100;
            stale->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
            const float xs[2] = {5, 105}, ys[2] = {5, 5};
            uint32_t met = 0;
            if (atOnce) {
                met = points ? Instance_PositionMeetingsInTree(xs, ys, 2, 1) : Instance_PlaceMeetings(self, xs, ys, 2, 1);
            } else {
                for (uint32_t k = 0; k < 2; k++)
                    met |= uint32_t(points ? Instance_PositionMeetingInTree(xs[k], ys[k], 1)
                                           : Instance_PlaceMeeting(self, xs[k], ys[k], 1))
                           << k;
            }
            EXPECT_EQ(met, 0b10u);
            EXPECT_EQ(stale->m_bboxLeft, 100);
        }
    }
}

TEST(InstanceCommands, NearestFurthestAndCounting)
{
    CommandWorld w(false);
    CInstance* near = w.world.Create(1, 10, 0);
    CInstance* tie = w.world.Create(1, -10, 0);
    CInstance* far = w.world.Create(2, 100, 0);
    (void)tie;
    EXPECT_EQ(Instance_Nearest(0, 0, 1), near); // the first found wins a tie
    EXPECT_EQ(Instance_Furthest(0, 0, -3), far);
    EXPECT_EQ(Instance_Nearest(0, 0, near->m_id), nullptr);
    EXPECT_EQ(Instance_CountActive(1), 3);
    EXPECT_EQ(Instance_CountActive(2), 1);
    EXPECT_EQ(Instance_CountActive(far->m_id), 1);
    EXPECT_EQ(Instance_CountActive(7), 0);

    // Changed into objMover in this step: counted before its lists are settled.
    Instance_Change(near, 0, false);
    EXPECT_EQ(Instance_CountActive(0), 1);
}

TEST(InstanceCommands, ObjectChangeRunsEventsOnlyForAnotherObject)
{
    CommandWorld w(false);
    CInstance* i = w.world.Create(0);
    w.world.calls.clear();
    Instance_Change(i, 0, true);
    EXPECT_TRUE(w.world.calls.empty());
    Instance_Change(i, 2, true);
    EXPECT_EQ(w.world.Codes(), (std::vector<int>{2, 3})); // Destroy of the old, Create of the new
    EXPECT_EQ(i->m_objectIndex, 2);
    Instance_Change(i, 9, true);
    EXPECT_EQ(i->m_objectIndex, 2);
}

TEST(InstanceCommands, MotionCommands)
{
    for (bool tree : {true, false}) {
        SCOPED_TRACE(tree);
        CommandWorld w(tree);
        CInstance* mover = w.world.Create(0, 0, 0);
        w.world.Create(1, 2000, 0);
        // No wall within 1000 steps: max distance 0 means at most 1000.
        Instance_MoveContact(mover, 0, 0, false);
        EXPECT_NEAR(mover->m_x, 1000, 1e-3);
        mover->SetPosition(0, 0);
        Instance_MoveContact(mover, 0, 5000, false);
        EXPECT_NEAR(mover->m_x, 1984, 1e-2); // stops against the wall
        // A distance of 1.4e9 in the open moves the bound.
        mover->SetPosition(0, 0);
        Instance_MoveContact(mover, 180, 1465843729, false);
        EXPECT_NEAR(mover->m_x, -kInstanceMaxMoveSteps, 1);

        // Simple bounce against a wall on the right reverses hspeed only.
        mover->SetPosition(1980, 0);
        mover->SetHSpeed(5);
        mover->SetVSpeed(3);
        Instance_Bounce(mover, false, false);
        EXPECT_EQ(mover->m_hspeed, -5.0f);
        EXPECT_EQ(mover->m_vspeed, 3.0f);

        mover->SetPosition(2005, 0); // inside the wall
        Instance_MoveOutside(mover, 90, 0, false);
        EXPECT_NEAR(mover->m_y, -16, 1e-3);

        Instance_MoveTowardsPoint(mover, 2005, 10, 2);
        EXPECT_EQ(mover->m_direction, 270.0f);
        EXPECT_EQ(mover->m_vspeed, 2.0f);
        mover->SetPosition(37, 23);
        Instance_Snap(mover, 16, 0);
        EXPECT_EQ(mover->m_x, 32.0f);
        EXPECT_EQ(mover->m_y, 23.0f);
    }
}

TEST(InstanceCommands, RoomCommandsAbortOnMissingRooms)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objMain")}));
    Room_Goto(0);
    EXPECT_EQ(g_RoomChangeCode, 0);
    Room_Goto(7);
    EXPECT_EQ(g_RoomChangeCode, ROOM_CHANGE_ABORT);
    g_RoomChangeCode = ROOM_CHANGE_NONE;
    Room_GotoNext(); // the only room is the last
    EXPECT_EQ(g_RoomChangeCode, ROOM_CHANGE_ABORT);
}

}  // namespace instance_commands_test
