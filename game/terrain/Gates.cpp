// Gates and their switches: a burst switch marks the gate tiles beside it, and each marked
// tile crumbles a few steps later and marks its own neighbours, so the wave runs through
// the whole connected gate.
#include "GameNames.h"

namespace game::gates {

// Each neighbouring gate tile not yet breaking learns the side the destruction came from:
// the tile above is reached from below (3), the one below from above (1), the one to the
// left from its right (2), the one to the right from its left (4).
void MarkNeighbours()
{
    static constexpr struct {
        int32_t dx, dy, from;
    } kSides[] = {{0, -16, 3}, {0, 16, 1}, {-16, 0, 2}, {16, 0, 4}};
    for (const auto& side : kSides) {
        self.target = instance_place(x + side.dx, y + side.dy, Gate);
        if (self.target != noone && of.breaking(self.target) == 0) of.breaking(self.target) = side.from;
    }
}

bool GateOrSwitchAt(double dx, double dy)
{
    return place_meeting(x + dx, y + dy, Gate) || place_meeting(x + dx, y + dy, GateSwitch);
}

// The debris flies back towards the side the destruction came from, within 20 degrees.
void Crumble()
{
    if (self.breaking == 1) self.emitdir = 270;
    else if (self.breaking == 2) self.emitdir = 180;
    else if (self.breaking == 3) self.emitdir = 90;
    else if (self.breaking == 4) self.emitdir = 0;
    self.emitdir += 180 + random_range(-20, 20);
    self.imgsprand = random_range(0.3, 0.5);
    self.emitsp = random_range(0.7, 1.2);
    emitMovingFx(x, y, 85, self.imgsprand, self.emitdir, self.emitsp);
    emitMovingFx(x, y, 96, 0.7, 0, 0);
    self.target = 0;
    MarkNeighbours();
    soundPlay(9, 80, 0, 1);
    instance_destroy();
}

GAME_EVENT_INHERITED(Gate, PreCreate, 0)

GAME_EVENT(Gate, Create, 0)
{
    self.material = "metal";
    self.set = 0;
    self.placement = 0;
    self.breaking = 0;
    self.alarmSet = 0;
    self.die = 0;
    image_speed = 0;
}

GAME_EVENT(Gate, Step, 0)
{
    if (!self.set) {
        if (GateOrSwitchAt(0, -16)) self.placement += 1;
        if (GateOrSwitchAt(16, 0)) self.placement += 2;
        if (GateOrSwitchAt(0, 16)) self.placement += 4;
        if (GateOrSwitchAt(-16, 0)) self.placement += 8;
        image_index = self.placement;
        self.set = 1;
    }
    if (self.breaking != 0 && !self.alarmSet) {
        alarm[0] = 3;
        self.alarmSet = 1;
    }
    if (self.die) Crumble();
}

GAME_EVENT(Gate, Step, 2) { scrOutofview(); }

GAME_EVENT(Gate, Alarm, 0) { self.die = 1; }

GAME_EVENT_INHERITED(GateSwitch, PreCreate, 0)

GAME_EVENT(GateSwitch, Create, 0)
{
    event_inherited();
    self.material = "metal";
    image_speed = 0;
    image_index = 0;
}

GAME_EVENT(GateSwitch, Step, 0)
{
    if (self.wallHp > 0) return;
    emitMovingFx(x, y, 118, 0.7, 0, 0);
    self.target = 0;
    MarkNeighbours();
    instance_destroy();
}

GAME_EVENT(GateSwitch, Step, 2) { scrOutofview(); }

} // namespace game::gates
