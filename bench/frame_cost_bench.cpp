// The game's frame cost on the replays of the recorded runs of tests/game/runs (the first
// area to death in the Catacombs, a pause and resume, a retry after death, the final boss
// fought in the Abyss), replayed whole through the game harness, every frame timed: its
// step (the frame without its drawing) and its draw (the draw pass and the present) apart,
// in processor time of the one thread that runs them (the renderer's too with
// LP_NUM_THREADS=0), which other processes on the core do not inflate. Each run prints
// the median, the 99th percentile and the maximum of step and of step + draw over its
// frames, and its worst frames; the counters give them over the frames of every run. Two
// windows: the game's own view, 160 x 284 (the portrait layout at scale 1, from a save.ini
// shipped beside the data file), and the desktop's default, the 4:3 layout at scale 2
// (760 x 568). Targets on llvmpipe at 160 x 284: step under 1 ms at the 99th percentile
// and 2 ms at most; step + draw under 4 ms at the 99th percentile and 6 ms at most; at
// 760 x 568 step + draw under 8 ms at the 99th percentile; on the null device (which
// draws no pixels) every step under 1 ms. On one core:
//   LP_NUM_THREADS=0 taskset -c 13 scripts/bench --benchmark_filter=ReplayEveryFrame
#include "GameNames.h"
#include "game/Game.h"
#include "support/GameHarness.h"

#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/IO/IO.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run.h"
#include "Host/Gpu/Gpu.h"
#include "Host/Gpu/Null/NullGpu.h"
#include "bench/SameRun.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#ifndef QV_RUNS_DIR
#error "QV_RUNS_DIR names the folder of the recorded runs"
#endif

