// File and folder services of the POSIX host: the per-user data folder rules, links
// reported as links, folder creation and the rename fault seam.
#include "Host/System/System.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace posix_files_test {
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : m_name(name)
    {
        const char* value = std::getenv(name);
        m_had = value != nullptr;
        if (value) m_value = value;
    }
    ~EnvGuard()
    {
        if (m_had) setenv(m_name, m_value.c_str(), 1);
        else unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_value;
    bool m_had = false;
};

TEST(PosixFiles, UserDataFolderFollowsTheBaseDirectoryRules)
{
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");
    std::string out;
    setenv("HOME", "/home/player/", 1);
    setenv("XDG_DATA_HOME", "/data/here/", 1);
    ASSERT_TRUE(Host::Files_GetUserDataDirectory(out));
    EXPECT_EQ(out, "/data/here");
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    ASSERT_TRUE(Host::Files_GetUserDataDirectory(out));
    EXPECT_EQ(out, "/home/player/.local/share");
    unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(Host::Files_GetUserDataDirectory(out));
    EXPECT_EQ(out, "/home/player/.local/share");
}

TEST(PosixFiles, InspectsLinksAndMakesFolders)
{
    fs::path root = fs::temp_directory_path() / "qv_posix_files";
    fs::remove_all(root);
    fs::create_directories(root);
    std::ofstream(root / "file") << "x";
    fs::create_symlink(root / "missing", root / "dangling");

    EXPECT_EQ(Host::Files_Inspect((root / "file").c_str()), Host::FileKind::File);
    EXPECT_EQ(Host::Files_Inspect(root.c_str()), Host::FileKind::Directory);
    EXPECT_EQ(Host::Files_Inspect((root / "dangling").c_str()), Host::FileKind::Link);
    EXPECT_EQ(Host::Files_Inspect((root / "missing").c_str()), Host::FileKind::Missing);
    EXPECT_FALSE(Host::Files_Exists((root / "dangling").c_str()));
    std::string real;
    EXPECT_FALSE(Host::Files_RealPath((root / "dangling").c_str(), real));

    EXPECT_TRUE(Host::Files_MakeDirectories((root / "a" / "b" / "c").c_str()));
    EXPECT_TRUE(Host::Files_IsDirectory((root / "a" / "b" / "c").c_str()));
    EXPECT_FALSE(Host::Files_MakeDirectories((root / "file" / "sub").c_str()));

    Host::Files_InjectRenameFailures(1);
    EXPECT_FALSE(Host::Files_Rename((root / "file").c_str(), (root / "moved").c_str()));
    EXPECT_TRUE(Host::Files_Rename((root / "file").c_str(), (root / "moved").c_str()));
    EXPECT_TRUE(Host::Files_Remove((root / "dangling").c_str()));
    EXPECT_FALSE(Host::Files_Remove((root / "a").c_str())) << "never a folder";
    fs::remove_all(root);
}

}  // namespace posix_files_test
