// INI builtins through the registry and the direct entries: the current INI file across
// opens and closes, the save area and program folder, errors with no file open, and
// the game-end flush of a file left open.
#include "Files/Function/Function_File_Ini.h"

#include "Files/Base/IniFile.h"
#include "Files/IO/Win32/SaveArea.h"
#include "support/BuiltinFixture.h"

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace function_file_ini_test {

// Runs the INI family over the base fixture's folders, root/prog for the program and SaveFolder()
// for the save area. There is one current INI file for the whole program, so each test must end
// with it closed.
class IniBuiltinsTest : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        Ini_RegisterFunctions();
    }
    void TearDown() override
    {
        // Closing may write a changed file, so it has to happen while the base fixture is still
        // set up. It also keeps the current file from reaching the next test.
        Call("ini_close");
        BuiltinFixture::TearDown();
    }

    // The message of the one non-fatal report since the last call, or "" when none.
    std::string TakeReport()
    {
        if (!Error_GetOccurred()) return "";
        // Taking a report clears the flag, so each call answers for the builtins run since the one
        // before.
        Error_SetOccurred(false);
        std::string report = Error_GetLast()->text;
        // A known message must fill a whole line of the report and is returned alone. Any other
        // report comes back in full, so a failed comparison shows what was said.
        for (const char* message : {"Trying to read from undefined INI file", "Trying to write to undefined INI file",
                                    "Trying to change undefined INI file"})
            if (report.find(std::string("\n") + message + "\n") != std::string::npos) return message;
        return report;
    }
};

TEST_F(IniBuiltinsTest, RegistersTheFamilyInOrderWithArgumentCounts)
{
    const struct {
        const char* name;
        int32_t count;
    } expected[] = {
        {"ini_open", 1},         {"ini_open_from_string", 1}, {"ini_close", 0},
        {"ini_read_string", 3},  {"ini_read_real", 3},        {"ini_write_string", 3},
        {"ini_write_real", 3},   {"ini_key_exists", 2},       {"ini_section_exists", 1},
        {"ini_key_delete", 2},   {"ini_section_delete", 1},
    };
    // Has to stop the test on a mismatch, because the loop indexes the table by the registry's
    // count.
    ASSERT_EQ(Function_Count(), int32_t(std::size(expected)));
    for (int32_t i = 0; i < Function_Count(); i++) {
        const char* name = nullptr;
        BuiltinFunction implementation = nullptr;
        // Starts at a count that no row has, so an output left unwritten fails the comparison.
        int32_t count = -2;
        Function_GetByIndex(i, &name, &implementation, &count);
        EXPECT_STREQ(name, expected[i].name);
        EXPECT_EQ(count, expected[i].count) << name;
        EXPECT_NE(implementation, nullptr);
    }
}

