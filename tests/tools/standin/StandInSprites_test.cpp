// The stand-in's sprites read back from the built data file through the runtime's sprite
// reader: every row of the table of choices, and what the game's design fixes of the
// sprites it names (frame counts it relies on, cell sizes, origins, masks).
#include "Files/Runner/GameFile.h"
#include "Files/Sprite/Sprite.h"
#include "tools/standin/StandIn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace stand_in_sprites_test {

// Reads in binary mode so that the data file's bytes arrive unchanged. A path that cannot be
// opened gives an empty string instead of an error, so both callers depend on a later size check:
// over 8 bytes for the data file, over 300 rows for the table.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Copies the four bytes out because a chunk's offset need not be aligned for a 32-bit read. The
// caller must keep at + 4 within the vector, as nothing is checked here.
uint32_t Word(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

// The runtime's reader works on globals, so the suite loads the file once and its tests only read
// from it. A test that changed this state would affect the tests after it.
class StandInSprites : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::string text = ReadFile(QV_STANDIN_PATH);
        s_file.assign(text.begin(), text.end());
        ASSERT_GT(s_file.size(), 8u) << QV_STANDIN_PATH;
        // The base pointer aims into s_file itself, so the vector must not grow or be reassigned
        // until the teardown has reset the pointer.
        GameFile_Base = s_file.data();
        GameFile_Size = uint32_t(s_file.size());
        g_Version2 = true;
        bool found = false;
        // Walks the chunks that follow the 8-byte file header. Each has a 4-byte tag, a 4-byte
        // length and then its payload, so a chunk at 8 with length 100 puts the next one at 116.
        // The loop condition keeps both the tag and the length inside the file.
        for (size_t at = 8; at + 8 <= s_file.size(); at += 8 + Word(s_file, at + 4))
            if (std::memcmp(&s_file[at], "SPRT", 4) == 0) {
                // The reader is given the payload after the tag and length, with the chunk's own
                // length rather than the file's.
                found = Sprite_Load(&s_file[at + 8], Word(s_file, at + 4));
                break;
            }
        // Stays false in two cases: the walk met no SPRT chunk, or the reader refused the one it
        // met.
        ASSERT_TRUE(found) << "the stand-in's SPRT chunk loads";
    }
    // Resets the sprites while the file's bytes are still there, then the globals that point at
    // them, and empties the vector last.
    static void TearDownTestSuite()
    {
        Sprite_Init();
        GameFile_Base = nullptr;
        GameFile_Size = 0;
        g_Version2 = false;
        s_file.clear();
    }

    // A missing sprite is recorded as a failure but does not end the test: the caller gets an
    // empty sprite to compare, so a loop goes on to its other rows without following a null
    // pointer.
    static const CSprite& Get(int32_t index)
    {
        const CSprite* sprite = Sprite_Get(index);
        EXPECT_NE(sprite, nullptr) << index;
        static const CSprite none;
        return sprite ? *sprite : none;
    }

    static std::vector<uint8_t> s_file;
};
std::vector<uint8_t> StandInSprites::s_file;

TEST_F(StandInSprites, EveryRowOfTheTableReadsBack)
{
    std::vector<standin::SpriteChoice> table;
    std::string errors;
    ASSERT_TRUE(standin::ReadSpriteTable(ReadFile(QV_STANDIN_DIR "/sprites.table"), &table, &errors)) << errors;
    // Without this floor an empty table would pass, since the loop below would have nothing to
    // compare.
    ASSERT_GT(table.size(), 300u) << "every sprite the game names";
    // Slots are numbered from 0 to the last sprite inclusive, hence the one more.
    EXPECT_EQ(Sprite_Count(), standin::kLastSprite + 1);
    for (const standin::SpriteChoice& row : table) {
        const CSprite& s = Get(row.index);
        // The values are compared as one vector so that a failure prints all five of them
        // together.
        EXPECT_EQ((std::vector<int32_t>{s.m_width, s.m_height, s.m_xOrigin, s.m_yOrigin, s.m_frameCount}),
                  (std::vector<int32_t>{row.width, row.height, row.xOrigin, row.yOrigin, row.frames}))
            << "sprite " << row.index << ": size, origin and frames";
        EXPECT_EQ((std::vector<int32_t>{s.m_left, s.m_top, s.m_right, s.m_bottom}),
                  (std::vector<int32_t>{row.left, row.top, row.right, row.bottom}))
            << "sprite " << row.index << ": the mask box";
        EXPECT_EQ(s.m_precise, row.precise) << row.index;
    }
}

