// The final boss's heavy shot: an enmbul1 flight drawn as a red disc with a white core,
// trailing a plume of shrinking circles that drift upwards.
#include "game/enemies/EnemyBullet.h"

namespace game {

namespace {

// The columns of a trail particle's row: position, life, velocity and life per step.
enum Column { kX = 0, kY = 1, kLife = 2, kXsp = 3, kYsp = 4, kGrowth = 5 };

void Reemit()
{
    self.fPart(self.i, kLife) = 0;
    self.spRand = 1;
    const Value divisor = random_range(3, 5);
    const Value side = choose(-1, 1, 0);
    self.spRandx = self.spRand / divisor * side;
    self.spRandy = self.spRand - abs(self.spRandx);
    self.posRand = random_range(-2, 2);
    self.fPart(self.i, kX) = x + self.posRand;
    self.fPart(self.i, kY) = y + self.posRand;
    self.fPart(self.i, kXsp) = self.spRandx;
    self.fPart(self.i, kYsp) = -self.spRandy;
    self.fPart(self.i, kGrowth) = random_range(0.5, 0.7);
}

void Trail()
{
    for (self.i = 0; self.i <= self.fPartAmt; self.i += 1) {
        if (self.fPart(self.i, kLife) < self.rSize) {
            self.fPart(self.i, kLife) += self.fPart(self.i, kGrowth);
            self.fPart(self.i, kX) += self.fPart(self.i, kXsp);
            self.fPart(self.i, kY) += self.fPart(self.i, kYsp);
        } else if (self.active) {
            Reemit();
        } else {
            self.fPart(self.i, kLife) = self.rSize + 1;
        }
    }
}

// The living particles in `colour`, their radius divided by `shrink`.
void DrawParticles(const Value& colour, double shrink)
{
    for (self.i = 0; self.i <= self.fPartAmt; self.i += 1) {
        self.fpx = round(self.fPart(self.i, kX));
        self.fpy = round(self.fPart(self.i, kY));
        self.fpl = self.fPart(self.i, kLife);
        if (self.fpl < self.rSize) {
            draw_set_colour(colour);
            draw_circle(self.fpx, self.fpy, (self.rSize - self.fpl) / shrink, false);
        }
    }
}

} // namespace

GAME_EVENT(bossLargeBullet, PreCreate, 0) { event_inherited(); }

GAME_EVENT(bossLargeBullet, Create, 0)
{
    EnemyBulletDefaults(0.5);
    self.rSize = 10;
    self.fPartAmt = 10;
    for (self.i = 0; self.i <= self.fPartAmt; self.i += 1) {
        self.fPart(self.i, kX) = x;
        self.fPart(self.i, kY) = y;
        self.fPart(self.i, kLife) = self.i;
        self.fPart(self.i, kXsp) = 1;
        self.fPart(self.i, kYsp) = -0.2;
        self.fPart(self.i, kGrowth) = 0.7;
    }
    image_speed = 0.2;
}

GAME_EVENT(bossLargeBullet, Step, 0)
{
    EnemyBulletSetUp();
    if (!global.pTimeStop) {
        Trail();
        EnemyBulletFly();
    }
    EnemyBulletPlace();
    if (!scrInView(-64, -160, 160)) instance_destroy();
    if (global.bossDead) instance_destroy();
}

GAME_EVENT(bossLargeBullet, Collision, 4859914a_2f6a_451c_bb16_857a8b1bf8bf) { EnemyBulletHitsPlayer(); }

// The core discs take the colour the passes left current; the colour is not restored.
GAME_EVENT(bossLargeBullet, Draw, 0)
{
    drawShade();
    self.inColor = 16777215;
    self.outColor = 255;
    DrawParticles(self.outColor, 1);
    if (self.active) draw_circle(x, y, self.rSize, false);
    DrawParticles(self.inColor, 1.5);
    if (self.active) draw_circle(x, y, self.rSize / 1.5, false);
}

} // namespace game