TEST_F(IniBuiltinsTest, RoundTripThroughTheSaveArea)
{
    Call("ini_open", {Str("save.ini")});
    Call("ini_write_real", {Str("stats"), Str("gems"), Real(2)});
    // Reals are stored with six decimals, so 0.1234567 becomes "0.123457" and reading it back
    // gives the rounded value.
    Call("ini_write_real", {Str("stats"), Str("fine"), Real(0.1234567)});
    Call("ini_write_string", {Str("option"), Str("lang"), Str("ja")});
    // Numbers are accepted as section, key and value. A whole number is written plainly, 7 as "7",
    // and a fraction with two decimals, 1.5 as "1.50".
    Call("ini_write_string", {Real(7), Real(1.5), Real(3)});
    EXPECT_FALSE(fs::exists(SaveFolder() / "save.ini")) << "stored only when ended";

    // New sections and keys go in at the front: stats, option and 7 were written in that order and
    // come out reversed, and fine stands before gems.
    const std::string text = "[7]\r\n1.50=\"3\"\r\n[option]\r\nlang=\"ja\"\r\n"
                             "[stats]\r\nfine=\"0.123457\"\r\ngems=\"2.000000\"\r\n";
    // Closing both stores the file and returns its text.
    EXPECT_EQ(CallText("ini_close"), text);
    EXPECT_EQ(ReadFile(SaveFolder() / "save.ini"), text);

    Call("ini_open", {Str("save.ini")});
    EXPECT_EQ(CallReal("ini_read_real", {Str("stats"), Str("gems"), Real(-1)}), 2.0);
    EXPECT_EQ(CallReal("ini_read_real", {Str("stats"), Str("fine"), Real(-1)}), 0.123457);
    EXPECT_EQ(CallText("ini_read_string", {Str("option"), Str("lang"), Str("en")}), "ja");
    // The numbers are converted as they were on writing, so 1.5 finds the key "1.50".
    EXPECT_EQ(CallText("ini_read_string", {Real(7), Real(1.5), Str("")}), "3");
    EXPECT_EQ(CallReal("ini_key_exists", {Str("stats"), Str("gems")}), 1.0);
    // Key names are compared with regard to case.
    EXPECT_EQ(CallReal("ini_key_exists", {Str("stats"), Str("Gems")}), 0.0);
    EXPECT_EQ(CallReal("ini_section_exists", {Str("option")}), 1.0);
    EXPECT_EQ(CallReal("ini_section_exists", {Str("missing")}), 0.0);

    // Reads never store: an unchanged file is not rewritten. Read back, the order is
    // reversed once more.
    fs::remove(SaveFolder() / "save.ini");
    // The file was deleted while open, so if this close stored anything it would reappear.
    EXPECT_EQ(CallText("ini_close"), "[stats]\r\ngems=\"2.000000\"\r\nfine=\"0.123457\"\r\n[option]\r\nlang=\"ja\"\r\n"
                                     "[7]\r\n1.50=\"3\"\r\n");
    EXPECT_FALSE(fs::exists(SaveFolder() / "save.ini"));
    EXPECT_EQ(TakeReport(), "");
}

TEST_F(IniBuiltinsTest, ReadsGiveDefaultsAndConvertOnlyTheStoredText)
{
    // Values are written here without quotes, which the reader accepts as well.
    Call("ini_open_from_string", {Str("[s]\r\nword=abc\r\nnum= 12.5e1xyz\r\nneg=-.5\r\nhex=0x10\r\ninf=inf\r\n")});
    // The default serves only a missing key: word exists, so it gives 0 and not 9. The number is
    // taken from the start of the text, so " 12.5e1xyz" skips the space, stops at x and gives 125,
    // while "0x10" stops after its 0. "inf" is not taken as a number.
    const struct {
        const char* key;
        double defaultValue;
        double expected;
    } reals[] = {
        {"missing", 4.5, 4.5}, {"word", 9, 0}, {"num", 9, 125}, {"neg", 9, -0.5}, {"hex", 9, 0}, {"inf", 9, 0},
    };
    for (const auto& c : reals) {
        EXPECT_EQ(CallReal("ini_read_real", {Str("s"), Str(c.key), Real(c.defaultValue)}), c.expected) << c.key;
        // The direct entry skips the registry and must agree with the builtin on every row.
        EXPECT_EQ(Direct_ini_read_real("s", c.key, c.defaultValue), c.expected) << c.key;
    }
    EXPECT_EQ(CallReal("ini_read_real", {Str("other"), Str("num"), Real(-3)}), -3.0);

    // Number defaults turn into text as number keys do: whole values without a point, others with
    // two decimals.
    const struct {
        TestValue defaultValue;
        const char* expected;
    } texts[] = {
        {Real(3), "3"}, {Real(1.5), "1.50"}, {Real(-0.25), "-0.25"}, {Str("dflt"), "dflt"}, {Int32(8), "8"},
    };
    for (const auto& c : texts)
        EXPECT_EQ(CallText("ini_read_string", {Str("s"), Str("missing"), c.defaultValue}), c.expected);
    EXPECT_EQ(CallText("ini_read_string", {Str("s"), Str("word"), Real(1)}), "abc");
    EXPECT_EQ(TakeReport(), "");
}

