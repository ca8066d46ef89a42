// RecordMenu, the pause menu's records page: the furthest point reached, the most gems in a
// run, the longest combo and the fastest clear times, over an entry list that holds back.
#include "game/menus/MenuPanel.h"

namespace game::record_menu {

// Shows the records page and runs its small menu. Create turns the records into strings once and
// fills the entry list; Step then moves the cursor and hands a confirm press to Confirm, which
// compares the cursor with the stored entry numbers, while Draw paints the band, the records and
// the list. An entry number of -1 marks an action that is not in the list. Going back creates the
// pause menu before this instance is destroyed.
constexpr int32_t kLeaderboardOpenSound = 321;
constexpr int32_t kOsIos = 3;
constexpr int32_t kOsAndroid = 4;

// The Android store's own board ids; the same stand-ins as the end-of-run posting uses.
constexpr const char* kAndroidBoardGem = "ANDROID_BOARD_GEMS";
constexpr const char* kAndroidBoardCombo = "ANDROID_BOARD_COMBO";
constexpr const char* kAndroidBoardTime = "ANDROID_BOARD_TIME";
constexpr const char* kAndroidBoardTimeHard = "ANDROID_BOARD_TIMEH";

// Sets the cursor of the new pause menu to entry 4. The records page itself lives on here, so each
// caller destroys it afterwards.
void BackToPauseMenu()
{
    const Value menu = instance_create(0, 0, objPauseMenu);
    of.cursorAt(menu) = 4;
}

void PostToPlatformBoards()
{
    if (!achievement_available()) achievement_login();
    // Asked a second time because the login may have failed or may still be running; without the
    // service nothing is posted and no sound plays.
    if (!achievement_available()) return;
    panel::PlaySound(kLeaderboardOpenSound);
    if (os_type == kOsIos) {
        self.lbidGem = "gemsSingleRun";
        self.lbidCombo = "longestCombo";
        self.lbidTime = "fastestClearTime";
        self.lbidTimeHard = "fastestClearTimeHard";
    } else if (os_type == kOsAndroid) {
        self.lbidGem = kAndroidBoardGem;
        self.lbidCombo = kAndroidBoardCombo;
        self.lbidTime = kAndroidBoardTime;
        self.lbidTimeHard = kAndroidBoardTimeHard;
    }
    achievement_post_score(self.lbidGem, global.recordMaxGemsSingleRun);
    achievement_post_score(self.lbidCombo, global.recordMaxCombo);
    // A record below zero is not posted. The string that the conversion returns is dropped here:
    // the call is made for timeDecimalSeconds, which the normal and the hard time share, so each
    // conversion has to stand directly before its own post.
    if (global.recordFastestGame >= 0) {
        stringGameTimeConvert();
        achievement_post_score(self.lbidTime, self.timeDecimalSeconds);
    }
    if (global.recordFastestGameHard >= 0) {
        stringGameTimeConvertHard();
        achievement_post_score(self.lbidTimeHard, self.timeDecimalSeconds);
    }
    achievement_show_leaderboards();
}

void Confirm()
{
    if (self.leaderboardItem == self.cursorAt) {
        // Off PC this page stays open beneath the platform's leaderboards; on PC another menu
        // instance takes its place.
        if (!global.isPC) PostToPlatformBoards();
        if (global.isPC) {
            instance_create(0, 0, SteamLeaderboardMenu);
            instance_destroy();
            panel::PlaySound(panel::kBackSound);
        }
    } else if (self.trophyItem == self.cursorAt) {
        instance_create(0, 0, TrophyMenu);
        instance_destroy();
        panel::PlaySound(panel::kBackSound);
    } else if (self.backItem == self.cursorAt) {
        BackToPauseMenu();
        instance_destroy();
        panel::PlaySound(panel::kBackSound);
    }
}

void DrawRecords()
{
    draw_set_valign(fa_top);
    draw_set_halign(fa_center);
    scrDrawBorderTextBlack(self.vx + 80, self.vy + 48 + self.wholePowan, self.txtStats);

    draw_set_halign(fa_left);
    self.statsTextxLeft = self.vx + 12;
    self.statsTextyTop = self.vy + 64 + self.wholePowan + 8;
    scrDrawBorderTextBlack(self.statsTextxLeft, self.statsTextyTop, self.txtFurthest);
    scrDrawBorderTextBlack(self.statsTextxLeft, self.statsTextyTop + 32, self.txtGems);
    scrDrawBorderTextBlack(self.statsTextxLeft, self.statsTextyTop + 64, self.txtCombo);
    scrDrawBorderTextBlack(self.statsTextxLeft, self.statsTextyTop + 96, self.txtTime);

    draw_set_halign(fa_right);
    // The same field now holds the right edge, 12 pixels in from the panel's side, and the values
    // start 10 pixels below their labels.
    self.statsTextxLeft = self.vx + 160 - 12;
    self.statsTextyTop = self.vy + 64 + self.wholePowan + 8 + 10;
    scrDrawBorderTextBlack(self.statsTextxLeft, self.statsTextyTop, self.reachedString);
    scrDrawBorderTextBlack(self.statsTextxLeft, self.statsTextyTop + 32, global.recordMaxGemsSingleRun);
    scrDrawBorderTextBlack(self.statsTextxLeft, self.statsTextyTop + 64, global.recordMaxCombo);
    // The two times share one label. With wholePowan at 0 the label stands at vy + 72 + 96 = vy +
    // 168, the hard time at vy + 82 + 86 = vy + 168 on the same line, and the normal time 10 lower
    // at vy + 178.
    scrDrawBorderTextBlack(self.statsTextxLeft, self.statsTextyTop + 86, self.fastestTimeStringHard);
    scrDrawBorderTextBlack(self.statsTextxLeft, self.statsTextyTop + 96, self.fastestTimeString);
}

GAME_EVENT_INHERITED(RecordMenu, PreCreate, 0)

GAME_EVENT(RecordMenu, Create, 0)
{
    self.cursorAt = 0;
    self.reachedString = stringAreaLevelRecord();
    self.fastestTimeString = stringGameTimeConvert();
    self.fastestTimeStringHard = stringGameTimeConvertHard();
    self.powan = 0;
    self.powanMax = 1;
    self.wholePowan = 4;
    self.wholePowan2 = 2;
    self.txtStats = langString("menuStats");
    self.txtFurthest = langString("statFurthest");
    self.txtGems = langString("statGems");
    self.txtCombo = langString("statCombo");
    self.txtTime = langString("statFastestTime");
    // Only back is listed; the leaderboard and trophy actions wait for a list that holds them.
    double position = 0;
    self.leaderboardItem = -1;
    self.trophyItem = -1;
    self.backItem = -1;
    self.pauseMenu[position] = langString("menuBack");
    self.backItem = position;
    // The last index, not the number of entries: a single entry gives 0.
    self.maxMenu = position;
}

GAME_EVENT(RecordMenu, Step, 1)
{
    // Not clamped, so from 0 it runs 0.4, 0.8, 1.2 and stops above powanMax.
    if (self.powan < self.powanMax) self.powan += 0.4;
    // sign() yields -1, 0 or 1, so an offset closes in by one pixel a step and then rests at 0;
    // the 4 set in Create takes four steps.
    self.wholePowan -= sign(self.wholePowan);
    self.wholePowan2 -= sign(self.wholePowan2);
    if (global.dRightPressed) {
        self.cursorAt += 1;
        self.powan = 0;
        panel::PlaySound(panel::kMoveSound);
    }
    if (global.dLeftPressed) {
        self.cursorAt -= 1;
        self.powan = 0;
        panel::PlaySound(panel::kMoveSound);
    }
    panel::Wrap();
    if (global.dUp) {
        Confirm();
        // Code after instance_destroy still runs in this event. Without the reset, a cancel
        // pressed in the same step as a confirm on the back entry would create a second pause menu
        // below.
        global.padCancel = 0;
    }
    if (global.padCancel) {
        BackToPauseMenu();
        instance_destroy();
    }
    panel::CloseWhenUnpaused();
}

GAME_EVENT(RecordMenu, Draw, 0)
{
    panel::DrawBand(90);
    DrawRecords();
    // The list stands under the panel: 192 + 8 below the view's top is 110 below the band's.
    panel::DrawItems(110, 16);
}

} // namespace game::record_menu
