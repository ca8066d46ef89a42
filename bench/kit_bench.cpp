// A typical game function (a dozen variable reads and writes, three builtin calls, a few
// comparisons) written with the game kit, against the same work written directly on
// the runtime's calls, in turns within one run (SameRun.h). The kit should cost no more
// than 1.1x.
#include "Files/Code/Function.h"
#include "Files/Function/Function_Math.h"
#include "Files/Object/Instance.h"
#include "bench/SameRun.h"
#include "game/kit/Kit.h"

#include <benchmark/benchmark.h>

namespace {

// Each value is both a position in g_variables and, added to VARIABLE_SLOT_BASE, the variable's
// id: DIST is 4, so its id is VARIABLE_SLOT_BASE + 4. A new variable goes before SLOTS, which
// sizes the instances, and at the same place in the table; XX to YSP must stay the first four, as
// Reset counts through them.
enum : int32_t { XX, YY, XSP, YSP, DIST, ANGLE, TICKS, SLOTS };

CompiledVariableName g_variables[] = {{"xx", VARIABLE_SLOT_BASE + XX},       {"yy", VARIABLE_SLOT_BASE + YY},
                                      {"xsp", VARIABLE_SLOT_BASE + XSP},     {"ysp", VARIABLE_SLOT_BASE + YSP},
                                      {"dist", VARIABLE_SLOT_BASE + DIST},   {"angle", VARIABLE_SLOT_BASE + ANGLE},
                                      {"ticks", VARIABLE_SLOT_BASE + TICKS}, {nullptr, 0}};
// The indexes are -1 until World looks the names up, and the null name ends that loop. Both sides
// pick entries by position, 0, 1 and 2, so the order matters.
CompiledBuiltinId g_builtins[] = {{"point_distance", -1}, {"point_direction", -1}, {"abs", -1}, {nullptr, 0}};

template <class Scope>
struct Vars {
    static constexpr typename Scope::Member xx{&g_variables[XX]};
    static constexpr typename Scope::Member yy{&g_variables[YY]};
    static constexpr typename Scope::Member xsp{&g_variables[XSP]};
    static constexpr typename Scope::Member ysp{&g_variables[YSP]};
    static constexpr typename Scope::Member dist{&g_variables[DIST]};
    static constexpr typename Scope::Member angle{&g_variables[ANGLE]};
    static constexpr typename Scope::Member ticks{&g_variables[TICKS]};
};
constexpr Vars<kit::SelfScope> self{};
constexpr Vars<kit::GlobalScope> global{};
constexpr kit::Builtin point_distance{&g_builtins[0]};
constexpr kit::Builtin point_direction{&g_builtins[1]};
constexpr kit::Builtin abs{&g_builtins[2]};

// RawStep must do the same work as this body, or the ratio means nothing. From Reset's values, yy
// climbs by 1.5 from 20 and first exceeds 200 at step 121, with 201.5, where ysp turns to -1.5;
// xsp stays 0.75, so the last assignment is not reached.
GAME_EVENT(objBench, Step, 0)
{
    self.xx += self.xsp;
    self.yy += self.ysp;
    if (self.yy > 200 || self.yy < 0) self.ysp = -self.ysp;
    global.ticks += 1;
    self.dist = point_distance(self.xx, self.yy, 0, 0);
    self.angle = point_direction(0, 0, self.xx, self.yy);
    if (abs(self.xsp) < 0.5) self.xsp = 1;
}

// ---- the same on the runtime's calls ----

struct Raw : ScriptValue {
    Raw()
    {
        i64 = 0;
        flags = 0;
        kind = VALUE_UNSET;
    }
    explicit Raw(double d)
    {
        real = d;
        flags = 0;
        kind = VALUE_REAL;
    }
    // Releases the value at the end of its scope, so the blocks in RawStep also bound how long
    // their temporaries live.
    ~Raw() { ScriptValue_Release(this); }
};

int32_t Id(int32_t v) { return g_variables[v].id; }

void Add(CInstance* instance, int32_t target, int32_t source)
{
    Raw a, b;
    Variable_GetByIndex(instance, Id(target), ARRAY_NO_INDEX, &a);
    Variable_GetByIndex(instance, Id(source), ARRAY_NO_INDEX, &b);
    Op_AddValueToValue(&a, &b);
    Variable_SetByIndex(instance, Id(target), ARRAY_NO_INDEX, &a);
}

void CallInto(CInstance* self, int32_t target, int32_t builtin, int32_t argc, ScriptValue** args)
{
    Raw result;
    result.kind = VALUE_UNDEFINED;
    Function_CallByIndex(self, nullptr, &result, argc, g_builtins[builtin].index, args);
    Variable_SetByIndex(self, Id(target), ARRAY_NO_INDEX, &result);
}

void RawStep(CInstance* self)
{
    StackTraceFrame frame("lum_Object_objBench_Step_0");
    frame.line = -1;
    Add(self, XX, XSP);
    Add(self, YY, YSP);
    {
        Raw yy, high(200), low(0);
        Variable_GetByIndex(self, Id(YY), ARRAY_NO_INDEX, &yy);
        bool out = ScriptValue_Compare(&yy, &high, g_MathEpsilon, true) > 0;
        // As with ||, yy is read a second time and compared with 0 only when the first test fails.
        if (!out) {
            Raw again;
            Variable_GetByIndex(self, Id(YY), ARRAY_NO_INDEX, &again);
            out = ScriptValue_Compare(&again, &low, g_MathEpsilon, true) < 0;
        }
        if (out) {
            Raw ysp, negated, zero(0);
            Variable_GetByIndex(self, Id(YSP), ARRAY_NO_INDEX, &ysp);
            Op_SubtractValueValue(&negated, &zero, &ysp);
            Variable_SetByIndex(self, Id(YSP), ARRAY_NO_INDEX, &negated);
        }
    }
    {
        Raw ticks, one(1);
        Variable_GetByIndex(g_pGlobal, Id(TICKS), ARRAY_NO_INDEX, &ticks);
        Op_AddValueToValue(&ticks, &one);
        Variable_SetByIndex(g_pGlobal, Id(TICKS), ARRAY_NO_INDEX, &ticks);
    }
    {
        Raw x, y, zero(0), zero2(0);
        Variable_GetByIndex(self, Id(XX), ARRAY_NO_INDEX, &x);
        Variable_GetByIndex(self, Id(YY), ARRAY_NO_INDEX, &y);
        ScriptValue* args[] = {&x, &y, &zero, &zero2};
        CallInto(self, DIST, 0, 4, args);
    }
    {
        Raw zero(0), zero2(0), x, y;
        Variable_GetByIndex(self, Id(XX), ARRAY_NO_INDEX, &x);
        Variable_GetByIndex(self, Id(YY), ARRAY_NO_INDEX, &y);
        ScriptValue* args[] = {&zero, &zero2, &x, &y};
        CallInto(self, ANGLE, 1, 4, args);
    }
    {
        Raw xsp, result, half(0.5);
        result.kind = VALUE_UNDEFINED;
        Variable_GetByIndex(self, Id(XSP), ARRAY_NO_INDEX, &xsp);
        ScriptValue* args[] = {&xsp};
        // The result is only compared, not stored in a variable, so CallInto does not fit here.
        Function_CallByIndex(self, nullptr, &result, 1, g_builtins[2].index, args);
        if (ScriptValue_Compare(&result, &half, g_MathEpsilon, true) < 0) {
            Raw one(1);
            Variable_SetByIndex(self, Id(XSP), ARRAY_NO_INDEX, &one);
        }
    }
}

// One instance with the function's variables, the global object and the math builtins.
struct World {
    World()
    {
        Function_RegisterMath();
        // The math builtins must be registered before this lookup, and the lookup done before the
        // first step, since CallInto and RawStep call by the indexes it writes.
        for (CompiledBuiltinId* b = g_builtins; b->name; b++) Function_Find(b->name, &b->index);
        instance = new CInstance(SLOTS, 100001, 0);
        g_pGlobal = new CInstance(SLOTS, 0, TARGET_GLOBAL);
        // Reset writes ticks into the global object and the rest into the instance, so both must
        // exist by now.
        Reset();
    }
    ~World()
    {
        delete instance;
        delete g_pGlobal;
        g_pGlobal = nullptr;
        Function_FreeAll();
    }
    void Reset()
    {
        // The kit's self variables are reached through this pointer, while RawStep is handed the
        // instance as an argument.
        kit::g_Self = instance;
        kit::Value values[] = {10, 20, 0.75, 1.5};
        // The enum value picks the start value too: XX is 0 and gets 10, YSP is 3 and gets 1.5.
        for (int32_t v = XX; v <= YSP; v++)
            Variable_SetByIndex(instance, Id(v), ARRAY_NO_INDEX, values[v].Raw());
        kit::Value zero = 0;
        Variable_SetByIndex(g_pGlobal, Id(TICKS), ARRAY_NO_INDEX, zero.Raw());
    }
    CInstance* instance;
};

// The two in turns within one run (SameRun.h), many calls a turn.
void BM_GameFunctionKitAgainstRuntimeCalls(benchmark::State& state)
{
    constexpr int kRounds = 21, kCalls = 20000;
    World world;
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(
            kRounds,
            [&] {
                // Both sides step the same instance and carry on from wherever the last turn left
                // it; nothing resets it between turns.
                for (int n = 0; n < kCalls; n++) lum_Object_objBench_Step_0(world.instance, nullptr);
            },
            [&] {
                for (int n = 0; n < kCalls; n++) RawStep(world.instance);
            });
        // A turn covers 20,000 calls, so its time is divided down to one: 4,000,000 ns become 200
        // ns, given in seconds as 2e-7.
        state.SetIterationTime(fastest.first * 1e-9 / kCalls);
    }
    // Marks the slots as used, so that the optimizer cannot treat the steps' writes to them as
    // dead.
    benchmark::DoNotOptimize(world.instance->m_slots);
    SameRun_Count(state, fastest, "kit_ns", "runtime_calls_ns", 1.0 / kCalls);
}
BENCHMARK(BM_GameFunctionKitAgainstRuntimeCalls)->Iterations(1)->UseManualTime();

} // namespace
