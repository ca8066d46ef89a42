// The collision tree's R-tree against a brute-force scan: thousands of random inserts,
// removes and queries with a fixed seed give the same hits, and every node keeps 2 to 6
// branches whose rectangles exactly cover their children. Each runs on data that keep
// their leaves and on data that do not: both must make the same tree.
#include "Files/Object/Collision/RTreeSlot.h"

// A datum that keeps the leaf holding it, as instances do.
struct Slotted {
    RTreeLeafSlot slot;
};
RTreeLeafSlot& RTree_LeafSlot(Slotted* datum) { return datum->slot; }

#include "Files/Object/Collision/RTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace rtree_test {
template <typename T>
using TreeOf = RTree<T*, int, float, 6, 2>;
static_assert(TreeOf<Slotted>::kSlotted && !TreeOf<int>::kSlotted);

template <typename T>
bool Collect(T* data, void* context)
{
    static_cast<std::vector<T*>*>(context)->push_back(data);
    return true;
}

// Checks the node's shape, its children's parent links and its data's slots, and counts
// the data under it.
template <typename Tree>
void CheckNode(const Tree& tree, const typename Tree::Node* node, bool root, int* leaves)
{
    if (!root) {
        EXPECT_GE(node->count, 2);
    }
    EXPECT_LE(node->count, 6);
    EXPECT_EQ(node->parent == nullptr, root);
    if (node->level == 0) {
        *leaves += node->count;
        if constexpr (Tree::kSlotted) {
            for (int i = 0; i < node->count; i++) EXPECT_EQ(static_cast<Slotted*>(node->item[i])->slot.leaf, node);
        }
        return;
    }
    if (root) {
        EXPECT_GE(node->count, 2);
    }
    for (int i = 0; i < node->count; i++) {
        const typename Tree::Node* child = node->ChildAt(i);
        ASSERT_EQ(child->level, node->level - 1);
        EXPECT_EQ(child->parent, node);
        typename Tree::Rect cover = child->RectAt(0);
        for (int k = 1; k < child->count; k++) cover = Tree::Combine(cover, child->RectAt(k));
        const typename Tree::Rect r = node->RectAt(i);
        EXPECT_TRUE(r.left == cover.left && r.top == cover.top && r.right == cover.right && r.bottom == cover.bottom);
        CheckNode(tree, child, false, leaves);
    }
}

template <typename T>
class RTreeOf : public testing::Test {};
using DataKinds = testing::Types<int, Slotted>;
TYPED_TEST_SUITE(RTreeOf, DataKinds);

TYPED_TEST(RTreeOf, AgreesWithABruteForceScan)
{
    using Tree = TreeOf<TypeParam>;
    struct Entry {
        typename Tree::Rect rect;
        bool live;
    };
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> coord(0, 2000), size(0, 60), action(0, 9);
    Tree tree(16); // small blocks, so the pool adds and reuses several
    std::vector<Entry> entries(4000);
    std::vector<TypeParam> ids(entries.size());
    auto randomRect = [&] {
        int x = coord(random), y = coord(random);
        return typename Tree::Rect{x, y, x + size(random), y + size(random)};
    };
    int live = 0;
    for (int round = 0; round < 20000; round++) {
        int k = int(random() % entries.size());
        int a = action(random);
        if (a < 5 && !entries[size_t(k)].live) {
            entries[size_t(k)] = Entry{randomRect(), true};
            tree.Insert(entries[size_t(k)].rect, &ids[size_t(k)]);
            live++;
        } else if (a < 8 && entries[size_t(k)].live) {
            ASSERT_TRUE(tree.Remove(entries[size_t(k)].rect, &ids[size_t(k)]));
            entries[size_t(k)].live = false;
            live--;
        } else {
            typename Tree::Rect q = randomRect();
            q.right += 100;
            std::vector<TypeParam*> hits, expected;
            int found = tree.Search(q, Collect<TypeParam>, &hits);
            EXPECT_EQ(found, int(hits.size()));
            for (size_t e = 0; e < entries.size(); e++)
                if (entries[e].live && Tree::Overlap(entries[e].rect, q)) expected.push_back(&ids[e]);
            std::sort(hits.begin(), hits.end());
            ASSERT_EQ(hits, expected) << "round " << round;

            float x1 = float(coord(random)), y1 = float(coord(random)), x2 = float(coord(random)),
                  y2 = float(coord(random));
            hits.clear();
            expected.clear();
            tree.SearchLine(x1, y1, x2, y2, Collect<TypeParam>, &hits);
            for (size_t e = 0; e < entries.size(); e++) {
                const typename Tree::Rect& r = entries[e].rect;
                const int32_t box[4] = {r.left, r.top, r.right, r.bottom};
                if (entries[e].live && Collision_SegmentHitsBox(x1, y1, x2, y2, box)) expected.push_back(&ids[e]);
            }
            std::sort(hits.begin(), hits.end());
            ASSERT_EQ(hits, expected) << "line, round " << round;
        }
        if (round % 2000 == 0) {
            int leaves = 0;
            CheckNode(tree, tree.Root(), true, &leaves);
            EXPECT_EQ(leaves, live);
        }
    }
    // Removing what is not there finds nothing and changes nothing.
    TypeParam stranger{};
    EXPECT_FALSE(tree.Remove(typename Tree::Rect{0, 0, 3000, 3000}, &stranger));
    int leaves = 0;
    CheckNode(tree, tree.Root(), true, &leaves);
    EXPECT_EQ(leaves, live);
}