namespace {

namespace fs = std::filesystem;

struct Frame {
    int32_t number = 0;             // from 1, as QUORVANE_SCREENSHOT_AT counts
    int32_t active = 0, asleep = 0; // instances alive: active, and deactivated
    double stepMs = 0, drawMs = 0;  // processor time
    double wallMs = 0;              // the whole frame
    int32_t area = 0;               // where the player was
    bool inWell = false;
};

struct Layout {
    const char* name;
    const char* saveIni; // shipped beside the data file; null: none, the first start's
};
const Layout kGameView = {"160x284", "[option]\r\ntaterotation=1\r\npcDispScale=1\r\n"};
const Layout kDesktopDefault = {"760x568", nullptr};

// A recorded run: its file's name, and what the game is given after the first frame (as
// the run's test gives it).
struct RecordedRun {
    const char* name;
    void (*afterFirstFrame)();
};
const RecordedRun kRuns[] = {
    {"first_area", nullptr},
    {"pause_resume", nullptr},
    {"retry_from_death", nullptr},
    {"final_boss", [] { game::global.debugMode = 1; }},
};
constexpr size_t kRunCount = std::size(kRuns);

// The run through every area and the boss's fight, for the busiest frames.
const RecordedRun kEveryArea = {"every_area", nullptr};
const RecordedRun& kFinalBoss = kRuns[3];

// A run unpacked, with its number of frames.
struct Recording {
    fs::path path;
    size_t frames = 0;
};

// Removes every unpacked copy when the process ends, however the benchmarks went.
struct Unpacked {
    std::map<std::string, Recording> recordings;
    ~Unpacked()
    {
        std::error_code ignored;
        for (const auto& [name, r] : recordings)
            if (!r.path.empty()) fs::remove(r.path, ignored);
    }
};

const Recording& Unpack(const RecordedRun& run)
{
    static Unpacked unpacked;
    Recording& r = unpacked.recordings[run.name];
    if (!r.path.empty()) return r;
    r.path = fs::temp_directory_path() / ("qv_frame_cost_" + std::string(run.name) + "_" + std::to_string(getpid()) + ".rec");
    gzFile in = gzopen((fs::path(QV_RUNS_DIR) / (std::string(run.name) + ".rec.gz")).c_str(), "rb");
    if (!in) return r;
    std::ofstream out(r.path, std::ios::binary);
    char block[1 << 16];
    size_t total = 0;
    for (int n; (n = gzread(in, block, sizeof block)) > 0; total += size_t(n)) out.write(block, n);
    gzclose(in);
    r.frames = total % IO_RECORD_SIZE == 0 ? total / IO_RECORD_SIZE : 0;
    return r;
}

struct Times {
    double wallMs, threadMs;
};

Times Now()
{
    timespec thread{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(),
            double(thread.tv_sec) * 1e3 + double(thread.tv_nsec) / 1e6};
}

double Real(const GameHarness& harness, const char* name)
{
    const TestValue v = harness.Global(name);
    return v.kind == VALUE_REAL || v.kind == VALUE_BOOL ? v.real : -12345;
}

struct Replay {
    std::vector<Frame> frames;
    int32_t width = 0, height = 0;
    std::string adapter, error;
};

// The run replayed whole; the null device in place of the process's own with `null`.
Replay ReplayRun(const RecordedRun& run, const Layout& layout, bool null)
{
    Replay replay;
    const Recording& recording = Unpack(run);
    if (recording.frames == 0) {
        replay.error = std::string(run.name) + ".rec.gz cannot be read";
        return replay;
    }
    static std::string whyNot;
    static Host::IGpu* nullGpu = Host::NullGpu_Open(nullptr, &whyNot);
    Host::Gpu_SetBackEnd(null ? nullGpu : nullptr);
    GameHarness::Options options{QV_STANDIN_PATH, Game_FillLink, {"-playback", recording.path.string()}};
    if (layout.saveIni) options.files.emplace_back("save.ini", layout.saveIni);
    {
        GameHarness harness(options);
        // As the runs' fixture starts the run the tests record on.
        const bool started = harness.Start();
        if (started) fs::copy_file(QV_LANGUAGE_INI, harness.ProgramFolder() / "language.ini");
        replay.frames.reserve(recording.frames);
        for (size_t n = 1; started && n <= recording.frames; n++) {
            const Times start = Now();
            if (!harness.Step(1)) {
                replay.error = "the replay ended at frame " + std::to_string(n);
                break;
            }
            const Times end = Now();
            Frame frame;
            frame.number = int32_t(n);
            frame.drawMs = double(g_FrameDrawTime.threadNanoseconds) / 1e6;
            frame.stepMs = end.threadMs - start.threadMs - frame.drawMs;
            frame.wallMs = end.wallMs - start.wallMs;
            if (Run_Room) {
                frame.active = Run_Room->m_active.count;
                frame.asleep = Run_Room->m_deactivated.count;
            }
            frame.area = int32_t(Real(harness, "area"));
            frame.inWell = harness.Room() == game::rmMain;
            replay.frames.push_back(frame);
            if (n == 1 && run.afterFirstFrame) run.afterFirstFrame();
        }
        if (!started) replay.error = "the run did not start";
        GR_D3D_GetBackBufferSize(&replay.width, &replay.height);
        replay.adapter = GR_D3D_GetAdapterDescription();
        // The first area's recorded end: dead in the Catacombs' first level with 122 gems.
        if (replay.error.empty() && &run == &kRuns[0] &&
            (harness.Room() != game::rmMain || Real(harness, "area") != 2 || Real(harness, "level") != 1 ||
             Real(harness, "currency") != 122 || Real(harness, "death") < 0.5))
            replay.error = "the replay left the recorded run";
    }
    Host::Gpu_SetBackEnd(nullptr);
    return replay;
}

// The value below which the given share of the values lie (nearest rank).
double Percentile(std::vector<double> values, double share)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t rank = size_t(std::ceil(share * double(values.size())));
    return values[std::clamp(rank, size_t(1), values.size()) - 1];
}

struct Spread {
    double median, p99, max;
};

Spread SpreadOf(const std::vector<double>& values)
{
    return {Percentile(values, 0.5), Percentile(values, 0.99), Percentile(values, 1)};
}

constexpr size_t kWorstFrames = 5;

