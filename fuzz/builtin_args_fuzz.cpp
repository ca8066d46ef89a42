// Calls the registered builtins of every family with hostile argument values: the
// numbers and texts a script can pass (NaN, infinities, -1, 0, 2^31, 2^53, 1e300, empty
// and 1 MB texts), fuzzed counts, and the ids earlier calls gave back, stale or of
// another kind. The run is the real runtime on a writer-made game, its first room
// given a physics world, one frame stepped after each input. Each call must end in a
// bounded result or a clear error; the per-input time and memory limits are libFuzzer's
// (scripts/fuzz passes them). With QV_FUZZ_TRACE set, each call is printed before it runs.
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Object/Instance.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run.h"
#include "Files/Runner/Runner.h"
#include "Win32/Entry.h"
#include "tools/datafile/DataFile.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Builtins that end or restart the run, wait for a player a headless run does not have,
// or reach past the machine.
bool Excluded(const char* name)
{
    static const char* const kNames[] = {"game_end", "game_restart", "game_load", "game_load_buffer",
                                         "room_restart", "keyboard_wait", "mouse_wait"};
    for (const char* n : kNames)
        if (std::strcmp(name, n) == 0) return true;
    return std::strncmp(name, "http_", 5) == 0;
}

struct QuietConsole final : tagIConsole {
    void VOutput(const char*, va_list) override {}
};
QuietConsole g_quiet;

void IgnoreRaise(const char*) {}

std::vector<int32_t> g_callable;
CInstance* g_detached = nullptr; // made for each run
std::vector<std::string> g_args;
std::vector<char*> g_argv;
std::string g_megabyte;
int32_t g_inputs = 0;
const bool g_trace = std::getenv("QV_FUZZ_TRACE") != nullptr;

bool StartRun()
{
    if (!Entry_StartRun() || g_StartUpFailed) return false;
    g_detached = new CInstance(0, 0, 0, 0, false);
    DebugConsole = OutputConsole = StartupConsole = &g_quiet;
    Error_SetRaiseHook(IgnoreRaise);
    int32_t index = -1;
    if (Function_Find("physics_world_create", &index)) {
        ScriptValue scale{}, result{};
        ScriptValue_SetReal(&scale, 0.1);
        ScriptValue* args[] = {&scale};
        Function_CallByIndex(nullptr, nullptr, &result, 1, index, args);
        ScriptValue_Release(&result);
    }
    return true;
}

bool Start()
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("qv_builtin_args_" + std::to_string(getpid()));
    fs::create_directories(root / "program");
    fs::create_directories(root / "save");
    const std::string game = (root / "program" / "data.win").string();
    if (!datafile::DataFile::Rich().WriteToFile(game)) return false;
    setenv("XDG_DATA_HOME", (root / "save").c_str(), 1);
    setenv("QUORVANE_HEADLESS", "1", 1);
    setenv("QUORVANE_UNPACED", "1", 1);
    setenv("QUORVANE_GPU", "null", 1);
    unsetenv("QUORVANE_FRAMES");
    g_args = {"quorvane", "-game", game};
    for (std::string& a : g_args) g_argv.push_back(a.data());
    Entry_Begin(int(g_argv.size()), g_argv.data());
    if (!StartRun()) return false;

    for (int32_t i = 0; i < Function_Count(); i++) {
        const char* name = nullptr;
        BuiltinFunction implementation = nullptr;
        int32_t count = 0;
        Function_GetByIndex(i, &name, &implementation, &count);
        if (name && implementation && !Excluded(name)) g_callable.push_back(i);
    }
    std::fprintf(stderr, "builtin_args_fuzz: calls %zu of the %d registered builtins (%.1f%%)\n",
                 g_callable.size(), Function_Count(), 100.0 * double(g_callable.size()) / Function_Count());
    g_megabyte.assign(1 << 20, 'x');
    return true;
}

// The bytes of one input, read front to back; zeros past the end.
struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    template <typename T> T Take()
    {
        T value{};
        const size_t n = std::min(sizeof value, size - at);
        std::memcpy(&value, data + at, n);
        at += n;
        return value;
    }
};

const double kReals[] = {NAN,      HUGE_VAL,       -HUGE_VAL,     -1,    0,      1,     2,      0.5,
                         -0.5,     2147483648.0,   -2147483648.0, 2147483647.0, 4294967296.0,
                         9007199254740992.0, 1e300, -1e300, 1e-300, 3e9, -3e9, 1e9, 1e10, 100, 1e6, 16777217.0};

