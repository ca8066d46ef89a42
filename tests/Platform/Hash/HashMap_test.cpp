// Engine hash maps (integer, pointer and text forms): growth, replacement, backward-shift
// erase, iteration, zero hashes, collisions, and random runs against std::unordered_map.
#include "Platform/Hash/HashMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The multiplicative inverse of the integer hash's constant, so tests can pick keys by hash.
uint32_t InverseOfHashConstant()
{
    uint32_t x = 0x61C8864Fu;
    for (int i = 0; i < 5; ++i)
        x *= 2u - 0x61C8864Fu * x;
    return x;
}

// The integer key whose hash (before the top bit is cleared) is `hash`.
int32_t IntKeyWithHash(uint32_t hash)
{
    return static_cast<int32_t>((1u - hash) * InverseOfHashConstant());
}

// What the typed tests need of one form: keys from numbers, and the map's operations.
struct IntForm {
    using Map = CHashMapInt;
    using Key = int32_t;
    using Repr = int32_t;
    static constexpr int kSmallestSize = 2;
    Key KeyFor(uint32_t i) { return static_cast<int32_t>(i * 2654435761u); }
    Key ZeroHashKey() { return IntKeyWithHash(0); }
    static Repr ReprOf(Key k) { return k; }
    static uint32_t HashOf(Key k) { return HashMap_StoredHash(Hash_Int(k)); }
    static void Put(Map& m, Key k, intptr_t v) { m.Insert(k, reinterpret_cast<void*>(v)); }
    static intptr_t ValueAt(const Map& m, int p) { return reinterpret_cast<intptr_t>(m.At(p).value); }
    static std::map<Repr, intptr_t> Contents(Map& m)
    {
        std::map<Repr, intptr_t> out;
        int cursor = 0;
        int32_t key = 0;
        while (CHashMapInt::Entry* e = m.Next(cursor, &key))
            out[key] = reinterpret_cast<intptr_t>(e->value);
        return out;
    }
};

struct PtrForm {
    using Map = CHashMapPtr;
    using Key = const void*;
    using Repr = uintptr_t;
    static constexpr int kSmallestSize = 1;
    // Objects 16 bytes apart share a hash in runs of 16, and some differ only above bit 32.
    Key KeyFor(uint32_t i)
    {
        const uint64_t high = uint64_t(0x7f00 + (i % 3)) << 32;
        return reinterpret_cast<Key>(static_cast<uintptr_t>(high + 0x12340000u + uint64_t(i / 3) * 16));
    }
    Key ZeroHashKey() { return reinterpret_cast<Key>(~uintptr_t(0)); }
    static Repr ReprOf(Key k) { return reinterpret_cast<uintptr_t>(k); }
    static uint32_t HashOf(Key k) { return HashMap_PointerHash(k); }
    static void Put(Map& m, Key k, intptr_t v) { m.Insert(k, reinterpret_cast<void*>(v)); }
    static intptr_t ValueAt(const Map& m, int p) { return reinterpret_cast<intptr_t>(m.At(p).value); }
    static std::map<Repr, intptr_t> Contents(Map& m)
    {
        std::map<Repr, intptr_t> out;
        int cursor = 0;
        const void* key = nullptr;
        while (CHashMapPtr::Entry* e = m.Next(cursor, &key))
            out[ReprOf(key)] = reinterpret_cast<intptr_t>(e->value);
        return out;
    }
};

struct StrForm {
    using Map = CHashMapStr;
    using Key = const char*;
    using Repr = std::string;
    static constexpr int kSmallestSize = 1;
    // One stable buffer per text, so inserting a text again replaces its value.
    std::deque<std::string> pool;
    std::unordered_map<uint32_t, const char*> byNumber;
    Key KeyFor(uint32_t i)
    {
        auto it = byNumber.find(i);
        if (it != byNumber.end())
            return it->second;
        pool.push_back("var_" + std::to_string(i));
        return byNumber[i] = pool.back().c_str();
    }
    Key ZeroHashKey() { return ""; }
    static Repr ReprOf(Key k) { return k; }
    static uint32_t HashOf(Key k) { return HashMap_StoredHash(Hash_StringMurmur3(k)); }
    static void Put(Map& m, Key k, intptr_t v) { m.Insert(k, v); }
    static intptr_t ValueAt(const Map& m, int p) { return m.At(p).value; }
    static std::map<Repr, intptr_t> Contents(Map& m)
    {
        std::map<Repr, intptr_t> out;
        const char* key = nullptr;
        for (int n = 0; CHashMapStr::Entry* e = m.EntryAt(n, &key); ++n)
            out[key] = e->value;
        return out;
    }
};

