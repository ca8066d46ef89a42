// File and folder services of the POSIX host: the per-user data folder rules, links
// reported as links, folder creation and the rename fault seam.
#include "Host/System/System.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace posix_files_test {
// Checks the file services against real files in folders under the system's temporary directory,
// and the data folder rules by changing environment variables. EnvGuard saves a variable when
// constructed and puts it back when destroyed, so a test declares its guards before it calls
// setenv and the process environment survives a failed ASSERT. The file tests clear their folder
// first, since an earlier run that stopped halfway may have left one behind. The read tests fill
// the output string with "kept" beforehand to tell an untouched result from an empty one.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : m_name(name)
    {
        const char* value = std::getenv(name);
        // An unset variable and an empty one are different states; this flag lets the destructor
        // unset the first and restore the second.
        m_had = value != nullptr;
        // Copied, because a later setenv may invalidate the pointer getenv returned.
        if (value) m_value = value;
    }
    ~EnvGuard()
    {
        if (m_had) setenv(m_name, m_value.c_str(), 1);
        else unsetenv(m_name);
    }

private:
    // Only the pointer is held, so the name must outlive the guard; the string literals passed
    // here do.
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
    // A relative path does not count, so the answer falls back to HOME, whose trailing slash must
    // not turn into a double one.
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
    // The target is never created. Inspect has to report the link itself, while Exists and
    // RealPath follow it and find nothing.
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
    EXPECT_TRUE(Host::Files_MakeDirectories((root / "a" / "b").c_str())) << "already there";
    // A regular file stands where a parent folder is needed, so nothing can be made below it.
    EXPECT_FALSE(Host::Files_MakeDirectories((root / "file" / "sub").c_str()));

    // One failure is armed and the first rename uses it up. The file must still be in its old
    // place for the second, identical rename to succeed.
    Host::Files_InjectRenameFailures(1);
    EXPECT_FALSE(Host::Files_Rename((root / "file").c_str(), (root / "moved").c_str()));
    EXPECT_TRUE(Host::Files_Rename((root / "file").c_str(), (root / "moved").c_str()));
    EXPECT_TRUE(Host::Files_Remove((root / "dangling").c_str()));
    EXPECT_FALSE(Host::Files_Remove((root / "a").c_str())) << "never a folder";
    fs::remove_all(root);
}

TEST(PosixFiles, ReadsWholeFilesAndRefusesWhatIsNoFile)
{
    fs::path root = fs::temp_directory_path() / "qv_posix_read_whole";
    fs::remove_all(root);
    fs::create_directories(root);
    // The explicit length 5 keeps the bytes after the embedded null, which would otherwise end the
    // string. With the 70000 that follow, the file holds 70005 bytes.
    const std::string bytes = std::string("a\0b\r\n", 5) + std::string(70000, 'x');
    std::ofstream(root / "file", std::ios::binary) << bytes;
    std::ofstream(root / "empty");
    fs::create_symlink(root / "file", root / "link");
    ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);

    struct Case {
        const char* name;
        bool read, opened;
        std::string text; // when read
    };
    const Case cases[] = {
        {"file", true, true, bytes},
        {"link", true, true, bytes},
        {"empty", true, true, ""},
        {"missing", false, false, ""},
        {"", false, false, ""}, // the folder itself
    };
    for (const Case& c : cases) {
        std::string out = "kept";
        // Starts as the opposite of the expected value, so a call that never sets it fails the
        // check.
        bool opened = !c.opened;
        EXPECT_EQ(Host::Files_ReadWhole((root / c.name).c_str(), out, &opened), c.read) << c.name;
        EXPECT_EQ(opened, c.opened) << c.name;
        // A refused read leaves the caller's string as it was; an empty file is a successful read
        // and does clear it.
        EXPECT_EQ(out, c.read ? c.text : "kept") << c.name;
    }
    // A pipe cannot be measured: refused, though it opened (with a writer so that the
    // open does not wait).
    const int writer = open((root / "fifo").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    std::string out = "kept";
    bool opened = false;
    EXPECT_FALSE(Host::Files_ReadWhole((root / "fifo").c_str(), out, &opened));
    EXPECT_TRUE(opened);
    EXPECT_EQ(out, "kept");
    close(writer);
    EXPECT_FALSE(Host::Files_ReadWhole(nullptr, out, nullptr));
    fs::remove_all(root);
}

// A file is skipped only while it has the settled stamp of the bytes read before.
TEST(PosixFiles, ReadsAgainUnlessASettledStampStillMatches)
{
    const fs::path root = fs::temp_directory_path() / ("qv_posix_stamp_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path file = root / "lang.ini";
    const auto write = [](const fs::path& path, const char* text) { std::ofstream(path, std::ios::binary) << text; };

    // Its contents' time set an hour back, its status changed just now: not settled.
    const auto start = std::chrono::steady_clock::now();
    write(file, "one");
    // This sets back only the time of the contents; the system stamps the change of status with
    // the present time.
    fs::last_write_time(file, fs::last_write_time(file) - std::chrono::hours(1));
    Host::FileStamp stamp;
    std::string out;
    bool unchanged = true;
    ASSERT_TRUE(Host::Files_ReadWholeUnlessStamped(file.c_str(), out, nullptr, stamp, unchanged));
    EXPECT_EQ(out, "one");
    EXPECT_FALSE(unchanged);
    // On a slow run the change may already be old enough to count as settled, so the flag is
    // checked only when less than 50 ms have passed.
    if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(50)) {
        EXPECT_FALSE(stamp.settled);
    }

    struct Case {
        const char* name;
        bool settled;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(const fs::path& file);
        bool read, opened, unchanged;
        const char* text; // in `out` afterwards
    };
    const Case cases[] = {
        {"unchanged", true, [](const fs::path&) {}, true, true, true, "kept"},
        {"unchanged, not settled", false, [](const fs::path&) {}, true, true, false, "one"},
        {"replaced by another of the same size and times",
         true,
         [](const fs::path& f) {
             std::ofstream(f.string() + ".new", std::ios::binary) << "two";
             // "two" is as long as "one" and takes over its write time, so size and time alone
             // cannot tell the files apart. The rename then puts a different file under the old
             // name.
             fs::last_write_time(f.string() + ".new", fs::last_write_time(f));
             fs::rename(f.string() + ".new", f);
         },
         true, true, false, "two"},
        {"grown", true, [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::app) << "!"; }, true,
         true, false, "one!"},
        {"gone", true, [](const fs::path& f) { fs::remove(f); }, false, false, false, "kept"},
        {"a folder in its place", true,
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directory(f);
         },
         false, false, false, "kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case may have left a file, a folder or nothing at all; remove_all copes with
        // each.
        fs::remove_all(file);
        write(file, "one");
        // This first read fills the stamp that the second read, after the change, is compared
        // with.
        ASSERT_TRUE(Host::Files_ReadWholeUnlessStamped(file.c_str(), out, nullptr, stamp, unchanged));
        stamp.settled = c.settled; // as a read long after the last change finds it
        c.change(file);
        out = "kept";
        bool opened = !c.opened;
        // For the unchanged file the call still returns true and reports it opened, but leaves
        // `out` alone: the caller goes on using the text it already has.
        EXPECT_EQ(Host::Files_ReadWholeUnlessStamped(file.c_str(), out, &opened, stamp, unchanged), c.read);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(unchanged, c.unchanged);
        EXPECT_EQ(out, c.text);
    }
    fs::remove_all(root);
}

}  // namespace posix_files_test
