// The '@' file mover: names become folders inside the program folder, never outside it.
#include "Files/Runner/AtFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace at_files_test {
// Runs the mover on real files in a temporary folder and checks on disk where they end up. SetUp
// builds a fresh program folder beside an empty one named outside, so a name that climbs out would
// leave a trace there. Some tests move the whole folder in one call, others pass a single name and
// look at the result.
class AtFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / "atfiles";
        fs::remove_all(root);
        fs::create_directories(root / "program");
        fs::create_directories(root / "outside");
        program = root / "program";
    }
    void TearDown() override
    {
        std::error_code ignored;
        // One test leaves ro@file readable only, so its rights come back before the removal. The
        // error code keeps tests without that file from throwing here.
        fs::permissions(program / "ro@file", fs::perms::owner_all, ignored);
        fs::remove_all(root, ignored);
    }
    void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

    fs::path root;
    fs::path program;
};

TEST_F(AtFilesTest, NamesWithAtsMoveIntoTheirFolders)
{
    Touch(program / "a@b.txt");
    Touch(program / "x@y@z.dat");
    Touch(program / "plain.txt");
    Runner_MoveAtFiles(program.c_str());
    EXPECT_TRUE(fs::is_regular_file(program / "a" / "b.txt"));
    EXPECT_TRUE(fs::is_regular_file(program / "x" / "y" / "z.dat"));
    EXPECT_FALSE(fs::exists(program / "a@b.txt"));
    EXPECT_TRUE(fs::exists(program / "plain.txt"));
}

TEST_F(AtFilesTest, ReadOnlyHiddenAndFoldersAreLeftAlone)
{
    Touch(program / "ro@file");
    fs::permissions(program / "ro@file", fs::perms::owner_read);
    Touch(program / ".hidden@file");
    fs::create_directories(program / "dir@name");
    Runner_MoveAtFiles(program.c_str());
    EXPECT_TRUE(fs::exists(program / "ro@file"));
    EXPECT_TRUE(fs::exists(program / ".hidden@file"));
    EXPECT_TRUE(fs::is_directory(program / "dir@name"));
    EXPECT_FALSE(fs::exists(program / "ro"));
    EXPECT_FALSE(fs::exists(program / "dir"));
}

TEST_F(AtFilesTest, NamesThatClimbOutOrNameNothingAreRefused)
{
    // Read as paths, the first two are ../outside/f and a/../../outside/g, both landing in the
    // sibling folder. The rest have a part that is a lone dot or empty.
    const char* names[] = {"..@outside@f", "a@..@..@outside@g", ".@h", "a@@b", "trailing@", "@lead"};
    for (const char* name : names) {
        Touch(program / name);
        EXPECT_FALSE(File_MoveAtPath(program.c_str(), name)) << name;
        EXPECT_TRUE(fs::exists(program / name)) << name;
    }
    EXPECT_TRUE(fs::is_empty(root / "outside"));
}

TEST_F(AtFilesTest, AFolderOnTheWayThatIsALinkIsNotFollowed)
{
    // The name away@secret has no dot parts, so the refusal must come from away being a link.
    fs::create_directory_symlink(root / "outside", program / "away");
    Touch(program / "away@secret");
    EXPECT_FALSE(File_MoveAtPath(program.c_str(), "away@secret"));
    EXPECT_TRUE(fs::exists(program / "away@secret"));
    EXPECT_TRUE(fs::is_empty(root / "outside"));
}

TEST_F(AtFilesTest, OverLongNamesAndNamesWithoutAtAreNotMoved)
{
    EXPECT_FALSE(File_MoveAtPath(program.c_str(), "plain"));
    std::string longName = "a@" + std::string(RUNNER_MAX_AT_NAME, 'b');
    EXPECT_FALSE(File_MoveAtPath(program.c_str(), longName.c_str()));
}

}  // namespace at_files_test
