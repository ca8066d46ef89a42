// The game's frame cost on the replay of a recorded run: tests/game/runs/first_area.rec.gz
// (the surface, the Cavern's three levels with shots, stomps and a shop, death in the
// Catacombs) replayed through the game harness, every frame timed, its step (the frame
// without its drawing) and its draw (the draw pass and the present) apart, in processor
// time of the one thread that runs them (the renderer's too with LP_NUM_THREADS=0), which
// other processes on the core do not inflate; the wall time of whole frames beside. The
// frames with the most instances alive are printed with their instance counts, and the
// benchmark reports their medians. Two windows: the game's own view, 160 x 284 (the
// portrait layout at scale 1, from a save.ini shipped beside the data file), and the
// desktop's default, the 4:3 layout at scale 2 (760 x 568). Target: step under 1 ms and
// step + draw under 4 ms on llvmpipe at 160 x 284. On one core:
//   LP_NUM_THREADS=0 taskset -c 13 scripts/bench --benchmark_filter=ReplayBusiestFrames
// The null device (QUORVANE_GPU=null's) draws no pixels: its step is the yardstick.
#include "GameNames.h"
#include "game/Game.h"
#include "support/GameHarness.h"

#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/IO/IO.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run.h"
#include "Host/Gpu/Gpu.h"
#include "Host/Gpu/Null/NullGpu.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef QV_RUNS_DIR
#error "QV_RUNS_DIR names the folder of the recorded runs"
#endif

