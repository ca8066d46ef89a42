// The language table read from writer-made LANG chunks: keys and texts by language,
// missing texts, empty tables, damaged chunks, and the chunk in a whole load.
#include "Files/Language/Language.h"

#include "Files/Debug/Console.h"
#include "support/CaptureConsole.h"
#include "support/ChunkFile.h"

#include <gtest/gtest.h>

#include <string>

namespace language_test {

using datafile::DataFile;

// The chunk goes in at index 2 of the order, so the minimal file must already list at least two
// chunks; with fewer, begin() + 2 would run past the end. Keys and languages arrive by value and
// are moved in, which leaves the caller's lists untouched.
DataFile WithLanguages(std::vector<std::optional<std::string>> keys, std::vector<datafile::Language> languages)
{
    DataFile df = DataFile::Minimal();
    df.languageKeys = std::move(keys);
    df.languages = std::move(languages);
    df.chunkOrder.insert(df.chunkOrder.begin() + 2, "LANG");
    return df;
}

// A null becomes a printable word, so missing texts can be compared as strings; building a
// std::string from a null pointer is undefined. A real text spelled "<null>" would look the same.
std::string Text(const char* text) { return text ? text : "<null>"; }

class LanguageTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The previous console pointer is put back in TearDown, because the capturing console is a
        // member and dies with the fixture.
        saved = DebugConsole;
        DebugConsole = &console;
    }
    void TearDown() override
    {
        // The table outlives a test, so it is cleared here to keep one test's languages out of the
        // next.
        Language_Clear();
        DebugConsole = saved;
    }
    CaptureConsole console;
    tagIConsole* saved = nullptr;
};

TEST_F(LanguageTableTest, KeysAndTextsByLanguageWithMissingTextsAsNull)
{
    // Each kind of optional string is left out once: the second key, the third English text and
    // the Japanese region.
    ChunkFile file(WithLanguages({"title", std::nullopt, "quit"},
                                 {{"English", "GB", {"Well", "Hello", std::nullopt}},
                                  {"Japanese", std::nullopt, {"Ido", "Konnichiwa", "Owari"}}}));
    ASSERT_TRUE(file.Read("LANG", Language_Load));
    const LanguageTable& table = Language_GetTable();
    EXPECT_EQ(table.languageCount, 2);
    EXPECT_EQ(table.entryCount, 3);
    EXPECT_EQ(table.current, 0);
    ASSERT_EQ(table.keys.size(), 3u);
    EXPECT_EQ(Text(table.keys[0]), "title");
    EXPECT_EQ(Text(table.keys[1]), "<null>");
    ASSERT_EQ(table.languages.size(), 2u);

    struct Case {
        int language, entry;
        const char* text;
    } cases[] = {{0, 0, "Well"}, {0, 1, "Hello"}, {0, 2, "<null>"}, {1, 0, "Ido"}, {1, 2, "Owari"}};
    for (const Case& c : cases)
        EXPECT_EQ(Text(table.languages[size_t(c.language)].texts[size_t(c.entry)]), c.text)
            << c.language << "/" << c.entry;
    EXPECT_EQ(Text(table.languages[0].name), "English");
    EXPECT_EQ(Text(table.languages[0].region), "GB");
    EXPECT_EQ(Text(table.languages[1].name), "Japanese");
    EXPECT_EQ(Text(table.languages[1].region), "<null>");
}

TEST_F(LanguageTableTest, NoLanguagesOrNoEntriesLeaveAnEmptyTable)
{
    // The table can be empty in two ways: a key without languages, or a language without entries.
    // The second file does declare one language, yet languageCount must still be 0 and current -1.
    const DataFile files[] = {WithLanguages({"title"}, {}), WithLanguages({}, {{"English", "GB", {}}})};
    for (const DataFile& df : files) {
        ChunkFile file(df);
        ASSERT_TRUE(file.Read("LANG", Language_Load));
        const LanguageTable& table = Language_GetTable();
        EXPECT_EQ(table.languageCount, 0);
        EXPECT_EQ(table.entryCount, 0);
        EXPECT_EQ(table.current, -1);
        EXPECT_TRUE(table.languages.empty());
    }
}

TEST_F(LanguageTableTest, DamagedChunksAreRefusedAndLeaveAnEmptyTable)
{
    // Words: 0 unread, 4 languages, 8 entries, 12 and 16 keys, 20 name, 24 region, 28 texts.
    const DataFile df = WithLanguages({"title", "quit"}, {{"English", "GB", {"Well", "Bye"}}});
    // Each case patches its own copy, so exactly one word is wrong at a time. Offsets count from
    // the chunk body: with two keys and two texts, 28 holds "Well" and 32 holds "Bye".
    auto patched = [&](uint32_t at, uint32_t value) {
        DataFile copy = df;
        copy.damage.patches.push_back({"LANG", at, value});
        return copy;
    };
    // The counts are large enough to overflow. A language here takes four words, 16 bytes, so
    // 0x40000000 of them wrap to 0 in 32-bit arithmetic and would pass a size check made that way.
    struct Case {
        DataFile file;
        const char* reason;
    } cases[] = {
        {patched(4, 0x40000000), "lists do not fit its chunk"},
        {patched(8, 0x7fffffff), "lists do not fit its chunk"},
        {patched(12, 0xfffffff0), "keys lie outside the file"},
        {patched(24, 0xfffffff0), "language names lie outside the file"},
        {patched(32, 0xfffffff0), "texts lie outside the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Without this, a reason printed by an earlier case could satisfy the search below; two
        // cases share the same text.
        console.text.clear();
        ChunkFile file(c.file);
        EXPECT_FALSE(file.Read("LANG", Language_Load));
        EXPECT_NE(console.text.find(c.reason), std::string::npos) << console.text;
        EXPECT_EQ(Language_GetTable().current, -1);
        EXPECT_TRUE(Language_GetTable().keys.empty());
    }
    ChunkFile file(df);
    // The chunk itself is undamaged, but the loader is told it has only 8 bytes, so the entry
    // count at offset 8 lies beyond the end. The console still holds the last case's text, which
    // is harmless because that reason is worded differently.
    EXPECT_FALSE(file.Read("LANG", [](const uint8_t* body, uint32_t) { return Language_Load(body, 8); }));
    EXPECT_NE(console.text.find("counts do not fit its chunk"), std::string::npos);
}

} // namespace
