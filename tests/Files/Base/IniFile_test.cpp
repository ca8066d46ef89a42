// CIniFile: the parse rules, the text written back byte for byte, safe forms of texts
// that would break the file, and storing through the save area.
#include "Files/Base/IniFile.h"

#include "support/SaveAreaFixture.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace ini_file_test {
struct ParseCase {
    const char* text;
    const char* section;
    const char* key;
    const char* value; // null: no such key
};

const ParseCase kParseCases[] = {
    {"\xEF\xBB\xBF[a]\r\nk=v\r\n", "a", "k", "v"},
    {"[a]\r\nk=\xEF\xBB\xBFv", "a", "k", "\xEF\xBB\xBFv"},
    {"\xEF\xBB\xBF", "a", "k", nullptr},
    {"[a]\r\n  k  =  v w \t ; comment\r\n", "a", "k", "v w"},
    {"[a]\nk = \"a;b#c\" ", "a", "k", "a;b#c"},
    {"[a]\nk = 'say \"hi\"'", "a", "k", "say \"hi\""},
    {"[a]\nk=\"open  \r\nj=1", "a", "k", "open  "},
    {"[a]\nk=\"open  \r\nj=1", "a", "j", "1"},
    {"[a]\nk=\"v\" rest ; is ignored\nj=2", "a", "k", "v"},
    {"[a]\nk=\"v\" rest ; is ignored\nj=2", "a", "j", "2"},
    {"[a]\r\nk=\"\"\r\n", "a", "k", ""},
    {"[a]\r\nk=\r\nj=1\r\n", "a", "k", nullptr},
    {"[a]\r\nk=\r\nj=1\r\n", "a", "j", "1"},
    {"[a]\r\nk=  ; nothing\r\nj=1\r\n", "a", "k", nullptr},
    {"[a]\r\n; note\r\nk=1\r\n", "a", "k", "1"},
    {"[a]\n# note\nk=1\n", "a", "k", "1"},
    // A lone "\r" ends a comment's line but no other: the key's text runs on.
    {"[a]\rk= ;c\rj=1", "a", "k", nullptr},
    {"[a]\rk= ;c\rj=1", "a", "j", "1"},
    {"[a]\rk=\rj=1", "a", "k", "j=1"},
    {"[a]\r\nno equals\r\n[b]\r\nk=1\r\n", "a", "no equals\r\n[b]\r\nk", "1"},
    {"[a]\r\nno equals\r\n[b]\r\nk=1\r\n", "b", "k", nullptr},
    {"[ b]\r\nk=1", "b", "k", nullptr},
    {"[ b]\r\nk=1", " b", "k", "1"},
    {"[a]\r\nk=1", "a", "K", nullptr},
    {"[a]\r\nk=1\r\nk=2\r\n", "a", "k", "2"},
    {"[a]\r\nk=1\r\n[a]\r\nj=2\r\n", "a", "k", nullptr},
    {"[a]\r\nk=1\r\n[a]\r\nj=2\r\n", "a", "j", "2"},
    {"x=1\r\n[a]\r\n", "a", "x", nullptr},
    {"[a]\r\nk=1\r\n[b\r\nj=2", "a", "k", "1"},
    {"[a]\r\nk=1\r\n[b\r\nj=2", "b", "j", nullptr},
    {"[multi\r\nline]\r\nk=1", "multi\r\nline", "k", "1"},
    {"[a]k=1", "a", "k", "1"},
};

std::unique_ptr<CIniFile> Parsed(const std::string& text)
{
    auto ini = std::make_unique<CIniFile>();
    ini->OpenFromText(text.c_str());
    return ini;
}