// Collision events follow the order in which searches meet their hits, so the shape of
// the tree is part of the behaviour: boxes that keep moving (removed and put back a little
// further on, some removed under a stale box) and searches over them leave the same
// fingerprint of every hit in order as the tree always gave. Spread far apart, the areas
// the splits compare are rounded.
template <typename Tree, typename Data>
void FingerprintMovingBoxesIn(Tree& tree, int scale, uint64_t* result)
{
    std::mt19937 random(77);
    constexpr int kEntries = 3000;
    std::vector<typename Tree::Rect> rects(kEntries);
    std::vector<bool> live(kEntries, false);
    std::vector<Data> ids(kEntries);
    uint64_t fingerprint = 1469598103934665603u;
    auto fold = [&fingerprint](uint64_t value) { fingerprint = (fingerprint ^ value) * 1099511628211u; };
    auto place = [&](int k, int x, int y) {
        rects[size_t(k)] = typename Tree::Rect{x, y, x + int(random() % 24) * scale, y + int(random() % 24) * scale};
        tree.Insert(rects[size_t(k)], &ids[size_t(k)]);
        live[size_t(k)] = true;
    };
    const auto at = [&] { return int(random() % 3000) * scale; };
    for (int k = 0; k < kEntries; k++) place(k, at(), at());
    for (int round = 0; round < 30000; round++) {
        const int k = int(random() % kEntries);
        const uint32_t action = random() % 16;
        if (!live[size_t(k)]) {
            place(k, at(), at());
        } else if (action == 0) {
            ASSERT_TRUE(tree.Remove(rects[size_t(k)], &ids[size_t(k)]));
            live[size_t(k)] = false;
        } else {
            typename Tree::Rect stale = rects[size_t(k)];
            if (action == 1) stale.left = stale.right = stale.left - 500 * scale;
            if (!tree.Remove(stale, &ids[size_t(k)])) {
                ASSERT_TRUE(tree.Remove(tree.Cover(), &ids[size_t(k)]));
            }
            place(k, rects[size_t(k)].left + (int(random() % 9) - 4) * scale,
                  rects[size_t(k)].top + (int(random() % 9) - 4) * scale);
        }
        if (round % 100 == 0) {
            const int x = at(), y = at();
            std::vector<Data*> hits;
            const typename Tree::Rect query{x, y, x + 200 * scale, y + 120 * scale};
            fold(uint64_t(tree.Search(query, Collect<Data>, &hits)));
            for (Data* hit : hits) fold(uint64_t(hit - ids.data()));
            fold(uint64_t(tree.Level()));
        }
    }
    *result = fingerprint;
}

template <typename Tree, typename Data>
void FingerprintMovingBoxes(int scale, uint64_t* result)
{
    Tree tree(16);
    FingerprintMovingBoxesIn<Tree, Data>(tree, scale, result);
}

TYPED_TEST(RTreeOf, ShapesAndSearchOrderStayAsTheyWere)
{
    const struct {
        int scale;
        uint64_t fingerprint;
    } cases[] = {{1, 10708570166772416049u}, {65537, 4418324478549879173u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale);
        uint64_t fingerprint = 0;
        FingerprintMovingBoxes<TreeOf<TypeParam>, TypeParam>(c.scale, &fingerprint);
        EXPECT_EQ(fingerprint, c.fingerprint);
    }
}

// A split of four rectangles, within one half of a node's lanes, and one of nine, past
// both halves.
TEST(RTree, OtherNodeSizesKeepTheirShapes)
{
    uint64_t three = 0, eight = 0;
    FingerprintMovingBoxes<RTree<Slotted*, int, float, 3, 2>, Slotted>(65537, &three);
    FingerprintMovingBoxes<RTree<Slotted*, int, float, 8, 3>, Slotted>(1, &eight);
    EXPECT_EQ(three, 13768827912737645629u);
    EXPECT_EQ(eight, 18251308501307156379u);
}

