// Text, binary and legacy file builtins through the registry in a temporary tree: the
// read sequence over line breaks, byte-order marks, the numbers and line ends written,
// the 31 ids, carrying a shipped file into the save area, storing at close and at shutdown.
#include "Files/Function/Function_File.h"

#include "Files/IO/Win32/LoadSaveFile.h"
#include "support/BuiltinFixture.h"

namespace fs = std::filesystem;

namespace function_file_test {
// Gives the file builtins a fresh temporary tree for each test. Files are addressed by the numeric
// ids that the open calls return, counted from 1.
class FileBuiltins : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        Function_RegisterFile();
    }
    void TearDown() override
    {
        // Files a test left open for writing are stored here, which needs the tree, so this comes
        // before the base TearDown. It also frees the ids that tests expect to start from 1.
        File_CloseAllFiles();
        BuiltinFixture::TearDown();
    }

    // Gives the new file's id, or -1 when the file could not be opened.
    double Open(const char* builtin, const char* name) { return CallReal(builtin, {Str(name)}); }
    std::string Text(const char* builtin, double id) { return CallText(builtin, {Real(id)}); }
};

TEST_F(FileBuiltins, LineBreaksStayUnreadUntilReadlnPassesThem)
{
    WriteFile(root / "prog" / "lines.txt", "ab\r\ncd");
    double id = Open("file_text_open_read", "lines.txt");
    ASSERT_EQ(id, 1);
    EXPECT_EQ(Text("file_text_read_string", id), "ab");
    EXPECT_EQ(CallReal("file_text_eoln", {Real(id)}), 1);
    // The position is still in front of the line break, so a second read finds nothing and does
    // not move on.
    EXPECT_EQ(Text("file_text_read_string", id), "");
    // With "ab" already read, all that is left of the line is its break, which comes back
    // unchanged.
    EXPECT_EQ(Text("file_text_readln", id), "\r\n");
    EXPECT_EQ(Text("file_text_read_string", id), "cd");
    EXPECT_EQ(CallReal("file_text_eof", {Real(id)}), 1);
    EXPECT_EQ(Text("file_text_readln", id), "") << "at the end a line is empty";
    Call("file_text_close", {Real(id)});

    id = Open("file_text_open_read", "lines.txt");
    EXPECT_EQ(Text("file_text_readln", id), "ab\r\n");
    // The last line has no break in the file, and none is added.
    EXPECT_EQ(Text("file_text_readln", id), "cd");
    Call("file_text_close", {Real(id)});

    EXPECT_EQ(Open("file_text_open_read", "absent.txt"), -1);
    EXPECT_NE(console.text.find("ERROR!!! :: Failed to open file: absent.txt\n"), std::string::npos);
    // This id was closed above, so it no longer stands for an open file.
    Call("file_text_read_string", {Real(id)});
    EXPECT_TRUE(TakeReport("File is not opened for reading."));
    // Ids start at 1, so 0 can never be open.
    Call("file_text_close", {Real(0)});
    EXPECT_TRUE(TakeReport("Trying to close text file that has not been opened."));
}

TEST_F(FileBuiltins, ByteOrderMarksAndNumbers)
{
    WriteFile(SaveFolder() / "bom.txt", "\xEF\xBB\xBF 2.5e1 x");
    double id = Open("file_text_open_read", "bom.txt");
    // The byte-order mark and the blank after it are both passed over, and 2.5e1 is read with its
    // exponent as 25.
    EXPECT_EQ(CallReal("file_text_read_real", {Real(id)}), 25);
    EXPECT_EQ(CallReal("file_text_read_real", {Real(id)}), 0) << "no number there";
    // The failed number read took the blank but left the x in place, so a 0 from it does not mean
    // that text was lost.
    EXPECT_EQ(Text("file_text_read_string", id), "x");
    double text = CallReal("file_text_open_from_string", {Str("\xEF\xBB\xBFhi")});
    EXPECT_EQ(Text("file_text_read_string", text), "\xEF\xBB\xBFhi") << "a text keeps its mark";
    EXPECT_EQ(CallReal("file_text_open_from_string", {Real(3)}), -1);
    EXPECT_NE(console.text.find("ERROR!!! :: wrong type for filename\n"), std::string::npos);
}

TEST_F(FileBuiltins, WrittenTextHasCrLfLineEndsAndReachesDiskAtClose)
{
    double id = Open("file_text_open_write", "out/notes.txt");
    // A blank follows each number: 1.5 and 100000000 come out as "1.5 1e+08 ", the second
    // shortened to exponent form.
    Call("file_text_write_real", {Real(id), Real(1.5)});
    Call("file_text_write_real", {Real(id), Real(100000000)});
    Call("file_text_writeln", {Real(id)});
    // The lone \n becomes \r\n on disk, while the \r\n already in the text is not given a second
    // \r.
    Call("file_text_write_string", {Real(id), Str("bare\nwindows\r\n")});
    EXPECT_FALSE(fs::exists(SaveFolder() / "out" / "notes.txt")) << "nothing before the close";
    Call("file_text_read_string", {Real(id)});
    EXPECT_TRUE(TakeReport("File is not opened for reading."));
    Call("file_text_close", {Real(id)});
    EXPECT_EQ(ReadFile(SaveFolder() / "out" / "notes.txt"), "1.5 1e+08 \r\nbare\r\nwindows\r\n");

    // This file stays open at the end of the test and is left to TearDown.
    double read = Open("file_text_open_read", "out/notes.txt");
    Call("file_text_write_string", {Real(read), Str("x")});
    EXPECT_TRUE(TakeReport("File not opened for writing."));
}

