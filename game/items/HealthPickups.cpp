// The battery (or rice ball), heart and tomato pickups: the battery queues its shop item
// and drifts down after the player within reach of the view; the heart homes in and
// heals 1 HP; the tomato stays put, heals 8 HP and raises the charge by 10.
#include "game/effects/WallEscape.h"
#include "game/items/PickupTiming.h"

namespace game::health_pickups {

constexpr int32_t kRiceBall = 100;
constexpr int32_t kBattery = 101;
constexpr int32_t kBatterySprite = 730;
constexpr int32_t kRiceBallSprite = 731;
constexpr int32_t kBatterySound = 28;
constexpr double kViewMargin = 16;

void TimingFields()
{
    self.obtainable = 0;
    self.unobtime = 10;
    self.obtime = 0;
    self.distime = 120;
    alarm[0] = self.unobtime;
    self.dissapearing = 0;
    self.dflash = -1;
}

// A heart or tomato born in a wall tries up to 33 spots around its cell, and is gone
// when none is free.
void Unstick()
{
    if (!place_meeting(x, y, parentWall)) return;
    if (!FindClearOffset(WallAtAll, 32)) {
        instance_destroy();
        return;
    }
    x += self.rx;
    y += self.ry;
}

void HealthPickupCreate()
{
    scrInitSpeed();
    image_speed = 0.3;
    TimingFields();
    Unstick();
    self.xx = x;
    self.yy = y;
}

void DrawUnlessBlinkedOff()
{
    if (!(self.dflash > 0.5)) draw_self();
}

GAME_EVENT_INHERITED(BatteryCharge, PreCreate, 0)

GAME_EVENT(BatteryCharge, Create, 0)
{
    scrInitSpeed();
    self.itemType = choose(0, 1);
    sprite_index = self.itemType == 1 ? kBatterySprite : kRiceBallSprite;
    alarm[3] = 30;
    alarm[4] = 10;
    image_speed = 0;
    TimingFields();
    self.moving = 0;
}

GAME_EVENT(BatteryCharge, Alarm, 0) { PickupBecomesObtainable(); }
GAME_EVENT(BatteryCharge, Alarm, 1) { PickupStartsVanishing(); }
GAME_EVENT(BatteryCharge, Alarm, 2) { instance_destroy(); }
GAME_EVENT(BatteryCharge, Alarm, 3) { self.moving = 1; }

GAME_EVENT(BatteryCharge, Alarm, 4)
{
    if (image_index == 1) {
        image_index = 0;
        alarm[4] = 30;
    } else {
        image_index = 1;
        alarm[4] = 5;
    }
}

// It sinks faster while the player is below it, and the view drags it along.
GAME_EVENT(BatteryCharge, Step, 0)
{
    self.ysp = global.ply > y ? 1 : 0.25;
    if (!global.pTimeStop && self.moving == 1) {
        self.yy += self.ysp;
        const Value top = __view_get(1, 0);
        const Value height = __view_get(3, 0);
        if (self.yy < top - kViewMargin) self.yy = top - kViewMargin;
        else if (self.yy > top + height + kViewMargin) self.yy = top + height + kViewMargin;
    }
    roundPosition();
}

GAME_EVENT(BatteryCharge, Step, 2) { scrOutofview(); }

// The controller's next begin step applies the queued unit.
GAME_EVENT(BatteryCharge, Collision, objPlayer_n)
{
    if (!self.obtainable) return;
    if (self.itemType == 1) {
        scrGainUg(kBattery);
        soundPlay(kBatterySound, 80, 0, 1);
    } else {
        scrGainUg(kRiceBall);
    }
    instance_destroy();
}

GAME_EVENT(BatteryCharge, Draw, 0)
{
    DrawUnlessBlinkedOff();
    drawShade();
}

GAME_EVENT_INHERITED(Heal1, PreCreate, 0)
GAME_EVENT(Heal1, Create, 0) { HealthPickupCreate(); }
GAME_EVENT(Heal1, Alarm, 0) { PickupBecomesObtainable(); }
GAME_EVENT(Heal1, Alarm, 1) { PickupStartsVanishing(); }
GAME_EVENT(Heal1, Alarm, 2) { instance_destroy(); }

GAME_EVENT(Heal1, Step, 0)
{
    if (!global.pTimeStop) {
        self.xx += (global.plx - self.xx) / 10;
        self.yy += (global.ply - self.yy) / 10;
    }
    roundPosition();
}

GAME_EVENT(Heal1, Step, 2) { scrOutofview(); }

GAME_EVENT(Heal1, Collision, objPlayer_n)
{
    if (!self.obtainable) return;
    gainHp(1);
    instance_destroy();
}

GAME_EVENT(Heal1, Draw, 0) { DrawUnlessBlinkedOff(); }

GAME_EVENT_INHERITED(TomatoObtainable, PreCreate, 0)
GAME_EVENT(TomatoObtainable, Create, 0) { HealthPickupCreate(); }
GAME_EVENT(TomatoObtainable, Alarm, 0) { PickupBecomesObtainable(); }
GAME_EVENT(TomatoObtainable, Alarm, 1) { PickupStartsVanishing(); }
GAME_EVENT(TomatoObtainable, Alarm, 2) { instance_destroy(); }
GAME_EVENT(TomatoObtainable, Step, 0) { roundPosition(); }
GAME_EVENT(TomatoObtainable, Step, 2) { scrOutofview(); }

GAME_EVENT(TomatoObtainable, Collision, objPlayer_n)
{
    if (!self.obtainable) return;
    gainHp(8);
    global.ammo += 10;
    global.stammo = global.ammo;
    instance_destroy();
}

GAME_EVENT(TomatoObtainable, Draw, 0) { DrawUnlessBlinkedOff(); }

} // namespace game::health_pickups
