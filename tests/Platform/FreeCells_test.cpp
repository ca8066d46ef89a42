// The free cells' stack against a model of a list given to and taken from at the front.
#include "Platform/FreeCells.h"

#include <cstdint>
#include <deque>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {
TEST(FreeCellsTest, TakesAndLooksAheadInTheOrderOfAListGivenToAtTheFront)
{
    // Cells are only addresses here: the stack never reads or writes one.
    CFreeCells free;
    std::deque<uintptr_t> model;
    std::vector<uintptr_t> held;
    std::mt19937 random(98);
    uintptr_t nextPage = 0x100000;
    auto check = [&](int step) {
        ASSERT_EQ(free.Count(), int32_t(model.size())) << "step " << step;
        for (int32_t k = 0; k < 6; k++) {
            uintptr_t expected = k < free.GivenCount() ? model[size_t(k)] : 0;
            ASSERT_EQ(reinterpret_cast<uintptr_t>(free.Ahead(k)), expected) << "step " << step << " ahead " << k;
        }
    };
    for (int step = 0; step < 4000; step++) {
        int op = int(random() % 6);
        if (model.empty() && op < 2) {
            // A new page, handed out from the first cell on, one way or the other.
            ptrdiff_t step16 = random() % 2 ? 16 : -16;
            int32_t count = int32_t(random() % 40) + 1;
            free.AddPage(reinterpret_cast<void*>(nextPage), count, step16);
            for (int32_t i = 0; i < count; i++) model.push_back(uintptr_t(ptrdiff_t(nextPage) + step16 * i));
            nextPage += 0x1000;
        } else if (op < 2) {
            void* cell = free.Take();
            ASSERT_EQ(reinterpret_cast<uintptr_t>(cell), model.front());
            held.push_back(model.front());
            model.pop_front();
        } else if (op == 2) {
            std::vector<void*> cells(size_t(random() % 70) + 1);
            int32_t taken = free.TakeRun(cells.data(), int32_t(cells.size()));
            ASSERT_EQ(size_t(taken), std::min(cells.size(), model.size()));
            // A stack, the first cell handed out on top.
            for (int32_t i = 0; i < taken; i++) {
                ASSERT_EQ(reinterpret_cast<uintptr_t>(cells[cells.size() - 1 - size_t(i)]), model.front());
                held.push_back(model.front());
                model.pop_front();
            }
        } else if (op == 3 && !held.empty()) {
            size_t at = random() % held.size();
            free.Give(reinterpret_cast<void*>(held[at]));
            model.push_front(held[at]);
            held.erase(held.begin() + ptrdiff_t(at));
        } else if (!held.empty()) {
            // Runs longer than the stack's first capacity too.
            std::shuffle(held.begin(), held.end(), random);
            size_t count = std::min(held.size(), size_t(random() % 3 ? 16 : random() % 400 + 1));
            std::vector<void*> cells;
            for (size_t i = held.size() - count; i < held.size(); i++) cells.push_back(reinterpret_cast<void*>(held[i]));
            free.GiveRun(cells.data(), int32_t(count));
            for (size_t i = count; i-- > 0;) model.push_front(reinterpret_cast<uintptr_t>(cells[i]));
            held.resize(held.size() - count);
        }
        check(step);
    }
    free.Clear();
    EXPECT_EQ(free.Count(), 0);
    EXPECT_EQ(free.Take(), nullptr);
    free.Release();
}
} // namespace
