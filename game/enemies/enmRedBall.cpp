// The red ball: homes on the target point, speeding up only while heading at it on screen,
// bounces off walls, is knocked back along a shot, trails rising puffs, hurts on every
// touch and looks at its target with an eye drawn over its body.
#include "game/enemies/EnemyPattern.h"
#include "game/enemies/EnemySteering.h"

namespace game::enm_red_ball {

constexpr int32_t kBodySprite = 701, kHurtSprite = 702, kHitSound = 126, kDeathSound = 125;
constexpr EnemyDeath kDeath = {.form = EnemyDeathForm::Burst, .sound = {kDeathSound, kEnemyMove}};

// The eye looks along the bearing to the target: down 181, sideways 182, diagonally down
// 183, diagonally up 184, up 185.
constexpr HeadingLooks kEyes = {.side = 182, .diagonalUp = 184, .up = 185, .diagonalDown = 183, .down = 181};

void Steer()
{
    if (self.hit) {
        self.hit = 0;
        direction = self.hitDir;
        self.movesp = 3;
        image_index = 0;
        EnemySound(kHitSound);
        self.hitStun = 1;
        alarm[1] = 5;
    }
    self.playerDir = point_direction(self.xx, self.yy, global.eplx, global.eply);
    EnemyHomeTurn([] { return bool(scrInView(0, 0, 0)); });
    EnemyVelocity();
    scrCheckCollisionWith(parentWall);
    if (self.xcollision != 0 || self.ycollision != 0) {
        if (self.xcollision != 0) {
            self.xsp = 0;
            direction = 180 - direction;
        }
        if (self.ycollision != 0) {
            self.ysp = 0;
            direction = 360 - direction;
        }
    }
    if (self.xsp != 0) image_xscale = sign(self.xsp);
    self.xx += self.xsp;
    self.yy += self.ysp;
}

GAME_EVENT(enmRedBall, PreCreate, 0) { event_inherited(); }

GAME_EVENT(enmRedBall, Create, 0)
{
    event_inherited();
    self.ehp = 30;
    self.money = 20;
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    EnemyHoming(0.1, 1.2, 0.05, 0.25, 90, 2);
    self.ang16 = 22.5;
    direction = point_direction(x, y, global.plx, global.ply);
    self.playerDir = direction;
    EnemyLookAlong(kEyes, self.playerDir);
    self.active = 1;
    self.emitTimer = 10;
    alarm[0] = self.emitTimer;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
}

GAME_EVENT(enmRedBall, Alarm, 0) { EnemyTrailPuff(703, 0); }

GAME_EVENT(enmRedBall, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmRedBall, Step, 0)
{
    if (!global.pTimeStop) {
        EnemyResumeAnimation();
        if (self.active) Steer();
        x = round(self.xx);
        y = round(self.yy);
    } else {
        image_speed = 0;
    }
    if (EnemyDead()) EnemyDie(kDeath);
    sprite_index = self.hitStun ? kHurtSprite : kBodySprite;
}

GAME_EVENT(enmRedBall, Step, 2) { EnemyCullFormB(); }

GAME_EVENT(enmRedBall, Collision, 4859914a_2f6a_451c_bb16_857a8b1bf8bf) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(enmRedBall, Collision, e0626b67_cdb4_463f_8aad_90182c17fe0d) { EnemyJitter(); }

GAME_EVENT(enmRedBall, Draw, 0)
{
    drawShade();
    draw_self();
    EnemyLookAlong(kEyes, self.playerDir);
    draw_sprite_ext(self.eye, image_index, x, y - 5, self.eyex, 1, 0, 16777215, 1);
}

} // namespace game::enm_red_ball