TEST(IniFileParse, ReadsTheTableOfTexts)
{
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)) + " " + c.section + "." + c.key);
        CIniFile ini;
        ini.OpenFromText(c.text);
        const IniKey* key = ini.FindKey(c.section, c.key);
        if (c.value) {
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(key->value, c.value);
            EXPECT_STREQ(ini.ReadString(c.section, c.key, "dflt"), c.value);
        } else {
            EXPECT_EQ(key, nullptr);
            EXPECT_STREQ(ini.ReadString(c.section, c.key, "dflt"), "dflt");
        }
    }
}

TEST(IniFileParse, ReadIntAndEmptyTexts)
{
    CIniFile ini;
    EXPECT_FALSE(ini.OpenFromText(nullptr));
    EXPECT_FALSE(ini.OpenFromText(""));
    ASSERT_TRUE(ini.OpenFromText("[n]\na= 42abc\nb=-7\nc=word\nd=99999999999\ne=-99999999999"));
    EXPECT_EQ(ini.ReadInt("n", "a", 5), 42);
    EXPECT_EQ(ini.ReadInt("n", "b", 5), -7);
    EXPECT_EQ(ini.ReadInt("n", "c", 5), 0);
    EXPECT_EQ(ini.ReadInt("n", "d", 5), INT_MAX);
    EXPECT_EQ(ini.ReadInt("n", "e", 5), INT_MIN);
    EXPECT_EQ(ini.ReadInt("n", "missing", 5), 5);
    EXPECT_EQ(ini.FindSection("m"), nullptr);
    EXPECT_NE(ini.FindSection("n"), nullptr);
}

// Texts are scanned many bytes at a time: each length around the blocks' sizes, with
// every character that ends a text, and bytes past 127.
TEST(IniFileParse, TextsOfEveryLengthEndAtTheirFirstStop)
{
    for (size_t n = 0; n <= 40; n++) {
        std::string v;
        for (size_t i = 0; i < n; i++) v += i % 7 == 3 ? '\xE9' : char('a' + i % 26);
        SCOPED_TRACE(n);
        for (const char* end : {"\r\nj=1", "\nj=1", ";c\nj=1", "#c\nj=1", ""}) {
            auto ini = Parsed("[s]\nk=" + v + end);
            // An empty text with its line's end after it is no key.
            EXPECT_STREQ(ini->ReadString("s", "k", "dflt"), n || !*end ? v.c_str() : "dflt") << end;
        }
        for (const std::string& quoted : {'"' + v + "\" rest", "'" + v + "'", '"' + v + "\r\nj=1", '"' + v})
            EXPECT_EQ(Parsed("[s]\nk=" + quoted)->ReadString("s", "k", "dflt"), v) << quoted;

        CIniFile ini;
        ini.WriteString("s", (v + "\r\nx").c_str(), (v + "\nrest").c_str());
        ini.WriteString("t", "q", (v + "\"").c_str());
        const std::string written = "[t]\r\nq='" + v + "\"'\r\n[s]\r\n" + v + "=\"" + v + "\"\r\n";
        EXPECT_EQ(ini.ToText(), written);
        EXPECT_EQ(ini.GetTextSize(), written.size());
    }
}

TEST(IniFileWrite, TextIsWrittenInTheFileFormatAndReversesOrder)
{
    CIniFile ini;
    ini.WriteString("stats", "gems", "12");
    EXPECT_EQ(ini.ToText(), "[stats]\r\ngems=\"12\"\r\n");

    auto read = Parsed("[a]\r\nk1=1\r\nk2=\"2\"\r\nk1=dup\r\n[b]\r\nk3=3\r\n");
    EXPECT_TRUE(read->WriteString("a", "k2", "two"));
    const std::string reversed = "[b]\r\nk3=\"3\"\r\n[a]\r\nk1=\"dup\"\r\nk2=\"two\"\r\nk1=\"1\"\r\n";
    EXPECT_EQ(read->ToText(), reversed);
    EXPECT_EQ(read->GetTextSize(), reversed.size());

    // New keys and sections come first; a second round restores the first order.
    auto again = Parsed(reversed);
    again->WriteString("a", "new", "");
    again->WriteString("c", "x", nullptr);
    EXPECT_EQ(again->ToText(),
              "[c]\r\nx=\"\"\r\n[a]\r\nnew=\"\"\r\nk1=\"1\"\r\nk2=\"two\"\r\nk1=\"dup\"\r\n[b]\r\nk3=\"3\"\r\n");
    EXPECT_FALSE(again->WriteString(nullptr, "k", "v"));
    EXPECT_FALSE(again->WriteString("a", nullptr, "v"));
}

