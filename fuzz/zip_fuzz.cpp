// zip_unzip over arbitrary archives in a temporary save area: nothing may appear outside
// the destination folder, whatever the entry names say.
#include "Files/Debug/Console.h"
#include "Files/IO/Win32/FileSystem.h"
#include "Files/IO/Win32/SaveArea.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Held as a static by the target, so one tree serves every input and is removed when the process
// exits normally.
struct Area {
    fs::path root;
    fs::path save;
    Area()
    {
        // Every extracted file is flushed to disk: memory-backed storage keeps that fast.
        fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        // The process id keeps parallel fuzzers out of each other's trees.
        root = base / ("qv_zip_fuzz_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "prog");
        fs::create_directories(root / "data");
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        Platform_SetGameFile((root / "prog" / "data.win").c_str());
        Platform_SetGameName("Game");
        // parent_path() turns "a/b/" into "a/b", the form the directory walk yields, so the
        // equality tests below can match.
        save = fs::path(Platform_GetSaveDirectory()).parent_path();
        fs::create_directories(save);
    }
    ~Area() { fs::remove_all(root); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    static Area area;
    fs::path archive = area.save / "in.zip";
    // The temporary stream closes at the end of this statement, so the archive is complete before
    // it is unzipped.
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    fs::path destination = area.save / "out";
    Zip_Unzip(archive.c_str(), destination.c_str());
    // The walk starts at the root, above the destination: an entry "../x" that got through would
    // be found beside "out".
    for (const auto& entry : fs::recursive_directory_iterator(area.root)) {
        const fs::path& path = entry.path();
        std::string text = path.string();
        // The added slash makes the prefix test exact: "out/a" passes, "out2" does not.
        bool expected = path == area.root / "prog" || path == area.root / "data" || path == area.save ||
                        path == archive || path == destination || text.rfind(destination.string() + "/", 0) == 0;
        if (!expected) std::abort();
    }
    // Leftovers would carry into the next input; the archive itself is simply overwritten.
    fs::remove_all(destination);
    return 0;
}