// Robin Hood layout: every stored hash is non-zero with its top bit clear, nothing empty
// lies between an entry and its home, and distances grow by at most one per step.
template <class Map>
void ExpectRobinHoodLayout(const Map& m)
{
    const uint32_t mask = static_cast<uint32_t>(m.Size()) - 1;
    int occupied = 0;
    for (uint32_t p = 0; p <= mask; ++p) {
        const uint32_t h = m.At(static_cast<int>(p)).hash;
        if (h == 0)
            continue;
        ++occupied;
        ASSERT_EQ(h & 0x80000000u, 0u);
        const uint32_t d = (p - h) & mask;
        if (d > 0) {
            const uint32_t q = (p - 1) & mask;
            const uint32_t hq = m.At(static_cast<int>(q)).hash;
            ASSERT_NE(hq, 0u) << "gap before position " << p;
            ASSERT_GE(((q - hq) & mask) + 1, d) << "position " << p;
        }
    }
    ASSERT_EQ(occupied, m.Count());
}

template <class Form>
class HashMapForms : public ::testing::Test {
protected:
    using Map = typename Form::Map;
    using Key = typename Form::Key;

    // Keys whose home position in a map of `size` is `home`.
    std::vector<Key> KeysWithHome(int size, uint32_t home, size_t n)
    {
        std::vector<Key> keys;
        for (uint32_t i = 0; keys.size() < n; ++i) {
            Key k = form.KeyFor(i);
            if ((Form::HashOf(k) & uint32_t(size - 1)) == home)
                keys.push_back(k);
        }
        return keys;
    }

    Form form;
};

using Forms = ::testing::Types<IntForm, PtrForm, StrForm>;
TYPED_TEST_SUITE(HashMapForms, Forms);

TYPED_TEST(HashMapForms, ThresholdIsSixTenthsTruncated)
{
    const struct {
        int size, threshold;
    } cases[] = {{8, 4}, {16, 9}, {128, 76}, {1, 0}, {4, 2}, {2, 1}};
    for (const auto& c : cases) {
        if (c.size < TypeParam::kSmallestSize)
            continue;
        typename TypeParam::Map m(c.size);
        EXPECT_EQ(m.Size(), c.size);
        EXPECT_EQ(m.Threshold(), c.threshold) << c.size;
        EXPECT_EQ(m.Count(), 0);
    }
}

TYPED_TEST(HashMapForms, SixthInsertIntoEightGrowsFirstAndKeepsEveryKey)
{
    typename TypeParam::Map m(8);
    for (uint32_t i = 0; i < 5; ++i)
        TypeParam::Put(m, this->form.KeyFor(i), 100 + i);
    EXPECT_EQ(m.Size(), 8);
    EXPECT_EQ(m.Count(), 5);

    TypeParam::Put(m, this->form.KeyFor(5), 105);
    EXPECT_EQ(m.Size(), 16);
    EXPECT_EQ(m.Threshold(), 9);
    EXPECT_EQ(m.Count(), 6);
    for (uint32_t i = 0; i < 6; ++i) {
        const int p = m.Find(this->form.KeyFor(i));
        ASSERT_GE(p, 0) << i;
        EXPECT_EQ(TypeParam::ValueAt(m, p), intptr_t(100 + i));
    }
    ExpectRobinHoodLayout(m);
}

TYPED_TEST(HashMapForms, InsertingAnExistingKeyReplacesItsValue)
{
    typename TypeParam::Map m(8);
    const auto key = this->form.KeyFor(7);
    TypeParam::Put(m, key, 1);
    TypeParam::Put(m, this->form.KeyFor(8), 2);
    TypeParam::Put(m, key, 3);
    EXPECT_EQ(m.Count(), 2);
    EXPECT_EQ(TypeParam::ValueAt(m, m.Find(key)), 3);
}

