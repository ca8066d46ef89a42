// The sprite-font numbers, the small numbers and the run timer, the combo numbers and
// the bordered texts, as the draw calls they make.
#include "game/hud/HudFixture.h"

#include <cstdio>

namespace hud_numbers_test {

using namespace game;
using Golden = std::vector<std::string>;

// Runs the number and text scripts at a fixed point, usually (100, 50) or (10, 20), and compares
// the draw calls they make with expected lists. Drawn returns the calls as text lines and Calls
// returns them with their arguments as values, so a test can check exact order and position or
// compute with the coordinates. Order matters in these lists: rims, shadows and borders come
// before the face that lies over them. Several scripts read their value from global state rather
// than from an argument, so a test sets those globals before it draws.
class HudNumbersTest : public HudFixture {};

// The faces (frames 0-9) of the HUD digit sheet, and the HP separator's, in the order drawn.
Golden Faces(const Golden& lines)
{
    // Keeps the layout and drops the rims, so that a long number can be checked by its digits
    // alone. Frame 3 of sprite 413 passes, while its rim, frame 23, does not.
    Golden faces;
    for (const std::string& line : lines) {
        int frame = -1;
        // For a line of another sprite the match fails before the %d, sscanf returns 0 and frame
        // is not looked at.
        if (std::sscanf(line.c_str(), "draw_sprite 413 %d", &frame) == 1 && frame < 10) faces.push_back(line);
        // The space after the 0 ends the frame number, and rfind from position 0 tests only the
        // start of the line. The separator's rim, frame 2, is left out.
        if (line.rfind("draw_sprite 414 0 ", 0) == 0) faces.push_back(line);
    }
    return faces;
}


TEST_F(HudNumbersTest, HpNumbersRightAndLeftOfTheSeparator)
{
    // The two values reach the script through these globals; its arguments carry neither.
    global.playerHp = 3;
    global.playerHpMax = 4;
    // A rim is the digit's frame plus 20, drawn one pixel right, diagonally and below before the
    // face: 23 and then 3 for the digit 3.
    EXPECT_EQ(Drawn([] { drawSpriteHP(100, 50, 77); }),
              (Golden{"draw_sprite 413 23 88 45", "draw_sprite 413 23 88 46", "draw_sprite 413 23 87 46",
                      "draw_sprite 413 3 87 45",  "draw_sprite 414 2 97 45",  "draw_sprite 414 2 97 46",
                      "draw_sprite 414 2 96 46",  "draw_sprite 414 0 96 45",  "draw_sprite 413 24 106 45",
                      "draw_sprite 413 24 106 46", "draw_sprite 413 24 105 46", "draw_sprite 413 4 105 45"}));

    // 10 of 12: the faces of "1" "0", the separator and "1" "2".
    global.playerHp = 10;
    global.playerHpMax = 12;
    // The separator stays at x 96 whatever the lengths. The current value grows to the left, its
    // last digit fixed at 87, and the maximum grows to the right from 105, with 8 pixels to a
    // digit.
    EXPECT_EQ(Faces(Drawn([] { drawSpriteHP(100, 50, 0); })), (Golden{"draw_sprite 413 1 79 45", "draw_sprite 413 0 87 45", "draw_sprite 414 0 96 45",
                             "draw_sprite 413 1 105 45", "draw_sprite 413 2 113 45"}));
}

TEST_F(HudNumbersTest, GemAndAmmoNumbersAlignAndSlant)
{
    // The three scripts align differently. Gems end at x, so 1234 starts at 100 - 4 * 8 = 68.
    // Ammunition is centred, starting 4 pixels further left for each extra digit (100, 96, 92),
    // and each digit sits one pixel lower than the one before. The plain number's single digit is
    // drawn at x itself.
    const struct {
        const char* what;
        std::function<void()> draw;
        Golden faces;
        // Counts the rims too, which Faces drops: 5 draws to a gem digit, 15 to an ammunition
        // digit and 2 to a plain one.
        size_t draws;
    } cases[] = {
        {"gems 1234", [] { drawSpriteGemNumber(100, 50, 1234); },
         {"draw_sprite 413 1 68 45", "draw_sprite 413 2 76 45", "draw_sprite 413 3 84 45", "draw_sprite 413 4 92 45"},
         20},
        {"gems 0", [] { drawSpriteGemNumber(100, 50, 0); }, {"draw_sprite 413 0 92 45"}, 5},
        {"ammo 7", [] { drawSpriteAmmoNumber(100, 50, 7); }, {"draw_sprite 413 7 100 50"}, 15},
        {"ammo 12", [] { drawSpriteAmmoNumber(100, 50, 12); }, {"draw_sprite 413 1 96 50", "draw_sprite 413 2 104 51"}, 30},
        {"ammo \"12\"", [] { drawSpriteAmmoNumber(100, 50, "12"); },
         {"draw_sprite 413 1 96 50", "draw_sprite 413 2 104 51"}, 30},
        {"ammo 100", [] { drawSpriteAmmoNumber(100, 50, 100); },
         {"draw_sprite 413 1 92 50", "draw_sprite 413 0 100 51", "draw_sprite 413 0 108 52"}, 45},
        {"plain 0", [] { drawSpriteNumber(100, 50, 0); }, {"draw_sprite 413 0 100 50"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Golden lines = Drawn(c.draw);
        EXPECT_EQ(Faces(lines), c.faces);
        EXPECT_EQ(lines.size(), c.draws);
    }
    EXPECT_EQ(Drawn([] { drawSpriteNumber(100, 50, 0); }), (Golden{"draw_sprite 413 20 101 51", "draw_sprite 413 0 100 50"}));
    // The ammunition rim of one cell: shadows around it, one lower and one to the right,
    // then the edge inside, then the face.
    EXPECT_EQ(Drawn([] { drawSpriteAmmoNumber(100, 50, 7); }),
              (Golden{"draw_sprite 413 27 99 50",  "draw_sprite 413 27 100 49", "draw_sprite 413 27 101 50",
                      "draw_sprite 413 27 100 51", "draw_sprite 413 27 99 51",  "draw_sprite 413 27 100 50",
                      "draw_sprite 413 27 101 51", "draw_sprite 413 27 100 52", "draw_sprite 413 27 100 50",
                      "draw_sprite 413 27 101 49", "draw_sprite 413 27 102 50", "draw_sprite 413 27 101 51",
                      "draw_sprite 413 17 100 51", "draw_sprite 413 17 101 50", "draw_sprite 413 7 100 50"}));
}

// A sign or a decimal point has no cell of the sheet: its cell stays empty, and nothing
// raises an error.
TEST_F(HudNumbersTest, CharactersThatAreNotDigitsLeaveTheirCellEmpty)
{
    // The 5 keeps the last cell at x 92, as a lone digit would.
    EXPECT_EQ(Faces(Drawn([] { drawSpriteGemNumber(100, 50, -5); })), (Golden{"draw_sprite 413 5 92 45"}));
    // 2.5 is drawn as the text "2.50". With cells 6 pixels apart from x 10, the point's cell at 16
    // has no draw and the digits after it keep their places.
    EXPECT_EQ(Drawn([] { smallNumber(10, 20, 2.5); }),
              (Golden{"draw_sprite 402 2 10 20", "draw_sprite 402 5 22 20", "draw_sprite 402 0 28 20"}));
    ExpectNoError();
}

TEST_F(HudNumbersTest, SmallNumbersAndTheAreaMark)
{
    EXPECT_EQ(Drawn([] { smallNumber(10, 20, 0); }), (Golden{"draw_sprite 402 0 10 20"}));
    EXPECT_EQ(Drawn([] { smallNumber(10, 20, 1234); }), (Golden{"draw_sprite 402 1 10 20", "draw_sprite 402 2 16 20",
                                                                 "draw_sprite 402 3 22 20", "draw_sprite 402 4 28 20"}));
    global.area = 3;
    global.level = 2;
    // Frame 10 is the mark between area and level. It stands 7 pixels after the first digit and
    // the level 5 after it, not on the even 6-pixel steps of smallNumber.
    EXPECT_EQ(Drawn([] { smallNumberArea(10, 20); }),
              (Golden{"draw_sprite 402 3 10 20", "draw_sprite 402 10 17 20", "draw_sprite 402 2 22 20"}));
}

TEST_F(HudNumbersTest, TheTimerAtFrame69ShowsHundredths14)
{
    global.gameTime = 69;
    // At 60 frames to a second, 69 frames are one second and 9 frames. That is 15 hundredths in
    // exact arithmetic, but the expected digits are 1 and 4, so a change to the timer's arithmetic
    // can fail here. The fields are drawn from right to left: hundredths, seconds, minutes.
    EXPECT_EQ(Drawn([] { timerNumber(100, 50); }),
              (Golden{"draw_sprite 402 1 94 50", "draw_sprite 402 4 100 50", "draw_sprite 402 11 88 50",
                      "draw_sprite 402 0 76 50", "draw_sprite 402 1 82 50", "draw_sprite 402 11 70 50",
                      "draw_sprite 402 0 58 50", "draw_sprite 402 0 64 50"}));
    // The script leaves its last position in the caller's smalx: 64, the cell of the minutes'
    // second digit.
    EXPECT_EQ(RealOf(self.smalx), 100 - 36);
}

// The timer's digits read back from its cells, left to right, as "mm ss hh".
TEST_F(HudNumbersTest, TheTimerFields)
{
    // The cases sit on both sides of each carry: 59 and 60 frames, 3599 and 3600, 215999 and
    // 216000. In the last one only the minutes are held, and the seconds and hundredths still
    // count.
    const struct {
        double frames;
        const char* shown;
    } cases[] = {{0, "00 00 00"},         {1, "00 00 01"},      {59, "00 00 98"},
                 {60, "00 01 00"},        {3599, "00 59 98"},   {3600, "01 00 00"},
                 {215999, "59 59 98"},    {216000, "60 00 00"}, {12 * 60 + 1, "00 12 01"},
                 // Past two cells of minutes the timer holds 99.
                 {100 * 3600 + 61, "99 01 01"}};
    for (const auto& c : cases) {
        global.gameTime = c.frames;
        // Eight cells and a terminating zero. A cell that is never drawn stays zero and ends the
        // string early, so the comparison fails.
        char cells[9] = {};
        for (const TracedCall& call : Calls([] { timerNumber(100, 50); })) {
            // The leftmost cell is at x 58 and cells are 6 wide, so x 100 gives (100 - 58) / 6 =
            // 7, the last one.
            const int32_t cell = int32_t(call.args[2] - 58) / 6;
            // Must come before the write, since the index comes from the drawn position and cells
            // holds only eight characters.
            ASSERT_TRUE(cell >= 0 && cell < 8) << c.frames << " drew outside its cells at " << call.args[2];
            cells[cell] = call.args[1] == 11 ? ' ' : char('0' + int32_t(call.args[1]));
        }
        EXPECT_STREQ(cells, c.shown) << c.frames;
    }
}

TEST_F(HudNumbersTest, TheComboNumberAndItsMarks)
{
    // Digits are centred on x at 6 pixels each, so two start at 97 and three at 94. The marks,
    // frames 11 to 13, form a centred row of their own 6 pixels higher: none at 7, one at 8, two
    // at 15, three at 25 and still three at 123.
    const struct {
        double count;
        Golden lines;
    } cases[] = {
        {7, {"draw_sprite 403 7 100 50"}},
        {8, {"draw_sprite 403 8 100 50", "draw_sprite 403 11 100 44"}},
        {15,
         {"draw_sprite 403 1 97 50", "draw_sprite 403 5 103 50", "draw_sprite 403 11 97 44", "draw_sprite 403 12 103 44"}},
        {25,
         {"draw_sprite 403 2 97 50", "draw_sprite 403 5 103 50", "draw_sprite 403 11 94 44", "draw_sprite 403 12 100 44",
          "draw_sprite 403 13 106 44"}},
        {123,
         {"draw_sprite 403 1 94 50", "draw_sprite 403 2 100 50", "draw_sprite 403 3 106 50", "draw_sprite 403 11 94 44",
          "draw_sprite 403 12 100 44", "draw_sprite 403 13 106 44"}},
    };
    for (const auto& c : cases) {
        global.comboCount = c.count;
        EXPECT_EQ(Drawn([&] { drawComboNumber(100, 50, c.count); }), c.lines) << c.count;
    }
    // The marks follow the combo count, not the number drawn.
    global.comboCount = 8;
    EXPECT_EQ(Drawn([] { drawComboNumber(100, 50, 3); }), (Golden{"draw_sprite 403 3 100 50", "draw_sprite 403 11 100 44"}));
}

TEST_F(HudNumbersTest, TheComboExclamation)
{
    // Sprite 405 follows the last digit by one 6-pixel cell. One digit starts at x 82, but two and
    // three digits both start at 79, so the longer number only pushes the mark to the right.
    EXPECT_EQ(Drawn([] { drawComboExc(100, 50, 5); }), (Golden{"draw_sprite 403 5 82 50", "draw_sprite 405 0 88 50"}));
    EXPECT_EQ(Drawn([] { drawComboExc(100, 50, 15); }),
              (Golden{"draw_sprite 403 1 79 50", "draw_sprite 403 5 85 50", "draw_sprite 405 0 91 50"}));
    EXPECT_EQ(Drawn([] { drawComboExc(100, 50, 100); }), (Golden{"draw_sprite 403 1 79 50", "draw_sprite 403 0 85 50",
                                                                   "draw_sprite 403 0 91 50", "draw_sprite 405 0 97 50"}));
}

TEST_F(HudNumbersTest, BorderedTextsDrawTheirPassesAndLeaveTheTextColour)
{
    // The # in the text reaches draw_text as a line break. The border is four copies, right, left,
    // below and above, and the face comes last.
    const Golden around = {"draw_text 11 20 \"A\r\nB\"", "draw_text 9 20 \"A\r\nB\"", "draw_text 10 21 \"A\r\nB\"",
                           "draw_text 10 19 \"A\r\nB\"", "draw_text 10 20 \"A\r\nB\""};
    const struct {
        const char* name;
        kit::Script script;
        double border, face;
    } bordered[] = {
        {"scrDrawBorderText", scrDrawBorderText, 0xFFFFFF, 0},
        {"scrDrawBorderTextBlack", scrDrawBorderTextBlack, 0, 0xFFFFFF},
        {"scrDrawTextOutlineRed", scrDrawTextOutlineRed, 0xFF, 0},
        {"scrDrawBorderTextJp", scrDrawBorderTextJp, 0, 0xFFFFFF},
        {"scrDrawBorderTextRed", scrDrawBorderTextRed, 0, 0xFF},
    };
    for (const auto& b : bordered) {
        SCOPED_TRACE(b.name);
        const std::vector<TracedCall> calls = Calls([&] { b.script(10, 20, "A#B"); });
        EXPECT_EQ(Lines(Named(calls, "draw_text")), around);
        const std::vector<TracedCall> colours = Named(calls, "draw_set_colour");
        // Exactly two colour changes, border and then face, mean that the face colour is still set
        // when the script returns. The assertion also guards the two indexes below.
        ASSERT_EQ(colours.size(), 2u);
        EXPECT_EQ(colours[0].args[0], b.border);
        EXPECT_EQ(colours[1].args[0], b.face);
        // Index 0 is the border colour's call, so index 1 is the first text pass.
        EXPECT_EQ(Lines(Calls([&] { b.script(10, 20, 42); }))[1], "draw_text 11 20 \"42\"") << "a number as its text";
    }
    // Two-tone border: red to the left and above, black to the right and below, then the white
    // face.
    EXPECT_EQ(Drawn([] { scrGemmyText(10, 20, "7"); }),
              (Golden{"draw_set_colour 255", "draw_text 9 20 \"7\"", "draw_text 10 19 \"7\"", "draw_set_colour 0",
                      "draw_text 11 20 \"7\"", "draw_text 10 21 \"7\"", "draw_set_colour 16777215",
                      "draw_text 10 20 \"7\""}));
    // Colours lose their fraction: 0xFFFFFF + 0.7 is set as 16777215, where rounding would give
    // 16777216, and 0.2 becomes 0.
    EXPECT_EQ(Drawn([] { drawShadedText(10, 20, "3/4", 0xFFFFFF + 0.7, 0.2); }),
              (Golden{"draw_set_colour 0", "draw_text 11 20 \"3/4\"", "draw_text 11 21 \"3/4\"", "draw_text 10 21 \"3/4\"",
                      "draw_set_colour 16777215", "draw_text 10 20 \"3/4\""}));
    EXPECT_EQ(Drawn([] { scrDrawStText(10, 20, "x"); }),
              (Golden{"draw_set_colour 255", "draw_text 10 21 \"x\"", "draw_set_colour 16777215", "draw_text 10 20 \"x\""}));
    global.pTimeStop = 0;
    EXPECT_EQ(Drawn("draw_text", [] { scrDrawGemText(10, 20, "x"); }),
              (Golden{"draw_text 11 21 \"x\"", "draw_text 12 22 \"x\"", "draw_text 10 20 \"x\""}));
    global.pTimeStop = 1;
    // With pTimeStop set the script makes five text passes instead of three.
    EXPECT_EQ(Drawn("draw_text", [] { scrDrawGemText(10, 20, "x"); }).size(), 5u);
}

} // namespace
