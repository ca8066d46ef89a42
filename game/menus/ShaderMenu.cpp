// ShaderMenu, the palette menu: left and right step through the unlocked palettes, with
// auto-repeat while held; the choice is in force and saved at once, and the controller
// draws through it from the next frame.
#include "MenuPanel.h"

namespace game::shader_menu {

// The shared panel supplies the slide-in, the band and the close check, but left and right are
// kept for the palettes, so Step leaves out the panel's MoveCursor and the back item is the only
// one. A change goes through StepPalette, which wraps, stores and saves the number, and then
// through Stepped, which starts the text's jump and its sound. Draw reads the number back from
// global.shaderType and lays the neighbouring names diagonally around the chosen one.
constexpr int32_t kStepSound = 338;
constexpr int32_t kLeaveSound = 318;
constexpr int32_t kDitherSprite = 732;
constexpr int32_t kRunnerSprite = 27;
constexpr int32_t kSampleSprite = 134;
// A held key repeats on its 30th frame, then every 8.
constexpr double kRepeatAfter = 30;
constexpr double kRepeatEvery = 8;

// Once for each controller: without one, nothing changes.
void StepPalette(double by)
{
    WITH(objControlerN)
    {
        global.shaderType += by;
        // shaderArUnlocked is the last open number, not a count: with 3, a step up from 3 gives 0
        // and a step down from 0 gives 3.
        if (global.shaderType > global.shaderArUnlocked) global.shaderType = 0;
        if (global.shaderType < 0) global.shaderType = global.shaderArUnlocked;
        ini_open("save.ini");
        ini_write_real("stats", "shader", global.shaderType);
        ini_close();
    }
}

void Stepped(double slide)
{
    self.powan = 0;
    // Draw adds this to x and one and a half times as much to y: a slide of 4 puts the text 4
    // pixels right and 6 down.
    self.powanx = slide;
    panel::PlaySound(kStepSound);
}

// A saved choice beyond the list (a hand-edited save) shows as the first palette's name
// rather than reading outside the list.
Value Label(const Value& palette)
{
    const Value row = palette >= 0 && palette <= global.shaderArMax ? palette : Value(0);
    // The number in front stays the stored one, even where the name falls back to row 0.
    return string(palette) + "." + global.shaderAr(row, 1);
}

void DrawNeighbour(const Value& palette, double dx, double dy)
{
    scrDrawBorderTextRed(self.shaderTextx + dx, self.shaderTexty + dy, Label(palette));
}

GAME_EVENT_INHERITED(ShaderMenu, PreCreate, 0)

GAME_EVENT(ShaderMenu, Create, 0)
{
    panel::Create();
    self.runFrame = 0;
    self.buttonHold = 0;
    self.pauseText = langString("menuPalette");
    self.pauseMenu[0] = langString("menuBack");
    self.maxMenu = 0;
}

GAME_EVENT(ShaderMenu, Step, 1)
{
    panel::Slide();
    if (global.dRightPressed) {
        StepPalette(1);
        Stepped(4);
    }
    if (global.dRight && !global.dLeft) {
        self.buttonHold += 1;
        if (self.buttonHold >= kRepeatAfter) {
            StepPalette(1);
            Stepped(4);
            // Back from 30 to 22, so the next repeat comes 8 frames later.
            self.buttonHold -= kRepeatEvery;
        }
    }
    if (global.dLeftPressed) {
        StepPalette(-1);
        Stepped(-4);
    }
    if (global.dLeft && !global.dRight) {
        // Left runs the same counter downward, so its limits are mirrored: a repeat at -30, then
        // back to -22.
        self.buttonHold -= 1;
        if (self.buttonHold <= -kRepeatAfter) {
            StepPalette(-1);
            Stepped(-4);
            self.buttonHold += kRepeatEvery;
        }
    }
    // With neither or both held, the next hold has to last the full 30 frames again.
    if (bool(global.dLeft) == bool(global.dRight)) self.buttonHold = 0;
    panel::Wrap();
    if ((global.dUp || global.padCancel) && self.cursorAt == 0) {
        const Value menu = instance_create(0, 0, objPauseMenu);
        // 3 is kPalette in the pause menu's item list.
        of.cursorAt(menu) = 3;
        panel::PlaySound(kLeaveSound);
        instance_destroy();
    }
    panel::CloseWhenUnpaused();
}

GAME_EVENT(ShaderMenu, Draw, 0)
{
    // Comes first, as the positions below build on the vx, vy and ditheryTop that it sets.
    panel::DrawBand(90);
    panel::DrawTitle(self.vy + 72 + self.wholePowan);
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);

