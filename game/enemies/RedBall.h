// The red balls (the red ball and the neon red ball): home on the target point, speeding up
// only while heading at it on screen, bounce off walls, are knocked back along a shot,
// trail rising puffs, hurt on every touch and look at their target with an eye drawn over
// the body. Each keeps its values in a `RedBall` table.
#pragma once

#include "game/enemies/EnemyFrame.h"
#include "game/enemies/EnemySteering.h"

namespace game {

// How a ball leaves a wall: with the heading mirrored as 180 - d and 360 - d, or by the
// mirror table of the floaters, which keeps the stored heading's sign (EnemyBounce).
enum class RedBallBounce : uint8_t { Mirror, Table };

struct RedBall {
    double ehp, money;
    double movesp, maxsp;
    int32_t bodySprite, hurtSprite;
    RedBallBounce bounce;
};

constexpr int32_t kRedBallHitSound = 126;
constexpr EnemyDeath kRedBallDeath = {.form = EnemyDeathForm::Burst, .sound = {125, kEnemyMove}};

// The eye looks along the bearing to the target: down 181, sideways 182, diagonally down
// 183, diagonally up 184, up 185.
constexpr HeadingLooks kRedBallEyes = {.side = 182, .diagonalUp = 184, .up = 185, .diagonalDown = 183, .down = 181};

inline void RedBallCreate(const RedBall& ball)
{
    self.ehp = ball.ehp;
    self.money = ball.money;
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    EnemyHoming(ball.movesp, ball.maxsp, 0.05, 0.25, 90, 2);
    self.ang16 = 22.5;
    direction = point_direction(x, y, global.plx, global.ply);
    self.playerDir = direction;
    EnemyFirstLook(kRedBallEyes, self.playerDir);
    self.active = 1;
    self.emitTimer = 10;
    alarm[0] = self.emitTimer;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
}

inline void RedBallSteer(const RedBall& ball)
{
    if (self.hit) {
        self.hit = 0;
        direction = self.hitDir;
        self.movesp = 3;
        image_index = 0;
        EnemySound(kRedBallHitSound);
        self.hitStun = 1;
        alarm[1] = 5;
    }
    self.playerDir = point_direction(self.xx, self.yy, global.eplx, global.eply);
    EnemyHomeTurn([] { return bool(scrInView(0, 0, 0)); });
    EnemyVelocity();
    scrCheckCollisionWith(parentWall);
    if (ball.bounce == RedBallBounce::Table) {
        EnemyBounce();
    } else if (self.xcollision != 0 || self.ycollision != 0) {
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

inline void RedBallStep(const RedBall& ball)
{
    if (!global.pTimeStop) {
        EnemyResumeAnimation();
        if (self.active) RedBallSteer(ball);
        x = round(self.xx);
        y = round(self.yy);
    } else {
        image_speed = 0;
    }
    if (EnemyDead()) EnemyDie(kRedBallDeath);
    sprite_index = self.hitStun ? ball.hurtSprite : ball.bodySprite;
}

inline void RedBallDraw()
{
    drawShade();
    draw_self();
    EnemyLookAlong(kRedBallEyes, self.playerDir);
    draw_sprite_ext(self.eye, image_index, x, y - 5, self.eyex, 1, 0, 16777215, 1);
}

} // namespace game