TEST_F(IniBuiltinsTest, ProgramFolderCopyIsReadUntilTheSaveAreaHasOne)
{
    WriteFile(root / "prog" / "language.ini", "[en]\r\nhello=Hi\r\nvolume=5\r\n");
    Call("ini_open", {Str("language.ini")});
    EXPECT_EQ(CallText("ini_read_string", {Str("en"), Str("hello"), Str("?")}), "Hi");
    // A change makes the close write to the save area; the program folder's copy keeps its 5.
    Call("ini_write_string", {Str("en"), Str("volume"), Str("7")});
    Call("ini_close");

    EXPECT_EQ(ReadFile(root / "prog" / "language.ini"), "[en]\r\nhello=Hi\r\nvolume=5\r\n");
    // The stored file holds every key and not just the changed one, so it can replace the
    // program's copy completely. Values gain quotes, and reading the file has reversed the order
    // of its keys.
    EXPECT_EQ(ReadFile(SaveFolder() / "language.ini"), "[en]\r\nvolume=\"7\"\r\nhello=\"Hi\"\r\n");

    Call("ini_open", {Str("language.ini")});
    // Both folders now have the file, and 7 instead of 5 shows that the save area wins.
    EXPECT_EQ(CallReal("ini_read_real", {Str("en"), Str("volume"), Real(0)}), 7.0);
}

// The game closes its language file after every text: the unchanged file's text is one
// string shared by every close, and a change on the disk gives a new one.
TEST_F(IniBuiltinsTest, ClosesOfAnUnchangedFileShareOneText)
{
    WriteFile(root / "prog" / "language.ini", "[en]\r\nhello=Hi\r\n");
    Call("ini_open", {Str("language.ini")});
    TestValue first = Call("ini_close");
    Call("ini_open", {Str("language.ini")});
    TestValue second = Call("ini_close");
    ASSERT_EQ(ScriptValue_Kind(&second), VALUE_STRING);
    // Compares the string pointers, not the text, so two equal but separate strings would fail.
    EXPECT_EQ(second.str, first.str);
    EXPECT_STREQ(ScriptValue_GetStringText(&second), "[en]\r\nhello=\"Hi\"\r\n");

    WriteFile(root / "prog" / "language.ini", "[en]\r\nhello=Ho\r\n");
    Call("ini_open", {Str("language.ini")});
    EXPECT_EQ(CallText("ini_close"), "[en]\r\nhello=\"Ho\"\r\n");
    // The shared string must not be rewritten in place: a script may still hold the earlier
    // result.
    EXPECT_STREQ(ScriptValue_GetStringText(&first), "[en]\r\nhello=\"Hi\"\r\n");

    // A changed file's text is its own.
    Call("ini_open", {Str("language.ini")});
    Call("ini_write_string", {Str("en"), Str("bye"), Str("Bye")});
    EXPECT_EQ(CallText("ini_close"), "[en]\r\nbye=\"Bye\"\r\nhello=\"Ho\"\r\n");

    // A command changes no text but has the file stored at the close.
    fs::remove(SaveFolder() / "language.ini");
    // With the save area's copy deleted, the open reads the program folder's file again, so bye is
    // gone.
    Call("ini_open", {Str("language.ini")});
    // The section name marks a command, so x and y do not turn up in the text below.
    Call("ini_write_string", {Str("SYSTEM_COMMAND"), Str("x"), Str("y")});
    EXPECT_EQ(CallText("ini_close"), "[en]\r\nhello=\"Ho\"\r\n");
    EXPECT_EQ(ReadFile(SaveFolder() / "language.ini"), "[en]\r\nhello=\"Ho\"\r\n");
}

