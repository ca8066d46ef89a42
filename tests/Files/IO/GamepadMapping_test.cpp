// The controller-mapping database: the line and value parsers, the text form, the
// database's order and sources, and a DirectInput pad's values through a mapping.
#include "Files/IO/GamepadMapping.h"

#include "Files/IO/Gamepad_Class.h"
#include "Host/Gamepad/Gamepad.h"
#include "support/SaveAreaFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

namespace gamepad_mapping_test {

// kGuidText must stay the lower-case hex of these bytes in order, two digits each (0x6d, 0x04
// gives "6d04"). Find() looks up by the bytes while the database lines carry the text, so changing
// one without the other makes lookups miss.
const uint8_t kGuid[16] = {0x03, 0x00, 0x12, 0x34, 0x6d, 0x04, 0, 0, 0x16, 0xc2, 0, 0, 0x11, 0x01, 0, 0};
const char kGuidText[] = "030012346d04000016c2000011010000";

// The caller owns the result, which is null when the line has fewer than two commas, so tests that
// dereference it directly must pass a line that parses.
std::unique_ptr<GamepadMapping> Parse(const std::string& line)
{
    return std::unique_ptr<GamepadMapping>(GamepadMapping_Parse(line.c_str()));
}

// "kind number mask modifiers" of an element, for compact tables.
std::string Describe(const GamepadMappingElement& e)
{
    return std::to_string(e.kind) + " " + std::to_string(e.number) + " " + std::to_string(e.hatMask) + " " +
           std::to_string(e.modifiers);
}

// The mapping database and the environment variable belong to the whole process, not to one test.
// TearDown therefore empties both, or the next test would find this one's lines ahead of or behind
// its own.
class GamepadMappingTest : public SaveAreaFixture {
protected:
    void TearDown() override
    {
        GamepadMapping_FreeDatabase();
        unsetenv("SDL_GAMECONTROLLERCONFIG");
        SaveAreaFixture::TearDown();
    }
    // The database owns the mapping returned here, so the pointer must not be used after
    // GamepadMapping_FreeDatabase().
    const GamepadMapping* Find() { return GamepadMapping_FindByGuid(kGuid); }
};

TEST_F(GamepadMappingTest, ElementValuesParse)
{
    // The modifiers add up as bits: a leading "+" is 1, a leading "-" is 2 and a trailing "~" is
    // 4, so "-a0~" gives 2 + 4 = 6. Only hats carry a mask, the others keep -1. A number too large
    // for 32 bits stops at 2147483647.
    const struct {
        const char* value;
        const char* element; // kind number mask modifiers
        const char* message;
    } cases[] = {
        {"b3", "2 3 -1 0", ""},
        {"b12x", "2 12 -1 0", ""},
        {"a2", "1 2 -1 0", ""},
        {"+a1", "1 1 -1 1", ""},
        {"-a0~", "1 0 -1 6", ""},
        {"a1~", "1 1 -1 4", ""},
        {"a10~", "1 10 -1 0", ""}, // "~" counts after one digit only
        {"h0.4", "3 0 4 0", ""},
        {"h1.12", "3 1 12 0", ""},
        {"b", "2 0 -1 0", ""},
        {"b99999999999", "2 2147483647 -1 0", ""},
        // A value ends at its text: a lone "a" or "h" reads nothing past it.
        {"a", "1 0 -1 0", ""},
        {"h", "3 0 0 0", ""},
        {"h2", "3 2 0 0", ""},
        {"x5", "0 -1 -1 0", "Unable to parse gamepad mapping value - x5"},
        {"+", "0 -1 -1 0", "Unable to parse gamepad mapping value - +"},
    };
    for (const auto& c : cases) {
        // Clearing here ties each message to its own value; an empty expectation then proves that
        // the value parsed silently.
        console.text.clear();
        GamepadMappingElement element;
        GamepadMapping_ParseElement(&element, c.value);
        EXPECT_EQ(Describe(element), c.element) << c.value;
        EXPECT_EQ(console.text, c.message) << c.value;
    }
    GamepadMappingElement kept;
    GamepadMapping_ParseElement(&kept, "b7");
    GamepadMapping_ParseElement(&kept, "z1");
    EXPECT_EQ(Describe(kept), "2 7 -1 0") << "a bad value leaves the element as it was";
}

TEST_F(GamepadMappingTest, LinesParseIntoGuidNamePlatformAndElements)
{
    // Elements are found by index: 0 is "a", 1 "b", 9 "start", 12 "dpup" and 16 "leftx". The
    // unknown name is skipped without ending the line, which is why "start" after it still
    // arrives.
    auto m = Parse("0300abcd,My Pad,A:b0,leftx:a0,dpup:h0.1,platform:Windows,unknown:b4,b:,start:b9,");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->guid, "0300abcd");
    EXPECT_EQ(m->name, "My Pad");
    EXPECT_EQ(m->platform, GAMEPAD_PLATFORM_WINDOWS);
    EXPECT_FALSE(m->shared);
    EXPECT_EQ(Describe(m->elements[0]), "2 0 -1 0") << "names match without case";
    EXPECT_EQ(Describe(m->elements[16]), "1 0 -1 0");
    EXPECT_EQ(Describe(m->elements[12]), "3 0 1 0");
    EXPECT_EQ(Describe(m->elements[1]), "0 -1 -1 0") << "an empty value is ignored";
    EXPECT_EQ(Describe(m->elements[9]), "2 9 -1 0");