    self.shaderTextx = self.vx + 40 + self.powanx;
    self.shaderTexty = self.vy + 136 + self.wholePowan + 1.5 * self.powanx;
    const Value label = string_hash_to_newline(Label(global.shaderType));
    draw_set_colour(c_red);
    draw_text(self.shaderTextx - 1, self.shaderTexty + 1, label);
    draw_set_colour(c_white);
    draw_text(self.shaderTextx, self.shaderTexty, label);

    const Value unlocked = global.shaderArUnlocked;
    self.nextShad = global.shaderType + 1;
    // The open palettes form a ring of unlocked + 1 entries: when the last number is 3, 3 + 1
    // becomes 0.
    if (self.nextShad > unlocked) self.nextShad -= unlocked + 1;
    DrawNeighbour(self.nextShad, 10, 12);
    // With three palettes, the second one ahead is also the first one back (from 0, both are 2),
    // so the outer names need at least four.
    if (unlocked > 2) {
        self.nextShad = global.shaderType + 2;
        if (self.nextShad > unlocked) self.nextShad -= unlocked + 1;
        DrawNeighbour(self.nextShad, 18, 20);
    }
    self.prevShad = global.shaderType - 1;
    if (self.prevShad < 0) self.prevShad += unlocked + 1;
    DrawNeighbour(self.prevShad, -10, -12);
    if (unlocked > 2) {
        self.prevShad = global.shaderType - 2;
        if (self.prevShad < 0) self.prevShad += unlocked + 1;
        DrawNeighbour(self.prevShad, -18, -20);
    }

    self.flvl = 7;
    for (double x = 0; x <= 160; x += 8) {
        // Drawn after the names and so over them: four rows above and four below, each 2 pixels
        // further out and one frame lower, from 7 to 4.
        for (int32_t row = 0; row < 4; row++) {
            draw_sprite(kDitherSprite, self.flvl - row, self.vx + x, self.shaderTexty - 20 - 2 * row);
            draw_sprite(kDitherSprite, self.flvl - row, self.vx + x, self.shaderTexty + 20 + 2 * row);
        }
    }

    self.runFrame += 0.25;
    draw_sprite(kRunnerSprite, floor(self.runFrame), self.vx + 72, self.vy + 96 + self.wholePowan);
    draw_sprite(kSampleSprite, floor(self.runFrame), self.vx + 88, self.vy + 98 + self.wholePowan);

    draw_set_colour(c_red);
    draw_set_halign(fa_center);
    // The back item stands alone, so the item row's formula runs with index 0 and the selected
    // look is fixed.
    self.i = 0;
    self.selected = 1;
    self.powany = -2;
    self.apartByx = 12;
    self.apartByy = 10;
    self.menuTexty = self.ditheryTop + 100 + self.i * self.apartByy + self.powany + self.wholePowan2;
    self.menuTextx = self.vx + 80 + self.i * self.apartByx;
    const Value text = string_hash_to_newline(self.pauseMenu[0]);
    draw_text(self.menuTextx + self.powan - 1, self.menuTexty + 1, text);
    draw_set_colour(c_white);
    draw_text(self.menuTextx + self.powan, self.menuTexty + 1 - floor(self.powan), text);
}

} // namespace game::shader_menu
