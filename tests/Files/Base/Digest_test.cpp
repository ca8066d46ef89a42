// MD5 and SHA-1 against the published vectors, the SHA-1 corrupted state, the 16-bit
// units of the _unicode forms, and file digests from the save area or the bundle.
#include "Files/Base/Digest.h"

#include "Files/Base/Md5.h"
#include "Files/Base/Sha1.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace digest_test {
// Shared by the MD5 and SHA-1 vectors; long enough to run through thousands of 64-byte blocks.
const std::string kMillionA(1000000, 'a');

// Feeds the text in uneven pieces so the block buffering is crossed at every offset.
std::string Md5InPieces(const std::string& text)
{
    MD5_CTX context;
    MD5_Init(&context);
    size_t at = 0;
    // Piece sizes run 1, 2, ... 131 and then start again at 1, so some are shorter than a 64-byte
    // block and some span more than two. For an empty text the loop does not run and MD5_Final
    // works on the fresh context.
    for (size_t piece = 1; at < text.size(); piece = piece % 131 + 1) {
        size_t take = std::min(piece, text.size() - at);
        MD5_Update(&context, text.data() + at, uint32_t(take));
        at += take;
    }
    MD5_Final(&context);
    // 32 digits and a terminator. Each snprintf writes two digits and a zero byte, which the next
    // one overwrites; the last zero lands at index 32.
    char hex[33];
    for (int i = 0; i < 16; i++) std::snprintf(hex + i * 2, 3, "%02x", context.digest[i]);
    return hex;
}

TEST(DigestTest, Md5MatchesTheRfcVectors)
{
    // The lengths matter as well as the letters: the 62-character text leaves no room in its block
    // for the padding byte and the 8-byte length (62 + 9 = 71), so the padding spills into a
    // second block.
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {kMillionA, "7707d6ae4e027c70eea2a935c2296f21"},
    };
    for (const auto& [text, hex] : cases) {
        EXPECT_EQ(MD5_StringUtf8(text), hex) << text.substr(0, 20);
        EXPECT_EQ(Md5InPieces(text), hex) << text.substr(0, 20);
    }
}

TEST(DigestTest, Sha1MatchesTheRfcVectors)
{
    std::string repeated;
    // Ten times 64 characters is 640 bytes, exactly ten blocks, so the padding needs a block of
    // its own.
    for (int i = 0; i < 10; i++) repeated += "0123456701234567012345670123456701234567012345670123456701234567";
    const std::pair<std::string, const char*> cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {kMillionA, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {repeated, "dea356a2cddd90c7a7ecedc5ebb563934f460452"},
    };
    for (const auto& [text, hex] : cases) EXPECT_EQ(SHA1_StringUtf8(text), hex) << text.substr(0, 20);
}

TEST(DigestTest, Sha1InputAfterTheResultCorruptsTheContext)
{
    SHA1Context context;
    SHA1_Reset(&context);
    SHA1_Input(&context, "abc", 3);
    ASSERT_EQ(SHA1_Result(&context), 1);
    // Asking again must neither fail nor pad and hash a second time; the digest stays as it was.
    EXPECT_EQ(SHA1_Result(&context), 1);
    EXPECT_EQ(context.hash[0], 0xa9993e36u);

    SHA1_Input(&context, "d", 1);
    // Input after the result makes the next result fail, yet the hash words still hold the digest
    // of "abc", as the first and last words show.
    EXPECT_EQ(SHA1_Result(&context), 0);
    EXPECT_EQ(context.hash[0], 0xa9993e36u);
    EXPECT_EQ(context.hash[4], 0x9cd0d89du);
}

TEST(DigestTest, Sha1InputPastTwoToTheSixtyFourBitsCorruptsTheContext)
{
    SHA1Context context;
    SHA1_Reset(&context);
    // The two halves form a 64-bit count of bits, set here to 2^64 - 16 because that much input
    // cannot be fed. The first byte adds 8 and still fits; the second brings the count to 2^64,
    // which wraps to 0 and marks the context corrupted.
    context.lengthHigh = 0xFFFFFFFFu;
    context.lengthLow = 0xFFFFFFF0u;
    SHA1_Input(&context, "a", 1);
    EXPECT_EQ(context.corrupted, 0);
    SHA1_Input(&context, "a", 1);
    EXPECT_EQ(context.corrupted, 1);
    EXPECT_EQ(SHA1_Result(&context), 0);
}

