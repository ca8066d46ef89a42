// The white jelly: floats after the target point, turning 1.5 degrees a step and speeding
// up inside a 10-degree cone, capped lower heading up than down; a hit knocks it along the
// shot and stuns it; it turns away from a touching enemy and dies in a burst of puffs.
#include "game/enemies/EnemyPattern.h"
#include "game/enemies/EnemySteering.h"

namespace game::enm_white_jelly {

constexpr int32_t kNormalSprite = 176, kStunSprite = 175, kHitSound = 118, kDeathSound = 117;

void Float()
{
    self.playerDir = point_direction(self.xx, self.yy, global.eplx, global.eply);
    EnemyHomeTurn();
    self.maxsp = direction > 180 ? 0.8 : 0.4;
    EnemyVelocity();
    scrCheckCollisionWith(parentWall);
    if (self.xcollision != 0) self.xsp = 0;
    if (self.ycollision != 0) {
        self.ysp = 0;
        if (self.ycollision == -1) direction = 270;
    }
    self.xx += self.xsp;
    self.yy += self.ysp;
}

void Move()
{
    EnemyResumeAnimation();
    if (self.active) {
        if (self.hit) {
            self.hit = 0;
            direction = self.hitDir;
            self.movesp = 3;
            image_index = 0;
            EnemySound(kHitSound);
            self.hitStun = 1;
            alarm[1] = 5;
        }
        if (!self.hitStun) Float();
    }
    x = round(self.xx);
    y = round(self.yy);
}

GAME_EVENT(enmWhiteJelly, PreCreate, 0) { event_inherited(); }

GAME_EVENT(enmWhiteJelly, Create, 0)
{
    event_inherited();
    self.ehp = 25;
    self.money = 6;
    self.bulletThrough = 0;
    self.xx = x;
    self.yy = y;
    self.xsp = 0;
    self.ysp = 0;
    self.hitStun = 0;
    EnemyHoming(0.2, 0.2, 0.05, 0.001, 10, 1.5);
    direction = point_direction(x, y, global.plx, global.ply);
    self.playerDir = direction;
    self.active = 1;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
}

GAME_EVENT(enmWhiteJelly, Alarm, 0) { EnemyTrailPuff(703, 0); }

GAME_EVENT(enmWhiteJelly, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmWhiteJelly, Step, 0)
{
    if (global.pTimeStop) image_speed = 0;
    else Move();
    if (EnemyDead()) {
        scrEnemyDeath();
        scrSmokefx(x, y, 1, 0);
        EnemyDeathPuffs();
        scrFlashballfx(x, y, 1, 0, 0);
        scrCurrencySpawn(self.money);
        EnemySound(kDeathSound);
        instance_destroy();
    }
    sprite_index = self.hitStun ? kStunSprite : kNormalSprite;
}

GAME_EVENT(enmWhiteJelly, Step, 2) { scrOutofview(); }

GAME_EVENT(enmWhiteJelly, Collision, d4f7046c_7f2b_41aa_93ed_c4462a64c7d3) { direction = EnemyRepelHeading(); }

GAME_EVENT(enmWhiteJelly, Collision, 4859914a_2f6a_451c_bb16_857a8b1bf8bf) { typStompable(); }

GAME_EVENT(enmWhiteJelly, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::enm_white_jelly
