// File-system builtins in a temporary tree: searches over both areas, attributes, name
// dissection, folder removal, copies and renames, programs never started, parameters,
// and zip archives made with libzip, the hostile ones included.
#include "Files/Function/Function_File.h"

#include "Files/IO/Win32/FileSystem.h"
#include "Files/Runner/CommandLine.h"
#include "support/BuiltinFixture.h"

#include <chrono>
#include <sys/stat.h>
#include <thread>
#include <zip.h>

namespace fs = std::filesystem;

namespace function_file_system_test {
// Files and temporary tree both come from the base fixture, so its SetUp has to run before the
// file builtins are registered, and its TearDown runs last, after the files are closed and the
// tree is made writable again.
class FileSystemBuiltins : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        Function_RegisterFile();
    }
    void TearDown() override
    {
        // Closing comes first because files still open for writing are stored at this point, and
        // the tree must still be there to take them. The loop below leaves links alone, since
        // fs::permissions follows a link and would change its target, or throw when the target is
        // gone.
        File_CloseAllFiles();
        // Read-only entries would outlive the temporary tree.
        for (const auto& entry : fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied))
            if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
        BuiltinFixture::TearDown();
    }

    // Runs one whole search and returns the names in the order the builtins gave them, so a test
    // can check the order too. An empty string from file_find_first or file_find_next ends the
    // loop.
    std::vector<std::string> FindAll(const char* mask, double attributes)
    {
        std::vector<std::string> names;
        for (std::string name = CallText("file_find_first", {Str(mask), Real(attributes)}); !name.empty();
             name = CallText("file_find_next"))
            names.push_back(name);
        // Closed even when nothing matched, so that no search stays open for the next call or for
        // a test that wants none open.
        Call("file_find_close");
        return names;
    }

    // An archive written by libzip: entries ending in '/' are folders.
    void MakeArchive(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        // libzip creates the archive file but not the folders above it.
        fs::create_directories(path.parent_path());
        int error = 0;
        // ZIP_TRUNCATE drops whatever an existing archive at this path held, so the entries are
        // exactly the ones passed in.
        zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        // A failed ASSERT returns from this helper alone. The test that called it carries on and
        // fails later on the missing archive.
        ASSERT_NE(archive, nullptr);
        for (const auto& [name, bytes] : entries) {
            if (!name.empty() && name.back() == '/') {
                // zip_dir_add puts the closing slash on by itself, so "maps/" is passed as "maps"
                // and stored as "maps/".
                ASSERT_GE(zip_dir_add(archive, name.substr(0, name.size() - 1).c_str(), 0), 0);
                continue;
            }
            // The last argument 0 means libzip neither copies nor frees the bytes. They have to
            // live until zip_close, which holds because entries refers to the caller's list for
            // the whole call.
            zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
            ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0) << name;
        }
        // libzip writes the archive here. Until this call the added entries exist only in memory,
        // and a bad source would show up as a failure of the close.
        ASSERT_EQ(zip_close(archive), 0);
    }
};

// The names of the two areas are not merged into one sorted list: a.sav comes last because it lies
// in the program folder, while both.sav, present in both, is reported once, among the save area's
// names.
TEST_F(FileSystemBuiltins, SearchesListEachNameOnceSaveAreaFirst)
{
    WriteFile(SaveFolder() / "b.sav", "1");
    WriteFile(SaveFolder() / "both.sav", "1");
    WriteFile(root / "prog" / "both.sav", "2");
    WriteFile(root / "prog" / "a.sav", "3");
    WriteFile(root / "prog" / "notes.txt", "4");
    fs::create_directories(SaveFolder() / "slots.sav");
    EXPECT_EQ(FindAll("*.sav", 0), (std::vector<std::string>{"b.sav", "both.sav", "a.sav"}));
    // fa_directory adds folders to the ordinary files; it does not limit the result to folders.
    EXPECT_EQ(FindAll("*.sav", fa_directory), (std::vector<std::string>{"b.sav", "both.sav", "slots.sav", "a.sav"}));
    // The four are b.sav, both.sav, a.sav and notes.txt. The folder slots.sav is left out because
    // the attributes are 0.
    EXPECT_EQ(FindAll("*.*", 0).size(), 4u) << "as on the system the game was made for, *.* matches all";
    EXPECT_EQ(FindAll("*.none", 0), std::vector<std::string>{});
    EXPECT_EQ(CallText("file_find_next"), "") << "no search open";
    fs::permissions(SaveFolder() / "b.sav", fs::perms::owner_write, fs::perm_options::remove);
    // Unlike fa_directory, fa_readonly narrows the result: both.sav and a.sav are writable and
    // drop out.
    EXPECT_EQ(FindAll("*.sav", fa_readonly), (std::vector<std::string>{"b.sav"}));
}

