// The Cavern's chunk templates against the rules of their kinds, and the validator against
// broken copies of them.
#include "game/levels/ChunkRules.h"
#include "game/levels/ChunkStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

using game::ChunkTemplate;
using game::ChunkText;

// A template's row count and the characters it holds besides ".".
struct Shape {
    // Counted without the empty row that a closing CR LF leaves behind: "\r\nab\r\n" has one row,
    // not two.
    size_t rows;
    // Compared as a set, so order and repeats don't matter. Empty means the characters of this
    // template are not compared at all, which is also what a template of nothing but "." would
    // get.
    std::string_view chars;
};

// The place in the list is the template's index, so an entry added or dropped in the middle shifts
// all that follow. Entry 7, {12, "%13^c"}, is the template the tests below spell out in full:
// twelve rows holding only "%", "1", "3", "^" and "c".
const Shape kMainShapes[] = {
    {8, "%1Be"}, {10, "%13B^"}, {8, "%1B^bc"}, {8, "%-1Bbce"}, {15, "%13B^bce"}, {8, "13Bef"}, {11, "%13B^b"},
    {12, "%13^c"}, {11, "%13B^e"}, {14, "%-13Bbc"}, {12, "%1Bbce"}, {14, "%1Bbct"}, {11, "-1bdet"}, {9, "%13Bb"},
    {7, "1et"}, {9, "%-1A^be"}, {11, "%-1^b"}, {14, "%-1Bbt"}, {14, "%-1Bcet"}, {14, "%-1AB^b"}, {12, "%1B^bce"},
    {12, "%12Bbc"}, {10, "%12B^bc"}, {10, "%1Bce"}, {16, "-12B^bce"}, {16, "-125^c"}, {12, "12B^be"}, {10, "%-t"},
    {10, "%-^b"}, {10, "%Bc"}, {17, "%-B"}, {10, "%1B^"}, {12, "%-1B"}, {12, "%13B^"}, {16, "-1^t"}, {18, "%-1"},
    {12, "1^b"}, {14, "%-1"}, {10, "%1Bb"}, {10, "%-b"}, {10, "%1B"},
};
// Entry 1 lists "}" but no "{", which is why AllArrays gives that template a rule with openBrace
// off. The others hold both braces.
const Shape kRightShapes[] = {
    {12, "%-1@BO^_v{}"}, {19, "-123@BO^_abtv}"}, {13, "-12@JO^_bv{}"}, {14, "%-12@BO^_ev{}"}, {16, "13@O^_v{}"},
    {14, "%12@BO^_tv{}"}, {14, "%-123@BJO^_v{}"}, {14, "123@BO_bv{}"}, {14, "-12@JO^_v{}"}, {18, "-12@JO^_v{}"},
};
// Entries 1 and 3 are equal: a shape describes a template but need not tell it from its
// neighbours.
const Shape kLeftShapes[] = {
    {21, "-12@BO_bv{}"}, {19, "-12@BO_v{}"}, {19, "-12@BJO_v{}"}, {19, "-12@BO_v{}"},
};

