// A whole Cavern level built by the level builder (its set-up, then every chunk taken and
// walked into instances), against a room start that makes the same instances at the same
// places with instance_create directly, in the same run: the ratio is what the builder
// adds. Target: a level within 5 ms. Run with QUORVANE_GPU=null.
#include "GameNames.h"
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

GameHarness& World()
{
    static GameHarness* harness = [] {
        auto* h = new GameHarness({QV_STANDIN_PATH, Game_FillLink, {}});
        if (!h->Start() || !h->Step(1)) std::abort();
        kit::g_Self = Instance_FindById(h->Instances("objControlerN").at(0));
        global.area = 1;
        global.level = 2;
        global.hardMode = 0;
        global.firstBoot = 2;
        global.playStyle = 0;
        global.pugMember = 0;
        global.wrapMode = 0;
        global.playerHp = 4;
        // The view far below: the builder takes a chunk in every step.
        Call("camera_set_view_pos", {view_get_camera(0), 0, 1000000});
        return h;
    }();
    return *harness;
}

// Every instance made after `marker`, the asleep ones woken first; destroyed when asked,
// and then removed by a frame, so that no iteration pays for the last one's.
std::vector<Made> Since(int32_t marker, bool destroy)
{
    instance_activate_all();
    std::vector<Made> made;
    for (Value id : InstancesOf(all)) {
        if (id.Int() <= marker) continue;
        made.push_back({of.object_index(id).Get().Int(), of.x(id).Get().Real(), of.y(id).Get().Real()});
        if (destroy) instance_destroy(id);
    }
    if (destroy) World().Step(1);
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

void BM_LevelBuilt(benchmark::State& state)
{
    World();
    size_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Call("random_set_seed", {66});
        const int32_t marker = Marker();
        state.ResumeTiming();
        BuildLevel();
        state.PauseTiming();
        count = Since(marker, true).size();
        state.ResumeTiming();
    }
    state.counters["instances"] = double(count);
}
BENCHMARK(BM_LevelBuilt)->Unit(benchmark::kMicrosecond);

void BM_SameInstancesCreatedDirectly(benchmark::State& state)
{
    World();
    Call("random_set_seed", {66});
    int32_t marker = Marker();
    BuildLevel();
    const std::vector<Made> level = Since(marker, true);
    for (auto _ : state) {
        state.PauseTiming();
        marker = Marker();
        state.ResumeTiming();
        for (const Made& m : level) instance_create(m.x, m.y, m.object);
        state.PauseTiming();
        Since(marker, true);
        state.ResumeTiming();
    }
    state.counters["instances"] = double(level.size());
}
BENCHMARK(BM_SameInstancesCreatedDirectly)->Unit(benchmark::kMicrosecond);

} // namespace
