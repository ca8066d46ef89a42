// Consoles: destinations, the 4,095-character cut, line-end folding, the silent start-up console.
#include "Files/Debug/Console.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace console_test {
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("qv_console_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        Console_Reset();
    }
    void TearDown() override
    {
        Console_Reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(ConsoleTest, PercentAfterFormattingReachesLogLiterally)
{
    Console_SetOutputFile((dir / "out.log").c_str());
    testing::internal::CaptureStdout();
    OutputConsole->Output("file %s\n", "save%d.ini");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "file save%d.ini\n");
    EXPECT_EQ(ReadFile(dir / "out.log"), "file save%d.ini\n");
}

TEST_F(ConsoleTest, EachConsoleWritesItsOwnLogAndAppends)
{
    Console_SetOutputFile((dir / "out.log").c_str());
    Console_SetDebugOutputFile((dir / "debug.log").c_str());
    testing::internal::CaptureStdout();
    OutputConsole->Output("one\n");
    OutputConsole->Output("two\n");
    DebugConsole->Output("warn\n");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadFile(dir / "out.log"), "one\ntwo\n");
    EXPECT_EQ(ReadFile(dir / "debug.log"), "warn\n");
}

TEST_F(ConsoleTest, LongMessageIsCutForLogButNotForDirectWrite)
{
    Console_SetOutputFile((dir / "out.log").c_str());
    std::string longText(5000, 'x');
    testing::internal::CaptureStdout();
    OutputConsole->Output("%s", longText.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout().size(), 5000u);
    EXPECT_EQ(ReadFile(dir / "out.log").size(), 4095u);
}

TEST_F(ConsoleTest, Version2FoldsLineEndPairs)
{
    Console_SetVersion2(true);
    testing::internal::CaptureStdout();
    OutputConsole->Output("a\r\nb\n\rc\rd\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "a\nb\nc\rd\n");
}

TEST_F(ConsoleTest, StartupProgressSilentUnlessDebugOutputGiven)
{
    testing::internal::CaptureStdout();
    StartupConsole->Output("chunk GEN8\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    Console_SetDebugOutputFile((dir / "debug.log").c_str());
    testing::internal::CaptureStdout();
    StartupConsole->Output("chunk GEN8\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "chunk GEN8\n");
    EXPECT_EQ(ReadFile(dir / "debug.log"), "chunk GEN8\n");
}

TEST_F(ConsoleTest, NullFormatOutputsNothing)
{
    testing::internal::CaptureStdout();
    OutputConsole->Output(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(ErrStreamConsole, GrowsAndKeepsTextWhole)
{
    TErrStreamConsole console;
    std::string piece(1000, 'e');
    std::string expected;
    for (int i = 0; i < 200; i++) {
        console.Output("%s%d", piece.c_str(), i % 10);
        expected += piece + std::to_string(i % 10);
    }
    EXPECT_EQ(std::string(console.m_text), expected);
    EXPECT_GT(console.m_capacity, 200000u);
}

}  // namespace console_test
