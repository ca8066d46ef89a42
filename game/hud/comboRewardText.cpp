// comboRewardText: the count of a finished combo of five or more with its exclamation
// sign, high on the screen; combos past the milestones pay gems, a larger gun and a heart
// at creation, and their lines come in one by one under the count before it blinks away.
#include "GameNames.h"

#include <initializer_list>
#include <utility>

namespace game::combo_reward_text {

constexpr int32_t kGemsSound = 315;
constexpr int32_t kBatterySound = 316;
constexpr int32_t kHpSound = 317;
constexpr int32_t kRewardGems = 100;
constexpr int32_t kBatteryEffect = 111;
constexpr int32_t kBanner = 404;
constexpr int32_t kComboDigits = 403;
constexpr int32_t kFlash = 118;
constexpr int32_t kPlus = 10;

Value HalfwayToCamera() { return y - (y - of.y(parentCamera)) / 2; }

// Keeps xxx stWidth wide 10 pixels inside the edges at `left` and `right`.
void KeepInside(const Value& left, const Value& right)
{
    self.stWidth = 40;
    self.overXview = self.xxx + self.stWidth / 2 - right;
    self.underXview = self.xxx - self.stWidth / 2 - left;
    if (self.overXview > -10) self.xxx = self.xxx - self.overXview - 10;
    if (self.underXview < 10) self.xxx = self.xxx - self.underXview + 10;
}

// One reward line: the digit frames at their x offsets, entering `pop` pixels low.
void DrawLine(const kit::Ref& pop, const Value& X, const Value& y, std::initializer_list<std::pair<int32_t, int32_t>> cells)
{
    self.cNumy = y + pop;
    for (const auto& [frame, dx] : cells) draw_sprite(kComboDigits, frame, X + dx, self.cNumy);
    if (pop > 0) pop -= 1;
}

void DrawContent(const Value& X, const Value& Y)
{
    drawComboExc(X, Y - 13, self.comboNum);
    if (self.showBonus >= 1) draw_sprite(kBanner, 0, X, Y);
    if (self.showBonus >= 2) DrawLine(self.powanGem, X, Y + 12, {{kPlus, -12}, {1, -6}, {0, 0}, {0, 6}, {11, 13}});
    if (self.showBonus >= 3) DrawLine(self.powanBtry, X, Y + 12 + 7, {{kPlus, -6}, {1, 0}, {12, 6}});
    if (self.showBonus >= 4) DrawLine(self.powanHP, X, Y + 12 + 7 + 7, {{kPlus, -6}, {1, 0}, {13, 6}});
}

GAME_EVENT_INHERITED(comboRewardText, PreCreate, 0)

// The rewards are paid here, before anything is shown, also when the player has died.
GAME_EVENT(comboRewardText, Create, 0)
{
    const Value count = global.comboCount;
    self.showBonusTimer = 10;
    alarm[2] = 2;
    self.rewardGems = 0;
    self.showBonus = 0;
    self.showBonusMax = 0;
    if (count >= global.comboMilestone[0]) {
        self.showBonusMax = 2;
        soundPlayOL(kGemsSound, 80, 0, 1, "UI");
        self.rewardGems = kRewardGems;
        nonGemGainGem(self.rewardGems);
    }
    if (count >= global.comboMilestone[1]) {
        self.showBonusMax = 3;
        soundPlayOL(kBatterySound, 80, 0, 1, "UI");
        global.ammo += 1;
        global.stammo = global.ammo;
        scrEffectSpawn(global.plx, global.ply, kBatteryEffect, 1, 0, -50500);
    }
    if (count >= global.comboMilestone[2]) {
        self.showBonusMax = 4;
        soundPlayOL(kHpSound, 80, 0, 1, "UI");
        gainHp(1);
    }
    alarm[1] = 45 + 15 * self.showBonusMax + 45;
    alarm[0] = alarm[1] + 15;
    self.flashing = 0;
    self.drawing = 1;
    self.comboNum = count;
    self.powanGem = 4;
    self.powanBtry = 4;
    self.powanHP = 4;
    self.relativex = x - __view_get(0, 0);
    self.relativey = HalfwayToCamera();
    self.flashFrame = 0;
    if (global.death) instance_destroy();
}

GAME_EVENT(comboRewardText, Alarm, 0) { action_kill_object(); }

GAME_EVENT(comboRewardText, Alarm, 1) { self.flashing = 1; }

GAME_EVENT(comboRewardText, Alarm, 2)
{
    if (self.showBonus < self.showBonusMax) {
        self.showBonus += 1;
        alarm[2] = self.showBonusTimer;
    }
}

GAME_EVENT(comboRewardText, Step, 0)
{
    self.relativey = HalfwayToCamera();
    if (self.flashing) self.drawing = self.drawing * -1;
}

// In the room in low-spec mode, else on the effects surface, whose lowest place is higher.
GAME_EVENT(comboRewardText, Draw, 0)
{
    const Value vx = __view_get(0, 0), vy = __view_get(1, 0), vw = __view_get(2, 0);
    if (global.lowSpec) {
        self.xxx = vx + self.relativex;
        self.yyy = self.relativey;
        if (self.yyy > vy + 112) self.yyy = vy + 112;
        KeepInside(vx, vx + vw);
        if (self.drawing == 1) DrawContent(self.xxx, self.yyy);
        return;
    }
    if (!surface_exists(global.surfaceFx)) return;
    surface_set_target(global.surfaceFx);
    if (self.drawing == 1) {
        self.xxx = self.relativex;
        self.yyy = round(self.relativey) - vy;
        if (self.yyy > 80) self.yyy = 80;
        KeepInside(0, vw);
        DrawContent(self.xxx, self.yyy);
        if (self.flashFrame < 8) {
            draw_sprite(kFlash, self.flashFrame, self.xxx - 1, self.yyy - 13);
            self.flashFrame += 0.75;
        }
    }
    surface_reset_target();
}

} // namespace game::combo_reward_text
