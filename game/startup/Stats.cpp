// The end of a run folded into the lifetime records: saveStats writes them to save.ini and,
// where the platform has an achievement service, posts the four leaderboard scores.
// Working values (reached, the board names, timeDecimalSeconds) stay on the caller.
#include "GameNames.h"

namespace game::stats_file {

constexpr double kOsIos = 3;
constexpr double kOsAndroid = 4;
constexpr double kClearedCode = 90;
constexpr double kHardCodeOffset = 100;

struct Boards {
    const char* gem;
    const char* combo;
    const char* time;
    const char* timeHard;
};
constexpr Boards kBoardNames = {"gemsSingleRun", "longestCombo", "fastestClearTime", "fastestClearTimeHard"};
// The Android store service assigns the four boards identifiers of its own; these stand
// in for them until a store release sets them.
constexpr Boards kAndroidBoardIds = {"ANDROID_BOARD_GEMS", "ANDROID_BOARD_COMBO", "ANDROID_BOARD_TIME",
                                     "ANDROID_BOARD_TIMEH"};

void NameBoards()
{
    // Other systems have no boards of their own; they use the readable names.
    const Boards& boards = os_type == kOsAndroid ? kAndroidBoardIds : kBoardNames;
    self.lbidGem = boards.gem;
    self.lbidCombo = boards.combo;
    self.lbidTime = boards.time;
    self.lbidTimeHard = boards.timeHard;
}

// A time of 0 would top a fastest-time board: only a real record is posted.
void PostTime(const Value& board)
{
    if (self.timeDecimalSeconds > 0) achievement_post_score(board, self.timeDecimalSeconds);
}

void PostScores()
{
    NameBoards();
    achievement_post_score(self.lbidGem, global.recordMaxGemsSingleRun);
    achievement_post_score(self.lbidCombo, global.recordMaxCombo);
    if (global.recordFastestGame >= 0) {
        stringGameTimeConvert();
        PostTime(self.lbidTime);
    }
    if (global.recordFastestGameHard >= 0) {
        stringGameTimeConvertHard();
        PostTime(self.lbidTimeHard);
    }
}

// A cleared game: the fastest time of the mode played, and hard mode unlocked in the file.
void SaveClear()
{
    const bool hard = global.hardMode ? true : false;
    kit::Ref record = hard ? global.recordFastestGameHard : global.recordFastestGame;
    const char* key = hard ? "recordFastestGameHard" : "recordFastestGame";
    if (!(record > 1) || record > global.gameTime) {
        record = global.gameTime;
        ini_open("save.ini");
        ini_write_real("stats", key, record);
        ini_close();
    }
    ini_open("save.ini");
    ini_write_real("stats", "hardUnlocked", 1);
    ini_close();
}

GAME_SCRIPT(checkAreaLevel)
{
    self.reached = global.area * 10;
    self.reached += global.level;
    if (global.bossDead == 2) self.reached = kClearedCode;
    if (global.hardMode) self.reached += kHardCodeOffset;
    if (self.reached > global.recordFurthestReached) global.recordFurthestReached = self.reached;
    return 0;
}

GAME_SCRIPT(saveStats)
{
    if (global.gameGem > global.recordMaxGemsSingleRun) global.recordMaxGemsSingleRun = global.gameGem;
    // Several end paths of one run call this (the boss's last alarm, then the end menu):
    // the run's gems are folded into the total once.
    global.totalGems += global.gameGem - global.gameGemSaved;
    global.gameGemSaved = global.gameGem;
    checkAreaLevel();

    ini_open("save.ini");
    ini_write_real("stats", "gems", global.totalGems);
    ini_write_real("stats", "recordRunGem", global.recordMaxGemsSingleRun);
    ini_write_real("stats", "recordFurthestReached", global.recordFurthestReached);
    if (global.bossDead == 2) SaveClear();
    ini_close();

    if (achievement_available()) PostScores();
    return 0;
}

} // namespace game::stats_file
