// A two-dimensional R-tree of inclusive integer rectangles (Guttman, quadratic split,
// remove with reinsertion), its nodes drawn from a pool of fixed-size blocks. Searches
// visit leaves depth first in branch order, so results follow the tree's shape.
#pragma once

#include "Files/Object/Collision/Collision.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename DATA, typename ELEM, typename ELEMREAL, int MAXNODES, int MINNODES>
class RTree {
    static_assert(MINNODES > 0 && MINNODES < MAXNODES);

public:
    struct Rect {
        ELEM left, top, right, bottom;
    };
    using Callback = bool (*)(DATA data, void* context);

    struct Branch {
        Rect rect;
        void* child; // a Node above the leaves
        DATA data;   // at the leaves
    };
    struct Node {
        int32_t count;
        int32_t level; // 0 leaf, -1 fresh
        Branch branch[MAXNODES];
    };

    explicit RTree(int32_t blockSize = 1024) : m_blockSize(blockSize) { m_root = NewLeaf(); }
    virtual ~RTree()
    {
        for (Node* block : m_blocks) delete[] block;
    }
    RTree(const RTree&) = delete;
    RTree& operator=(const RTree&) = delete;

    void Insert(const Rect& rect, DATA data)
    {
        Branch b{rect, nullptr, data};
        InsertRect(b, 0);
    }

    // False when the entry is not under the rectangle.
    bool Remove(const Rect& rect, DATA data)
    {
        std::vector<Node*> queued;
        if (!RemoveRec(rect, data, m_root, &queued)) return false;
        for (Node* node : queued) {
            for (int32_t i = 0; i < node->count; i++) InsertRect(node->branch[i], node->level);
            FreeNode(node);
        }
        if (m_root->count == 1 && m_root->level > 0) {
            Node* child = static_cast<Node*>(m_root->branch[0].child);
            FreeNode(m_root);
            m_root = child;
        }
        return true;
    }

