// qv_gamecode LISTDIR OUTDIR: checks the game's lists, against the runtime's own tables
// too, and writes GameNames.h, GameConstants.h and GameTable.cpp into OUTDIR, leaving a
// file alone when its text is unchanged so that only what changed is compiled again.
// qv_gamecode --progress LISTDIR: built and placeholder functions per game folder and in all.
#include "tools/gamelist/GameCode.h"
#include "tools/gamelist/GameList.h"
#include "tools/gamelist/Registry.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool WriteIfChanged(const std::string& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream old;
        old << in.rdbuf();
        if (old.str() == text) return true;
    }
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool progress = argc == 3 && std::strcmp(argv[1], "--progress") == 0;
    if (argc != 3) {
        std::fprintf(stderr, "usage: qv_gamecode LISTDIR OUTDIR | qv_gamecode --progress LISTDIR\n");
        return 2;
    }
    gamelist::GameList list;
    std::string errors;
    if (!gamelist::Read(argv[progress ? 2 : 1], &list, &errors)) {
        std::fprintf(stderr, "%s", errors.c_str());
        return 1;
    }
    if (progress) {
        std::fputs(gamelist::GameCode_Progress(list).c_str(), stdout);
        return 0;
    }
    const gamelist::RuntimeNames runtime = gamelist::Registry_Read();
    if (!gamelist::CheckRuntime(list, runtime, &errors)) {
        std::fprintf(stderr, "%s", errors.c_str());
        return 1;
    }
    std::string out = argv[2];
    if (!WriteIfChanged(out + "/GameConstants.h", gamelist::GameCode_ConstantsHeader(list, runtime)) ||
        !WriteIfChanged(out + "/GameNames.h", gamelist::GameCode_NamesHeader(list, runtime)) ||
        !WriteIfChanged(out + "/GameTable.cpp", gamelist::GameCode_Table(list, runtime))) {
        std::fprintf(stderr, "qv_gamecode: cannot write into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
