// Path dissection that the loaders use to tell files apart by their endings.
#include "Files/IO/Win32/FileSystem.h"

#include <gtest/gtest.h>

TEST(FileSystem, EndingsMatchInEitherCaseOnlyAfterAName)
{
    struct Case {
        const char* path;
        const char* ending;
        bool matches;
    };
    const Case cases[] = {
        {"hero.json", ".json", true},  {"dir/HERO.JSON", ".json", true}, {".json", ".json", false},
        {"hero.json5", ".json", false}, {"", ".zbs", false},            {"a.zbs", ".zbs", true},
    };
    for (const Case& c : cases) EXPECT_EQ(File_EndsWithNoCase(c.path, c.ending), c.matches) << c.path;
}