TEST_F(IniBuiltinsTest, ClosesAlternatingBetweenFilesKeepEachFilesText)
{
    // Five files, one more than the texts kept: each comes back after the four others.
    const std::vector<std::string> names = {"language.ini", "save.ini", "a.ini", "b.ini", "c.ini"};
    for (const std::string& name : names) WriteFile(root / "prog" / name, "[s]\r\nk=" + name + "\r\n");
    // Opens and closes one file, checks its text and returns the value, so that callers can
    // compare string pointers.
    const auto close = [&](const std::string& name) {
        Call("ini_open", {Str(name.c_str())});
        TestValue text = Call("ini_close");
        EXPECT_STREQ(ScriptValue_GetStringText(&text), ("[s]\r\nk=\"" + name + "\"\r\n").c_str());
        return text;
    };
    TestValue language = close("language.ini");
    TestValue save = close("save.ini");
    // Alternating between two files must still find each one's kept text. The earlier values are
    // held in variables, so an equal pointer cannot be a freed address used again.
    EXPECT_EQ(close("language.ini").str, language.str);
    EXPECT_EQ(close("save.ini").str, save.str);
    // Five files do not fit into the texts kept, so some have to be built again. Only the text is
    // checked in this loop, since the pointer may change.
    for (int round = 0; round < 2; round++)
        for (const std::string& name : names) close(name);

    WriteFile(root / "prog" / "save.ini", "[s]\r\nk=new\r\n");
    Call("ini_open", {Str("save.ini")});
    // A kept text must not outlive a change of its file on the disk.
    EXPECT_EQ(CallText("ini_close"), "[s]\r\nk=\"new\"\r\n");
    // Both results live until the comparison is done, so equal pointers mean one shared string.
    EXPECT_EQ(close("language.ini").str, close("language.ini").str);
}

TEST_F(IniBuiltinsTest, OpeningEndsTheCurrentFileButAnEmptyNameKeepsIt)
{
    Direct_ini_open("first.ini");
    Direct_ini_write_real("a", "x", 1);
    // An empty or null name opens nothing and ends nothing, through the direct entry and the
    // registry alike.
    Direct_ini_open("");
    Direct_ini_open(nullptr);
    Call("ini_open", {Str("")});
    // If one of the three calls had ended the file, its change would have been stored by now.
    EXPECT_FALSE(fs::exists(SaveFolder() / "first.ini"));
    EXPECT_EQ(Direct_ini_read_real("a", "x", 0), 1.0) << "the first file stays current";

    // The next open stores the changed file, then reads it afresh under the same name.
    Direct_ini_open("first.ini");
    EXPECT_EQ(ReadFile(SaveFolder() / "first.ini"), "[a]\r\nx=\"1.000000\"\r\n");
    EXPECT_EQ(Direct_ini_read_real("a", "x", 0), 1.0);

    // Opening from a text ends the current file the same way.
    Direct_ini_write_real("a", "x", 2);
    Call("ini_open_from_string", {Str("[t]\r\nk=v\r\n")});
    EXPECT_EQ(ReadFile(SaveFolder() / "first.ini"), "[a]\r\nx=\"2.000000\"\r\n");
    // The new text has no section a, so the key from first.ini must be gone.
    EXPECT_EQ(CallReal("ini_key_exists", {Str("a"), Str("x")}), 0.0);

    // An unchanged file is not stored when ended.
    Direct_ini_open("unchanged.ini");
    // unchanged.ini was in neither folder and nothing was written to it, so ending it must not
    // create an empty file.
    Direct_ini_open("first.ini");
    EXPECT_FALSE(fs::exists(SaveFolder() / "unchanged.ini"));
}

