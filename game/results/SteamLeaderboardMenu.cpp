// SteamLeaderboardMenu, the records page of the four Steam leaderboards: each board's
// global top eight and the eight entries around the player, paged with left and right,
// each view downloaded when it is shown and filled in when its result arrives.
#include "game/menus/MenuPanel.h"

namespace game::steam_leaderboard_menu {

// Everything follows from one view number, showingBoard, which runs from 0 to 7. Step changes it,
// empties the row arrays and sends a request whose id stays in score_get. The async event copies
// the matching result into those arrays, and Draw reads them. While the rank in row 0 is still
// "-", Draw puts dots in place of the rows.
constexpr int32_t kArrowSprite = 44;
constexpr int32_t kRows = 11;
constexpr int32_t kShownRows = 8;
constexpr int32_t kFirstTimeView = 4;
// Views 6 and 7 are the hard time board. Its title uses the same txtTime as views 4 and 5, so the
// red tells them apart.
constexpr int32_t kFirstRedView = 6;

// The boards, two views each: the global top eight, then the entries around the player.
constexpr const char* kBoards[] = {"HIGHEST GEM COUNT IN A RUN", "LONGEST COMBO", "FASTEST TIME",
                                   "FASTEST TIME HARD"};

// The "-" in steam_rank[0] is also the mark that Draw tests for a missing result, so both must
// change together.
void ClearRows()
{
    for (self.i = 0; self.i < kRows; self.i += 1) {
        self.steam_name[self.i] = "-";
        self.steam_score[self.i] = 0;
        self.steam_rank[self.i] = "-";
    }
}

// Asks for the view on show; only the newest request's result is taken.
void RequestView()
{
    // As an integer, view 5 gives board 5 / 2 = 2, "FASTEST TIME", and remainder 1, the entries
    // around the player. A view of 8 would index past kBoards.
    const int32_t view = int32_t(Value(self.showingBoard).Real());
    const char* board = kBoards[view / 2];
    if (view % 2 == 0) self.score_get = steam_download_scores(board, 1, 8);
    else self.score_get = steam_download_scores_around_user(board, -5, 2);
}

void BackToRecords()
{
    const Value menu = instance_create(0, 0, RecordMenu);
    of.cursorAt(menu) = 0;
    instance_destroy();
    panel::PlaySound(panel::kBackSound);
}

Value Title()
{
    const int32_t view = int32_t(Value(self.showingBoard).Real());
    const Value titles[] = {self.txtGems, self.txtCombo, self.txtTime, self.txtTime};
    const Value title = titles[view / 2];
    if (view % 2 == 0) return title;
    return title + "#" + self.steamName;
}

void DrawRows()
{
    for (self.i = 0; self.i < kShownRows; self.i += 1) {
        const Value y = self.lbShowy + 18 * self.i;
        draw_set_halign(fa_left);
        self.slRank = self.steam_rank[self.i];
        scrDrawBorderTextBlack(self.vx + 8, y, self.slRank);
        draw_set_halign(fa_right);
        self.slName = self.steam_name[self.i];
        if (self.slName == self.steamName) scrDrawBorderTextRed(self.vx + 160 - 8, y, self.slName);
        else scrDrawBorderTextBlack(self.vx + 160 - 8, y, self.slName);
        self.slScore = self.steam_score[self.i];
        // Only the copy in slScore is converted; steam_score must stay raw because this runs again
        // on the next draw.
        if (self.showingBoard >= kFirstTimeView) self.slScore = steamConvertDownloadedTime(self.slScore);
        scrDrawBorderTextBlack(self.vx + 160 - 8, y + 9, self.slScore);
    }
}

GAME_EVENT_INHERITED(SteamLeaderboardMenu, PreCreate, 0)

GAME_EVENT(SteamLeaderboardMenu, Create, 0)
{
    self.cursorAt = 0;
    self.score_get = "";
    self.score_get = steam_download_scores(kBoards[0], 1, 8);
    ClearRows();
    self.steamName = steam_get_persona_name();
    self.showingBoard = 0;
    self.boardNum = 7;
    self.boardUpdate = 0;
    self.powan = 0;
    self.powanMax = 1;
    self.wholePowan = 4;
    self.wholePowan2 = 2;
    self.txtGems = langString("statGems");
    self.txtCombo = langString("statCombo");
    self.txtTime = langString("statFastestTime");
    self.pauseMenu[0] = langString("menuBack");
    self.maxMenu = 0;
}

GAME_EVENT(SteamLeaderboardMenu, Step, 1)
{
    if (self.powan < self.powanMax) self.powan += 0.4;
    self.wholePowan -= sign(self.wholePowan);
    self.wholePowan2 -= sign(self.wholePowan2);
    if (global.dRightPressed) {
        self.showingBoard += 1;
        self.boardUpdate = 1;
        self.powan = 0;
        panel::PlaySound(panel::kMoveSound);
    }
    if (global.dLeftPressed) {
        self.showingBoard -= 1;
        self.boardUpdate = 1;
        self.powan = 0;
        panel::PlaySound(panel::kMoveSound);
    }
    // The wrap comes before the request: right from 7 makes 8, which becomes 0, and left from 0
    // makes -1, which becomes 7.
    if (self.showingBoard > self.boardNum) self.showingBoard = 0;
    if (self.showingBoard < 0) self.showingBoard = self.boardNum;
    if (self.boardUpdate) {
        // Emptying first takes the previous view's rows off the screen and brings the dots back
        // until the new result lands.
        ClearRows();
        RequestView();
        self.boardUpdate = 0;
    }
    if (global.dUp) {
        BackToRecords();
        // Without this, a cancel in the same step would pass the next test too and create a second
        // RecordMenu.
        global.padCancel = 0;
    }
    if (global.padCancel) BackToRecords();
    panel::CloseWhenUnpaused();
}

GAME_EVENT(SteamLeaderboardMenu, Other, 69)
{
    // Fast paging can leave several downloads under way. Each request overwrites score_get, so a
    // late result for a view already left is dropped here.
    if (ds_map_find_value(async_load, "id") != self.score_get) return;
    const Value decoded = json_decode(ds_map_find_value(async_load, "entries"));
    // A failed download carries a number, which decodes under "default".
    if (ds_map_exists(decoded, "default")) {
        ds_map_destroy(decoded);
        return;
    }
    const Value list = ds_map_find_value(decoded, "entries");
    const Value count = ds_list_size(list);
    // Rows past the last entry keep what ClearRows gave them: with three entries, rows 3 to 7
    // still show "-" and a zero score.
    for (Value k = 0; k < count; k += 1) {
        const Value entry = ds_list_find_value(list, k);
        self.steam_name[k] = ds_map_find_value(entry, "name");
        self.steam_score[k] = ds_map_find_value(entry, "score");
        self.steam_rank[k] = ds_map_find_value(entry, "rank");
        // Freed from the inside out, since the entries are reached through the list and the list
        // through the decoded map.
        ds_map_destroy(entry);
    }
    ds_list_destroy(list);
    ds_map_destroy(decoded);
}

GAME_EVENT(SteamLeaderboardMenu, Draw, 0)
{
    panel::DrawBand(90);
    draw_set_valign(fa_top);
    draw_set_halign(fa_center);
    self.boardTitle = Title();
    draw_sprite_ext(kArrowSprite, 0, self.vx + 150, self.vy + 56, 1, 1, 0, c_white, 1);
    draw_sprite_ext(kArrowSprite, 0, self.vx + 10, self.vy + 56, -1, 1, 0, c_white, 1);
    if (self.showingBoard < kFirstRedView)
        scrDrawBorderTextBlack(self.vx + 80, self.vy + 48, self.boardTitle);
    else scrDrawBorderTextRed(self.vx + 80, self.vy + 48, self.boardTitle);
    self.lbShowy = self.vy + 80 + 8;
    if (string(self.steam_rank[0]) != "-") {
        DrawRows();
    } else {
        draw_set_halign(fa_center);
        scrDrawBorderTextBlack(self.vx + 80, self.lbShowy + 16, "...");
    }
    // The list stands under the panel: 192 + 48 below the view's top is 150 below the band's.
    panel::DrawItems(150, 32);
}

} // namespace game::steam_leaderboard_menu
