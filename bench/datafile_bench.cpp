// Loading a 50 MB writer-made data file (RunnerLoadGame, the pre-scan and the chunk pass,
// with every function and variable occurrence patched) against a plain read of it: one
// read into the kind of block the loader reads into, and that read with one write at
// every occurrence. The three take turns in every round, so that a loaded machine
// disturbs them alike; each reports the fastest round. The file lives in a temporary
// folder of its own that goes when the benchmarks end.
#include "Files/Code/CodeConstant.h"
#include "Files/Code/Function.h"
#include "Files/Debug/Console.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/LoadGame.h"
#include "Host/System/System.h"
#include "tools/datafile/DataFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {
constexpr uint32_t kEntries = 1000;
constexpr uint32_t kEntryBytes = 50 * 1024;
constexpr uint32_t kSpacing = 1024; // one function and one variable occurrence per KB

void Builtin(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}

// A folder of its own under the system's temporary folder, removed at exit.
struct TemporaryFolder {
    std::filesystem::path path;
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv_bench_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::string& BigFile()
{
    static TemporaryFolder folder;
    static const std::string path = [] {
        datafile::DataFile df = datafile::DataFile::Minimal();
        df.functions.clear();
        df.variables.clear();
        df.code.clear();
        df.scripts.clear();
        df.globalInit.clear();
        df.gameEnd.clear();
        df.objects.clear();
        df.debugInfo = {};
        datafile::Function call{"show_debug_message", {}};
        datafile::Variable score{"score", -1, 0, {}};
        for (uint32_t i = 0; i < kEntries; i++) {
            datafile::CodeEntry e;
            e.name = "lum_Script_bench" + std::to_string(i);
            e.bytecode.assign(kEntryBytes, 0);
            for (uint32_t at = 0; at < kEntryBytes; at += kSpacing) {
                call.occurrences.push_back({i, at});
                score.occurrences.push_back({i, at + kSpacing / 2});
            }
            df.code.push_back(std::move(e));
        }
        df.functions.push_back(call);
        df.variables.push_back(score);
        df.instanceCount = 1;
        std::string file = (folder.path / "data.win").string();
        df.WriteToFile(file);
        return file;
    }();
    return path;
}

template <typename Work>
double Milliseconds(Work work)
{
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One read of the whole file into a bulk block; with `touch`, then one write wherever an
// occurrence lies (every half KB), in address order: the floor of a load that patches
// this file after reading it.
void PlainRead(const std::string& path, size_t size, bool touch)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    auto* block = static_cast<uint8_t*>(Host::System_AllocBulk(size + 1));
    benchmark::DoNotOptimize(std::fread(block, 1, size, f));
    std::fclose(f);
    if (touch) {
        for (size_t at = 0; at < size; at += kSpacing / 2) block[at] = uint8_t(at);
        benchmark::ClobberMemory();
    }
    Host::System_FreeBulk(block, size + 1);
}

// The load and the release of its block, as the plain read releases its own; the
// builtin and constant tables are emptied outside the time, so that every load starts
// from empty tables as the one load of a run does.
bool LoadGame(double* milliseconds)
{
    Function_Add("show_debug_message", Builtin, 1);
    bool ok = true;
    *milliseconds = Milliseconds([&ok] {
        ok = RunnerLoadGame() && GameFile_PreScan(RunnerLoadGame_Data(), RunnerLoadGame_Length()) && LoadGameData();
        Code_FreeEntries();
    });
    Function_FreeAll();
    Code_Constant_FreeAll();
    return ok;
}

// The time is the load's; the counters give the fastest round of each and the ratio of
// the load to the plain read.
void BM_LoadAgainstPlainRead(benchmark::State& state)
{
    const std::string& path = BigFile();
    size_t size = std::filesystem::file_size(path);
    static DummyConsole quiet;
    DebugConsole = &quiet;
    StartupConsole = &quiet;
    RunnerLoadGame_SetDataFilePath(path.c_str());
    double plain = 1e9, touched = 1e9, load = 1e9;
    for (auto _ : state) {
        plain = std::min(plain, Milliseconds([&] { PlainRead(path, size, false); }));
        touched = std::min(touched, Milliseconds([&] { PlainRead(path, size, true); }));
        double took = 0;
        if (!LoadGame(&took)) state.SkipWithError("the file did not load");
        load = std::min(load, took);
        state.SetIterationTime(took / 1000);
    }
    state.counters["plain_ms"] = plain;
    state.counters["touch_ms"] = touched;
    state.counters["load_ms"] = load;
    state.counters["load_per_plain"] = load / plain;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}
BENCHMARK(BM_LoadAgainstPlainRead)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
} // namespace
