// The file chooser's folder model: patterns, the listing's order and filter, and the
// extension a saved name is given.
#include "Host/Dialog/Sdl/FileChooser.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace Host;

// Checks the file chooser's free functions one by one: name matching from a table of cases, folder
// listing against a scratch folder on disk, and the completing of a name to save. The tests share
// no state, so they can run in any order.
TEST(FileChooser, PatternsMatchLetterCaseAside)
{
    const struct {
        const char* name;
        const char* patterns;
        bool matches;
    } cases[] = {
        {"a.png", "*.png", true},   {"A.PNG", "*.png", true},       {"a.jpg", "*.png;*.jpg", true},
        {"a.gif", "*.png;*.jpg", false}, {"readme", "*.*", true},   {"readme", "*.txt", false},
        {"x.sav", "*", true},       {"slot1.sav", "slot?.sav", true},
    };
    for (const auto& c : cases) EXPECT_EQ(FileChooser_Matches(c.name, c.patterns), c.matches) << c.name << " " << c.patterns;
}

TEST(FileChooser, ListsFoldersFirstThenMatchingFilesByName)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "qv_FileChooser_List";
    // Files left by an interrupted run would show up in the listing.
    fs::remove_all(root);
    for (const char* folder : {"b_dir", "A_dir", ".hidden_dir"}) fs::create_directories(root / folder);
    for (const char* file : {"z.png", "B.png", "a.txt", ".hidden.png"}) std::ofstream(root / file) << "x";
    // Folders are listed whatever the pattern and carry a slash; a.txt fails the pattern, and
    // names with a leading dot stay out.
    EXPECT_EQ(FileChooser_List(root.string(), "*.png"), (std::vector<std::string>{"A_dir/", "b_dir/", "B.png", "z.png"}));
    EXPECT_EQ(FileChooser_List((root / "missing").string(), "*"), std::vector<std::string>{});
    fs::remove_all(root);
}

TEST(FileChooser, ASavedNameWithoutExtensionGetsTheProposedOne)
{
    EXPECT_EQ(FileChooser_WithExtension("/a/b/pic", "png"), "/a/b/pic.png");
    EXPECT_EQ(FileChooser_WithExtension("/a/b/pic.jpg", "png"), "/a/b/pic.jpg");
    // The dot in a folder's name is not taken for an extension.
    EXPECT_EQ(FileChooser_WithExtension("/a.d/pic", "png"), "/a.d/pic.png");
    EXPECT_EQ(FileChooser_WithExtension("/a/b/pic", ""), "/a/b/pic");
}