// Inserts and splits work four lanes at a time, or eight where the processor can; each
// form must give the trees the original gave. A test holds one form for its run.
class LaneForm {
public:
    explicit LaneForm(bool wide) : m_was(g_RTreeWideLanes) { g_RTreeWideLanes = wide; }
    ~LaneForm() { g_RTreeWideLanes = m_was; }
    LaneForm(const LaneForm&) = delete;
    LaneForm& operator=(const LaneForm&) = delete;
    // The eight-lane form runs only where the processor has it.
    static std::vector<bool> Available()
    {
        static const bool wide = g_RTreeWideLanes;
        return wide ? std::vector<bool>{false, true} : std::vector<bool>{false};
    }

private:
    bool m_was;
};

// Boxes all alike tie at every choice: a split's seeds are the first pair, its entries
// go to the smaller group, and an insert goes down the first of the branches it grows
// alike. The order of the hits shows where each one went.
TEST(RTree, BoxesAllAlikeTakeTheFirstOfTiedChoices)
{
    for (bool wide : LaneForm::Available()) {
        SCOPED_TRACE(wide ? "eight lanes" : "four lanes");
        LaneForm form(wide);
        TreeOf<int> tree;
        int ids[40];
        for (int& id : ids) tree.Insert(TreeOf<int>::Rect{0, 0, 3, 3}, &id);
        std::vector<int*> hits;
        tree.Search(TreeOf<int>::Rect{0, 0, 3, 3}, Collect<int>, &hits);
        std::vector<int> order;
        for (int* hit : hits) order.push_back(int(hit - ids));
        EXPECT_EQ(order, (std::vector<int>{0, 31, 33, 35, 37, 39, 13, 22, 17, 26, 21, 30, 25, 34, 29, 38, 2,  8, 11, 20,
                                           3, 10, 15, 24, 4,  12, 19, 28, 5,  14, 23, 32, 1,  6,  7,  16, 9, 18, 27, 36}));
    }
}

TEST(RTree, EveryLaneFormKeepsTheShapes)
{
    for (bool wide : LaneForm::Available()) {
        SCOPED_TRACE(wide ? "eight lanes" : "four lanes");
        LaneForm form(wide);
        uint64_t six = 0, sixFar = 0, three = 0, eight = 0;
        FingerprintMovingBoxes<TreeOf<Slotted>, Slotted>(1, &six);
        FingerprintMovingBoxes<TreeOf<int>, int>(65537, &sixFar);
        FingerprintMovingBoxes<RTree<Slotted*, int, float, 3, 2>, Slotted>(65537, &three);
        FingerprintMovingBoxes<RTree<Slotted*, int, float, 8, 3>, Slotted>(1, &eight);
        EXPECT_EQ(six, 10708570166772416049u);
        EXPECT_EQ(sixFar, 4418324478549879173u);
        EXPECT_EQ(three, 13768827912737645629u);
        EXPECT_EQ(eight, 18251308501307156379u);
    }
}

// Whole-range sides wrap the widths the insert weighs: a branch's growth is the area
// of its cover widened by the box, less its own, each side's difference taken as a
// 32-bit integer before it becomes a real.
float WrappedArea(const TreeOf<Slotted>::Rect& r)
{
    return float(int32_t(uint32_t(r.right) - uint32_t(r.left))) * float(int32_t(uint32_t(r.bottom) - uint32_t(r.top)));
}

// Where a plain scan of the branches sends a box: least growth, then least area, then
// the first.
const TreeOf<Slotted>::Node* ReferenceLeaf(const TreeOf<Slotted>& tree, const TreeOf<Slotted>::Rect& box)
{
    using Tree = TreeOf<Slotted>;
    const Tree::Node* node = tree.Root();
    while (node->level > 0) {
        int best = 0;
        float bestGrowth = 0, bestArea = 0;
        for (int i = 0; i < node->count; i++) {
            const float area = WrappedArea(node->RectAt(i));
            const float growth = WrappedArea(Tree::Combine(node->RectAt(i), box)) - area;
            if (i == 0 || growth < bestGrowth || (growth == bestGrowth && area < bestArea)) {
                best = i;
                bestGrowth = growth;
                bestArea = area;
            }
        }
        node = node->ChildAt(best);
    }
    return node;
}

