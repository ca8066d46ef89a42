// The result screen's logic and its upgrade offer: the states of the screen, the cursor
// over the offered upgrades, the picks, and the drawing of distinct upgrades that the
// player can still gain.
#include "GameNames.h"

namespace game::result_offer {

constexpr int32_t kStateChoice = 4;
constexpr int32_t kStateLeaving = 7;
constexpr int32_t kCursorSound = 338;
constexpr int32_t kPickSound = 339;
constexpr int32_t kPickEffect = 113;
// Stands in for a slot that no draw could fill.
constexpr int32_t kFillerUpgrade = 100;
constexpr int32_t kMaxRetries = 60;

void OpenPanel()
{
    self.showLevelUp = 1;
    self.circle = 0;
    self.yPlace = self.levely + 70;
    self.plPos = self.levely + 32;
    self.plScrollSp = 10;
    self.yyScrollSp = 10;
    resultRandomizeUg();
    self.inputWait = 1;
    alarm[3] = self.waitTime;
}

void Pick()
{
    scrGainUg(self.levelUg[self.cursorAt]);
    soundPlayOL(kPickSound, 90, 0, 1, "UI");
    scrEffectSpawn(global.plx, global.ply, kPickEffect, 0.5, 0, -50500);
    if (global.levelUp > 0) global.levelUp -= 1;
    if (global.levelUp > 0) {
        self.cursorAt = 1;
        resultRandomizeUg();
    } else {
        self.showLevelUp = 0;
    }
    global.dUp = 0;
}

void Choose()
{
    if (global.levelUp) {
        if (!self.showLevelUp) OpenPanel();
    } else {
        self.next = kStateLeaving;
        alarm[0] = 30;
        self.showLevelUp = 0;
    }
    if (self.showLevelUp) {
        if (global.dRightPressed && self.cursorAt < self.levelUgMax) {
            self.cursorAt += 1;
            soundPlayOL(kCursorSound, 90, 0, 1, "UI");
            self.time = 0;
        }
        if (global.dLeftPressed && self.cursorAt > 0) {
            self.cursorAt -= 1;
            soundPlayOL(kCursorSound, 90, 0, 1, "UI");
            self.time = 0;
        }
        if (global.dUp && !self.inputWait) Pick();
        self.levelUgX = 80 - self.ugSprSpace * self.cursorAt;
        self.levelUgSmooth += (self.levelUgX - self.levelUgSmooth) / 5;
    }
    // A press is used up every step of the choice, also while confirming is locked.
    if (global.dUp) global.dUp = 0;
}

// Whether the drawn upgrade can fill slot i: one the player can still gain, and not
// already in an earlier slot of this offer.
bool Fits()
{
    if (!(global.ug(self.ugRand, 1) < global.ug(self.ugRand, 4))) return false;
    if (self.i <= 0) return true;
    for (self.t = self.i - 1; self.t >= 0; self.t -= 1)
        if (self.ugRand == self.levelUg[self.t]) self.prvCheck += 1;
    return self.prvCheck == 0;
}

GAME_SCRIPT(scrResult)
{
    if (self.next == kStateChoice) {
        Choose();
    } else if (self.next >= kStateLeaving) {
        self.plPos += self.plPosAccl;
        self.plPosAccl += 0.2;
    }
    global.ply += (self.plPos - global.ply) / self.plScrollSp;
    self.yy += (self.yPlace - self.yy) / self.yyScrollSp;
    y = round(self.yy);
    return 0;
}

GAME_SCRIPT(resultRandomizeUg)
{
    // Slot 3 is not preset: a fourth slot that finds nothing keeps its previous upgrade.
    for (int32_t k = 0; k <= 2; k++) self.levelUg[k] = kFillerUpgrade;
    for (self.i = 0; self.i <= self.levelUgMax; self.i += 1) {
        self.randLoop = 0;
        while (true) {
            self.ugRand = irandom(global.ugCount);
            self.prvCheck = 0;
            if (Fits()) {
                self.levelUg[self.i] = self.ugRand;
                break;
            }
            self.randLoop += 1;
            if (self.randLoop > kMaxRetries) break;
        }
    }
    for (self.i = 0; self.i <= self.levelUgMax; self.i += 1) {
        self.ugNameText[self.i] = langString(Value("ugName") + string(self.levelUg[self.i]));
        self.ugDescText[self.i] = langString(Value("ugDesc") + string(self.levelUg[self.i]));
    }
    return 0;
}

} // namespace game::result_offer
