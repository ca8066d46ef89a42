// The squid: the first of the squids (SquidSwim.h), starting on a random frame. Also the
// script that makes every ink cloud.
#include "game/enemies/SquidSwim.h"

namespace game::enm_squid {

// Works through the calling instance's own variables, so each call overwrites its posx, posy,
// inkdir, inksp and myInk; myInk keeps only the latest cloud.
GAME_SCRIPT(emitSquidInk)
{
    self.posx = arg(0);
    self.posy = arg(1);
    self.inkdir = arg(2);
    self.inksp = arg(3);
    self.myInk = instance_create(self.posx, self.posy, squidInk);
    // Set after instance_create, which has already run the cloud's Create event, so these values
    // replace any heading or speed set there.
    of.direction(self.myInk) = self.inkdir;
    of.movesp(self.myInk) = self.inksp;
    return 0;
}

GAME_EVENT_INHERITED(enmSquid, PreCreate, 0)

GAME_EVENT(enmSquid, Create, 0)
{
    event_inherited();
    self.normalSpr = sprite_index;
    self.stunSpr = 325;
    self.deadSpr = 326;
    image_index = irandom(image_number);
    // With the mask pinned, the collision shape stays the same when another sprite is shown.
    mask_index = self.normalSpr;
    self.emitTimer = 2;
    // An alarm fires once, so this arms only the first ink trail call, two steps after creation.
    alarm[2] = self.emitTimer;
    self.swimKick = 0;
    SquidValues(10);
}

GAME_EVENT(enmSquid, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(enmSquid, Alarm, 1) { SquidStartDive(); }

GAME_EVENT(enmSquid, Alarm, 2) { SquidInkTrail(); }

GAME_EVENT(enmSquid, Step, 0) { SquidStep(); }

GAME_EVENT(enmSquid, Step, 2) { scrOutofview(); }

GAME_EVENT(enmSquid, Collision, objPlayer_n) { typStompable(); }

// Runs at the animation's end, so the random starting frame also varies when a squid's first
// stroke ends.
GAME_EVENT(enmSquid, Other, 7) { SquidStrokeEnd(); }

GAME_EVENT(enmSquid, Draw, 0)
{
    // Drawn first so that the sprite covers it.
    drawShade();
    draw_self();
}

} // namespace game::enm_squid
