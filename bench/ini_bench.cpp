// Opening the game's language.ini for one text, as the game does for every text it shows
// (a shop asks for 16 at once): the file is found in the program folder after the save
// area and, its status unchanged since the read before, not read again (while that status
// is not yet settled it is read whole and compared with the bytes parsed last). The time
// is one open, one key read and the close.
//   LP_NUM_THREADS=0 taskset -c 13 scripts/bench --benchmark_filter=IniLanguageText
#include "Files/Base/IniFile.h"
#include "Files/IO/Win32/SaveArea.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifndef QV_LANGUAGE_INI
#error "QV_LANGUAGE_INI names the game's language file"
#endif

namespace {

namespace fs = std::filesystem;

void BM_IniLanguageText(benchmark::State& state)
{
    const fs::path root = fs::temp_directory_path() / ("qv_ini_bench_" + std::to_string(getpid()));
    fs::create_directories(root / "prog");
    fs::create_directories(root / "data");
    fs::copy_file(QV_LANGUAGE_INI, root / "prog" / "language.ini", fs::copy_options::overwrite_existing);
    const char* oldData = getenv("XDG_DATA_HOME");
    const std::string keptData = oldData ? oldData : "";
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    File_ResetAreas();
    Platform_SetGameFile((root / "prog" / "game.unx").c_str());
    Platform_SetGameName("qv_ini_bench");
    for (auto _ : state) {
        CIniFile ini("language.ini", false);
        benchmark::DoNotOptimize(ini.ReadString("english", "shopPurchased", " "));
        benchmark::DoNotOptimize(ini.ToText().size());
    }
    File_ResetAreas();
    if (oldData) setenv("XDG_DATA_HOME", keptData.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    fs::remove_all(root);
}
BENCHMARK(BM_IniLanguageText);

// The first text the game shows: the whole of language.ini parsed, and its text built
// as the close gives it.
void BM_IniLanguageFirstText(benchmark::State& state)
{
    std::ifstream in(QV_LANGUAGE_INI, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        CIniFile ini;
        ini.OpenFromText(text.data(), text.size());
        benchmark::DoNotOptimize(ini.ReadString("english", "shopPurchased", " "));
        benchmark::DoNotOptimize(ini.ToText().size());
    }
}
BENCHMARK(BM_IniLanguageFirstText);

} // namespace
