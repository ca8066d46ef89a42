// Save-area and bundle resolution in a temporary tree: program folder @/prog (also the
// working folder), current folder @/run, save folder @/data/Game.
#include "support/SaveAreaFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace save_area_test {
// Runs the save-area and bundle functions on a real directory tree, so links, renames and
// permissions behave as the file system makes them. Resolving turns a script's name into a full
// path, or into an empty string when it is refused, and the tests compare that buffer, the console
// text and the disk. Writes go through a temporary file and a rename; saves can also be held back
// or handed to a writer thread, and then reach the disk at the next access or release. At puts the
// tree's root in place of @ in names and expected results.
struct ResolveCase {
    const char* name;
    const char* bundle; // "" when refused
    const char* save;   // "" when refused, with the refusal logged
};

// A relative name, or a full one inside the program folder, keeps its part below that folder and
// is placed under the program folder for reading and the save folder for writing. Both slashes
// separate parts, and dots are worked out before the check, so sub\..\save.ini is accepted while
// ..\secret.txt is not. A full path into the save folder can be written but is no bundle path.
const ResolveCase kCases[] = {
    {"save.ini", "@/prog/save.ini", "@/data/Game/save.ini"},
    {"sub\\..\\save.ini", "@/prog/save.ini", "@/data/Game/save.ini"},
    {".\\sub\\file.txt", "@/prog/sub/file.txt", "@/data/Game/sub/file.txt"},
    {"sub//./file.txt", "@/prog/sub/file.txt", "@/data/Game/sub/file.txt"},
    {"@/run/../prog/sub/file.txt", "@/prog/sub/file.txt", "@/data/Game/sub/file.txt"},
    {"@\\prog\\save.ini", "@/prog/save.ini", "@/data/Game/save.ini"},
    {"@/data/Game/x.ini", "", "@/data/Game/x.ini"},
    {"..\\secret.txt", "", ""},
    {"/etc/passwd", "", ""},
    {"../../../../../../../../../../etc/passwd", "", ""},
    {"C:\\Windows\\win.ini", "", ""},
    // Siblings whose names begin like an allowed folder lie outside it.
    {"@/data/Game2/x.ini", "", ""},
    {"@/prog2/x.ini", "", ""},
    {"@/run2/x.ini", "", ""},
};

class SaveAreaTest : public SaveAreaFixture {};

TEST_F(SaveAreaTest, ResolvesTheTableOfNames)
{
    for (const ResolveCase& c : kCases) {
        std::string name = At(c.name);
        SCOPED_TRACE(name);
        // Starting from junk shows that a refusal empties the buffer instead of leaving it as it
        // was.
        char dest[2048] = "junk";
        console.text.clear();
        // The return value is 0 for a refusal as well, so a caller has to look for an empty buffer
        // to notice one.
        EXPECT_EQ(File_ResolveBundlePath(dest, sizeof dest, name.c_str()), 0);
        EXPECT_EQ(std::string(dest), At(c.bundle));
        // A refused bundle path is silent, unlike a refused save path.
        EXPECT_EQ(console.text, "");

        EXPECT_EQ(File_ResolveSavePath(dest, sizeof dest, name.c_str()), 0);
        EXPECT_EQ(std::string(dest), At(c.save));
        if (*c.save) {
            EXPECT_EQ(console.text, "");
        } else {
            EXPECT_NE(console.text.find("Error! not allowing file operation with filename '"), std::string::npos);
        }
    }
}

TEST_F(SaveAreaTest, RefusalLogsTheFullPath)
{
    char dest[2048];
    // Relative names start from the current folder: @/run/../x/../secret.txt comes down to
    // @/secret.txt, which is the form logged.
    File_ResolveSavePath(dest, sizeof dest, "..\\x\\..\\secret.txt");
    EXPECT_EQ(console.text, At("Error! not allowing file operation with filename '@/secret.txt'.\n"));
    console.text.clear();
    File_ResolveSavePath(dest, sizeof dest, "/etc/passwd");
    EXPECT_EQ(console.text, "Error! not allowing file operation with filename '/etc/passwd'.\n");
}