    int32_t Search(const Rect& rect, Callback callback, void* context) const
    {
        int32_t found = 0;
        SearchRec(m_root, rect, callback, context, &found);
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
    static Rect NodeCover(const Node* node)
    {
        Rect cover = node->branch[0].rect;
        for (int32_t i = 1; i < node->count; i++) cover = Combine(cover, node->branch[i].rect);
        return node->count ? cover : Rect{0, 0, 0, 0};
    }

    Node* AllocNode()
    {
        Node* node;
        if (m_free) {
            node = m_free;
            m_free = static_cast<Node*>(m_free->branch[0].child);
        } else {
            if (m_blocks.empty() || m_usedInBlock == m_blockSize) {
                m_blocks.push_back(new Node[size_t(m_blockSize)]);
                m_usedInBlock = 0;
            }
            node = &m_blocks.back()[m_usedInBlock++];
        }
        node->count = 0;
        node->level = -1;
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
        node->branch[0].child = m_free;
        m_free = node;
    }

    // The branch needing the least enlargement; ties go to the smaller area.
    static int32_t PickBranch(const Rect& rect, const Node* node)
    {
        int32_t best = 0;
        ELEMREAL bestIncrease = 0, bestArea = 0;
        for (int32_t i = 0; i < node->count; i++) {
            ELEMREAL area = Area(node->branch[i].rect);
            ELEMREAL increase = Area(Combine(rect, node->branch[i].rect)) - area;
            if (i == 0 || increase < bestIncrease || (increase == bestIncrease && area < bestArea)) {
                best = i;
                bestIncrease = increase;
                bestArea = area;
            }
        }
        return best;
    }

    // True when the node was split, the second half in *split.
    bool AddBranch(const Branch& b, Node* node, Node** split)
    {
        if (node->count < MAXNODES) {
            node->branch[node->count++] = b;
            return false;
        }
        SplitNode(node, b, split);
        return true;
    }

    bool InsertRec(const Branch& b, Node* node, Node** split, int32_t level)
    {
        if (node->level > level) {
            int32_t index = PickBranch(b.rect, node);
            Node* child = static_cast<Node*>(node->branch[index].child);
            Node* other;
            if (!InsertRec(b, child, &other, level)) {
                node->branch[index].rect = Combine(b.rect, node->branch[index].rect);
                return false;
            }
            node->branch[index].rect = NodeCover(child);
            Branch up{NodeCover(other), other, DATA{}};
            return AddBranch(up, node, split);
        }
        return AddBranch(b, node, split);
    }

    void InsertRect(const Branch& b, int32_t level)
    {
        Node* split;
        if (!InsertRec(b, m_root, &split, level)) return;
        Node* root = AllocNode();
        root->level = m_root->level + 1;
        root->branch[0] = Branch{NodeCover(m_root), m_root, DATA{}};
        root->branch[1] = Branch{NodeCover(split), split, DATA{}};
        root->count = 2;
        m_root = root;
    }

    void SplitNode(Node* node, const Branch& extra, Node** split)
    {
        constexpr int32_t kTotal = MAXNODES + 1;
        Branch buffer[kTotal];
        for (int32_t i = 0; i < MAXNODES; i++) buffer[i] = node->branch[i];
        buffer[MAXNODES] = extra;
        ELEMREAL area[kTotal];
        for (int32_t i = 0; i < kTotal; i++) area[i] = Area(buffer[i].rect);

        int32_t group[kTotal];
        for (int32_t& g : group) g = -1;
        int32_t count[2] = {0, 0};
        Rect cover[2];
        ELEMREAL coverArea[2];
        auto assign = [&](int32_t i, int32_t g) {
            group[i] = g;
            cover[g] = count[g] ? Combine(buffer[i].rect, cover[g]) : buffer[i].rect;
            coverArea[g] = Area(cover[g]);
            count[g]++;
        };

        // Seeds: the pair whose cover wastes the most area.
        int32_t seed0 = 0, seed1 = 1;
        ELEMREAL worst = 0;
        bool first = true;
        for (int32_t a = 0; a < kTotal - 1; a++)
            for (int32_t b = a + 1; b < kTotal; b++) {
                ELEMREAL waste = Area(Combine(buffer[a].rect, buffer[b].rect)) - area[a] - area[b];
                if (first || waste > worst) {
                    worst = waste;
                    seed0 = a;
                    seed1 = b;
                    first = false;
                }
            }
        assign(seed0, 0);
        assign(seed1, 1);

        constexpr int32_t kFull = kTotal - MINNODES;
        while (count[0] + count[1] < kTotal && count[0] < kFull && count[1] < kFull) {
            ELEMREAL biggest = -1;
            int32_t chosen = -1, chosenGroup = 0;
            for (int32_t i = 0; i < kTotal; i++) {
                if (group[i] >= 0) continue;
                ELEMREAL growth0 = Area(Combine(buffer[i].rect, cover[0])) - coverArea[0];
                ELEMREAL growth1 = Area(Combine(buffer[i].rect, cover[1])) - coverArea[1];
                ELEMREAL diff = growth1 - growth0;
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
        }
        if (count[0] + count[1] < kTotal) {
            int32_t rest = count[0] >= kFull ? 1 : 0;
            for (int32_t i = 0; i < kTotal; i++)
                if (group[i] < 0) assign(i, rest);
        }

        *split = AllocNode();
        (*split)->level = node->level;
        node->count = 0;
        for (int32_t i = 0; i < kTotal; i++) {
            Node* to = group[i] == 0 ? node : *split;
            to->branch[to->count++] = buffer[i];
        }
    }

    static void Disconnect(Node* node, int32_t index)
    {
        node->branch[index] = node->branch[node->count - 1];
        node->count--;
    }

    // True when the entry was found and removed below this node.
    bool RemoveRec(const Rect& rect, DATA data, Node* node, std::vector<Node*>* queued)
    {
        if (node->level > 0) {
            for (int32_t i = 0; i < node->count; i++) {
                if (!Overlap(rect, node->branch[i].rect)) continue;
                Node* child = static_cast<Node*>(node->branch[i].child);
                if (!RemoveRec(rect, data, child, queued)) continue;
                if (child->count >= MINNODES) {
                    node->branch[i].rect = NodeCover(child);
                } else {
                    queued->push_back(child);
                    Disconnect(node, i);
                }
                return true;
            }
            return false;
        }
        for (int32_t i = 0; i < node->count; i++) {
            if (node->branch[i].data == data) {
                Disconnect(node, i);
                return true;
            }
        }
        return false;
    }

    static bool SearchRec(const Node* node, const Rect& rect, Callback callback, void* context, int32_t* found)
    {
        for (int32_t i = 0; i < node->count; i++) {
            const Branch& b = node->branch[i];
            if (!Overlap(rect, b.rect)) continue;
            if (node->level > 0) {
                if (!SearchRec(static_cast<const Node*>(b.child), rect, callback, context, found)) return false;
            } else {
                ++*found;
                if (callback && !callback(b.data, context)) return false;
            }
        }
        return true;
    }

    static bool SearchLineRec(const Node* node, float x1, float y1, float x2, float y2, Callback callback,
                              void* context, int32_t* found)
    {
        // The clipping rule's slope is not exact, so a segment can pass a leaf's box and
        // fail its parent's cover: above the leaves only the segment's extent prunes.
        const Rect extent{ELEM(std::floor(x1)), ELEM(std::floor(y1 < y2 ? y1 : y2)), ELEM(std::ceil(x2)),
                          ELEM(std::ceil(y1 < y2 ? y2 : y1))};
        for (int32_t i = 0; i < node->count; i++) {
            const Branch& b = node->branch[i];
            if (node->level > 0 && !Overlap(extent, b.rect)) continue;
            const int32_t box[4] = {int32_t(b.rect.left), int32_t(b.rect.top), int32_t(b.rect.right),
                                    int32_t(b.rect.bottom)};
            if (node->level == 0 && !Collision_SegmentHitsBox(x1, y1, x2, y2, box)) continue;
            if (node->level > 0) {
                if (!SearchLineRec(static_cast<const Node*>(b.child), x1, y1, x2, y2, callback, context, found))
                    return false;
            } else {
                ++*found;
                if (callback && !callback(b.data, context)) return false;
            }
        }
        return true;
    }

    Node* m_root;
    Node* m_free = nullptr;
    std::vector<Node*> m_blocks;
    int32_t m_blockSize;
    int32_t m_usedInBlock = 0;
};
