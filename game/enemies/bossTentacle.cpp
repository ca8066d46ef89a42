// The final boss's tentacle: it sweeps in from the right through the well's wall, breaking
// the walls it touches, creeps to the middle and then hangs above the boss, sinking, keeping
// its distance and throwing down a player who lands on it.
#include "GameNames.h"

namespace game::boss_tentacle {

constexpr int32_t kEnterSound = 221, kArriveSound = 222;

void Debris(int count, const Value& px, const Value& py)
{
    for (int n = 0; n < count; n++) instance_create(px, py, breakablesDebris);
}

void ThrowThePlayerDown()
{
    scrTypicalDamage(1, 0, -2);
    scrFjump(0, -2);
    WITH(objPlayer_n)
    {
        self.ysp = 3;
        self.nonAuto = 1;
    }
}

// The slam into the left wall once the sweep reaches the middle.
void Arrive()
{
    self.entering = 2;
    self.xsp = 0;
    scrSShake(8, 6);
    for (int n = 0; n < 4; n++) {
        const Value angle = random_range(-90, 0);
        const Value speed = random_range(1, 5);
        emitSmoke(160, y + 16, angle, speed);
    }
    soundPlayOL(kArriveSound, 80, 0, 1, "boss");
    momentDelay();
    Debris(5, 176, y + 16);
}

void Enter()
{
    if (self.entering == 1) {
        if (x <= room_width / 2 - 8) Arrive();
        // The right wall crumbling behind the sweep.
        if (x < 400) {
            Debris(2, 304, y + 16);
            Debris(2, 304, y + 8);
        }
        x += self.xsp;
    } else if (self.entering == 2) {
        self.xsp += 0.0025;
        if (self.xsp > 0.5) self.xsp = 0.5;
        if (x > room_width / 2) {
            self.xsp = 0;
            self.entering = 0;
            x = room_width / 2;
        }
        x += self.xsp;
    }
}

// The wall being broken runs this: two pieces of debris, a shake when it is on screen.
void BreakAWall(bool withSound)
{
    Debris(2, x, y - 16);
    if (scrInView(0, 0, 0)) {
        scrSShake(4, 3);
        if (withSound) {
            self.breakSound = choose(171, 172, 173, 174);
            soundPlay(self.breakSound, 50, 0, 1);
        }
    }
    instance_destroy();
}

GAME_EVENT_INHERITED(bossTentacle, PreCreate, 0)

GAME_EVENT(bossTentacle, Create, 0)
{
    self.bodyDistance = 288;
    self.xsp = -16;
    self.entering = 1;
    self.active = 1;
    image_speed = 0.5;
    soundPlayOL(kEnterSound, 80, 0, 1, "boss");
}

GAME_EVENT(bossTentacle, Alarm, 1) { self.active = 1; }

GAME_EVENT(bossTentacle, Step, 0)
{
    if (!self.active) return;
    if (place_meeting(x, y, objPlayer_n)) ThrowThePlayerDown();
    // It closes on the boss from above, never rising.
    const Value top = of.y(self.body) - self.bodyDistance;
    if (y < top) y += (top - y) / 50;
    Enter();
    if (self.entering != 1 && !global.death && of.opening(self.body) == 0) y += 0.25;
}

// Pillar tiles survive; other wall tiles break with a sound, other solids silently.
GAME_EVENT(bossTentacle, Collision, subparentSolidWall)
{
    if (other.object_index == objWall_n) {
        if (!other.isPillar) WITH(other) BreakAWall(true);
    } else {
        WITH(other) BreakAWall(false);
    }
}

GAME_EVENT(bossTentacle, Collision, objBox_n)
{
    WITH(other) instance_destroy();
}

GAME_EVENT(bossTentacle, Collision, GhostWall)
{
    WITH(other) instance_destroy();
}

GAME_EVENT(bossTentacle, Draw, 0) { draw_self(); }

} // namespace game::boss_tentacle