TEST_F(SaveAreaTest, FoldersAndTheSaveFolderLine)
{
    // Both folders end in a slash, so a name can be appended as it is.
    EXPECT_EQ(std::string(Platform_GetProgramDirectory()), At("@/prog/"));
    EXPECT_EQ(std::string(Platform_GetSaveDirectory()), At("@/data/Game/"));
    EXPECT_EQ(savePrePendLine, At("SavePrePend = @/data/Game/\n"));
    EXPECT_EQ(console.text, "") << "computed once";
}

TEST_F(SaveAreaTest, NullNameAndOverlongPaths)
{
    char dest[2048] = "junk";
    // A null name is the case that returns -1, and it still empties the buffer.
    EXPECT_EQ(File_ResolveBundlePath(dest, sizeof dest, nullptr), -1);
    EXPECT_EQ(dest[0], '\0');
    EXPECT_EQ(File_ResolveSavePath(dest, sizeof dest, nullptr), -1);
    EXPECT_EQ(dest[0], '\0');

    // One byte short of the resolved path and its closing 0: refused, not cut.
    std::string fits = At("@/data/Game/save.ini");
    char small[256];
    EXPECT_EQ(File_ResolveSavePath(small, fits.size(), "save.ini"), 0);
    EXPECT_EQ(small[0], '\0');
    EXPECT_NE(console.text.find("Error! not allowing"), std::string::npos);
    // A path of n characters needs n + 1 bytes, so this is the smallest buffer that is accepted.
    EXPECT_EQ(File_ResolveSavePath(small, fits.size() + 1, "save.ini"), 0);
    EXPECT_EQ(std::string(small), fits);
    EXPECT_EQ(File_ResolveBundlePath(small, At("@/prog/save.ini").size(), "save.ini"), 0);
    EXPECT_EQ(small[0], '\0');

    // Longer than the buffer by far: refused like any other name, with 0 returned and the buffer
    // empty.
    std::string huge(5000, 'a');
    EXPECT_EQ(File_ResolveSavePath(dest, sizeof dest, huge.c_str()), 0);
    EXPECT_EQ(dest[0], '\0');
}

TEST_F(SaveAreaTest, NoSaveFolderRefusesEverySaveAreaPath)
{
    // An empty name, one that climbs out and one with a separator: none is a single folder name,
    // so no save folder results.
    for (const char* name : {"", "../Game", "a/b"}) {
        SCOPED_TRACE(name);
        // The folders are worked out once and kept, so they have to be dropped before another game
        // name can count.
        File_ResetAreas();
        Platform_SetGameFile(At("@/prog/data.win").c_str());
        Platform_SetGameName(name);
        // With the sandbox off a name outside the folders would otherwise pass, so the refusal
        // below comes from the missing save folder alone.
        File_SetSandboxDisabled(true);
        EXPECT_STREQ(Platform_GetSaveDirectory(), "");
        char dest[2048];
        console.text.clear();
        File_ResolveSavePath(dest, sizeof dest, "save.ini");
        EXPECT_EQ(dest[0], '\0');
        EXPECT_EQ(console.text, At("Error! not allowing file operation with filename '@/run/save.ini'.\n"));
        EXPECT_FALSE(File_WriteToSaveArea("save.ini", "x", 1));
        // Reads from the program folder go on.
        File_ResolveBundlePath(dest, sizeof dest, "save.ini");
        EXPECT_EQ(std::string(dest), At("@/prog/save.ini"));
    }
}

