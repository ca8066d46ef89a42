// Memory manager: pool choice, pools and pages, reallocation, aligned and large blocks,
// totals, the failure callback, the out-of-memory handler and the event log.
#include "Platform/Bucket.h"
#include "Platform/MemoryManager.h"
#include "Platform/Pools.h"

#include "Host/Dialog/Dialog.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace memory_manager_test {
// Reads the four bytes that start `bytes` below p, in the host's byte order, so the tests can look
// at the header or marker in front of a block. The caller must know that memory is readable.
// memcpy keeps the read valid at any alignment.
uint32_t WordBelow(const void* p, int bytes)
{
    uint32_t word;
    std::memcpy(&word, static_cast<const uint8_t*>(p) - bytes, 4);
    return word;
}

// Stops at the first byte that differs. With n of 0 it gives true, so a caller that means to check
// something must pass a real length.
bool AllBytes(const void* p, uint32_t n, uint8_t value)
{
    auto* bytes = static_cast<const uint8_t*>(p);
    for (uint32_t i = 0; i < n; i++)
        if (bytes[i] != value) return false;
    return true;
}

// Binary mode keeps the bytes as they are, which the event log checks rely on for their counts. A
// file that cannot be opened gives the same empty string as an empty file.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Puts the running test's name in the file name, so tests of different names do not share a file.
// Call it only while a test runs: outside one, current_test_info() is null.
std::filesystem::path TempPath(const char* name)
{
    return std::filesystem::temp_directory_path() /
           (std::string("qv_memory_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + name);
}

// What RecordFailure saw last, and how often it ran. These are globals because the callback is a
// plain function pointer with nowhere to carry state.
std::string g_failureText;
int g_failureCode = 0;
int g_failureCalls = 0;
void RecordFailure(const char* text, int code)
{
    g_failureText = text;
    g_failureCode = code;
    g_failureCalls++;
}

// Installs RecordFailure before each test and takes it out afterwards, even when an ASSERT leaves
// the test early, so the process-wide callback does not stay behind for later tests.
class MemoryFailureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_failureText.clear();
        g_failureCalls = 0;
        Memory_SetFailureCallback(RecordFailure);
    }
    void TearDown() override { Memory_SetFailureCallback(nullptr); }
};

// Checks each size twice, once through the choice by size and once through the owner found from
// the block's address. Sizes sit on both sides of each cell limit: 64 fits the 64-byte cell, 65
// goes to 128. Note that 513 and 16383 become large blocks although a 16384-byte cell would hold
// them; of the sizes listed, only 16384 itself gets that cell.
TEST(MemoryPoolTest, RequestSizeChoosesFirstPoolLargeEnough)
{
    struct Case {
        uint32_t size;
        int cell; // 0: a large block
    } cases[] = {{1, 8},     {8, 8},       {9, 16},       {16, 16},    {17, 32},   {32, 32},
                 {33, 64},   {64, 64},     {65, 128},     {128, 128},  {129, 256}, {256, 256},
                 {257, 512}, {512, 512},   {513, 0},      {16383, 0},  {16384, 16384}, {16385, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        CBucketBase* chosen = Memory_SelectPool(c.size);
        EXPECT_EQ(chosen ? chosen->GetElementSize() : 0, c.cell);

        void* block = Memory_AllocPooled(c.size, true);
        ASSERT_NE(block, nullptr);
        CBucketBase* owner = Memory_FindPool(block);
        EXPECT_EQ(owner ? owner->GetElementSize() : 0, c.cell);
        // Managed here means a large block with a header of its own; a pool cell answers false.
        EXPECT_EQ(Memory_IsManagedBlock(block), c.cell == 0);
        EXPECT_TRUE(AllBytes(block, c.size, 0));
        if (c.cell) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % uintptr_t(c.cell), 0u) << "cells align to their size";
        }
        Memory_Free(block);
    }
}

// Cells of small pages (kept by 128 KB) and of large ones (by the megabyte) looked up in
// turn, twice over, so that the second round answers from the hints: each from its own pool.
TEST(MemoryPoolTest, PageHintsOfLargeAndSmallPagesAnswerForTheirOwnPools)
{
    // Sizes from different pools are taken in turn, so neighbouring entries in `blocks` belong to
    // different pools and each lookup moves to another pool than the one before.
    const uint32_t sizes[] = {8, 32, 128, 256, 512};
    std::vector<std::pair<void*, CBucketBase*>> blocks;
    for (int i = 0; i < 300; i++)
        for (uint32_t size : sizes) blocks.emplace_back(Memory_AllocPooled(size, false), Memory_SelectPool(size));
    for (int round = 0; round < 2; round++)
        for (const auto& [block, pool] : blocks) ASSERT_EQ(Memory_FindPool(block), pool) << round;
    for (const auto& block : blocks) Memory_Free(block.first);
}