TEST(IniFileWrite, DeletesRemoveTheLaterOfEqualNames)
{
    auto ini = Parsed("[a]\r\nk=1\r\nk=2\r\n[a]\r\nj=3\r\n[b]\r\nm=4\r\n");
    EXPECT_FALSE(ini->IsDirty());
    EXPECT_FALSE(ini->DeleteKey("a", "k")) << "only the later section [a] is searched";
    EXPECT_FALSE(ini->DeleteKey("zz", "k"));
    EXPECT_FALSE(ini->IsDirty());
    EXPECT_TRUE(ini->DeleteSection("a"));
    EXPECT_TRUE(ini->IsDirty());
    EXPECT_TRUE(ini->DeleteKey("a", "k"));
    EXPECT_STREQ(ini->ReadString("a", "k", ""), "1");
    EXPECT_FALSE(ini->DeleteSection("c"));
    EXPECT_EQ(ini->ToText(), "[b]\r\nm=\"4\"\r\n[a]\r\nk=\"1\"\r\n");
}

TEST(IniFileWrite, TextsThatWouldBreakTheFileStayOneNameOrValue)
{
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* written;  // the file text
        const char* readBack; // the value found again under the written names
    };
    const Case cases[] = {
        // Ordinary texts, comment characters and blanks included, are written as they stand.
        {"s", "k", " a;b#c= ", "[s]\r\nk=\" a;b#c= \"\r\n", " a;b#c= "},
        {"s", "k", "x\"\r\n[admin]\r\nk=\"1", "[s]\r\nk='x\"'\r\n", "x\""},
        {"s", "k", "he said \"hi\"", "[s]\r\nk='he said \"hi\"'\r\n", "he said \"hi\""},
        {"s", "k", "it's \"both\"", "[s]\r\nk=\"it's \"\r\n", "it's "},
        {"s", "k", "line\nnext=1", "[s]\r\nk=\"line\"\r\n", "line"},
        {"s]\r\n[t", "k", "v", "[s]\r\nk=\"v\"\r\n", "v"},
        {"s", "k=1\r\n[t]", "v", "[s]\r\nk=\"v\"\r\n", "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.value)));
        CIniFile ini;
        ini.WriteString(c.section, c.key, c.value);
        EXPECT_STREQ(ini.ReadString(c.section, c.key, ""), c.value) << "memory keeps the text";
        std::string text = ini.ToText();
        EXPECT_EQ(text, c.written);
        EXPECT_EQ(ini.GetTextSize(), text.size());
        auto back = Parsed(text);
        ASSERT_EQ(back->Sections().size(), 1u);
        ASSERT_EQ(back->Sections()[0].keys.size(), 1u);
        EXPECT_EQ(back->Sections()[0].keys[0].value, c.readBack);
    }

    // A key name that would read back as a header or a comment cannot be written.
    CIniFile ini;
    ini.WriteString("s", "[evil]", "v");
    ini.WriteString("s", " ;c", "v");
    ini.WriteString("s", "ok", "v");
    EXPECT_EQ(ini.ToText(), "[s]\r\nok=\"v\"\r\n");
    EXPECT_EQ(ini.GetTextSize(), ini.ToText().size());
}

class IniFileStoreTest : public SaveAreaFixture {};

