// __view_get, which the game reads its views through at hundreds of places (mostly the
// top edge, property 1), against the two builtins it stands for called directly, in turns
// within one run (SameRun.h) on the stand-in's start-up room. The script should cost no
// more than 1.5x.
#include "GameNames.h"
#include "bench/SameRun.h"
#include "game/Game.h"
#include "support/GameHarness.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRounds = 15, kCalls = 20000;

void BM_ViewGetScriptAgainstDirect(benchmark::State& state)
{
    GameHarness harness({QV_STANDIN_PATH, Game_FillLink, {}});
    if (!harness.Start() || !harness.Step(1)) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(
            kRounds,
            [] {
                for (int n = 0; n < kCalls; n++) benchmark::DoNotOptimize(game::__view_get(1, 0));
            },
            [] {
                for (int n = 0; n < kCalls; n++)
                    benchmark::DoNotOptimize(game::camera_get_view_y(game::view_get_camera(0)));
            });
        state.SetIterationTime(fastest.first * 1e-9 / kCalls);
    }
    SameRun_Count(state, fastest, "script_ns", "direct_ns", 1.0 / kCalls);
}
BENCHMARK(BM_ViewGetScriptAgainstDirect)->Iterations(1)->UseManualTime();

} // namespace