TEST(MemoryPoolTest, ZeroBytesGivesNullAndCallsNothing)
{
    // Done by hand, since this test does not use the fixture. The callback must be in place for
    // the zero count to show that a request for no bytes is not treated as a failure.
    g_failureCalls = 0;
    Memory_SetFailureCallback(RecordFailure);
    EXPECT_EQ(Memory_Alloc(0, __FILE__, __LINE__, true), nullptr);
    EXPECT_EQ(Memory_AllocPooled(0, true), nullptr);
    EXPECT_EQ(Memory_AllocAligned(0, 64, __FILE__, __LINE__, true), nullptr);
    EXPECT_EQ(g_failureCalls, 0);
    Memory_SetFailureCallback(nullptr);
    Memory_Free(nullptr);
}

TEST(MemoryPoolTest, FreshPageHandsOutHighestCellFirstAndReusesFreedCell)
{
    // A pool of its own, kept static so its pages stay reachable.
    static CBucket<64, 4096, 0> pool;
    // 63 cells of 64 bytes take 4032 bytes; the other 64 bytes of the 4096-byte page are not
    // handed out.
    ASSERT_EQ(pool.CellsPerPage(), 63);
    void* first = pool.Alloc(false);
    void* second = pool.Alloc(false);
    // The first cell lies 64 bytes above the second, so a fresh page is used from its top
    // downwards.
    EXPECT_EQ(static_cast<uint8_t*>(first) - static_cast<uint8_t*>(second), 64);
    // A new page's cell holds the fill, all of it.
    EXPECT_TRUE(AllBytes(first, 64, 0x78));
    EXPECT_EQ(pool.UsedCount(), 2);
    EXPECT_EQ(pool.FreeCount(), 61);

    EXPECT_TRUE(pool.Free(first));
    // The freed cell went to the front of the list, ahead of the 61 never used. Asking for zeroes
    // must then clear all 64 bytes, whatever the cell held before.
    EXPECT_EQ(pool.Alloc(true), first);
    EXPECT_TRUE(AllBytes(first, 64, 0));

    int local = 0;
    EXPECT_FALSE(pool.Free(&local)) << "an unregistered pool refuses a cell outside its pages";
    EXPECT_EQ(pool.UsedCount(), 2);
    pool.CheckFreeList();

    // Emptying the page adds a second one.
    std::vector<void*> cells;
    // 61 cells are free, so the first 61 calls empty the page and the 62nd brings a new one: 63
    // cells less the one just taken leaves 62.
    for (int i = 0; i < 62; i++) cells.push_back(pool.Alloc(false));
    EXPECT_EQ(pool.FreeCount(), 62);
    for (void* cell : cells) pool.Free(cell);
    pool.Free(first);
    pool.Free(second);
    EXPECT_EQ(pool.UsedCount(), 0);
    pool.CheckFreeList();
}

// TakeListed takes only from the free list and gives null when it is empty, where Alloc would add
// a page. Otherwise both must hand out the same cells in the same order.
TEST(MemoryPoolTest, TakeListedHandsOutWhatAllocWouldUntilAPageIsDue)
{
    static CBucket<64, 4096, 0> pool;
    EXPECT_EQ(pool.TakeListed(), nullptr) << "no page yet";
    auto* first = static_cast<uint8_t*>(pool.Alloc(false));
    void* freed = pool.Alloc(false);
    pool.Free(freed);
    EXPECT_EQ(pool.TakeListed(), freed);
    // `freed` was the second cell, at first - 64, so the next one never used is at first - 128.
    // With three of 63 cells out, 60 remain.
    EXPECT_EQ(pool.TakeListed(), first - 128);
    EXPECT_EQ(pool.UsedCount(), 3);
    EXPECT_EQ(pool.FreeCount(), 60);
    std::vector<void*> cells = {first, freed, first - 128};
    while (void* cell = pool.TakeListed()) cells.push_back(cell);
    // Three cells held before the loop and 60 taken by it: the whole page, and no call added
    // another.
    EXPECT_EQ(cells.size(), 63u);
    EXPECT_EQ(pool.FreeCount(), 0);
    cells.push_back(pool.Alloc(false)); // the page that was due
    EXPECT_EQ(pool.FreeCount(), 62);
    for (void* cell : cells) pool.Free(cell);
    pool.CheckFreeList();
}

