// The game's own lists: every built code entry's function stands in the folder its line
// names, and the progress report counts exactly what code.list holds.
#include "tools/gamelist/GameCode.h"
#include "tools/gamelist/GameList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The entry that a line of a game file defines ("GAME_EVENT(objBat, Step, 0)"), or false.
bool Defined(const std::string& line, gamelist::CodeEntry* e)
{
    const size_t open = line.find('('), close = line.find(')');
    // Searching from position 0 lets the prefix match at the very start of the line, so an
    // indented or commented-out macro is not taken for a definition.
    if (line.rfind("GAME_", 0) != 0 || open == std::string::npos || close < open) return false;
    // 5 is the length of "GAME_". In "GAME_EVENT(objBat, Step, 0)" the parenthesis is at 10, so
    // the five characters from 5 give "EVENT".
    const std::string macro = line.substr(5, open - 5);
    std::vector<std::string> args;
    std::istringstream in(line.substr(open + 1, close - open - 1));
    // std::ws drops the blanks in front of an argument, so ", Step" yields "Step" and compares
    // equal to the list's spelling.
    for (std::string arg; std::getline(in >> std::ws, arg, ',');) args.push_back(arg);
    using gamelist::CodeKind;
    *e = gamelist::CodeEntry{};
    // The argument count is part of the match: a known macro name with another number of arguments
    // falls through to the last branch.
    if (macro == "SCRIPT" && args.size() == 1) {
        e->kind = CodeKind::Script;
    } else if ((macro == "EVENT" || macro == "EVENT_INHERITED") && args.size() == 3) {
        e->kind = CodeKind::Event;
        e->event = args[1];
        e->number = args[2];
    } else if (macro == "ROOM" && args.size() == 1) {
        e->kind = CodeKind::Room;
    } else if (macro == "ROOM_INSTANCE" && args.size() == 2) {
        e->kind = CodeKind::RoomInstance;
        e->index = std::stoi(args[1]);
    } else if (macro == "GLOBAL_SCRIPT" && args.size() == 1) {
        e->kind = CodeKind::GlobalScript;
        // A global script has a number and no name of its own, so its one argument serves as index
        // here and as name below.
        e->index = std::stoi(args[0]);
    } else {
        // The entry has already been reset by now, so the caller must not use it after false.
        return false;
    }
    e->name = args[0];
    return true;
}

TEST(GameLists, EachFunctionStandsInTheFolderItsLineNames)
{
    gamelist::GameList list;
    std::string errors;
    ASSERT_TRUE(gamelist::Read(QV_GAME_LIST_DIR, &list, &errors)) << errors;

    // A collision names its partner object, its function the partner's key.
    std::map<std::string, std::string> keyOf;
    // Maps object names to keys, so that a collision read from source gets the same function name
    // as its entry in the list.
    for (const gamelist::Object& o : list.objects) keyOf[o.name] = o.key;

    namespace fs = std::filesystem;
    const fs::path game = fs::path(QV_GAME_LIST_DIR).parent_path();
    std::map<std::string, std::string> folderOf; // function name: the game folder defining it
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(game)) {
        const std::string ext = file.path().extension().string();
        if (!file.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        // The first part of the relative path is the folder compared: "bullets/a/b.cpp" counts as
        // "bullets", and a file directly in the game folder counts under its own file name.
        const std::string folder = fs::relative(file.path(), game).begin()->string();
        std::ifstream in(file.path());
        gamelist::CodeEntry e;
        for (std::string line; std::getline(in, line);) {
            if (!Defined(line, &e)) continue;
            if (e.event == "Collision") e.number = keyOf[e.number];
            folderOf[e.FunctionName()] = folder;
        }
    }

    for (const gamelist::CodeEntry& e : list.code) {
        // The lookup ends in one of three ways, and the order matters: the iterator may be read
        // only in the last branch, after the end case is ruled out.
        const auto at = folderOf.find(e.FunctionName());
        if (e.placeholder) EXPECT_EQ(at, folderOf.end()) << e.FunctionName() << " is defined but marked placeholder";
        else if (at == folderOf.end()) ADD_FAILURE() << e.FunctionName() << " is defined nowhere in " << game;
        else EXPECT_EQ(at->second, e.folder) << e.FunctionName() << " (code.list line " << e.line << ")";
    }
}

TEST(GameLists, ProgressReportMatchesTheCodeList)
{
    gamelist::GameList list;
    std::string errors;
    ASSERT_TRUE(gamelist::Read(QV_GAME_LIST_DIR, &list, &errors)) << errors;

    // The list is counted here without the report's help, then the printed text is parsed back and
    // compared with it.
    std::map<std::string, std::pair<int, int>> expected; // folder: built, placeholders
    int built = 0;
    for (const gamelist::CodeEntry& e : list.code) {
        (e.placeholder ? expected[e.folder].second : expected[e.folder].first)++;
        built += e.placeholder ? 0 : 1;
    }

    // The report's folder rows, up to its "all" row.
    std::istringstream report(gamelist::GameCode_Progress(list));
    std::string line, folder;
    // Drops the heading line, which holds no counts.
    std::getline(report, line);
    std::map<std::string, std::pair<int, int>> reported;
    // Starting at -1 makes a report without an "all" row fail, since a true count is never
    // negative.
    int allBuilt = -1, allPlaceholders = -1;
    while (std::getline(report, line) && !line.empty()) {
        std::istringstream row(line);
        int b = 0, p = 0;
        row >> folder >> b >> p;
        if (folder != "all") {
            reported[folder] = {b, p};
            continue;
        }
        allBuilt = b;
        allPlaceholders = p;
    }
    // Map equality works both ways: a folder missing from the report fails just as an extra one
    // does.
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(allBuilt, built);
    EXPECT_EQ(allBuilt + allPlaceholders, int(list.code.size()));
}

} // namespace