TEST_F(IniBuiltinsTest, OperationsWithNoFileOpenReportAndDoNothing)
{
    const char* const read = "Trying to read from undefined INI file";
    const char* const write = "Trying to write to undefined INI file";
    const char* const change = "Trying to change undefined INI file";
    // ini_read_real is the one row with a result: it reports and still hands back its default, 6.
    // The others leave the result undefined, so a script cannot take a missing file for a missing
    // key.
    const struct {
        const char* name;
        std::vector<TestValue> args;
        const char* message;
        uint32_t resultKind;
        double real; // for a real result
    } cases[] = {
        {"ini_read_string", {Str("s"), Str("k"), Str("d")}, read, VALUE_UNDEFINED, 0},
        {"ini_read_real", {Str("s"), Str("k"), Real(6)}, read, VALUE_REAL, 6},
        {"ini_key_exists", {Str("s"), Str("k")}, read, VALUE_UNDEFINED, 0},
        {"ini_section_exists", {Str("s")}, read, VALUE_UNDEFINED, 0},
        {"ini_write_string", {Str("s"), Str("k"), Str("v")}, write, VALUE_UNDEFINED, 0},
        {"ini_write_real", {Str("s"), Str("k"), Real(1)}, write, VALUE_UNDEFINED, 0},
        {"ini_key_delete", {Str("s"), Str("k")}, change, VALUE_UNDEFINED, 0},
        {"ini_section_delete", {Str("s")}, change, VALUE_UNDEFINED, 0},
    };
    for (const auto& c : cases) {
        TestValue result = Call(c.name, c.args);
        // Taking the report inside the loop also clears it, so no row can pass on the message of
        // the row before.
        EXPECT_EQ(TakeReport(), c.message) << c.name;
        EXPECT_EQ(result.kind, c.resultKind) << c.name;
        if (c.resultKind == VALUE_REAL) {
            EXPECT_EQ(result.real, c.real) << c.name;
        }
    }
    EXPECT_EQ(Direct_ini_read_real("s", "k", 2.5), 2.5);
    EXPECT_EQ(TakeReport(), "Trying to read from undefined INI file");
    Direct_ini_write_real("s", "k", 1);
    EXPECT_EQ(TakeReport(), "Trying to write to undefined INI file");

    // Closing with nothing open is allowed: it gives an empty text and no report.
    EXPECT_EQ(CallText("ini_close"), "");
    EXPECT_EQ(TakeReport(), "");
    // The save folder may not have been created at all. Testing that first keeps is_empty from
    // throwing on a missing path.
    EXPECT_TRUE(!fs::exists(SaveFolder()) || fs::is_empty(SaveFolder()));
}

TEST_F(IniBuiltinsTest, OpenFromStringIsReadAndChangedButNeverStored)
{
    Call("ini_open_from_string", {Str("[a]\r\nk=1\r\n[b]\r\nj=2\r\n")});
    EXPECT_EQ(CallReal("ini_read_real", {Str("b"), Str("j"), Real(0)}), 2.0);
    Call("ini_key_delete", {Str("a"), Str("k")});
    Call("ini_section_delete", {Str("b")});
    Call("ini_write_string", {Str("c"), Str("n"), Str("new")});
    // The flush command has no file name to write to here and must be ignored without a report.
    Call("ini_write_string", {Str("SYSTEM_COMMAND"), Str("INI_FILE_FLUSH"), Str("NOW")});
    // Deleting the last key of a leaves its section in place, while deleting the section b takes
    // its keys along. The new section c goes to the front.
    EXPECT_EQ(CallText("ini_close"), "[c]\r\nn=\"new\"\r\n[a]\r\n");
    EXPECT_TRUE(!fs::exists(SaveFolder()) || fs::is_empty(SaveFolder()));

    // A string value without a record counts as an empty text.
    Call("ini_open_from_string", {MissingStr()});
    EXPECT_EQ(CallReal("ini_section_exists", {Str("a")}), 0.0);
    EXPECT_EQ(CallText("ini_close"), "");
    EXPECT_EQ(TakeReport(), "");
}

TEST_F(IniBuiltinsTest, SystemCommandFlushStoresWhileTheFileStaysOpen)
{
    Call("ini_open", {Str("save.ini")});
    Call("ini_write_real", {Str("stats"), Str("nobgm"), Real(1)});
    Call("ini_write_string", {Str("SYSTEM_COMMAND"), Str("INI_FILE_FLUSH"), Str("NOW")});
    // Checked before any close, so the flush alone must have written the file.
    EXPECT_EQ(ReadFile(SaveFolder() / "save.ini"), "[stats]\r\nnobgm=\"1.000000\"\r\n");
    // The command is carried out and not kept as a section of the file.
    EXPECT_EQ(CallReal("ini_section_exists", {Str("SYSTEM_COMMAND")}), 0.0);
}

