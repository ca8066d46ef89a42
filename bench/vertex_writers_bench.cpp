// Filling a vertex buffer of 100,000 vertices (position, colour, texture coordinate)
// through the registered writers and through release mode's unchecked ones, each called
// as compiled code calls a builtin. The unchecked set should be at least 1.5 times
// faster per element.
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Graphics/Function_Vertex.h"
#include "Files/Graphics/VertexBuffer.h"
#include "Files/Graphics/VertexFormat.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int32_t kVertices = 100000;

ScriptValue Real(double value)
{
    ScriptValue v{};
    v.kind = VALUE_REAL;
    v.real = value;
    return v;
}

// Looks the name up in the function table as it stands at this moment. An unregistered name gives
// null, and the callers here don't test for it, so registration must come first.
BuiltinFunction Find(const char* name)
{
    int32_t index = -1;
    const char* found = nullptr;
    BuiltinFunction implementation = nullptr;
    int32_t count = 0;
    if (Function_Find(name, &index)) Function_GetByIndex(index, &found, &implementation, &count);
    return implementation;
}

// Copies the arguments into a fixed list of eight, so a call may not pass more. Both instance
// pointers are null.
ScriptValue Call(BuiltinFunction f, std::initializer_list<ScriptValue> args)
{
    ScriptValue list[8];
    int32_t n = 0;
    for (const ScriptValue& arg : args) list[n++] = arg;
    ScriptValue result{};
    f(&result, nullptr, nullptr, n, list);
    return result;
}

// The library may call a benchmark function several times while it settles the iteration count, so
// each call builds its tables and buffer from nothing and frees them at the end.
void Fill(benchmark::State& state, bool checked)
{
    Function_FreeAll();
    Function_RegisterVertexFormats();
    Function_RegisterVertexBuffers();
    // Must precede the lookups below: the loop keeps the pointers they return, so a later swap
    // would not change which writers are timed.
    Function_SwapVertexWriters(checked);
    Call(Find("vertex_format_begin"), {});
    Call(Find("vertex_format_add_position"), {});
    Call(Find("vertex_format_add_colour"), {});
    Call(Find("vertex_format_add_texcoord"), {});
    const double format = Call(Find("vertex_format_end"), {}).real;
    const double id = Call(Find("vertex_create_buffer"), {}).real;

    const BuiltinFunction begin = Find("vertex_begin"), end = Find("vertex_end");
    const BuiltinFunction position = Find("vertex_position"), colour = Find("vertex_colour");
    const BuiltinFunction texcoord = Find("vertex_texcoord");
    // Built once, outside the timed loop, so that it spends its time in the writers; only the x
    // coordinate changes per vertex.
    ScriptValue positionArgs[3] = {Real(id), Real(0), Real(0)};
    ScriptValue colourArgs[3] = {Real(id), Real(0xFFFFFF), Real(1)};
    ScriptValue texcoordArgs[3] = {Real(id), Real(0.5), Real(0.5)};
    ScriptValue result{};
    for (auto _ : state) {
        // Every pass begins the same buffer again, and the check after the loop expects the
        // vertices of one pass, not a running total.
        Call(begin, {Real(id), Real(format)});
        for (int32_t i = 0; i < kVertices; i++) {
            positionArgs[1].real = i;
            position(&result, nullptr, nullptr, 3, positionArgs);
            colour(&result, nullptr, nullptr, 3, colourArgs);
            texcoord(&result, nullptr, nullptr, 3, texcoordArgs);
        }
        Call(end, {Real(id)});
        benchmark::DoNotOptimize(VertexBuffer_Get(int32_t(id))->data);
    }
    // Keeps writers that return early without storing anything from passing as fast ones.
    if (VertexBuffer_Get(int32_t(id))->vertexCount != kVertices) state.SkipWithError("the buffer was not filled");
    // Three elements per vertex, so one pass counts 100,000 * 3 = 300,000 items.
    state.SetItemsProcessed(state.iterations() * kVertices * 3); // elements
    // The swap outlives this call, so the checked set is put back whichever one was timed.
    Function_SwapVertexWriters(true);
    VertexBuffer_FreeAll();
    VertexFormat_FreeAll();
    Function_FreeAll();
}

void BM_VertexWritersChecked(benchmark::State& state) { Fill(state, true); }
BENCHMARK(BM_VertexWritersChecked)->Unit(benchmark::kMillisecond);

void BM_VertexWritersUnchecked(benchmark::State& state) { Fill(state, false); }
BENCHMARK(BM_VertexWritersUnchecked)->Unit(benchmark::kMillisecond);

} // namespace