    // Platform names match without case. An unknown name counts as Windows, while a line with no
    // platform field takes the platform of the host.
    const struct {
        const char* line;
        int32_t platform;
    } platforms[] = {{"g,n,platform:LINUX", GAMEPAD_PLATFORM_LINUX}, {"g,n,platform:mac os x", GAMEPAD_PLATFORM_MAC},
                     {"g,n,platform:Android,", GAMEPAD_PLATFORM_ANDROID}, {"g,n,platform:Amiga", GAMEPAD_PLATFORM_WINDOWS},
                     {"g,n,a:b0", Host::GAMEPAD_GUID_PLATFORM}, {"g,n,", Host::GAMEPAD_GUID_PLATFORM}};
    for (const auto& p : platforms) EXPECT_EQ(Parse(p.line)->platform, p.platform) << p.line;

    // What was parsed before the bad field is kept, and the mapping is still returned; only "b:b1"
    // after it is lost.
    auto stopped = Parse("g,n,a:b0,oops,b:b1");
    EXPECT_EQ(stopped->elements[0].kind, GAMEPAD_ELEMENT_BUTTON);
    EXPECT_EQ(stopped->elements[1].kind, GAMEPAD_ELEMENT_UNSET) << "a field without a colon ends the line";
    // Two commas are the one requirement, since they close the GUID and the name. Both may be
    // empty, as the last line shows.
    EXPECT_FALSE(Parse("guid only"));
    EXPECT_FALSE(Parse("guid,name without a second comma"));
    EXPECT_TRUE(Parse(",,"));
}

TEST_F(GamepadMappingTest, TheTextFormWritesEverySetElementWithoutModifiers)
{
    // Elements are written in index order, not in the order of the line, so "leftx" moves behind
    // "dpup", and "back" comes after the sticks because its index follows theirs. The platform is
    // always written, even where the line left it out.
    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        {"g,Pad,platform:Windows,a:b0,leftx:-a1~,lefttrigger:+a5,dpup:h0.1,back:b8,",
         "g,Pad,platform:Windows,a:b0,lefttrigger:a5,dpup:h0.1,leftx:a1,back:b8,"},
        {"g,Pad,platform:mac os x", "g,Pad,platform:Mac OS X,"},
        {"g,Pad,platform:ANDROID,y:b3", "g,Pad,platform:android,y:b3,"},
        {"g,Pad,righty:a4", "g,Pad,platform:linux,righty:a4,"},
    };
    for (const auto& c : cases) {
        auto m = Parse(c.line);
        std::string text = GamepadMapping_ToText(*m);
        EXPECT_EQ(text, c.text) << c.line;
        // The text parses back into the same mapping, modifiers aside.
        auto again = Parse(text);
        EXPECT_EQ(GamepadMapping_ToText(*again), text);
        for (int32_t e = 0; e < GAMEPAD_MAPPING_ELEMENTS; e++) {
            // The text drops "+", "-" and "~", so "-a1~" comes back as plain "a1"; the expected
            // copy has to lose its modifiers before the two can match.
            GamepadMappingElement expected = m->elements[e];
            expected.modifiers = 0;
            EXPECT_EQ(Describe(again->elements[e]), Describe(expected)) << c.line << " " << e;
        }
    }
}