TYPED_TEST(HashMapForms, EraseFromTheMiddleOfAProbeChainKeepsTheRestFindable)
{
    typename TypeParam::Map m(64);
    // Four keys share home 5; a fifth with home 6 gets pushed behind them.
    const auto chain = this->KeysWithHome(64, 5, 4);
    const auto after = this->KeysWithHome(64, 6, 1)[0];
    for (size_t i = 0; i < chain.size(); ++i)
        TypeParam::Put(m, chain[i], intptr_t(i));
    TypeParam::Put(m, after, 99);
    for (size_t i = 0; i < chain.size(); ++i)
        ASSERT_EQ(m.Find(chain[i]), int(5 + i));
    ASSERT_EQ(m.Find(after), 9);

    m.EraseAt(m.Find(chain[1]));
    EXPECT_EQ(m.Count(), 4);
    EXPECT_EQ(m.Find(chain[1]), -1);
    EXPECT_EQ(m.Find(chain[0]), 5);
    EXPECT_EQ(m.Find(chain[2]), 6);
    EXPECT_EQ(m.Find(chain[3]), 7);
    EXPECT_EQ(m.Find(after), 8);
    EXPECT_EQ(TypeParam::ValueAt(m, 8), 99);
    EXPECT_EQ(m.At(9).hash, 0u);
    ExpectRobinHoodLayout(m);

    // An entry already at its home stops the shift.
    const auto atHome = this->KeysWithHome(64, 9, 1)[0];
    TypeParam::Put(m, atHome, 7);
    ASSERT_EQ(m.Find(atHome), 9);
    m.EraseAt(m.Find(after));
    EXPECT_EQ(m.Find(atHome), 9);
    EXPECT_EQ(m.At(8).hash, 0u);
    ExpectRobinHoodLayout(m);
}

// A large table takes home or the next entry by the hash at home: keys at home, next to it
// and further on, a run that wraps past the last entry, and keys absent from busy homes.
TYPED_TEST(HashMapForms, LargeTableFindsKeysAtHomeNextAndFurtherOn)
{
    const int size = int(kHashMapLargeSize);
    typename TypeParam::Map m(size);
    const auto run = this->KeysWithHome(size, 7, 4);
    const auto wrapping = this->KeysWithHome(size, uint32_t(size - 1), 3);
    for (int i = 0; i < 3; ++i)
        TypeParam::Put(m, run[i], i);
    TypeParam::Put(m, wrapping[0], 10);
    TypeParam::Put(m, wrapping[1], 11);
    const struct {
        typename TypeParam::Key key;
        int position;
    } cases[] = {{run[0], 7},        {run[1], 8},        {run[2], 9}, {run[3], -1},
                 {wrapping[0], size - 1}, {wrapping[1], 0}, {wrapping[2], -1}};
    for (const auto& c : cases)
        EXPECT_EQ(m.Find(c.key), c.position);
    EXPECT_EQ(TypeParam::ValueAt(m, 0), 11);

    m.EraseAt(7);
    EXPECT_EQ(m.Find(run[0]), -1);
    EXPECT_EQ(m.Find(run[1]), 7);
    EXPECT_EQ(m.Find(run[2]), 8);
    m.EraseAt(size - 1);
    EXPECT_EQ(m.Find(wrapping[1]), size - 1);
    ExpectRobinHoodLayout(m);
}

TYPED_TEST(HashMapForms, EraseAtAnEmptyOrOutOfRangePositionChangesNothing)
{
    typename TypeParam::Map m(8);
    TypeParam::Put(m, this->form.KeyFor(1), 1);
    const int empty = (m.Find(this->form.KeyFor(1)) + 1) & 7;
    for (int position : {-1, 8, 1000, empty})
        m.EraseAt(position);
    EXPECT_EQ(m.Count(), 1);
    EXPECT_GE(m.Find(this->form.KeyFor(1)), 0);
}

