// The shared panel of the menus.
#include "MenuPanel.h"

namespace game::panel {

namespace {
constexpr int32_t kDitherSprite = 732;
constexpr double kBandHeight = 80;
// The last row index, included by the loop: eight rows, 0 to 7, on each side of the band.
constexpr double kDitherRows = 7;
} // namespace

void PlaySound(int32_t sound) { soundPlayOL(sound, 90, 0, 1, "UI"); }

// Call this first in a menu's Create event, since it resets the cursor. It does not set maxMenu,
// pauseText or pauseMenu, which the menu has to fill in itself.
void Create()
{
    self.powan = 0;
    self.powanx = 0;
    self.powanMax = 1;
    self.wholePowan = 4;
    self.wholePowan2 = 2;
    self.cursorAt = 0;
}

// Runs once a step. powan goes 0, 0.4, 0.8, 1.2 and rests there, a little past its maximum of 1.
// The other offsets move by 1 towards 0 and stay, as sign(0) is 0, so wholePowan settles after
// four steps and wholePowan2 after two.
void Slide()
{
    if (self.powan < self.powanMax) self.powan += 0.4;
    self.wholePowan -= sign(self.wholePowan);
    self.wholePowan2 -= sign(self.wholePowan2);
    self.powanx -= sign(self.powanx);
}

// May leave the cursor at -1 or one past maxMenu, so Wrap has to follow before the cursor is used.
// Left and right in the same step cancel out.
void MoveCursor(bool withSound)
{
    if (global.dRightPressed) {
        self.cursorAt += 1;
        self.powan = 0;
        self.powanx = 1;
        if (withSound) PlaySound(kMoveSound);
    }
    if (global.dLeftPressed) {
        self.cursorAt -= 1;
        self.powan = 0;
        self.powanx = 1;
        if (withSound) PlaySound(kMoveSound);
    }
}

void Wrap()
{
    // maxMenu is the last index, not the number of items: with 5, a cursor of 6 becomes 0 and one
    // of -1 becomes 5.
    if (self.cursorAt > self.maxMenu) self.cursorAt = 0;
    if (self.cursorAt < 0) self.cursorAt = self.maxMenu;
}

void CloseWhenUnpaused()
{
    // The menu stays only while the game is paused and pauseInput is clear; either one changing
    // closes it.
    if (!global.pauseInput && global.isPaused) return;
    instance_destroy();
    // Music that is paused stays so while pTimeStop is set.
    if (!global.pTimeStop && audio_is_paused(global.bgm)) audio_resume_sound(global.bgm);
}

// Has to come before DrawTitle and DrawItems, which read the vx and ditheryTop set here; the menus
// also read vy for the title's height.
void DrawBand(double ditherTop)
{
    self.vx = __view_get(0, 0);
    self.vy = __view_get(1, 0);
    self.ditheryTop = self.vy + ditherTop;
    self.ditheryBottom = self.ditheryTop + kBandHeight;
    for (self.i = 0; self.i <= kDitherRows; self.i += 1) {
        for (self.t = 0; self.t <= 160; self.t += 8) {
            // Row 0 lies at the band's edge and each further row 8 pixels outward, up to 56 for
            // row 7.
            draw_sprite(kDitherSprite, self.i, self.vx + self.t, self.ditheryTop - 8 * self.i);
            draw_sprite(kDitherSprite, self.i, self.vx + self.t, self.ditheryBottom + 8 * self.i);
        }
    }
    draw_set_colour(c_black);
    draw_rectangle(self.vx, self.ditheryTop, self.vx + 160, self.ditheryBottom, false);
}

void DrawTitle(const Value& y) { DrawTitle(y, self.pauseText); }

void DrawTitle(const Value& y, const Value& text)
{
    draw_set_halign(fa_center);
    draw_set_valign(fa_top);
    scrDrawBorderTextBlack(self.vx + 80, y, text);
}

// The selected item is a white text over a red one. floor(powan) stays 0 until powan reaches 1.2,
// so the white text rises by one pixel on the third step after a move.
void DrawItemText(const Value& text)
{
    if (self.selected) {
        draw_set_colour(c_red);
        draw_text(self.menuTextx + self.powan - 1, self.menuTexty + 1, text);
        draw_set_colour(c_white);
        draw_text(self.menuTextx + self.powan, self.menuTexty + 1 - floor(self.powan), text);
    } else {
        draw_set_colour(c_red);
        draw_text(self.menuTextx, self.menuTexty, text);
    }
}

void DrawItems(double itemTop, double itemLeft)
{
    draw_set_halign(fa_left);
    draw_set_colour(c_red);
    for (self.i = 0; self.i <= self.maxMenu; self.i += 1) {
        self.selected = self.cursorAt == self.i ? 1 : 0;
        self.powany = 0;
        // Items up to and including the selected one sit 2 pixels higher, which opens a gap below
        // it. At rest with itemTop 20 and the cursor on 1, item 1 is at 28 and item 2 at 40, 12
        // apart and not 10.
        if (self.cursorAt >= self.i) self.powany = -2;
        self.apartByx = 8;
        self.apartByy = 10;
        self.menuTexty = self.ditheryTop + itemTop + self.i * self.apartByy + self.powany + self.wholePowan2;
        self.menuTextx = self.vx + itemLeft + self.i * self.apartByx;
        // DrawItemText takes its position and selected from the fields set above, so they must be
        // complete before this call.
        DrawItemText(string_hash_to_newline(self.pauseMenu[self.i]));
    }
}

void Draw(double itemLeft)
{
    DrawBand(90);
    // 72 places the title above the band, whose top is at 90.
    DrawTitle(self.vy + 72 + self.wholePowan);
    DrawItems(20, itemLeft);
}

} // namespace game::panel