TEST(MemoryPoolTest, BatchesComeOutInTheOrderOfTheListEachCellOnce)
{
    // A model of the free list, front first, against every way cells come and go: batches
    // of the thread caches' size and of others (longer than the pool remembers too), single
    // takes and frees, and new pages, each handed out highest cell first.
    static CBucket<64, 4096, 0> pool;
    std::deque<void*> model;
    std::vector<void*> held;
    // A fixed seed, so that the generator gives the same numbers in each run and a failing step
    // can be reached again.
    std::mt19937 random(98);
    // Takes the cell the pool should hand out next off the model. Null means the list has run dry
    // and a page must be added, whose address the model cannot foresee.
    auto next = [&]() {
        if (model.empty()) return static_cast<void*>(nullptr);
        void* cell = model.front();
        model.pop_front();
        return cell;
    };
    // Checks one cell against the model and marks it as held. Where null was expected, the cell is
    // taken as the top of a new page: it must not be held already, and the 62 cells below it join
    // the model in falling address order, as the pool will hand them out.
    auto expectTaken = [&](void* cell, void* expected) {
        if (!expected) {
            // A new page: this cell, then the rest of the page below it.
            EXPECT_EQ(std::count(held.begin(), held.end(), cell), 0);
            for (int i = 1; i < pool.CellsPerPage(); i++) model.push_back(static_cast<uint8_t*>(cell) - 64 * i);
        } else {
            EXPECT_EQ(cell, expected);
        }
        held.push_back(cell);
    };
    for (int step = 0; step < 3000; step++) {
        int op = int(random() % 8);
        if (op < 3) {
            // Half the batches are 16 cells, the rest 1 to 70. Anything over 63 is more than a
            // page holds, so one call may have to cross from the old list into new pages.
            int count = random() % 2 ? 16 : int(random() % 70) + 1;
            std::vector<void*> cells(static_cast<size_t>(count));
            std::vector<void*> expected;
            // The model is emptied before the call, as far as it goes. With three cells listed and
            // a batch of five, `expected` becomes three cells and two nulls.
            for (int i = 0; i < count; i++) expected.push_back(next());
            // A page is added only once the list runs dry: a null expected means new cells.
            pool.TakeCells(cells.data(), count);
            // A stack, the first cell handed out on top.
            for (int i = 0; i < count; i++) {
                void* want = expected[size_t(i)];
                // Asks the model again, because an earlier cell of this batch may have added a
                // page to it. In the batch of five, the fourth cell still finds null and is the
                // new page's top; the fifth then gets the cell 64 bytes below it.
                if (!want) want = next();
                // TakeCells fills the array from the back: in a batch of 16, cells[15] is the
                // first handed out and cells[0] the last.
                expectTaken(cells[size_t(count - 1 - i)], want);
            }
        } else if (op < 6 && !held.empty()) {
            // Shuffled so that cells of different pages go back mixed, in an order unlike the one
            // they came out in.
            std::shuffle(held.begin(), held.end(), random);
            size_t count = std::min(held.size(), size_t(random() % 3 ? 16 : random() % 80 + 1));
            std::vector<void*> cells(held.end() - ptrdiff_t(count), held.end());
            held.resize(held.size() - count);
            pool.GiveCells(cells.data(), int(count));
            // GiveCells puts the batch in front of the list with cells[0] first, so cells[0] is
            // the next cell to come out. This is the opposite end from TakeCells, where the last
            // element comes first.
            model.insert(model.begin(), cells.begin(), cells.end());
        } else if (op == 6) {
            void* want = next();
            // TakeListed is tried only when the model has a cell. On an empty list it would give
            // null, and only Alloc can add the page that expectTaken then works from.
            expectTaken(want && random() % 2 ? pool.TakeListed() : pool.Alloc(false), want);
        } else if (!held.empty()) {
            void* cell = held[random() % held.size()];
            held.erase(std::find(held.begin(), held.end(), cell));
            EXPECT_TRUE(pool.Free(cell));
            model.push_front(cell);
        }
        // Compared after each step, so a lost or doubled cell is reported at the step that caused
        // it. These counts also confirm that the model added as many pages as the pool did.
        ASSERT_EQ(pool.UsedCount(), int(held.size())) << "step " << step;
        ASSERT_EQ(pool.FreeCount(), int(model.size())) << "step " << step;
    }
    pool.CheckFreeList();
    // Asks for exactly as many cells as are listed, so no page is added. Read backwards, the batch
    // must equal the model from front to back, which checks the order of the whole remaining list.
    std::vector<void*> rest(model.size());
    pool.TakeCells(rest.data(), int(rest.size()));
    EXPECT_TRUE(std::equal(rest.rbegin(), rest.rend(), model.begin()));
    held.insert(held.end(), rest.begin(), rest.end());
    pool.GiveCells(held.data(), int(held.size()));
    EXPECT_EQ(pool.UsedCount(), 0);
}

