// The dark soul: a ball of smoke that rises calmly, swaying, until its first hit makes it
// angry for good: flung along the shot, it then hunts the player, turning 4 degrees a step
// and bouncing off walls. It hurts on every touch.
#include "game/enemies/DarkSoul.h"

namespace game::enm_darksoul_w {

constexpr int32_t kAngrySprite = 236;

void Drift()
{
    GasBodyHit(kDarkSoulBody, [] {
        direction = self.hitDir;
        self.movesp = 5;
        self.maxsp = 1.5;
        self.angry = 1;
        sprite_index = kAngrySprite;
    });
    if (self.angry) {
        DarkSoulHunt();
    } else {
        self.wonder += 3;
        self.xsp = lengthdir_x(self.movesp, self.wonder + 45);
        self.ysp = lengthdir_y(self.movesp + 0.2, 90);
    }
    DarkSoulWalls();
}

GAME_EVENT_INHERITED(enmDarksoulW, PreCreate, 0)

GAME_EVENT(enmDarksoulW, Create, 0)
{
    event_inherited();
    sprite_index = choose(233, 234, 235);
    self.ehp = 50;
    DarkSoulValues();
    EnemyHoming(0.5, 0.5, 0.05, 0.05, 45, 4);
    EnemyFacePlayer();
    self.wonder = irandom(359);
    self.money = 10;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
    self.angry = 0;
    GasBodyCreate(kDarkSoulBody);
}

GAME_EVENT(enmDarksoulW, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmDarksoulW, Step, 0) { GasBodyStep(kDarkSoulBody, Drift); }

GAME_EVENT(enmDarksoulW, Step, 2) { EnemyCullFormB(); }

GAME_EVENT(enmDarksoulW, Collision, subparentEnemy) { EnemyJitter(); }

GAME_EVENT(enmDarksoulW, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(enmDarksoulW, Draw, 0) { GasBodyDraw(kDarkSoulBody); }

} // namespace game::enm_darksoul_w
