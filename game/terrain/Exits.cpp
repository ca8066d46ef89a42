// The level exits and teleports: touched by the player, five of them fade out and then
// act, the line to the result room ends a level, the surface teleport hands over to the
// entry sequence once the title allows it, and the music ducker fades the music.
#include "GameNames.h"

namespace game::exits {

constexpr double kArmSteps = 5;

// The fading exits' touch: armed once, and the player held still while it stays on it.
void FadingTouch()
{
    if (!self.active) alarm[0] = kArmSteps;
    WITH(objPlayer_n) self.ysp = 0;
    self.active = 1;
}

void FadeOut(double holdSteps)
{
    instance_create(0, 0, objTransDither);
    alarm[1] = holdSteps;
}

// The exit line across the well, with the camera's lower limit at it.
void CentreLine()
{
    self.active = 0;
    x = room_width / 2;
    instance_create(x, y, roomEndSetter);
}

// The teleports' defaults: the first surface room, and the well's first area.
void TeleportDefaults()
{
    self.active = 0;
    self.nextArea = 1;
    self.destination = rmMenu;
}

void StopPlayer()
{
    WITH(objPlayer_n) self.goalStop = 1;
    global.noControl = 1;
    self.active = 1;
}

GAME_EVENT_INHERITED(objTeleportMain, PreCreate, 0)

GAME_EVENT(objTeleportMain, Create, 0)
{
    self.active = 0;
    self.titleOk = 0;
    self.destination = 0;
    self.sequenceStart = 0;
}

GAME_EVENT(objTeleportMain, Collision, objPlayer_n)
{
    if (!self.active) StopPlayer();
}

// The sequence starts 30 steps after both the touch and the title's end, and only once.
GAME_EVENT(objTeleportMain, Step, 1)
{
    if (self.active && self.titleOk && !self.sequenceStart) {
        alarm[1] = 30;
        self.sequenceStart = 1;
    }
}

GAME_EVENT(objTeleportMain, Alarm, 1) { instance_create(0, 0, EnterSequence); }

GAME_EVENT(objTeleportMain, Alarm, 0)
{
    if (self.titleOk) alarm[1] = 10;
    else alarm[0] = 10;
}

GAME_EVENT_INHERITED(musicDucker, PreCreate, 0)

GAME_EVENT(musicDucker, Collision, objPlayer_n)
{
    audio_sound_gain(global.bgm, 0, 4000);
    instance_destroy();
}

GAME_EVENT_INHERITED(objTeleportTrans, PreCreate, 0)

GAME_EVENT(objTeleportTrans, Create, 0) { self.active = 0; }

GAME_EVENT(objTeleportTrans, Collision, objPlayer_n) { FadingTouch(); }

GAME_EVENT(objTeleportTrans, Alarm, 0) { FadeOut(60); }

GAME_EVENT(objTeleportTrans, Alarm, 1) {}

GAME_EVENT_INHERITED(objLineToTrans, PreCreate, 0)

GAME_EVENT(objLineToTrans, Create, 0) { CentreLine(); }

GAME_EVENT(objLineToTrans, Collision, objPlayer_n) { FadingTouch(); }

GAME_EVENT(objLineToTrans, Alarm, 0) { FadeOut(30); }

GAME_EVENT(objLineToTrans, Alarm, 1) {}

GAME_EVENT_INHERITED(objLineToMain, PreCreate, 0)

GAME_EVENT(objLineToMain, Create, 0) { CentreLine(); }

GAME_EVENT(objLineToMain, Collision, objPlayer_n) { FadingTouch(); }

GAME_EVENT(objLineToMain, Alarm, 0) { FadeOut(90); }

GAME_EVENT(objLineToMain, Alarm, 1) { scrNextLevel(0); }

GAME_EVENT_INHERITED(objLineToResult, PreCreate, 0)

// Its own `active` too: the exit must be idle before its first touch whatever its parent.
GAME_EVENT(objLineToResult, Create, 0)
{
    event_inherited();
    self.active = 0;
    instance_create(x, y + 32, goalTimeField);
}

// A dead player finishes nothing.
GAME_EVENT(objLineToResult, Collision, objPlayer_n)
{
    if (global.death || self.active) return;
    alarm[0] = kArmSteps;
    StopPlayer();
}

GAME_EVENT(objLineToResult, Alarm, 0) { FadeOut(90); }

GAME_EVENT(objLineToResult, Alarm, 1) { room_goto(rmResult); }

GAME_EVENT_INHERITED(objTeleportTo, PreCreate, 0)

GAME_EVENT(objTeleportTo, Create, 0) { TeleportDefaults(); }

GAME_EVENT(objTeleportTo, Collision, objPlayer_n) { FadingTouch(); }

GAME_EVENT(objTeleportTo, Alarm, 0) { FadeOut(60); }

GAME_EVENT(objTeleportTo, Alarm, 1)
{
    if (self.destination == rmMain) scrNextLevel(self.nextArea);
    else room_goto(self.destination);
}

GAME_EVENT_INHERITED(fadeReset, PreCreate, 0)

// Its destination and area are never read: the restart goes to the surface.
GAME_EVENT(fadeReset, Create, 0) { TeleportDefaults(); }

GAME_EVENT(fadeReset, Collision, objPlayer_n) { FadingTouch(); }

GAME_EVENT(fadeReset, Alarm, 0) { FadeOut(60); }

GAME_EVENT(fadeReset, Alarm, 1) { RESTART(); }

} // namespace game::exits