TYPED_TEST(HashMapForms, KeyWhoseHashIsZeroIsStoredFoundErasedAndSurvivesGrowth)
{
    typename TypeParam::Map m(8);
    const auto zero = this->form.ZeroHashKey();
    TypeParam::Put(m, zero, 42);
    EXPECT_EQ(m.Count(), 1);
    ASSERT_GE(m.Find(zero), 0);
    EXPECT_EQ(TypeParam::ValueAt(m, m.Find(zero)), 42);

    for (uint32_t i = 0; i < 20; ++i)
        TypeParam::Put(m, this->form.KeyFor(i), i);
    EXPECT_EQ(m.Count(), 21);
    ASSERT_GE(m.Find(zero), 0);
    EXPECT_EQ(TypeParam::ValueAt(m, m.Find(zero)), 42);

    TypeParam::Put(m, zero, 43);
    EXPECT_EQ(m.Count(), 21);
    m.EraseAt(m.Find(zero));
    EXPECT_EQ(m.Find(zero), -1);
    EXPECT_EQ(m.Count(), 20);
    ExpectRobinHoodLayout(m);
}

TYPED_TEST(HashMapForms, InitEmptiesTheMap)
{
    typename TypeParam::Map m(8);
    for (uint32_t i = 0; i < 10; ++i)
        TypeParam::Put(m, this->form.KeyFor(i), i);
    m.Init(16);
    EXPECT_EQ(m.Count(), 0);
    EXPECT_EQ(m.Size(), 16);
    EXPECT_EQ(m.Find(this->form.KeyFor(3)), -1);
}

// Many inserts, erases and lookups against the standard map, with the layout checked as
// the map grows.
TYPED_TEST(HashMapForms, RandomRunMatchesUnorderedMap)
{
    using Repr = typename TypeParam::Repr;
    typename TypeParam::Map m(8);
    std::unordered_map<Repr, intptr_t> reference;
    std::mt19937 rng(20240611);
    const uint32_t keySpace = 3000;

    for (int op = 0; op < 60000; ++op) {
        const auto key = this->form.KeyFor(rng() % keySpace);
        const Repr repr = TypeParam::ReprOf(key);
        const int p = m.Find(key);
        auto it = reference.find(repr);
        ASSERT_EQ(p >= 0, it != reference.end()) << "op " << op;
        if (p >= 0) {
            ASSERT_EQ(TypeParam::ValueAt(m, p), it->second);
        }

        switch (rng() % 4) {
        case 0:
        case 1: {
            const intptr_t value = static_cast<intptr_t>(rng());
            TypeParam::Put(m, key, value);
            reference[repr] = value;
            break;
        }
        case 2:
            if (p >= 0) {
                m.EraseAt(p);
                reference.erase(it);
            }
            break;
        default: break;
        }
        ASSERT_EQ(m.Count(), int(reference.size()));
        if (op % 5000 == 4999) {
            ExpectRobinHoodLayout(m);
            const auto contents = TypeParam::Contents(m);
            ASSERT_EQ(contents.size(), reference.size());
            for (const auto& [k, v] : contents)
                ASSERT_EQ(reference.at(k), v);
        }
    }
}

// ---- the integer form ----

TEST(HashMapInt, KeysWithTheSameThirtyOneBitHashStayApart)
{
    // k and k + 2^31 share every hash bit but the top one; so do the key whose hash is 0
    // and the key stored under the same replacement hash.
    const int32_t pairs[][2] = {
        {5, int32_t(5u + 0x80000000u)},
        {IntKeyWithHash(0), IntKeyWithHash(kHashMapZeroHash)},
    };
    for (const auto& pair : pairs) {
        ASSERT_EQ(HashMap_StoredHash(Hash_Int(pair[0])), HashMap_StoredHash(Hash_Int(pair[1])));
        CHashMapInt m(8);
        m.Insert(pair[0], reinterpret_cast<void*>(intptr_t(1)));
        m.Insert(pair[1], reinterpret_cast<void*>(intptr_t(2)));
        EXPECT_EQ(m.Count(), 2);
        EXPECT_EQ(m.At(m.Find(pair[0])).value, reinterpret_cast<void*>(intptr_t(1)));
        EXPECT_EQ(m.At(m.Find(pair[1])).value, reinterpret_cast<void*>(intptr_t(2)));
        m.EraseAt(m.Find(pair[0]));
        EXPECT_EQ(m.Find(pair[0]), -1);
        EXPECT_GE(m.Find(pair[1]), 0);
    }
}