TEST_F(FileSystemBuiltins, AttributesComeFromTheOwnerWriteBitTheNameAndTheKind)
{
    WriteFile(SaveFolder() / "locked.dat", "x");
    // Taking away the owner's write bit is what makes the file count as read-only.
    fs::permissions(SaveFolder() / "locked.dat", fs::perms::owner_write, fs::perm_options::remove);
    WriteFile(root / "prog" / ".hidden", "x");
    EXPECT_EQ(CallReal("file_attributes", {Str("locked.dat"), Real(0)}), fa_readonly | fa_archive);
    // 33 is fa_readonly | fa_archive written as a number, the same answer as with 0 above.
    EXPECT_EQ(CallReal("file_attributes", {Str("locked.dat"), Real(99)}), 33) << "the second argument is not used";
    // The leading dot alone makes the file hidden. It lies in the program folder, so this also
    // shows that attributes are looked up there.
    EXPECT_EQ(CallReal("file_attributes", {Str(".hidden"), Real(0)}), fa_hidden | fa_archive);
    EXPECT_EQ(CallReal("file_attributes", {Str("missing"), Real(0)}), 0);
}

TEST_F(FileSystemBuiltins, NamesAreDissectedOnBothSeparators)
{
    // One row is a builtin, its string arguments and the text expected back. The
    // filename_change_ext rows show two rules: an existing extension is replaced from its dot on
    // by the new text as given, so "a.txt" with "png" becomes "apng", while a name without one
    // gets a dot put in if the new text lacks it, so "a" becomes "a.png".
    struct Case {
        const char* builtin;
        std::vector<const char*> args;
        std::string result;
    } cases[] = {
        {"filename_name", {"a\\b/c.txt"}, "c.txt"},
        {"filename_ext", {"a\\b/c.txt"}, ".txt"},
        {"filename_path", {"a\\b/c.txt"}, "a\\b\\"},
        {"filename_dir", {"a\\b/c.txt"}, "a\\b"},
        {"filename_drive", {"C:\\games\\x"}, "C:"},
        {"filename_drive", {"games/x"}, ""},
        {"filename_ext", {"noext"}, ""},
        {"filename_change_ext", {"a.txt", ".png"}, "a.png"},
        {"filename_change_ext", {"a.txt", "png"}, "apng"},
        {"filename_change_ext", {"a", "png"}, "a.png"},
        {"filename_change_ext", {"a", ".png"}, "a.png"},
        {"filename_change_ext", {"a", ""}, "a"},
        {"filename_dir", {"nowhere.txt"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<TestValue> args;
        for (const char* arg : c.args) args.push_back(Str(arg));
        EXPECT_EQ(CallText(c.builtin, args), c.result) << c.builtin << " " << c.args[0];
    }
    // A bare name has no folder of its own, so "nowhere.txt" gave an empty string in the table.
    // Once a file of that name can be found, the folder it was found in is returned instead.
    WriteFile(SaveFolder() / "here.txt", "x");
    std::string save = SaveFolder().string();
    EXPECT_EQ(CallText("filename_dir", {Str("here.txt")}), save);
    // The separator added is a backslash, even after a path written with forward slashes.
    EXPECT_EQ(CallText("filename_path", {Str("here.txt")}), save + "\\");
    Call("filename_dir", {MissingStr()});
    EXPECT_TRUE(TakeReport("null string passed to filename_dir"));
}

TEST_F(FileSystemBuiltins, WholeFilesStayInsideTheSaveArea)
{
    WriteFile(root / "prog" / "shipped.txt", "ship");
    EXPECT_EQ(CallReal("file_exists", {Str("shipped.txt")}), 1);
    // Finding a file reaches both areas but deleting reaches the save area alone, so the call
    // answers 0 although file_exists has just said 1.
    EXPECT_EQ(CallReal("file_delete", {Str("shipped.txt")}), 0);
    EXPECT_TRUE(fs::exists(root / "prog" / "shipped.txt")) << "the program folder is never changed";
    // file_copy answers 0 for success and -1 for failure, while file_delete and file_rename answer
    // 1 for success. The folder "copies" does not exist yet and is made by the copy.
    EXPECT_EQ(CallReal("file_copy", {Str("shipped.txt"), Str("copies/one.txt")}), 0);
    EXPECT_EQ(ReadFile(SaveFolder() / "copies" / "one.txt"), "ship");
    EXPECT_EQ(CallReal("file_copy", {Str("nothing.txt"), Str("two.txt")}), -1);
    EXPECT_NE(console.text.find("Unable to open source file nothing.txt\n"), std::string::npos);
    // The new name is taken from the save area's root, not from the folder of the old name, so the
    // file moves out of "copies".
    EXPECT_EQ(CallReal("file_rename", {Str("copies/one.txt"), Str("renamed.txt")}), 1);
    EXPECT_EQ(ReadFile(SaveFolder() / "renamed.txt"), "ship");
    EXPECT_EQ(CallReal("file_delete", {Str("renamed.txt")}), 1);
    EXPECT_EQ(CallReal("file_exists", {Str("renamed.txt")}), 0);
    // The source can be read, so it is the absolute target outside the save area that makes this
    // fail.
    EXPECT_EQ(CallReal("file_copy", {Str("shipped.txt"), Str("/etc/copied")}), -1);

    // Both levels are made by one call.
    EXPECT_EQ(CallReal("directory_create", {Str("made/deep")}), 1);
    EXPECT_EQ(CallReal("directory_exists", {Str("made/deep")}), 1);
    // This folder exists only beside the program, so directory_exists has to look in both areas.
    fs::create_directories(root / "prog" / "assets");
    EXPECT_EQ(CallReal("directory_exists", {Str("assets")}), 1);
    EXPECT_EQ(CallReal("directory_exists", {Str("none")}), 0);
}

TEST_F(FileSystemBuiltins, DestroyingAFolderTakesReadOnlyEntriesButNoLinksAndNeverTheSaveFolder)
{
    WriteFile(SaveFolder() / "tree" / "sub" / "locked.txt", "x");
    WriteFile(SaveFolder() / "tree" / "top.txt", "x");
    // On POSIX, removing an entry needs write permission on the folder that holds it. With both
    // the file and its folder locked, an ordinary user can empty "sub" only after its write bit
    // has been put back.
    fs::permissions(SaveFolder() / "tree" / "sub" / "locked.txt", fs::perms::owner_write, fs::perm_options::remove);
    fs::permissions(SaveFolder() / "tree" / "sub", fs::perms::owner_write, fs::perm_options::remove);
    WriteFile(SaveFolder() / "keep" / "precious.txt", "x");
    // Walking through this link would delete the contents of "keep", which lies outside the tree
    // being destroyed.
    fs::create_directory_symlink(SaveFolder() / "keep", SaveFolder() / "tree" / "link");
    Call("directory_destroy", {Str("tree")});
    EXPECT_FALSE(fs::exists(SaveFolder() / "tree"));
    EXPECT_TRUE(fs::exists(SaveFolder() / "keep" / "precious.txt")) << "the link went, not what it named";

    // Here the link is the argument itself and not an entry met on the way. The folder it names
    // must keep its contents in this case too.
    fs::create_directory_symlink(SaveFolder() / "keep", SaveFolder() / "alias");
    Call("directory_destroy", {Str("alias")});
    EXPECT_TRUE(fs::exists(SaveFolder() / "keep" / "precious.txt"));
    // The save folder is named first as a relative path and then by its full path, so a check on
    // one spelling would not be enough to protect it.
    Call("directory_destroy", {Str(".")});
    Call("directory_destroy", {Str(SaveFolder().c_str())});
    EXPECT_TRUE(fs::exists(SaveFolder() / "keep" / "precious.txt"));
}

TEST_F(FileSystemBuiltins, ProgramsParametersAndTheEnvironment)
{
    // A headless run starts no program unless it is allowed to.
    setenv("QUORVANE_HEADLESS", "1", 1);
    // Environment variables belong to the whole process, so one left over from the shell or
    // another test would let the program start.
    unsetenv("QUORVANE_ALLOW_EXEC");
    EXPECT_EQ(CallReal("execute_program", {Str(QV_TEST_PROGRAM), Str(""), Real(1)}), -1);
    EXPECT_NE(console.text.find("Cannot execute " QV_TEST_PROGRAM "\n"), std::string::npos);
    EXPECT_EQ(CallReal("execute_shell", {Str("notes.txt"), Str("")}), -1);
    EXPECT_NE(console.text.find("Cannot execute notes.txt\n"), std::string::npos);
    // A null string ends the call with no value at all, not with the -1 of a refused start.
    EXPECT_EQ(Call("execute_shell", {MissingStr(), Str("")}).kind, uint32_t(VALUE_UNDEFINED));

    Runner_ParseCommandLine({"quorvane", "-game", "x.win"});
    // The program's own name is counted: three words give 3, and parameter_string accepts 0 to 2.
    // The indexes just outside, -1 and 3, give an empty string.
    EXPECT_EQ(CallReal("parameter_count"), 3);
    EXPECT_EQ(CallText("parameter_string", {Real(2)}), "x.win");
    EXPECT_EQ(CallText("parameter_string", {Real(-1)}), "");
    EXPECT_EQ(CallText("parameter_string", {Real(3)}), "");
    // The parsed words are kept after the call, so a plain command line is put back for whatever
    // runs next.
    Runner_ParseCommandLine({"quorvane"});
    setenv("QV_FILE_TEST", "value", 1);
    EXPECT_EQ(CallText("environment_get_variable", {Str("QV_FILE_TEST")}), "value");
    // Removing the variable and asking again shows that its value is read at the time of the call.
    unsetenv("QV_FILE_TEST");
    EXPECT_EQ(CallText("environment_get_variable", {Str("QV_FILE_TEST")}), "");
}

// The test program writes what it was given and its folder to the file QV_RECORD names,
// and then the time it ended on the monotonic clock; with QV_HOLD it ends only once that
// file exists.
TEST_F(FileSystemBuiltins, ProgramsRunWithTheirArgumentsSplitByTheWindowsRules)
{
    setenv("QUORVANE_ALLOW_EXEC", "1", 1);
    const fs::path record = root / "record.txt";
    // The child inherits the environment, so the path reaches it without being one of the
    // arguments under test.
    setenv("QV_RECORD", record.c_str(), 1);
    // Backslashes count only in front of a quote, where each pair becomes one and an odd one left
    // over makes the quote literal: three and a quote give \" inside a\"b, while four give two
    // backslashes and open a quoted part, so c\\d e is one argument. A doubled quote inside quotes
    // gives one quote, "" alone is an empty argument, and a quote left open runs to the end. The
    // second literal adds a real tab as a separator.
    const std::string arguments =
        R"(one "two three" four\"five "six ""seven"" eight" a\\\"b c\\\\"d e" "")" "\t x\\\\  \"open  end";
    EXPECT_EQ(CallReal("execute_program", {Str(QV_TEST_PROGRAM), Str(arguments.c_str()), Real(1)}), 0);
    // Taken directly after the call, before the record is read, so that the time spent reading
    // cannot hide a call that came back too early.
    const auto returned = std::chrono::steady_clock::now().time_since_epoch();
    const std::string text = ReadFile(record);
    // Cut off before "ended", because the time that follows differs from run to run. The first
    // line shows that the child starts in the run folder.
    EXPECT_EQ(text.substr(0, text.find("ended")), "cwd [" + (root / "run").string() + "]\n"
                                                  "[one]\n[two three]\n[four\"five]\n[six \"seven\" eight]\n"
                                                  "[a\\\"b]\n[c\\\\d e]\n[]\n[x\\\\]\n[open  end]\n");
    const size_t ended = text.find("ended ");
    ASSERT_NE(ended, std::string::npos) << "the call answered once the program had ended";
    // "ended " has six characters, and the number after it is in nanoseconds. Comparing times from
    // two processes works because both read the same monotonic clock.
    EXPECT_LE(std::stoll(text.substr(ended + 6)), std::chrono::duration_cast<std::chrono::nanoseconds>(returned).count());

    // Without the wait flag the call answers while the program still runs.
    fs::remove(record);
    // The child cannot end before this file exists, so the checks after the call do not depend on
    // how fast it runs. A call that waited would never come back.
    const fs::path go = root / "go";
    setenv("QV_HOLD", go.c_str(), 1);
    EXPECT_EQ(CallReal("execute_program", {Str(QV_TEST_PROGRAM), Str("held"), Real(0)}), 0);
    EXPECT_EQ(ReadFile(record).find("ended"), std::string::npos);
    WriteFile(go, "");
    // There is no call to wait for this child, so the record is polled, for 1000 rounds of 10 ms,
    // or about ten seconds, at most.
    for (int i = 0; i < 1000 && ReadFile(record).find("ended") == std::string::npos; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(ReadFile(record).find("[held]\nended"), std::string::npos);
    // A program started later with QV_HOLD still set would wait for the go file as well.
    unsetenv("QV_HOLD");
    unsetenv("QV_RECORD");

    // Starting programs is allowed here, so this -1 comes from the missing file. The log line is
    // the same as for a refused start.
    EXPECT_EQ(CallReal("execute_program", {Str((root / "missing").c_str()), Str("x"), Real(1)}), -1);
    EXPECT_NE(console.text.find("Cannot execute " + (root / "missing").string() + "\n"), std::string::npos);
    unsetenv("QUORVANE_ALLOW_EXEC");
}

TEST_F(FileSystemBuiltins, ZipArchivesUnpackIntoTheSaveArea)
{
    MakeArchive(SaveFolder() / "pack.zip", {{"maps/", ""}, {"maps/one.txt", "first"}, {"two.txt", "second"}});
    // The count takes in folder entries: "maps/" and the two files make 3.
    EXPECT_EQ(CallReal("zip_unzip", {Str("pack.zip"), Str("out")}), 3);
    EXPECT_TRUE(fs::is_directory(SaveFolder() / "out" / "maps"));
    EXPECT_EQ(ReadFile(SaveFolder() / "out" / "maps" / "one.txt"), "first");
    EXPECT_EQ(ReadFile(SaveFolder() / "out" / "two.txt"), "second");

    MakeArchive(root / "prog" / "shipped.zip", {{"empty/", ""}, {"zero.txt", ""}});
    // An empty destination unpacks into the save folder itself. The archive comes from the program
    // folder, but what it holds still lands in the save area.
    EXPECT_EQ(CallReal("zip_unzip", {Str("shipped.zip"), Str("")}), 2) << "from the program folder";
    EXPECT_TRUE(fs::is_directory(SaveFolder() / "empty"));
    EXPECT_EQ(ReadFile(SaveFolder() / "zero.txt"), "");

    // An archive that cannot be opened gives 0, not a negative number, and leaves a line in the
    // log.
    EXPECT_EQ(CallReal("zip_unzip", {Str("missing.zip"), Str("out")}), 0);
    EXPECT_NE(console.text.find("Unable to open "), std::string::npos);
}

TEST_F(FileSystemBuiltins, ZipEntriesThatLeaveTheDestinationAreRefused)
{
    // Four ways out of the destination and one ordinary entry: a step up at the start, steps up
    // that outnumber the folders before them, an absolute path, and a backslash that Windows would
    // take as a separator.
    MakeArchive(SaveFolder() / "slip.zip", {{"../escaped.txt", "x"},
                                            {"inner/../../escaped2.txt", "x"},
                                            {"/absolute.txt", "x"},
                                            {"back\\slash.txt", "x"},
                                            {"fine.txt", "ok"}});
    // The refused entries are counted too, so 5 does not mean that five files were written.
    EXPECT_EQ(CallReal("zip_unzip", {Str("slip.zip"), Str("dest")}), 5) << "the count is the archive's";
    EXPECT_EQ(ReadFile(SaveFolder() / "dest" / "fine.txt"), "ok");
    // "dest" lies directly in the save folder, so one step up would put the file here.
    EXPECT_FALSE(fs::exists(SaveFolder() / "escaped.txt"));
    EXPECT_FALSE(fs::exists(SaveFolder() / "escaped2.txt"));
    // The absolute name is refused outright. It is not stripped of its slash and placed under the
    // destination.
    EXPECT_FALSE(fs::exists(SaveFolder() / "dest" / "absolute.txt"));
    EXPECT_FALSE(fs::exists(SaveFolder() / "dest" / "back"));
    // A single entry in "dest" also rules out a file whose name contains the backslash and a
    // leftover folder "inner".
    EXPECT_EQ(std::distance(fs::directory_iterator(SaveFolder() / "dest"), fs::directory_iterator()), 1);
    EXPECT_NE(console.text.find("UNZIP: refusing entry ../escaped.txt\n"), std::string::npos);
}

TEST_F(FileSystemBuiltins, LoadCsvWantsAName)
{
    // A number is reported as a wrong argument. A name that cannot be found gives the same -1.
    EXPECT_EQ(CallReal("load_csv", {Real(1)}), -1);
    EXPECT_TRUE(TakeReport("load_csv - parameter should be a filename"));
    EXPECT_EQ(CallReal("load_csv", {Str("absent.csv")}), -1);
}

}  // namespace function_file_system_test
