// A two-dimensional R-tree of inclusive integer rectangles (Guttman, quadratic split,
// remove with reinsertion), its nodes drawn from a pool of fixed-size blocks. Searches
// visit leaves depth first in branch order, so results follow the tree's shape. A node
// keeps its branches' rectangles side by side (every left, then every top, ...), so that
// the overlap tests and the growth of a node's branches are worked out for all at once.
// A data type that has an `RTree_LeafSlot(data)` (RTreeSlot.h) is told the leaf it lies
// in, and its removal walks up from there.
#pragma once

#include "Files/Code/Conversion.h"
#include "Files/Object/Collision/Collision.h"
#include "Files/Object/Collision/RTreeSlot.h"

#include <bit>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Every tree's serial, which data slots name it by.
inline uint64_t g_RTreeSerials = 0;
// Whether an insert weighs a node's branches, and a split its entries, eight lanes at a
// time, as processors with AVX2 can, rather than four; tests turn it off to hold both
// forms to the same trees.
inline bool g_RTreeWideLanes = [] {
#if defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}();

template <typename DATA, typename ELEM, typename ELEMREAL, int MAXNODES, int MINNODES>
class RTree {
    static_assert(MINNODES > 0 && MINNODES < MAXNODES && MAXNODES <= 8);
    static_assert(std::is_same_v<ELEM, int32_t> && std::is_same_v<ELEMREAL, float> && std::is_pointer_v<DATA>,
                  "the lanes below hold 32-bit integers and single-precision areas");
    // Four lanes to a vector, the width every x86-64 processor has; a node is two of them.
    static constexpr int32_t kLanes = 8;
    using Lanes = int32_t __attribute__((vector_size(16)));
    using UnsignedLanes = uint32_t __attribute__((vector_size(16)));
    using RealLanes = float __attribute__((vector_size(16)));
    // A whole node's lanes in one vector, for processors that have them (g_RTreeWideLanes).
    using WideLanes = int32_t __attribute__((vector_size(32)));
    using WideUnsigned = uint32_t __attribute__((vector_size(32)));
    using WideReals = float __attribute__((vector_size(32)));

public:
    // Whether the data keep their leaves (RTreeSlot.h).
    static constexpr bool kSlotted = requires(DATA data) {
        { RTree_LeafSlot(data) } -> std::same_as<RTreeLeafSlot&>;
    };

    struct Rect {
        ELEM left, top, right, bottom;
    };
    using Callback = bool (*)(DATA data, void* context);

    // A child node above the leaves, the data at the leaves.
    struct Branch {
        Rect rect;
        void* item;
    };
    struct alignas(64) Node {
        int32_t count;
        int32_t level; // 0 leaf, -1 fresh
        Node* parent;  // null at the root
        // The lanes past the count hold a rectangle that lies nowhere: left and top at the
        // largest value, right and bottom at the smallest.
        alignas(16) ELEM left[kLanes], top[kLanes], right[kLanes], bottom[kLanes];
        void* item[MAXNODES];

        Rect RectAt(int32_t i) const { return Rect{left[i], top[i], right[i], bottom[i]}; }
        const Node* ChildAt(int32_t i) const { return static_cast<const Node*>(item[i]); }
    };

    explicit RTree(int32_t blockSize = 1024) : m_serial(++g_RTreeSerials), m_blockSize(blockSize)
    {
        m_root = NewLeaf();
    }
    virtual ~RTree()
    {
        for (Node* block : m_blocks) delete[] block;
    }
    RTree(const RTree&) = delete;
    RTree& operator=(const RTree&) = delete;

    void Insert(const Rect& rect, DATA data) { InsertRect(Branch{rect, data}, 0); }

    // Empty again, as a new tree: the first block's nodes stay for the next entries, whose
    // pages are then not faulted in afresh, and leaves placed before name no tree.
    void Clear()
    {
        for (size_t n = 1; n < m_blocks.size(); n++) delete[] m_blocks[n];
        if (m_blocks.size() > 1) m_blocks.resize(1);
        m_usedInBlock = 0;
        m_free = nullptr;
        m_queued.clear();
        m_serial = ++g_RTreeSerials;
        m_root = NewLeaf();
    }

    // False when the entry is not in the tree, or, for data without a slot, not under the
    // rectangle.
    bool Remove(const Rect& rect, DATA data)
    {
        m_queued.clear();
        if (!RemoveFromLeaf(data) && !RemoveRec(rect, data, m_root)) return false;
        for (Node* node : m_queued) {
            for (int32_t i = 0; i < node->count; i++) InsertRect(Branch{node->RectAt(i), node->item[i]}, node->level);
            FreeNode(node);
        }
        if (m_root->count == 1 && m_root->level > 0) {
            Node* child = Child(m_root, 0);
            FreeNode(m_root);
            m_root = child;
            m_root->parent = nullptr;
        }
        return true;
    }

    int32_t Search(const Rect& rect, Callback callback, void* context) const
    {
        int32_t found = 0;
        SearchRec(m_root, SplatOf(rect), callback, context, &found);
        return found;
    }

    int32_t SearchLine(float x1, float y1, float x2, float y2, Callback callback, void* context) const
    {
        if (x1 > x2) {
            float t = x1;
            x1 = x2;
            x2 = t;
            t = y1;
            y1 = y2;
            y2 = t;
        }
        int32_t found = 0;
        SearchLineRec(m_root, x1, y1, x2, y2, callback, context, &found);
        return found;
    }

    // The hits of many searches of a tree that nothing changes between them, and the room
    // for the walk, kept from batch to batch.
    class Batch {
    public:
        // Query q's hits are hits[start[q]] up to hits[start[q + 1]].
        std::vector<DATA> hits;
        std::vector<int32_t> start;

    private:
        friend class RTree;
        struct Visit {
            const Node* node;
            int32_t query;
        };
        std::vector<Visit> visits, below;
    };

    // Each query's hits in the order Search hands them over. The searches go down together
    // a level at a time, every node of the level below asked for before any of it is read,
    // so that the queries' waits for memory overlap. As every leaf lies at level 0 and a
    // level's visits keep their query's order and each node's branch order, each query
    // still meets its leaves depth first.
    void SearchBatch(const Rect* rects, int32_t count, Batch* batch) const
    {
        using Visit = typename Batch::Visit;
        std::vector<Visit>& visits = batch->visits;
        std::vector<Visit>& below = batch->below;
        visits.clear();
        for (int32_t q = 0; q < count; q++) visits.push_back({m_root, q});
        for (int32_t level = m_root->level; level > 0; level--) {
            below.clear();
            for (const Visit& visit : visits) {
                for (uint32_t hits = OverlapBits(visit.node, rects[visit.query]); hits; hits &= hits - 1) {
                    const Node* child = visit.node->ChildAt(std::countr_zero(hits));
                    PrefetchNode(child);
                    below.push_back({child, visit.query});
                }
            }
            visits.swap(below);
        }
        batch->hits.clear();
        batch->start.clear();
        for (const Visit& visit : visits) {
            while (int32_t(batch->start.size()) <= visit.query) batch->start.push_back(int32_t(batch->hits.size()));
            for (uint32_t hits = OverlapBits(visit.node, rects[visit.query]); hits; hits &= hits - 1)
                batch->hits.push_back(static_cast<DATA>(visit.node->item[std::countr_zero(hits)]));
        }
        while (int32_t(batch->start.size()) <= count) batch->start.push_back(int32_t(batch->hits.size()));
    }

    // Asks for the node `level` levels above the datum's leaf (the leaf itself at 0): its
    // removal walks up through those nodes, and its box, moved a little, most often comes
    // back down through them. The nodes below are read on the way, so a caller asks for
    // each level a step after the one below it. A datum that this tree does not hold
    // names no node to read. Inlined: a call that only asks for lines is dropped as doing
    // nothing.
    [[gnu::always_inline]] void PrefetchAbove(DATA data, int32_t level) const
        requires kSlotted
    {
        const RTreeLeafSlot& slot = RTree_LeafSlot(data);
        if (slot.tree != m_serial) return;
        const Node* node = static_cast<const Node*>(slot.leaf);
        for (int32_t up = 0; up < level && node; up++) node = node->parent;
        if (node) PrefetchNode(node);
    }

    // The root's cover: every entry lies under it.
    Rect Cover() const { return NodeCover(m_root); }
    const Node* Root() const { return m_root; }
    int32_t Level() const { return m_root->level; }

    static bool Overlap(const Rect& a, const Rect& b)
    {
        return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
    }
    static Rect Combine(const Rect& a, const Rect& b)
    {
        return Rect{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                    a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
    }
    // Sides measured in ELEMREAL: across the whole integer range they do not fit an ELEM.
    static ELEMREAL Area(const Rect& r)
    {
        return (ELEMREAL(r.right) - ELEMREAL(r.left)) * (ELEMREAL(r.bottom) - ELEMREAL(r.top));
    }

private:
    static constexpr ELEM kNowhereLow = std::numeric_limits<ELEM>::max();
    static constexpr ELEM kNowhereHigh = std::numeric_limits<ELEM>::min();

    // ---- the lanes ----

    // Lanes 4 * half to 4 * half + 3 of a side.
    static Lanes Load(const ELEM* side, int32_t half)
    {
        Lanes lanes;
        std::memcpy(&lanes, side + 4 * half, sizeof lanes);
        return lanes;
    }
    static void Store(ELEM* side, int32_t half, Lanes lanes) { std::memcpy(side + 4 * half, &lanes, sizeof lanes); }
    static Lanes Splat(ELEM value) { return Lanes{value, value, value, value}; }
    static Lanes Select(Lanes mask, Lanes a, Lanes b) { return (a & mask) | (b & ~mask); }
    static Lanes Min(Lanes a, Lanes b) { return Select(a < b, a, b); }
    static Lanes Max(Lanes a, Lanes b) { return Select(a > b, a, b); }
    // Lane i of `a` swapped with lane i ^ 2, then with lane i ^ 1: after both, every lane
    // has met every other.
    static Lanes SwapHalves(Lanes a) { return __builtin_shufflevector(a, a, 2, 3, 0, 1); }
    static Lanes SwapPairs(Lanes a) { return __builtin_shufflevector(a, a, 1, 0, 3, 2); }
    static ELEM Least(Lanes a)
    {
        a = Min(a, SwapHalves(a));
        return Min(a, SwapPairs(a))[0];
    }
    static ELEM Greatest(Lanes a)
    {
        a = Max(a, SwapHalves(a));
        return Max(a, SwapPairs(a))[0];
    }
    // A rectangle's sides, each in every lane: spread once for a whole search.
    struct SplatRect {
        Lanes left, top, right, bottom;
    };
    static SplatRect SplatOf(const Rect& r) { return {Splat(r.left), Splat(r.top), Splat(r.right), Splat(r.bottom)}; }
    // Set in the lanes whose rectangle misses r: the overlap test's four comparisons, each
    // turned round, as SSE2 compares only for greater.
    static Lanes Misses(const Node* node, const SplatRect& r, int32_t half)
    {
        return (r.left > Load(node->right, half)) | (Load(node->left, half) > r.right) |
               (r.top > Load(node->bottom, half)) | (Load(node->top, half) > r.bottom);
    }
    // Bit i for branch i of the node whose rectangle overlaps.
    static uint32_t OverlapBits(const Node* node, const SplatRect& r)
    {
#if defined(__SSE2__)
        // Each lane's mask narrowed to a byte, and the bytes' top bits taken together; the
        // second half holds branches only in a node of more than four.
        const Lanes second = node->count > kLanes / 2 ? Misses(node, r, 1) : Lanes{-1, -1, -1, -1};
        const __m128i misses = _mm_packs_epi32(__m128i(Misses(node, r, 0)), __m128i(second));
        const uint32_t missed = uint32_t(_mm_movemask_epi8(_mm_packs_epi16(misses, misses)));
        return ~missed & ((1u << node->count) - 1);
#else
        Lanes bits = (~Misses(node, r, 0) & Lanes{1, 2, 4, 8}) | (~Misses(node, r, 1) & Lanes{16, 32, 64, 128});
        bits |= SwapHalves(bits);
        bits |= SwapPairs(bits);
        return uint32_t(bits[0]) & ((1u << node->count) - 1);
#endif
    }
    static uint32_t OverlapBits(const Node* node, const Rect& r) { return OverlapBits(node, SplatOf(r)); }

    // ---- nodes ----

    // Every line of the node.
    [[gnu::always_inline]] static void PrefetchNode(const Node* node)
    {
        for (size_t line = 0; line < sizeof(Node); line += 64)
            __builtin_prefetch(reinterpret_cast<const char*>(node) + line);
    }

    static Node* Child(const Node* node, int32_t i) { return static_cast<Node*>(node->item[i]); }
    static void SetRect(Node* node, int32_t i, const Rect& r)
    {
        node->left[i] = r.left;
        node->top[i] = r.top;
        node->right[i] = r.right;
        node->bottom[i] = r.bottom;
    }
    static void Put(Node* node, int32_t i, const Branch& b)
    {
        SetRect(node, i, b.rect);
        node->item[i] = b.item;
    }
    // Branch i has come to this node: its child or datum learns where it is.
    void Adopt(Node* node, int32_t i)
    {
        if (node->level > 0) {
            Child(node, i)->parent = node;
        } else if constexpr (kSlotted) {
            RTree_LeafSlot(static_cast<DATA>(node->item[i])) = RTreeLeafSlot{m_serial, node};
        }
    }
    static int32_t IndexOf(const Node* node, const void* item)
    {
        for (int32_t i = 0; i < node->count; i++)
            if (node->item[i] == item) return i;
        return -1;
    }
    static void Empty(Node* node)
    {
        node->count = 0;
        for (int32_t half = 0; half < kLanes / 4; half++) {
            Store(node->left, half, Splat(kNowhereLow));
            Store(node->top, half, Splat(kNowhereLow));
            Store(node->right, half, Splat(kNowhereHigh));
            Store(node->bottom, half, Splat(kNowhereHigh));
        }
    }

    // The lanes past the count lie nowhere, so they change no side of the cover; a node of
    // four branches or fewer has nothing in its second half.
    static Rect NodeCover(const Node* node)
    {
        if (node->count == 0) return Rect{0, 0, 0, 0};
        Lanes left = Load(node->left, 0), top = Load(node->top, 0);
        Lanes right = Load(node->right, 0), bottom = Load(node->bottom, 0);
        if (node->count > 4) {
            left = Min(left, Load(node->left, 1));
            top = Min(top, Load(node->top, 1));
            right = Max(right, Load(node->right, 1));
            bottom = Max(bottom, Load(node->bottom, 1));
        }
        return Rect{Least(left), Least(top), Greatest(right), Greatest(bottom)};
    }

    Node* AllocNode()
    {
        Node* node;
        if (m_free) {
            node = m_free;
            m_free = static_cast<Node*>(m_free->item[0]);
        } else {
            if (m_blocks.empty() || m_usedInBlock == m_blockSize) {
                m_blocks.push_back(new Node[size_t(m_blockSize)]);
                m_usedInBlock = 0;
            }
            node = &m_blocks.back()[m_usedInBlock++];
        }
        Empty(node);
        node->level = -1;
        node->parent = nullptr;
        return node;
    }
    Node* NewLeaf()
    {
        Node* node = AllocNode();
        node->level = 0;
        return node;
    }
    void FreeNode(Node* node)
    {
        node->item[0] = m_free;
        m_free = node;
    }

    // The branch needing the least enlargement; ties go to the smaller area. V holds four
    // lanes or a whole node's eight: every lane's sums are the same either way. Lanes past
    // the count hold far-apart sides: the differences wrap there instead of overflowing,
    // and nothing reads their areas.
    template <typename V>
    [[gnu::always_inline]] static int32_t PickBranchIn(const Rect& rect, const Node* node)
    {
        constexpr int32_t width = int32_t(sizeof(V) / sizeof(ELEM));
        using Unsigned = std::conditional_t<width == 4, UnsignedLanes, WideUnsigned>;
        using Reals = std::conditional_t<width == 4, RealLanes, WideReals>;
        const V l = V{} + rect.left, t = V{} + rect.top, r = V{} + rect.right, b = V{} + rect.bottom;
        float area[kLanes], increase[kLanes];
        for (int32_t part = 0; part < (node->count > width ? kLanes / width : 1); part++) {
            // Nothing here is a call: a wide vector passed to code built for four lanes would
            // change how it is passed.
            V side[4];
            std::memcpy(&side[0], node->left + width * part, sizeof(V));
            std::memcpy(&side[1], node->top + width * part, sizeof(V));
            std::memcpy(&side[2], node->right + width * part, sizeof(V));
            std::memcpy(&side[3], node->bottom + width * part, sizeof(V));
            const V grown[4] = {side[0] < l ? side[0] : l, side[1] < t ? side[1] : t, side[2] > r ? side[2] : r,
                                side[3] > b ? side[3] : b};
            const Reals own = __builtin_convertvector(V(Unsigned(side[2]) - Unsigned(side[0])), Reals) *
                              __builtin_convertvector(V(Unsigned(side[3]) - Unsigned(side[1])), Reals);
            const Reals more = __builtin_convertvector(V(Unsigned(grown[2]) - Unsigned(grown[0])), Reals) *
                                   __builtin_convertvector(V(Unsigned(grown[3]) - Unsigned(grown[1])), Reals) -
                               own;
            std::memcpy(area + width * part, &own, sizeof own);
            std::memcpy(increase + width * part, &more, sizeof more);
        }
        int32_t best = 0;
        for (int32_t i = 1; i < node->count; i++)
            if (increase[i] < increase[best] || (increase[i] == increase[best] && area[i] < area[best])) best = i;
        return best;
    }

    // Down to the level, each chosen branch grown to cover the new rectangle. Inlined, so
    // that the eight-lane form is built for the processor that has it.
    template <typename V>
    [[gnu::always_inline]] Node* DescendIn(const Rect& rect, int32_t level)
    {
        // A copy the nodes' stores cannot change, so its lanes are spread once.
        const Rect box = rect;
        Node* node = m_root;
        while (node->level > level) {
            const int32_t index = PickBranchIn<V>(box, node);
            SetRect(node, index, Combine(box, node->RectAt(index)));
            node = Child(node, index);
        }
        return node;
    }
#if defined(__x86_64__)
    __attribute__((target("avx2"))) Node* DescendWide(const Rect& rect, int32_t level)
    {
        return DescendIn<WideLanes>(rect, level);
    }
#endif
    Node* Descend(const Rect& rect, int32_t level)
    {
#if defined(__x86_64__)
        if (g_RTreeWideLanes) return DescendWide(rect, level);
#endif
        return DescendIn<Lanes>(rect, level);
    }

    // True when the node was split, the second half in *split.
    bool AddBranch(const Branch& b, Node* node, Node** split)
    {
        if (node->count < MAXNODES) {
            Put(node, node->count, b);
            Adopt(node, node->count++);
            return false;
        }
        SplitNode(node, b, split);
        return true;
    }

    // A split on the way back up sets its parent's branch to the cover of what stayed and
    // adds one for the new node, which may split the parent in turn.
    void InsertRect(const Branch& b, int32_t level)
    {
        Node* node = Descend(b.rect, level);
        Node* split;
        if (!AddBranch(b, node, &split)) return;
        for (Node* parent = node->parent; parent; node = parent, parent = node->parent) {
            SetRect(parent, IndexOf(parent, node), NodeCover(node));
            if (!AddBranch(Branch{NodeCover(split), split}, parent, &split)) return;
        }
        Node* root = AllocNode();
        root->level = m_root->level + 1;
        Put(root, 0, Branch{NodeCover(m_root), m_root});
        Put(root, 1, Branch{NodeCover(split), split});
        root->count = 2;
        Adopt(root, 0);
        Adopt(root, 1);
        m_root = root;
    }

    // ---- the split ----

    static constexpr int32_t kSplitTotal = MAXNODES + 1;
    // Whole vectors of either width.
    static constexpr int32_t kSplitLanes = (kSplitTotal + 7) / 8 * 8;
    // A split's rectangles side by side, each side converted to a real once. The
    // conversion keeps the order of integers, so the least or greatest of converted sides
    // is the converted least or greatest side: every area worked out from these is the
    // one Area gives for the same cover.
    struct SplitSides {
        alignas(16) ELEMREAL left[kSplitLanes], top[kSplitLanes], right[kSplitLanes], bottom[kSplitLanes];
    };
    // The area of each lane's rectangle in part `part` combined with the cover c (left, top,
    // right, bottom). R holds four reals or eight; its lanes go in and out through memory,
    // as in PickBranchIn.
    template <typename R>
    [[gnu::always_inline]] static void CombinedAreas(const SplitSides& s, int32_t part, const ELEMREAL c[4], R* out)
    {
        constexpr int32_t width = int32_t(sizeof(R) / sizeof(ELEMREAL));
        R side[4];
        std::memcpy(&side[0], s.left + width * part, sizeof(R));
        std::memcpy(&side[1], s.top + width * part, sizeof(R));
        std::memcpy(&side[2], s.right + width * part, sizeof(R));
        std::memcpy(&side[3], s.bottom + width * part, sizeof(R));
        // Zero taken away, not added: the compiler may leave out only the first for reals.
        const R l = c[0] - R{}, t = c[1] - R{}, r = c[2] - R{}, b = c[3] - R{};
        *out = ((side[2] > r ? side[2] : r) - (side[0] < l ? side[0] : l)) *
               ((side[3] > b ? side[3] : b) - (side[1] < t ? side[1] : t));
    }

    // Quadratic split: the seeds are the first pair whose cover wastes the most area; then
    // each step gives the entry whose growths of the two covers differ most to the group
    // it grows less, a tie going to the smaller group.
    template <typename R>
    [[gnu::always_inline]] void SplitIn(Node* node, const Branch& extra, Node** split)
    {
        constexpr int32_t kTotal = kSplitTotal;
        constexpr int32_t width = int32_t(sizeof(R) / sizeof(ELEMREAL));
        constexpr int32_t parts = (kTotal + width - 1) / width;
        using V = std::conditional_t<width == 4, Lanes, WideLanes>;
        alignas(16) ELEM left[kSplitLanes] = {}, top[kSplitLanes] = {};
        alignas(16) ELEM right[kSplitLanes] = {}, bottom[kSplitLanes] = {};
        std::memcpy(left, node->left, sizeof node->left);
        std::memcpy(top, node->top, sizeof node->top);
        std::memcpy(right, node->right, sizeof node->right);
        std::memcpy(bottom, node->bottom, sizeof node->bottom);
        left[MAXNODES] = extra.rect.left;
        top[MAXNODES] = extra.rect.top;
        right[MAXNODES] = extra.rect.right;
        bottom[MAXNODES] = extra.rect.bottom;
        void* items[kTotal];
        std::memcpy(items, node->item, sizeof node->item);
        items[MAXNODES] = extra.item;

        // Lanes past the total only make up whole vectors: nothing reads what they give.
        SplitSides sides;
        alignas(16) ELEMREAL area[kSplitLanes];
        for (int32_t part = 0; part < parts; part++) {
            V side[4];
            std::memcpy(&side[0], left + width * part, sizeof(V));
            std::memcpy(&side[1], top + width * part, sizeof(V));
            std::memcpy(&side[2], right + width * part, sizeof(V));
            std::memcpy(&side[3], bottom + width * part, sizeof(V));
            const R l = __builtin_convertvector(side[0], R), t = __builtin_convertvector(side[1], R);
            const R r = __builtin_convertvector(side[2], R), b = __builtin_convertvector(side[3], R);
            const R own = (r - l) * (b - t);
            std::memcpy(sides.left + width * part, &l, sizeof(R));
            std::memcpy(sides.top + width * part, &t, sizeof(R));
            std::memcpy(sides.right + width * part, &r, sizeof(R));
            std::memcpy(sides.bottom + width * part, &b, sizeof(R));
            std::memcpy(area + width * part, &own, sizeof(R));
        }

        int32_t group[kTotal];
        for (int32_t& g : group) g = -1;
        int32_t count[2] = {0, 0};
        ELEMREAL cover[2][4]; // left, top, right, bottom
        ELEMREAL coverArea[2];
        auto assign = [&](int32_t i, int32_t g) {
            group[i] = g;
            ELEMREAL* c = cover[g];
            if (count[g]) {
                c[0] = sides.left[i] < c[0] ? sides.left[i] : c[0];
                c[1] = sides.top[i] < c[1] ? sides.top[i] : c[1];
                c[2] = sides.right[i] > c[2] ? sides.right[i] : c[2];
                c[3] = sides.bottom[i] > c[3] ? sides.bottom[i] : c[3];
            } else {
                c[0] = sides.left[i];
                c[1] = sides.top[i];
                c[2] = sides.right[i];
                c[3] = sides.bottom[i];
            }
            coverArea[g] = (c[2] - c[0]) * (c[3] - c[1]);
            count[g]++;
        };

        int32_t seed0 = 0, seed1 = 1;
        ELEMREAL worst = 0;
        bool first = true;
        for (int32_t a = 0; a < kTotal - 1; a++) {
            const ELEMREAL own[4] = {sides.left[a], sides.top[a], sides.right[a], sides.bottom[a]};
            alignas(16) ELEMREAL waste[kSplitLanes];
            for (int32_t part = (a + 1) / width; part < parts; part++) {
                R combined, others;
                CombinedAreas(sides, part, own, &combined);
                std::memcpy(&others, area + width * part, sizeof(R));
                const R wasted = combined - area[a] - others;
                std::memcpy(waste + width * part, &wasted, sizeof(R));
            }
            for (int32_t b = a + 1; b < kTotal; b++) {
                if (first || waste[b] > worst) {
                    worst = waste[b];
                    seed0 = a;
                    seed1 = b;
                    first = false;
                }
            }
        }
        assign(seed0, 0);
        assign(seed1, 1);

        // Each entry's growth of each group's cover, worked out again when the cover grows.
        alignas(16) ELEMREAL growth[2][kSplitLanes];
        auto regrow = [&](int32_t g) {
            for (int32_t part = 0; part < parts; part++) {
                R combined;
                CombinedAreas(sides, part, cover[g], &combined);
                const R more = combined - coverArea[g];
                std::memcpy(growth[g] + width * part, &more, sizeof(R));
            }
        };
        regrow(0);
        regrow(1);
        constexpr int32_t kFull = kTotal - MINNODES;
        while (count[0] + count[1] < kTotal && count[0] < kFull && count[1] < kFull) {
            ELEMREAL biggest = -1;
            int32_t chosen = -1, chosenGroup = 0;
            for (int32_t i = 0; i < kTotal; i++) {
                if (group[i] >= 0) continue;
                ELEMREAL diff = growth[1][i] - growth[0][i];
                int32_t g = 0;
                if (diff < 0) {
                    diff = -diff;
                    g = 1;
                }
                if (diff > biggest || (diff == biggest && count[g] < count[chosenGroup])) {
                    biggest = diff;
                    chosen = i;
                    chosenGroup = g;
                }
            }
            assign(chosen, chosenGroup);
            regrow(chosenGroup);
        }
        if (count[0] + count[1] < kTotal) {
            const int32_t rest = count[0] >= kFull ? 1 : 0;
            for (int32_t i = 0; i < kTotal; i++)
                if (group[i] < 0) group[i] = rest;
        }

        *split = AllocNode();
        (*split)->level = node->level;
        Empty(node);
        for (int32_t i = 0; i < kTotal; i++) {
            Node* to = group[i] == 0 ? node : *split;
            Put(to, to->count, Branch{Rect{left[i], top[i], right[i], bottom[i]}, items[i]});
            // A branch that stays already names this node: its child's or datum's record
            // (often out of the cache) is left alone.
            if (to != node || i == MAXNODES) Adopt(to, to->count);
            to->count++;
        }
    }

#if defined(__x86_64__)
    __attribute__((target("avx2"))) void SplitWide(Node* node, const Branch& extra, Node** split)
    {
        SplitIn<WideReals>(node, extra, split);
    }
#endif
    void SplitNode(Node* node, const Branch& extra, Node** split)
    {
#if defined(__x86_64__)
        if (g_RTreeWideLanes) return SplitWide(node, extra, split);
#endif
        SplitIn<RealLanes>(node, extra, split);
    }

    static void Disconnect(Node* node, int32_t index)
    {
        const int32_t last = node->count - 1;
        Put(node, index, Branch{node->RectAt(last), node->item[last]});
        SetRect(node, last, Rect{kNowhereLow, kNowhereLow, kNowhereHigh, kNowhereHigh});
        node->count--;
    }

    // The removal that the search from the root makes, from the leaf the datum's slot
    // names; false when the slot names no leaf of this tree. A branch's rectangle is
    // exactly its child's cover, so once a cover stays as it was nothing above changes.
    bool RemoveFromLeaf(DATA data)
    {
        if constexpr (kSlotted) {
            RTreeLeafSlot& slot = RTree_LeafSlot(data);
            if (slot.tree != m_serial) return false;
            Node* node = static_cast<Node*>(slot.leaf);
            const int32_t at = IndexOf(node, data);
            if (at < 0) return false;
            slot = RTreeLeafSlot{};
            Disconnect(node, at);
            for (; node != m_root; node = node->parent) {
                Node* parent = node->parent;
                const int32_t i = IndexOf(parent, node);
                if (node->count < MINNODES) {
                    m_queued.push_back(node);
                    Disconnect(parent, i);
                    continue;
                }
                const Rect cover = NodeCover(node);
                const Rect was = parent->RectAt(i);
                if (cover.left == was.left && cover.top == was.top && cover.right == was.right &&
                    cover.bottom == was.bottom)
                    break;
                SetRect(parent, i, cover);
            }
            return true;
        }
        return false;
    }

    // True when the entry was found and removed below this node; underfull nodes on the
    // way back up are queued for reinsertion.
    bool RemoveRec(const Rect& rect, DATA data, Node* node)
    {
        if (node->level > 0) {
            for (uint32_t hits = OverlapBits(node, rect); hits; hits &= hits - 1) {
                const int32_t i = std::countr_zero(hits);
                Node* child = Child(node, i);
                if (!RemoveRec(rect, data, child)) continue;
                if (child->count >= MINNODES) {
                    SetRect(node, i, NodeCover(child));
                } else {
                    m_queued.push_back(child);
                    Disconnect(node, i);
                }
                return true;
            }
            return false;
        }
        for (int32_t i = 0; i < node->count; i++) {
            if (node->item[i] == data) {
                Disconnect(node, i);
                return true;
            }
        }
        return false;
    }

    static bool SearchRec(const Node* node, const SplatRect& rect, Callback callback, void* context, int32_t* found)
    {
        uint32_t hits = OverlapBits(node, rect);
        if (node->level > 0) {
            for (; hits; hits &= hits - 1)
                if (!SearchRec(node->ChildAt(std::countr_zero(hits)), rect, callback, context, found)) return false;
            return true;
        }
        for (; hits; hits &= hits - 1) {
            ++*found;
            if (callback && !callback(static_cast<DATA>(node->item[std::countr_zero(hits)]), context)) return false;
        }
        return true;
    }

    static bool SearchLineRec(const Node* node, float x1, float y1, float x2, float y2, Callback callback,
                              void* context, int32_t* found)
    {
        // The clipping rule's slope is not exact, so a segment can pass a leaf's box and
        // fail its parent's cover: above the leaves only the segment's extent prunes.
        const Rect extent{Real_TruncInt32(std::floor(x1)), Real_TruncInt32(std::floor(y1 < y2 ? y1 : y2)),
                          Real_TruncInt32(std::ceil(x2)), Real_TruncInt32(std::ceil(y1 < y2 ? y2 : y1))};
        for (int32_t i = 0; i < node->count; i++) {
            const Rect r = node->RectAt(i);
            if (node->level > 0 && !Overlap(extent, r)) continue;
            const int32_t box[4] = {int32_t(r.left), int32_t(r.top), int32_t(r.right), int32_t(r.bottom)};
            if (node->level == 0 && !Collision_SegmentHitsBox(x1, y1, x2, y2, box)) continue;
            if (node->level > 0) {
                if (!SearchLineRec(node->ChildAt(i), x1, y1, x2, y2, callback, context, found)) return false;
            } else {
                ++*found;
                if (callback && !callback(static_cast<DATA>(node->item[i]), context)) return false;
            }
        }
        return true;
    }

    uint64_t m_serial;
    Node* m_root;
    Node* m_free = nullptr;
    std::vector<Node*> m_blocks;
    // Nodes left underfull by a removal, kept between removals.
    std::vector<Node*> m_queued;
    int32_t m_blockSize;
    int32_t m_usedInBlock = 0;
};
