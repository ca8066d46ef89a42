// Calls the registered builtins of every family with hostile argument values: the
// numbers and texts a script can pass (NaN, infinities, -1, 0, 2^31, 2^53, 1e300, empty
// and 1 MB texts), fuzzed counts, and the ids earlier calls gave back, stale or of
// another kind. The run is the real runtime on a writer-made game, its first room
// given a physics world, one frame stepped after each input. Each call must end in a
// bounded result or a clear error; the per-input time and memory limits are libFuzzer's
// (scripts/fuzz passes them). With QV_FUZZ_TRACE set, each call is printed before it runs,
// and the resident memory after it.
// An input that starts with "calls\n" is written out instead, a call a line: the
// builtin's name, then its arguments apart by spaces, each a number ("nan", "inf" and
// "-3e9" too), a "text" without quotes in it, "undefined", or $n for what call n of the
// input gave back (the seeds in fuzz/corpus/builtin_args_fuzz and fuzz/corpus-slow are
// written so).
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
#include <cerrno>
#include <cmath>
#include <csignal>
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

// Builtins that end or restart the run or start another game, wait for a player that a
// headless run does not have, or reach past the machine (connections, datagrams and
// name look-ups to fuzzed addresses; the servers bind to loopback and stay).
bool Excluded(const char* name)
{
    static const char* const kNames[] = {
        "game_end", "game_restart", "game_load", "game_load_buffer", "room_restart", "zbg_player_run",
        "keyboard_wait", "mouse_wait", "network_connect", "network_connect_raw", "network_send_broadcast",
        "network_send_udp", "network_send_udp_raw", "network_resolve"};
    for (const char* n : kNames)
        if (std::strcmp(name, n) == 0) return true;
    // QV_FUZZ_SKIP names more, apart by commas: a find already known need not stop a search.
    const char* skip = std::getenv("QV_FUZZ_SKIP");
    if (skip && (std::string(",") + skip + ",").find("," + std::string(name) + ",") != std::string::npos) return true;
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

std::filesystem::path g_root; // the program and save folders

void EndRun()
{
    delete g_detached;
    g_detached = nullptr;
    Entry_EndRun();
}
bool g_running = false;

void RemoveFolders()
{
    std::error_code ignored;
    std::filesystem::remove_all(g_root, ignored);
}

// The test run's replay of the seeds (which renames the entry) ends the run after each
// input, so that at exit nothing is left that the leak check would take for lost.
#ifdef LLVMFuzzerTestOneInput
constexpr bool kEndEveryRun = true;
#else
constexpr bool kEndEveryRun = false;
#endif

#ifndef LLVMFuzzerTestOneInput
// libFuzzer's own leak check after an input finds what the input lost. When a worker ends
// (its time or run count up) the game still runs, and the runtime's static tables are
// destroyed before the check at exit would run: everything the game holds would count as
// lost, and every forked job as a crash. That check is left out.
extern "C" const char* __lsan_default_options() { return "leak_check_at_exit=0"; }
#endif

// The folders of earlier processes that are gone: libFuzzer ends some of its workers
// without the exit handlers.
void RemoveStaleFolders(const std::filesystem::path& temporary)
{
    const std::string prefix = "qv_builtin_args_";
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(temporary, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (pid > 0 && kill(pid_t(pid), 0) != 0 && errno == ESRCH) std::filesystem::remove_all(entry.path(), ignored);
    }
}

bool Start()
{
    namespace fs = std::filesystem;
    RemoveStaleFolders(fs::temp_directory_path());
    const fs::path root = g_root = fs::temp_directory_path() / ("qv_builtin_args_" + std::to_string(getpid()));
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
    g_running = true;
    std::atexit(RemoveFolders);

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

// Calls builtin `index` with the values, which it then releases; the result joins the pool.
void Run(int32_t index, std::vector<ScriptValue>& values, std::vector<ScriptValue>& pool)
{
    const char* name = nullptr;
    BuiltinFunction implementation = nullptr;
    int32_t declared = 0;
    Function_GetByIndex(index, &name, &implementation, &declared);
    // As the code that calls a builtin does: never fewer arguments than it declares.
    while (int32_t(values.size()) < declared) {
        values.emplace_back();
        ScriptValue_SetUndefined(&values.back());
    }
    const int32_t argc = int32_t(values.size());
    std::vector<ScriptValue*> args;
    for (ScriptValue& value : values) args.push_back(&value);
    if (g_trace) {
        std::fprintf(stderr, "%s(", name);
        for (int32_t i = 0; i < argc; i++) {
            const ScriptValue& v = values[size_t(i)];
            const uint32_t kind = ScriptValue_Kind(&v);
            const char* comma = i ? ", " : "";
            if (kind == VALUE_REAL || kind == VALUE_BOOL) std::fprintf(stderr, "%s%.17g", comma, v.real);
            else if (kind == VALUE_STRING) std::fprintf(stderr, "%s\"%.20s\"", comma, ScriptValue_GetStringText(&v));
            else std::fprintf(stderr, "%s<kind %u>", comma, kind);
        }
        std::fprintf(stderr, ")\n");
    }
    ScriptValue result{};
    ScriptValue_SetUndefined(&result);
    Function_CallByIndex(Self(), Self(), &result, argc, index, args.data());
    for (ScriptValue& value : values) ScriptValue_Release(&value);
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

void Call(Reader& in, std::vector<ScriptValue>& pool)
{
    const int32_t index = g_callable[in.Take<uint16_t>() % g_callable.size()];
    const char* name = nullptr;
    BuiltinFunction implementation = nullptr;
    int32_t declared = 0;
    Function_GetByIndex(index, &name, &implementation, &declared);
    const uint8_t shape = in.Byte();
    const int32_t argc = declared >= 0 ? declared + (shape & 0x80 ? shape % 4 : 0) : shape % 17;
    std::vector<ScriptValue> values(static_cast<size_t>(argc));
    for (ScriptValue& value : values) {
        ScriptValue_SetUndefined(&value);
        MakeArgument(in, pool, &value);
    }
    Run(index, values, pool);
}

// One line of a written input; a builtin that is not called is passed over.
void CallLine(const std::string& line, std::vector<ScriptValue>& pool)
{
    size_t at = std::min(line.find(' '), line.size());
    int32_t index = -1;
    if (!Function_Find(line.substr(0, at).c_str(), &index) ||
        std::find(g_callable.begin(), g_callable.end(), index) == g_callable.end())
        return;
    std::vector<ScriptValue> values;
    for (;;) {
        while (at < line.size() && line[at] == ' ') at++;
        if (at == line.size()) break;
        ScriptValue& value = values.emplace_back();
        ScriptValue_SetUndefined(&value);
        if (line[at] == '"') {
            const size_t close = std::min(line.find('"', at + 1), line.size());
            ScriptValue_InitString(&value, line.substr(at + 1, close - at - 1).c_str());
            at = std::min(close + 1, line.size());
            continue;
        }
        const size_t end = std::min(line.find(' ', at), line.size());
        const std::string word = line.substr(at, end - at);
        at = end;
        const size_t earlier = word[0] == '$' ? std::strtoul(word.c_str() + 1, nullptr, 10) : pool.size();
        if (earlier < pool.size()) Op_CopyValue(&value, &pool[earlier]);
        else if (word != "undefined") ScriptValue_SetReal(&value, std::strtod(word.c_str(), nullptr));
    }
    Run(index, values, pool);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = Start();
    if (!started) std::abort();
    if (!g_running && !StartRun()) std::abort();
    g_running = true;
    std::vector<ScriptValue> pool;
    constexpr char kWritten[] = "calls\n";
    if (size > 6 && std::memcmp(data, kWritten, 6) == 0) {
        std::string text(reinterpret_cast<const char*>(data) + 6, size - 6), line;
        for (size_t start = 0; start < text.size() && pool.size() < 32;) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            line = text.substr(start, end - start);
            if (!line.empty()) CallLine(line, pool);
            start = end + 1;
        }
    } else {
        Reader in{data, size};
        for (int32_t calls = 0; calls < 8 && in.More(); calls++) Call(in, pool);
    }
    for (ScriptValue& value : pool) ScriptValue_Release(&value);
    // The frame runs what the calls set up: particles, physics, drawing. Now and then the
    // run starts again, so that what inputs leave behind does not pile up.
    if (!Entry_Frame() || kEndEveryRun || ++g_inputs % 64 == 0) {
        EndRun();
        g_running = false;
    }
    return 0;
}
