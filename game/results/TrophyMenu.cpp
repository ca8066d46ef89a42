// TrophyMenu, the records page that shows one trophy at a time with its icon, name and
// description, paged with left and right, and how many of the 23 are unlocked.
#include "game/menus/MenuPanel.h"

namespace game::trophy_menu {

// Create reads the unlocked mask once and turns it into per-trophy flags, texts and a count
// string, so a trophy earned later shows only when the menu is made again. Step moves
// displayedTrophy round the 23 entries or leaves the menu, and Draw paints the band, the arrows
// and the frame before DrawTrophy fills in the current entry.
constexpr int32_t kTrophies = 23;
constexpr int32_t kDitherSprite = 732;
constexpr int32_t kArrowSprite = 44;
constexpr int32_t kFrameSprite = 697;
constexpr int32_t kIconSprite = 696;
constexpr int32_t kLockSprite = 43;

void DrawText(const Value& x, const Value& y, const Value& text) { draw_text(x, y, string_hash_to_newline(text)); }

// The name is anchored by its bottom edge and the description by its top, so extra lines grow away
// from the icon. An unlocked trophy gets white text over a red copy one pixel left and down; a
// locked one gets only red text and the lock. Both paths end with top alignment, which the back
// text in Draw relies on.
void DrawTrophy(const Value& cx, const Value& cy)
{
    constexpr double d = 24;
    const Value k = self.displayedTrophy;
    const Value name = self.trophyNameText[k], desc = self.trophyDescText[k];
    if (self.trophyUnlocked[k] == 1) {
        draw_set_colour(c_red);
        draw_set_valign(fa_bottom);
        DrawText(cx - 1, cy - d + self.wholePowan + 1, name);
        draw_set_valign(fa_top);
        DrawText(cx - 1, cy + d + self.wholePowan + 3, desc);
        draw_set_colour(c_white);
        draw_set_valign(fa_bottom);
        DrawText(cx, cy - d + self.wholePowan, name);
        draw_set_valign(fa_top);
        DrawText(cx, cy + d + self.wholePowan + 2, desc);
        draw_sprite(kIconSprite, k, cx, cy + self.wholePowan);
    } else {
        draw_set_colour(c_red);
        draw_set_valign(fa_bottom);
        DrawText(cx, cy - d + self.wholePowan, name);
        draw_set_valign(fa_top);
        DrawText(cx, cy + d + self.wholePowan + 2, desc);
        draw_set_colour(c_white);
        draw_sprite(kLockSprite, 0, cx, cy - 2 + self.wholePowan);
    }
}

GAME_EVENT_INHERITED(TrophyMenu, PreCreate, 0)

GAME_EVENT(TrophyMenu, Create, 0)
{
    self.menuTitleText = langString("menuTrophies");
    self.powan = 0;
    self.powanMax = 1;
    self.wholePowan = 4;
    self.displayedTrophy = 0;
    self.trophyCount = 0;
    bool allUnlocked = true;
    const Value mask = int64(global.g_trophyUnlocked);
    for (int32_t k = 0; k < kTrophies; k++) {
        self.trophyNameText[k] = langString(Value("trophyName") + string(k));
        self.trophyDescText[k] = langString(Value("trophyDesc") + string(k));
        // Bit k stands for trophy k. A mask of 5 has bits 0 and 2 set, so the count is 2 and the
        // string reads "(2/23)".
        if ((mask & int64(double(int64_t(1) << k))) != 0) {
            self.trophyCount += 1;
            self.trophyUnlocked[k] = 1;
        } else {
            self.trophyUnlocked[k] = 0;
            allUnlocked = false;
        }
    }
    // The first trophy stands for all of them: shown only when every bit, its own too, is set.
    self.trophyUnlocked[0] = allUnlocked ? 1 : 0;
    self.trophyCountString = Value("(") + string(self.trophyCount) + "/" + string(kTrophies) + ")";
    self.backText = langString("menuBack");
}

GAME_EVENT(TrophyMenu, Step, 1)
{
    if (self.powan < self.powanMax) self.powan += 0.4;
    self.wholePowan -= sign(self.wholePowan);
    // The chain takes one action per step: closing comes before paging, and left wins when both
    // directions are pressed.
    if (global.pauseInput || !global.isPaused) {
        instance_destroy();
        if (!global.pTimeStop && audio_is_paused(global.bgm)) audio_resume_sound(global.bgm);
    } else if (global.dLeftPressed) {
        self.displayedTrophy -= 1;
        if (self.displayedTrophy < 0) self.displayedTrophy = kTrophies - 1;
        panel::PlaySound(panel::kMoveSound);
    } else if (global.dRightPressed) {
        self.displayedTrophy += 1;
        if (self.displayedTrophy >= kTrophies) self.displayedTrophy = 0;
        panel::PlaySound(panel::kMoveSound);
    } else if (global.dUp || global.padCancel) {
        const Value menu = instance_create(0, 0, RecordMenu);
        of.cursorAt(menu) = 0;
        instance_destroy();
        panel::PlaySound(panel::kBackSound);
        global.padCancel = 0;
    }
}

GAME_EVENT(TrophyMenu, Draw, 0)
{
    const Value vx = __view_get(0, 0), vy = __view_get(1, 0);
    const Value top = vy + 90, bottom = vy + 170;
    // Eight dither frames step outward by 8 pixels, from the band's edges to 56 pixels beyond
    // them. The title and count lie over the upper part, so they are drawn later.
    for (int32_t i = 0; i <= 7; i++) {
        for (int32_t t = 0; t <= 160; t += 8) {
            draw_sprite(kDitherSprite, i, vx + t, top - 8 * i);
            draw_sprite(kDitherSprite, i, vx + t, bottom + 8 * i);
        }
    }
    draw_set_colour(c_black);
    draw_rectangle(vx, top, vx + 160, bottom, false);
    draw_set_valign(fa_top);
    draw_set_halign(fa_center);
    scrDrawBorderTextBlack(vx + 80, vy + 48 + self.wholePowan, self.menuTitleText);
    scrDrawBorderTextBlack(vx + 80, vy + 60 + self.wholePowan, self.trophyCountString);

    const Value cx = vx + 80, cy = vy + 144;
    draw_sprite_ext(kArrowSprite, 0, cx - 28, cy + self.wholePowan, 1, 1, 180, c_white, 1);
    draw_sprite_ext(kArrowSprite, 0, cx + 28, cy + self.wholePowan, 1, 1, 0, c_white, 1);
    draw_sprite(kFrameSprite, 0, cx, cy + self.wholePowan);
    DrawTrophy(cx, cy);

    const Value bx = vx + 80, by = top + 20 + 96 - 2 + self.wholePowan + 16;
    draw_set_colour(c_red);
    DrawText(bx + self.powan - 1, by + 1, self.backText);
    draw_set_colour(c_white);
    // powan goes 0.4, 0.8, 1.2 and stops there, so the floor turns from 0 to 1 on the third step
    // and lifts the white text one pixel off its red shadow.
    DrawText(bx + self.powan, by + 1 - floor(self.powan), self.backText);
    draw_set_valign(fa_top);
}

} // namespace game::trophy_menu
