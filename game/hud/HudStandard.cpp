// The standard heads-up display along the top of view 0, in room coordinates: the HP
// gauge, the gem counter, the ammunition gauge, the gem meter, the run timer, the oxygen
// readout and the upgrade row; and the 4:3 layout's top piece over the view.
#include "Hud.h"

namespace game::hud_standard {

constexpr int32_t kHpFrame = 377;
constexpr int32_t kGemIcon = 376;
constexpr int32_t kChargedColumn = 379;
constexpr int32_t kFirstColumn = 381; // also the marks
constexpr int32_t kEmptyColumn = 382;

// 1 for a column at or beyond the start of the next shot's share, which is drawn a pixel
// higher.
void TakeShareLift() { self.consIndic = self.i >= self.stammoMeter - self.stammoAmmoCon ? 1 : 0; }

Value ColumnY() { return self.metery - 3 - self.consIndic; }

void DrawColumns()
{
    for (self.i = 0; self.i < self.meterLength; self.i += 1) {
        self.chargeSprite = kChargedColumn;
        if (self.i >= self.stammoMeter) {
            self.chargeSprite = kEmptyColumn;
            if (self.chargeFrame[self.i] > 1) self.chargeFrame[self.i] -= 0.8;
        } else {
            if (self.chargeFrame[self.i] <= self.chargeFrameMax) self.chargeFrame[self.i] += 0.8;
            if (self.i == 0) self.chargeSprite = kFirstColumn;
        }
        TakeShareLift();
        draw_sprite(self.chargeSprite, self.chargeFrame[self.i], self.chargeMeterx + self.i * self.cbl, ColumnY());
    }
}

// The unit marks (small capacities only) and the shot marks over the filled part; a step
// that is not above 0 draws no marks of its kind.
void DrawMarks()
{
    if (global.ammo < 20 && self.meterScale > 0) {
        for (self.i = self.meterLength; self.i > 0; self.i -= self.meterScale) {
            TakeShareLift();
            if (self.i < self.stammoMeter) draw_sprite(kFirstColumn, 1, self.chargeMeterx + self.i * self.cbl, ColumnY());
        }
    }
    if (self.meterDivide <= 0) return;
    for (self.i = self.meterLength; self.i > 0; self.i -= self.meterDivide) {
        TakeShareLift();
        const Value x = self.chargeMeterx + self.i * self.cbl;
        if (self.i < self.stammoMeter) {
            draw_sprite(kFirstColumn, 0, x, ColumnY());
            draw_sprite(kFirstColumn, 1, x + 1, ColumnY());
            // The mark where the next shot's share starts keeps its left side low.
            if (self.i == self.stammoMeter - self.stammoAmmoCon && self.consIndic == 1) self.consIndic = 0;
            draw_sprite(kFirstColumn, 1, x - 1, ColumnY());
        } else if (self.i == self.stammoMeter || self.i == 1) {
            draw_sprite(kFirstColumn, 1, x, ColumnY());
        }
    }
}

void DrawAmmoGauge()
{
    hud::StartAmmoGauge(123);
    self.chargeMeterx = self.viewx + 33;
    DrawColumns();
    DrawMarks();
    hud::KickAmmoCount();
    draw_set_halign(fa_center);
    self.chargeText = string(global.stammo);
    self.chargeTextx = self.viewx + 16 + self.hudAmmoJiggle;
    self.chargeTexty = self.metery + 3 + self.hudAmmoJiggle;
    scrGemmyText(self.chargeTextx, self.chargeTexty, self.chargeText);
    draw_sprite(self.gaugeSprite, 1, self.viewx, self.metery);
}

GAME_SCRIPT(scrDrawHud)
{
    hud::ReadAnchor(true);
    draw_set_halign(fa_left);
    draw_set_valign(fa_middle);

    hud::DrawHpGauge(self.viewx + 1, self.viewy + 1, 62, kHpFrame);
    drawShadedText(self.hpgx + 36, self.hpgy + 9, string(global.playerHp) + "/" + string(global.playerHpMax), 16777215, 0);

    hud::RollGemCount();
    draw_set_halign(fa_center);
    self.currencyDrawx = self.viewx + 150;
    self.currencyDrawy = self.viewy + 10;
    draw_sprite(kGemIcon, 0, self.currencyDrawx, self.currencyDrawy);
    draw_set_halign(fa_right);
    scrGemmyText(self.currencyDrawx - 8, self.currencyDrawy, string(global.currencyText));

    DrawAmmoGauge();
    hud::DrawGemMeter(50, 1);
    if (global.showTimer) timerNumber(self.viewx + 160 - 4, self.viewy + 40);
    hud::DrawOxygen();

    draw_set_halign(fa_left);
    self.ugShowy = self.viewy + self.viewh - 8 + global.g_hudYAdjustment_Upgrades;
    if (global.ugHave > 0) {
        for (self.i = 1; self.i <= global.ugHave; self.i += 1) {
            self.ugShowx = __view_get(0, 0) + 8 + 6 + 12 * (self.i - 1);
            hud::DrawUpgradeIcon(self.i, self.ugShowx, self.ugShowy);
        }
    }
    draw_set_halign(fa_left);
    draw_set_valign(fa_middle);
    return 0;
}

// The alignment is left as the last element set it.
GAME_SCRIPT(scrDrawHud4x3Top)
{
    hud::ReadAnchor(false);
    draw_set_halign(fa_left);
    draw_set_valign(fa_middle);
    hud::DrawGemMeter(24, 6);
    hud::DrawOxygen();
    return 0;
}

} // namespace game::hud_standard
