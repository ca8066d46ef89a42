// The motion-planning grid's route search across a 256 x 256 grid with walls, against a
// plain breadth-first search with std::queue over the same cells and route.
#include "Files/Motion/Motion.h"
#include "Files/Path/Path.h"

#include <benchmark/benchmark.h>

#include <queue>
#include <vector>

namespace {
constexpr int32_t kSize = 256;
constexpr int32_t kCell = 4;

// Walls down every 16th column, open alternately at the bottom and the top: the route
// snakes through the whole grid and the search reaches nearly every cell.
bool Wall(int32_t column, int32_t row)
{
    if (column % 16 != 8) return false;
    const bool openBottom = (column / 16) % 2 == 0;
    return openBottom ? row < kSize - 2 : row > 1;
}

int32_t MakeGrid()
{
    Grid_FreeAll();
    const int32_t id = Grid_Create(0, 0, kSize, kSize, kCell, kCell);
    for (int32_t c = 0; c < kSize; c++)
        for (int32_t r = 0; r < kSize; r++)
            if (Wall(c, r)) Grid_ForbidCell(id, c, r);
    return id;
}

void BM_GridFindPath(benchmark::State& state)
{
    const int32_t id = MakeGrid();
    CPath path;
    for (auto _ : state) {
        bool found = Grid_FindPath(id, &path, 1, 1, kSize * kCell - 2, kSize * kCell - 2, false);
        benchmark::DoNotOptimize(found);
    }
    state.counters["route"] = path.GetNumber();
    Grid_FreeAll();
}
BENCHMARK(BM_GridFindPath)->Unit(benchmark::kMicrosecond);

// The same search written plainly: a distance per cell, a std::queue, and the route
// walked back from the goal.
void BM_PlainBreadthFirst(benchmark::State& state)
{
    std::vector<int32_t> walls(size_t(kSize) * kSize, 0);
    for (int32_t c = 0; c < kSize; c++)
        for (int32_t r = 0; r < kSize; r++)
            if (Wall(c, r)) walls[size_t(c) * kSize + size_t(r)] = -1;
    const int32_t start = 0, goal = kSize * kSize - 1;
    std::vector<std::pair<int32_t, int32_t>> route;
    for (auto _ : state) {
        std::vector<int32_t> distance = walls;
        std::queue<int32_t> queue;
        distance[size_t(start)] = 1;
        queue.push(start);
        while (!queue.empty()) {
            const int32_t at = queue.front();
            queue.pop();
            if (at == goal) break;
            const int32_t c = at / kSize, r = at % kSize;
            const int32_t next[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= kSize || n[1] >= kSize) continue;
                int32_t& d = distance[size_t(n[0]) * kSize + size_t(n[1])];
                if (d != 0) continue;
                d = distance[size_t(at)] + 1;
                queue.push(n[0] * kSize + n[1]);
            }
        }
        route.clear();
        for (int32_t at = goal; at != start;) {
            const int32_t c = at / kSize, r = at % kSize;
            route.push_back({c * kCell + kCell / 2, r * kCell + kCell / 2});
            const int32_t next[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= kSize || n[1] >= kSize) continue;
                const int32_t to = n[0] * kSize + n[1];
                if (distance[size_t(to)] == distance[size_t(at)] - 1) {
                    at = to;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(route.data());
    }
    state.counters["route"] = double(route.size() + 1);
}
BENCHMARK(BM_PlainBreadthFirst)->Unit(benchmark::kMicrosecond);
} // namespace
