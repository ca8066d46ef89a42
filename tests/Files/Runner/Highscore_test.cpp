// The high-score table and "hiscore.dat": insert order and ties, the ten places, the
// file's layout and round trip, long names cut to what reads back, damaged and truncated
// files refused, and the changed flag kept when the file could not be written.
#include "Files/Runner/Highscore.h"

#include "Host/System/System.h"
#include "support/SaveAreaFixture.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace highscore_test {
using Bytes = std::vector<uint8_t>;

class HighscoreTest : public SaveAreaFixture {
protected:
    void SetUp() override
    {
        SaveAreaFixture::SetUp();
        Highscore_Clear();
        Highscore_Parse(nullptr, 0); // clears the changed flag
        path = (root / "hiscore.dat").string();
    }

    std::vector<std::pair<std::string, int32_t>> Table() const
    {
        std::vector<std::pair<std::string, int32_t>> places;
        for (int32_t p = 1; p <= HIGHSCORE_PLACES; p++) places.emplace_back(Highscore_GetName(p), Highscore_GetValue(p));
        return places;
    }

    Bytes Saved()
    {
        EXPECT_TRUE(Highscore_Save(path.c_str()));
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    static void PutU32(Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

    std::string path;
};

TEST_F(HighscoreTest, InsertKeepsOrderTiesBehindAndTenPlaces)
{
    EXPECT_EQ(Table()[0], (std::pair<std::string, int32_t>{"<nobody>", 0}));
    EXPECT_FALSE(Highscore_Changed()) << "clearing leaves the flag";
    Highscore_Add("ann", 50);
    Highscore_Add("bob", 80);
    Highscore_Add("cid", 50); // equal scores stay ahead of the new one
    EXPECT_TRUE(Highscore_Changed());
    EXPECT_EQ(Table()[0].first, "bob");
    EXPECT_EQ(Table()[1].first, "ann");
    EXPECT_EQ(Table()[2].first, "cid");
    EXPECT_EQ(Table()[3].first, "<nobody>");
    Highscore_Add("top", 80);
    EXPECT_EQ(Table()[1].first, "top") << "equal to the best places second";

    for (int32_t i = 0; i < 10; i++) Highscore_Add("x", 100 + i);
    EXPECT_EQ(Table()[0], (std::pair<std::string, int32_t>{"x", 109}));
    EXPECT_EQ(Table()[9], (std::pair<std::string, int32_t>{"x", 100}));
    Highscore_Parse(nullptr, 0);
    const auto before = Table();
    Highscore_Add("low", 99); // lower than all ten
    EXPECT_EQ(Table(), before);
    EXPECT_FALSE(Highscore_Changed());

    for (int32_t place : {0, 11, -3}) {
        EXPECT_STREQ(Highscore_GetName(place), "") << place;
        EXPECT_EQ(Highscore_GetValue(place), 0) << place;
    }
}

TEST_F(HighscoreTest, FileLayoutAndRoundTrip)
{
    Highscore_Add("fives", 500); // 5 bytes: 3 bytes of 0xF0 after it
    Highscore_Add("", 400);      // no name: a zero length
    Highscore_Add("quad", 7);
    const Bytes file = Saved();
    EXPECT_FALSE(Highscore_Changed());

    ASSERT_GE(file.size(), 8u);
    EXPECT_EQ(std::memcmp(file.data(), "HISC", 4), 0);
    uint32_t length;
    std::memcpy(&length, file.data() + 4, 4);
    EXPECT_EQ(length, file.size());
    const Bytes first(file.begin() + 8, file.begin() + 24);
    EXPECT_EQ(first, (Bytes{5, 0, 0, 0, 'f', 'i', 'v', 'e', 's', 0xF0, 0xF0, 0xF0, 0xF4, 1, 0, 0}));
    const Bytes second(file.begin() + 24, file.begin() + 32);
    EXPECT_EQ(second, (Bytes{0, 0, 0, 0, 0x90, 1, 0, 0}));

    const auto saved = Table();
    Highscore_Clear();
    Highscore_Add("other", 1);
    Highscore_Load(path.c_str());
    EXPECT_EQ(Table(), saved);
    EXPECT_FALSE(Highscore_Changed());
}

// A name longer than the reader takes is cut where it enters the table, before a character
// that would not fit whole, so the places below it come back from the file too.
TEST_F(HighscoreTest, LongNamesAreCutSoThatTheFileReadsBack)
{
    Highscore_Add(std::string(300, 'x').c_str(), 30);
    const std::string accented = std::string(255, 'a') + "\xC3\xA9"; // 257 bytes, the last two one letter
    Highscore_Add(accented.c_str(), 20);
    Highscore_Add("after", 10);
    EXPECT_EQ(Table()[0].first, std::string(256, 'x'));
    EXPECT_EQ(Table()[1].first, std::string(255, 'a'));
    Saved();
    const auto saved = Table();
    Highscore_Clear();
    Highscore_Load(path.c_str());
    EXPECT_EQ(Table(), saved);
    EXPECT_EQ(Table()[2], (std::pair<std::string, int32_t>{"after", 10}));
}

TEST_F(HighscoreTest, DamagedAndTruncatedFilesChangeNothing)
{
    Highscore_Add("keep", 10);
    Bytes good = Saved();
    Highscore_Clear();
    Highscore_Add("mine", 3);
    Highscore_Add("two", 2);
    Highscore_Add("one", 1);
    const auto mine = Table();

    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    Bytes magic = good;
    magic[0] = 'X';
    cases.push_back({"another magic", magic});
    Bytes longer = good;
    PutU32(longer, 4, uint32_t(good.size() + 1));
    cases.push_back({"stored length past the file", longer});
    for (size_t cut : {size_t(3), size_t(12), good.size() / 2, good.size() - 1}) {
        Bytes truncated(good.begin(), good.begin() + long(cut));
        if (truncated.size() >= 8) PutU32(truncated, 4, uint32_t(truncated.size()));
        cases.push_back({"truncated", truncated});
    }
    // "keep" takes 12 bytes from offset 8, each "<nobody>" 16: the tenth place is at 148.
    ASSERT_EQ(good.size(), 164u);
    Bytes past = good;
    PutU32(past, 148, 256);
    cases.push_back({"a name running past the end", past});
    for (const Case& c : cases) {
        Highscore_Parse(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(Table(), mine) << c.what;
    }

    // A name over 256 bytes ends the reading: the places before it are read.
    Bytes stop = good;
    PutU32(stop, 36, 257); // the third place
    Highscore_Parse(stop.data(), stop.size());
    EXPECT_EQ(Table()[0], (std::pair<std::string, int32_t>{"keep", 10}));
    EXPECT_EQ(Table()[1], (std::pair<std::string, int32_t>{"<nobody>", 0}));
    EXPECT_EQ(Table()[2], mine[2]);
}

TEST_F(HighscoreTest, AFailedSaveKeepsTheChangedFlagAndTheOldFile)
{
    Highscore_Add("old", 1);
    const Bytes old = Saved();
    Highscore_Add("new", 2);
    Host::Files_InjectRenameFailures(1);
    EXPECT_FALSE(Highscore_Save(path.c_str()));
    EXPECT_TRUE(Highscore_Changed());
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), old);

    // At shutdown the table goes to "hiscore.dat" in the save folder, only when changed; a
    // write that fails says so.
    Host::Files_InjectRenameFailures(1);
    Highscore_SaveIfChanged();
    EXPECT_TRUE(Highscore_Changed());
    EXPECT_EQ(console.text, "ERROR!!! :: Failed to save file: hiscore.dat\n");
    Highscore_SaveIfChanged();
    EXPECT_FALSE(Highscore_Changed());
    const std::string saved = std::string(Platform_GetSaveDirectory()) + "hiscore.dat";
    EXPECT_TRUE(Host::Files_Exists(saved.c_str()));
    Highscore_Clear();
    Highscore_Init();
    EXPECT_EQ(Table()[0].first, "new");
}
} // namespace