TEST(MemoryPoolDeathTest, CorruptFreeListStopsTheProgram)
{
    static CBucket<32, 4096, 1> pool;
    // The statement runs in a child process, so the bad cell never enters this process's copy of
    // the pool. The empty pattern accepts any error output: only the death counts.
    EXPECT_DEATH(
        {
            static char outside[64];
            pool.Alloc(false);
            pool.Free(outside + 32); // a registered pool takes any cell on trust
            pool.CheckFreeList();
        },
        "");
}

TEST(MemoryPoolTest, PageTableFindsEveryPageAfterGrowing)
{
    // The 16384-byte pool holds 15 cells a page: 300 cells take 20 pages, past the
    // table's first 16 pairs.
    std::vector<void*> blocks;
    for (int i = 0; i < 300; i++) blocks.push_back(Memory_AllocPooled(16384, false));
    for (void* block : blocks) {
        CBucketBase* owner = Memory_FindPool(block);
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(owner->GetElementSize(), 16384);
        // The last byte of the cell must lead to the same pool, so an address inside a cell can be
        // looked up as well as its start.
        EXPECT_EQ(Memory_FindPool(static_cast<uint8_t*>(block) + 16383), owner);
    }
    for (void* block : blocks) Memory_Free(block);
}

// Each case fills a block with a pattern, grows or shrinks it, then checks address, owner, old
// bytes and new bytes. The last case goes from a large block back to a pool: 600 is over 512,
// while 16384 has a cell of its own.
TEST(MemoryPoolTest, ReallocKeepsBytesZeroesGrowthAndNeverShrinks)
{
    struct Case {
        uint32_t from, to;
        bool samePointer;
        int cellAfter; // 0: a large block
    } cases[] = {
        {20, 32, true, 32},      // within the cell
        {20, 33, false, 64},     // to the next pool
        {20, 8, true, 32},       // never shrinks
        {100, 1000, false, 0},   // pool cell to large block
        {1000, 5000, false, 0},  // large to larger
        {5000, 1000, true, 0},   // large never shrinks
        {600, 16384, false, 16384},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        auto* block = static_cast<uint8_t*>(Memory_AllocPooled(c.from, true));
        // Multiplying by 7 gives 256 different values before the pattern repeats, so bytes copied
        // to the wrong offset show up.
        for (uint32_t i = 0; i < c.from; i++) block[i] = uint8_t(i * 7 + 1);
        auto* grown = static_cast<uint8_t*>(Memory_ReallocPooled(block, c.to));
        ASSERT_NE(grown, nullptr);
        EXPECT_EQ(grown == block, c.samePointer);
        CBucketBase* owner = Memory_FindPool(grown);
        EXPECT_EQ(owner ? owner->GetElementSize() : 0, c.cellAfter);
        uint32_t kept = std::min(c.from, c.to);
        for (uint32_t i = 0; i < kept; i++) ASSERT_EQ(grown[i], uint8_t(i * 7 + 1)) << i;
        // Growth must read as zero even when the block stays put: for 20 to 32, bytes 20 to 31 of
        // the same cell are checked.
        if (c.to > c.from) {
            EXPECT_TRUE(AllBytes(grown + c.from, c.to - c.from, 0));
        }
        Memory_Free(grown);
    }
}

TEST(MemoryPoolTest, ReallocOfNullIsAZeroedAllocation)
{
    auto* block = static_cast<uint8_t*>(Memory_Realloc(nullptr, 300, __FILE__, __LINE__));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(AllBytes(block, 300, 0));
    void* moved = block;
    // The new address is written back through the pointer passed in, so `block` must not be used
    // after this call. All 3000 bytes are zero because the first 300 already were and the growth
    // is cleared.
    Memory_ReallocInPlace(&moved, 3000, __FILE__, __LINE__);
    EXPECT_NE(moved, nullptr);
    EXPECT_TRUE(AllBytes(moved, 3000, 0));
    Memory_Free(moved);
}

