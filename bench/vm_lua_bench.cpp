// The bytecode executor against Lua 5.4 on the same small programs, written the same
// way on both sides (while loops): a numeric loop over locals, the same loop with the
// integer constants of the immediate forms and over globals, a script called with two
// arguments in a loop, and a string built one character at a time. Beside them, an
// indexed local read in a file with a thousand local-name tables. The bytecode comes
// from the assembler in a writer-made data file loaded without a compiled table.
#include "BytecodeBench.h"
#include "Files/Code/Code.h"
#include "Files/Code/CodeLink.h"
#include "Files/Code/Function.h"
#include "Files/Code/VM.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Runner/GameFile.h"
#include "Files/Script/Script.h"
#include "Files/Variable/Variable.h"
#include "tools/datafile/Assembler.h"
#include "tools/datafile/DataFile.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstdlib>
#include <string>
#include <vector>

namespace {
constexpr int kLoop = 100000;
constexpr int kCalls = 20000;
constexpr int kChars = 5000;
constexpr int kReads = 10000;
constexpr int kNameTables = 1000;

// The numeric loop with its integer constants in the immediate forms (push.i.e, push.i
// with add.i.v and set.i.v), as a compiler writes them.
std::string ImmediateLoop(int n)
{
    return R"(
        push.i.e 0
        conv.i.v
        pop.v.v local.$sum$
        push.i.e 0
        conv.i.v
        pop.v.v local.$i$
        loop:
        push.l.v $sum$
        push.l.v $i$
        add.v.v
        pop.v.v local.$sum$
        push.l.v $i$
        push.i.e 1
        add.i.v
        dup.v 0
        pop.v.v local.$i$
        push.i )" + std::to_string(n) + R"(
        set.i.v lt
        bt loop
        push.l.v $sum$
        ret.v
    )";
}

// The numeric loop over global variables.
std::string GlobalLoop(int n)
{
    return R"(
        push.d 0
        conv.d.v
        pop.v.v global.$gsum$
        push.d 0
        conv.d.v
        pop.v.v global.$gi$
        loop:
        push.g.v $gsum$
        push.g.v $gi$
        add.v.v
        pop.v.v global.$gsum$
        push.g.v $gi$
        push.d 1
        add.d.v
        dup.v 0
        pop.v.v global.$gi$
        push.d )" + std::to_string(n) + R"(
        set.d.v lt
        bt loop
        push.g.v $gsum$
        ret.v
    )";
}

// Reads element 0 of the local array `a` n times.
std::string IndexedReads(int n)
{
    return R"(
        push.d 1
        conv.d.v
        push.i.e 0
        pop.v.v local.$a$[]
        push.i )" + std::to_string(n) + R"(
        conv.i.v
        pop.v.v local.$n$
        loop:
        push.i.e 0
        push.v local.$a$[]
        popz.v
        push.l.v $n$
        push.d 1
        sub.d.v
        dup.v 0
        pop.v.v local.$n$
        push.d 0
        set.d.v gt
        bt loop
        exit.i
    )";
}

struct Programs {
    std::vector<uint8_t> bytes;
    CCode* numeric = nullptr;
    CCode* calls = nullptr;
    CCode* text = nullptr;
    CCode* immediate = nullptr;
    CCode* globals = nullptr;
    CCode* reads = nullptr;
};

void Ignore(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}

