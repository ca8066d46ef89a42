// A spike trap: a metal floor block that shoots spikes out of its top when the player
// stands on it, or on the hard-mode pulse; a rusty row never fires or jams after one click.
#include "GameNames.h"

namespace game::spike_trap {

constexpr int32_t kRustySheet = 574;

// The block's frame in its row, and the rust rolled at its left end and spread rightwards.
void SettleRowAndRust()
{
    const Value right = place_meeting(x + 16, y, spikeTrap);
    const Value left = place_meeting(x - 16, y, spikeTrap);
    if (right && left) image_index = 1;
    else if (right) image_index = 0;
    else if (left) image_index = 2;
    else image_index = 3;
    if (image_index == 0 || image_index == 3 || self.rusty) {
        if (!self.rusty) {
            if (global.level == 1) self.rusty = choose(0, 1, 1);
            else if (global.level == 2) self.rusty = choose(0, 0, 0, 0, 1);
            else if (global.level == 3) self.rusty = 0;
        }
        if (global.hardMode) self.rusty = 0;
        if (global.area == 5) self.rusty = 0;
        if (self.rusty) {
            sprite_index = kRustySheet;
            self.target = instance_place(x + 16, y, spikeTrap);
            if (self.target != noone) {
                of.rusty(self.target) = 1;
                of.sprite_index(self.target) = kRustySheet;
                of.allSet(self.target) = 0;
            }
        }
        if (self.rusty) self.rusty = choose(2, 2, 2, 2, 3);
    }
    self.allSet = 1;
}

void SpikeCycle()
{
    if (self.spikeOut == 2) {
        if (self.spikeImage < 7) {
            self.spikeImage += 0.3;
            if (self.spikeImage > 5.5 && !self.shink) {
                soundPlay(189, 80, 0, 1);
                bgmDuck(50, 0.3);
                self.shink = 1;
            }
        } else {
            self.spikeOut = 3;
            self.shink = 0;
            alarm[1] = 30;
        }
    }
    if (self.spikeOut == 4) {
        if (self.spikeImage > 3) self.spikeImage -= 0.5;
        if (self.spikeImage < 4) self.spikeOut = 0;
    }
    if (self.spikeImage > 5 && collision_rectangle(x - 7, y - 8, x + 7, y - 16, objPlayer_n, 0, 0) != noone)
        scrTypicalDamage(global.spikeDmg, 3, 2);
}

// A dead rusty trap keeps its latch and never clicks; a jammed one clicks once for good.
void Trigger()
{
    if (place_meeting(x, y - 2, objPlayer_n) && of.grounded(objPlayer_n) && !global.hardMode) self.activated = 1;
    if (!self.activated) return;
    if (self.rusty && self.rusty != 3) return;
    self.spikeOut = 1;
    self.spikeImage = 4;
    if (!self.rusty) alarm[0] = 30;
    soundPlay(190, 80, 0, 1);
    emitMovingFx(x, y - 6, 96, 0.7, 0, 0);
    self.activated = 0;
}

GAME_EVENT_INHERITED(spikeTrap, PreCreate, 0)

GAME_EVENT(spikeTrap, Create, 0)
{
    event_inherited();
    self.material = "metal";
    self.allSet = 0;
    self.rusty = 0;
    self.spikeOut = 0;
    self.spikeImage = 0;
    self.shink = 0;
    self.wallHp = 100;
    self.activated = 0;
    image_speed = 0;
}

GAME_EVENT(spikeTrap, Step, 0)
{
    if (global.pTimeStop) {
        alarmStop(2);
    } else {
        if (global.hardSpikeActivate) self.activated = 1;
        if (!self.allSet) SettleRowAndRust();
        if (self.spikeOut != 0) SpikeCycle();
        else Trigger();
    }
    self.wallHp = 100;
}

GAME_EVENT(spikeTrap, Step, 2) { scrOutofview(); }

GAME_EVENT(spikeTrap, Alarm, 0)
{
    self.spikeOut = 2;
    self.spikeImage = 4;
}

GAME_EVENT(spikeTrap, Alarm, 1) { self.spikeOut = 4; }

// Empty on purpose: it keeps the parent's Alarm 2 from running for a trap.
GAME_EVENT(spikeTrap, Alarm, 2) {}

GAME_EVENT(spikeTrap, Draw, 0)
{
    draw_self();
    if (self.spikeOut != 0 && !self.rusty) draw_sprite(sprite_index, ceil(self.spikeImage), x, y - 16);
}

} // namespace game::spike_trap
