// CChainedHashMap: order within a bucket, removal, the clear modes and a random run
// against std::unordered_map.
#include "Platform/Hash/ChainedHashMap.h"

#include "Platform/Hash/HashAlloc.h"

#include <gtest/gtest.h>

#include <new>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

// A value that logs its destruction, to see the order in which Clear reaches the nodes.
struct Tagged {
    Tagged(std::vector<int>* log, int tag) : log(log), tag(tag) {}
    virtual ~Tagged() { log->push_back(tag); }
    std::vector<int>* log;
    int tag;
};

TEST(ChainedHashMap, FindInsertRemove)
{
    CChainedHashMap<int> m(8);
    int a = 1, b = 2, c = 3;
    m.Insert(100000, &a);
    m.Insert(-3, &b);
    m.Insert(5, &c);
    EXPECT_EQ(m.Count(), 3);
    EXPECT_EQ(m.Find(100000), &a);
    EXPECT_EQ(m.Find(-3), &b);
    EXPECT_EQ(m.Find(5), &c);
    EXPECT_EQ(m.Find(13), nullptr);

    EXPECT_FALSE(m.Remove(13));
    EXPECT_EQ(m.Count(), 3);
    EXPECT_TRUE(m.Remove(-3));
    EXPECT_FALSE(m.Remove(-3));
    EXPECT_EQ(m.Find(-3), nullptr);
    EXPECT_EQ(m.Count(), 2);
}

TEST(ChainedHashMap, BucketCountIsRoundedToAPowerOfTwo)
{
    CChainedHashMap<int> m(500);
    EXPECT_EQ(m.BucketCount(), 512);
}

TEST(ChainedHashMap, NewNodesGoToTheEndOfTheirBucketAndClearWalksBucketsBackwards)
{
    std::vector<int> log;
    CChainedHashMap<Tagged> m(8);
    // Keys 3, 11, 19, 27 and 35 share bucket 3; key 5 has bucket 5.
    m.Insert(3, new Tagged(&log, 1));
    m.Insert(11, new Tagged(&log, 2));
    m.Insert(19, new Tagged(&log, 3));
    m.Insert(5, new Tagged(&log, 4));
    m.Insert(3, new Tagged(&log, 5));
    EXPECT_EQ(m.Find(3)->tag, 1);

    // Removing from the middle keeps the chain, and the next node still goes last.
    Tagged* middle = m.Find(11);
    EXPECT_TRUE(m.Remove(11));
    delete middle;
    m.Insert(35, new Tagged(&log, 6));
    Tagged* first = m.Find(3);
    EXPECT_TRUE(m.Remove(3));
    delete first;
    EXPECT_EQ(m.Find(3)->tag, 5);
    log.clear();
    m.Insert(3, new Tagged(&log, 7));
    m.Clear(1);
    EXPECT_EQ(log, (std::vector<int>{4, 3, 5, 6, 7}));
    EXPECT_EQ(m.Count(), 0);
    EXPECT_EQ(m.Find(19), nullptr);
}

TEST(ChainedHashMap, ClearModesReleaseValuesAsAsked)
{
    // Mode 2 frees the value's memory; mode 3 destroys it first; other modes leave it.
    std::vector<int> log;
    {
        CChainedHashMap<Tagged> m(4);
        void* block = Hash_Alloc(sizeof(Tagged));
        m.Insert(1, static_cast<Tagged*>(block));
        m.Clear(2);
    }
    {
        CChainedHashMap<Tagged> m(4);
        m.Insert(1, new (Hash_Alloc(sizeof(Tagged))) Tagged(&log, 31));
        m.Clear(3);
        EXPECT_EQ(log, std::vector<int>{31});
    }
    {
        Tagged kept(&log, 0);
        CChainedHashMap<Tagged> m(4);
        m.Insert(1, &kept);
        m.Clear(0);
        EXPECT_EQ(m.Count(), 0);
        EXPECT_EQ(kept.tag, 0);
    }
    // Leak checking under the sanitizers confirms the freed blocks and nodes.
}

// A value that removes itself from its map on destruction, as instances do.
struct SelfRemoving {
    SelfRemoving(CChainedHashMap<SelfRemoving>* map, int key) : map(map), key(key) {}
    virtual ~SelfRemoving() { removed = map->Remove(key); }
    CChainedHashMap<SelfRemoving>* map;
    int key;
    bool removed = true;
};

TEST(ChainedHashMap, ValueMayRemoveItselfWhileBeingCleared)
{
    CChainedHashMap<SelfRemoving> m(4);
    for (int key = 0; key < 10; ++key)
        m.Insert(key, new SelfRemoving(&m, key));
    m.Clear(1);
    EXPECT_EQ(m.Count(), 0);
}

TEST(ChainedHashMap, RandomRunMatchesUnorderedMap)
{
    std::vector<int> values(4096);
    CChainedHashMap<int> m(64);
    std::unordered_map<int32_t, int*> reference;
    std::mt19937 rng(77);
    for (int op = 0; op < 50000; ++op) {
        const int32_t key = static_cast<int32_t>(rng() % 2000) - 500;
        const auto it = reference.find(key);
        ASSERT_EQ(m.Find(key), it == reference.end() ? nullptr : it->second) << "op " << op;
        if (rng() % 2 == 0) {
            if (it == reference.end()) {
                int* value = &values[rng() % values.size()];
                m.Insert(key, value);
                reference[key] = value;
            }
        } else {
            ASSERT_EQ(m.Remove(key), it != reference.end());
            if (it != reference.end())
                reference.erase(it);
        }
        ASSERT_EQ(m.Count(), int(reference.size()));
    }
}

} // namespace