// One argument: a value of the hostile table, a fuzzed number, or an earlier result.
void MakeArgument(Reader& in, const std::vector<ScriptValue>& pool, ScriptValue* out)
{
    const uint8_t choice = in.Byte();
    constexpr uint8_t kRealCount = sizeof kReals / sizeof kReals[0];
    if (choice < kRealCount) return ScriptValue_SetReal(out, kReals[choice]);
    switch (choice % 12) {
    case 0: return ScriptValue_SetReal(out, in.Take<int32_t>());
    case 1: return ScriptValue_SetReal(out, in.Take<double>());
    case 2: return ScriptValue_SetReal(out, in.Byte() % 8);
    case 3: return ScriptValue_InitString(out, "");
    case 4: return ScriptValue_InitString(out, g_megabyte.c_str());
    case 5: {
        // A short fuzzed text: names, paths, formats.
        char text[17] = {};
        const uint8_t length = in.Byte() % 16;
        for (uint8_t i = 0; i < length; i++) text[i] = char(in.Byte());
        return ScriptValue_InitString(out, text);
    }
    case 6: return ScriptValue_SetUndefined(out);
    case 7:
        out->kind = VALUE_INT64;
        out->flags = 0;
        out->i64 = in.Take<int64_t>();
        return;
    case 8:
        out->kind = VALUE_BOOL;
        out->flags = 0;
        out->real = in.Byte() & 1;
        return;
    default:
        if (pool.empty()) return ScriptValue_SetReal(out, in.Byte() % 4);
        return Op_CopyValue(out, &pool[in.Byte() % pool.size()]);
    }
}

// The instance the calls run as: the room's first, else a detached one.
CInstance* Self() { return Run_Room && Run_Room->m_active.head ? Run_Room->m_active.head : g_detached; }

void Call(Reader& in, std::vector<ScriptValue>& pool)
{
    const int32_t index = g_callable[in.Take<uint16_t>() % g_callable.size()];
    const char* name = nullptr;
    BuiltinFunction implementation = nullptr;
    int32_t declared = 0;
    Function_GetByIndex(index, &name, &implementation, &declared);
    // As the code that calls a builtin does: never fewer arguments than it declares.
    const uint8_t shape = in.Byte();
    const int32_t argc = declared >= 0 ? declared + (shape & 0x80 ? shape % 4 : 0) : shape % 17;
    std::vector<ScriptValue> values(size_t(argc) + 1);
    std::vector<ScriptValue*> args;
    for (int32_t i = 0; i < argc; i++) {
        ScriptValue_SetUndefined(&values[size_t(i)]);
        MakeArgument(in, pool, &values[size_t(i)]);
        args.push_back(&values[size_t(i)]);
    }
    if (g_trace) {
        std::fprintf(stderr, "%s(", name);
        for (int32_t i = 0; i < argc; i++) {
            const ScriptValue& v = values[size_t(i)];
            const uint32_t kind = ScriptValue_Kind(&v);
            if (kind == VALUE_REAL || kind == VALUE_BOOL) std::fprintf(stderr, "%s%.17g", i ? ", " : "", v.real);
            else if (kind == VALUE_STRING) std::fprintf(stderr, "%s\"%.20s\"", i ? ", " : "", ScriptValue_GetStringText(&v));
            else std::fprintf(stderr, "%s<kind %u>", i ? ", " : "", kind);
        }
        std::fprintf(stderr, ")\n");
    }
    ScriptValue result{};
    ScriptValue_SetUndefined(&result);
    Function_CallByIndex(Self(), Self(), &result, argc, index, args.data());
    for (int32_t i = 0; i < argc; i++) ScriptValue_Release(&values[size_t(i)]);
    if (g_trace) {
        long pages = 0, resident = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
            std::fclose(statm);
        }
        std::fprintf(stderr, "  resident %ld MB\n", resident * 4096 / 1048576);
    }
    if (pool.size() < 32) pool.push_back(result);
    else ScriptValue_Release(&result);
    // An error that would end the game is a clear error here too: the run goes on.
    if (g_ErrorAborting) Error_ResetState();
    g_RoomChangeCode = g_RoomChangeCode == ROOM_CHANGE_ABORT ? ROOM_CHANGE_NONE : g_RoomChangeCode;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = Start();
    if (!started) std::abort();
    Reader in{data, size};
    std::vector<ScriptValue> pool;
    for (int32_t calls = 0; calls < 8 && in.More(); calls++) Call(in, pool);
    for (ScriptValue& value : pool) ScriptValue_Release(&value);
    // The frame runs what the calls set up: particles, physics, drawing. Now and then the
    // run starts again, so that what inputs leave behind does not pile up.
    if (!Entry_Frame() || ++g_inputs % 64 == 0) {
        delete g_detached;
        Entry_EndRun();
        if (!StartRun()) std::abort();
    }
    return 0;
}
