// The run summary that the death and end menus draw: the panel, the result rows, the gem
// block with its bar, the goal and hard-mode notices and the choices. The event also runs
// the goal detection, the gem count-up and the end of the sequence at fixed points of its
// order.
#include "RunMenus.h"
#include "game/menus/MenuPanel.h"

namespace game::run_summary {

constexpr int32_t kDither = 732;
constexpr int32_t kVeilFrame = 5;
constexpr int32_t kLabels = 400;
constexpr int32_t kGemIcon = 401;
constexpr int32_t kBarPixel = 422;
constexpr int32_t kBurst = 406;
constexpr int32_t kBanner = 489;
constexpr int32_t kHardPicture = 408;
constexpr int32_t kTickSound = 328;
constexpr int32_t kGoalSound = 329;
constexpr int32_t kArrivedSound = 330;
constexpr int32_t kHardSound = 320;
constexpr double kBlack = 0;
constexpr double kRed = 255;
constexpr double kWhite = 16777215;

void DrawPanel(bool endMenu)
{
    draw_sprite_tiled(kDither, kVeilFrame, 0, 0);
    self.ditheryTop = self.vy + 90 + (endMenu ? 0 : 6);
    self.ditheryBottom = self.ditheryTop + 112;
    for (self.i = 0; self.i <= 7; self.i += 1) {
        for (self.t = 0; self.t <= 160; self.t += 8) {
            draw_sprite(kDither, self.i, self.vx + self.t, self.ditheryTop - 8 * self.i);
            draw_sprite(kDither, self.i, self.vx + self.t, self.ditheryBottom + 8 * self.i);
        }
    }
    draw_set_colour(kBlack);
    // Painted after the dither rows, so it covers whatever part of them reaches into the panel.
    draw_rectangle(self.vx, self.ditheryTop - 16, self.vx + 160, self.ditheryBottom, false);
    draw_set_halign(fa_center);
    scrDrawBorderTextBlack(self.vx + 80, self.vy + 64 + self.wholePowan, self.pauseText);
}

void DrawResultRows(bool endMenu)
{
    struct Row {
        int32_t label;
        int32_t valueDx;
        int32_t step;
    };
    // The index of a row is also its case in the switch below and its first index in self.rs, so
    // the three have to keep the same order. Steps of 10 and 14 set the gaps.
    constexpr Row kRows[] = {{3, 72, 10}, {1, 72, 10}, {4, 72, 14}, {5, 72, 14}, {6, 72 + 42, 0}};
    self.resultStuffx = self.vx + 42;
    self.resultColon = self.resultStuffx + 20;
    // Makes up for the death menu's panel being 6 lower: with wholePowan at 0 both menus start at
    // vy + 88, and the rows follow at 98, 108, 122 and 136.
    self.resultStuffy = self.ditheryTop + 6 + self.wholePowan - 8 - (endMenu ? 0 : 6);
    for (int32_t k = 0; k < 5; k++) {
        const Row& row = kRows[k];
        if (self.rs(k, 0)) {
            draw_sprite(kLabels, row.label, self.resultStuffx, self.resultStuffy);
            draw_sprite(kLabels, 0, self.resultColon, self.resultStuffy);
            const Value valueX = self.vx + row.valueDx;
            const Value valueY = self.resultStuffy + self.rs(k, 1);
            switch (k) {
            case 0: smallNumberArea(valueX, valueY); break;
            case 1: smallNumber(valueX, valueY, global.gameGem); break;
            case 2: smallNumber(valueX, valueY, global.killCount); break;
            case 3: smallNumber(valueX, valueY, global.highCombo); break;
            default: timerNumber(valueX, valueY); break;
            }
        }
        // Advanced for hidden rows too, so a row appears at its final place whichever others are
        // shown.
        self.resultStuffy += row.step;
    }
}

// The bar's fill for a total: the progress from the previous goal to the current one.
Value BarLength(const Value& total)
{
    // Reads nextGoal, which DrawSummary sets before the gem block. With goals of 100 and 300, a
    // total of 150 gives 96 * 50 / 200 = 24 pixels. The result is not clamped, and a total below
    // the previous goal gives a negative length.
    if (self.gr > 0) {
        const Value start = self.tng[self.gr - 1];
        return 96 * (total - start) / (self.nextGoal - start);
    }
    return 96 * total / self.nextGoal;
}

void DetectGoal()
{
    // goalPassed lets a goal trigger once; while it is set the count-up stands still as well.
    if (!(self.tng[self.gr] <= self.fakeTotalGems) || self.goalPassed) return;
    // The count may have stepped past the goal. That step came after the number and the bar were
    // drawn, so setting it back here, ahead of the next gem block, keeps the excess from being
    // shown.
    self.fakeTotalGems = self.tng[self.gr];
    self.goalNotif = 1;
    alarm[1] = 45;
    self.powanDesc = 4;
    self.powanText = 4;
    self.popFrame = 0;
    self.goalPassed = 1;
    unlockNotice(self.gr);
}

// The count has arrived at the total: the death menu ends its sequence with a sound, the
// end menu first raises its hard-mode notice when one is due.
void Arrive(bool endMenu)
{
    self.fakeTotalGems = global.totalGems;
    if (!endMenu) {
        // Arrive is called again on each draw after the count has ended, so this flag keeps the
        // sound to a single play.
        if (!self.sequenceOver) {
            soundPlayOL(kArrivedSound, 80, 0, 1, "UI");
            self.sequenceOver = 1;
        }
        return;
    }
    if (self.hardUnlockNotif == 1) {
        soundPlayOL(kHardSound, 90, 0, 1, "UI");
        // State 2 shows the notice and matches neither branch, so the end menu's sequence stays
        // open until the state is back at 0.
        self.hardUnlockNotif = 2;
    } else if (self.hardUnlockNotif == 0) {
        self.sequenceOver = 1;
    }
}

void CountUp(bool endMenu)
{
    if (!(self.fakeTotalGems < global.totalGems)) {
        Arrive(endMenu);
        return;
    }
    const Value span = self.gr > 0 ? self.nextGoal - self.tng[self.gr - 1] : Value(self.nextGoal);
    const Value a = ceil((global.totalGems - self.fakeTotalGems) / 15);
    const Value b = ceil(span / 30);
    // The smaller step wins: with 300 gems left and a span of 200 between goals, a is 20 and b is
    // 7, so 7 are added. Near the end a shrinks to 1. For whole numbers of gems the step is at
    // least 1 and not more than what is left, so the total is met exactly.
    self.fakeTotalGems += a < b ? a : b;
    self.filling += 1;
    if (self.filling % 3 == 0) {
        self.fillsnd = soundPlayOL(kTickSound, 90, 0, 1, "UI");
        // The tick, played on every third counting draw, rises with the bar: pitch 1 when empty,
        // 1.6 at half, 2.2 when full.
        self.fillpitch = 1 + self.progBarLength / 96 * 1.2;
        audio_sound_pitch(self.fillsnd, self.fillpitch);
    }
}

// Three pixel rows, the outer two one pixel shorter at each end.
void DrawBarRows(int32_t frame, const Value& length)
{
    draw_sprite_stretched(kBarPixel, frame, self.progBarx, self.progBary, length, 1);
    draw_sprite_stretched(kBarPixel, frame, self.progBarx + 1, self.progBary + 1, length - 2, 1);
    draw_sprite_stretched(kBarPixel, frame, self.progBarx + 1, self.progBary - 1, length - 2, 1);
}

// Also sets self.uny, from which DrawHardNotice places its text, so it has to be called before
// that. powanDesc brings the banner up one pixel a draw.
void DrawBanner()
{
    self.uny = self.vy + 64 + 16;
    draw_sprite(kBanner, 0, self.vx, self.uny + self.powanDesc);
    if (self.powanDesc > 0) self.powanDesc -= 1;
}

void DrawGoalNotice()
{
    // DrawGemBlock clears popped while no goal is passed, which gives each notice one sound.
    if (!self.popped) {
        soundPlayOL(kGoalSound, 90, 0, 1, "UI");
        self.popped = 1;
    }
    // 95 is the last pixel of the 96 pixel bar, where the fill ends when a goal is met.
    draw_sprite(kBurst, self.popFrame, self.progBarx + 95, self.progBary);
    if (self.popFrame < 4) self.popFrame += 0.5;
    self.uny = self.vy + 64 + 16;
    // The notice builds up by phase: the burst alone at 1, the banner from 2, the text from 3.
    // powanText is not reduced before phase 3, so the text's slide starts when the text is first
    // seen.
    if (self.goalNotif >= 2) DrawBanner();
    if (!(self.goalNotif >= 3)) return;
    draw_set_halign(fa_center);
    if (self.unlockType == 0) {
        self.styleUnlockSpriteFrame += 0.3;
        self.topTxt = self.uny + 20 + self.powanText - 4;
        scrGemmyText(self.vx + 80, self.topTxt, self.styleUnlockText);
        draw_sprite(self.unlockSprite, self.styleUnlockSpriteFrame, self.vx + 80, self.topTxt + 32);
        scrDrawBorderTextBlack(self.vx + 80, self.topTxt + 32 + 16, self.unlockName);
    } else if (self.unlockType == 1) {
        self.topTxt = self.uny + 16 + self.powanText - 4;
        scrGemmyText(self.vx + 80, self.topTxt, self.paletteUnlockText);
        // shaderArUnlocked is the highest row that scrShaderToggle can reach, so the name shown is
        // that of the last unlocked palette.
        scrDrawBorderTextBlack(self.vx + 80, self.topTxt + 34, global.shaderAr(global.shaderArUnlocked, 1));
    }
    if (self.powanText > 0) self.powanText -= 1;
}

void DrawHardNotice()
{
    DrawBanner();
    draw_set_halign(fa_center);
    self.topTxt = self.uny + 20 + self.powanText - 4;
    scrGemmyText(self.vx + 80, self.topTxt, self.hardUnlockText);
    draw_sprite(kHardPicture, 1, self.vx + 80, self.topTxt + 32);
    if (self.powanText > 0) self.powanText -= 1;
}

void DrawGemBlock(bool endMenu)
{
    draw_set_valign(fa_top);
    draw_sprite(kGemIcon, 0, self.vx + 80, self.gemProgy - 8);
    draw_set_halign(fa_right);
    scrDrawBorderTextBlack(self.vx + 80 - 8, self.gemProgy, string(self.fakeTotalGems));
    draw_set_halign(fa_center);
    scrDrawBorderTextBlack(self.vx + 80, self.gemProgy, "/");
    draw_set_halign(fa_left);
    if (global.unlockMax) {
        const Value text = string_hash_to_newline(self.maxedText);
        draw_set_colour(kRed);
        draw_text(self.vx + 88, self.gemProgy + 1, text);
        draw_set_colour(kWhite);
        draw_text(self.vx + 88, self.gemProgy, text);
    } else {
        scrDrawBorderTextBlack(self.vx + 88, self.gemProgy, self.nextGoal);
    }

    self.progBary = endMenu ? round(self.gemProgy) + 14 + 3 : round(self.gemProgy + 14 + 3);
    self.progBarMaxLength = 96;
    self.progBarx = self.vx + 80 - self.progBarMaxLength / 2;
    if (!global.unlockMax) {
        draw_set_colour(kRed);
        DrawBarRows(1, self.progBarMaxLength);
    }
    // Measured before CountUp changes the total: the bar matches the number already drawn above,
    // and CountUp takes its pitch from this length.
    self.progBarLength = BarLength(self.fakeTotalGems);
    // Entry 6 of the reveal stands for no row of its own; it releases the count after entry 5 has
    // shown the block.
    if (self.rs(6, 0) && !self.goalPassed) CountUp(endMenu);

    self.progBarShow = self.progBarLength;
    draw_set_colour(kWhite);
    if (!global.unlockMax) {
        draw_sprite_stretched(kBarPixel, 0, self.progBarx, self.progBary, self.progBarShow, 1);
        // At a length of 1 the shortened outer rows would get a width of -1.
        if (self.progBarShow > 1) {
            draw_sprite_stretched(kBarPixel, 0, self.progBarx + 1, self.progBary + 1, self.progBarShow - 2, 1);
            draw_sprite_stretched(kBarPixel, 0, self.progBarx + 1, self.progBary - 1, self.progBarShow - 2, 1);
        }
    }

    self.sep = BarLength(self.fakeTotalSep);
    // A mark within 3 pixels of the bar's start, or before it, is moved far off to the left and so
    // not seen. This covers the negative length of a total below the previous goal.
    if (self.sep <= 3) self.sep = -1000;
    draw_set_colour(kRed);
    const Value x0 = self.progBarx + self.sep;
    const struct {
        int32_t dx, dy;
    } kMark[] = {{0, 0}, {-1, 1}, {-1, -1}, {1, 0}, {0, 1}, {0, -1}};
    for (const auto& pixel : kMark) draw_sprite(kBarPixel, 1, x0 + pixel.dx, self.progBary + pixel.dy);

    if (self.goalPassed) {
        DrawGoalNotice();
    } else {
        self.popped = 0;
        if (endMenu && self.hardUnlockNotif == 2) DrawHardNotice();
    }
}

void DrawChoices(bool endMenu)
{
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
    draw_set_colour(kRed);
    for (self.i = 0; self.i <= self.maxMenu; self.i += 1) {
        self.selected = self.cursorAt == self.i ? 1 : 0;
        self.powany = 0;
        // Lifts every entry up to and including the chosen one by 2 pixels, not the chosen one
        // alone.
        if (self.cursorAt >= self.i) self.powany = -2;
        self.apartByx = 8;
        self.apartByy = 10;
        if (endMenu) {
            self.menuTexty = self.ditheryTop + 104 + self.i * self.apartByy + self.powany + self.wholePowan2 + 4;
            // Entries run diagonally, each 8 right of and 10 below the last. The first is at vx +
            // 72 here and at vx + 16 in the death menu.
            self.menuTextx = self.vx + 32 + 24 + 16 + self.i * self.apartByx;
        } else {
            self.menuTexty = self.ditheryTop + 80 + self.i * self.apartByy + self.powany + self.wholePowan2 + 12;
            self.menuTextx = self.vx + 8 + 8 + self.i * self.apartByx;
        }
        panel::DrawItemText(string_hash_to_newline(self.pauseMenu[self.i]));
    }
}

GAME_EVENT(DeathMenu, Draw, 0) { run_menus::DrawSummary(false); }

GAME_EVENT(EndMenu, Draw, 0) { run_menus::DrawSummary(true); }

} // namespace game::run_summary

namespace game::run_menus {

void DrawSummary(bool endMenu)
{
    // Holds back the goal detection and the count-up too, since both run from this draw.
    if (endMenu && self.drawStuff != 1) return;
    self.vx = __view_get(0, 0);
    self.vy = __view_get(1, 0);
    run_summary::DrawPanel(endMenu);
    run_summary::DrawResultRows(endMenu);
    run_summary::DetectGoal();

    // Has to be set before the gem block, where the bar, the count-up and the printed goal all
    // read it.
    self.nextGoal = self.tng[self.gr];
    if (endMenu) {
        self.gemProgy = floor(self.ditheryTop + 80 + self.wholePowan2 + self.rs(5, 1) - 8) + 3;
    } else {
        self.gemProgy = self.ditheryTop + 72 + self.wholePowan2 + self.rs(5, 1) - 8;
    }
    if (self.rs(5, 0)) run_summary::DrawGemBlock(endMenu);

    // Evaluated after the gem block, so the choices can appear in the very draw in which Arrive
    // ends the sequence.
    const bool choices = !self.goalPassed && self.sequenceOver && (!endMenu || self.hardUnlockNotif == 0);
    if (choices) run_summary::DrawChoices(endMenu);
}

} // namespace game::run_menus
