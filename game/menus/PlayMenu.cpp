// PlayMenu, the play menu before every run: the row of play styles over the falling well,
// the hard-mode switch left of the first style, and the start of the run once a style is
// confirmed: the chosen character falls away under the closing dither, then level 1.
#include "GameNames.h"

namespace game::play_menu {

// The menu runs in two phases, split by the selected flag. Before it is set, Step turns left,
// right and confirm into changes of cursorAt, and Draw lets smoothx glide after the cursor, which
// moves the row and the hard-mode switch together. Once ConfirmStyle has set it, Step ignores
// input and Draw alone carries the menu on: it drops the runner, moves the closing dither and
// starts the level. Draw also works out the view position that CentreX and CentreY read, so Step
// uses the values of the frame before.
constexpr int32_t kLockedSprite = 43;
constexpr int32_t kArrowSprite = 44;
constexpr int32_t kConfirmFx = 118;
constexpr int32_t kClosingDither = 128;
constexpr int32_t kOpeningDither = 129;
constexpr int32_t kHardSwitch = 408;

constexpr int32_t kMoveSound = 331;
constexpr int32_t kEndSound = 333;
constexpr int32_t kHardOnSound = 320;
constexpr int32_t kConfirmSound = 332;

void PlaySound(int32_t sound) { soundPlayOL(sound, 90, 0, 1, "UI"); }

Value CentreX() { return self.vx + 80; }
Value CentreY() { return self.screenCenter_y; }

void PressRight()
{
    if (self.cursorAt < self.styleMax) {
        self.cursorAt += 1;
        PlaySound(kMoveSound);
    } else {
        // Nudges the row 4 pixels past the last style; DrawScene then eases it back, from 196 to
        // 195.2 and on toward 192.
        self.smoothx += 4;
        PlaySound(kEndSound);
    }
    styleUpdate(self.cursorAt);
}

// Left past the first style switches hard mode, once it is unlocked.
void PressLeft()
{
    if (self.cursorAt > 0) {
        self.cursorAt -= 1;
        PlaySound(kMoveSound);
    } else {
        self.smoothx -= 4;
        if (global.hardUnlocked) global.hardMode = global.hardMode * -1;
        if (global.hardMode) {
            self.time = 0;
            PlaySound(kHardOnSound);
            // The same x as the switch has in DrawScene, so the smoke meets it even while the row
            // is still gliding.
            scrSmokefxAngle(CentreX() - self.hardApart - self.smoothx, CentreY() - 14, 6, 2, 180, 90);
        } else {
            if (audio_is_playing(kHardOnSound)) audio_stop_sound(kHardOnSound);
            PlaySound(kEndSound);
        }
    }
    styleUpdate(self.cursorAt);
}

void ConfirmStyle()
{
    // styleUnlock is the highest open style: with 2, styles 0 to 2 pass and a confirm on 3 does
    // nothing.
    if (!(self.cursorAt <= global.styleUnlock)) return;
    global.playStyle = self.cursorAt;
    emitMovingFx(CentreX(), CentreY() - 14, kConfirmFx, 0.7, 0, 0);
    self.selected = 1;
    ini_open("save.ini");
    ini_write_real("stats", "style", global.playStyle);
    ini_close();
    ini_open("save.ini");
    // PressLeft flips the hard mode without saving it, so the choice reaches the file here.
    ini_write_real("option", "hardMode", global.hardMode);
    ini_close();
    PlaySound(kConfirmSound);
}

// A red copy one pixel below, the white text on top.
void DrawShadowedText(const Value& tx, const Value& ty, const Value& text)
{
    draw_set_colour(c_red);
    draw_text(tx, ty + 1, string_hash_to_newline(text));
    draw_set_colour(c_white);
    draw_text(tx, ty, string_hash_to_newline(text));
}

void DrawStyleRow()
{
    const Value cx = CentreX(), cy = CentreY();
    for (self.i = 0; self.i <= self.styleMax; self.i += 1) {
        self.drawx = cx + self.i * self.xapart - self.smoothx;
        const Value d = self.drawx - cx;
        // Styles away from the centre sit higher: 48 pixels to the side gives 2304 / 200, about
        // 11.5 pixels up.
        self.drawy = cy - 14 - power(d, 2) / 200;
        if (global.styleUnlock < self.i) self.prevSprite = kLockedSprite;
        else self.prevSprite = self.styleRun[self.i];
        const Value frame = self.i == self.cursorAt ? floor(self.runFrame) : Value(0);
        draw_sprite(self.prevSprite, frame, self.drawx, self.drawy);
    }
}

// The well's walls at room coordinates, falling past 6 pixels a frame.
void DrawWalls()
{
    const Value tile = global.levelTile[1];
    for (self.i = 0; self.i <= self.bordery; self.i += 1) {
        draw_sprite(tile, 13, 0, self.tiley + 16 * self.i);
        draw_sprite(tile, 7, 160, self.tiley + 16 * self.i);
    }
    for (self.i = self.bordery; self.i <= self.tileMaxy; self.i += 1) {
        draw_sprite(tile, 13, 16, self.tiley + 16 * self.i);
        draw_sprite(tile, 7, 144, self.tiley + 16 * self.i);
    }
    self.tiley -= 6;
    // Goes back by one tile height, so the pattern joins without a jump: 0, -6, -12, then -18
    // becomes -2.
    if (self.tiley <= -16) self.tiley += 16;
}

void DrawScene()
{
    const Value cx = CentreX(), cy = CentreY();
    draw_set_halign(fa_center);
    if (global.hardMode) drawWhompText(cx, self.titley + 1 - 14, self.hardModeText, 4, 0.06);
    DrawShadowedText(cx, self.titley, self.styleSelectText);

    self.xapart = 48;
    self.cursorx = self.cursorAt * self.xapart;
    if (self.smoothx != self.cursorx) {
        // A fifth of the remaining way each frame: from 0 toward 48 it reaches 9.6, then 17.28.
        // This alone would only creep up on the goal, so the next line snaps the last pixel.
        self.smoothx += (self.cursorx - self.smoothx) / 5;
        if (abs(self.cursorx - self.smoothx) < 1) self.smoothx = self.cursorx;
    }
    DrawStyleRow();
    DrawWalls();

    if (global.hardUnlocked) {
        self.drawx = cx - self.hardApart - self.smoothx;
        self.drawy = cy - 14;
        self.imgindex = global.hardMode ? 1 : 0;
        draw_sprite(kHardSwitch, self.imgindex, self.drawx, self.drawy);
    }
    // An arrow appears only on a side that still has a style to move to.
    if (self.cursorAt < self.styleMax) draw_sprite_ext(kArrowSprite, 0, cx + 16, cy - 10, 1, 1, 0, c_white, 1);
    if (self.cursorAt > 0) draw_sprite_ext(kArrowSprite, 0, cx - 16, cy - 10, -1, 1, 0, c_white, 1);

    self.texty = cy + 10;
    if (global.styleUnlock < self.cursorAt) {
        DrawShadowedText(cx, self.texty, self.lockedText);
    } else {
        DrawShadowedText(cx, self.texty, self.styleName[self.cursorAt]);
        draw_set_halign(fa_center);
        draw_set_valign(fa_top);
        scrDrawBorderTextBlack(cx, self.texty + 22, self.styleDesc[self.cursorAt]);
    }
}

GAME_EVENT_INHERITED(PlayMenu, PreCreate, 0)

GAME_EVENT(PlayMenu, Create, 0)
{
    self.cursorAt = global.playStyle;
    self.dithy = 80;
    // The row starts at the first style and glides from there to the one under the cursor.
    self.smoothx = 0;
    self.screenCenter_y = 0;
    whompCreate();
    self.loadingGroup = loadForArea(1);
    self.xapart = 48;
    self.plSpDescend = 0;
    self.ysp = 0;
    self.vdithy = -320;
    self.hardApart = 42;
    self.selected = 0;
    // The picture starts 128 pixels too high, and Draw brings it down by a fifteenth of the rest
    // each frame.
    self.yall = -128;
    self.styleMax = 4;
    self.runFrame = 0;
    self.runSpeed = 0.25;
    styleInit();
    self.vx = __view_get(0, 0);
    self.vy = __view_get(1, 0) + self.yall;
    self.tiley = 0;
    self.bordery = 36;
    self.tileMaxy = 36;
    self.hardModeText = langString("menuHardMode");
    self.styleSelectText = langString("menuStyleSelect");
    self.lockedText = langString("menuLocked");
}

GAME_EVENT(PlayMenu, Step, 1)
{
    // Keeps the style fixed during the closing, as Draw still picks the falling runner's sprite by
    // cursorAt.
    if (self.selected) return;
    if (global.dRightPressed) PressRight();
    if (global.dLeftPressed) PressLeft();
    if (global.dUp) ConfirmStyle();
}

GAME_EVENT(PlayMenu, Draw, 0)
{
    self.vx = __view_get(0, 0);
    self.vy = __view_get(1, 0) + self.yall;
    self.screenCenter_y = self.vy + global.g_cameraHeight / 2;
    if (self.yall != 0) {
        self.yall -= self.yall / 15;
        if (abs(self.yall) < 1) self.yall = 0;
    }
    self.runFrame += self.runSpeed;
    self.titley = CentreY() - 70;

    if (self.selected) {
        self.drawy = CentreY() - 14;
        draw_sprite(self.styleRun[self.cursorAt], floor(self.runFrame), CentreX(), self.drawy + self.plSpDescend);
        // The speed grows by 0.05 a frame, so the runner is 0.05, then 0.15, then 0.3 pixels below
        // its start.
        self.ysp += 0.05;
        self.plSpDescend += self.ysp;
    } else {
        DrawScene();
    }

    self.dithy += 16;
    draw_sprite(kOpeningDither, 0, CentreX(), self.dithy);
    if (self.selected) {
        // The way from -320 to 320 takes 64 frames, and the level change waits for the frame after
        // them.
        if (self.vdithy < 320) self.vdithy += 10;
        else scrNextLevel(1);
        draw_sprite(kClosingDither, 0, CentreX(), self.vdithy);
    }
}

} // namespace game::play_menu