TEST_F(GamepadMappingTest, TheDatabaseTakesLinesNewestFirstAndFindsOnlyTheHostsPlatform)
{
    // The text mixes CR LF, LF and a lone CR as line ends. Only the two pads count towards the
    // result: comment and blank lines pass silently, even a commented line with enough commas, and
    // the line without commas is reported.
    std::string text = std::string("# a comment\r\n\r\n") + kGuidText + ",Windows Pad,a:b0,platform:Windows,\n" +
                       kGuidText + ",Plain Pad,a:b1,\r" + "no commas here\n" + "#030000,Commented,a:b2,\n";
    EXPECT_EQ(GamepadMapping_ParseDatabase(text.c_str(), text.size()), 2);
    EXPECT_EQ(console.text, "Unable to parse mapping string - no commas here\n");
    ASSERT_NE(Find(), nullptr);
    EXPECT_EQ(Find()->name, "Plain Pad");
    EXPECT_TRUE(Find()->shared);

    // The GUID holds the letters "d" and "c", so upper-casing it really changes the text that is
    // compared.
    std::string upper = kGuidText;
    for (char& ch : upper) ch = char(std::toupper(ch));
    GamepadMapping_AddString((upper + ",Later Pad,a:b2,platform:Linux").c_str());
    EXPECT_EQ(Find()->name, "Later Pad") << "the newest line wins; GUIDs compare without case";
    GamepadMapping_AddString((std::string(kGuidText) + ",Windows Again,a:b3,platform:Windows").c_str());
    EXPECT_EQ(Find()->name, "Later Pad") << "another platform's line is kept but never found";
    // The list itself is not filtered by platform: its head is the newest line, whichever platform
    // that names.
    EXPECT_EQ(GamepadMapping_First()->name, "Windows Again");

    EXPECT_EQ(GamepadMapping_ParseDatabase(nullptr, 10), 0);
    std::string cut = std::string(kGuidText) + ",Cut Pad,a:b9";
    // Three bytes less cuts "a:b9" down to "a". Both commas are still there, so the line counts as
    // a mapping, but the field has no colon and sets nothing. Reading on to the terminator would
    // have set button 9.
    EXPECT_EQ(GamepadMapping_ParseDatabase(cut.c_str(), cut.size() - 3), 1);
    EXPECT_EQ(Find()->name, "Cut Pad");
    EXPECT_EQ(Find()->elements[0].kind, GAMEPAD_ELEMENT_UNSET) << "the text ends at its length";

    console.text.clear();
    EXPECT_FALSE(GamepadMapping_AddString("nothing"));
    EXPECT_EQ(console.text, "Unable to parse mapping string - nothing\n");
}

TEST_F(GamepadMappingTest, TheFileOverridesTheBuiltInTextAndTheEnvironmentOverridesBoth)
{
    WriteFile(root / "prog" / "gamecontrollerdb.txt", std::string(kGuidText) + ",Program Pad,a:b1,\n");
    GamepadMapping_LoadDatabase();
    ASSERT_NE(Find(), nullptr);
    EXPECT_EQ(Find()->name, "Program Pad");
    // Loading adds to what is already there, so the first round must be freed or "Program Pad"
    // would still be in the list when its length is checked below.
    GamepadMapping_FreeDatabase();

    WriteFile(SaveFolder() / "gamecontrollerdb.txt", std::string(kGuidText) + ",Saved Pad,a:b2,\n");
    setenv("SDL_GAMECONTROLLERCONFIG", (std::string(kGuidText) + ",Environment Pad,a:b3,").c_str(), 1);
    GamepadMapping_LoadDatabase();
    // The environment's line is added after the file's, and the newest match wins, so the two
    // follow each other in the list through next.
    EXPECT_EQ(Find()->name, "Environment Pad");
    EXPECT_EQ(Find()->next->name, "Saved Pad") << "the save area's file is read, not the program folder's";
    EXPECT_EQ(Find()->next->next, nullptr);
    EXPECT_EQ(console.text, "");

    // The result is the number of mappings added. A file that is missing and a path that climbs
    // out of the folder both give 0.
    EXPECT_EQ(GamepadMapping_AddFromFile("gamecontrollerdb.txt"), 1);
    EXPECT_EQ(GamepadMapping_AddFromFile("missing.txt"), 0);
    EXPECT_EQ(GamepadMapping_AddFromFile("../escape.txt"), 0);
}

// Applies a mapping line to raw values, with no database involved. The pad must be connected
// first, because its counts read zero otherwise, and it starts larger than needed so that the
// counts checked later can only come from Gamepad_ApplyMapping.
class ApplyMappingTest : public ::testing::Test {
protected:
    void SetUp() override { pad.SetConnected(true); }
    void Apply(const char* line, std::vector<float> axes, std::vector<float> buttons, std::vector<int32_t> hats)
    {
        // The mapping lives only for this call and is dereferenced unchecked, so the line must
        // have its two commas.
        std::unique_ptr<GamepadMapping> mapping(GamepadMapping_Parse(line));
        Gamepad_ApplyMapping(&pad, *mapping, axes.data(), int32_t(axes.size()), buttons.data(),
                             int32_t(buttons.size()), hats.data(), int32_t(hats.size()));
    }
    CGamepad pad{128, 40};
};

