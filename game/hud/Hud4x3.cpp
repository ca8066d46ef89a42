// The 4:3 heads-up display on the GUI layer, in the margins beside the framed play area:
// HP and the run timer on the left, the gem counter and a vertical ammunition gauge on
// the right, the upgrade row along the bottom of both.
#include "Hud.h"

namespace game::hud4x3 {

constexpr int32_t kHpFrame = 415;
constexpr int32_t kGemIcon = 376;
constexpr int32_t kCasing = 416;
constexpr int32_t kWhiteBar = 590;
constexpr int32_t kFilledCell = 419;
constexpr int32_t kBottomCell = 421; // also the marks
constexpr int32_t kEmptyCell = 418;
constexpr int32_t kCellsX = 178;
// Cells pushed down to this row or below are not drawn; the white bar stands on it at most.
constexpr int32_t kGaugeFloor = 232;

Value CellY(const Value& i) { return floor(self.chargeMetery - i * self.cbl); }

void DrawCells()
{
    for (self.i = 0; self.i < self.meterLength; self.i += 1) {
        self.chargeSprite = kFilledCell;
        if (self.i < self.stammoMeter) {
            if (self.chargeFrame[self.i] <= 3) self.chargeFrame[self.i] += 0.8;
            if (self.i == 0) self.chargeSprite = kBottomCell;
        } else {
            self.chargeSprite = kEmptyCell;
            if (self.chargeFrame[self.i] >= 1) self.chargeFrame[self.i] -= 0.8;
        }
        self.bardrawy = CellY(self.i);
        if (self.bardrawy < kGaugeFloor) draw_sprite(self.chargeSprite, self.chargeFrame[self.i], kCellsX, self.bardrawy);
    }
}

// A step that is not above 0 draws no marks of its kind.
void DrawMarks()
{
    if (global.ammo < 20 && self.meterScale > 0) {
        for (self.i = self.meterLength; self.i > 0; self.i -= self.meterScale)
            if (self.i < self.stammoMeter) draw_sprite(kBottomCell, 1, kCellsX, CellY(self.i));
    }
    if (self.meterDivide <= 0) return;
    for (self.i = self.meterLength; self.i > 0; self.i -= self.meterDivide) {
        const Value y = self.chargeMetery - self.i * self.cbl;
        if (self.i < self.stammoMeter) {
            draw_sprite(kBottomCell, 0, kCellsX, floor(y));
            draw_sprite(kBottomCell, 1, kCellsX, floor(y + 1));
            draw_sprite(kBottomCell, 1, kCellsX, floor(y - 1));
        } else if (self.i == self.stammoMeter || self.i == 1) {
            draw_sprite(kBottomCell, 1, kCellsX, floor(y + 1));
        }
    }
}

void DrawAmmoGauge()
{
    hud::StartAmmoGauge(184);

    self.chargeMeterx = 174;
    self.chargeMetery = 229 + 4 * self.meterJiggle;
    draw_sprite(kCasing, 0, self.chargeMeterx, 43 + self.meterJiggle);
    self.whitebardrawy = self.chargeMetery + 5;
    if (self.whitebardrawy > kGaugeFloor) self.whitebardrawy = kGaugeFloor;
    if (global.stammo > 0)
        draw_sprite_ext(kWhiteBar, 0, self.chargeMeterx + 5, self.whitebardrawy, 10, 5 - self.stammoMeter, 0, c_white, 1);
    DrawCells();
    DrawMarks();
    draw_sprite(kCasing, 1, self.chargeMeterx, 43 + self.meterJiggle);

    hud::KickAmmoCount();
    draw_set_halign(fa_center);
    self.chargeText = string(global.stammo);
    self.chargeTextx = self.viewx + 16 + self.hudAmmoJiggle + 160;
    drawSpriteAmmoNumber(self.chargeTextx + 4, 239 + self.hudAmmoJiggle, self.chargeText);
    draw_sprite(self.gaugeSprite, 1, self.viewx, self.metery);
}

GAME_SCRIPT(scrDrawHud4x3)
{
    self.viewx = 0;
    self.viewy = 0;
    draw_set_halign(fa_left);
    draw_set_valign(fa_middle);

    hud::DrawHpGauge(self.viewx - 64 - 38, self.viewy + 6, 80, kHpFrame);
    drawSpriteHP(self.hpgx + 36 + 8, self.hpgy + 9, 0);

    hud::RollGemCount();
    draw_set_halign(fa_center);
    self.currencyDrawx = self.viewx + 160 + 64 + 38 - 10;
    self.currencyDrawy = self.viewy + 10 + 8;
    draw_sprite(kGemIcon, 0, self.currencyDrawx, self.currencyDrawy);
    draw_set_halign(fa_right);
    drawSpriteGemNumber(self.currencyDrawx - 8, self.currencyDrawy, global.currencyText);

    DrawAmmoGauge();
    if (global.showTimer) timerNumber(self.viewx - 54, self.viewy + 30 + 2);

    // Six icons in the left margin, the rest from x 176 in the right one.
    self.ugShowy = global.g_cameraHeight - 8 - 4;
    if (global.ugHave > 0) {
        for (self.i = 1; self.i <= global.ugHave; self.i += 1) {
            self.ugShowx = -98 + 16 * (self.i - 1);
            if (self.i > 6) self.ugShowx += 178;
            hud::DrawUpgradeIcon(self.i, self.ugShowx, self.ugShowy);
        }
    }
    draw_set_halign(fa_left);
    draw_set_valign(fa_middle);
    return 0;
}

} // namespace game::hud4x3