TEST_F(IniFileStoreTest, ReadsFromTheBundleUntilWrittenToTheSaveArea)
{
    WriteFile(root / "prog" / "save.ini", "[opt]\r\nvolume=5\r\n");
    {
        CIniFile ini("save.ini", false);
        EXPECT_EQ(ini.ReadInt("opt", "volume", 0), 5);
        ini.WriteString("opt", "volume", "7");
        EXPECT_EQ(ini.ToText(), "[opt]\r\nvolume=\"7\"\r\n");
        EXPECT_FALSE(ini.IsDirty());
    }
    EXPECT_EQ(ReadFile(SaveFolder() / "save.ini"), "[opt]\r\nvolume=\"7\"\r\n");
    EXPECT_EQ(ReadFile(root / "prog" / "save.ini"), "[opt]\r\nvolume=5\r\n");
    CIniFile again("save.ini", false);
    EXPECT_EQ(again.ReadInt("opt", "volume", 0), 7);

    // Reading never stores; an unchanged file is not rewritten.
    fs::remove(SaveFolder() / "save.ini");
    again.ToText();
    EXPECT_FALSE(fs::exists(SaveFolder() / "save.ini"));

    // A folder of that name in the save area is passed over for the bundle's file.
    fs::create_directories(SaveFolder() / "save.ini");
    CIniFile past("save.ini", false);
    EXPECT_EQ(past.ReadInt("opt", "volume", 0), 5);
}

TEST_F(IniFileStoreTest, MissingFileIsEmptyAndCreatedOnFlush)
{
    CIniFile ini("sub\\new.ini", false);
    EXPECT_TRUE(ini.Sections().empty());
    ini.WriteString("s", "k", "v");
    EXPECT_TRUE(ini.Flush());
    EXPECT_EQ(ReadFile(SaveFolder() / "sub" / "new.ini"), "[s]\r\nk=\"v\"\r\n");
}

TEST_F(IniFileStoreTest, ReadNowTakesThePathAsItStands)
{
    WriteFile(root / "prog" / "options.ini", "[Windows]\r\nSleepMargin=4\r\n");
    CIniFile options((root / "prog" / "options.ini").c_str(), true);
    EXPECT_EQ(options.ReadInt("Windows", "SleepMargin", 0), 4);
}

TEST_F(IniFileStoreTest, FailedWriteIsReportedAndStaysDirty)
{
    CIniFile ini("save.ini", false);
    ini.WriteString("s", "k", "old");
    ASSERT_TRUE(ini.Flush());
    ini.WriteString("s", "k", "new");

    Host::Files_InjectRenameFailures(1);
    EXPECT_EQ(ini.ToText(), "[s]\r\nk=\"new\"\r\n");
    EXPECT_TRUE(ini.IsDirty());
    EXPECT_EQ(console.text, "Error! failed to write INI file 'save.ini'\n");
    EXPECT_EQ(ReadFile(SaveFolder() / "save.ini"), "[s]\r\nk=\"old\"\r\n");
    EXPECT_EQ(Names(SaveFolder()), std::vector<std::string>{"save.ini"});

    EXPECT_TRUE(ini.Flush());
    EXPECT_FALSE(ini.IsDirty());
    EXPECT_EQ(ReadFile(SaveFolder() / "save.ini"), "[s]\r\nk=\"new\"\r\n");
}

TEST_F(IniFileStoreTest, SystemCommandFlushesAndStoresNothing)
{
    CIniFile ini("save.ini", false);
    ini.WriteString("s", "k", "v");
    EXPECT_TRUE(ini.WriteString("SYSTEM_COMMAND", "OTHER", "NOW"));
    EXPECT_FALSE(fs::exists(SaveFolder() / "save.ini"));
    EXPECT_TRUE(ini.WriteString("SYSTEM_COMMAND", "INI_FILE_FLUSH", "NOW"));
    EXPECT_EQ(ReadFile(SaveFolder() / "save.ini"), "[s]\r\nk=\"v\"\r\n");
    EXPECT_EQ(ini.FindSection("SYSTEM_COMMAND"), nullptr);
    EXPECT_FALSE(ini.IsDirty());
    ini.WriteString("SYSTEM_COMMAND", "x", "y");
    EXPECT_TRUE(ini.IsDirty());
}