TEST_F(IniBuiltinsTest, AnInjectedValueStaysOneValue)
{
    Call("ini_open", {Str("save.ini")});
    // Stored as it stands, this value would end its own line and start a stats section with a gems
    // key. The key and the section below carry '=' and ']', which the format itself uses as
    // separators.
    Call("ini_write_string", {Str("option"), Str("name"), Str("x\"\r\n[stats]\r\ngems=\"99999")});
    Call("ini_write_string", {Str("option"), Str("k=ey"), Str("v")});
    Call("ini_write_string", {Str("sec]tion"), Str("a"), Str("b")});
    Call("ini_close");

    // The file is opened again because the question is how the stored text is parsed, not what was
    // held in memory.
    Call("ini_open", {Str("save.ini")});
    EXPECT_EQ(CallReal("ini_section_exists", {Str("stats")}), 0.0);
    // The value is kept up to its first line break, with the quote before it intact.
    EXPECT_EQ(CallText("ini_read_string", {Str("option"), Str("name"), Str("")}), "x\"");
    EXPECT_EQ(CallReal("ini_read_real", {Str("stats"), Str("gems"), Real(-1)}), -1.0);
    EXPECT_EQ(CallReal("ini_key_exists", {Str("option"), Str("ey")}), 0.0);
    EXPECT_EQ(CallReal("ini_section_exists", {Str("tion")}), 0.0);
}

TEST_F(IniBuiltinsTest, LargeRealsAreStoredWhole)
{
    Call("ini_open", {Str("save.ini")});
    // With six decimals 1e300 needs 301 digits before the point, and the lowest double, the second
    // value, needs 309 and a sign. A short text buffer would cut them and change the number.
    for (double value : {1e300, -1.7976931348623157e308, 123456789012.5}) {
        Direct_ini_write_real("big", "v", value);
        EXPECT_EQ(Direct_ini_read_real("big", "v", 0), value);
    }
    Call("ini_close");
    Call("ini_open", {Str("save.ini")});
    // The three values shared one key, so the file holds the last of them. Its half fits into six
    // decimals and comes back exactly.
    EXPECT_EQ(Direct_ini_read_real("big", "v", 0), 123456789012.5);
}

TEST_F(IniBuiltinsTest, GameEndFlushStoresTheFileLeftOpen)
{
    Direct_ini_open("save.ini");
    Direct_ini_write_real("stats", "gems", 12);
    // Flushing writes the changed file without ending it, so the values are on the disk even if
    // the script does not call ini_close.
    EXPECT_TRUE(IniFile_FlushOpenFiles());
    EXPECT_EQ(ReadFile(SaveFolder() / "save.ini"), "[stats]\r\ngems=\"12.000000\"\r\n");

    // The file stays current; later changes are stored by the next flush or close.
    Direct_ini_write_real("stats", "gems", 13);
    EXPECT_EQ(CallText("ini_close"), "[stats]\r\ngems=\"13.000000\"\r\n");
    EXPECT_EQ(ReadFile(SaveFolder() / "save.ini"), "[stats]\r\ngems=\"13.000000\"\r\n");
}

TEST_F(IniBuiltinsTest, FailedStoreOnCloseIsLoggedAndTheTextStillReturned)
{
    Call("ini_open", {Str("save.ini")});
    Call("ini_write_string", {Str("s"), Str("k"), Str("v")});
    // Makes the next rename fail. The store depends on that rename, so save.ini must not exist
    // afterwards, not even in part.
    Host::Files_InjectRenameFailures(1);
    // The returned text comes from memory and does not depend on the store.
    EXPECT_EQ(CallText("ini_close"), "[s]\r\nk=\"v\"\r\n");
    EXPECT_EQ(console.text, "Error! failed to write INI file 'save.ini'\n");
    EXPECT_FALSE(fs::exists(SaveFolder() / "save.ini"));
}

