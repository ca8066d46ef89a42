// String builtins through the registry: texts and numbers as arguments, positions on
// multi-byte text, the byte builtins, replacements and the refused repetition.
#include "MathBuiltins.h"

namespace {
// The error state is reset before and after each test, so Error_GetLast can only show an error
// from the running test and none leaks into the next one.
class StringBuiltins : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureMathRegistered();
        Error_ResetState();
    }
    void TearDown() override { Error_ResetState(); }
    RaisedErrors raised;
};

// Positions count from 1. The accented letter is code point 2 and takes bytes 2 and 3, so from
// there on character and byte positions differ by one.
const char* const kWord = "h\xC3\xA9llo"; // five code points, six bytes

TEST_F(StringBuiltins, LengthsAndPositions)
{
    EXPECT_EQ(CallBuiltin("string_length", {Str(kWord)}).real, 5.0);
    EXPECT_EQ(CallBuiltin("string_byte_length", {Str(kWord)}).real, 6.0);
    EXPECT_EQ(CallBuiltin("string_length", {MissingStr()}).real, 0.0);
    EXPECT_EQ(CallBuiltin("string_length", {Real(123)}).real, 3.0); // a number's text form
    EXPECT_EQ(TextOf(CallBuiltin("string_char_at", {Str(kWord), Real(2)})), "\xC3\xA9");
    // Reading past the end is not an error: string_char_at gives an empty text, and string_ord_at
    // below gives -1.
    EXPECT_EQ(TextOf(CallBuiltin("string_char_at", {Str(kWord), Real(6)})), "");
    EXPECT_EQ(CallBuiltin("string_ord_at", {Str(kWord), Real(2)}).real, 233.0);
    EXPECT_EQ(CallBuiltin("string_ord_at", {Str(kWord), Real(9)}).real, -1.0);
    EXPECT_EQ(CallBuiltin("string_byte_at", {Str(kWord), Real(3)}).real, 0xA9);
    // The first l is code point 3 but byte 4, so this fails if the search returns a byte position.
    EXPECT_EQ(CallBuiltin("string_pos", {Str("l"), Str(kWord)}).real, 3.0);
    EXPECT_EQ(CallBuiltin("string_pos", {Str(""), Str(kWord)}).real, 0.0);
    // Matches may overlap: "aa" starts at positions 1, 2 and 3 of "aaaa".
    EXPECT_EQ(CallBuiltin("string_count", {Str("aa"), Str("aaaa")}).real, 3.0);
    // A stray continuation byte decodes with the byte after it as that byte's code point,
    // but only the same bytes are the same text.
    EXPECT_EQ(CallBuiltin("string_pos", {Str("\xA1" "b"), Str("ab")}).real, 0.0);
    // The literal is split because a hex escape takes every hex digit that follows, and b is one.
    EXPECT_EQ(CallBuiltin("string_count", {Str("\xA1" "b"), Str("abab")}).real, 0.0);
    EXPECT_EQ(TextOf(CallBuiltin("string_replace_all", {Str("ab"), Str("\xA1" "b"), Str("X")})), "ab");
    EXPECT_EQ(CallBuiltin("ord", {Str("\xE2\x82\xAC")}).real, 0x20AC);
    EXPECT_EQ(CallBuiltin("ord", {Str("")}).real, 0.0);
}

TEST_F(StringBuiltins, CopyDeleteInsert)
{
    // A start of 0 acts as 1 and does not shorten the count, whereas string_delete below ignores a
    // position of 0 altogether.
    EXPECT_EQ(TextOf(CallBuiltin("string_copy", {Str("hello"), Real(0), Real(2)})), "he");
    EXPECT_EQ(TextOf(CallBuiltin("string_copy", {Str("hello"), Real(4), Real(10)})), "lo");
    EXPECT_EQ(TextOf(CallBuiltin("string_copy", {Str(kWord), Real(2), Real(2)})), "\xC3\xA9l");
    EXPECT_EQ(TextOf(CallBuiltin("string_copy", {MissingStr(), Real(1), Real(2)})), "");
    EXPECT_EQ(TextOf(CallBuiltin("string_delete", {Str("hello"), Real(0), Real(1)})), "hello");
    EXPECT_EQ(TextOf(CallBuiltin("string_delete", {Str("hello"), Real(2), Real(99)})), "h");
    EXPECT_EQ(TextOf(CallBuiltin("string_delete", {Str(kWord), Real(2), Real(1)})), "hllo");
    EXPECT_EQ(TextOf(CallBuiltin("string_insert", {Str("X"), Str("abc"), Real(0)})), "Xabc");
    // The text goes in front of the character at the given position, and a position past the end
    // appends.
    EXPECT_EQ(TextOf(CallBuiltin("string_insert", {Str("X"), Str("abc"), Real(3)})), "abXc");
    EXPECT_EQ(TextOf(CallBuiltin("string_insert", {Str("X"), Str("abc"), Real(10)})), "abcX");
    EXPECT_EQ(TextOf(CallBuiltin("string_insert", {Str("\xC3\xA9"), Str(kWord), Real(3)})), "h\xC3\xA9\xC3\xA9llo");
}

