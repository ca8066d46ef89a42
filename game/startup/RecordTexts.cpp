// Record texts: the furthest point reached, and run times between frames, the MM:SS:hh
// display and the leaderboards' scores. Working values stay on the caller, which reads
// timeString and timeDecimalSeconds from there.
#include "GameNames.h"

namespace game::record_texts {

constexpr double kFramesPerSecond = 60;
constexpr double kMillisecondsPerSecond = 1000;

Value ZeroFilled(const Value& number)
{
    if (number < 10) return "0" + string(number);
    return string(number);
}

// Splits time `t` (`perSecond` units a second) into the caller's minute, second and
// hundredth texts. The hundredths are truncated from the computed fraction.
void SplitTime(const Value& t, double perSecond)
{
    self.gameTimeInt = floor(t / perSecond);
    if (t < perSecond * 60) {
        self.gameTimeMin = "00";
        self.gameTimeSec = self.gameTimeInt;
        self.gameTimeDec = floor((t / perSecond - self.gameTimeInt) * 100);
    } else {
        self.gameTimeMin = floor(self.gameTimeInt / 60);
        self.gameTimeSec = floor(self.gameTimeInt - self.gameTimeMin * 60);
        self.gameTimeDec = floor((t / perSecond - self.gameTimeInt) * 100);
        self.gameTimeMin = ZeroFilled(self.gameTimeMin);
    }
    self.gameTimeSec = ZeroFilled(self.gameTimeSec);
    self.gameTimeDec = ZeroFilled(self.gameTimeDec);
}

Value SplitHundredths()
{
    return (real(self.gameTimeMin) * 60 + real(self.gameTimeSec)) * 100 + real(self.gameTimeDec);
}

Value JoinedTime() { return self.gameTimeMin + ":" + self.gameTimeSec + ":" + self.gameTimeDec; }

// A fastest-clear record (frames) as display text and as the caller's leaderboard score.
Value RecordTime(const Value& t, const char* noRecord)
{
    SplitTime(t, kFramesPerSecond);
    self.timeString = JoinedTime();
    // No record (0 or less) scores 0: the stored -1 would split into "0-1" seconds.
    if (t <= 0) {
        self.timeString = noRecord;
        self.timeDecimalSeconds = 0;
    } else {
        self.timeDecimalSeconds = SplitHundredths();
    }
    if (global.isAndroid) self.timeDecimalSeconds = self.timeDecimalSeconds * 10;
    return self.timeString;
}

struct FurthestPoint {
    double code;
    const char* text;
};
constexpr FurthestPoint kFurthestPoints[] = {
    {0, "0-0"},  {11, "1-1"}, {12, "1-2"}, {13, "1-3"}, {21, "2-1"}, {22, "2-2"}, {23, "2-3"},   {31, "3-1"},
    {32, "3-2"}, {33, "3-3"}, {41, "4-1"}, {42, "4-2"}, {43, "4-3"}, {51, "BOSS"}, {90, "CLEARED"}};

GAME_SCRIPT(stringAreaLevelRecord)
{
    self.rstr = "";
    self.rec = global.recordFurthestReached;
    if (self.rec >= 100) {
        self.rstr = "H ";
        self.rec = self.rec - 100;
    }
    for (const FurthestPoint& point : kFurthestPoints) {
        if (self.rec == point.code) {
            self.rstr = self.rstr + point.text;
            break;
        }
    }
    return self.rstr;
}

GAME_SCRIPT(stringGameTimeConvert) { return RecordTime(global.recordFastestGame, "NO RECORD"); }

GAME_SCRIPT(stringGameTimeConvertHard) { return RecordTime(global.recordFastestGameHard, " "); }

GAME_SCRIPT(steamConvertTimeSubmit)
{
    self.milliseconds = global.gameTime;
    SplitTime(self.milliseconds, kFramesPerSecond);
    self.timeDecimalSeconds = SplitHundredths();
    self.timeDecimalSeconds = self.timeDecimalSeconds * 10;
    return 0;
}

GAME_SCRIPT(steamConvertDownloadedTime)
{
    self.milliseconds = arg(0);
    SplitTime(self.milliseconds, kMillisecondsPerSecond);
    self.timeString = JoinedTime();
    return self.timeString;
}

} // namespace game::record_texts