void PrintRun(const char* name, const std::vector<Frame>& frames)
{
    std::vector<double> step, whole;
    for (const Frame& f : frames) {
        step.push_back(f.stepMs);
        whole.push_back(f.stepMs + f.drawMs);
    }
    const Spread s = SpreadOf(step), w = SpreadOf(whole);
    std::printf("  %-16s %5zu frames; step median %.3f, p99 %.3f, max %.3f ms; step + draw median %.3f, p99 "
                "%.3f, max %.3f ms\n",
                name, frames.size(), s.median, s.p99, s.max, w.median, w.p99, w.max);
    std::vector<Frame> worst = frames;
    const size_t shown = std::min(worst.size(), kWorstFrames);
    std::partial_sort(worst.begin(), worst.begin() + ptrdiff_t(shown), worst.end(), [](const Frame& x, const Frame& y) {
        return x.stepMs + x.drawMs > y.stepMs + y.drawMs;
    });
    for (size_t n = 0; n < shown; n++) {
        const Frame& f = worst[n];
        std::printf("    frame %5d: %4d instances active, %3d asleep; step %6.3f ms, draw %6.3f ms (wall %6.3f ms)\n",
                    f.number, f.active, f.asleep, f.stepMs, f.drawMs, f.wallMs);
    }
    // The step's own targets: its worst frames are seldom the worst whole frames.
    std::partial_sort(worst.begin(), worst.begin() + ptrdiff_t(shown), worst.end(),
                      [](const Frame& x, const Frame& y) { return x.stepMs > y.stepMs; });
    std::printf("    worst steps:");
    for (size_t n = 0; n < shown; n++) std::printf("%s frame %d %.3f ms", n ? "," : "", worst[n].number, worst[n].stepMs);
    std::printf("\n");
}

void BM_ReplayEveryFrame(benchmark::State& state, const Layout* layout, bool null)
{
    std::vector<Frame> all;
    Replay last;
    std::vector<std::vector<Frame>> runs(kRunCount);
    for (auto _ : state) {
        all.clear();
        double total = 0;
        for (size_t run = 0; run < kRunCount; run++) {
            last = ReplayRun(kRuns[run], *layout, null);
            if (!last.error.empty()) {
                state.SkipWithError((std::string(kRuns[run].name) + ": " + last.error).c_str());
                return;
            }
            runs[run] = last.frames;
            for (const Frame& f : last.frames) total += f.stepMs + f.drawMs;
            all.insert(all.end(), last.frames.begin(), last.frames.end());
        }
        state.SetIterationTime(total / 1000);
    }
    std::printf("%s window (%d x %d) on the %s (%s), every frame of every recorded run:\n", layout->name, last.width,
                last.height, null ? "null device" : "device", last.adapter.c_str());
    for (size_t run = 0; run < kRunCount; run++) PrintRun(kRuns[run].name, runs[run]);
    std::vector<double> step, whole;
    for (const Frame& f : all) {
        step.push_back(f.stepMs);
        whole.push_back(f.stepMs + f.drawMs);
    }
    const Spread s = SpreadOf(step), w = SpreadOf(whole);
    state.counters["frames"] = double(all.size());
    state.counters["step_median_ms"] = s.median;
    state.counters["step_p99_ms"] = s.p99;
    state.counters["step_max_ms"] = s.max;
    state.counters["frame_median_ms"] = w.median;
    state.counters["frame_p99_ms"] = w.p99;
    state.counters["frame_max_ms"] = w.max;
    state.SetLabel(std::to_string(last.width) + "x" + std::to_string(last.height) + " " +
                   (null ? std::string("null") : last.adapter));
}

// Each frame's fastest of the rounds: a replay makes the same frames every time.
void KeepFastest(std::vector<Frame>& fastest, const std::vector<Frame>& frames)
{
    if (fastest.size() != frames.size()) {
        fastest = frames;
        return;
    }
    for (size_t n = 0; n < frames.size(); n++)
        if (frames[n].stepMs + frames[n].drawMs < fastest[n].stepMs + fastest[n].drawMs) fastest[n] = frames[n];
}

// The share of a run's frames in the well that the most instances fill.
constexpr double kBusiestShare = 0.05;

struct Busiest {
    size_t frames = 0;
    int32_t fewest = 0, most = 0; // instances active
    Spread whole{};               // step + draw
};