TEST_F(FileBuiltins, AppendCarriesAShippedFileIntoTheSaveArea)
{
    WriteFile(root / "prog" / "log.txt", "old\r\n");
    // The existing text comes from the program folder, but the file is open for a target in the
    // save area, where the close stores old and new text together.
    double id = Open("file_text_open_append", "log.txt");
    Call("file_text_write_string", {Real(id), Str("new")});
    Call("file_text_close", {Real(id)});
    EXPECT_EQ(ReadFile(SaveFolder() / "log.txt"), "old\r\nnew");
    EXPECT_EQ(ReadFile(root / "prog" / "log.txt"), "old\r\n");
}

TEST_F(FileBuiltins, ThirtyOneFilesOfEachKind)
{
    WriteFile(SaveFolder() / "f.txt", "x");
    // Both kinds of file are opened in step and both get id i, so text and binary files are
    // numbered separately, and each kind has its own limit of 31.
    for (int i = 1; i <= 31; i++) {
        ASSERT_EQ(Open("file_text_open_read", "f.txt"), i);
        ASSERT_EQ(CallReal("file_bin_open", {Str("f.txt"), Real(0)}), i);
    }
    EXPECT_EQ(Open("file_text_open_read", "f.txt"), -1);
    EXPECT_TRUE(TakeReport("Cannot open another file (maximum exceeded)."));
    EXPECT_EQ(CallReal("file_bin_open", {Str("f.txt"), Real(0)}), -1);
    EXPECT_TRUE(TakeReport("Cannot open another file (maximum exceeded)."));
    // A middle id is freed, so that handing out the lowest free one can be told apart from
    // counting upwards.
    Call("file_text_close", {Real(7)});
    EXPECT_EQ(Open("file_text_open_read", "f.txt"), 7) << "the lowest free id";
}

TEST_F(FileBuiltins, BinaryFiles)
{
    WriteFile(SaveFolder() / "data.bin", "old contents");
    // Mode 1 starts from an empty file: after three writes the size is 3, not the 12 bytes of the
    // old contents.
    double id = CallReal("file_bin_open", {Str("data.bin"), Real(1)});
    // Only the low eight bits are kept: 259 is 256 + 3 and is written as 3.
    for (int byte : {1, 2, 259}) Call("file_bin_write_byte", {Real(id), Real(byte)});
    EXPECT_EQ(CallReal("file_bin_size", {Real(id)}), 3);
    EXPECT_EQ(CallReal("file_bin_position", {Real(id)}), 3);
    Call("file_bin_seek", {Real(id), Real(0)});
    EXPECT_EQ(CallReal("file_bin_read_byte", {Real(id)}), 0);
    EXPECT_TRUE(TakeReport("Error reading byte.")) << "mode 1 does not read";
    // The writes are held back until the close, so the old file is still whole on disk.
    EXPECT_EQ(ReadFile(SaveFolder() / "data.bin"), "old contents");
    Call("file_bin_close", {Real(id)});
    EXPECT_EQ(ReadFile(SaveFolder() / "data.bin"), std::string("\1\2\3", 3));

    // Mode 2 keeps the contents and can both read and write, so the first byte is the 1 written
    // above.
    id = CallReal("file_bin_open", {Str("data.bin"), Real(2)});
    EXPECT_EQ(CallReal("file_bin_read_byte", {Real(id)}), 1);
    // Seeking beyond the three bytes is accepted; it is the read from there that is reported.
    Call("file_bin_seek", {Real(id), Real(10)});
    EXPECT_EQ(CallReal("file_bin_read_byte", {Real(id)}), 0);
    EXPECT_TRUE(TakeReport("Error reading byte."));
    // Rewriting empties the file and also takes the position back from its place past the end, so
    // the next byte becomes the first and only one.
    Call("file_bin_rewrite", {Real(id)});
    EXPECT_EQ(CallReal("file_bin_size", {Real(id)}), 0);
    Call("file_bin_write_byte", {Real(id), Real(9)});
    Call("file_bin_close", {Real(id)});
    // The tab character is byte 9.
    EXPECT_EQ(ReadFile(SaveFolder() / "data.bin"), "\t");
    Call("file_bin_close", {Real(id)});
    EXPECT_TRUE(TakeReport("Trying to close unopened file."));

    // A file of the program folder opened for update is stored in the save area.
    WriteFile(root / "prog" / "shipped.bin", "ab");
    id = CallReal("file_bin_open", {Str("shipped.bin"), Real(2)});
    // Position 2 is the end of "ab", so the write makes the file longer.
    Call("file_bin_seek", {Real(id), Real(2)});
    Call("file_bin_write_byte", {Real(id), Real('c')});
    Call("file_bin_close", {Real(id)});
    EXPECT_EQ(ReadFile(SaveFolder() / "shipped.bin"), "abc");
    EXPECT_EQ(ReadFile(root / "prog" / "shipped.bin"), "ab");

    EXPECT_EQ(CallReal("file_bin_open", {Str("missing.bin"), Real(0)}), -1);
    EXPECT_NE(console.text.find("Error opening binary file missing.bin\n"), std::string::npos);
}

