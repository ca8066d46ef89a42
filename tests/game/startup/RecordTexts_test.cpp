// The record texts and time formats, run on the controller of the stand-in: every
// furthest-point code and time conversion the game shows or posts.
#include "game/GameFixture.h"

namespace {

using namespace game;

class RecordTextsTest : public GameFixture {};

TEST_F(RecordTextsTest, FurthestPointTexts)
{
    const struct {
        double code;
        const char* text;
    } cases[] = {{0, "0-0"},        {23, "2-3"}, {51, "BOSS"}, {90, "CLEARED"}, {143, "H 4-3"},
                 {190, "H CLEARED"}, {100, "H 0-0"}, {14, ""},  {114, "H "}};
    for (const auto& c : cases) {
        global.recordFurthestReached = c.code;
        EXPECT_EQ(TextOf(stringAreaLevelRecord()), c.text) << c.code;
        EXPECT_EQ(TextOf(self.rstr), c.text) << c.code;
        EXPECT_EQ(RealOf(self.rec), c.code >= 100 ? c.code - 100 : c.code) << c.code;
    }
}

// A fastest time in frames as text, and the score left on the caller (hundredths, or
// milliseconds on Android). No record, stored as 0 or -1, scores 0.
TEST_F(RecordTextsTest, FastestTimesAndTheirScores)
{
    const struct {
        double frames;
        const char* normal;
        const char* hard;
        double score;
    } cases[] = {{1, "00:00:01", "00:00:01", 1},          {100, "00:01:66", "00:01:66", 166},
                 {3599, "00:59:98", "00:59:98", 5998},     {3600, "01:00:00", "01:00:00", 6000},
                 {3603, "01:00:04", "01:00:04", 6004},     {360000, "100:00:00", "100:00:00", 600000},
                 {0, "NO RECORD", " ", 0},                 {-1, "NO RECORD", " ", 0}};
    for (bool android : {false, true}) {
        global.isAndroid = android;
        for (const auto& c : cases) {
            global.recordFastestGame = c.frames;
            global.recordFastestGameHard = c.frames;
            EXPECT_EQ(TextOf(stringGameTimeConvert()), c.normal) << c.frames;
            EXPECT_EQ(TextOf(self.timeString), c.normal) << c.frames;
            EXPECT_EQ(RealOf(self.timeDecimalSeconds), android ? c.score * 10 : c.score) << c.frames;
            EXPECT_EQ(TextOf(stringGameTimeConvertHard()), c.hard) << c.frames;
            EXPECT_EQ(RealOf(self.timeDecimalSeconds), android ? c.score * 10 : c.score) << c.frames;
        }
    }
}

TEST_F(RecordTextsTest, RunTimeScoreIsMillisecondsOnEveryPlatform)
{
    for (bool android : {false, true}) {
        global.isAndroid = android;
        global.gameTime = 7230;
        EXPECT_EQ(RealOf(steamConvertTimeSubmit()), 0);
        EXPECT_EQ(RealOf(self.milliseconds), 7230);
        EXPECT_EQ(RealOf(self.timeDecimalSeconds), 120500);
        EXPECT_EQ(TextOf(self.gameTimeMin) + ":" + TextOf(self.gameTimeSec) + ":" + TextOf(self.gameTimeDec), "02:00:50");
    }
}

TEST_F(RecordTextsTest, DownloadedScoresAsText)
{
    const struct {
        double milliseconds;
        const char* text;
    } cases[] = {{0, "00:00:00"},     {5000, "00:05:00"},     {59999, "00:59:99"},
                 {60000, "01:00:00"}, {61230, "01:01:22"},    {123450, "02:03:45"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TextOf(steamConvertDownloadedTime(c.milliseconds)), c.text) << c.milliseconds;
        EXPECT_EQ(TextOf(self.timeString), c.text) << c.milliseconds;
        EXPECT_EQ(RealOf(self.milliseconds), c.milliseconds);
    }
    // A submitted run time decodes to the same minutes and seconds; its hundredths are
    // truncated again from a computed fraction and come out one lower here.
    global.gameTime = 3603;
    steamConvertTimeSubmit();
    EXPECT_EQ(RealOf(self.timeDecimalSeconds), 60040);
    EXPECT_EQ(TextOf(steamConvertDownloadedTime(self.timeDecimalSeconds)), "01:00:03");
}

} // namespace