TEST_F(SaveAreaTest, LinksOutOfTheFoldersAreRefused)
{
    fs::create_directories(root / "outside");
    WriteFile(root / "secret.txt", "secret");
    fs::create_directories(SaveFolder() / "sub");
    fs::create_directory_symlink(root / "outside", SaveFolder() / "out");
    fs::create_symlink(root / "secret.txt", SaveFolder() / "file.txt");
    // Opening a dangling link for writing would create its target, here outside the save folder,
    // so it has to be refused although nothing is there yet.
    fs::create_symlink(root / "nothing-here", SaveFolder() / "dangling.txt");
    fs::create_directory_symlink(SaveFolder() / "sub", SaveFolder() / "in");
    fs::create_symlink(root / "secret.txt", root / "prog" / "secret.txt");
    fs::create_directory_symlink(root / "outside", root / "prog" / "outdir");

    char dest[2048];
    // The last name drops in\.. first and then meets the link out, so a link that stays inside
    // does not hide one that leaves. The link out is refused by itself too, not just names below
    // it.
    for (const char* name : {"out\\f.txt", "out", "file.txt", "dangling.txt", "in\\..\\out\\x"}) {
        SCOPED_TRACE(name);
        console.text.clear();
        File_ResolveSavePath(dest, sizeof dest, name);
        EXPECT_EQ(dest[0], '\0');
        EXPECT_NE(console.text.find("Error! not allowing"), std::string::npos);
    }
    EXPECT_FALSE(File_WriteToSaveArea("dangling.txt", "x", 1));
    // Checking the link's target, and not just the return value, shows that nothing was created
    // through it.
    EXPECT_FALSE(fs::exists(root / "nothing-here"));
    EXPECT_FALSE(File_WriteToSaveArea("out\\new.txt", "x", 1));
    EXPECT_FALSE(fs::exists(root / "outside" / "new.txt"));

    // A link that stays inside is followed.
    File_ResolveSavePath(dest, sizeof dest, "in\\f.txt");
    // The path keeps the link's own name and is not rewritten to the folder it leads to,
    // @/data/Game/sub.
    EXPECT_EQ(std::string(dest), At("@/data/Game/in/f.txt"));

    // Reading is held to the same rule: links in the program folder that lead out of it give no
    // path.
    for (const char* name : {"secret.txt", "outdir\\x"}) {
        File_ResolveBundlePath(dest, sizeof dest, name);
        EXPECT_EQ(dest[0], '\0') << name;
    }
}

// Links below a save folder that is itself a link are judged by where the folder leads,
// and a folder link that leads nowhere places nothing.
TEST_F(SaveAreaTest, ASaveFolderThatIsALinkIsJudgedWhereItLeads)
{
    fs::remove_all(SaveFolder());
    fs::create_directories(root / "real" / "sub");
    fs::create_directories(root / "outside");
    fs::create_directory_symlink(root / "real", SaveFolder());
    // The target lies in @/real, not textually below @/data/Game. It is accepted because the save
    // folder's own link is followed before the two are compared.
    fs::create_directory_symlink(root / "real" / "sub", root / "real" / "in");
    fs::create_directory_symlink(root / "outside", root / "real" / "out");

    char dest[2048];
    File_ResolveSavePath(dest, sizeof dest, "in\\f.txt");
    EXPECT_EQ(std::string(dest), At("@/data/Game/in/f.txt"));
    File_ResolveSavePath(dest, sizeof dest, "out\\f.txt");
    EXPECT_EQ(dest[0], '\0');

    // This removes the link and leaves @/real in place; the next line makes the save folder a link
    // to nothing.
    fs::remove(SaveFolder());
    fs::create_directory_symlink(root / "nothing-here", SaveFolder());
    File_ResolveSavePath(dest, sizeof dest, "f.txt");
    EXPECT_EQ(dest[0], '\0');
}

TEST_F(SaveAreaTest, CurrentFolderHoldingTheSaveFolderDoesNotNestIt)
{
    // The save folder now lies inside the current folder. Were the full path below taken as
    // relative to the current folder, its rest Game/x.ini would land in @/data/Game/Game/x.ini, so
    // the save folder has to be recognised first.
    fs::current_path(root / "data");
    char dest[2048];
    File_ResolveSavePath(dest, sizeof dest, At("@/data/Game/x.ini").c_str());
    EXPECT_EQ(std::string(dest), At("@/data/Game/x.ini"));
    File_ResolveSavePath(dest, sizeof dest, "x.ini");
    EXPECT_EQ(std::string(dest), At("@/data/Game/x.ini"));
}