Programs& Load()
{
    static Programs p = [] {
        Programs programs;
        datafile::DataFile df = datafile::DataFile::Minimal();
        uint32_t add = datafile::AddAssembledCode(df, "lum_Script_scrAdd", R"(
            push.b.v $argument0$
            push.b.v $argument1$
            add.v.v
            ret.v
        )");
        df.scripts.push_back(datafile::Script{"scrAdd", add, std::nullopt});
        uint32_t numeric = datafile::AddAssembledCode(
            df, "numeric", BytecodeBench_Loop(kLoop, "push.d 0\nconv.d.v\npop.v.v local.$sum$\n",
                                "push.l.v $sum$\npush.l.v $i$\nadd.v.v\npop.v.v local.$sum$\n", "sum"));
        uint32_t calls = datafile::AddAssembledCode(
            df, "calls", BytecodeBench_Loop(kCalls, "push.d 0\nconv.d.v\npop.v.v local.$s$\n",
                              "push.l.v $i$\npush.l.v $s$\ncall.i scrAdd 2\npop.v.v local.$s$\n", "s"));
        uint32_t text = datafile::AddAssembledCode(
            df, "text", BytecodeBench_Loop(kChars, "push.s \"\"\nconv.s.v\npop.v.v local.$t$\n",
                             "push.l.v $t$\npush.s \"x\"\nadd.s.v\npop.v.v local.$t$\n", "t"));
        uint32_t immediate = datafile::AddAssembledCode(df, "immediate", ImmediateLoop(kLoop));
        uint32_t globals = datafile::AddAssembledCode(df, "globals", GlobalLoop(kLoop));
        uint32_t reads = datafile::AddAssembledCode(df, "lum_Script_scrReads", IndexedReads(kReads));
        // The reading script's local names come last of a thousand tables.
        for (int n = 1; n < kNameTables; n++)
            df.codeLocals.push_back({"lum_Script_scr" + std::to_string(n), {"a", "n"}});
        df.codeLocals.push_back({"lum_Script_scrReads", {"a", "n"}});
        Function_Add("show_debug_message", Ignore, 1); // the minimal game's own call
        programs.bytes = df.WriteToBytes();
        BytecodeBench_Load(programs.bytes);
        programs.numeric = new CCode(int32_t(numeric), 0);
        programs.calls = new CCode(int32_t(calls), 0);
        programs.text = new CCode(int32_t(text), 0);
        programs.immediate = new CCode(int32_t(immediate), 0);
        programs.globals = new CCode(int32_t(globals), 0);
        programs.reads = new CCode(int32_t(reads), 0);
        return programs;
    }();
    return p;
}

void RunBytecode(benchmark::State& state, CCode* code)
{
    for (auto _ : state) {
        ScriptValue result{};
        result.kind = VALUE_UNDEFINED;
        VM_ExecScript(code, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
        benchmark::DoNotOptimize(result.kind);
        ScriptValue_Release(&result);
    }
}

void RunLua(benchmark::State& state, const char* source)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    if (luaL_loadstring(L, source) != LUA_OK) std::abort();
    int chunk = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
        if (lua_pcall(L, 0, 1, 0) != LUA_OK) std::abort();
        lua_pop(L, 1);
    }
    lua_close(L);
}

const char* const kLuaNumeric = "local sum = 0 local i = 0 "
                                "while i < 100000 do sum = sum + i i = i + 1 end return sum";
const char* const kLuaGlobals = "gsum = 0 gi = 0 "
                                "while gi < 100000 do gsum = gsum + gi gi = gi + 1 end return gsum";
const char* const kLuaCalls = "local function add(a, b) return a + b end "
                              "local s = 0 local i = 0 "
                              "while i < 20000 do s = add(s, i) i = i + 1 end return s";
const char* const kLuaText = "local t = '' local i = 0 "
                             "while i < 5000 do t = t .. 'x' i = i + 1 end return t";
} // namespace

static void BM_NumericLoop_Bytecode(benchmark::State& state) { RunBytecode(state, Load().numeric); }
static void BM_NumericLoop_Lua(benchmark::State& state) { RunLua(state, kLuaNumeric); }
// The Lua side of the immediate forms is the numeric loop: its constants are integers.
static void BM_ImmediateLoop_Bytecode(benchmark::State& state) { RunBytecode(state, Load().immediate); }
static void BM_ImmediateLoop_Lua(benchmark::State& state) { RunLua(state, kLuaNumeric); }
static void BM_GlobalLoop_Bytecode(benchmark::State& state) { RunBytecode(state, Load().globals); }
static void BM_GlobalLoop_Lua(benchmark::State& state) { RunLua(state, kLuaGlobals); }
static void BM_ScriptCalls_Bytecode(benchmark::State& state) { RunBytecode(state, Load().calls); }
static void BM_ScriptCalls_Lua(benchmark::State& state) { RunLua(state, kLuaCalls); }
static void BM_StringBuilding_Bytecode(benchmark::State& state) { RunBytecode(state, Load().text); }
static void BM_StringBuilding_Lua(benchmark::State& state) { RunLua(state, kLuaText); }
// Time per indexed local read (with the loop around it).
static void BM_IndexedLocalRead(benchmark::State& state)
{
    RunBytecode(state, Load().reads);
    state.SetItemsProcessed(int64_t(state.iterations()) * kReads);
}
BENCHMARK(BM_NumericLoop_Bytecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NumericLoop_Lua)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImmediateLoop_Bytecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImmediateLoop_Lua)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlobalLoop_Bytecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlobalLoop_Lua)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScriptCalls_Bytecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScriptCalls_Lua)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StringBuilding_Bytecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StringBuilding_Lua)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexedLocalRead)->Unit(benchmark::kNanosecond);