// The pointer is 32 bytes into the array, so the words a header would occupy lie inside `storage`
// and can be read. The refusal is a null result and a printed line, not a stop.
TEST(MemoryPoolTest, ReallocOfForeignBlockIsRefused)
{
    // Zero words below the pointer: no header, no aligned marker.
    alignas(16) uint8_t storage[64] = {};
    testing::internal::CaptureStdout();
    EXPECT_EQ(Memory_Realloc(storage + 32, 100, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Why are we reallocing a block that we didn't alloc?!\n");
    EXPECT_FALSE(Memory_IsManagedBlock(storage + 32));
    EXPECT_FALSE(Memory_IsManagedBlock(nullptr));
}

// Totals are compared with a starting value, since other large blocks may be alive. A large block
// adds the 1000 bytes asked for, without its header.
TEST(MemoryPoolTest, LargeBlockHeaderAndTotals)
{
    int64_t before = Memory_GetTotal();
    void* cell = Memory_AllocPooled(100, false);
    EXPECT_EQ(Memory_GetTotal(), before) << "pool cells are not counted";

    auto* large = static_cast<uint8_t*>(Memory_Alloc(1000, __FILE__, __LINE__, false));
    EXPECT_EQ(Memory_GetTotal(), before + 1000);
    EXPECT_EQ(WordBelow(large, 32), 0u);
    // The size asked for sits 28 bytes below the block, followed by the two marker words at 24 and
    // 20.
    EXPECT_EQ(WordBelow(large, 28), 1000u);
    EXPECT_EQ(WordBelow(large, 24), 0xdeadc0deu);
    EXPECT_EQ(WordBelow(large, 20), 0xbaadb00bu);
    EXPECT_TRUE(Memory_IsManagedBlock(large));

    Memory_Free(large);
    Memory_Free(cell);
    EXPECT_EQ(Memory_GetTotal(), before);
}

// An aligned block comes from a larger inner block with alignment - 1 bytes to spare, so its start
// can be moved up to the boundary. For 100 bytes at 16 the total grows by 115; that would fit a
// 128-byte cell, yet it is counted, so the inner block is a large one.
TEST(MemoryPoolTest, AlignedBlocksCarryMarkerAndFreeTheirInnerBlock)
{
    for (uint32_t alignment : {16u, 32u, 128u, 4096u}) {
        SCOPED_TRACE(alignment);
        int64_t before = Memory_GetTotal();
        auto* block = static_cast<uint8_t*>(Memory_AllocAligned(100, alignment, __FILE__, __LINE__, true));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u);
        EXPECT_TRUE(AllBytes(block, 100, 0));
        EXPECT_EQ(Memory_GetTotal(), before + 100 + alignment - 1);
        EXPECT_TRUE(Memory_IsManagedBlock(block));
        // When the inner block already lies on the boundary, its own header mark is found at 24
        // and nothing was moved, so there is no distance to check.
        if (WordBelow(block, 24) != 0xdeadc0deu) {
            // Moved: marker, then the distance with the top bit set, directly below.
            EXPECT_EQ(WordBelow(block, 8), 0x1234abcdu);
            // The low 31 bits are how far the block was moved, which must stay below the
            // alignment: at most 4095 for 4096. Free needs this to get back to the inner block,
            // and the total afterwards shows that it did.
            uint32_t distance = WordBelow(block, 4);
            EXPECT_TRUE(distance & 0x80000000u);
            EXPECT_LT(distance & 0x7FFFFFFFu, alignment);
        }
        Memory_Free(block);
        EXPECT_EQ(Memory_GetTotal(), before);
    }
    EXPECT_EQ(Memory_AllocAligned(100, 48, __FILE__, __LINE__, true), nullptr) << "not a power of two";
}

// Only the 64 bytes are compared. The test asks nothing about the alignment of the grown block, so
// callers cannot take from it that 256 is kept.
TEST(MemoryPoolTest, ReallocOfAlignedBlockKeepsItsUsableBytes)
{
    auto* block = static_cast<uint8_t*>(Memory_AllocAligned(64, 256, __FILE__, __LINE__, false));
    for (int i = 0; i < 64; i++) block[i] = uint8_t(i + 1);
    auto* grown = static_cast<uint8_t*>(Memory_Realloc(block, 5000, __FILE__, __LINE__));
    ASSERT_NE(grown, nullptr);
    for (int i = 0; i < 64; i++) ASSERT_EQ(grown[i], uint8_t(i + 1));
    Memory_Free(grown);
}

// Sizes near the top of 32 bits leave no room for the header: 0xFFFFFFFF plus 32 would wrap round
// to 31. Such a request must give null and call the callback once, with the size in the text and
// code 1.
TEST_F(MemoryFailureTest, RequestTooLargeForTheHeaderCallsTheCallback)
{
    for (uint32_t size : {0xFFFFFFDFu, 0xFFFFFFFFu}) {
        g_failureCalls = 0;
        EXPECT_EQ(Memory_Alloc(size, __FILE__, __LINE__, false), nullptr);
        EXPECT_EQ(g_failureCalls, 1);
        EXPECT_EQ(g_failureText, "Memory allocation failed: Attempting to allocate " + std::to_string(size) + " bytes\n");
        EXPECT_EQ(g_failureCode, 1);
    }
    g_failureCalls = 0;
    // 0xFFFFFF00 plus the 4095 spare bytes would wrap to 3839, a size that could be met, so the
    // sum must be caught before anything is allocated.
    EXPECT_EQ(Memory_AllocAligned(0xFFFFFF00u, 4096, __FILE__, __LINE__, false), nullptr);
    EXPECT_EQ(g_failureCalls, 0) << "aligned requests do not call the callback";
}

TEST(MemoryOutOfMemoryTest, ReportShowsBoxUnlessHeadlessAndPrintsSize)
{
    Host::Dialog_ResetScripted();
    // With scripted dialogs on, the report is counted and its text kept instead of a real box
    // waiting for someone to close it. This has to come before the first report.
    Host::Dialog_UseScripted({});
    setenv("QUORVANE_HEADLESS", "0", 1);
    testing::internal::CaptureStdout();
    Memory_ReportOutOfMemory(123456);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Out of Memory allocating 123456 bytes\n");
    EXPECT_EQ(Host::Dialog_ScriptedCount(), 1);
    EXPECT_STREQ(Host::Dialog_LastText(), "Out of Memory!");
    EXPECT_STREQ(Host::Dialog_LastTitle(), "Fatal Memory Error");

    // Changing the variable between two reports works because the setting is looked up again for
    // the second one. The line is printed either way; only the box depends on it.
    setenv("QUORVANE_HEADLESS", "1", 1);
    testing::internal::CaptureStdout();
    Memory_ReportOutOfMemory(7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Out of Memory allocating 7 bytes\n");
    EXPECT_EQ(Host::Dialog_ScriptedCount(), 1) << "no box when headless";
    Host::Dialog_ResetScripted();
}

// Each exit happens in a child process whose stdout is sent to a file, which this process reads
// afterwards. The handler's -1 arrives as 255, since an exit status keeps only the low eight bits.
// The text must be flushed before the exit, or the file would lack it.
TEST(MemoryOutOfMemoryDeathTest, HandlerPrintsAndExitsWithMinusOne)
{
    std::filesystem::path out = TempPath(".out");
    std::filesystem::remove(out);
    EXPECT_EXIT(
        {
            std::freopen(out.c_str(), "w", stdout);
            Memory_OutOfMemory(4096);
        },
        testing::ExitedWithCode(255), "");
    EXPECT_EQ(ReadFile(out), "Out of Memory allocating 4096 bytes\n");
    std::filesystem::remove(out);

    // The allocation operators say the size they were asked for.
    EXPECT_EXIT(
        {
            std::freopen(out.c_str(), "w", stdout);
            Memory_NewOrExit(size_t(PTRDIFF_MAX) + 1);
        },
        testing::ExitedWithCode(255), "");
    EXPECT_EQ(ReadFile(out), "Out of Memory allocating 9223372036854775808 bytes\n");
    std::filesystem::remove(out);
    void* block = Memory_NewOrExit(0);
    ASSERT_NE(block, nullptr) << "a block even for no bytes";
    std::free(block);

    // The standard operators left call the same handler.
    ASSERT_NE(std::get_new_handler(), nullptr);
    // A standard new handler takes no arguments, so it cannot be told the size; only the exit code
    // is checked here.
    EXPECT_EXIT(std::get_new_handler()(), testing::ExitedWithCode(255), "");
}

// However the memory runs out, the manager leaves through the exit installed at start.
struct ExitTaken {
    int32_t code;
};
TEST(MemoryOutOfMemoryTest, ExhaustionLeavesThroughTheInstalledExit)
{
    // The setter returns the exit that was installed before. It is kept and put back at the end,
    // or later tests would meet one that throws.
    const MemoryExit installed = Memory_SetOutOfMemoryExit([](int32_t code) { throw ExitTaken{code}; });
    struct Case {
        const char* what;
        void (*exhaust)();
        const char* line;
    } cases[] = {
        {"an allocation operator", [] { Memory_NewOrExit(size_t(PTRDIFF_MAX) + 1); },
         "Out of Memory allocating 9223372036854775808 bytes\n"},
        {"the standard operators' handler", [] { std::get_new_handler()(); }, "Out of Memory allocating 0 bytes\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStdout();
        try {
            c.exhaust();
            // Reached only if the call comes back, which it must not do: its caller has no memory
            // to go on with.
            ADD_FAILURE() << "the exhaustion returned";
        } catch (const ExitTaken& taken) {
            // Here the code is seen as passed, -1, and not yet cut to 255 as in an exit status.
            EXPECT_EQ(taken.code, -1);
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    }
    Memory_SetOutOfMemoryExit(installed);
}

// With no exit installed, or one that returns, the manager ends the process itself.
TEST(MemoryOutOfMemoryDeathTest, WithoutAnExitThatEndsTheRunTheManagerEndsIt)
{
    // The exit is replaced inside the child process, so this process keeps its own. The pattern is
    // matched against stderr, so the message must appear there and not only on stdout.
    for (MemoryExit exit : {MemoryExit(nullptr), MemoryExit([](int32_t) {})}) {
        EXPECT_EXIT(
            {
                Memory_SetOutOfMemoryExit(exit);
                Memory_OutOfMemory(64);
            },
            testing::ExitedWithCode(255), "Out of Memory allocating 64 bytes");
    }
}

TEST(MemoryManagerTest, PrintTotalFormat)
{
    // Keeps the total at 70000 or more. If this is the only large block, the line shows
    // 70000(0x00011170), with the hexadecimal part filled up to eight digits.
    void* block = Memory_Alloc(70000, __FILE__, __LINE__, false);
    long total = long(Memory_GetTotal());
    char expected[128];
    std::snprintf(expected, sizeof expected, "Total memory used = %ld(0x%08lx) bytes\n", total, (unsigned long)total);
    testing::internal::CaptureStdout();
    Memory_PrintTotal();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
    Memory_Free(block);
}

// The reference count lock is taken first and allocation happens under it; neither call may block.
// Two locks need two unlocks.
TEST(MemoryManagerTest, ManagerLockMayBeTakenUnderTheRefCountLock)
{
    Memory_LockRefCounts();
    Memory_LockRefCounts(); // re-entrant
    void* block = Memory_AllocPooled(40, false);
    Memory_Free(block);
    Memory_UnlockRefCounts();
    Memory_UnlockRefCounts();
}

// Each thread fills its blocks with its own number, so a block given to two threads at once shows
// a foreign byte when it is checked. Sizes run from 1 to 700, which brings in both pool cells and,
// above 512, large blocks.
TEST(MemoryManagerTest, ThreadsAllocateAndFreeConcurrently)
{
    auto work = [](int seed) {
        std::vector<std::pair<uint8_t*, uint32_t>> held;
        uint32_t state = uint32_t(seed) * 2654435761u + 1;
        for (int i = 0; i < 4000; i++) {
            state = state * 1103515245u + 12345u;
            uint32_t size = 1 + (state >> 8) % 700;
            auto* block = static_cast<uint8_t*>(Memory_AllocPooled(size, false));
            std::memset(block, seed, size);
            held.push_back({block, size});
            if (held.size() > 50) {
                // Copies the entry instead of referring to it, because the values are still needed
                // for the search while the vector is being changed.
                auto [old, oldSize] = held[(state >> 4) % held.size()];
                EXPECT_TRUE(AllBytes(old, oldSize, uint8_t(seed)));
                Memory_Free(old);
                held.erase(std::find(held.begin(), held.end(), std::make_pair(old, oldSize)));
            }
        }
        for (auto [block, size] : held) Memory_Free(block);
    };
    std::vector<std::thread> threads;
    for (int t = 1; t <= 4; t++) threads.emplace_back(work, t);
    for (auto& thread : threads) thread.join();
}

// The last cell freed is the first reused, through Memory_Free as well as in a pool used directly.
// Both requests of 48 go to the 64-byte pool.
TEST(MemoryPoolTest, AFreedCellIsTheNextOneHandedOut)
{
    void* first = Memory_AllocPooled(48, false);
    Memory_Free(first);
    EXPECT_EQ(Memory_AllocPooled(48, false), first);
    Memory_Free(first);
}

// The last template argument is 1 here, and Memory_FindPool finds the pool from a cell's address.
// Memory_Free therefore returns the cell to this pool, not to the shared one of the same cell
// size, and the count drops at once.
TEST(MemoryPoolTest, CellsOfAPoolOfItsOwnGoBackToIt)
{
    static CBucket<64, 4096, 1> pool;
    void* cell = pool.Alloc(false);
    EXPECT_EQ(Memory_FindPool(cell), &pool);
    EXPECT_FALSE(Memory_IsManagedBlock(cell));
    Memory_Free(cell);
    EXPECT_EQ(pool.UsedCount(), 0);
    EXPECT_EQ(pool.Alloc(false), cell);
}

TEST(MemoryPoolThreadsTest, CellsCrossThreadsAndComeBackWhenAThreadEnds)
{
    CBucketBase* pool = Memory_SelectPool(200);
    // Other tests may hold cells of this shared pool, so only the difference counts. It is read
    // after each join, because a running thread may keep spare cells that the pool still counts as
    // used.
    const int usedBefore = pool->UsedCount();
    std::vector<void*> cells(500);
    std::thread maker([&] {
        for (void*& cell : cells) cell = Memory_AllocPooled(200, false);
    });
    maker.join();
    EXPECT_EQ(pool->UsedCount(), usedBefore + 500) << "the maker's spare cells went back when it ended";

    std::thread freer([&] {
        for (void* cell : cells) Memory_Free(cell);
    });
    freer.join();
    EXPECT_EQ(pool->UsedCount(), usedBefore);
    pool->CheckFreeList();
}

// A thread's cache, from empty, through many refills and the hand-backs of a full cache:
// no cell is handed out twice at once, and all go back when the thread ends.
TEST(MemoryPoolThreadsTest, CellsThroughRefillsAndHandBacksComeOutEachOnce)
{
    for (uint32_t size : {16u, 256u}) {
        CBucketBase* pool = Memory_SelectPool(size);
        const int usedBefore = pool->UsedCount();
        std::thread worker([size] {
            // The first set is freed before the second is taken, so the same cell may rightly be
            // in both. Only a repeat within one set is an error; after sorting, repeats are
            // neighbours.
            std::vector<void*> first(1000), second(1000);
            for (void*& cell : first) cell = Memory_AllocPooled(size, false);
            for (void* cell : first) Memory_Free(cell);
            for (void*& cell : second) cell = Memory_AllocPooled(size, false);
            for (void* cell : second) Memory_Free(cell);
            for (std::vector<void*>* cells : {&first, &second}) {
                std::sort(cells->begin(), cells->end());
                EXPECT_EQ(std::adjacent_find(cells->begin(), cells->end()), cells->end()) << size;
            }
        });
        worker.join();
        EXPECT_EQ(pool->UsedCount(), usedBefore) << size;
        pool->CheckFreeList();
    }
}

TEST(MemoryPoolThreadsTest, PageLookupsStayRightWhileAnotherThreadAddsPages)
{
    struct Known {
        void* cell;
        int size;
    };
    std::vector<Known> known;
    for (uint32_t size : {8u, 16u, 32u, 64u, 128u, 256u, 512u, 16384u})
        known.push_back({Memory_AllocPooled(size, false), int(size)});
    int local = 0;

    // More 16384-byte cells than the pool has free: it adds pages, and the table grows.
    const int count = Memory_SelectPool(16384)->FreeCount() + 40 * 15;
    std::atomic<bool> done{false};
    std::thread grower([&] {
        std::vector<void*> held;
        for (int i = 0; i < count; i++) held.push_back(Memory_AllocPooled(16384, false));
        for (void* cell : held) Memory_Free(cell);
        done = true;
    });
    int lookups = 0;
    // Makes at least one round of lookups, even if the other thread is done before this loop
    // begins.
    while (!done || lookups == 0) {
        for (const Known& k : known) {
            uintptr_t first = 0, last = 0;
            CBucketBase* pool = PageTable_Find(k.cell, &first, &last);
            ASSERT_NE(pool, nullptr);
            ASSERT_EQ(pool->GetElementSize(), k.size);
            // The range given back leaves out `first` and includes `last`, so a cell lies above
            // the one and at or below the other.
            ASSERT_TRUE(first < reinterpret_cast<uintptr_t>(k.cell) && reinterpret_cast<uintptr_t>(k.cell) <= last);
        }
        ASSERT_EQ(PageTable_Find(&local, nullptr, nullptr), nullptr);
        lookups++;
    }
    grower.join();
    for (const Known& k : known) Memory_Free(k.cell);
}

TEST(MemoryEventLogTest, RecordsAreWrittenOnlyWhenALogIsOpen)
{
    std::filesystem::path path = TempPath(".log");
    std::filesystem::remove(path);
    Debug_WriteEventLog("ignored %d", 1);
    EXPECT_FALSE(std::filesystem::exists(path));

    {
        EventLogFile log(path.c_str(), 0);
        g_EventLog = &log;
        Debug_WriteEventLog("SwitchRoom to %s", "rmTest");
        // Cleared before `log` goes out of scope, so the global never points at a destroyed
        // object.
        g_EventLog = nullptr;
    }
    // A record is the mark, the text length in four bytes, low byte first, and the text without a
    // terminator: 0x14 is 20, the length of "SwitchRoom to rmTest". The explicit 4 keeps the zero
    // bytes in the string.
    std::string expected = std::string("EVNT") + std::string("\x14\0\0\0", 4) + "SwitchRoom to rmTest";
    EXPECT_EQ(ReadFile(path), expected);

    // Buffered: nothing reaches the file until the buffer fills or the log closes.
    std::filesystem::remove(path);
    {
        EventLogFile log(path.c_str(), 64);
        g_EventLog = &log;
        Debug_WriteEventLog("a");
        EXPECT_FALSE(std::filesystem::exists(path));
        Debug_WriteEventLog("%s", std::string(200, 'x').c_str()); // larger than the buffer
        // The small record takes 8 + 1 bytes and waits in the buffer. The next takes 208, more
        // than the buffer's 64, so both are in the file while the log is still open.
        EXPECT_EQ(ReadFile(path).size(), 9u + 8u + 200u);
        g_EventLog = nullptr;
    }
    // Closing must add nothing, since all 217 bytes were written already.
    EXPECT_EQ(ReadFile(path).size(), 9u + 208u);
    std::filesystem::remove(path);
}

}  // namespace memory_manager_test