namespace {

namespace fs = std::filesystem;

constexpr size_t kBusiestFrames = 10;

struct Frame {
    int32_t number = 0;             // from 1, as QUORVANE_SCREENSHOT_AT counts
    int32_t active = 0, asleep = 0; // instances alive: active, and deactivated
    double stepMs = 0, drawMs = 0;  // processor time
    double wallMs = 0;              // the whole frame
};

struct Layout {
    const char* name;
    const char* saveIni; // shipped beside the data file; null: none, the first start's
};
const Layout kGameView = {"160x284", "[option]\r\ntaterotation=1\r\npcDispScale=1\r\n"};
const Layout kDesktopDefault = {"760x568", nullptr};

// The recording unpacked once; its number of frames.
struct Recording {
    fs::path path;
    size_t frames = 0;
};

const Recording& FirstArea()
{
    static const Recording recording = [] {
        Recording r;
        r.path = fs::temp_directory_path() / ("qv_frame_cost_" + std::to_string(getpid()) + ".rec");
        gzFile in = gzopen((fs::path(QV_RUNS_DIR) / "first_area.rec.gz").c_str(), "rb");
        if (!in) return r;
        std::ofstream out(r.path, std::ios::binary);
        char block[1 << 16];
        size_t total = 0;
        for (int n; (n = gzread(in, block, sizeof block)) > 0; total += size_t(n)) out.write(block, n);
        gzclose(in);
        r.frames = total % IO_RECORD_SIZE == 0 ? total / IO_RECORD_SIZE : 0;
        std::atexit([] { fs::remove(FirstArea().path); });
        return r;
    }();
    return recording;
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

// The recording replayed up to `last` (0: to its end, which is then checked); the null
// device in place of the process's own with `null`.
Replay ReplayFirstArea(const Layout& layout, bool null, size_t last)
{
    Replay replay;
    const Recording& recording = FirstArea();
    if (recording.frames == 0) {
        replay.error = "first_area.rec.gz cannot be read";
        return replay;
    }
    static std::string whyNot;
    static Host::IGpu* nullGpu = Host::NullGpu_Open(nullptr, &whyNot);
    Host::Gpu_SetHost(null ? nullGpu : nullptr);
    GameHarness::Options options{QV_STANDIN_PATH, Game_FillLink, {"-playback", recording.path.string()}};
    if (layout.saveIni) options.files.emplace_back("save.ini", layout.saveIni);
    GameHarness harness(options);
    // As the game fixture starts the run the tests record on.
    const bool started = harness.Start();
    if (started) fs::copy_file(QV_LANGUAGE_INI, harness.ProgramFolder() / "language.ini");
    const size_t frames = last ? std::min(last, recording.frames) : recording.frames;
    replay.frames.reserve(frames);
    for (size_t n = 1; started && n <= frames; n++) {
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
        replay.frames.push_back(frame);
    }
    if (!started) replay.error = "the run did not start";
    GR_D3D_GetBackBufferSize(&replay.width, &replay.height);
    replay.adapter = GR_D3D_GetAdapterDescription();
    // The recorded run's end: dead in the Catacombs' first level with 122 gems.
    if (replay.error.empty() && !last &&
        (harness.Room() != game::rmMain || Real(harness, "area") != 2 || Real(harness, "level") != 1 ||
         Real(harness, "currency") != 122 || Real(harness, "death") < 0.5))
        replay.error = "the replay left the recorded run";
    harness.End();
    Host::Gpu_SetHost(nullptr);
    return replay;
}

// The frames of the most active instances, from a whole replay on the null device: the
// same frames on any device, since drawing changes nothing that the run meets.
struct Busiest {
    std::vector<Frame> frames; // by instances, then by frame number
    size_t last = 0;
    std::string error;
};

const Busiest& BusiestFrames(const Layout& layout)
{
    static Busiest kept[2];
    static bool found[2] = {};
    const int which = &layout == &kGameView ? 0 : 1;
    Busiest& b = kept[which];
    if (found[which]) return b;
    found[which] = true;
    Replay replay = ReplayFirstArea(layout, true, 0);
    b.error = replay.error;
    b.frames = std::move(replay.frames);
    std::stable_sort(b.frames.begin(), b.frames.end(), [](const Frame& x, const Frame& y) { return x.active > y.active; });
    b.frames.resize(std::min(b.frames.size(), kBusiestFrames));
    for (const Frame& f : b.frames) b.last = std::max(b.last, size_t(f.number));
    return b;
}

double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_ReplayBusiestFrames(benchmark::State& state, const Layout* layout, bool null)
{
    const Busiest& busiest = BusiestFrames(*layout);
    if (!busiest.error.empty()) {
        state.SkipWithError(busiest.error.c_str());
        return;
    }
    std::vector<Frame> timed;
    Replay replay;
    for (auto _ : state) {
        replay = ReplayFirstArea(*layout, null, busiest.last);
        timed.clear();
        for (const Frame& f : busiest.frames) {
            if (size_t(f.number) > replay.frames.size() || replay.frames[size_t(f.number - 1)].active != f.active) {
                replay.error = "the replay left the recorded run by frame " + std::to_string(f.number);
                break;
            }
            timed.push_back(replay.frames[size_t(f.number - 1)]);
        }
        if (!replay.error.empty()) {
            state.SkipWithError(replay.error.c_str());
            return;
        }
        std::vector<double> frameMs;
        for (const Frame& f : timed) frameMs.push_back(f.stepMs + f.drawMs);
        state.SetIterationTime(Median(frameMs) / 1000);
    }
    std::vector<double> step, draw, active, wall, whole;
    std::printf("%s window (%d x %d) on the %s (%s), the frames of the most instances alive:\n", layout->name,
                replay.width, replay.height, null ? "null device" : "device", replay.adapter.c_str());
    for (const Frame& f : timed) {
        std::printf("  frame %5d: %4d instances active, %3d asleep; step %6.3f ms, draw %6.3f ms (wall %6.3f ms)\n",
                    f.number, f.active, f.asleep, f.stepMs, f.drawMs, f.wallMs);
        step.push_back(f.stepMs);
        wall.push_back(f.wallMs);
        draw.push_back(f.drawMs);
        active.push_back(f.active);
    }
    for (const Frame& f : replay.frames) whole.push_back(f.stepMs + f.drawMs);
    state.counters["instances"] = Median(active);
    state.counters["step_ms"] = Median(step);
    state.counters["draw_ms"] = Median(draw);
    state.counters["frame_ms"] = Median(step) + Median(draw);
    state.counters["wall_frame_ms"] = Median(wall);
    // Every frame up to the last of them, for scale.
    state.counters["run_frame_ms"] = Median(whole);
    state.SetLabel(std::to_string(replay.width) + "x" + std::to_string(replay.height) + " " +
                   (null ? std::string("null") : replay.adapter));
}

// Each replays the run up to its busiest frames once an iteration; --benchmark_repetitions
// gives the medians of several.
const bool g_registered = [] {
    for (const Layout* layout : {&kGameView, &kDesktopDefault})
        for (bool null : {true, false})
            benchmark::RegisterBenchmark(
                (std::string("BM_ReplayBusiestFrames/") + (null ? "null/" : "device/") + layout->name).c_str(),
                BM_ReplayBusiestFrames, layout, null)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
