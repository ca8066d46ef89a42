// A frame of a room with 20 gas bodies of 9 puffs (gas chasers: a core of discs under the
// sprite, 20 filled circles each while every puff lives), against the same frame with 20
// sprite enemies in their place (red balls, homing floaters drawn by their sprite and
// shade), turn about in the same run (SameRun.h): the step and the draw per frame of each,
// in processor time of the thread that runs them, and the circles a gas frame draws.
// Target: the gas frame within 2x the sprite frame. On the graphics device, one core:
//   LP_NUM_THREADS=0 taskset -c 13 scripts/bench --benchmark_filter=GasBodies
#include "GameNames.h"
#include "bench/SameRun.h"
#include "game/Game.h"
#include "support/GameHarness.h"
#include "support/StandInFile.h"

#include "Files/Code/Function.h"
#include "Files/Object/Instance.h"
#include "Files/Run/Run.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

using namespace game;

constexpr int32_t kEnemies = 20, kFrames = 30, kRounds = 8;

BuiltinFunction g_drawCircle = nullptr;
int64_t g_circles = 0;

void CountedCircle(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args)
{
    ++g_circles;
    g_drawCircle(result, self, other, argc, args);
}

// The test objects' room with the gas chasers and the red balls, the draw_circle builtin
// counting its calls.
bool Populate(GameHarness& harness)
{
    if (!harness.Start() || !harness.Step(1)) return false;
    kit::g_Self = Instance_FindById(harness.Instances("objControlerN").at(0));
    // The splash would leave the room.
    WITH(objInitRm) instance_destroy();
    int32_t index = -1;
    const char* name = nullptr;
    int32_t count = 0;
    if (!Function_Find("draw_circle", &index)) return false;
    Function_GetByIndex(index, &name, &g_drawCircle, &count);
    Function_ReplaceImpl("draw_circle", CountedCircle);
    // They home on the middle of the 160 x 284 view.
    global.plx = global.eplx = 80;
    global.ply = global.eply = 142;
    for (int32_t object : {gasChaser, enmRedBall}) {
        for (int32_t n = 0; n < kEnemies; n++) {
            const Value enemy = instance_create(16 + n % 5 * 32, 40 + n / 5 * 56, object);
            of.ehp(enemy) = 1000000;
        }
    }
    return true;
}

double RealOf(const Value& v) { return v.Kind() == VALUE_REAL ? v.Raw()->real : -1; }

double ThreadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The fastest turn's step and draw per frame, and its circles per frame.
struct Frames {
    double stepMs = 1e300, drawMs = 1e300;
    double circles = 0;
};

// `kFrames` frames with `shown` in the room and the other kind deactivated.
void Turn(GameHarness& harness, int32_t shown, int32_t hidden, Frames& best)
{
    kit::g_Self = Instance_FindById(harness.Instances("objControlerN").at(0));
    instance_activate_all();
    instance_deactivate_object(hidden);
    Run_FlushInstances();
    double step = 0, draw = 0;
    const int64_t circles = g_circles;
    for (int n = 0; n < kFrames; n++) {
        const double start = ThreadMs();
        if (!harness.Step(1)) std::abort();
        const double drawn = double(g_FrameDrawTime.threadNanoseconds) / 1e6;
        step += ThreadMs() - start - drawn;
        draw += drawn;
    }
    if (step + draw < (best.stepMs + best.drawMs) * kFrames) {
        best = {step / kFrames, draw / kFrames, double(g_circles - circles) / kFrames};
    }
    if (RealOf(instance_number(shown)) != kEnemies) std::abort();
}

void BM_GasBodiesAgainstSpriteEnemies(benchmark::State& state)
{
    GameHarness harness({TestObjects::Get().path, Game_FillLink, {}});
    if (!Populate(harness)) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    Frames gases, sprites;
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(
            kRounds, [&] { Turn(harness, gasChaser, enmRedBall, gases); },
            [&] { Turn(harness, enmRedBall, gasChaser, sprites); });
        state.SetIterationTime(fastest.first * 1e-9 / kFrames);
    }
    state.counters["gas_step_ms"] = gases.stepMs;
    state.counters["gas_draw_ms"] = gases.drawMs;
    state.counters["sprite_step_ms"] = sprites.stepMs;
    state.counters["sprite_draw_ms"] = sprites.drawMs;
    state.counters["gas_circles"] = gases.circles;
    state.counters["sprite_circles"] = sprites.circles;
    state.counters["ratio"] = (gases.stepMs + gases.drawMs) / (sprites.stepMs + sprites.drawMs);
}
BENCHMARK(BM_GasBodiesAgainstSpriteEnemies)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