TEST_F(StandInSprites, FrameCountsTheGameReliesOn)
{
    struct Need {
        int32_t sprite, frames;
        const char* why;
    };
    // Frames are numbered from 0, so a use of frame 19 needs a count of 20. The counts are lower
    // bounds, and a sprite with more frames passes.
    const Need needs[] = {
        {207, 7, "the skeleton throws once its animation passes frame 6"},
        {343, 7, "the red jelly's stroke comes on frame 6"},
        {335, 4, "the turtle's frames"},
        {83, 8, "put-out flame particles drawn by age below 8"},
        {710, 8, "flame particles drawn by age below 8"},
        {711, 8, "flame particles drawn by age below 8"},
        {118, 8, "the combo reward's flash plays frames 0 to 7"},
        {141, 20, "the gun icons go up to frame 19"},
        {696, 30, "the trophy flash runs frames 24 to 29"},
        {724, 16, "the oxygen gauge's frames 0 to 15"},
        {725, 16, "the refilling gauge's frames 0 to 15"},
        {403, 14, "the combo digits and their marks 10 to 13"},
        {402, 12, "the small digits and their marks 10 and 11"},
        {413, 30, "faces, edges and shadows of ten digits"},
        {400, 7, "result labels up to frame 6"},
        {406, 5, "the goal burst's five frames"},
        {492, 10, "the hostile keeper's blow starts on frame 2 of at least 10"},
        {244, 3, "the jumping skull holds its rising pose on frame 2"},
        {168, 2, "the frog's rising and falling frames"},
        {225, 2, "the area-4 frog's two air frames"},
        {574, 8, "the rusty trap's looks 0-3 and spikes 4-7"},
        {378, 3, "the heart-piece tick is frame 2"},
        {732, 12, "the dither and the ending's fade run frames 0 to 11"},
        {498, 4, "one cursor label per shop slot"},
        {706, 3, "the hint shows frames 1 and 2"},
        {712, 3, "item notices 0 to 2"},
        {570, 2, "the gem chunk's flash and open frames"},
    };
    for (const Need& n : needs) EXPECT_GE(Get(n.sprite).m_frameCount, n.frames) << n.sprite << ": " << n.why;
    // Here the counts must be equal, not just large enough, because one column takes over the
    // other's frame numbers.
    EXPECT_EQ(Get(382).m_frameCount, Get(379).m_frameCount) << "an emptying column falls through the full one's frames";
    for (int32_t front : {373, 377, 415, 416, 408, 422, 381, 679, 730, 731})
        EXPECT_GE(Get(front).m_frameCount, 2) << front << ": frames 0 and 1 are drawn";
}

TEST_F(StandInSprites, SizesAndOriginsTheGameFixes)
{
    // The wall sheets: 16-pixel tiles whose origin is the centre (a buried wall's tile goes
    // to x - 8, y - 8), with the 26 frames the walls, boxes and platforms pick from.
    for (int32_t sheet : {51, 52, 53, 55, 57, 70, 72, 74, 76}) {
        const CSprite& s = Get(sheet);
        EXPECT_EQ((std::vector<int32_t>{s.m_width, s.m_height, s.m_xOrigin, s.m_yOrigin}),
                  (std::vector<int32_t>{16, 16, 8, 8}))
            << sheet;
        EXPECT_GE(s.m_frameCount, 26) << sheet;
        // The box's edges are inclusive: 0 to 15 is the full 16 pixels.
        EXPECT_EQ((std::vector<int32_t>{s.m_left, s.m_top, s.m_right, s.m_bottom}),
                  (std::vector<int32_t>{0, 0, 15, 15}))
            << sheet << ": a wall is solid over its whole tile";
    }

    // The player's mask: a box one tile up is found with the mask moved 16 pixels up, the
    // ground within 8 pixels below with it moved 8 down.
    const CSprite& player = Get(31);
    // With inclusive edges the height is bottom - top + 1, so a mask from row 2 to row 15 is 14
    // pixels tall.
    EXPECT_LE(player.m_bottom - player.m_top + 1, 16) << "no taller than a tile";
    EXPECT_LE(player.m_right - player.m_left + 1, 16) << "no wider than a tile";
    EXPECT_LE(player.m_yOrigin - player.m_top, 8) << "the head within half a tile above the origin";
    // Strict, unlike the check on the head: with the origin at row 8 of a 16-pixel tile, the last
    // row is 15, which is 7 below. A distance of 8 would already be in the next tile.
    EXPECT_LT(player.m_bottom - player.m_yOrigin, 8) << "the foot within half a tile below the origin";
    EXPECT_TRUE(player.m_precise) << "the boss and the air pockets test the player precisely";

    // Digit cells and pictures whose place the game computes from their size.
    EXPECT_EQ(Get(402).m_width, 6) << "small digits take 6-pixel cells";
    EXPECT_EQ(Get(403).m_width, 6) << "combo digits take 6-pixel cells";
    EXPECT_EQ(Get(413).m_width, 8) << "HUD digits take 8-pixel cells";
    EXPECT_EQ((std::vector<int32_t>{Get(732).m_width, Get(732).m_height}), (std::vector<int32_t>{8, 8}))
        << "the dither is drawn in 8-pixel steps";
    for (int32_t curtain : {128, 129}) EXPECT_GE(Get(curtain).m_width, 160) << "covers the 160-pixel view";
    for (int32_t border : {409, 410, 411, 412}) EXPECT_GE(Get(border).m_width, 380) << "covers the GUI layer from -110";
    for (int32_t boundary : {594, 595}) EXPECT_GE(Get(boundary).m_width, 144) << "closes a whole side room";
}

} // namespace
