// objPauseMenu, the pause menu: resume, retry (quick start at the surface), style select,
// palette, records, options and, on the desktop, quit; under the items the gem total's
// way to the next unlock goal.
#include "MenuPanel.h"

namespace game::obj_pause_menu {

// Create pauses the sound, finds the gem goal and names the items by place and platform; Step
// moves the cursor, acts on a confirm and ends the pause; Draw shows the items and the gem bar. A
// submenu or a question takes this menu's place: the new instance is created and this one
// destroyed, while the sound stays paused. Resuming goes through global.pauseInput, which Confirm
// or a cancel sets and the end of Step acts on in the same step.
constexpr int32_t kGemIcon = 401;
constexpr double kProgBarMaxLength = 96;

enum Item { kResume, kRetry, kStyleSelect, kPalette, kRecords, kOptions, kQuit };

// The confirmation menu asks in the pause menu's place.
void AskToConfirm(double confirmType)
{
    const Value menu = instance_create(0, 0, ConfirmMenu);
    // Filled in from outside once the new menu's Create has run. Type 4, the quit question, gets
    // its texts here as well; types 0 and 1 get only the number.
    of.confirmType(menu) = confirmType;
    if (confirmType == 4) {
        of.pauseText(menu) = langString("menuConfirmQuit");
        of.pauseMenu(menu)[0] = langString("menuYes");
        of.pauseMenu(menu)[1] = langString("menuNo");
    }
}

Value OptionMenuOfPlatform()
{
    // Checked first, so an Android tablet gets the Android menu whatever isTablet says.
    if (global.isAndroid) return OptionMenuAndroid;
    if (global.isPC) return OptionMenuPC;
    if (global.isTablet) return OptionMenuIpad;
    return OptionMenu;
}

void Confirm()
{
    if (self.cursorAt == kResume) {
        global.pauseInput = 1;
        panel::PlaySound(panel::kBackSound);
    } else {
        panel::PlaySound(panel::kConfirmSound);
    }
    // The item checks are separate, but cursorAt does not change between them, so at most one
    // applies.
    if (self.cursorAt == kRetry) {
        if (self.atSurface) {
            ResetPlayer();
            scrNextLevel(1);
        } else {
            AskToConfirm(0);
            instance_destroy();
        }
    }
    if (self.cursorAt == kStyleSelect) {
        if (self.atSurface) {
            ResetPlayer();
            room_goto(rmPlayMenu);
        } else {
            AskToConfirm(1);
            instance_destroy();
        }
    }
    if (self.cursorAt == kPalette) {
        instance_create(0, 0, ShaderMenu);
        instance_destroy();
    }
    if (self.cursorAt == kRecords) {
        instance_create(0, 0, RecordMenu);
        instance_destroy();
    }
    if (self.cursorAt == kOptions) {
        instance_create(0, 0, OptionMenuOfPlatform());
        instance_destroy();
    }
    if (self.cursorAt == kQuit) {
        AskToConfirm(4);
        instance_destroy();
    }
}

// "AREA-2", "AREA-H2" in hard mode, the area's name alone at the surface.
Value AreaLine()
{
    if (global.area > 0) return self.localAreaText + (global.hardMode ? "-H" : "-") + string(global.level);
    return self.localAreaText;
}

void DrawGemProgress()
{
    // gr is worked out in Create and not again, so the goal stays the same while the menu is open.
    self.nextGoal = self.tng[self.gr];
    self.gemProgy = self.ditheryTop + 106 + self.wholePowan2;
    // Makes room for the seventh item, quit, which the desktop adds.
    if (global.isPC) self.gemProgy += 16;
    draw_sprite(kGemIcon, 0, self.vx + 80, self.gemProgy - 8);
    draw_set_halign(fa_right);
    scrDrawBorderTextBlack(self.vx + 72, self.gemProgy, string(global.totalGems));
    draw_set_halign(fa_center);
    scrDrawBorderTextBlack(self.vx + 80, self.gemProgy, "/");
    draw_set_halign(fa_left);
    if (global.unlockMax) {
        draw_set_colour(c_red);
        draw_text(self.vx + 88, self.gemProgy + 1, string_hash_to_newline(self.maxedText));
        draw_set_colour(c_white);
        draw_text(self.vx + 88, self.gemProgy, string_hash_to_newline(self.maxedText));
    } else {
        scrDrawBorderTextBlack(self.vx + 88, self.gemProgy, self.nextGoal);
    }

    self.progBary = self.gemProgy + 14;
    self.progBarMaxLength = kProgBarMaxLength;
    self.progBarx = self.vx + 80 - self.progBarMaxLength / 2;
    // There is no further goal to measure against, so the bar is left out.
    if (global.unlockMax) return;
    const Value bx = self.progBarx, by = self.progBary;
    draw_set_colour(c_red);
    draw_line(bx, by, bx + 96, by);
    draw_line(bx + 1, by - 1, bx + 95, by - 1);
    draw_line(bx + 1, by + 1, bx + 95, by + 1);
    if (self.gr > 0) {
        const Value previous = self.tng[self.gr - 1];
        // The bar covers the stretch between two goals: from 100 to 300 with 150 gems, 96 * 50 /
        // 200 gives 24 pixels.
        self.progBarLength = 96 * (global.totalGems - previous) / (self.nextGoal - previous);
    } else {
        // The first goal has none before it, so its stretch counts from 0.
        self.progBarLength = 96 * global.totalGems / self.nextGoal;
    }
    self.progBarShow = self.progBarLength;
    draw_set_colour(c_white);
    draw_line(bx, by, bx + self.progBarShow, by);
    // The upper and lower rows are one pixel shorter at each end; at a length of 1 or less they
    // would run backward.
    if (self.progBarShow > 1) {
        draw_line(bx + 1, by - 1, bx + self.progBarShow - 1, by - 1);
        draw_line(bx + 1, by + 1, bx + self.progBarShow - 1, by + 1);
    }
}

GAME_EVENT_INHERITED(objPauseMenu, PreCreate, 0)

GAME_EVENT(objPauseMenu, Create, 0)
{
    audio_pause_all();
    room_speed = 60;
    // Ends on the first goal above the gem total: with goals of 100 and 300 and exactly 100 gems,
    // gr becomes 1, since a goal just met counts as reached.
    self.gr = 0;
    unlockGoalNum();
    while (self.tng[self.gr] <= global.totalGems) self.gr += 1;
    self.localAreaText = langString(Value("area") + string(global.area));
    self.maxedText = langString("menuMaxed");
    panel::Create();
    // Kept for Confirm, which starts or leaves without a question at the surface.
    self.atSurface = groundRoom();
    self.pauseText = langString("menuPaused");
    self.pauseMenu[kResume] = langString("menuResume");
    self.pauseMenu[kRetry] = langString(self.atSurface ? "menuQuickStart" : "menuRetry");
    self.pauseMenu[kStyleSelect] = langString("menuStyleSelect");
    self.pauseMenu[kPalette] = langString("menuPalette");
    self.pauseMenu[kRecords] = langString("menuStats");
    self.pauseMenu[kOptions] = langString("menuOption");
    self.maxMenu = kOptions;
    if (global.isPC) {
        self.pauseMenu[kQuit] = langString("menuQuit");
        self.maxMenu = kQuit;
    }
}

GAME_EVENT(objPauseMenu, Step, 1)
{
    panel::Slide();
    panel::MoveCursor();
    // The debug menu takes over: the other items' actions would open a second menu.
    bool handedOver = false;
    if (global.debugMode && global.dLeft && global.dRight) {
        instance_create(0, 0, DebugMenu);
        instance_destroy();
        handedOver = true;
    }
    panel::Wrap();
    if (!handedOver) {
        if (global.dUp) {
            Confirm();
            // Otherwise a cancel in the same step would set pauseInput below and end the pause
            // just as a submenu opens.
            global.padCancel = 0;
        }
        if (global.padCancel) global.pauseInput = 1;
    }
    // Also covers a pause that ended by other means. While the pause lasts, a menu that gave way
    // to a submenu does not get here, so the sound stays paused.
    if (global.pauseInput || !global.isPaused) {
        instance_destroy();
        audio_resume_all();
        // Must follow audio_resume_all, which would set the music going again.
        if (global.pTimeStop && audio_is_playing(global.bgm)) audio_pause_sound(global.bgm);
    }
}

GAME_EVENT(objPauseMenu, Draw, 0)
{
    if (!global.isPaused) return;
    // Comes first, because the title, the area line and the gem bar are placed from the ditheryTop
    // it sets.
    panel::DrawBand(82);
    self.areaText = AreaLine();
    draw_set_halign(fa_center);
    scrDrawBorderTextBlack(self.vx + 80, self.ditheryTop - 16 + self.wholePowan, self.pauseText);
    scrDrawBorderTextBlack(self.vx + 80, self.ditheryTop - 2 + self.wholePowan, self.areaText);
    draw_set_valign(fa_top);
    panel::DrawItems(28, 16);
    DrawGemProgress();
}

} // namespace game::obj_pause_menu
