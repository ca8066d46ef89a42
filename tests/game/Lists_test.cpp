// The game's own lists: every code entry names its section, and the progress report
// counts exactly what code.list holds.
#include "tools/gamelist/GameCode.h"
#include "tools/gamelist/GameList.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace {

TEST(GameLists, ProgressReportMatchesTheCodeList)
{
    gamelist::GameList list;
    std::string errors;
    ASSERT_TRUE(gamelist::Read(QV_GAME_LIST_DIR, &list, &errors)) << errors;

    std::map<std::string, std::pair<int, int>> expected; // section: built, placeholders
    int built = 0;
    for (const gamelist::CodeEntry& e : list.code) {
        ASSERT_NE(gamelist::SubsystemFolder(e.subsystem), nullptr) << e.FunctionName();
        (e.placeholder ? expected[e.section].second : expected[e.section].first)++;
        built += e.placeholder ? 0 : 1;
    }

    // The report's section rows, up to its first blank line, then its "all" row.
    std::istringstream report(gamelist::GameCode_Progress(list));
    std::string line, section;
    std::getline(report, line);
    std::map<std::string, std::pair<int, int>> reported;
    while (std::getline(report, line) && !line.empty()) {
        std::istringstream row(line);
        int b = 0, p = 0;
        row >> section >> b >> p;
        reported[section] = {b, p};
    }
    EXPECT_EQ(reported, expected);
    int allBuilt = -1, allPlaceholders = -1;
    while (std::getline(report, line))
        if (line.rfind("all ", 0) == 0) std::istringstream(line.substr(4)) >> allBuilt >> allPlaceholders;
    EXPECT_EQ(allBuilt, built);
    EXPECT_EQ(allBuilt + allPlaceholders, int(list.code.size()));
}

} // namespace
