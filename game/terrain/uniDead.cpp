// The spiked dead body: thrown up, it bounces on the solids and slides to rest, can be
// eaten with the knife and fork, hurts at every touch, and bursts into four spikes.
#include "GameNames.h"

namespace game::uni_dead {

// Create throws the body and starts its alarms: touchable as food after 5 steps, animated after
// 45, burst after 75. In each Step, Fall only corrects xsp and ysp against the solids; Step then
// does the move. The exact horizontal position lives in self.xx and x is its rounded copy, so code
// that shifts the body sideways must change xx.
constexpr int32_t kSpikeSprite = 331;
constexpr int32_t kEatSound = 83;

// A landing at ysp 2 rebounds at -1 with xsp cut to 0.4 of itself; a landing slower than 1
// rebounds weaker than 0.5 and ends the bouncing.
void Fall()
{
    self.ysp += self.ugrav;
    if (place_meeting(self.xx + self.xsp, y, sParentSolid)) self.xsp = -self.xsp * 0.2;
    if (!place_meeting(self.xx, y + self.ysp, sParentSolid)) return;
    if (self.ysp <= 0) self.ysp = 0;
    if (self.bouncing == 1 && self.ysp > 0.2) {
        self.ysp = -0.5 * self.ysp;
        self.xsp = 0.4 * self.xsp;
        if (self.ysp > -0.5) self.bouncing = 0;
    }
    if (self.bouncing == 0 && self.ysp > 0) {
        if (place_meeting(self.xx, y + 1, sParentSolid)) {
            self.ysp = 0;
            self.grounded = 1;
            self.xsp *= 0.5;
            if (abs(self.xsp) < 0.3) self.xsp = 0;
        } else {
            // Closes the gap to the ground in this step's move.
            self.coldis = 0;
            // Counts the free pixels below: with ground first met at offset 4, coldis is 3. The
            // break caps the count at 17.
            for (self.i = 1; !place_meeting(self.xx, y + self.i, sParentSolid); self.i += 1) {
                self.coldis += 1;
                if (self.i > 16) break;
            }
            self.ysp = self.coldis;
        }
    }
}

GAME_EVENT_INHERITED(uniDead, PreCreate, 0)

GAME_EVENT(uniDead, Create, 0)
{
    event_inherited();
    self.xsp = random_range(-1, 1);
    self.ysp = random_range(-4, -3);
    self.ugrav = 0.05;
    self.xx = x;
    self.grounded = 0;
    self.bouncing = 1;
    self.active = 0;
    self.hit = 0;
    if (!global.pugRip) self.objHp = 0;
    self.explosionFx = 102;
    image_speed = 0;
    alarm[3] = 5;
    alarm[1] = 45;
    alarm[0] = 75;
}

GAME_EVENT(uniDead, Alarm, 0)
{
    const Value burst = instance_create(x, y, fxJobutsu);
    of.sprite_index(burst) = self.explosionFx;
    for (int32_t i = 0; i <= 3; i++) {
        const Value spike = instance_create(x, y, enmbul1);
        of.sprite_index(spike) = kSpikeSprite;
        of.ebDir(spike) = i * 90;
        of.imageAngled(spike) = 1;
        of.ebSpeed(spike) = 1;
    }
    instance_destroy();
}

GAME_EVENT(uniDead, Alarm, 1) { image_speed = 0.4; }

GAME_EVENT(uniDead, Alarm, 2) { self.hit = 0; }

GAME_EVENT(uniDead, Alarm, 3) { self.active = 1; }

GAME_EVENT(uniDead, Step, 0)
{
    // A time stop holds the body and its alarms, all but the one that makes it eatable.
    if (!TimeStopBound()) {
        // The engine takes one from a running alarm each step, so adding one holds it; alarms that
        // are not running stay so.
        for (int32_t n = 0; n <= 2; n++)
            if (alarm[n] > 0) alarm[n] += 1;
        return;
    }
    Fall();
    // Slow drift is raised to 0.05, but sign(0) is 0, so a body at rest stays at rest.
    if (abs(self.xsp) < 0.05) self.xsp = sign(self.xsp) * 0.05;
    if (global.area == 3) {
        self.xx += self.xsp / 4;
        y += self.ysp / 4;
    } else {
        self.xx += self.xsp;
        y += self.ysp;
    }
    if (self.grounded) y = round(y);
    x = round(self.xx);
}

GAME_EVENT(uniDead, Step, 2) { scrOutofview(); }

GAME_EVENT(uniDead, Collision, subparentEnemy)
{
    // Only a slow body is kicked, so one already flying keeps its course.
    if (abs(self.xsp) < 1) {
        self.xsp = random_range(-3, 3);
        self.ysp = random_range(-2, 2);
    }
}

GAME_EVENT(uniDead, Collision, objPlayer_n)
{
    if (global.pugKnifefork && self.active) {
        global.bodiesEaten += 1;
        soundPlay(kEatSound, 80, false, true);
        for (int32_t n = 0; n < 5; n++) instance_create(global.plx, global.ply, fxBlood);
        instance_destroy();
    }
    scrTypicalDamage(1, 3, 2);
}

GAME_EVENT(uniDead, Draw, 0) { draw_self(); }

} // namespace game::uni_dead