// Entry 21, {15, "%12JYde"}, is sampled again further down, where one of its fifteen rows is
// compared cell by cell.
const Shape kCatacombsMain[] = {
    {22, "%1BJMPYbde"}, {13, "%1BJMPYbcd"}, {12, "13BJMPYbe"}, {15, "%13JMPb"}, {17, "%13BJMde"}, {16, "12BJMbde"},
    {19, "%123BJMPYe"}, {12, "%12BJMbd"}, {13, "%123BJMPYd"}, {16, "%123BJMPbd"}, {14, "%13BJM"}, {17, "%1BJMPY"},
    {19, "%1BJMPbe"}, {27, "%13JMPYbd"}, {17, "%13JMPYbd"}, {18, "%1BJP"}, {16, "1JMPde"}, {20, "%1JMP"},
    {14, "%1JP"}, {14, "%1BJMPe"}, {10, "13Bd"}, {15, "%12JYde"}, {13, "%1JMYd"}, {11, "%1JMPYd"},
    {12, "%13BJMPd"}, {11, "%13BJMPY"}, {16, "13JMPYde"}, {21, "%1JMPYd"}, {13, "%1BJMPYbe"},
};
const Shape kCatacombsRight[] = {
    {16, "1@BJMOPZ_v{}"}, {17, "1@BJMOP_v{}"}, {14, "1@BJMOP_v{}"}, {15, "1@BJMOPZ_v{}"}, {15, "1@BJMOPYZ_v{}"},
    {14, "1@BJMOPYZ_v{}"}, {9, "1@BJOYZ_v{}"},
};
const Shape kCatacombsVariant[] = {
    {18, "%-1CJMe"}, {13, "%-1BJMce"}, {13, "%1JMce"}, {7, "%-1JMce"}, {12, "%-1BJMce"}, {11, "%-1BJMce"},
    {12, "%13BJMce"}, {13, "%-1BJMc"}, {9, "%-1BJMce"}, {9, "%-1JMc"}, {20, "%-1JMce"}, {13, "%-1JMc"},
    {10, "%-1JMce"}, {10, "%1JMe"}, {7, "%1BJMc"}, {8, "%-1Mc"}, {9, "%13BJc"}, {7, "1JMe"}, {6, "1BMe"},
};
const Shape kLimboMain[] = {
    {15, "1ACd"}, {14, "1AC"}, {10, "1AC"}, {14, "1ACd"}, {14, "1AC"}, {14, "1ACd"}, {10, "1AC"}, {14, "1ACd"},
    {13, "ACd"}, {10, "1ACd"}, {10, "ACd"}, {10, "ACd"}, {10, "1ACd"}, {10, "1ACd"}, {10, "1AC"}, {12, "1AC^d"},
    {17, "1ACd"}, {10, "1AC"}, {23, "1ACd"}, {17, "1ACd"}, {20, "1ACd"}, {17, "1AC"}, {17, "ACd"}, {17, "ACd"},
};
const Shape kLimboRight[] = {
    {17, "1@CO_v{}"}, {17, "12@ACO_v{}"}, {14, "1@ACO_v{}"}, {14, "1@ACO_v{}"}, {17, "1@ACO_v{}"},
    {18, "1@ACO_v{}"}, {14, "12@ACO_v{}"}, {18, "1@ACO_v{}"},
};
// Checked with the same rule as kLimboRight. Entry 6 is the only one here with a "2"; without it
// the array would no longer hold every character that rule lists, and the last check of the first
// test would fail.
const Shape kLimboHardRight[] = {
    {15, "1@CO_v{}"}, {14, "1@ACO_v{}"}, {14, "1@ACO_v{}"}, {14, "1@ACO_v{}"}, {14, "1@ACO_v{}"},
    {16, "1@ACO_v{}"}, {14, "12@ACO_v{}"}, {18, "1@ACO_v{}"},
};
// Each entry holds "T", as the array's rule wants exactly one in every template. A shape shows
// only that it is there; the count comes from the rule's `once`.
const Shape kAquiferMain[] = {
    {11, "1AT"}, {17, "1AGT"}, {15, "1ABGT"}, {14, "1ABGT"}, {10, "1ABGT"}, {10, "1AGT"}, {13, "1ABGT"},
    {15, "1ABGT"}, {13, "1ABT"}, {13, "1ABT"}, {10, "1ABT"}, {14, "1ABT"}, {17, "1AT"}, {14, "1ABT"}, {10, "1ABT"},
};
const Shape kAquiferRight[] = {
    {10, "1@AOT_v{}"}, {14, "1@AOT_v{}"}, {14, "12@AOT_v{}"}, {14, "1@BOT_v{}"}, {14, "-12@OT_v{}"},
    {14, "-1@OT_v{}"}, {14, "12@BOT_v{}"},
};
// No "T" here, unlike the main chunks above, so the filler's rule asks for none.
const Shape kAquiferFiller[] = {
    {16, "1A"}, {18, "13AB"}, {16, "AB"}, {16, "1AB"}, {16, "1AB"}, {16, "1AB"}, {16, "1AB"}, {16, "1A"},
    {16, "3B"}, {17, "1A"}, {16, "1A"}, {18, "1AB"},
};

// Row counts where a set lists them without the characters of each template.
std::vector<Shape> Rows(std::initializer_list<size_t> rows)
{
    // The character list stays empty, which turns off the per-template comparison of characters.
    // The template is still held to its rule's `allowed`, and its characters still count towards
    // the array's total.
    std::vector<Shape> out;
    for (size_t r : rows) out.push_back({r, {}});
    return out;
}

std::set<char> CellsOf(const std::string& text)
{
    // A set drops counts and positions, so two templates with the same characters in other places
    // look alike here. Erasing a character that is absent does nothing, so a text without "."
    // needs no special case.
    std::set<char> cells(text.begin(), text.end());
    for (char c : {'.', '\r', '\n'}) cells.erase(c);
    return cells;
}

struct Array {
    // Opens each failure message, followed by the template's index, since one test walks all the
    // arrays.
    std::string name;
    // A view, not a copy: the templates belong to the chunk store and must outlive the list
    // AllArrays returns.
    std::span<const ChunkTemplate> templates;
    // Written out by hand rather than taken from the span, so a template added to or lost from the
    // store is noticed. It is also the bound of the loop over the templates.
    size_t count;
    ChunkRule rule;                       // the array's characters are all of `allowed`
    std::vector<Shape> shapes;            // empty where the set lists none
    std::set<size_t> closed;              // the templates a CR LF closes
    // Keyed by index. A rule found here replaces the array's rule outright and is not merged with
    // it, so it has to repeat every setting it shares. The array's total of characters is still
    // compared with the array's own `allowed`.
    std::map<size_t, ChunkRule> special;  // templates with a rule of their own
};

// The indices from 0 to count - 1 without those in `but`: All(4) gives 0, 1, 2, 3 and All(43, {0})
// gives 1 to 42.
std::set<size_t> All(size_t count, std::set<size_t> but = {})
{
    std::set<size_t> out;
    for (size_t n = 0; n < count; ++n)
        if (!but.count(n)) out.insert(n);
    return out;
}

// Takes the rule by value, so the change lands on a copy and the base rule stays as it was for the
// other templates. Being an expression, it can stand inside the braces of the table below.
ChunkRule With(ChunkRule rule, const std::function<void(ChunkRule&)>& change)
{
    change(rule);
    return rule;
}

