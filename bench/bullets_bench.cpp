// One frame of a room with 200 enemies and 500 player bullets (every bullet event: the
// first-step set-up, the wall check, the move, the hits with their hit memory, the
// culling and the draw), against the same frame with the enemies alone, in the same run:
// the difference is what the bullets cost, and over 500 the cost of one. Target: the
// bullets within 2 ms a frame. They are ranged bullets that pierce, so that hits leave
// them in flight, and fly in every direction at 3 pixels a step (below 3 they would fade
// out); every 8 frames, outside the timing, they are set back where they started. Run
// with QUORVANE_GPU=null, so that the frame's drawing does not drown the difference.
#include "GameNames.h"
#include "game/Game.h"
#include "game/bullets/BulletWorld.h"
#include "support/GameHarness.h"

#include "Files/Object/Instance.h"

#include <benchmark/benchmark.h>

namespace {

using namespace game;

constexpr int32_t kEnemies = 200, kBullets = 500, kResetFrames = 8;

GameHarness& World()
{
    static GameHarness* harness = [] {
        const TestObjects& w = TestObjects::Get();
        auto* h = new GameHarness({w.path, Game_FillLink, {}});
        if (!h->Start() || !h->Step(1)) std::abort();
        kit::g_Self = Instance_FindById(h->Instances("objControlerN").at(0));
        BulletWorld::ArmGun();
        global.pBulSpeed = 3;
        global.pBulPierce = 1;
        // Ten columns of twenty enemies over the 160 x 284 room.
        for (int32_t n = 0; n < kEnemies; n++) {
            const Value enemy = instance_create(n % 10 * 16, n / 10 * 14, w.enemy);
            // Off the grid the enemies' Create snaps to, so that the rows stay 14 apart.
            of.y(enemy) = n / 10 * 14;
            of.ehp(enemy) = 1000000;
        }
        return h;
    }();
    return *harness;
}

struct Shot {
    double x, y, dir;
};

std::vector<Shot> Shots()
{
    std::vector<Shot> shots;
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return double((seed >> 8) % range);
    };
    for (int32_t n = 0; n < kBullets; n++) shots.push_back({40 + next(80), 60 + next(160), next(360)});
    return shots;
}

void Fire(const std::vector<Shot>& shots)
{
    WITH(bulletRanged) instance_destroy();
    for (const Shot& s : shots) of.bDir(instance_create(s.x, s.y, bulletRanged)) = s.dir;
}

void RoomFrames(benchmark::State& state, bool bullets)
{
    GameHarness& harness = World();
    const std::vector<Shot> shots = Shots();
    int32_t frames = 0;
    for (auto _ : state) {
        if (frames++ % kResetFrames == 0) {
            state.PauseTiming();
            if (bullets) Fire(shots);
            else WITH(bulletRanged) instance_destroy();
            harness.Step(1);
            state.ResumeTiming();
        }
        harness.Step(1);
    }
    if (bullets && instance_number(bulletRanged) < kBullets) state.SkipWithError("bullets were lost");
}

void BM_BulletRoomFrame(benchmark::State& state) { RoomFrames(state, true); }
BENCHMARK(BM_BulletRoomFrame)->Unit(benchmark::kMicrosecond);

void BM_EnemyRoomFrame(benchmark::State& state) { RoomFrames(state, false); }
BENCHMARK(BM_EnemyRoomFrame)->Unit(benchmark::kMicrosecond);

} // namespace