TEST(DigestTest, UnitsSplitLargeCodePointsLowBitsFirst)
{
    const char* text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"; // a, U+00E9, U+20AC, U+1F600
    ASSERT_EQ(Utf8_CountUtf16Units(text), 5);
    std::vector<uint16_t> units(7, 0xEEEE);
    Utf8_ToUtf16Units(text, 7, units.data());
    // U+1F600 becomes its low 16 bits, F600, and then the rest, 0001, not a UTF-16 surrogate pair.
    // Five units and a zero terminator fill six of the seven places; the last keeps its EEEE.
    EXPECT_EQ(units, (std::vector<uint16_t>{0x61, 0xE9, 0x20AC, 0xF600, 0x0001, 0, 0xEEEE}));

    std::vector<uint16_t> cut(5, 0xEEEE);
    Utf8_ToUtf16Units(text, 4, cut.data());
    // With room for four units the last code point is cut in half, no terminator is written, and
    // the fifth place is untouched.
    EXPECT_EQ(cut, (std::vector<uint16_t>{0x61, 0xE9, 0x20AC, 0xF600, 0xEEEE}));

    // A sequence cut short by the terminator is one code point, read no further.
    EXPECT_EQ(Utf8_CountUtf16Units("\xE2\x82"), 1);
    EXPECT_EQ(Utf8_CountUtf16Units(""), 0);
    EXPECT_EQ(Utf8_CountUtf16Units(nullptr), 0);
}

TEST(DigestTest, UnicodeFormsHashTheUnitsLowByteFirst)
{
    // "A" is 41 00; U+1F600 is 00 F6 01 00.
    EXPECT_EQ(MD5_StringUnicode("A"), "8214d1003f68a7d9b0356c0cbd7eee1a");
    EXPECT_EQ(SHA1_StringUnicode("A"), "ef420abfddbda7b9ee665d85ef62e4a437554003");
    EXPECT_EQ(MD5_StringUnicode("\xF0\x9F\x98\x80"), "3a027bf5e5541e10f98dc576cc42b991");
    EXPECT_EQ(SHA1_StringUnicode("\xF0\x9F\x98\x80"), "c7caa935d2910f33488d8a17bd12be06d29cee1c");
    // Five units make ten bytes: 61 00 E9 00 AC 20 00 F6 01 00.
    EXPECT_EQ(MD5_StringUnicode("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), "7dfc0c1ad55eef5251bccd833d30b1c5");
    // The terminating unit is not hashed, so an empty text gives the digest of no bytes in both
    // forms.
    EXPECT_EQ(MD5_StringUnicode(""), MD5_StringUtf8(""));
}

TEST(DigestTest, TextsEndAtTheirFirstZeroByte)
{
    // The explicit length puts the zero byte inside the string; built from the bare literal, the
    // string would already end at "abc".
    EXPECT_EQ(MD5_StringUtf8(std::string("abc\0def", 7)), MD5_StringUtf8("abc"));
    EXPECT_EQ(SHA1_StringUnicode(std::string("A\0B", 3)), SHA1_StringUnicode("A"));
}

class FileDigestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A folder named after the running test keeps the tests from seeing each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("qv_digest_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir / "save");
        std::filesystem::create_directories(dir / "bundle");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Write(const char* folder, const std::string& content)
    {
        auto path = dir / folder / "data.bin";
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the path is handed out. Binary mode keeps newline bytes as they are.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    std::filesystem::path dir;
};

TEST_F(FileDigestTest, SaveCopyWinsOverTheBundle)
{
    DigestFileSource source{true, Write("save", "save copy"), true, Write("bundle", "bundle copy")};
    EXPECT_EQ(MD5_File(source), MD5_StringUtf8("save copy"));
    EXPECT_EQ(SHA1_File(source), SHA1_StringUtf8("save copy"));

    // Both paths stay filled in while the flags change, so the flags alone decide which copy is
    // read.
    source.inSaveArea = false;
    EXPECT_EQ(MD5_File(source), MD5_StringUtf8("bundle copy"));
    EXPECT_EQ(SHA1_File(source), SHA1_StringUtf8("bundle copy"));

    source.inBundle = false;
    EXPECT_EQ(MD5_File(source), std::nullopt);
    EXPECT_EQ(SHA1_File(source), std::nullopt);
}

TEST_F(FileDigestTest, LargeFilesAndZeroBytesAreHashedWhole)
{
    std::string content;
    // i * 7 cut to a byte takes all 256 values in every 256 steps, beginning with 0. A text digest
    // would stop at that first byte, so the expected value comes from Md5InPieces, which goes by
    // length.
    for (int i = 0; i < 5000; i++) content += char(i * 7);
    std::string expectedMd5 = Md5InPieces(content);
    DigestFileSource fromSave{true, Write("save", content), false, {}};
    DigestFileSource fromBundle{false, {}, true, Write("bundle", content)};
    EXPECT_EQ(MD5_File(fromSave), expectedMd5);
    EXPECT_EQ(MD5_File(fromBundle), expectedMd5);
    EXPECT_EQ(SHA1_File(fromSave), SHA1_File(fromBundle));
}

TEST_F(FileDigestTest, UnreadableCopyGivesNoText)
{
    // A save copy that is flagged but cannot be read gives nothing, even though a readable bundle
    // copy exists: there is no falling back after a failed open.
    DigestFileSource source{true, (dir / "save" / "missing.bin").string(), true, Write("bundle", "bundle copy")};
    EXPECT_EQ(MD5_File(source), std::nullopt);
    source = {false, {}, true, (dir / "bundle" / "missing.bin").string()};
    EXPECT_EQ(SHA1_File(source), std::nullopt);
}

}  // namespace digest_test
