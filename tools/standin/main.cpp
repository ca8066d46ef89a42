// qv_standin LISTDIR STANDINDIR OUT: writes the stand-in game data file for the game's
// lists and the stand-in's description (standin.desc, sprites.table and sounds.table in
// STANDINDIR), and its audio-group files beside it.
#include "tools/standin/StandIn.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

// Returns 2 for a wrong number of arguments, 1 for a failure and 0 when all files are written. The
// lists and the description are fully checked before the first file is opened for writing.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: qv_standin LISTDIR STANDINDIR OUT\n");
        return 2;
    }
    std::string errors;
    gamelist::GameList list;
    if (!gamelist::Read(argv[1], &list, &errors)) {
        std::fprintf(stderr, "%s", errors.c_str());
        return 1;
    }
    standin::Description description;
    datafile::DataFile df;
    if (!standin::ReadFolder(argv[2], &description, &errors) || !standin::Build(list, description, &df, &errors)) {
        std::fprintf(stderr, "%s", errors.c_str());
        return 1;
    }
    if (!df.WriteToFile(argv[3])) {
        std::fprintf(stderr, "qv_standin: cannot write %s\n", argv[3]);
        return 1;
    }
    // For a bare file name the parent path is empty, and the group files then go to the current
    // directory, as OUT does.
    const std::filesystem::path folder = std::filesystem::path(argv[3]).parent_path();
    // Group 0 is left out because its recordings lie in the data file itself.
    for (int32_t group = 1; group < int32_t(df.audioGroups.size()); group++) {
        const std::filesystem::path path = folder / datafile::AudioGroupFileName(group);
        const std::vector<uint8_t> bytes = standin::AudioGroupFile(df, group);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Flushing here brings out a failed open or write, which the destructor would pass over
        // silently.
        if (!out.flush()) {
            std::fprintf(stderr, "qv_standin: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
