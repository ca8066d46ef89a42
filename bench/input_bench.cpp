// One step's input work (IO_StartStep, the keyboard pass and the mouse pass) in a room
// of 1,000 instances, 20 of which have a key event and enter and leave events: a key
// is held, and the mouse moves on and off them every step.
#include "Files/IO/IO.h"
#include "Files/IO/InputEvents.h"
#include "tests/support/ObjectWorld.h"

#include <benchmark/benchmark.h>

namespace {
void BM_InputStep(benchmark::State& state)
{
    ObjectWorld world;
    world.Load({ObjectWorld::Obj("objPlain", -1, {{3, 0, 0}}),
                ObjectWorld::Obj("objWatcher", -1, {{5, 65, 1}, {9, 65, 2}, {6, 10, 3}, {6, 11, 4}})});
    for (int i = 0; i < 980; i++) world.Create(0, float(i), 500);
    for (int i = 0; i < 20; i++) {
        CInstance* watcher = world.Create(1, 2, 2);
        watcher->m_bboxLeft = watcher->m_bboxTop = 0;
        watcher->m_bboxRight = watcher->m_bboxBottom = 5;
    }
    IO_Init();
    IO_StartStep();
    IO_OnKeyDown('A', false);

    bool inside = false;
    size_t events = 0;
    for (auto _ : state) {
        // On every watcher's square, or off all of them: each step enters or leaves them all.
        inside = !inside;
        IO_OnMouseMove(inside ? 2 : 300, inside ? 2 : 300);
        IO_StartStep();
        Input_KeyboardEvents();
        Gesture_Update();
        events += world.calls.size();
        world.calls.clear();
    }
    state.counters["events"] = benchmark::Counter(double(events), benchmark::Counter::kAvgIterations);
    IO_End();
}
BENCHMARK(BM_InputStep)->Unit(benchmark::kMicrosecond);
} // namespace
