// Runs a fuzz target over its seed corpus without libFuzzer, so the test build keeps
// every target compiling and every seed passing under the sanitizers.
//   quorvane_fuzz_replay <target> <file or folder>...
#include "fuzz/ReplayMain.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Looks the target up by name in g_FuzzTargets, runs it once on an empty input, then on the whole
// bytes of each file named or found at any depth below a named folder. The target's return value
// is not used: a failing input shows by ending the process, so the closing count is printed only
// when every run came back.
static void RunFile(const FuzzTarget& target, const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

static const FuzzTarget* FindTarget(const char* name)
{
    for (size_t i = 0; i < g_FuzzTargetCount; i++)
        if (std::strcmp(g_FuzzTargets[i].name, name) == 0) return &g_FuzzTargets[i];
    return nullptr;
}

int main(int argc, char** argv)
{
    const FuzzTarget* target = argc > 1 ? FindTarget(argv[1]) : nullptr;
    if (!target) {
        std::fprintf(stderr, "usage: %s <target> <file or folder>...; targets:\n", argv[0]);
        for (size_t i = 0; i < g_FuzzTargetCount; i++) std::fprintf(stderr, "  %s\n", g_FuzzTargets[i].name);
        return 2;
    }
    int count = 0;
    // The empty input comes first, as a null pointer with size 0, so a target must check the size
    // before it reads; the count leaves this run out.
    target->run(nullptr, 0);
    for (int i = 2; i < argc; i++) {
        std::filesystem::path root(argv[i]);
        if (std::filesystem::is_directory(root)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
                if (entry.is_regular_file()) { RunFile(*target, entry.path()); count++; }
        } else if (std::filesystem::exists(root)) {
            RunFile(*target, root);
            count++;
        }
    }
    std::printf("replayed %d inputs\n", count);
    return 0;
}