TEST_F(FileBuiltins, FilesOpenForWritingAreStoredAtShutdownAndAFailedStoreIsLogged)
{
    double text = Open("file_text_open_write", "left.txt");
    Call("file_text_write_string", {Real(text), Str("kept")});
    double binary = CallReal("file_bin_open", {Str("left.bin"), Real(1)});
    Call("file_bin_write_byte", {Real(binary), Real(7)});
    // Neither file was closed by its id, so what reaches the disk below was stored by this call.
    File_CloseAllFiles();
    EXPECT_EQ(ReadFile(SaveFolder() / "left.txt"), "kept");
    EXPECT_EQ(ReadFile(SaveFolder() / "left.bin"), "\7");

    text = Open("file_text_open_write", "lost.txt");
    // Makes the next rename fail. A store ends with a rename onto the final name, so a failure
    // there must leave nothing under that name.
    Host::Files_InjectRenameFailures(1);
    Call("file_text_close", {Real(text)});
    EXPECT_FALSE(fs::exists(SaveFolder() / "lost.txt"));
    EXPECT_NE(console.text.find("Failed to save file: "), std::string::npos);
}

TEST_F(FileBuiltins, TheLegacyFileReplacesTheOldOneOnlyWhenAllOfItLanded)
{
    WriteFile(SaveFolder() / "keep.txt", "old");
    // The legacy calls take no id: one file is open at a time, and each call works on that one.
    Call("file_open_write", {Str("keep.txt")});
    Call("file_write_string", {Str("new")});
    EXPECT_EQ(ReadFile(SaveFolder() / "keep.txt"), "old") << "untouched until the close";
    Call("file_close");
    EXPECT_EQ(ReadFile(SaveFolder() / "keep.txt"), "new");

    Call("file_open_append", {Str("keep.txt")});
    Call("file_write_string", {Str("er")});
    // The append had "newer" ready to store. When the rename fails, the old "new" must survive
    // complete.
    Host::Files_InjectRenameFailures(1);
    Call("file_close");
    EXPECT_EQ(ReadFile(SaveFolder() / "keep.txt"), "new");
    EXPECT_NE(console.text.find("ERROR!!! :: Failed to save file: "), std::string::npos);
    // Finding the prefix at position 0 marks a temporary file of a store, which has to be removed
    // when the rename fails.
    for (const fs::directory_entry& entry : fs::directory_iterator(SaveFolder()))
        EXPECT_EQ(entry.path().filename().string().rfind(".qvsave-", 0), std::string::npos) << "left behind";

    // The one injected failure is used up, so the same append now goes through, which shows that
    // the failed close left nothing open or half changed.
    Call("file_open_append", {Str("keep.txt")});
    Call("file_write_string", {Str("er")});
    Call("file_close");
    EXPECT_EQ(ReadFile(SaveFolder() / "keep.txt"), "newer");
}

TEST_F(FileBuiltins, TheLegacyFileStaysInTheSandbox)
{
    Call("file_open_write", {Str("legacy.txt")});
    Call("file_write_string", {Str("one\ntwo")});
    Call("file_writeln");
    Call("file_write_real", {Real(2.5)});
    Call("file_close");
    // A real is written ten characters wide with four decimals: four blanks and "2.5000".
    EXPECT_EQ(ReadFile(SaveFolder() / "legacy.txt"), "one\r\ntwo\r\n    2.5000");

    Call("file_open_read", {Str("legacy.txt")});
    EXPECT_EQ(CallText("file_read_string"), "one");
    // Unlike file_text_read_string, the legacy read passes the line break, so the next call is
    // already on the second line. The \r\n on disk comes back as \n.
    EXPECT_EQ(CallText("file_readln"), "two\n");
    EXPECT_EQ(CallReal("file_eof"), 0);
    EXPECT_EQ(CallReal("file_read_real"), 2.5);
    EXPECT_EQ(CallReal("file_eof"), 1) << "the number ran into the end";
    Call("file_write_string", {Str("x")});
    EXPECT_TRUE(TakeReport("File not opened for writing."));
    Call("file_close");

    // This path is inside the temporary tree but outside the save area, so a wrongly created file
    // would do no harm on the machine.
    std::string outside = (root / "outside.txt").string();
    Call("file_open_write", {Str(outside.c_str())});
    EXPECT_TRUE(TakeReport("Error opening file for writing."));
    EXPECT_FALSE(fs::exists(outside));
    // The refused open leaves no legacy file open, so reading is reported as well.
    Call("file_read_string");
    EXPECT_TRUE(TakeReport("File not opened for reading."));
}

}  // namespace function_file_test