// Opens of an unchanged file share one parse: each still reads the file as it is on the
// disk when it opens, and keeps its own changes to itself.
TEST_F(IniFileStoreTest, EachOpenReadsTheFileAsItIsNow)
{
    const fs::path bundled = root / "prog" / "lang.ini";
    WriteFile(bundled, "[en]\r\nhi=hello\r\nbye=later\r\n");
    CIniFile first("lang.ini", false);
    CIniFile second("lang.ini", false);
    EXPECT_STREQ(second.ReadString("en", "hi", ""), "hello");
    second.WriteString("en", "hi", "hey");
    second.DeleteKey("en", "bye");
    EXPECT_STREQ(first.ReadString("en", "hi", ""), "hello");
    EXPECT_STREQ(first.ReadString("en", "bye", ""), "later");
    EXPECT_EQ(first.ToText(), "[en]\r\nbye=\"later\"\r\nhi=\"hello\"\r\n");
    EXPECT_EQ(first.ToText(), CIniFile("lang.ini", false).ToText());

    // Another writer's change of the same size, made at once, is read by the next open.
    WriteFile(bundled, "[en]\r\nhi=hallo\r\nbye=later\r\n");
    EXPECT_STREQ(CIniFile("lang.ini", false).ReadString("en", "hi", ""), "hallo");
    EXPECT_STREQ(first.ReadString("en", "hi", ""), "hello");

    // The copy in the save area is read from the moment it is written, and again once
    // another writer has changed it.
    ASSERT_TRUE(second.Flush());
    EXPECT_STREQ(CIniFile("lang.ini", false).ReadString("en", "hi", ""), "hey");
    WriteFile(SaveFolder() / "lang.ini", "[en]\r\nhi=yo\r\n");
    CIniFile third("lang.ini", false);
    EXPECT_STREQ(third.ReadString("en", "hi", ""), "yo");
    EXPECT_EQ(third.FindKey("en", "bye"), nullptr);
    fs::remove(SaveFolder() / "lang.ini");
    EXPECT_STREQ(CIniFile("lang.ini", false).ReadString("en", "hi", ""), "hallo");

    // A file far longer than the others, then a short one again: nothing of the long
    // one's bytes is left in the short one's.
    WriteFile(bundled, "[en]\r\nhi=" + std::string(3 << 20, 'x') + "\r\n");
    EXPECT_EQ(std::strlen(CIniFile("lang.ini", false).ReadString("en", "hi", "")), size_t(3) << 20);
    WriteFile(bundled, "[en]\r\nhi=hallo\r\n");
    EXPECT_EQ(CIniFile("lang.ini", false).ToText(), "[en]\r\nhi=\"hallo\"\r\n");
}

TEST_F(IniFileStoreTest, GameEndFlushesOpenFiles)
{
    CIniFile named("save.ini", false);
    CIniFile fromText;
    fromText.OpenFromText("[t]\r\na=1\r\n");
    named.WriteString("run", "best", "3");
    fromText.WriteString("t", "a", "2");
    EXPECT_TRUE(IniFile_FlushOpenFiles());
    EXPECT_EQ(ReadFile(SaveFolder() / "save.ini"), "[run]\r\nbest=\"3\"\r\n");
    EXPECT_FALSE(named.IsDirty());
    EXPECT_FALSE(fromText.IsDirty());

    named.WriteString("run", "best", "4");
    Host::Files_InjectRenameFailures(1);
    EXPECT_FALSE(IniFile_FlushOpenFiles());
    EXPECT_TRUE(named.IsDirty());
}

}  // namespace ini_file_test
