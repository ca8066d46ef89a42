// A temporary program folder, current folder and per-user data folder for tests of the
// save area and of the files that go through it; captures the debug console.
#pragma once

#include "Files/Debug/Console.h"
#include "support/CaptureConsole.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Host/System/System.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

// Builds a private temporary tree for a test and points the platform layer at it, with a program
// folder, a current folder and a user data folder found through XDG_DATA_HOME. SetUp saves the
// current folder, that environment variable and the debug console pointer before changing them,
// and TearDown puts them back before deleting the tree. The helpers write, read and list files,
// and a test checks the captured console text beside them.
class SaveAreaFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / (std::string("qv_") + info->test_suite_name() + "_" + info->name());
        // A run that stopped before TearDown leaves its tree under the same name, so old content
        // is cleared first.
        fs::remove_all(root);
        fs::create_directories(root);
        // Resolves symbolic links in the temporary path, so that it compares equal to what
        // current_path reports later.
        root = fs::canonical(root);
        fs::create_directories(root / "prog" / "sub");
        fs::create_directories(root / "run");
        fs::create_directories(root / "data");
        oldCwd = fs::current_path();
        fs::current_path(root / "run");
        const char* xdg = std::getenv("XDG_DATA_HOME");
        hadXdg = xdg != nullptr;
        // Copied at once, because the setenv below may invalidate the pointer that getenv
        // returned.
        if (xdg) oldXdg = xdg;
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);

        File_ResetAreas();
        Platform_SetGameFile((root / "prog" / "data.win").c_str());
        Platform_SetGameName("Game");
        File_SetWorkingDirectory((root / "prog").string().append("/").c_str());
        oldConsole = DebugConsole;
        DebugConsole = &console;
        // Called for what it logs: the text moves to savePrePendLine and the console is emptied,
        // so a test starts with no output.
        Platform_GetSaveDirectory();
        savePrePendLine = console.text;
        console.text.clear();
    }

    void TearDown() override
    {
        // The console is a member of this fixture, so the global pointer must leave it before the
        // fixture is destroyed.
        DebugConsole = oldConsole;
        File_ResetAreas();
        // The process must step out of the tree before remove_all deletes it.
        std::filesystem::current_path(oldCwd);
        if (hadXdg) setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(root);
    }

    // "@" stands for the root of the temporary tree.
    std::string At(const std::string& text) const
    {
        std::string out = text;
        size_t at = out.find('@');
        // Replaces the first "@" alone; text without one comes back unchanged.
        if (at != std::string::npos) out.replace(at, 1, root.string());
        return out;
    }

    void WriteFile(const std::filesystem::path& path, const std::string& bytes) const
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // A file that does not open reads as "", just like an empty one.
    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Loading a data file names the folder after its game.
    std::filesystem::path SaveFolder() const
    {
        std::string folder = Platform_GetSaveDirectory();
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return folder;
    }

    // The names in a folder, sorted: what a write left behind.
    static std::vector<std::string> Names(const std::filesystem::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
        // directory_iterator promises no order, so sorting lets a test compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path root;
    std::filesystem::path oldCwd;
    std::string oldXdg;
    bool hadXdg = false;
    CaptureConsole console;
    std::string savePrePendLine; // what finding the save folder logged
    tagIConsole* oldConsole = nullptr;
};