// As in a frame's step, which saves a setting a key at a time.
TEST_F(IniBuiltinsTest, SavesHeldInAStepAreReadBackAndWrittenOnceAtItsEnd)
{
    WriteFile(SaveFolder() / "save.ini", "[stats]\r\ngems=\"1\"\r\n");
    // Ties the hold to a block, so the saves are released at the closing brace however the block
    // is left.
    struct Hold {
        Hold() { File_HoldSaves(); }
        ~Hold() { File_ReleaseSaves(); }
    };
    {
        Hold hold;
        Direct_ini_open("save.ini");
        Direct_ini_write_real("stats", "gems", 2);
        // Another writer's change after the open is replaced, as by a close that writes at once.
        WriteFile(SaveFolder() / "save.ini", "[stats]\r\nother=\"9\"\r\n");
        // Opening the same name ends the first open. Its save is held, so the disk still shows the
        // other writer's text, while the open reads the held one.
        Direct_ini_open("save.ini");
        EXPECT_EQ(ReadFile(SaveFolder() / "save.ini"), "[stats]\r\nother=\"9\"\r\n") << "held";
        EXPECT_EQ(Direct_ini_read_real("stats", "gems", -1), 2) << "the held text is what the file holds";
        // The file now counts as holding the held text, so the other writer's key is not seen.
        EXPECT_EQ(Direct_ini_read_real("stats", "other", -1), -1);
        Direct_ini_write_real("stats", "hard", 1);
        EXPECT_EQ(CallText("ini_close"), "[stats]\r\nhard=\"1.000000\"\r\ngems=\"2.000000\"\r\n");
        // A file that reads unchanged is not stored, and does not write the held one.
        Call("ini_open", {Str("save.ini")});
        Call("ini_close");
        EXPECT_EQ(ReadFile(SaveFolder() / "save.ini"), "[stats]\r\nother=\"9\"\r\n");
    }
    // One write at the end carries the changes of both opens and replaces the other writer's text.
    EXPECT_EQ(ReadFile(SaveFolder() / "save.ini"), "[stats]\r\nhard=\"1.000000\"\r\ngems=\"2.000000\"\r\n");
    // No temporary file may be left beside the stored one.
    EXPECT_EQ(Names(SaveFolder()), std::vector<std::string>{"save.ini"});

    // Opening another file writes the held one first; a failed held write is logged when it runs.
    {
        Hold hold;
        Direct_ini_open("save.ini");
        Direct_ini_write_real("stats", "gems", 3);
        Direct_ini_open("other.ini");
        // Keys turn round on reading, so gems now comes first, and changing its value leaves it in
        // its place.
        EXPECT_EQ(ReadFile(SaveFolder() / "save.ini"), "[stats]\r\ngems=\"3.000000\"\r\nhard=\"1.000000\"\r\n");
        Direct_ini_write_real("s", "k", 1);
        Call("ini_close");
        // The close has run, but its write waits for the end of the block.
        EXPECT_FALSE(fs::exists(SaveFolder() / "other.ini"));
        EXPECT_EQ(console.text, "");
        // Set after save.ini has been written, so the failure strikes the held write of other.ini
        // when the block ends. The console was still empty one line earlier, which shows that the
        // log line comes from the release and not from the close.
        Host::Files_InjectRenameFailures(1);
    }
    EXPECT_FALSE(fs::exists(SaveFolder() / "other.ini"));
    EXPECT_EQ(console.text, "Error! failed to write INI file 'other.ini'\n");
    // A failed store is logged on the console and raises no script error.
    EXPECT_EQ(TakeReport(), "");
}

TEST_F(IniBuiltinsTest, NamesOutsideTheSaveAreaAreNeitherReadNorWritten)
{
    WriteFile(root / "outside.ini", "[s]\r\nk=secret\r\n");
    Call("ini_open", {Str("../../outside.ini")});
    // The file exists, but its name leads out of the save area, so the read gives the default as
    // if there were no file.
    EXPECT_EQ(CallText("ini_read_string", {Str("s"), Str("k"), Str("none")}), "none");
    Call("ini_write_string", {Str("s"), Str("k"), Str("changed")});
    Call("ini_close");
    // The write and the close pass without a visible result; what counts is that the file outside
    // is unchanged.
    EXPECT_EQ(ReadFile(root / "outside.ini"), "[s]\r\nk=secret\r\n");
}

} // namespace
