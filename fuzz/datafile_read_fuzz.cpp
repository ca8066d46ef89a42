// Loading a game data file from disk with its code read in small pieces, the occurrence
// chains walked as the pieces arrive: the file written to a folder of its own, then
// RunnerLoadGame, the pre-scan and the chunk pass. Every input starts from a clean
// process state.
#include "fuzz/DataFileFuzz.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
void Builtin(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}

// A folder of its own under the system's temporary folder, removed at exit.
struct Folder {
    std::filesystem::path path;
    Folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv_read_fuzz_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Folder folder;
    static const std::string path = (folder.path / "data.win").string();
    static bool ready = (datafile_fuzz::Setup(false), GameFile_SetReadPiece(64), true);
    (void)ready;
    if (size > (1u << 22)) return 0;

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);

    Function_Add("show_debug_message", Builtin, 1);
    RunnerLoadGame_SetDataFilePath(path.c_str());
    if (RunnerLoadGame() && GameFile_PreScan(RunnerLoadGame_Data(), RunnerLoadGame_Length())) LoadGameData();
    datafile_fuzz::FreeTables();
    return 0;
}
