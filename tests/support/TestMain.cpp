// Test entry: every test runs headless, in a temporary folder of its own process, so
// test processes running side by side never share files.
#include "Files/Runner/Exit.h"
#include "Platform/MemoryManager.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// SDL's video on an X server opens the system's D-Bus library, which keeps one block to
// the end of the process by design.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

int main(int argc, char** argv)
{
    setenv("QUORVANE_HEADLESS", "1", 1);
    // As at the program's start: the memory running out takes the runner's fatal exit, and
    // with it a test's exit hook.
    Memory_SetOutOfMemoryExit(Runner_FatalExit);

    std::filesystem::path base = std::filesystem::temp_directory_path();
    std::filesystem::path own = base / ("qv_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(own);
    setenv("TMPDIR", own.c_str(), 1);

    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();

    std::error_code ignored;
    std::filesystem::remove_all(own, ignored);
    return result;
}
