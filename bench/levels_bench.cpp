// A whole Cavern level built by the level builder (its set-up, then every chunk taken and
// walked into instances), against a room start that makes the same instances at the same
// places with instance_create directly, in turns within one run (SameRun.h): the ratio is
// what the builder adds. Target: a level within 5 ms. On the null device.
#include "GameNames.h"
#include "bench/NullDevice.h"
#include "bench/SameRun.h"
#include "game/Game.h"
#include "support/GameHarness.h"

#include "Files/Code/Function.h"
#include "Files/Object/Instance.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <vector>

namespace {

using namespace game;

struct Made {
    int32_t object;
    double x, y;
};

// A runtime builtin that the game's lists do not name.
Value Call(const char* name, std::initializer_list<Value> arguments)
{
    int32_t index = -1;
    if (!Function_Find(name, &index)) std::abort();
    std::vector<Value> args(arguments);
    args.emplace_back();
    return kit::CallBuiltin(index, int32_t(arguments.size()), args.data());
}

// The stand-in's run at the Cavern's second level, its view far below, so that the
// builder takes a chunk in every step.
bool Prepare(GameHarness& harness)
{
    if (!harness.Start() || !harness.Step(1)) return false;
    kit::g_Self = Instance_FindById(harness.Instances("objControlerN").at(0));
    global.area = 1;
    global.level = 2;
    global.hardMode = 0;
    global.firstBoot = 2;
    global.playStyle = 0;
    global.pugMember = 0;
    global.wrapMode = 0;
    global.playerHp = 4;
    Call("camera_set_view_pos", {view_get_camera(0), 0, 1000000});
    return true;
}

// Every instance made after `marker`, the asleep ones woken first; destroyed when asked,
// and then removed by a frame, so that no turn pays for the last one's.
std::vector<Made> Since(GameHarness& harness, int32_t marker, bool destroy)
{
    instance_activate_all();
    std::vector<Made> made;
    for (Value id : InstancesOf(all)) {
        if (id.Int() <= marker) continue;
        made.push_back({of.object_index(id).Get().Int(), of.x(id).Get().Real(), of.y(id).Get().Real()});
        if (destroy) instance_destroy(id);
    }
    if (destroy) harness.Step(1);
    return made;
}

int32_t Marker() { return instance_create(0, 0, objDepthMeter).Int(); }

void BuildLevel()
{
    const Value builder = instance_create(160, -50000, objBuilder);
    CInstance* keep = kit::g_Self;
    kit::g_Self = Instance_FindById(builder.Int());
    while (!self.endReached) scrBuilder();
    kit::g_Self = keep;
}

// Built and made directly in turns (SameRun.h), each level cleared before the next turn.
void BM_LevelBuiltAgainstDirect(benchmark::State& state)
{
    NullDevice device;
    GameHarness harness({QV_STANDIN_PATH, Game_FillLink, {}});
    if (!Prepare(harness)) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    constexpr int kRounds = 7;
    Call("random_set_seed", {66});
    int32_t marker = Marker();
    BuildLevel();
    const std::vector<Made> level = Since(harness, marker, true);
    size_t builtCount = 0, directCount = 0;
    SameRunFastest fastest;
    for (auto _ : state) {
        marker = -1;
        fastest = SameRun_FastestPrepared(
            kRounds,
            [&](bool builtNext) {
                // What the last turn made: the other kind of turn than the next one.
                if (marker >= 0) (builtNext ? directCount : builtCount) = Since(harness, marker, true).size();
                Call("random_set_seed", {66});
                marker = Marker();
            },
            BuildLevel, [&] {
                for (const Made& m : level) instance_create(m.x, m.y, m.object);
            });
        (kRounds % 2 ? directCount : builtCount) = Since(harness, marker, true).size();
        state.SetIterationTime(fastest.first * 1e-9);
    }
    state.counters["instances"] = double(level.size());
    state.counters["built"] = double(builtCount);
    state.counters["direct"] = double(directCount);
    SameRun_Count(state, fastest, "built_us", "direct_us", 1e-3);
}
BENCHMARK(BM_LevelBuiltAgainstDirect)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
