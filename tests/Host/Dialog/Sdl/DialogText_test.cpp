// The dialogs' text measures: wrapping at blanks and line feeds, and the lines a prompt's
// box is given.
#include "Host/Dialog/Sdl/DialogText.h"

#include <gtest/gtest.h>

using namespace Host;

TEST(DialogText, WrapsAtBlanksAndLineFeeds)
{
    using Lines = std::vector<std::string>;
    const struct {
        const char* text;
        int columns;
        Lines lines;
    } cases[] = {
        {"", 10, {""}},
        {"short", 10, {"short"}},
        {"the quick brown fox", 10, {"the quick", "brown fox"}},
        {"a\nb", 10, {"a", "b"}},
        {"a\r\n\nb", 10, {"a", "", "b"}},
        {"abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
        {"\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9", 4, {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}},
    };
    for (const auto& c : cases) EXPECT_EQ(DialogText_Wrap(c.text, c.columns), c.lines) << c.text;
    EXPECT_EQ(DialogText_Length("\xC3\xA9t\xC3\xA9"), 3);
}

TEST(DialogText, EachPieceOfAPromptCountsOneLineMore)
{
    EXPECT_EQ(DialogText_PromptLines("Name:", 40), 2);
    EXPECT_EQ(DialogText_PromptLines("the quick brown fox", 10), 3);
    // Three line feeds: four pieces, eight lines, where the box held one.
    EXPECT_GE(DialogText_PromptLines("a\nb\nc\nd", 40) - 1, 4);
    EXPECT_EQ(DialogText_PromptLines("a\nb\nc\nd", 40), 8);
    EXPECT_EQ(DialogText_PromptLines("ends\n", 40), 2) << "no piece after the last line feed";
}
