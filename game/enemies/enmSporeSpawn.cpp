// The spore spawner: stands still and, on a cycle its alarm and its firing animation keep,
// throws two spores up from 8 pixels above it in a narrow V, then 15 steps and a firing
// animation later in a wide V, then rests 90 steps; a time stop changes nothing of it. A
// hit restarts the animation and so holds back a volley not yet thrown. No spawn table
// lists it: it stands only where a room places it.
#include "game/enemies/EnemyFrame.h"

namespace game::enm_spore_spawn {

constexpr int32_t kIdleSprite = 306, kFiringSprite = 307, kHurtSprite = 308, kBodySprite = 309;
constexpr EnemyFrame kFrame = {.stunAlarm = 0};
constexpr EnemyDeath kDeath = {.body = kDeadSpr};

// The volley once the firing animation has passed frame 2; the next one's alarm.
void Volley()
{
    self.mySpore1 = instance_create(x, y - 8, Spore);
    self.mySpore2 = instance_create(x, y - 8, Spore);
    if (self.cola == 1) {
        of.sporeDir(self.mySpore1) = 70;
        of.sporeDir(self.mySpore2) = 110;
        self.cola = self.cola * -1;
        alarm[1] = self.emitTimer - 60 - 15;
    } else {
        of.sporeDir(self.mySpore1) = 45;
        of.sporeDir(self.mySpore2) = 135;
        self.cola = self.cola * -1;
        alarm[1] = self.emitTimer;
    }
    self.shooting = 2;
}

GAME_EVENT_INHERITED(enmSporeSpawn, PreCreate, 0)

GAME_EVENT(enmSporeSpawn, Create, 0)
{
    event_inherited();
    self.emitTimer = 90;
    alarm[1] = self.emitTimer;
    self.shooting = 0;
    self.normalSpr = kIdleSprite;
    self.stunSpr = kHurtSprite;
    self.deadSpr = kBodySprite;
    self.cola = 1;
    self.ehp = 110;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.money = 6;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
}

GAME_EVENT(enmSporeSpawn, Alarm, 0) { self.hitStun = 0; }

// The firing animation starts from its first frame.
GAME_EVENT(enmSporeSpawn, Alarm, 1)
{
    self.shooting = 1;
    self.normalSpr = kFiringSprite;
    sprite_index = self.normalSpr;
    image_index = 0;
}

GAME_EVENT(enmSporeSpawn, Step, 0)
{
    EnemyHitBlock(kFrame);
    EnemySpriteSwap();
    if (self.shooting == 1 && image_index > 2) Volley();
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmSporeSpawn, Step, 2) { scrOutofview(); }

GAME_EVENT(enmSporeSpawn, Collision, objPlayer_n) { typStompable(); }

// Whichever sprite's animation ends, a volley thrown brings back the idle look.
GAME_EVENT(enmSporeSpawn, Other, 7)
{
    if (self.shooting == 2) {
        self.shooting = 0;
        self.normalSpr = kIdleSprite;
    }
}

} // namespace game::enm_spore_spawn
