// The ground turtle: falls to a floor, then walks a quarter pixel a step or stands, by
// turns at random, turning at walls and 12 pixels before a ledge; bullets only knock on it.
#include "game/enemies/EnemyPattern.h"
#include "game/enemies/EnemyWalk.h"

namespace game::enm_ground_turtle {

constexpr int32_t kStandSprite = 186, kAirSprite = 187, kWalkSprite = 188, kBodySprite = 337, kDeathSound = 123;
constexpr EnemyDeath kDeath = {.body = kBodySprite, .sound = {kDeathSound, kEnemyMove}};

void Walk()
{
    EnemyResumeAnimation();
    EnemyFall(global.grav);
    EnemyTurnAtLedge(12);
    EnemyTurnAtWall();
    EnemyLand();
    if (self.grounded) sprite_index = self.walking ? kWalkSprite : kStandSprite;
    else sprite_index = kAirSprite;
    if (self.xsp != 0) image_xscale = sign(self.xsp);
    if (scrInView(0, 0, 64)) {
        if (self.walking) self.xx += self.xsp;
        self.yy += self.ysp;
        x = round(self.xx);
        y = round(self.yy);
    }
}

GAME_EVENT_INHERITED(enmGroundTurtle, PreCreate, 0)

GAME_EVENT(enmGroundTurtle, Create, 0)
{
    event_inherited();
    self.ehp = 5;
    self.money = 14;
    self.bulletImmune = 1;
    self.xsp = 0.25;
    self.ysp = 0;
    self.walking = choose(1, -1);
    self.xx = x;
    self.yy = y;
    self.imgSp = 0.15;
    self.grounded = 1;
    self.active = 1;
    mask_index = sprite_index;
    image_speed = self.imgSp;
    alarm[1] = irandom_range(60, 120);
}

// Walking and standing take turns for the turtle's whole life, time stop or not.
GAME_EVENT(enmGroundTurtle, Alarm, 1)
{
    self.walking = self.walking * -1;
    alarm[1] = irandom_range(120, 300);
}

GAME_EVENT(enmGroundTurtle, Step, 0)
{
    if (global.pTimeStop) image_speed = 0;
    else Walk();
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmGroundTurtle, Step, 2) { scrOutofview(); }

GAME_EVENT(enmGroundTurtle, Collision, objPlayer_n) { typStompable(); }

} // namespace game::enm_ground_turtle
