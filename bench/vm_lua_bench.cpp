// The bytecode executor against Lua 5.4 on the same small programs, written the same
// way on both sides (while loops): a numeric loop over locals, the same loop with the
// integer constants of the immediate forms and over globals, a script called with two
// arguments in a loop, and a string built one character at a time. Beside them, an
// indexed local read in a file with a thousand local-name tables. The bytecode comes
// from the assembler in a writer-made data file loaded without a compiled table. Each
// loop shape is timed in turns within one run against two yardsticks: the Lua library
// linked in, and Debian's lua5.4 interpreter (a process that times its own runs), the
// order of the three changing every round; each one's figure is its fastest run, in
// processor time. Target: the bytecode within 1.5x of each.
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

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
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


double ThreadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// The fastest of `runs` runs, in nanoseconds of processor time.
template <typename Run>
double FastestOf(int runs, Run run)
{
    double best = std::numeric_limits<double>::infinity();
    for (int n = 0; n < runs; n++) {
        const double start = ThreadNanoseconds();
        run();
        best = std::min(best, ThreadNanoseconds() - start);
    }
    return best;
}

void RunBytecodeOnce(CCode* code)
{
    ScriptValue result{};
    result.kind = VALUE_UNDEFINED;
    VM_ExecScript(code, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
    benchmark::DoNotOptimize(result.kind);
    ScriptValue_Release(&result);
}

void RunBytecode(benchmark::State& state, CCode* code)
{
    for (auto _ : state) RunBytecodeOnce(code);
}

// The chunk loaded once into the linked library.
class LuaLibrary {
public:
    explicit LuaLibrary(const char* source) : L_(luaL_newstate())
    {
        luaL_openlibs(L_);
        if (luaL_loadstring(L_, source) != LUA_OK) std::abort();
        chunk_ = luaL_ref(L_, LUA_REGISTRYINDEX);
    }
    ~LuaLibrary() { lua_close(L_); }
    LuaLibrary(const LuaLibrary&) = delete;
    LuaLibrary& operator=(const LuaLibrary&) = delete;

    void Run()
    {
        lua_rawgeti(L_, LUA_REGISTRYINDEX, chunk_);
        if (lua_pcall(L_, 0, 1, 0) != LUA_OK) std::abort();
        lua_pop(L_, 1);
    }

private:
    lua_State* L_;
    int chunk_ = 0;
};

// A script for the lua5.4 interpreter that runs the chunk `runs` times and prints its
// fastest run in nanoseconds of processor time.
class LuaInterpreter {
public:
    LuaInterpreter(const char* source, int runs)
        : path_(std::filesystem::temp_directory_path() / ("qv_vm_lua_" + std::to_string(getpid()) + ".lua"))
    {
        std::ofstream script(path_);
        script << "local chunk = load([==[" << source << "]==])\n"
               << "local best = math.huge\n"
               << "for _ = 1, " << runs << " do\n"
               << "  local start = os.clock() chunk() best = math.min(best, os.clock() - start)\n"
               << "end\n"
               << "print(string.format('%.0f', best * 1e9))\n";
    }
    ~LuaInterpreter()
    {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    LuaInterpreter(const LuaInterpreter&) = delete;
    LuaInterpreter& operator=(const LuaInterpreter&) = delete;

    // Infinity when the interpreter is missing or failed.
    double Fastest() const
    {
        const std::string command = "lua5.4 " + path_.string() + " 2>/dev/null";
        FILE* out = popen(command.c_str(), "r");
        if (!out) return std::numeric_limits<double>::infinity();
        double ns = 0;
        const bool read = std::fscanf(out, "%lf", &ns) == 1;
        return pclose(out) == 0 && read ? ns : std::numeric_limits<double>::infinity();
    }

private:
    std::filesystem::path path_;
};

// The bytecode against the linked library and the interpreter, in turns (see the top).
void BytecodeAgainstLua(benchmark::State& state, CCode* code, const char* source)
{
    // As many rounds as the other same-run pairs: with fewer, a host whose speed changes
    // within the run could leave one side without a single undisturbed turn.
    constexpr int kRounds = 21, kRuns = 5;
    LuaLibrary library(source);
    const LuaInterpreter interpreter(source, kRuns);
    double bytecode = std::numeric_limits<double>::infinity(), linked = bytecode, interpreted = bytecode;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; round++)
            for (int turn = 0; turn < 3; turn++) {
                switch ((round + turn) % 3) {
                case 0: bytecode = std::min(bytecode, FastestOf(kRuns, [code] { RunBytecodeOnce(code); })); break;
                case 1: linked = std::min(linked, FastestOf(kRuns, [&library] { library.Run(); })); break;
                case 2: interpreted = std::min(interpreted, interpreter.Fastest()); break;
                }
            }
        state.SetIterationTime(bytecode * 1e-9);
    }
    state.counters["bytecode_us"] = bytecode * 1e-3;
    state.counters["lua_library_us"] = linked * 1e-3;
    state.counters["ratio_library"] = bytecode / linked;
    if (interpreted == std::numeric_limits<double>::infinity()) {
        state.SkipWithError("the lua5.4 interpreter did not run (scripts/bench installs it)");
        return;
    }
    state.counters["lua_interpreter_us"] = interpreted * 1e-3;
    state.counters["ratio_interpreter"] = bytecode / interpreted;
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

static void BM_NumericLoop(benchmark::State& state) { BytecodeAgainstLua(state, Load().numeric, kLuaNumeric); }
// The Lua side of the immediate forms is the numeric loop: its constants are integers.
static void BM_ImmediateLoop(benchmark::State& state) { BytecodeAgainstLua(state, Load().immediate, kLuaNumeric); }
static void BM_GlobalLoop(benchmark::State& state) { BytecodeAgainstLua(state, Load().globals, kLuaGlobals); }
static void BM_ScriptCalls(benchmark::State& state) { BytecodeAgainstLua(state, Load().calls, kLuaCalls); }
static void BM_StringBuilding(benchmark::State& state) { BytecodeAgainstLua(state, Load().text, kLuaText); }
// Time per indexed local read (with the loop around it).
static void BM_IndexedLocalRead(benchmark::State& state)
{
    RunBytecode(state, Load().reads);
    state.SetItemsProcessed(int64_t(state.iterations()) * kReads);
}
BENCHMARK(BM_NumericLoop)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImmediateLoop)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlobalLoop)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScriptCalls)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StringBuilding)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndexedLocalRead)->Unit(benchmark::kNanosecond);