// An empty entry answers neither for the key it holds nor for a key whose home it is,
// however it came to be empty (key 0's home is 1, say, where a zeroed table holds key 0).
TEST(HashMapInt, NoEmptyEntryIsFoundByAKey)
{
    std::set<int32_t> present;
    auto put = [&](CHashMapInt& m, int32_t k) {
        m.Insert(k, reinterpret_cast<void*>(intptr_t(k)));
        present.insert(k);
    };
    auto expectNoneFound = [&](const CHashMapInt& m, const char* how) {
        int empty = 0;
        for (int p = 0; p < m.Size(); ++p) {
            if (m.At(p).hash)
                continue;
            ++empty;
            for (int32_t k : {m.At(p).key, IntKeyWithHash(uint32_t(p)), int32_t(p), 0, 1, -1}) {
                if (!present.count(k)) {
                    EXPECT_EQ(m.Find(k), -1) << how << ": position " << p << ", key " << k;
                }
            }
        }
        EXPECT_EQ(empty, m.Size() - m.Count()) << how;
        for (int32_t k : present) {
            const int p = m.Find(k);
            ASSERT_GE(p, 0) << how << ": key " << k;
            EXPECT_EQ(m.At(p).key, k) << how;
        }
    };

    CHashMapInt smallest(1);
    EXPECT_EQ(smallest.Size(), 2);
    EXPECT_EQ(smallest.Threshold(), 1);
    expectNoneFound(smallest, "made with one entry");
    CHashMapInt m(8);
    expectNoneFound(m, "new");
    for (int32_t k = 0; k < 4; ++k)
        put(m, k);
    expectNoneFound(m, "filled");
    m.EraseAt(m.Find(2));
    present.erase(2);
    expectNoneFound(m, "erased");
    for (int32_t k = 10; k < 40; ++k)
        put(m, k);
    expectNoneFound(m, "grown");
    int cursor = 0;
    for (int i = 0; i < 5; ++i) {
        int32_t key;
        m.NextTake(cursor, &key);
        present.erase(key);
    }
    expectNoneFound(m, "taken");
    m.Clear();
    present.clear();
    expectNoneFound(m, "cleared");
    put(m, 5);
    m.Init(16);
    present.clear();
    expectNoneFound(m, "made again");
}

class HashMapIntWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int32_t k = 0; k < 12; ++k)
            m.Insert(k * 7, reinterpret_cast<void*>(intptr_t(k)));
    }
    std::vector<int> OccupiedPositions() const
    {
        std::vector<int> out;
        for (int p = 0; p < m.Size(); ++p)
            if (m.At(p).hash)
                out.push_back(p);
        return out;
    }
    CHashMapInt m{8};
};

TEST_F(HashMapIntWalk, NextVisitsEveryEntryInPositionOrder)
{
    std::vector<int> visited;
    int cursor = 0;
    int32_t key = -1;
    while (CHashMapInt::Entry* e = m.Next(cursor, &key)) {
        EXPECT_EQ(key, e->key);
        visited.push_back(int(e - &m.At(0)));
    }
    EXPECT_EQ(visited, OccupiedPositions());
    EXPECT_EQ(m.Next(cursor), nullptr);
}

TEST_F(HashMapIntWalk, NextTakeDrainsTheMap)
{
    std::vector<int32_t> keys;
    int cursor = 0;
    int32_t key = 0;
    while (m.NextTake(cursor, &key))
        keys.push_back(key);
    EXPECT_EQ(keys.size(), 12u);
    EXPECT_EQ(m.Count(), 0);
    EXPECT_TRUE(OccupiedPositions().empty());
}

TEST_F(HashMapIntWalk, CountedWalkStopsAfterCountEntries)
{
    const std::vector<int> occupied = OccupiedPositions();
    HashMapCursor cursor;
    int seen = 0;
    while (CHashMapInt::Entry* e = m.NextCounted(cursor)) {
        EXPECT_EQ(int(e - &m.At(0)), occupied[seen]);
        ++seen;
    }
    EXPECT_EQ(seen, 12);
    EXPECT_EQ(cursor.seen, 12);
    // It never looked past the last occupied entry.
    EXPECT_EQ(cursor.position, occupied.back() + 1);
}