// Builds the table that the first test walks. An empty shape list means that rows and characters
// are not compared per template, but an empty `closed` is a claim of its own: no template of that
// array may end in CR LF. Arrays that two sets share are listed once, under one of them; the abyss
// start has a test of its own because no single width fits it.
std::vector<Array> AllArrays()
{
    using K = ChunkKind;
    const game::ChunkSet& cavern = game::CavernChunks();
    const game::ChunkSet& catacombs = game::CatacombsChunks();
    const game::ChunkSet& limbo = game::LimboChunks();
    const game::ChunkSet& hard = game::LimboHardChunks();
    const game::ChunkSet& aquifer = game::AquiferChunks();
    const game::ChunkSet& abyss = game::AbyssChunks();
    const game::BossChunkSets& boss = game::BossChunks();
    const game::ChunkSet& five = game::Pattern5Chunks();
    const game::ChunkSet& empty = game::EmptyPatternChunks();
    const game::ChunkSet& early1 = game::EarlyChunks(1);
    const game::ChunkSet& early2 = game::EarlyChunks(2);
    const auto shapes = [](std::span<const Shape> s) { return std::vector<Shape>(s.begin(), s.end()); };
    // closeGap stays at -1, so any number of rows may follow the "}". Shop 1 gets wideRow = 13 in
    // the table: its row 14 may run past 19 cells, and if the "}" stands in that row, it need not
    // be in column 11.
    const ChunkRule cavernShop{K::Shop, "$%-12BJO\\^_{}"};
    const ChunkRule cavernRight{K::Right, "%-123@BJO^_abetv{}"};
    // The values after the characters go by position: wideRow, openBrace, width, closeGap. Width 0
    // picks the kind's own 19, and closeGap 0 puts the "}" in the last row. Template 0 is let off
    // with two rows below it.
    const ChunkRule catacombsRight{K::Right, "1@BJMOPYZ_v{}", -1, true, 0, 0};
    // Shop 1 also gets wallAlso = "M" in the table, as its column 10 holds an "M" where the wall
    // would want a "1". A later test runs it without that leave and expects the gap to be
    // reported.
    const ChunkRule catacombsShop{K::Shop, "$1BJMOPY\\_{}", -1, true, 0, 0};
    const ChunkRule limboRight{K::Right, "12@ACO_v{}", -1, true, 0, 0};
    const ChunkRule limboShop{K::Shop, "$1ACO\\_{}", -1, true, 0, 2};
    const ChunkRule aquiferRight{K::Right, "-12@ABOT_v{}", -1, true, 0, 0, {}, "T"};
    // closeGap 2 wants exactly two rows below the "}", and the last value lets a "2" stand in the
    // wall. Template 1 has openBrace off: it may then hold no "{" anywhere, not merely none in the
    // first row.
    const ChunkRule five5Right{K::Right, "-123@BJO_av{}", -1, true, 0, 2, "2"};
    // These rooms have no "v", so roomMarkers, which wants one "v" and one "@", has to be off.
    // Listing "@" in `once` keeps that half of the check.
    const ChunkRule emptyRight{K::Right, "1@ACO_{}", -1, true, 0, -1, {}, "@", false};
    const ChunkRule abyssLeft{K::Left, "-12@BJO_bv{}", -1, true, 0, 8};
    // Each entry reads name, templates, expected count, rule, shapes, closed indices, special
    // rules. For "early 1 main" that is 43 templates, all but number 0 closed by a CR LF; number
    // 15 has an empty row besides, and its 21 rows are counted without it.
    return {
        {"cavern start", cavern.start, 5, {K::Well, "-13B^d"}, {}, {0}, {}},
        {"cavern main", cavern.main, 41, {K::Well, "%-1235AB^bcdeft"}, shapes(kMainShapes), {0, 8}, {}},
        {"cavern end", cavern.end, 4, {K::End, "-123=^"}, {}, {}, {}},
        {"cavern right", cavern.right, 10, cavernRight, shapes(kRightShapes), {},
         {{1, With(cavernRight, [](ChunkRule& r) { r.openBrace = false; })}}},
        {"cavern shop", cavern.shop, 2, cavernShop, {}, {}, {{1, With(cavernShop, [](ChunkRule& r) { r.wideRow = 13; })}}},
        {"cavern left", cavern.left, 4, {K::Left, "-12@BJO_bv{}"}, shapes(kLeftShapes), {}, {}},

        {"catacombs start", catacombs.start, 4, {K::Well, "123BJMPY"}, {}, {0, 1}, {}},
        {"catacombs main", catacombs.main, 29, {K::Well, "%123BJMPYbcde"}, shapes(kCatacombsMain), {0}, {}},
        {"catacombs end", catacombs.end, 5, {K::End, "1=BM"}, {}, {}, {}},
        {"catacombs right", catacombs.right, 7, catacombsRight, shapes(kCatacombsRight), {},
         {{0, With(catacombsRight, [](ChunkRule& r) { r.closeGap = 2; })}}},
        {"catacombs shop", catacombs.shop, 3, catacombsShop, {}, {},
         {{0, With(catacombsShop, [](ChunkRule& r) { r.closeGap = 2; })},
          {1, With(catacombsShop, [](ChunkRule& r) { r.wallAlso = "M"; })}}},
        {"catacombs left", catacombs.left, 2, {K::Left, "-1@BJMO_v{}", -1, true, 0, 0}, Rows({13, 11}), {}, {}},
        {"catacombs variant main", game::CatacombsVariantMain(), 19, {K::Well, "%-13BCJMce"}, shapes(kCatacombsVariant),
         {0, 8, 15}, {}},

        {"limbo start", limbo.start, 5, {K::Well, "1Ca"}, {}, All(5), {}},
        {"limbo main", limbo.main, 24, {K::Well, "1AC^d"}, shapes(kLimboMain), {}, {}},
        {"limbo end", limbo.end, 1, {K::End, "1=A"}, Rows({26}), {}, {}},
        {"limbo right", limbo.right, 8, limboRight, shapes(kLimboRight), {}, {}},
        {"limbo shop", limbo.shop, 2, limboShop, Rows({18, 20}), {}, {}},
        {"limbo left", limbo.left, 3, {K::Left, "12@ACJO_v{}", -1, true, 0, 0}, Rows({13, 11, 11}), {}, {}},
        {"limbo hard main", hard.main, 2, {K::Well, ""}, Rows({12, 11}), {}, {}},
        {"limbo hard right", hard.right, 8, limboRight, shapes(kLimboHardRight), {}, {}},
        {"limbo hard shop", hard.shop, 2, limboShop, Rows({16, 20}), {}, {}},

        {"aquifer splash", game::AquiferSplash(), 1, {K::Well, "1T`~", -1, true, 0, -1, {}, "T"}, Rows({65}), {0}, {}},
        {"aquifer start", aquifer.start, 4, {K::Well, "-1AB`"}, Rows({8, 9, 7, 7}), All(4), {}},
        {"aquifer main", aquifer.main, 15, {K::Well, "1ABGT", -1, true, 0, -1, {}, "T"}, shapes(kAquiferMain), {},
         {{0, {K::Well, "1ABGT", 7, true, 0, -1, {}, "T"}}}},
        {"aquifer filler", aquifer.filler, 12, {K::Well, "13AB"}, shapes(kAquiferFiller), {}, {}},
        {"aquifer end", aquifer.end, 4, {K::End, "1=AB"}, Rows({14, 9, 11, 11}), {}, {}},
        {"aquifer right", aquifer.right, 7, aquiferRight, shapes(kAquiferRight), {}, {}},
        {"aquifer shop", aquifer.shop, 2, {K::Shop, "$13BJOT\\_{}", -1, true, 0, 2, {}, "TJ"}, Rows({12, 16}), {}, {}},
        {"aquifer left", aquifer.left, 4, {K::Left, "-12@BOT_bv{}", -1, true, 0, 0}, Rows({13, 11, 13, 11}), {}, {}},

        {"abyss main", abyss.main, 8, {K::Well, "-1BQc"}, Rows({3, 3, 3, 3, 3, 3, 10, 10}), {}, {}},
        {"abyss end", abyss.end, 4, {K::End, "-123="}, Rows({16, 11, 9, 10}), {}, {}},
        {"abyss right", abyss.right, 1, {K::Room, "1_v{}", -1, true, 0, -1, {}, "_v{}"}, Rows({14}), {}, {}},
        {"abyss shop", abyss.shop, 2, {K::Room, "1"}, Rows({1, 1}), {}, {}},
        {"abyss left", abyss.left, 4, abyssLeft, Rows({21, 19, 19, 19}), {}, {}},
        {"boss phase 2", boss.phase2, 6, {K::Well, "-1MQj"}, Rows({9, 5, 5, 5, 5, 3}), All(6), {}},
        {"boss phase 3", boss.phase3, 6, {K::Well, "-1BQT`"}, Rows({6, 8, 5, 8, 9, 13}), All(6), {}},
        {"boss phase 4", boss.phase4, 3, {K::Well, ",C"}, Rows({9, 8, 8}), All(3), {}},
        {"boss after death", boss.afterDeath, 3, {K::Well, ""}, Rows({2, 2, 2}), All(3), {}},
        {"boss pit", boss.pit, 2, {K::Well, "1=q"}, Rows({18, 18}), {}, {}},

        {"set 5 start", five.start, 1, {K::Well, "1", -1, true, 11}, Rows({4}), {0}, {}},
        {"set 5 main", five.main, 2, {K::Well, "", -1, true, 11}, Rows({4, 6}), {0}, {}},
        {"set 5 right", five.right, 3, five5Right, Rows({12, 19, 13}), {},
         {{1, With(five5Right, [](ChunkRule& r) { r.openBrace = false; })}}},
        {"set 5 shop", five.shop, 2, {K::Shop, "$-13BJO\\_b{}", -1, true, 0, 4}, Rows({14, 18}), {}, {}},

        {"empty set start", empty.start, 1, {K::Well, "1"}, Rows({10}), {0}, {}},
        {"empty set main", empty.main, 3, {K::Well, "1AC"}, Rows({17, 11, 13}), {}, {}},
        {"empty set end", empty.end, 1, {K::End, "1A="}, Rows({26}), {}, {}},
        {"empty set right", empty.right, 2, emptyRight, Rows({10, 17}), {},
         {{1, With(emptyRight, [](ChunkRule& r) { r.openBrace = false; })}}},
        {"empty set shop", empty.shop, 2, {K::Shop, "$1ACJO\\_{}"}, Rows({12, 16}), {}, {}},
        {"empty set left", empty.left, 3, {K::Left, "12@CJO_{}", -1, true, 0, 0, {}, "@", false}, Rows({13, 11, 11}), {},
         {}},
        {"gate main", game::GateMainChunks(), 19, {K::Well, "-1BGSbd"},
         Rows({12, 12, 12, 12, 10, 8, 8, 8, 8, 8, 8, 10, 10, 10, 10, 10, 8, 10, 10}), {0, 3, 4}, {}},
        {"block main", game::BlockMainChunks(), 19, {K::Well, "-1Bbd"},
         Rows({12, 12, 12, 12, 10, 8, 8, 8, 8, 8, 8, 10, 10, 10, 10, 10, 8, 10, 10}), {0, 3, 4},
         {{10, {K::Well, "-1Bbd", 1}}}},
        {"shaft room", {&game::ShaftRoomChunk(), 1}, 1, {K::Room, "1=_v{"}, Rows({26}), {}, {}},

        {"early 1 start", early1.start, 4, {K::Well, "-123W"}, Rows({6, 11, 12, 17}), All(4), {}},
        {"early 1 main", early1.main, 43, {K::Well, "%-123ABWabcdefghjnost"},
         Rows({32, 21, 18, 17, 23, 17, 23, 14, 10, 9, 3, 4, 4, 8, 16, 21, 12, 8, 3, 15, 16, 10,
               9, 10, 12, 9, 9, 7, 11, 6, 11, 17, 15, 13, 6, 11, 9, 12, 17, 16, 10, 23, 20}),
         All(43, {0}), {{15, {K::Well, "%-123ABWabcdefghjnost", -1, true, 0, -1, {}, {}, true, true}}}},
        {"early 1 end", early1.end, 4, {K::End, "-123=Bj"}, Rows({20, 11, 18, 18}), {}, {}},
        {"early 1 right", early1.right, 4, {K::Room, "$-123?BG\\_abc{}"}, Rows({10, 10, 16, 17}), {}, {}},
        {"early 1 left", early1.left, 2, {K::Room, "-13?B_a{}"}, Rows({13, 11}), {}, {}},
        {"early 2 start", early2.start, 4, {K::Well, "-123BEFGLW"}, Rows({6, 6, 11, 11}), All(4),
         {{1, {K::Well, "-123BEFGLW", -1, true, 0, -1, {}, {}, true, true}}}},
        {"early 2 main", early2.main, 18, {K::Well, "%-123BFHLabcdfijk"},
         Rows({17, 18, 12, 7, 10, 13, 10, 7, 11, 6, 12, 11, 10, 11, 14, 9, 9, 8}), All(18),
         {{1, {K::Well, "%-123BFHLabcdfijk", 9}}, {6, {K::Well, "%-123BFHLabcdfijk", 3}}}},
        {"early 2 end", early2.end, 4, {K::End, "-123=E"}, Rows({14, 11, 18, 19}), {}, {}},
        {"early 2 right", early2.right, 3, {K::Room, "-123?BEGLOW_cd}"}, Rows({17, 16, 16}), {}, {}},
        {"early 2 left", early2.left, 2, {K::Room, "-13?BEGOW_{}"}, Rows({12, 11}), {}, {}},
    };
}

