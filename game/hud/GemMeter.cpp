// The gem meter (the gem-high streak as a bar that grows towards the threshold and then
// shrinks with its timer) and the oxygen readout, drawn over view 0 by the standard and
// the 4:3 top layouts.
#include "Hud.h"

namespace game::gem_meter {

constexpr int32_t kBar = 393;
constexpr int32_t kHighRightEnd = 394;
constexpr int32_t kHighLeftEnd = 395;
constexpr int32_t kHighBadge = 397;
constexpr int32_t kHighBadgeLessResist = 399;
constexpr int32_t kSmallGem = 133;
constexpr int32_t kOxygenIcon = 721;
constexpr int32_t kRisenBy = 16;

// The timer's fraction left; none when the streak has no length.
Value TimerLeft()
{
    return global.gemStreakTimerStart > 0 ? Value(global.gemStreakTimer / global.gemStreakTimerStart) : Value(0);
}

// The drawn half-width grows a quarter of the gap (rounded up) and drops to a smaller
// target at once.
void EaseBar()
{
    if (self.gemLine < self.gemLineActual) self.gemLine += ceil(self.gemLineActual - self.gemLine) / 4;
    if (self.gemLine > self.gemLineActual) self.gemLine = self.gemLineActual;
}

void DrawBarPixels(int32_t frame, const Value& y)
{
    for (self.i = 0; self.i <= self.gemLine; self.i += 1) {
        draw_sprite(kBar, frame, self.gemStreakDrawx + self.i, y);
        draw_sprite(kBar, frame, self.gemStreakDrawx - self.i, y);
    }
}

void DrawMeter(double textDrop)
{
    const Value x = self.gemStreakDrawx, y = self.gemStreakDrawy;
    draw_set_halign(fa_center);
    if (global.gemStreak >= global.gemStreakThreshold) {
        self.gemLineActual = round(58 * TimerLeft());
        EaseBar();
        DrawBarPixels(4, y - 1);
        draw_sprite(kHighRightEnd, self.time, x + self.gemLine, y);
        draw_sprite(kHighLeftEnd, self.time, x - self.gemLine, y);
        draw_sprite(global.pugLessResist ? kHighBadgeLessResist : kHighBadge, self.gemhighFrame, x, y + 4 + 1);
        return;
    }
    self.gemLineActual =
        global.gemStreakThreshold > 0 ? round(54 * global.gemStreak / global.gemStreakThreshold) : Value(0);
    EaseBar();
    DrawBarPixels(1, y);
    draw_sprite(kBar, 0, x + self.gemLine, y);
    draw_sprite(kBar, 2, x - self.gemLine, y);
    self.gemStreakText = Value(" ") + string(global.gemStreak);
    scrGemmyText(x, y + textDrop, self.gemStreakText);
    // The small gem sits on the leading space of the centred count.
    const Value halfWidth = round(string_width(string_hash_to_newline(string(self.gemStreakText))) / 2);
    draw_sprite(kSmallGem, 0, x - halfWidth + 4, y + 4 + 1);
}

} // namespace game::gem_meter

namespace game::hud {

void DrawGemMeter(double base, double textDrop)
{
    using namespace gem_meter;
    if (!(global.gemStreak > 0) || global.death) return;
    self.gemStreakAscend += (kRisenBy - self.gemStreakAscend) / 8;
    self.gemStreakDrawy = round(self.viewy + base + 4 - self.gemStreakAscend);
    self.gemStreakDrawx = round(self.viewx + 81);
    self.time += 1;
    // The last 120 frames of the streak blink, one frame on and one off.
    if (global.gemStreakTimer >= 120) self.gemStreakShow = 1;
    else self.gemStreakShow = floor(self.time) % 2 == 1 ? 0 : 1;
    if (global.pTimeStop) {
        self.gemStreakShow = 1;
        self.time = 0;
    } else {
        self.gemhighFrame += 0.4 - (0.35 - 0.35 * TimerLeft());
    }
    if (room == rmMain && self.gemStreakShow == 1 && !global.isPaused) DrawMeter(textDrop);
}

void DrawOxygen()
{
    using namespace gem_meter;
    if (!global.gInWater || global.isPaused || global.noControl || global.deathMenuShow) return;
    self.oxyTextx = __view_get(0, 0) + 80 + 5;
    self.oxyTexty = __view_get(1, 0) + __view_get(3, 0) / 2 - 64 - 8;
    draw_set_valign(fa_middle);
    draw_set_halign(fa_center);
    if (global.hardMode) {
        if (global.oxygen >= 100) self.oxygenBlink = 0;
        else if (global.oxygen >= 0) self.oxygenBlink += 0.3;
        else self.oxygenBlink = 3;
    } else {
        if (global.oxygen >= 40) self.oxygenBlink = 0;
        else if (global.oxygen >= 20) self.oxygenBlink += 0.1;
        else self.oxygenBlink += 0.2;
    }
    const Value count = string(global.oxygen);
    if (floor(self.oxygenBlink) % 2 == 1) scrDrawBorderTextRed(self.oxyTextx, self.oxyTexty, count);
    else scrDrawBorderTextBlack(self.oxyTextx, self.oxyTexty, count);
    draw_sprite(kOxygenIcon, 0, self.oxyTextx - 8 - string_length(count) * 4, self.oxyTexty - 1);
}

} // namespace game::hud