// FindOrInsert against Find, then Insert when absent, on a twin map: the same answers,
// make() called only for absent keys, and the same entry at every position after every
// step, through grows, displacements, erases and keys that share a 31-bit hash.
TEST(HashMapInt, FindOrInsertLaysOutEntriesAsFindThenInsert)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        const bool canonical = round % 2 == 1;
        CHashMapInt once(8, canonical), twice(8, canonical);
        // Few distinct homes in a small space, so that probe runs are long and displace.
        const uint32_t homes = 1u + rng() % 24;
        for (int op = 0; op < 400; ++op) {
            int32_t key = IntKeyWithHash(uint32_t(rng() % homes) << (rng() % 3)) + int32_t(rng() % 3);
            if (rng() % 5 == 0)
                key = int32_t(uint32_t(key) + 0x80000000u);
            const intptr_t value = intptr_t(op + 1);
            if (rng() % 4 == 0) {
                const int at = once.Find(key);
                ASSERT_EQ(at, twice.Find(key));
                once.EraseAt(at);
                twice.EraseAt(at);
                continue;
            }
            int made = 0;
            CHashMapInt::Entry* found = once.FindOrInsert(key, [&] {
                ++made;
                return reinterpret_cast<void*>(value);
            });
            const int at = twice.Find(key);
            if (at < 0)
                twice.Insert(key, reinterpret_cast<void*>(value));
            ASSERT_EQ(made, at < 0 ? 1 : 0) << "round " << round << " op " << op;
            ASSERT_EQ(found, at < 0 ? nullptr : &once.At(at));
            ASSERT_EQ(once.Size(), twice.Size());
            ASSERT_EQ(once.Count(), twice.Count());
            for (int p = 0; p < once.Size(); ++p) {
                ASSERT_EQ(once.At(p).hash, twice.At(p).hash) << "round " << round << " op " << op << " at " << p;
                if (!once.At(p).hash)
                    continue;
                ASSERT_EQ(once.At(p).key, twice.At(p).key);
                ASSERT_EQ(once.At(p).value, twice.At(p).value);
            }
        }
    }
}

// A canonical map's layout is its size's and keys' alone: maps reached by inserts in other
// orders, through grows, with other keys inserted and erased again, by Insert or by
// FindOrInsert, lay out entry for entry as one made at their size with the keys put in
// once. Keys crowd a few homes, and some share their 31-bit hash, so that the order kept
// among the entries of one home decides the layout.
TEST(HashMapInt, CanonicalLayoutDependsOnlyOnTheSizeAndTheKeys)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        const uint32_t homes = 1u + rng() % 6;
        std::vector<int32_t> keys;
        auto crowded = [&] {
            int32_t key = IntKeyWithHash(uint32_t(rng() % homes) * 8u + uint32_t(rng() % 2) * 32u + uint32_t(rng() % 4) * 128u);
            if (rng() % 3 == 0) key = int32_t(uint32_t(key) + 0x80000000u);
            return key;
        };
        while (keys.size() < 1 + rng() % 30) {
            const int32_t key = crowded();
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        }
        std::vector<int32_t> others;
        while (others.size() < rng() % 12) {
            const int32_t key = crowded();
            if (std::find(keys.begin(), keys.end(), key) == keys.end() &&
                std::find(others.begin(), others.end(), key) == others.end())
                others.push_back(key);
        }

        CHashMapInt grown(8, true);
        std::vector<int32_t> order = keys;
        order.insert(order.end(), others.begin(), others.end());
        std::shuffle(order.begin(), order.end(), rng);
        for (int32_t key : order) {
            if (rng() % 2) grown.Insert(key, reinterpret_cast<void*>(intptr_t(key)));
            else grown.FindOrInsert(key, [key] { return reinterpret_cast<void*>(intptr_t(key)); });
        }
        std::shuffle(others.begin(), others.end(), rng);
        for (int32_t key : others) grown.EraseAt(grown.Find(key));
        ExpectRobinHoodLayout(grown);

        CHashMapInt made(grown.Size(), true);
        std::sort(keys.begin(), keys.end());
        for (int32_t key : keys) made.Insert(key, reinterpret_cast<void*>(intptr_t(key)));
        ASSERT_EQ(made.Size(), grown.Size()) << "round " << round;
        ASSERT_EQ(made.Count(), grown.Count());
        for (int p = 0; p < made.Size(); ++p) {
            ASSERT_EQ(made.At(p).hash, grown.At(p).hash) << "round " << round << " at " << p;
            if (made.At(p).hash) {
                ASSERT_EQ(made.At(p).key, grown.At(p).key) << "round " << round << " at " << p;
            }
        }
    }
}

