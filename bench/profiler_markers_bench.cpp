// The profiler's markers compiled in but off (no profiler running) against the same
// program with them compiled out (configured with -DQV_PROFILER_MARKERS=OFF), in one run:
// BM_StandInStep times steps of the stand-in game in the well in the processor time of
// the thread that runs them; BM_ProfilerMarkersSameRun runs that benchmark of this
// program and of the baseline build as child processes in turns, which of them goes first
// changing every round, and gives the median of the rounds' ratios (and the ratio of each
// build's fastest child). Target: at most 1.02.
//   cmake -S . -B build/bench-nomarkers -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF \
//     -DQV_BENCH=ON -DQV_PROFILER_MARKERS=OFF && ninja -C build/bench-nomarkers quorvane_bench
//   QV_MARKERS_BASELINE=build/bench-nomarkers/bench/quorvane_bench \
//     taskset -c 13 scripts/bench --benchmark_filter=ProfilerMarkers
#include "GameNames.h"
#include "bench/NullDevice.h"
#include "game/Game.h"
#include "support/GameHarness.h"

#include "Files/Debug/Profiler.h"
#include "Files/Object/Instance.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace game;

constexpr int kWarmUpSteps = 60;
constexpr int kTimedSteps = 2000;
constexpr int kRounds = 15;

double ThreadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// The stand-in in the well, the splash skipped, as a player who lets go of the controls
// sees it: the player falls, the level builder takes its chunks. On the null device, as
// the markers stand beside the game's work, not the drawing.
void BM_StandInStep(benchmark::State& state)
{
    NullDevice device;
    GameHarness harness({QV_STANDIN_PATH, Game_FillLink, {}});
    if (!harness.Start() || !harness.Step(1)) {
        state.SkipWithError("the stand-in did not start");
        return;
    }
    kit::g_Self = Instance_FindById(harness.Instances("objControlerN").at(0));
    global.showSplash = 0;
    WITH(objInitRm) self.alarm[0] = -1;
    room_goto(rmMain);
    if (!harness.Step(kWarmUpSteps) || harness.Room() != rmMain || Profiler_IsStarted()) {
        state.SkipWithError("the well did not start");
        return;
    }
    for (auto _ : state) {
        const double start = ThreadNanoseconds();
        if (!harness.Step(kTimedSteps)) state.SkipWithError("the run ended");
        state.SetIterationTime((ThreadNanoseconds() - start) * 1e-9 / kTimedSteps);
    }
    kit::g_Self = nullptr;
}
BENCHMARK(BM_StandInStep)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One child's time a step in microseconds, from its CSV line; 0 when it failed.
double ChildStep(const std::string& program)
{
    int pipe[2];
    if (::pipe(pipe) != 0) return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string filter = "--benchmark_filter=^BM_StandInStep/", format = "--benchmark_format=csv";
    char* argv[] = {const_cast<char*>(program.c_str()), filter.data(), format.data(), nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    std::string out;
    char chunk[4096];
    for (ssize_t n; (n = ::read(pipe[0], chunk, sizeof chunk)) > 0;) out.append(chunk, size_t(n));
    ::close(pipe[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 0;
    // "BM_StandInStep/iterations:1/manual_time",1,<real_time>,<cpu_time>,us,...
    const size_t line = out.find("\"BM_StandInStep");
    if (line == std::string::npos) return 0;
    const size_t iterations = out.find(',', line);
    const size_t real = iterations == std::string::npos ? iterations : out.find(',', iterations + 1);
    return real == std::string::npos ? 0 : std::atof(out.c_str() + real + 1);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_ProfilerMarkersSameRun(benchmark::State& state)
{
    const char* baseline = std::getenv("QV_MARKERS_BASELINE");
    if (!baseline || !*baseline) {
        state.SkipWithError("QV_MARKERS_BASELINE names no build with the markers compiled out");
        return;
    }
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        state.SkipWithError("this program's path is unknown");
        return;
    }
    const std::string markers(self, size_t(length));
    std::vector<double> ratios, in, out;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; round++) {
            const bool markersFirst = round % 2 == 0;
            const double first = ChildStep(markersFirst ? markers : baseline);
            const double second = ChildStep(markersFirst ? baseline : markers);
            if (first <= 0 || second <= 0) {
                state.SkipWithError("a child run failed");
                return;
            }
            in.push_back(markersFirst ? first : second);
            out.push_back(markersFirst ? second : first);
            ratios.push_back(in.back() / out.back());
            std::fprintf(stderr, "round %d: markers in %.2f us, out %.2f us, ratio %.4f\n", round, in.back(),
                         out.back(), ratios.back());
        }
        state.SetIterationTime(Median(in) * 1e-6);
    }
    state.counters["in_us"] = Median(in);
    state.counters["out_us"] = Median(out);
    state.counters["ratio"] = Median(ratios);
    // Each build's least disturbed child, as SameRun.h takes the fastest turn.
    const double fastestIn = *std::min_element(in.begin(), in.end());
    state.counters["fastest_ratio"] = fastestIn / *std::min_element(out.begin(), out.end());
}
BENCHMARK(BM_ProfilerMarkersSameRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
