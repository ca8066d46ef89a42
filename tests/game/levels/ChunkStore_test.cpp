// The Cavern's chunk templates against the rules of their kinds, and the validator against
// broken copies of them.
#include "game/levels/ChunkRules.h"
#include "game/levels/ChunkStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using game::ChunkTemplate;
using game::ChunkText;

// A template's row count and the characters it holds besides ".".
struct Shape {
    size_t rows;
    std::string_view chars;
};

const Shape kMainShapes[] = {
    {8, "%1Be"}, {10, "%13B^"}, {8, "%1B^bc"}, {8, "%-1Bbce"}, {15, "%13B^bce"}, {8, "13Bef"}, {11, "%13B^b"},
    {12, "%13^c"}, {11, "%13B^e"}, {14, "%-13Bbc"}, {12, "%1Bbce"}, {14, "%1Bbct"}, {11, "-1bdet"}, {9, "%13Bb"},
    {7, "1et"}, {9, "%-1A^be"}, {11, "%-1^b"}, {14, "%-1Bbt"}, {14, "%-1Bcet"}, {14, "%-1AB^b"}, {12, "%1B^bce"},
    {12, "%12Bbc"}, {10, "%12B^bc"}, {10, "%1Bce"}, {16, "-12B^bce"}, {16, "-125^c"}, {12, "12B^be"}, {10, "%-t"},
    {10, "%-^b"}, {10, "%Bc"}, {17, "%-B"}, {10, "%1B^"}, {12, "%-1B"}, {12, "%13B^"}, {16, "-1^t"}, {18, "%-1"},
    {12, "1^b"}, {14, "%-1"}, {10, "%1Bb"}, {10, "%-b"}, {10, "%1B"},
};
const Shape kRightShapes[] = {
    {12, "%-1@BO^_v{}"}, {19, "-123@BO^_abtv}"}, {13, "-12@JO^_bv{}"}, {14, "%-12@BO^_ev{}"}, {16, "13@O^_v{}"},
    {14, "%12@BO^_tv{}"}, {14, "%-123@BJO^_v{}"}, {14, "123@BO_bv{}"}, {14, "-12@JO^_v{}"}, {18, "-12@JO^_v{}"},
};
const Shape kLeftShapes[] = {
    {21, "-12@BO_bv{}"}, {19, "-12@BO_v{}"}, {19, "-12@BJO_v{}"}, {19, "-12@BO_v{}"},
};

std::set<char> CellsOf(const std::string& text)
{
    std::set<char> cells(text.begin(), text.end());
    for (char c : {'.', '\r', '\n'}) cells.erase(c);
    return cells;
}

struct Array {
    const char* name;
    std::span<const ChunkTemplate> templates;
    size_t count;
    ChunkRule rule;
    std::span<const Shape> shapes;  // empty where every template is printed with the set
};

std::vector<Array> CavernArrays()
{
    const game::ChunkSet& set = game::CavernChunks();
    return {
        {"start", set.start, 5, {ChunkKind::Well, "-13B^d"}, {}},
        {"main", set.main, 41, {ChunkKind::Well, "%-1235AB^bcdeft"}, kMainShapes},
        {"end", set.end, 4, {ChunkKind::End, "-123=^"}, {}},
        {"right", set.right, 10, {ChunkKind::Right, "%-123@BJO^_abetv{}"}, kRightShapes},
        {"shop", set.shop, 2, {ChunkKind::Shop, "$%-12BJO\\^_{}"}, {}},
        {"left", set.left, 4, {ChunkKind::Left, "-12@BJO_bv{}"}, kLeftShapes},
    };
}

TEST(ChunkStoreTest, EveryCavernTemplateKeepsItsKindsRules)
{
    for (const Array& array : CavernArrays()) {
        ASSERT_EQ(array.templates.size(), array.count) << array.name;
        for (size_t n = 0; n < array.count; ++n) {
            const std::string text = ChunkText(array.templates[n]);
            ChunkRule rule = array.rule;
            // The shop whose "}" row runs two cells long, and the side room without "{".
            if (array.rule.kind == ChunkKind::Shop && n == 1) rule.wideRow = 13;
            if (array.rule.kind == ChunkKind::Right && n == 1) rule.openBrace = false;
            EXPECT_EQ(CheckChunk(text, rule), "") << array.name << " " << n;
            std::vector<std::string> rows;
            bool closed = false;
            SplitChunk(text, &rows, &closed);
            const bool closedByDesign = (array.rule.kind == ChunkKind::Well && n == 0) ||
                                        (array.templates.data() == game::CavernChunks().main.data() && n == 8);
            EXPECT_EQ(closed, closedByDesign) << array.name << " " << n;
            if (array.shapes.empty()) {
                EXPECT_FALSE(array.templates[n].ours) << array.name << " " << n;
                continue;
            }
            EXPECT_EQ(rows.size(), array.shapes[n].rows) << array.name << " " << n;
            const std::string_view chars = array.shapes[n].chars;
            EXPECT_EQ(CellsOf(text), std::set<char>(chars.begin(), chars.end())) << array.name << " " << n;
        }
    }
}

