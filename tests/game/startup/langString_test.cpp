// langString on a language.ini beside the program, and the shipped file's keys.
#include "game/GameFixture.h"

#include "Files/Base/IniFile.h"

#include <fstream>
#include <iterator>
#include <set>

namespace {

using namespace game;

// Looks up texts with langString, which uses global.globalLanguage as the section and its argument
// as the key, in a small language.ini that SetUp writes. The lookup shares the single open INI
// file with the ini_ functions, so it also affects a save file that is open at the time. The test
// of the shipped language file needs no running game and parses the text directly with CIniFile.
class LangStringTest : public GameFixture {
protected:
    void SetUp() override
    {
        // Has to come first, because the harness it prepares supplies the folder used next.
        GameFixture::SetUp();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // any lookup.
        std::ofstream(harness->ProgramFolder() / "language.ini") << "[english]\n"
                                                                  << "twoLines=\"first*second\"\n"
                                                                  << "plain=plain text\n"
                                                                  << "[french]\n"
                                                                  << "plain=texte\n";
    }
};

TEST_F(LangStringTest, LooksUpTheChosenLanguage)
{
    // An asterisk in the file comes back as a number sign: first*second gives first#second. A
    // missing key or section gives one space, not an empty text, and section names are
    // case-sensitive, so English finds nothing.
    const struct {
        const char* language;
        const char* key;
        const char* text;
    } cases[] = {{"english", "twoLines", "first#second"}, {"english", "plain", "plain text"},
                 {"french", "plain", "texte"},            {"english", "missing", " "},
                 {"none", "plain", " "},                  {"English", "plain", " "}};
    for (const auto& c : cases) {
        global.globalLanguage = c.language;
        EXPECT_EQ(TextOf(langString(c.key)), c.text) << c.language << " " << c.key;
        // Besides returning the text, the script leaves the key and the result in fields of the
        // calling instance.
        EXPECT_EQ(TextOf(self.getString), c.key);
        EXPECT_EQ(TextOf(self.returnString), c.text);
    }
}

TEST_F(LangStringTest, ClosesAnOpenSaveFile)
{
    global.globalLanguage = "english";
    ini_open("save.ini");
    // Still pending when langString opens its own file. Reopening save.ini below shows that the
    // change was not lost.
    ini_write_string("option", "globalLanguage", "english");
    EXPECT_EQ(TextOf(langString("plain")), "plain text");
    EXPECT_EQ(TextOf(ini_close()), "") << "no INI file is open after the lookup";
    ini_open("save.ini");
    EXPECT_EQ(TextOf(ini_read_string("option", "globalLanguage", "")), "english") << "the change was written";
    ini_close();
}

TEST(LanguageFile, EverySectionHoldsEveryKeyTheGameAsksFor)
{
    std::ifstream in(QV_LANGUAGE_INI, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CIniFile file;
    ASSERT_TRUE(file.OpenFromText(text.c_str()));

    std::vector<std::string> keys = {
        "menuMaxed", "menuPaused", "menuResume", "menuRetry", "menuStyleSelect", "menuPalette", "menuStats",
        "menuOption", "menuQuickStart", "menuQuit", "menuConfirmQuit", "menuYes", "menuNo", "menuConfirmReset",
        "menuBack", "menuBGM", "menuButtons", "menuTimer", "menuLowSpec", "menuVolume", "menuDisplay",
        "menuLanguage", "menuOn", "menuOff", "menuBorder", "menuScale", "menuFullScreen", "menuTate", "menuVisible",
        "menuAdjust", "menuAdjustInst", "menuTrophies", "menuGameOver", "menuSurface", "menuStyleUnlock",
        "menuPaletteUnlock", "menuCongrats", "menuEnd", "menuHardUnlock", "statFurthest", "statGems", "statCombo",
        "statFastestTime", "menuHardMode", "menuLocked", "transitionCleared", "transitionChoose", "shopExit",
        "shopPurchased", "shopSold", "shopGreet0", "shopGreet1", "shopGreet2", "shopPoor", "shopWhat0", "shopWhat1",
        "shopBye0", "shopBye1", "shopBye2", "gunEmpty", "omnomText"};
    // Adds numbered keys with both ends included: 100 to 105 adds ugName100 to ugName105 and the
    // matching ugDesc keys. With a null second prefix only one series is added.
    auto family = [&](const char* a, const char* b, int first, int last) {
        for (int n = first; n <= last; n++) {
            keys.push_back(a + std::to_string(n));
            if (b) keys.push_back(b + std::to_string(n));
        }
    };
    family("area", nullptr, 0, 5);
    family("trophyName", "trophyDesc", 0, 22);
    family("ugName", "ugDesc", 0, 22);
    family("ugName", "ugDesc", 100, 105);
    family("styleName", "styleDesc", 0, 4);

    const std::set<std::string> wanted(keys.begin(), keys.end());
    const char* languages[] = {"english", "japanese", "french",  "german", "italian",
                               "spanish", "turkish",  "portuguese", "russian"};
    for (const char* language : languages) {
        const IniSection* section = file.FindSection(language);
        ASSERT_NE(section, nullptr) << language;
        std::set<std::string> present;
        for (const IniKey& key : section->keys) {
            present.insert(key.name);
            // A blank value would look the same as the single space langString returns for a
            // missing key.
            EXPECT_NE(key.value.find_first_not_of(' '), std::string::npos) << language << " " << key.name;
        }
        // Comparing whole sets catches a key missing from a section as well as one that is not in
        // the list.
        EXPECT_EQ(present, wanted) << language;
    }
    // Together with the lookups above, this rules out a section beyond the nine languages.
    EXPECT_EQ(file.Sections().size(), std::size(languages));
}

} // namespace