// Every insert that splits nothing lands in the leaf the plain scan picks, for boxes in
// rows as a level builds them, scattered, all in one place, single points, and sides
// anywhere in the integer range.
TEST(RTree, InsertsTakeTheBranchAPlainScanPicks)
{
    using Tree = TreeOf<Slotted>;
    std::mt19937 random(4242);
    auto any = [&] { return int32_t(random()); };
    const struct {
        const char* name;
        std::function<Tree::Rect(int)> box;
    } kinds[] = {
        {"rows", [](int k) { return Tree::Rect{(k % 40) * 16, (k / 40) * 16, (k % 40) * 16 + 15, (k / 40) * 16 + 15}; }},
        {"scattered",
         [&](int) {
             const int x = int(random() % 4000), y = int(random() % 4000);
             return Tree::Rect{x, y, x + int(random() % 90), y + int(random() % 90)};
         }},
        {"one place", [](int) { return Tree::Rect{7, 7, 20, 20}; }},
        {"points",
         [&](int) {
             const int x = int(random() % 50), y = int(random() % 50);
             return Tree::Rect{x, y, x, y};
         }},
        {"whole range",
         [&](int) {
             const int32_t a = any(), b = any(), c = any(), d = any();
             return Tree::Rect{std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d)};
         }},
    };
    for (bool wide : LaneForm::Available()) {
        LaneForm form(wide);
        for (const auto& kind : kinds) {
            SCOPED_TRACE(testing::Message() << kind.name << (wide ? ", eight lanes" : ", four lanes"));
            Tree tree(16);
            std::vector<Slotted> data(1200);
            int checked = 0;
            for (int k = 0; k < int(data.size()); k++) {
                const Tree::Rect box = kind.box(k);
                const Tree::Node* expected = ReferenceLeaf(tree, box);
                const bool splits = expected->count == 6;
                tree.Insert(box, &data[size_t(k)]);
                if (splits) continue;
                ASSERT_EQ(data[size_t(k)].slot.leaf, expected) << "insert " << k;
                checked++;
                // Moved on, as walls are once their sprites are set.
                if (k % 3 == 0) {
                    ASSERT_TRUE(tree.Remove(box, &data[size_t(k)]));
                    const Tree::Rect moved{box.left, box.top, box.right + (box.right < INT32_MAX ? 1 : 0), box.bottom};
                    expected = ReferenceLeaf(tree, moved);
                    if (expected->count == 6) continue;
                    tree.Insert(moved, &data[size_t(k)]);
                    ASSERT_EQ(data[size_t(k)].slot.leaf, expected) << "insert again " << k;
                }
            }
            EXPECT_GT(checked, 600);
        }
    }
}

// Searches made together give each query the hits the depth-first search gives it, in
// its order: on an empty tree, a lone leaf and trees of several levels (one shaped by
// removals), for boxes that meet nothing, one entry, many leaves or everything, in
// batches of every size the pass uses and more.
TEST(RTree, BatchSearchesMeetTheHitsOfEachSearchInItsOrder)
{
    using Tree = TreeOf<Slotted>;
    std::mt19937 random(2468);
    const struct {
        const char* name;
        int entries, spread, removed, level;
    } trees[] = {{"empty", 0, 100, 0, 0},
                 {"one leaf", 5, 100, 0, 0},
                 {"two levels", 40, 300, 0, 2},
                 {"many levels", 3000, 3000, 0, 5},
                 {"after removals", 3000, 2000, 2200, 5},
                 {"all in one place", 500, 4, 0, 4}};
    for (const auto& shape : trees) {
        SCOPED_TRACE(shape.name);
        Tree tree(16);
        std::vector<Slotted> data(size_t(shape.entries));
        std::vector<Tree::Rect> boxes;
        for (Slotted& datum : data) {
            const int x = int(random() % uint32_t(shape.spread)), y = int(random() % uint32_t(shape.spread));
            boxes.push_back(Tree::Rect{x, y, x + int(random() % 40), y + int(random() % 40)});
            tree.Insert(boxes.back(), &datum);
        }
        for (int k = 0; k < shape.removed; k++) ASSERT_TRUE(tree.Remove(boxes[size_t(k)], &data[size_t(k)]));
        EXPECT_EQ(tree.Level(), shape.level);

        std::vector<Tree::Rect> queries = {{-10000, -10000, 10000, 10000}, {-50, -50, -10, -10}, {7, 7, 7, 7}};
        for (int k = 0; k < 300; k++) {
            const int x = int(random() % uint32_t(shape.spread + 100)) - 50, y = int(random() % uint32_t(shape.spread));
            const int size = k % 10 == 0 ? 800 : int(random() % 60);
            queries.push_back(Tree::Rect{x, y, x + size, y + size});
        }
        if (!data.empty()) queries.push_back(boxes.back());

        Tree::Batch batch;
        for (int32_t count : {0, 1, 5, 32, 64, int32_t(queries.size())}) {
            for (size_t first = 0; first + size_t(count) <= queries.size(); first += size_t(std::max(count, 1))) {
                tree.SearchBatch(queries.data() + first, count, &batch);
                ASSERT_EQ(batch.start.size(), size_t(count) + 1);
                EXPECT_EQ(batch.start.front(), 0);
                EXPECT_EQ(size_t(batch.start.back()), batch.hits.size());
                for (int32_t q = 0; q < count; q++) {
                    std::vector<Slotted*> expected;
                    tree.Search(queries[first + size_t(q)], Collect<Slotted>, &expected);
                    const std::vector<Slotted*> hits(batch.hits.begin() + batch.start[size_t(q)],
                                                     batch.hits.begin() + batch.start[size_t(q) + 1]);
                    ASSERT_EQ(hits, expected) << "query " << first + size_t(q) << " of a batch of " << count;
                }
                if (count == 0) break;
            }
        }
    }
}

