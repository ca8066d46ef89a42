// scrCheckCollisionWith, which 62 game events call every step, against the same move
// written on C++ locals with the builtins called directly, in the same run on a room of
// 2,000 walls: a free step (three probes) and a step into a wall (five). Both take the
// move from the caller's variables and leave its outcome there; in turns within one run
// (SameRun.h). The script should cost no more than 1.2x.
#include "GameNames.h"
#include "bench/SameRun.h"
#include "game/Game.h"
#include "support/GameHarness.h"
#include "support/StandInFile.h"

#include "Files/Function/Function_Math.h"
#include "Files/Object/Instance.h"

#include <benchmark/benchmark.h>

namespace {

using namespace game;

constexpr int32_t kWalls = 2000;

struct Move {
    double xx, yy, xsp, ysp;
};
// Between two walls of a row, which reach from x 512 to 527 and from 544 to 559: a free
// step, and one that ends flush against the right-hand wall.
constexpr Move kFree = {530.5, 516.25, 0.5, 1.5};
constexpr Move kBlocked = {534.5, 516.25, 3.5, 1.5};

bool Probe(double px, double py) { return bool(place_meeting(px, py, parentWall)); }

bool AtLeast(double a, double b) { return Value(a) >= b; }

// The mover's passes on locals, with the math builtins' direct entries and the runtime's
// comparison of reals: the move taken from the caller's variables and its outcome left
// there, as the script's callers need it, without the script's work variables.
void DirectMove()
{
    Move m{Value(self.xx).Real(), Value(self.yy).Real(), Value(self.xsp).Real(), Value(self.ysp).Real()};
    const double sx = Direct_sign(m.xsp), sy = Direct_sign(m.ysp);
    const double probeX = Direct_round(m.xx) + sx * Direct_ceil(Direct_abs(m.xsp));
    const double probeY = Direct_round(m.yy) + sy * Direct_ceil(Direct_abs(m.ysp));
    double xcollision = 0, ycollision = 0;
    if (Probe(probeX, m.yy)) {
        m.xx = Direct_round(m.xx);
        double move = 0;
        while (!Probe(m.xx + move + sx, m.yy)) {
            move += sx;
            if (AtLeast(Direct_abs(move), Direct_abs(m.xsp))) {
                move = 0;
                break;
            }
        }
        m.xx += move;
        xcollision = sx;
    }
    if (Probe(m.xx, probeY)) {
        m.yy = Direct_round(m.yy);
        double move = 0;
        while (!Probe(m.xx, m.yy + move + sy)) {
            move += sy;
            if (AtLeast(Direct_abs(move), Direct_abs(m.ysp))) {
                move = 0;
                break;
            }
        }
        m.yy += move;
        ycollision = sy;
    }
    if (xcollision == 0 && ycollision == 0 && Probe(probeX, probeY)) {
        m.xx = Direct_round(m.xx);
        m.yy = Direct_round(m.yy);
        double mx = 0, my = 0;
        while (true) {
            if (Probe(m.xx + mx + sx, m.yy + my)) break;
            mx += sx;
            if (Probe(m.xx + mx, m.yy + my + sy)) break;
            my += sy;
            if (AtLeast(Direct_abs(my), Direct_abs(m.ysp))) {
                mx = my = 0;
                break;
            }
        }
        m.xx += mx;
        m.yy += my;
        xcollision = sx;
        ycollision = sy;
    }
    if (xcollision != 0) self.xx = m.xx;
    if (ycollision != 0) self.yy = m.yy;
    self.xcollision = xcollision;
    self.ycollision = ycollision;
}

// The caller's move of this step.
void SetMove(const Move& m)
{
    self.xx = m.xx;
    self.yy = m.yy;
    self.xsp = m.xsp;
    self.ysp = m.ysp;
}

void ScriptMove() { scrCheckCollisionWith(parentWall); }

// The layout gives the move the outcomes it stands for.
bool Checked(void (*move)())
{
    SetMove(kFree);
    move();
    const bool freeStep = self.xx == kFree.xx && self.xcollision == 0 && self.ycollision == 0;
    SetMove(kBlocked);
    move();
    return freeStep && self.xx == 536 && self.xcollision == 1 && self.ycollision == 0;
}

// The stand-in with 2,000 16-pixel walls 16 pixels apart in rows of 40, and a mover.
bool Populate(GameHarness& harness)
{
    const TestObjects& t = TestObjects::Get();
    if (!harness.Start() || !harness.Step(1)) return false;
    for (int32_t n = 0; n < kWalls; n++) instance_create(n % 40 * 32, n / 40 * 32, t.wall);
    kit::g_Self = Instance_FindById(instance_create(0, 0, t.mover).Int());
    return Checked(ScriptMove) && Checked(DirectMove);
}

// The caller sets its move before the call; the script changes none of it on a free step,
// and only xx on the blocked one. Turns of many moves, script and direct (SameRun.h).
void ScriptAgainstDirect(benchmark::State& state, const Move& move)
{
    GameHarness harness({TestObjects::Get().path, Game_FillLink, {}});
    if (!Populate(harness)) {
        state.SkipWithError("the mover's room did not start as laid out");
        return;
    }
    constexpr int kRounds = 15, kMoves = 2000;
    SetMove(move);
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(
            kRounds,
            [&] {
                for (int n = 0; n < kMoves; n++) {
                    self.xx = move.xx;
                    ScriptMove();
                }
            },
            [&] {
                for (int n = 0; n < kMoves; n++) {
                    self.xx = move.xx;
                    DirectMove();
                }
            });
        state.SetIterationTime(fastest.first * 1e-9 / kMoves);
    }
    SameRun_Count(state, fastest, "script_ns", "direct_ns", 1.0 / kMoves);
}

void BM_MoverFree(benchmark::State& state) { ScriptAgainstDirect(state, kFree); }
BENCHMARK(BM_MoverFree)->Iterations(1)->UseManualTime();

void BM_MoverBlocked(benchmark::State& state) { ScriptAgainstDirect(state, kBlocked); }
BENCHMARK(BM_MoverBlocked)->Iterations(1)->UseManualTime();

} // namespace