TEST_F(ApplyMappingTest, MappedElementsComeFirstAndUnusedRawValuesFollowInRawOrder)
{
    // Raw: buttons 0-4, axes 0-5, one hat held up-left.
    Apply("g,n,a:b2,b:b0,dpup:h0.1,dpright:h0.2,lefttrigger:a4,back:b4,leftx:a0,lefty:a1,rightx:b3,righty:h0.8",
          {0.5f, -0.5f, 0.25f, 0.75f, -1.0f, 0.125f}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f},
          {GAMEPAD_HAT_UP | GAMEPAD_HAT_LEFT});
    // The mapped part has a fixed size of 17 buttons, with "back" last at index 16, and 4 axes,
    // whether or not the line sets them all. Raw buttons 0, 2 and 4 are taken by "b", "a" and
    // "back". Raw button 3 feeds only an axis, so it still follows as a button.
    ASSERT_EQ(pad.GetButtonCount(), 17 + 2) << "raw buttons 1 and 3 are not taken by buttons";
    ASSERT_EQ(pad.GetAxisCount(), 4 + 4) << "raw axes 2-5 are not taken by axes";
    EXPECT_FLOAT_EQ(pad.ButtonValue(0), 0.3f);
    EXPECT_FLOAT_EQ(pad.ButtonValue(1), 0.1f);
    // Up and left together give 1 | 8 = 9. Mask 1 meets that value and reads 1, mask 2 does not
    // and reads 0, and mask 8, used for "righty", reads 1 again.
    EXPECT_FLOAT_EQ(pad.ButtonValue(12), 1.0f) << "the hat's mask holds up";
    EXPECT_FLOAT_EQ(pad.ButtonValue(15), 0.0f) << "but not right";
    EXPECT_FLOAT_EQ(pad.ButtonValue(6), 0.0f) << "a trigger axis at -1 reads 0";
    EXPECT_FLOAT_EQ(pad.ButtonValue(16), 0.5f) << "back";
    EXPECT_FLOAT_EQ(pad.ButtonValue(17), 0.2f);
    EXPECT_FLOAT_EQ(pad.ButtonValue(18), 0.4f);
    EXPECT_FLOAT_EQ(pad.AxisValue(0), 0.5f);
    EXPECT_FLOAT_EQ(pad.AxisValue(1), -0.5f);
    EXPECT_FLOAT_EQ(pad.AxisValue(2), 0.4f) << "a button read as an axis";
    EXPECT_FLOAT_EQ(pad.AxisValue(3), 1.0f) << "left is held";
    const float rest[] = {0.25f, 0.75f, -1.0f, 0.125f};
    for (int32_t a = 0; a < 4; a++) EXPECT_FLOAT_EQ(pad.AxisValue(4 + a), rest[a]) << "the trigger's axis follows too";

    // A trigger fed by an axis spans the whole travel: -1 gave 0 above, and 1 gives 1 here.
    Apply("g,n,lefttrigger:a0", {1.0f}, {}, {});
    EXPECT_FLOAT_EQ(pad.ButtonValue(6), 1.0f);
}

TEST_F(ApplyMappingTest, AnElementPastTheRawValuesReadsZeroAndTakesNothing)
{
    // With two buttons, two axes and one hat, b9, a7, hat 3 and b2000000000 all lie past the end.
    // Only b1 and a1 take a raw value, which leaves one raw button and one raw axis to follow: 17
    // + 1 and 4 + 1.
    Apply("g,n,a:b9,b:b1,leftx:a7,lefty:a1,x:h3.1,rightx:b2000000000", {0.5f, -0.5f}, {1.0f, 0.0f}, {1});
    EXPECT_FLOAT_EQ(pad.ButtonValue(0), 0.0f);
    EXPECT_FLOAT_EQ(pad.ButtonValue(2), 0.0f);
    EXPECT_FLOAT_EQ(pad.AxisValue(0), 0.0f);
    EXPECT_FLOAT_EQ(pad.AxisValue(2), 0.0f);
    ASSERT_EQ(pad.GetButtonCount(), 18) << "raw button 0 stays untaken";
    EXPECT_FLOAT_EQ(pad.ButtonValue(17), 1.0f);
    ASSERT_EQ(pad.GetAxisCount(), 5) << "raw axis 0 stays untaken";
    EXPECT_FLOAT_EQ(pad.AxisValue(4), 0.5f);
}

} // namespace