TEST(ChunkStoreTest, TheSetsOwnTemplatesAreMarkedAndThePrintedOnesKept)
{
    const game::ChunkSet& set = game::CavernChunks();
    for (size_t n : {0, 7, 25}) EXPECT_FALSE(set.main[n].ours) << n;
    EXPECT_TRUE(set.main[1].ours);
    EXPECT_EQ(ChunkText(set.main[7]), "\r\n.........\r\n.........\r\n........^\r\n1.%...%.1\r\n133333331\r\n1....3331"
                                      "\r\n1333c...1\r\n133333331\r\n1.......1\r\n.........\r\n.........\r\n.........");
    EXPECT_EQ(ChunkText(set.start[0]).substr(0, 13), "\r\n....d....\r\n");
    EXPECT_EQ(ChunkText(set.start[0]).substr(ChunkText(set.start[0]).size() - 2), "\r\n");
}

TEST(ChunkStoreTest, TheValidatorRejectsBrokenCopies)
{
    const game::ChunkSet& set = game::CavernChunks();
    const std::string well = ChunkText(set.main[7]);
    const std::string room = ChunkText(set.right[0]);
    const std::string shop = ChunkText(set.shop[0]);
    const std::string end = ChunkText(set.end[2]);
    const ChunkRule wellRule{ChunkKind::Well, "%-1235AB^bcdeft"};
    const ChunkRule roomRule{ChunkKind::Right, "%-123@BJO^_abetv{}"};
    const ChunkRule shopRule{ChunkKind::Shop, "$%-12BJO\\^_{}"};
    const ChunkRule endRule{ChunkKind::End, "-123=^"};
    const auto replaced = [](std::string text, std::string_view from, std::string_view to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const struct {
        const char* what;
        std::string text;
        ChunkRule rule;
        const char* error;
    } cases[] = {
        {"a row too long", replaced(well, "133333331", "1333333311"), wellRule, "row 5 is 10 wide"},
        {"a row too short", replaced(well, "1.......1", "1......1"), wellRule, "row 9 is 8 wide"},
        {"a stray character", replaced(well, "1333c...1", "1333c..x1"), wellRule, "stray 'x' in row 7"},
        {"no opening CR LF", well.substr(2), wellRule, "does not open with CR LF"},
        {"a row break without CR", replaced(well, "1\r\n133333331", "1\n133333331"), wellRule, "a LF without its CR"},
        {"a row break without LF", replaced(well, "1\r\n133333331", "1\r133333331"), wellRule, "a CR without its LF"},
        {"a room without O", replaced(room, "O", "1"), roomRule, "the wall does not hold one O"},
        {"a gap in the wall", replaced(room, "..--.....1111111111", "..--.....0111111111"), roomRule,
         "stray '0' in row 2"},
        {"a hole in the wall", replaced(room, "..---..111111111111", "..---..11.111111111"), roomRule,
         "the wall has a gap in row 9"},
        {"a room without {", replaced(room, "{", "."), roomRule, "no { at the room's first row"},
        {"a second _", replaced(room, "@.", "@_"), roomRule, "the room has no single _"},
        {"a room without v", replaced(room, "v", "."), roomRule, "the room has no single v and @"},
        {"a shop's $ away from its O", replaced(shop, "O..$", "O.$."), shopRule, "the $ is not beside the O"},
        {"a shop without its sign", replaced(shop, "\\", "."), shopRule, "no single \\ in the well above the O"},
        {"an end without its =", replaced(end, "111.=.111", "111...111"), endRule, "the last row is not 111 = 111"},
        {"an end with = off the middle", replaced(end, "111.=.111", "111=..111"), endRule,
         "the last row is not 111 = 111"},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckChunk(c.text, c.rule), c.error) << c.what;
}

} // namespace