TEST_F(StringBuiltins, SetByteAt)
{
    // Only the low byte is stored: 0x158 becomes 0x58, the letter X.
    EXPECT_EQ(TextOf(CallBuiltin("string_set_byte_at", {Str("abc"), Real(2), Real(0x158)})), "aXc");
    // Position 4 is just past the three bytes. The text comes back unchanged and the error is
    // recorded.
    TestValue unchanged = CallBuiltin("string_set_byte_at", {Str("abc"), Real(4), Real(65)});
    EXPECT_EQ(TextOf(unchanged), "abc");
    const CountedString* last = Error_GetLast();
    ASSERT_NE(last, nullptr);
    EXPECT_NE(std::string(last->text).find("string_set_byte_at : index beyond end of string"), std::string::npos);
    // A zero byte ends the text, so the stored length has to drop from 3 to 1 along with it.
    TestValue cut = CallBuiltin("string_set_byte_at", {Str("abc"), Real(2), Real(0)});
    EXPECT_EQ(TextOf(cut), "a");
    EXPECT_EQ(cut.str->length, 1);
}

TEST_F(StringBuiltins, ReplaceRepeatAndCase)
{
    // Replacement does not overlap, unlike string_count. The first two letters become b, and the
    // scan goes on behind them with a single a left.
    EXPECT_EQ(TextOf(CallBuiltin("string_replace_all", {Str("aaa"), Str("aa"), Str("b")})), "ba");
    EXPECT_EQ(TextOf(CallBuiltin("string_replace", {Str("a.b.c"), Str("."), Str("--")})), "a--b.c");
    EXPECT_EQ(TextOf(CallBuiltin("string_repeat", {Str("ab"), Real(3)})), "ababab");
    EXPECT_EQ(TextOf(CallBuiltin("string_repeat", {Str("ab"), Real(-1)})), "");
    EXPECT_EQ(TextOf(CallBuiltin("string_upper", {Str(kWord)})), "H\xC3\x89LLO");
    EXPECT_EQ(TextOf(CallBuiltin("string_lower", {Str("ABC\xC3\x89")})), "abc\xC3\xA9");
    // Only ASCII letters and digits stay, so the accented letter is dropped as well.
    EXPECT_EQ(TextOf(CallBuiltin("string_lettersdigits", {Str("a-1 \xC3\xA9")})), "a1");
    EXPECT_EQ(TextOf(CallBuiltin("string_digits", {Real(12.5)})), "1250"); // "12.50"
}

TEST_F(StringBuiltins, RepetitionPastTheLimitIsRefusedCleanly)
{
    // Four bytes times 2147483647 is 8589934588, more than 32 bits hold, so a product taken in 32
    // bits would wrap to a small size and miss the limit.
    TestValue refused = CallBuiltin("string_repeat", {Str("abcd"), Real(2147483647)});
    EXPECT_EQ(TextOf(refused), "");
    const CountedString* last = Error_GetLast();
    ASSERT_NE(last, nullptr);
    EXPECT_NE(std::string(last->text).find("string_repeat : result too long"), std::string::npos);
    // The refusal is recorded as the last error but must not put the program into the aborting
    // state.
    EXPECT_FALSE(g_ErrorAborting);
}

TEST_F(StringBuiltins, HashToNewlineFormatAndCharacters)
{
    EXPECT_EQ(TextOf(CallBuiltin("string_hash_to_newline", {Str("a#b")})), "a\r\nb");
    EXPECT_EQ(TextOf(CallBuiltin("string_hash_to_newline", {Str("a\\#b")})), "a\\#b");
    EXPECT_EQ(TextOf(CallBuiltin("string_hash_to_newline", {Real(3)})), "3");
    EXPECT_EQ(TextOf(CallBuiltin("string_hash_to_newline", {TestValue()})), "undefined");
    EXPECT_EQ(TextOf(CallBuiltin("string_format", {Real(3.14159), Real(1), Real(2)})), "3.14");
    EXPECT_EQ(TextOf(CallBuiltin("string_format", {Real(-1), Real(0), Real(0)})), "-1");
    TestValue text = Str("as is");
    TestValue same = CallBuiltin("string_format", {text, Real(9), Real(9)});
    // A text argument is passed through with width and decimals ignored, and the result shares the
    // same string object.
    EXPECT_EQ(same.str, text.str);
    // 1e300 has 301 digits before the point, and none of them may be cut off.
    EXPECT_EQ(TextOf(CallBuiltin("string_format", {Real(1e300), Real(0), Real(0)})).size(), 301u);
    EXPECT_EQ(TextOf(CallBuiltin("chr", {Real(0xE9)})), "\xC3\xA9");
    EXPECT_EQ(TextOf(CallBuiltin("chr", {Real(0)})), "");
    // ansi_char yields the single raw byte, where chr above encodes the same number as two bytes
    // of UTF-8.
    EXPECT_EQ(TextOf(CallBuiltin("ansi_char", {Real(0xE9)})), "\xE9");
    // Take also empties the collected errors, so what is found after the next call comes from the
    // pointer argument.
    EXPECT_EQ(raised.Take(), "");
    CallBuiltin("string_length", {Ptr(nullptr)});
    EXPECT_NE(raised.Take().find("(ZBGS)"), std::string::npos);
}
} // namespace