TEST(RTree, SearchStopsWhenTheCallbackSaysSo)
{
    TreeOf<int> tree;
    int ids[10];
    for (int i = 0; i < 10; i++) tree.Insert(TreeOf<int>::Rect{i, 0, i, 0}, &ids[i]);
    int seen = 0;
    int found = tree.Search(
        TreeOf<int>::Rect{0, 0, 100, 100},
        [](int*, void* context) { return ++*static_cast<int*>(context) < 3; }, &seen);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(found, 3);
}

TEST(RTree, ASlotNamingAnotherTreeIsNeverFollowed)
{
    using Tree = TreeOf<Slotted>;
    Slotted datum;
    auto gone = std::make_unique<Tree>();
    gone->Insert(Tree::Rect{0, 0, 4, 4}, &datum);
    gone.reset();
    // The slot still names the freed tree's leaf: another tree looks under the rectangle
    // instead, and finds nothing.
    Tree tree;
    Slotted other;
    tree.Insert(Tree::Rect{0, 0, 4, 4}, &other);
    EXPECT_FALSE(tree.Remove(Tree::Rect{0, 0, 4, 4}, &datum));
    tree.Insert(Tree::Rect{1, 1, 2, 2}, &datum);
    EXPECT_TRUE(tree.Remove(Tree::Rect{50, 50, 60, 60}, &datum)) << "found from its leaf, wherever the rectangle";
    EXPECT_FALSE(tree.Remove(Tree::Rect{1, 1, 2, 2}, &datum));
    int found = tree.Search(Tree::Rect{0, 0, 10, 10}, nullptr, nullptr);
    EXPECT_EQ(found, 1);
}

// A room change empties the tree and keeps its first block: the emptied tree grows as a
// new one does, and a slot left from before, naming a leaf whose node is in use again,
// is never followed.
TEST(RTree, AClearedTreeGrowsAsANewOneAndForgetsItsLeaves)
{
    using Tree = TreeOf<Slotted>;
    Tree tree(16);
    uint64_t fingerprint = 0;
    FingerprintMovingBoxesIn<Tree, Slotted>(tree, 1, &fingerprint);
    tree.Clear();
    EXPECT_EQ(tree.Search(Tree::Rect{-100000, -100000, 100000, 100000}, nullptr, nullptr), 0);
    EXPECT_EQ(tree.Level(), 0);
    Slotted before;
    tree.Insert(Tree::Rect{0, 0, 4, 4}, &before);
    tree.Clear();

    Slotted now;
    tree.Insert(Tree::Rect{0, 0, 4, 4}, &now);
    ASSERT_EQ(now.slot.leaf, before.slot.leaf) << "the first node is taken again";
    EXPECT_FALSE(tree.Remove(Tree::Rect{50, 50, 60, 60}, &before));
    EXPECT_FALSE(tree.Remove(Tree::Rect{0, 0, 4, 4}, &before));
    EXPECT_EQ(tree.Search(Tree::Rect{0, 0, 10, 10}, nullptr, nullptr), 1);
    ASSERT_TRUE(tree.Remove(Tree::Rect{0, 0, 4, 4}, &now));

    FingerprintMovingBoxesIn<Tree, Slotted>(tree, 1, &fingerprint);
    EXPECT_EQ(fingerprint, 10708570166772416049u);
}

}  // namespace rtree_test
