// One frame of a room with 400 enemies and 500 player bullets (every bullet event: the
// first-step set-up, the wall check, the move, the hits with their hit memory, the
// culling and the draw), against the same frame with the enemies alone, in turns within
// one run (SameRun.h): the difference is what the bullets cost, and over 500 the cost of
// one. Target: the bullets within 2 ms a frame. They are ranged bullets that pierce, so
// that hits leave them in flight, and fly in every direction at 3 pixels a step (below 3
// they would fade out); every 8 frames, outside the timing, they are set back where they
// started. On the null device, so that the frame's drawing does not drown the difference.
#include "GameNames.h"
#include "bench/NullDevice.h"
#include "bench/SameRun.h"
#include "game/Game.h"
#include "game/bullets/BulletWorld.h"
#include "support/GameHarness.h"

#include "Files/Object/Instance.h"

#include <benchmark/benchmark.h>

namespace {

using namespace game;

constexpr int32_t kEnemies = 400, kBullets = 500, kResetFrames = 8, kRounds = 15;

// The test objects' room with ten columns of forty enemies 14 apart down from its top: the
// rows past twenty lie below its 160 x 284.
bool Populate(GameHarness& harness)
{
    const TestObjects& w = TestObjects::Get();
    if (!harness.Start() || !harness.Step(1)) return false;
    kit::g_Self = Instance_FindById(harness.Instances("objControlerN").at(0));
    BulletWorld::ArmGun();
    global.pBulSpeed = 3;
    global.pBulPierce = 1;
    for (int32_t n = 0; n < kEnemies; n++) {
        const Value enemy = instance_create(n % 10 * 16, n / 10 * 14, w.enemy);
        // Off the grid the enemies' Create snaps to, so that the rows stay 14 apart.
        of.y(enemy) = n / 10 * 14;
        of.ehp(enemy) = 1000000;
    }
    return true;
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

// Turns of eight frames, each after a frame that sets the bullets back where they started
// (or clears them).
void BM_BulletsAgainstEnemiesAlone(benchmark::State& state)
{
    NullDevice device;
    GameHarness harness({TestObjects::Get().path, Game_FillLink, {}});
    if (!Populate(harness)) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    const std::vector<Shot> shots = Shots();
    bool lost = false;
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_FastestPrepared(
            kRounds,
            [&](bool bullets) {
                if (bullets) Fire(shots);
                else WITH(bulletRanged) instance_destroy();
                harness.Step(1);
            },
            [&] {
                harness.Step(kResetFrames);
                lost = lost || instance_number(bulletRanged) < kBullets;
            },
            [&] { harness.Step(kResetFrames); });
        state.SetIterationTime(fastest.first * 1e-9 / kResetFrames);
    }
    if (lost) state.SkipWithError("bullets were lost");
    state.counters["bullets_frame_us"] = fastest.first * 1e-3 / kResetFrames;
    state.counters["enemies_frame_us"] = fastest.second * 1e-3 / kResetFrames;
    state.counters["bullets_ms"] = (fastest.first - fastest.second) * 1e-6 / kResetFrames;
    state.counters["ns_per_bullet"] = (fastest.first - fastest.second) / kResetFrames / kBullets;
}
BENCHMARK(BM_BulletsAgainstEnemiesAlone)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
