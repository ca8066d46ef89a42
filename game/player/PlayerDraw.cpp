// The player's picture, every frame: the gem high's after-images, the body (flickering at
// one point of health), the laser sight, the jetpack flame, the oxygen gauge and the
// combo number over its head.
#include "GameNames.h"

namespace game::player_draw {

constexpr int32_t kAfterImageShader = 3;
constexpr int32_t kFlickerShader = 1;
constexpr int32_t kOxygenGauge = 724;
constexpr int32_t kOxygenGaugeRefill = 725;
constexpr double kLaserStep = 8;
constexpr double kLaserRed = 255;

void AfterImages()
{
    self.afterImageAmount = self.afterImageNumber * (global.gemStreakTimer / global.gemStreakTimerStart);
    if (self.afterImageAmount > self.afterImageNumber) self.afterImageAmount = self.afterImageNumber;
    self.afterImageDrawAmount = round(self.afterImageAmount);
    for (self.i = self.afterImageDrawAmount; self.i >= 0; self.i -= 1) {
        self.aiba = irandom_range(-1, 1);
        self.aibay = irandom_range(-2, 1);
        self.aiShader = kAfterImageShader;
        self.vy4shader = shader_get_uniform(self.aiShader, "vy");
        shader_set(self.aiShader);
        shader_set_uniform_f(self.vy4shader, __view_get(1, 0));
        const Value row = self.i;
        draw_sprite_ext(self.afterImage(row, 0), self.afterImage(row, 1), self.afterImage(row, 3) + self.aiba,
                        self.afterImage(row, 4) + self.aibay, self.afterImage(row, 2), image_yscale, 0, c_white, 1);
        shader_reset();
    }
}

void DrawBody(const Value& atX, const Value& atY)
{
    draw_sprite_ext(sprite_index, image_index, atX, atY, image_xscale, image_yscale, 0, c_white, image_alpha);
}

// At one point of health the body shows normally, then as two jittered copies through
// the flicker shader for the end of each cycle.
void Body()
{
    if (global.playerHp != 1) {
        DrawBody(x, y);
        return;
    }
    self.flickerTime += 1;
    if (self.flickerTime < self.flickerAt) {
        DrawBody(x, y);
        return;
    }
    shader_set(kFlickerShader);
    if (self.flickerTime >= self.flickerAt + self.flickerDur) self.flickerTime = 0;
    for (int32_t copy = 0; copy < 2; copy++) {
        const Value jitterX = irandom_range(-2, 2);
        const Value jitterY = irandom_range(-1, 1);
        DrawBody(x + jitterX, y + jitterY);
    }
    shader_reset();
}

// The sight grows down the aim in steps of 8 until a wall, an enemy or the view's bottom.
void LaserSight()
{
    self.d2wx = 0;
    self.d2wy = 0;
    self.ll = 270 + self.aimAngle;
    const Value viewBottom = __view_get(1, 0) + __view_get(3, 0);
    while (true) {
        if (collision_line(x, y, x + self.d2wx, y + self.d2wy, parentWall, false, false)) break;
        if (collision_line(x, y, x + self.d2wx, y + self.d2wy, subparentEnemy, false, false)) break;
        self.d2wy += lengthdir_y(kLaserStep, self.ll);
        self.d2wx += lengthdir_x(kLaserStep, self.ll - self.xsp);
        if (y + self.d2wy > viewBottom) break;
    }
    draw_line_colour(x, y + 8, x + self.d2wx, y + self.d2wy, kLaserRed, kLaserRed);
}

void JetFlame()
{
    const Value third = floor(self.jetFrame / (self.jetMax / 3));
    if (third == 0) self.jetSprite = 21;
    else if (third == 1) self.jetSprite = 22;
    else if (third == 2) self.jetSprite = 23;
    draw_sprite(self.jetSprite, self.jetFrame, x, y + 16);
}

void OxygenGauge()
{
    self.oxyCircii = 15 - 15 * global.oxygen / 100;
    if (global.oxygen > 100) self.oxyCircii = 0;
    draw_set_colour(c_white);
    if (global.oxygen <= 0) return;
    if (self.oxyGetStun) {
        self.oxySpr = kOxygenGaugeRefill;
        self.oxyGetStun -= 1;
        if (self.oxyCircii > 0) self.oxyCircii -= 1;
    } else {
        self.oxySpr = kOxygenGauge;
    }
    draw_sprite(self.oxySpr, self.oxyCircii, x, y - 4);
}

GAME_SCRIPT(playerDraw)
{
    if (self.goalStop || self.noDraw) return 0;
    draw_set_halign(1);
    if (global.gemStreak >= global.gemStreakThreshold && !global.death) AfterImages();
    if (!self.dFlash) Body();
    if (global.pugLasersight) LaserSight();
    if (self.jetpacking) JetFlame();
    if (global.gInWater) OxygenGauge();
    if (global.comboCount >= 5) drawComboNumber(x, y - 11, global.comboCount);
    return 0;
}

// The after-image sprite of a pose; the live after-images draw the pose's own sprite.
GAME_SCRIPT(scrAfterImageGet)
{
    static constexpr struct {
        double pose, image;
    } kImages[] = {{31, 4}, {24, 5}, {1, 8}, {10, 9}, {37, 6}, {3, 7}};
    for (const auto& entry : kImages)
        if (arg(0) == entry.pose) return entry.image;
    return 6;
}

} // namespace game::player_draw
