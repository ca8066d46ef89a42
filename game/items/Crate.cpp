// Crates: a metal box that opens when the player lands on its top or a bullet breaks it,
// releasing one gun module and leaving a shell that drops, blinks and is gone.
#include "GameNames.h"

namespace game::crate {

constexpr int32_t kOpenSound = 183;
constexpr int32_t kStompEffect = 111;
constexpr int32_t kOpenEffect = 659;

void Stomp()
{
    self.wallHp = 0;
    scrFjump(0, 4);
    scrEffectSpawn(global.plx, global.ply, kStompEffect, 1, 0, -50001);
    scrEffectSpawn(x, y, kOpenEffect, 0.5, 0, -50500);
    global.spinJumping = 0;
    global.yayJumping = 1;
    of.image_index(objPlayer_n) = 0;
}

void Open()
{
    self.opened = 1;
    soundPlay(kOpenSound, 85, 0, 1);
    scrFlashballfx(x, y, 1, 0, 2);
    instance_create(x, y, objOpenedCrate);
    instance_create(x, y + 8, fxCrateLid);
    emitSmoke(x + 8, y, 0, 4);
    emitSmoke(x - 8, y, 180, 4);
    emitSmoke(x + 8, y, 10, 3);
    emitSmoke(x - 8, y, 170, 3);
    instance_create(x, y - 8, GunModule);
    instance_destroy();
}

GAME_EVENT_INHERITED(Crate, PreCreate, 0)

GAME_EVENT(Crate, Create, 0)
{
    event_inherited();
    self.material = "metal";
    self.wallHp = 1;
    self.opened = 0;
    self.xx = x;
    self.yy = y;
    image_speed = 0.5;
    image_index = 0;
}

GAME_EVENT(Crate, Step, 0)
{
    y = round(self.yy);
    if (self.opened) return;
    // The strip on top: landing or merely touching it opens the crate.
    if (collision_rectangle(self.xx - 8, self.yy - 10, self.xx + 8, self.yy, objPlayer_n, 0, 0) != noone) Stomp();
    if (self.wallHp <= 0) Open();
}

GAME_EVENT(Crate, Step, 2) { scrOutofview(); }

GAME_EVENT(Crate, Collision, objPlayer_n) {}

GAME_EVENT_INHERITED(objOpenedCrate, PreCreate, 0)

GAME_EVENT(objOpenedCrate, Create, 0)
{
    self.xx = x;
    self.yy = y;
    // The wall-contact check reads a sideways speed too; the shell never moves sideways.
    self.xsp = 0;
    self.ysp = 0;
    self.ugrav = 0.05;
    self.maxsp = 3;
    self.dFlash = 1;
    self.flashing = 0;
    alarm[0] = 60;
}

GAME_EVENT(objOpenedCrate, Alarm, 0)
{
    self.flashing = 1;
    alarm[1] = 30;
}

GAME_EVENT(objOpenedCrate, Alarm, 1) { action_kill_object(); }

GAME_EVENT(objOpenedCrate, Step, 0)
{
    if (self.flashing) self.dFlash = -self.dFlash;
    if (!global.pTimeStop) {
        self.ysp += self.ugrav;
        if (self.ysp > self.maxsp) self.ysp = self.maxsp;
        scrCheckCollisionWith(sParentSolid);
        if (self.ycollision == 1) self.ysp = 0;
        self.yy += self.ysp;
    }
    y = round(self.yy);
    image_speed = 0.8;
}

GAME_EVENT(objOpenedCrate, Step, 2) { scrOutofview(); }

GAME_EVENT(objOpenedCrate, Draw, 0)
{
    if (self.dFlash > 0.5) draw_self();
}

} // namespace game::crate
