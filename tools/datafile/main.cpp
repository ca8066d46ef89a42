// qv_datafile: writes a minimal or deliberately broken game data file, or the fuzz seed set.
#include "tools/datafile/DataFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: qv_datafile minimal OUT [--version N] [--major N] [--header GEN8|GEN7|GENL]\n"
                 "                           [--old-options] [--debug-info] [--playable]\n"
                 "       qv_datafile broken KIND OUT\n"
                 "       qv_datafile kinds\n"
                 "       qv_datafile corpus DIR\n");
    return 2;
}

bool ParseNumber(const char* text, unsigned long max, unsigned long& out)
{
    char* end = nullptr;
    out = std::strtoul(text, &end, 10);
    return end && *end == '\0' && end != text && out <= max;
}

bool Save(const datafile::DataFile& df, const std::string& path)
{
    if (df.WriteToFile(path))
        return true;
    std::fprintf(stderr, "qv_datafile: cannot write %s\n", path.c_str());
    return false;
}

// A game the runner can play with no builtins registered: one room holding one objMain,
// and a script that calls nothing.
void MakePlayable(datafile::DataFile& df)
{
    df.functions.clear();
    df.code[0].bytecode = {0x00, 0x00, 0x02, 0x9D}; // exit
    df.AddFirstRoom();
}

int Minimal(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    unsigned long version = 17;
    unsigned long major = 2;
    std::string header = "GEN8";
    bool oldOptions = false;
    bool debugInfo = false;
    bool playable = false;
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--version" && hasValue && ParseNumber(argv[i + 1], 255, version))
            ++i;
        else if (arg == "--major" && hasValue && ParseNumber(argv[i + 1], 0xFFFFFFFFul, major))
            ++i;
        else if (arg == "--header" && hasValue &&
                 (!std::strcmp(argv[i + 1], "GEN8") || !std::strcmp(argv[i + 1], "GEN7") ||
                  !std::strcmp(argv[i + 1], "GENL")))
            header = argv[++i];
        else if (arg == "--old-options")
            oldOptions = true;
        else if (arg == "--debug-info")
            debugInfo = true;
        else if (arg == "--playable")
            playable = true;
        else
            return Usage();
    }
    datafile::DataFile df = datafile::DataFile::Minimal(uint8_t(version));
    df.header.majorVersion = uint32_t(major);
    df.chunkOrder[0] = header;
    df.options.oldLayout = oldOptions;
    if (playable)
        MakePlayable(df);

    std::string out = argv[2];
    if (!Save(df, out))
        return 1;
    if (debugInfo && !df.WriteDebugInfoToFile(datafile::DebugInfoPathFor(out))) {
        std::fprintf(stderr, "qv_datafile: cannot write the debug information\n");
        return 1;
    }
    return 0;
}

int Broken(int argc, char** argv)
{
    if (argc != 4)
        return Usage();
    std::optional<datafile::DataFile> df = datafile::Broken(argv[2]);
    if (!df) {
        std::fprintf(stderr, "qv_datafile: unknown kind %s (see qv_datafile kinds)\n", argv[2]);
        return 2;
    }
    return Save(*df, argv[3]) ? 0 : 1;
}

int Corpus(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    std::string dir = argv[2];
    bool ok = true;
    for (unsigned v : {5u, 8u, 13u, 14u, 17u}) {
        datafile::DataFile df = datafile::DataFile::Minimal(uint8_t(v));
        ok = Save(df, dir + "/minimal_v" + std::to_string(v) + ".win") && ok;
    }
    datafile::DataFile old = datafile::DataFile::Minimal();
    old.options.oldLayout = true;
    old.chunkOrder[0] = "GEN7";
    ok = Save(old, dir + "/minimal_gen7_old_options.win") && ok;
    for (const std::string& kind : datafile::BrokenKinds())
        ok = Save(*datafile::Broken(kind), dir + "/broken_" + kind + ".win") && ok;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    std::string command = argv[1];
    if (command == "minimal")
        return Minimal(argc, argv);
    if (command == "broken")
        return Broken(argc, argv);
    if (command == "corpus")
        return Corpus(argc, argv);
    if (command == "kinds" && argc == 2) {
        for (const std::string& kind : datafile::BrokenKinds())
            std::printf("%s\n", kind.c_str());
        return 0;
    }
    return Usage();
}