// Runs each template through CheckChunk, then compares what a rule can't express: the closing CR
// LF, the row count and the exact set of characters. Only after the last template of an array can
// its characters be summed up, which catches a rule that allows more than the array uses.
TEST(ChunkStoreTest, EveryTemplateOfEverySetKeepsItsKindsRules)
{
    for (const Array& array : AllArrays()) {
        // The loop below indexes the span up to `count`, so a mismatch has to stop here. ASSERT
        // leaves the whole test, and the arrays after this one are then not checked in that run.
        ASSERT_EQ(array.templates.size(), array.count) << array.name;
        std::set<char> cells;
        for (size_t n = 0; n < array.count; ++n) {
            const std::string text = ChunkText(array.templates[n]);
            const auto special = array.special.find(n);
            const ChunkRule& rule = special == array.special.end() ? array.rule : special->second;
            EXPECT_EQ(CheckChunk(text, rule), "") << array.name << " " << n;
            std::vector<std::string> rows;
            bool closed = false;
            // CheckChunk keeps its rows to itself, so the text is split again here. The error is
            // not looked at because the check above has already reported it.
            SplitChunk(text, &rows, &closed);
            // SplitChunk drops a single empty row. For "\r\nab\r\n\r\n" it leaves "ab" and "", and
            // this removes the second, so the count is 1, as CheckChunk sees it.
            if (rule.blankLast) rows.pop_back();
            // Fails both ways: on a listed template without its closing CR LF and on an unlisted
            // one that has it.
            EXPECT_EQ(closed, array.closed.count(n) == 1) << array.name << " " << n;
            const std::set<char> held = CellsOf(text);
            cells.insert(held.begin(), held.end());
            // Must come after the characters have been added to `cells`. Skipping earlier would
            // leave arrays without shapes, such as the cavern's start, with an empty total that
            // never matches their rule.
            if (array.shapes.empty()) continue;
            // The list is indexed without a check of its length, so an array with shapes needs one
            // for every template.
            EXPECT_EQ(rows.size(), array.shapes[n].rows) << array.name << " " << n;
            const std::string_view chars = array.shapes[n].chars;
            if (!chars.empty()) {
                EXPECT_EQ(held, std::set<char>(chars.begin(), chars.end())) << array.name << " " << n;
            }
        }
        // Between them the templates hold every character the array lists.
        EXPECT_EQ(cells, std::set<char>(array.rule.allowed.begin(), array.rule.allowed.end())) << array.name;
    }
}

