// The fire bat: asleep under a ceiling until the ceiling goes or the player is below it,
// then it dives and homes on the target point at a slow speed with a wobble in its aim,
// sliding along walls, under a trail of five flames. A stomp burns the player too.
#include "game/enemies/GasBody.h"

namespace game::enm_firebat {

constexpr int32_t kAwakeSprite = 161, kAsleepSprite = 157;
constexpr EnemyFrame kFrame = {};
constexpr EnemyDeath kDeath = {.atRounded = true, .body = 158, .sound = {111, kEnemyMove}};
constexpr double kFlameLife = 8;

// The flames, born again rising off the bat for 14 to 20 steps.
constexpr PuffEmission kFlames = {0, 1, 0.2, 0.5, 0.4, 0.6, 2.5};

void Fly()
{
    if (self.hit) {
        self.hit = 0;
        EnemySound(112);
        direction = self.hitDir;
        self.movesp = 3;
        image_index = 0;
    }
    const Value wobble = random_range(-20, 20);
    self.playerDir = point_direction(self.xx, self.yy, global.eplx, global.eply) + wobble;
    EnemyHomeTurn(0.00001);
    EnemyVelocity();
    EnemyStopAtWalls();
    xscaleXsp();
    self.xx += self.xsp;
    self.yy += self.ysp;
}

// Asleep it wakes once the ceiling above it has gone or the player is below it.
void Wait()
{
    if (!place_meeting(x, y - 16, parentWall) || global.ply > y) {
        self.active = 1;
        EnemySound(110);
    }
}

GAME_EVENT_INHERITED(enmFirebat, PreCreate, 0)

// The flames age to 8 (`rSize`), past which a sleeping bat leaves them spent.
GAME_EVENT(enmFirebat, Create, 0)
{
    event_inherited();
    self.rSize = kFlameLife;
    self.fPartAmt = 4;
    PuffCloudStart();
    self.ehp = 20;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    EnemyHoming(0.8, 0.8, 0.05, 0.025, 20, 10);
    direction = irandom(359);
    self.money = 10;
    self.active = place_meeting(x, y - 16, parentWall) ? 0 : 1;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
}

GAME_EVENT(enmFirebat, Step, 0)
{
    if (!EnemyFrozen(kFrame)) {
        PuffCloudUpdate([] { GasEmitPuff(kFlames); });
        if (self.active) Fly();
        else Wait();
        x = round(self.xx);
        y = round(self.yy);
    }
    if (self.active) {
        sprite_index = kAwakeSprite;
    } else {
        sprite_index = kAsleepSprite;
        direction = 270;
        self.movesp = 3;
    }
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmFirebat, Step, 2) { scrOutofview(); }

GAME_EVENT(enmFirebat, Collision, subparentEnemy) { direction = EnemyRepelHeading(); }

GAME_EVENT(enmFirebat, Collision, objPlayer_n) { EnemyStompAndHarm(); }

// The body under its flames, the outer layers of all under the inner ones.
GAME_EVENT(enmFirebat, Draw, 0)
{
    draw_self();
    draw_set_colour(255);
    for (int layer = 0; layer < 2; layer++) {
        if (layer == 1 && !self.active) break;
        for (self.i = 0; self.i <= self.fPartAmt; self.i += 1) {
            self.fpx = round(self.fPart(self.i, kPuffX));
            self.fpy = round(self.fPart(self.i, kPuffY));
            self.fpl = self.fPart(self.i, kPuffAge);
            if (!(self.fpl < kFlameLife)) continue;
            const Value sprite = layer == 1 ? 711 : self.active ? 710 : 83;
            draw_sprite(sprite, floor(self.fpl), self.fpx, self.fpy);
        }
    }
}

} // namespace game::enm_firebat