TEST_F(SaveAreaTest, AllowedPathsAndTheSandboxSwitch)
{
    char dest[2048];
    // A file picked for reading is readable as it stands but still not writable.
    File_AddAllowedPath(AllowedPathList::Read, At("@/picked.txt").c_str(), false);
    File_ResolveBundlePath(dest, sizeof dest, At("@/picked.txt").c_str());
    EXPECT_EQ(std::string(dest), At("@/picked.txt"));
    // The lists are separate: an entry for reading gives no right to write.
    File_ResolveSavePath(dest, sizeof dest, At("@/picked.txt").c_str());
    EXPECT_EQ(dest[0], '\0');

    // A file picked for saving inside the current folder is redirected, with a warning.
    File_AddAllowedPath(AllowedPathList::Write, At("@/run/out.txt").c_str(), false);
    console.text.clear();
    File_ResolveSavePath(dest, sizeof dest, At("@/run/out.txt").c_str());
    EXPECT_EQ(std::string(dest), At("@/data/Game/out.txt"));
    EXPECT_EQ(console.text, At("Warning! Save location - redirected to: '@/data/Game/out.txt'\n"));

    // Registered folders match part by part.
    File_AddAllowedPath(AllowedPathList::Write, At("@\\export\\").c_str(), true);
    // The folder was registered with backslashes and a closing one, yet matches a path with
    // forward slashes at any depth below it. The folder export2 merely begins with the same
    // letters and does not match.
    EXPECT_TRUE(File_IsUnderAllowedFolder(AllowedPathList::Write, At("@/export/a/b.bin").c_str()));
    EXPECT_FALSE(File_IsUnderAllowedFolder(AllowedPathList::Write, At("@/export2/b.bin").c_str()));
    File_ResolveSavePath(dest, sizeof dest, At("@/export/a.bin").c_str());
    EXPECT_EQ(std::string(dest), At("@/export/a.bin"));
    File_ResolveSavePath(dest, sizeof dest, At("@/export2/a.bin").c_str());
    EXPECT_EQ(dest[0], '\0');

    // A path in the parent game's save folder is written where it stands, with a warning of its
    // own, instead of being moved into this game's folder.
    File_SetParentGameSaveFolder(At("@/data/Parent/").c_str());
    File_AddAllowedPath(AllowedPathList::Write, At("@/data/Parent/p.ini").c_str(), false);
    console.text.clear();
    File_ResolveSavePath(dest, sizeof dest, At("@/data/Parent/p.ini").c_str());
    EXPECT_EQ(std::string(dest), At("@/data/Parent/p.ini"));
    EXPECT_EQ(console.text,
              At("Warning! Save location - redirected to  parent app working dir: '@/data/Parent/p.ini'\n"));

    // With the sandbox off both resolvers pass a full path through unaltered and without a
    // warning.
    File_SetSandboxDisabled(true);
    console.text.clear();
    File_ResolveBundlePath(dest, sizeof dest, "/etc/hostname");
    EXPECT_STREQ(dest, "/etc/hostname");
    File_ResolveSavePath(dest, sizeof dest, "/etc/hostname");
    EXPECT_STREQ(dest, "/etc/hostname");
    EXPECT_EQ(console.text, "");
}

