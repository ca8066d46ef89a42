// The heads-up display's state on the controller and the rules its layouts share: the
// anchor, the rolling gem count, the HP gauge, the ammunition lengths and their shake.
#include "Hud.h"

namespace game::hud_state {

constexpr int32_t kChargedColumn = 379;
constexpr int32_t kHealthFill = 383;
constexpr int32_t kHeartPieceFill = 422;
constexpr int32_t kHeartPieceTick = 378;
constexpr int32_t kUpgradeIconColumn = 2;
constexpr int32_t kGaugeFrame = 373;

// part / whole, or 0 when there is no whole: a bar over a maximum of 0 stays empty.
Value Ratio(const Value& part, const Value& whole) { return whole > 0 ? Value(part / whole) : Value(0); }

GAME_SCRIPT(scrDrawHudInitStuff)
{
    self.gemhighFrame = 0;
    self.oxygenBlink = 0;
    self.hudAmmoJiggle = 0;
    self.meterJiggle = 0;
    self.chargeFrameMax = sprite_get_number(kChargedColumn) - 1;
    self.meterLengthMax = 123;
    if (global.disp4x3) self.meterLengthMax = 184;
    self.meterLength = self.meterLengthMax;
    self.cbl = 1;
    // 185 cells whatever the layout: the 4:3 gauge is the longer one.
    for (self.i = 0; self.i <= 184; self.i += 1) self.chargeFrame[self.i] = self.chargeFrameMax;
    if (global.disp4x3)
        for (self.i = 0; self.i <= self.meterLength; self.i += 1) self.chargeFrame[self.i] = 3;
    self.gemStreakShow = 1;
    self.gemStreakAscend = 0;
    self.time = 0;
    self.gemLine = 0;
    self.gemLineActual = 0;
    return 0;
}

} // namespace game::hud_state

namespace game::hud {

void ReadAnchor(bool adjusted)
{
    self.viewx = __view_get(0, 0);
    self.viewy = __view_get(1, 0);
    if (adjusted) self.viewy += global.g_hudYAdjustment;
    self.viewh = __view_get(3, 0);
}

// A step is taken only while the gap is larger than it, so the count ends on the gems held.
void RollGemCount()
{
    const Value gap = abs(global.currencyText - global.currency);
    if (gap > 500) self.curTextAddAmt = 100;
    else if (gap > 100) self.curTextAddAmt = 10;
    else if (gap > 50) self.curTextAddAmt = 5;
    else self.curTextAddAmt = 1;
    if (global.currencyText > global.currency) global.currencyText -= self.curTextAddAmt;
    else if (global.currencyText < global.currency) global.currencyText += self.curTextAddAmt;
}

void DrawHpGauge(const Value& x, const Value& y, const Value& length, int32_t frame)
{
    using namespace hud_state;
    self.hpgx = x;
    self.hpgy = y;
    self.hpgLen = length;
    self.hpgMeter = self.hpgLen * Ratio(global.playerHp, global.playerHpMax);
    self.hpgPiece = self.hpgLen * Ratio(global.heartPiece, global.heartPieceMax);
    self.hpgPieceDiv = self.hpgLen * Ratio(1, global.heartPieceMax);
    draw_sprite(frame, 1, self.hpgx, self.hpgy);
    draw_sprite_stretched(kHealthFill, 0, self.hpgx + 4, self.hpgy + 5, self.hpgMeter, 6);
    draw_sprite_stretched(kHeartPieceFill, 0, self.hpgx + 4, self.hpgy + 14, self.hpgPiece, 2);
    if (self.hpgPieceDiv > 0)
        for (self.i = self.hpgPieceDiv; self.i < self.hpgLen; self.i += self.hpgPieceDiv)
            draw_sprite(kHeartPieceTick, 2, self.hpgx + 2 + self.i, self.hpgy + 12);
    draw_set_colour(c_white);
    draw_set_halign(fa_center);
    draw_set_valign(fa_middle);
    draw_sprite(frame, 0, self.hpgx, self.hpgy);
}

void StartAmmoGauge(int32_t length)
{
    using namespace hud_state;
    self.meterLengthMax = length;
    self.meterLength = self.meterLengthMax;
    self.gaugeSprite = kGaugeFrame;
    self.stammoMeter = self.meterLength * Ratio(global.stammo, global.ammo);
    self.stammoAmmoCon = self.meterLength * Ratio(global.pBulConRate, global.ammo);
    self.meterDivide = self.meterLength * Ratio(global.pBulConRate, global.ammo);
    self.meterScale = self.meterLength * Ratio(1, global.ammo);
    // A recharge drops the gauge 4, 3, 2 and 1 pixels in the frames that follow it.
    self.metery = self.viewy + 21 + self.meterJiggle;
    if (self.meterJiggle != 0) self.meterJiggle -= sign(self.meterJiggle);
    draw_set_valign(fa_top);
    draw_sprite(self.gaugeSprite, 0, self.viewx, self.metery);
}

void KickAmmoCount()
{
    if (self.hudAmmoJiggle > 0) self.hudAmmoJiggle -= 1;
    if (self.hudAmmoJiggle < 0) self.hudAmmoJiggle = 0;
    if (global.pFired) self.hudAmmoJiggle = 2;
}

void DrawUpgradeIcon(const Value& k, const Value& x, const Value& y)
{
    using namespace hud_state;
    draw_sprite(global.ug(global.ugOrder[k], kUpgradeIconColumn), 1, x, y);
}

} // namespace game::hud