TEST(ChunkStoreTest, TheSetsOwnTemplatesAreMarkedAndThePrintedOnesKept)
{
    const game::ChunkSet& set = game::CavernChunks();
    for (size_t n : {0, 7, 25}) EXPECT_FALSE(set.main[n].ours) << n;
    EXPECT_TRUE(set.main[1].ours);
    // Comparing the whole text pins down the places of the "." cells and the row breaks, which the
    // sets of characters drop. It ends without CR LF, in line with the {0, 8} closed main chunks
    // of the table.
    EXPECT_EQ(ChunkText(set.main[7]), "\r\n.........\r\n.........\r\n........^\r\n1.%...%.1\r\n133333331\r\n1....3331"
                                      "\r\n1333c...1\r\n133333331\r\n1.......1\r\n.........\r\n.........\r\n.........");
    // Thirteen characters are the opening CR LF, nine cells and the break after them.
    EXPECT_EQ(ChunkText(set.start[0]).substr(0, 13), "\r\n....d....\r\n");
    EXPECT_EQ(ChunkText(set.start[0]).substr(ChunkText(set.start[0]).size() - 2), "\r\n");
}

// CheckChunk returns the first rule broken, in the order row breaks, width and characters, `once`,
// then the layout of the kind. Each edit therefore has to pass all the checks before the one it is
// meant for.
TEST(ChunkStoreTest, TheValidatorRejectsBrokenCopies)
{
    const game::ChunkSet& set = game::CavernChunks();
    // Row numbers in the messages start at 1. The first "133333331" is the fifth row, so one cell
    // more there gives "row 5 is 10 wide".
    const std::string well = ChunkText(set.main[7]);
    const std::string room = ChunkText(set.right[0]);
    const std::string shop = ChunkText(set.shop[0]);
    const std::string end = ChunkText(set.end[2]);
    // These four repeat the cavern's rules from AllArrays, so a character added to one of those
    // sets has to be added here as well.
    const ChunkRule wellRule{ChunkKind::Well, "%-1235AB^bcdeft"};
    const ChunkRule roomRule{ChunkKind::Right, "%-123@BJO^_abetv{}"};
    const ChunkRule shopRule{ChunkKind::Shop, "$%-12BJO\\^_{}"};
    const ChunkRule endRule{ChunkKind::End, "-123=^"};
    // Changes only the first match, and works on a copy. If the pattern is gone from the template,
    // the expectation fails and replace then throws on the npos position, so a stale case can't
    // pass unnoticed.
    const auto replaced = [](std::string text, std::string_view from, std::string_view to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // The two wall cases show the order of the checks. A "0" in column 10 is reported as a stray
    // character before the wall is looked at, while a "." is an allowed character and gets as far
    // as the wall check.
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
    // CheckChunk returns a std::string, so this compares the text of the message, not pointers;
    // rewording a message in ChunkRules.h breaks the case.
    for (const auto& c : cases) EXPECT_EQ(CheckChunk(c.text, c.rule), c.error) << c.what;
}

} // namespace