TEST_F(SaveAreaTest, WriteReadAndDeleteByScriptName)
{
    // Neither folder exists yet, so the write has to create both. The calls below use forward
    // slashes and must reach the same file.
    ASSERT_TRUE(File_WriteToSaveArea("deep\\dir\\a.txt", "hello", 5));
    EXPECT_EQ(ReadFile(SaveFolder() / "deep" / "dir" / "a.txt"), "hello");
    EXPECT_TRUE(File_ExistsInSaveArea("deep/dir/a.txt"));
    // The bundle looks in the program folder and does not see files of the save area.
    EXPECT_FALSE(File_ExistsInBundle("deep/dir/a.txt"));
    std::string text;
    ASSERT_TRUE(File_LoadFromSaveArea("deep/dir/a.txt", text));
    EXPECT_EQ(text, "hello");

    WriteFile(root / "prog" / "empty.txt", "");
    // Old text in the string shows that an empty file is a successful read that clears it, and not
    // a failure.
    text = "old";
    ASSERT_TRUE(File_LoadFromBundle("empty.txt", text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(File_LoadFromBundle("missing.txt", text));
    // Folders are not files, here as where the game was made.
    EXPECT_FALSE(File_CanOpenForRead((root / "prog").c_str()));
    EXPECT_FALSE(LoadSave_ReadWholeFile((root / "prog").c_str(), text));
    EXPECT_FALSE(File_ExistsInBundle("sub"));
    // An empty name leads to the save folder itself. The listing below shows that the refusal left
    // nothing beside that folder either.
    EXPECT_FALSE(File_WriteToSaveArea("", "x", 1));
    EXPECT_EQ(Names(root / "data"), std::vector<std::string>{"Game"});

    EXPECT_TRUE(File_DeleteInSaveArea("deep\\dir\\a.txt"));
    EXPECT_FALSE(File_ExistsInSaveArea("deep\\dir\\a.txt"));
    EXPECT_FALSE(File_DeleteInSaveArea("deep\\dir\\a.txt"));
    // The folder is still there after its file is gone, but deleting works on files.
    EXPECT_FALSE(File_DeleteInSaveArea("deep"));
}

TEST_F(SaveAreaTest, InterruptedWriteLeavesTheOldFileWhole)
{
    ASSERT_TRUE(File_WriteToSaveArea("save.ini", "old contents", 12));
    // The rename is the last step of a write: the new bytes are already in a temporary by then,
    // and the old file has not been touched.
    Host::Files_InjectRenameFailures(1);
    EXPECT_FALSE(File_WriteToSaveArea("save.ini", "new", 3));
    EXPECT_EQ(ReadFile(SaveFolder() / "save.ini"), "old contents");
    // The failed write also has to remove its temporary.
    EXPECT_EQ(Names(SaveFolder()), std::vector<std::string>{"save.ini"});

    // The one injected failure is used up, so the same write now goes through.
    ASSERT_TRUE(File_WriteToSaveArea("save.ini", "new", 3));
    EXPECT_EQ(ReadFile(SaveFolder() / "save.ini"), "new");
    EXPECT_EQ(Names(SaveFolder()), std::vector<std::string>{"save.ini"});
}

TEST_F(SaveAreaTest, AHeldSaveIsWrittenBeforeAnyOtherFileAccess)
{
    fs::create_directories(SaveFolder() / "dir");
    char path[2048];
    std::string text;
    const std::string held = (SaveFolder() / "held.txt").string();
    // Every way in that could meet the file, each of which must find it written.
    const std::pair<const char*, std::function<void()>> kAccesses[] = {
        {"save path", [&] { File_ResolveSavePath(path, sizeof path, "x.txt"); }},
        {"bundle path", [&] { File_ResolveBundlePath(path, sizeof path, "x.txt"); }},
        {"exists", [&] { File_ExistsInSaveArea("held.txt"); }},
        {"raw read", [&] { LoadSave_ReadWholeFile(held.c_str(), text); }},
        {"raw write", [&] { File_WriteWhole((SaveFolder() / "y.txt").c_str(), "y", 1); }},
        {"another save", [&] { File_WriteToSaveArea("y.txt", "y", 1); }},
        {"read of another", [&] { std::string other; File_ReadFromSaveAreaOrBundle("y.txt", other, text); }},
        {"held save of another", [&] { File_SaveToSaveArea("y.txt", "y", ""); }},
        {"release", [] {}},
    };
    // Numbers the rounds so that each writes bytes of its own and a leftover of the round before
    // cannot pass. The nine accesses count from 0 to 8.
    int n = 0;
    for (const auto& [name, access] : kAccesses) {
        SCOPED_TRACE(name);
        const std::string bytes = "held " + std::to_string(n++);
        File_HoldSaves();
        ASSERT_TRUE(File_SaveToSaveArea("held.txt", "first", ""));
        // A second save of the same name replaces the held one, so "first" must not turn up below.
        ASSERT_TRUE(File_SaveToSaveArea("held.txt", bytes, ""));
        std::string read;
        // Reading the held name itself is answered from the held bytes and does not force them to
        // the disk.
        ASSERT_TRUE(File_ReadFromSaveAreaOrBundle("held.txt", text, read));
        EXPECT_EQ(read, bytes);
        EXPECT_EQ(text, held);
        // The fixture's ReadFile looks straight at the disk and does not count as an access, so it
        // can show that the file is still unwritten.
        EXPECT_NE(ReadFile(held), bytes);
        access();
        // This entry's access does nothing, so the release itself has to write the file.
        if (std::string(name) == "release") File_ReleaseSaves();
        EXPECT_EQ(ReadFile(held), bytes);
        // Releasing after an access has already written the save must leave the file as it is.
        File_ReleaseSaves();
        EXPECT_EQ(ReadFile(held), bytes);
        // Handed to the writer thread: read back as saved, and on the disk for any access.
        const std::string handed = bytes + " handed";
        File_HoldSaves();
        ASSERT_TRUE(File_SaveToSaveArea("held.txt", handed, ""));
        File_HandSavesToWriter();
        // The writer may or may not be done by now. The read gives the same bytes either way, and
        // the disk is not checked until an access has waited for it.
        ASSERT_TRUE(File_ReadFromSaveAreaOrBundle("held.txt", text, read));
        EXPECT_EQ(read, handed);
        access();
        if (std::string(name) == "release") File_ReleaseSaves();
        EXPECT_EQ(ReadFile(held), handed);
    }
    // The writer's failure is shown at the next access, the old file left whole.
    Host::Files_InjectRenameFailures(1);
    File_HoldSaves();
    // The third argument is the text to show should the write fail later, when the caller has long
    // been told true.
    ASSERT_TRUE(File_SaveToSaveArea("held.txt", "lost", "Error! lost\n"));
    File_HandSavesToWriter();
    // The failure stays unshown until the main thread comes back to the files, here through
    // resolving an unrelated name.
    EXPECT_EQ(console.text, "");
    File_ResolveSavePath(path, sizeof path, "x.txt");
    EXPECT_EQ(console.text, "Error! lost\n");
    // The last round had number 8, and its handed bytes are what the failed write left in place.
    EXPECT_EQ(ReadFile(held), "held 8 handed");
    console.text.clear();
    // Or at the end of a later frame's step that touched no file.
    Host::Files_InjectRenameFailures(1);
    File_HoldSaves();
    ASSERT_TRUE(File_SaveToSaveArea("held.txt", "lost", "Error! lost again\n"));
    File_HandSavesToWriter();
    File_HoldSaves();
    ASSERT_TRUE(File_SaveToSaveArea("held.txt", "kept", ""));
    // Handing over the next save first settles the one before, so its failure appears although no
    // other file was touched. The single injected failure went to "lost", so "kept" is written.
    File_HandSavesToWriter();
    EXPECT_EQ(console.text, "Error! lost again\n");
    // The release waits for the writer; without it the disk could still hold the old bytes.
    File_ReleaseSaves();
    EXPECT_EQ(ReadFile(held), "kept");
    console.text.clear();
    // Refused as an unheld save would be: a name outside, the save folder, a folder.
    File_HoldSaves();
    // A held save is checked when it is made and not when it is written, so the caller gets the
    // refusal at once.
    EXPECT_FALSE(File_SaveToSaveArea("../out.txt", "x", ""));
    EXPECT_FALSE(File_SaveToSaveArea(SaveFolder().c_str(), "x", ""));
    EXPECT_FALSE(File_SaveToSaveArea("dir", "x", ""));
    File_ReleaseSaves();
    EXPECT_FALSE(fs::exists(root / "data" / "out.txt"));
    EXPECT_TRUE(fs::is_directory(SaveFolder() / "dir"));
    // No temporary is left by any of the rounds, and x.txt is missing because it was resolved but
    // not written.
    EXPECT_EQ(Names(SaveFolder()), (std::vector<std::string>{"dir", "held.txt", "y.txt"}));
    // Not held, a save is written at once.
    ASSERT_TRUE(File_SaveToSaveArea("held.txt", "now", ""));
    EXPECT_EQ(ReadFile(held), "now");
}

TEST_F(SaveAreaTest, WritingAFileNeverTouchesTheGamesOtherFiles)
{
    // Names a temporary file could have had: they are the game's own.
    WriteFile(SaveFolder() / "notes.txt.tmp", "mine");
    WriteFile(SaveFolder() / ".notes.txt", "hidden");
    ASSERT_TRUE(File_WriteToSaveArea("notes.txt", "saved", 5));
    // The first write creates the file and the second replaces it; neither may use or clear away a
    // neighbour with a similar name.
    ASSERT_TRUE(File_WriteToSaveArea("notes.txt", "again", 5));
    EXPECT_EQ(ReadFile(SaveFolder() / "notes.txt"), "again");
    EXPECT_EQ(ReadFile(SaveFolder() / "notes.txt.tmp"), "mine");
    EXPECT_EQ(ReadFile(SaveFolder() / ".notes.txt"), "hidden");
    EXPECT_EQ(Names(SaveFolder()), (std::vector<std::string>{".notes.txt", "notes.txt", "notes.txt.tmp"}));
}

// A reader's copy with a settled stamp is kept only while the name still reads that very
// file unchanged: a file replaced, put in the save area, linked in its place, held as a
// save, or made anew by a save of another name that leads to it, is read.
TEST_F(SaveAreaTest, ASettledCopyIsKeptOnlyWhileTheNameReadsThatFile)
{
    const fs::path bundled = root / "prog" / "lang.ini";
    fs::create_directories(SaveFolder());
    fs::create_directory_symlink(SaveFolder(), SaveFolder() / "again");
    // Puts a new file in the old one's place by a rename, with the old modification time. With
    // three bytes before and after, neither size nor time gives the change away, and the file's
    // identity has to.
    const auto replace = [](const fs::path& path, const char* bytes) {
        std::ofstream(path.string() + ".new", std::ios::binary) << bytes;
        fs::last_write_time(path.string() + ".new", fs::last_write_time(path));
        fs::rename(path.string() + ".new", path);
    };
    // One change made between two reads of the same name, with what the second read must report.
    struct Case {
        const char* what;
        const char* name;
        bool inSaveArea; // the file first read is the save area's
        std::function<void()> change;
        bool unchanged;
        const char* text; // "kept" when nothing was read
        // The path is filled in even when the text is not read again.
        const char* path;
    };
    const Case cases[] = {
        {"unchanged", "lang.ini", false, [] {}, true, "kept", "@/prog/lang.ini"},
        {"unchanged in the save area", "lang.ini", true, [] {}, true, "kept", "@/data/Game/lang.ini"},
        {"replaced by one of the same size and times", "lang.ini", false, [&] { replace(bundled, "two"); }, false,
         "two", "@/prog/lang.ini"},
        {"a copy put in the save area", "lang.ini", false, [&] { WriteFile(SaveFolder() / "lang.ini", "own"); },
         false, "own", "@/data/Game/lang.ini"},
        {"a link to another file in its place", "lang.ini", false,
         [&] {
             WriteFile(root / "prog" / "other.ini", "lnk");
             fs::remove(bundled);
             fs::create_symlink(root / "prog" / "other.ini", bundled);
         },
         false, "lnk", "@/prog/lang.ini"},
        {"held as a save", "lang.ini", true,
         [] {
             File_HoldSaves();
             File_SaveToSaveArea("lang.ini", "held", "");
         },
         false, "held", "@/data/Game/lang.ini"},
        {"saved anew under a name that leads to it", "again\\lang.ini", true,
         [] {
             File_HoldSaves();
             File_SaveToSaveArea("lang.ini", "held", "");
         },
         false, "held", "@/data/Game/again/lang.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases leave copies, saves and a link behind. Removing a link takes the link and
        // not its target, and a name that is not there is no error.
        fs::remove(SaveFolder() / "lang.ini");
        fs::remove(bundled);
        WriteFile(c.inSaveArea ? SaveFolder() / "lang.ini" : bundled, "one");
        FileCopy copy;
        std::string path, out;
        // Starts as true so that the first read has to set it to false: an empty copy has nothing
        // to be compared with.
        bool unchanged = true;
        ASSERT_TRUE(File_ReadFromSaveAreaOrBundle(c.name, path, out, copy, unchanged));
        EXPECT_FALSE(unchanged);
        EXPECT_EQ(out, "one");
        // A file just written is not settled, since another change could fall within the same time
        // stamp. Setting the flag saves the test the wait.
        copy.stamp.settled = true; // as a read long after the file last changed finds it
        c.change();
        // A marker that must still be there when the copy is reported unchanged.
        out = "kept";
        ASSERT_TRUE(File_ReadFromSaveAreaOrBundle(c.name, path, out, copy, unchanged));
        // Two of the cases leave a hold open, which would reach into the next case.
        File_ReleaseSaves();
        EXPECT_EQ(unchanged, c.unchanged);
        EXPECT_EQ(out, c.text);
        EXPECT_EQ(path, At(c.path));
    }
}

TEST_F(SaveAreaTest, TheTemporariesOfInterruptedWritesAreRemoved)
{
    fs::create_directories(SaveFolder() / "slots");
    // A temporary's name is .qvsave- and exactly six more characters; the names kept below have
    // none, three and seven.
    for (const char* name : {".qvsave-a1B2c3", "slots/.qvsave-XXXXXX"}) WriteFile(SaveFolder() / name, "half");
    // The game's own files, however like a temporary they look, and what a link leads to.
    for (const char* name : {"save.ini", ".qvsave-", ".qvsave-abc", ".qvsave-abcdefg", "slots/slot1.ini"})
        WriteFile(SaveFolder() / name, "kept");
    fs::create_directories(root / "outside");
    // This name fits the pattern, so it would be removed if the search went through the link.
    WriteFile(root / "outside" / ".qvsave-outsid", "kept");
    fs::create_directory_symlink(root / "outside", SaveFolder() / "linked");

    File_RemoveSaveTemporaries();
    EXPECT_EQ(Names(SaveFolder()), (std::vector<std::string>{".qvsave-", ".qvsave-abc", ".qvsave-abcdefg", "linked",
                                                             "save.ini", "slots"}));
    EXPECT_EQ(Names(SaveFolder() / "slots"), std::vector<std::string>{"slot1.ini"});
    EXPECT_TRUE(fs::exists(root / "outside" / ".qvsave-outsid"));
}

TEST_F(SaveAreaTest, OnlyTemporariesThatNoRunningProcessWritesAreRemoved)
{
    // The newer form has the writer's process id between the prefix and the six characters.
    const std::string own = ".qvsave-" + std::to_string(Host::Process_Id()) + "-a1B2c3";
    // Process 1 always runs; no process id reaches 2147483646.
    for (const std::string& name : {std::string(".qvsave-1-a1B2c3"), std::string(".qvsave-2147483646-a1B2c3"), own,
                                    std::string(".qvsave-12x-a1B2c3"), std::string(".qvsave--a1B2c3")})
        WriteFile(SaveFolder() / name, "half");
    File_RemoveSaveTemporaries();
    // Process 1 is running, so its file stays. An id that is empty or not wholly digits does not
    // fit the form, and those files stay too. The file with the unreachable id goes, and so does
    // the one with this process's own id.
    EXPECT_EQ(Names(SaveFolder()),
              (std::vector<std::string>{".qvsave--a1B2c3", ".qvsave-1-a1B2c3", ".qvsave-12x-a1B2c3"}));

    // A write's own temporary carries the writer's id.
    std::string temp;
    std::FILE* file = File_BeginWhole((SaveFolder() / "slot.ini").c_str(), temp);
    ASSERT_NE(file, nullptr);
    const std::string name = fs::path(temp).filename().string();
    // The last six characters differ from write to write, so the part before them is compared, and
    // then the length.
    EXPECT_EQ(name.substr(0, own.size() - 6), own.substr(0, own.size() - 6));
    EXPECT_EQ(name.size(), own.size());
    // The write is broken off here, so closing the file and removing the temporary fall to the
    // test.
    std::fclose(file);
    fs::remove(temp);
}

TEST_F(SaveAreaTest, ASaveHasThePermissionsOfAPlainCreateOrOfTheFileItReplaces)
{
    // The mask can be read only by setting it, so it is put back at once.
    const mode_t mask = umask(022);
    umask(mask);
    const auto permissions = [](const fs::path& path) { return unsigned(fs::status(path).permissions()); };
    ASSERT_TRUE(File_WriteToSaveArea("fresh.ini", "a", 1));
    // With a mask of 022 this is 0644, what a plain create would give.
    EXPECT_EQ(permissions(SaveFolder() / "fresh.ini"), 0666u & ~unsigned(mask));
    // Differs from what a fresh file gets under the common mask 022. The next write puts a new
    // file in this one's place, so 0640 survives only if it is carried over.
    fs::permissions(SaveFolder() / "fresh.ini", fs::perms(0640));
    ASSERT_TRUE(File_WriteToSaveArea("fresh.ini", "bb", 2));
    EXPECT_EQ(permissions(SaveFolder() / "fresh.ini"), 0640u);
}

}  // namespace save_area_test
