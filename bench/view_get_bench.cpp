// __view_get, which the game reads its views through at hundreds of places (mostly the
// top edge, property 1), against the two builtins it stands for called directly, in the
// same run on the stand-in's start-up room. The script should cost no more than 1.5x.
#include "GameNames.h"
#include "game/Game.h"
#include "support/GameHarness.h"

#include <benchmark/benchmark.h>

namespace {

// One run of the stand-in for the whole benchmark process.
void StartStandIn()
{
    static GameHarness* harness = [] {
        auto* h = new GameHarness({QV_STANDIN_PATH, Game_FillLink, {}});
        if (!h->Start() || !h->Step(1)) std::abort();
        return h;
    }();
    (void)harness;
}

void BM_ViewGetScript(benchmark::State& state)
{
    StartStandIn();
    for (auto _ : state) benchmark::DoNotOptimize(game::__view_get(1, 0));
}
BENCHMARK(BM_ViewGetScript);

void BM_ViewGetDirect(benchmark::State& state)
{
    StartStandIn();
    for (auto _ : state) benchmark::DoNotOptimize(game::camera_get_view_y(game::view_get_camera(0)));
}
BENCHMARK(BM_ViewGetDirect);

} // namespace