// The busiest frames in the well of `area` (0: every area).
Busiest BusiestOf(std::vector<Frame> frames, int32_t area)
{
    std::erase_if(frames, [&](const Frame& f) { return !f.inWell || (area != 0 && f.area != area); });
    std::sort(frames.begin(), frames.end(), [](const Frame& x, const Frame& y) { return x.active > y.active; });
    Busiest busiest;
    frames.resize(std::min(frames.size(), std::max<size_t>(1, size_t(double(frames.size()) * kBusiestShare))));
    if (frames.empty()) return busiest;
    std::vector<double> whole;
    for (const Frame& f : frames) whole.push_back(f.stepMs + f.drawMs);
    busiest.frames = frames.size();
    busiest.most = frames.front().active;
    busiest.fewest = frames.back().active;
    busiest.whole = SpreadOf(whole);
    return busiest;
}

// The busiest frames of the run through every area, Limbo's waves, and of the final boss's
// fight (the fight that the_end carries on from, key for key), the boss's summons, against
// the busiest of the first area's run: the replays in turns within one run (SameRun.h), two
// rounds, each frame's figure its fastest. Target: each median within 2x of the first area's.
//   LP_NUM_THREADS=0 taskset -c 13 scripts/bench --benchmark_filter=BusiestFrames
void BM_BusiestFrames(benchmark::State& state, const Layout* layout, bool null)
{
    constexpr int kRounds = 2;
    std::vector<Frame> limbo, boss, firstArea;
    std::string error;
    const auto replay = [&](const RecordedRun& run, std::vector<Frame>& fastest) {
        const Replay r = ReplayRun(run, *layout, null);
        if (!r.error.empty() && error.empty()) error = std::string(run.name) + ": " + r.error;
        KeepFastest(fastest, r.frames);
    };
    for (auto _ : state) {
        SameRun_Fastest(
            kRounds,
            [&] {
                replay(kEveryArea, limbo);
                replay(kFinalBoss, boss);
            },
            [&] { replay(kRuns[0], firstArea); });
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    const Busiest a = BusiestOf(limbo, 4), c = BusiestOf(boss, 5), b = BusiestOf(firstArea, 0);
    if (a.frames == 0 || b.frames == 0 || c.frames == 0) {
        state.SkipWithError("every_area never reached Limbo, or final_boss the Abyss");
        return;
    }
    std::printf("%s window on the %s, the busiest %g%% of the frames in the well, fastest of %d rounds:\n",
                layout->name, null ? "null device" : "device", kBusiestShare * 100, kRounds);
    for (const auto& [name, f] : {std::pair{"every_area Limbo", a}, std::pair{"final_boss Abyss", c}, std::pair{"first_area", b}})
        std::printf("  %-16s %4zu frames, %d to %d instances active; step + draw median %.3f, p99 %.3f, max %.3f ms\n",
                    name, f.frames, f.fewest, f.most, f.whole.median, f.whole.p99, f.whole.max);
    state.counters["limbo_instances"] = a.most;
    state.counters["first_area_instances"] = b.most;
    state.counters["limbo_ms"] = a.whole.median;
    state.counters["first_area_ms"] = b.whole.median;
    state.counters["ratio"] = a.whole.median / b.whole.median;
    state.counters["boss_instances"] = c.most;
    state.counters["boss_ms"] = c.whole.median;
    state.counters["boss_ratio"] = c.whole.median / b.whole.median;
}

// Each replays every run once an iteration; --benchmark_repetitions gives several.
const bool g_registered = [] {
    for (const Layout* layout : {&kGameView, &kDesktopDefault})
        for (bool null : {true, false})
            benchmark::RegisterBenchmark(
                (std::string("BM_ReplayEveryFrame/") + (null ? "null/" : "device/") + layout->name).c_str(),
                BM_ReplayEveryFrame, layout, null)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    for (bool null : {true, false})
        benchmark::RegisterBenchmark((std::string("BM_BusiestFrames/") + (null ? "null/" : "device/") + kGameView.name).c_str(),
                                     BM_BusiestFrames, &kGameView, null)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