// Keys of one 31-bit hash keep the order of their keys, whichever came first.
TEST(HashMapInt, CanonicalEntriesOfOneHashGoInOrderOfKey)
{
    const int32_t low = 5, high = int32_t(5u + 0x80000000u);
    for (const bool lowFirst : {true, false}) {
        CHashMapInt m(8, true);
        m.Insert(lowFirst ? low : high, nullptr);
        m.Insert(lowFirst ? high : low, nullptr);
        const int home = int(HashMap_StoredHash(Hash_Int(low)) & 7u);
        EXPECT_EQ(m.At(home).key, high) << lowFirst;
        EXPECT_EQ(m.At((home + 1) & 7).key, low) << lowFirst;
    }
}

// ---- the pointer form ----

TEST(HashMapPtr, PointersThatDifferOnlyAboveBit32AreDifferentKeys)
{
    const void* low = reinterpret_cast<const void*>(uintptr_t(0x0000100012345600ull));
    const void* high = reinterpret_cast<const void*>(uintptr_t(0x0000200012345600ull));
    EXPECT_NE(HashMap_PointerHash(low), HashMap_PointerHash(high));
    CHashMapPtr m(16);
    m.Insert(low, nullptr);
    m.Insert(high, const_cast<void*>(high));
    EXPECT_EQ(m.Count(), 2);
    EXPECT_EQ(m.At(m.Find(high)).value, high);
    m.Remove(low);
    m.Remove(low);
    EXPECT_EQ(m.Count(), 1);
    EXPECT_EQ(m.Find(low), -1);
    EXPECT_GE(m.Find(high), 0);
}

// ---- the text form ----

// In a small table and in one large enough to pick home or next without a branch.
constexpr int kTextMapSizes[] = {128, int(kHashMapLargeSize)};

TEST(HashMapStr, SameTextFromTwoBuffersGetsTwoEntriesAndFindReturnsTheFirst)
{
    for (int size : kTextMapSizes) {
        char first[] = "x";
        char second[] = "x";
        CHashMapStr m(size);
        m.Insert(first, 1);
        m.Insert(second, 2);
        EXPECT_EQ(m.Count(), 2);
        const int p = m.Find("x");
        ASSERT_GE(p, 0);
        EXPECT_EQ(m.At(p).key, first) << size;
        EXPECT_EQ(m.At(p).value, 1) << size;
    }
}

TEST(HashMapStr, ThirtyOneBitCollisionFoolsOnlyTheHashComparedFind)
{
    const char* a = "name17451";
    const char* b = "name56742";
    ASSERT_EQ(HashMap_StoredHash(Hash_StringMurmur3(a)), HashMap_StoredHash(Hash_StringMurmur3(b)));
    for (int size : kTextMapSizes) {
        CHashMapStr m(size);
        m.Insert(a, 1);
        m.Insert(b, 2);
        EXPECT_EQ(m.Count(), 2);
        EXPECT_EQ(m.At(m.FindByHash(b)).value, 1) << size;
        EXPECT_EQ(m.At(m.Find(b)).value, 2) << size;
        EXPECT_EQ(m.At(m.Find(a)).value, 1) << size;
        EXPECT_EQ(m.Find("name0"), -1) << size;
    }
}

TEST(HashMapStr, EntryAtCountsOccupiedEntriesInPositionOrder)
{
    CHashMapStr m(16);
    const char* names[] = {"x", "y", "speed", "direction", "image_index"};
    for (intptr_t i = 0; i < 5; ++i)
        m.Insert(names[i], i);
    int last = -1;
    for (int n = 0; n < 5; ++n) {
        const char* key = nullptr;
        CHashMapStr::Entry* e = m.EntryAt(n, &key);
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(key, names[e->value]);
        EXPECT_GT(int(e - &m.At(0)), last);
        last = int(e - &m.At(0));
    }
    EXPECT_EQ(m.EntryAt(5), nullptr);
    EXPECT_EQ(m.EntryAt(-1), nullptr);
}

} // namespace