namespace {

// Keeps the empty row of a template with a blankLast rule, as it knows nothing of rules, and
// ignores a split error. Callers that index the rows check their number first.
std::vector<std::string> RowsOf(const ChunkTemplate& chunk)
{
    std::vector<std::string> rows;
    bool closed = false;
    SplitChunk(ChunkText(chunk), &rows, &closed);
    return rows;
}

TEST(ChunkStoreTest, PrintedTemplatesOfTheOtherSetsAreKeptAsPrinted)
{
    const struct {
        const char* what;
        // Refers to the store's own object, so `ours` is read from the template itself.
        const ChunkTemplate& chunk;
        size_t row;  // 0-based
        const char* text;
        size_t rows;
    } cases[] = {
        {"catacombs main 21", game::CatacombsChunks().main[21], 12, ".....Y111", 15},
        {"catacombs side room 6", game::CatacombsChunks().right[6], 6, "....11111111Z..@..Z", 9},
        {"limbo end", game::LimboChunks().end[0], 24, "111...111", 26},
        {"limbo hard side room 4", game::LimboHardChunks().right[4], 7, "AA..C....Ov_..@....", 14},
        {"aquifer main 0, its row of ten", game::AquiferChunks().main[0], 7, "...1111111", 11},
        {"aquifer splash", game::AquiferSplash()[0], 55, ".......T.", 65},
        {"abyss start", game::AbyssChunks().start[0], 80, "1...z...1", 91},
        {"hidden abyss start", game::AbyssHiddenStart(), 14, "111BBB1111}........", 91},
        {"boss pit", game::BossChunks().pit[1], 12, "1111=1111", 18},
        {"set 5 side room 2", game::Pattern5Chunks().right[2], 5, "........2111112_.J1", 13},
        {"block main 10", game::BlockMainChunks()[10], 1, "1BBBBBB11.", 8},
        {"early 2 main 6", game::EarlyChunks(2).main[6], 9, "....k....", 10},
    };
    // One row, the row count and the `ours` mark are checked for each template. The row count is
    // asserted first because c.row is used as an index right after it.
    for (const auto& c : cases) {
        const std::vector<std::string> rows = RowsOf(c.chunk);
        ASSERT_EQ(rows.size(), c.rows) << c.what;
        EXPECT_EQ(rows[c.row], c.text) << c.what;
        EXPECT_FALSE(c.chunk.ours) << c.what;
    }
    // Set 5 shares the Abyss's end chunks and left rooms; Limbo's modes their start and end.
    EXPECT_EQ(game::Pattern5Chunks().end.data(), game::AbyssChunks().end.data());
    // Equal addresses mean the same storage, not equal copies. AllArrays leaves out set 5's end
    // and left chunks and hard Limbo's start and end, so this is what ties them to the arrays
    // checked there.
    EXPECT_EQ(game::Pattern5Chunks().left.data(), game::AbyssChunks().left.data());
    EXPECT_EQ(game::LimboHardChunks().start.data(), game::LimboChunks().start.data());
    // Compares text instead of addresses: the two may be stored apart but must read the same.
    EXPECT_EQ(ChunkText(game::EmptyPatternChunks().end[0]), ChunkText(game::LimboChunks().end[0]));
}

// The top rows are a side room 19 cells wide and the rows below are 9 wide, so no one rule fits
// the whole template. The test cuts off the room, gives it to CheckChunk as a template of its own
// and checks the widths of the rest by hand.
TEST(ChunkStoreTest, TheAbyssStartHoldsItsRoomAboveTheBossChamber)
{
    const struct {
        const ChunkTemplate& chunk;
        // Has to end on the row with the "}", as closeGap is 0 in both rules. In the hidden start
        // that is row 14 counted from 0, so the room has 15 rows.
        size_t roomRows;
        ChunkRule rule;
        // The characters of the whole template: those of the room's rule and "z", which stands
        // only below the room and would be a stray character in it.
        std::string_view allowed;
    } starts[] = {
        {game::AbyssChunks().start[0], 14, {ChunkKind::Shop, "$-1BO\\_{}", -1, true, 0, 0}, "$-1BO\\_z{}"},
        {game::AbyssHiddenStart(), 15, {ChunkKind::Right, "-19BO_v{}", -1, true, 0, 0, {}, "9", false},
         "-19BO_vz{}"},
    };
    for (const auto& s : starts) {
        const std::vector<std::string> rows = RowsOf(s.chunk);
        ASSERT_EQ(rows.size(), 91u);
        std::string room = "\r\n";
        // Joins the rows with CR LF but puts none after the last. The CR LF that `room` starts
        // with is needed, as CheckChunk rejects a text that doesn't open with one.
        for (size_t r = 0; r < s.roomRows; ++r) room += rows[r] + (r + 1 < s.roomRows ? "\r\n" : "");
        EXPECT_EQ(CheckChunk(room, s.rule), "") << s.roomRows;
        for (size_t r = s.roomRows; r < rows.size(); ++r) EXPECT_EQ(rows[r].size(), 9u) << r;
        EXPECT_EQ(CellsOf(ChunkText(s.chunk)), std::set<char>(s.allowed.begin(), s.allowed.end()));
        // The "z" is the fifth cell of that row, hence + 4, and no other comes before it. If both
        // searches failed, npos + 4 would wrap round to 3 and still differ from npos.
        EXPECT_EQ(ChunkText(s.chunk).find('z'), ChunkText(s.chunk).find("1...z...1") + 4);
    }
}

// The early sets' rooms keep markers of their own: "?" cells and no "@", no "O" in set 1.
TEST(ChunkStoreTest, TheEarlySetsRoomsKeepTheirMarkers)
{
    const auto count = [](const std::vector<std::string>& rows, char c) {
        size_t n = 0;
        for (const std::string& row : rows) n += size_t(std::count(row.begin(), row.end(), c));
        return n;
    };
    // The table holds these rooms as ChunkKind::Room, which checks width and characters only, so
    // their layout is checked here.
    for (int set : {1, 2}) {
        const game::ChunkSet& chunks = game::EarlyChunks(set);
        for (size_t n = 0; n < chunks.left.size(); ++n) {
            const std::vector<std::string> rows = RowsOf(chunks.left[n]);
            // Column 1 is the edge of a left room. The "{" is in the first row and the "}" in the
            // last, the same as closeGap 0 for the rooms of the other sets.
            EXPECT_EQ(rows.front()[0], '{') << set << " left " << n;
            EXPECT_EQ(rows.back()[0], '}') << set << " left " << n;
            EXPECT_EQ(count(rows, '_'), 1u) << set << " left " << n;
            EXPECT_EQ(count(rows, '?'), 1u) << set << " left " << n;
            EXPECT_EQ(count(rows, 'O'), set == 1 ? 0u : 1u) << set << " left " << n;
        }
        for (size_t n = 0; n < chunks.right.size(); ++n) {
            const std::vector<std::string> rows = RowsOf(chunks.right[n]);
            // Set 1 keeps its shops in the same array as its right rooms, at index 2 and up; only
            // the index tells them apart.
            const bool shop = set == 1 && n >= 2;
            EXPECT_EQ(count(rows, '_'), 1u) << set << " right " << n;
            EXPECT_EQ(count(rows, '@'), 0u) << set << " right " << n;
            // None in a shop, two in room 1 of set 1 and one in every other right room.
            EXPECT_EQ(count(rows, '?'), shop ? 0u : set == 1 && n == 1 ? 2u : 1u) << set << " right " << n;
            EXPECT_EQ(count(rows, 'O'), set == 1 ? 0u : 1u) << set << " right " << n;
            EXPECT_EQ(count(rows, '{'), set == 1 && !shop ? 1u : 0u) << set << " right " << n;
            if (set == 1 && !shop) {
                EXPECT_EQ(rows.front()[10], '{') << set << " right " << n;
            }
            // Index 10 is column 11, the edge of a right room. The comparison with !shop also
            // demands that a shop's last row has no "}" there.
            EXPECT_EQ(rows.back()[10] == '}', !shop) << set << " right " << n;
            if (set == 1) {
                // Only for set 1. The "G" also belongs to the characters of set 2's right rooms,
                // where its number is not checked.
                for (char c : {'$', '\\', 'G'}) EXPECT_EQ(count(rows, c), shop ? 1u : 0u) << " right " << n << c;
            }
        }
        // Stricter than the rule for end chunks, which leaves the cells on both sides of the "="
        // open to any allowed character.
        for (const ChunkTemplate& end : chunks.end) EXPECT_EQ(RowsOf(end).back(), "111.=.111");
    }
}

// Covers the settings the cavern's cases don't reach: `once`, closeGap, wallAlso, width and
// blankLast. Three cases need no change to the cells: two run an intact template against a rule
// that doesn't fit it, and one drops the final CR LF.
TEST(ChunkStoreTest, TheValidatorRejectsBrokenCopiesOfTheOtherSetsRules)
{
    const auto replaced = [](std::string text, std::string_view from, std::string_view to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const std::string aquiferMain = ChunkText(game::AquiferChunks().main[7]);
    const std::string aquiferShop = ChunkText(game::AquiferChunks().shop[0]);
    // Used unchanged. Its "M" is an allowed character, so the text passes that check and fails at
    // row 4 of the wall for lack of wallAlso.
    const std::string catacombsShop = ChunkText(game::CatacombsChunks().shop[1]);
    // The text ends with its last row and no CR LF, so the case can append a break and a row. That
    // row is 19 wide with its "1" in column 10, which leaves closeGap as the only rule broken.
    const std::string limboRoom = ChunkText(game::LimboChunks().right[4]);
    const std::string fiveStart = ChunkText(game::Pattern5Chunks().start[0]);
    // Ends in two CR LF. Cutting two characters leaves one, which SplitChunk takes as the closing
    // break, so the last row left is not empty and blankLast fails.
    const std::string earlyStart = ChunkText(game::EarlyChunks(2).start[1]);
    const ChunkRule aquiferMainRule{ChunkKind::Well, "1ABGT", -1, true, 0, -1, {}, "T"};
    const ChunkRule aquiferShopRule{ChunkKind::Shop, "$13BJOT\\_{}", -1, true, 0, 2, {}, "TJ"};
    const ChunkRule limboRoomRule{ChunkKind::Right, "12@ACO_v{}", -1, true, 0, 0};
    const ChunkRule fiveRule{ChunkKind::Well, "1", -1, true, 11};
    const ChunkRule earlyRule{ChunkKind::Well, "-123BEFGLW", -1, true, 0, -1, {}, {}, true, true};
    const struct {
        const char* what;
        std::string text;
        ChunkRule rule;
        const char* error;
    } cases[] = {
        {"a main chunk with two T", replaced(aquiferMain, "AA.......", "AA....T.."), aquiferMainRule, "not one 'T'"},
        {"a main chunk without its T", replaced(aquiferMain, "11....T..", "11......."), aquiferMainRule,
         "not one 'T'"},
        {"a shop without its J", replaced(aquiferShop, "1J", "1."), aquiferShopRule, "not one 'J'"},
        {"a shop's } in the last row", replaced(aquiferShop, "\r\n........11.........\r\n.........1.........", ""),
         aquiferShopRule, "0 rows below the }"},
        {"a trap in the wall without leave", catacombsShop, {ChunkKind::Shop, "$1BJMOPY\\_{}", -1, true, 0, 0},
         "the wall has a gap in row 4"},
        {"a row below the room's }", limboRoom + "\r\n.........1.........", limboRoomRule, "1 rows below the }"},
        {"an 11-cell chunk cut to 9", replaced(fiveStart, "....111....", "....111.."), fiveRule, "row 2 is 9 wide"},
        {"an 11-cell chunk held to 9", fiveStart, {ChunkKind::Well, "1"}, "row 1 is 11 wide"},
        {"two CR LF cut to one", earlyStart.substr(0, earlyStart.size() - 2), earlyRule, "no empty row after the last"},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckChunk(c.text, c.rule), c.error) << c.what;
}

} // namespace
