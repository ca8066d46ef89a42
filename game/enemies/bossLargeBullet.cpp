// The final boss's heavy shot: an enmbul1 flight drawn as a red disc with a white core,
// trailing a plume of shrinking circles that drift upwards.
#include "game/enemies/EnemyBullet.h"
#include "game/enemies/PuffCloud.h"

namespace game::boss_large_bullet {

void Reemit()
{
    self.fPart(self.i, kPuffAge) = 0;
    self.spRand = 1;
    const Value divisor = random_range(3, 5);
    const Value side = choose(-1, 1, 0);
    self.spRandx = self.spRand / divisor * side;
    self.spRandy = self.spRand - abs(self.spRandx);
    self.posRand = random_range(-2, 2);
    self.fPart(self.i, kPuffX) = x + self.posRand;
    self.fPart(self.i, kPuffY) = y + self.posRand;
    self.fPart(self.i, kPuffXsp) = self.spRandx;
    self.fPart(self.i, kPuffYsp) = -self.spRandy;
    self.fPart(self.i, kPuffAgeStep) = random_range(0.5, 0.7);
}

GAME_EVENT_INHERITED(bossLargeBullet, PreCreate, 0)

GAME_EVENT(bossLargeBullet, Create, 0)
{
    EnemyBulletDefaults(0.5);
    self.rSize = 10;
    self.fPartAmt = 10;
    for (self.i = 0; self.i <= self.fPartAmt; self.i += 1) {
        self.fPart(self.i, kPuffX) = x;
        self.fPart(self.i, kPuffY) = y;
        self.fPart(self.i, kPuffAge) = self.i;
        self.fPart(self.i, kPuffXsp) = 1;
        self.fPart(self.i, kPuffYsp) = -0.2;
        self.fPart(self.i, kPuffAgeStep) = 0.7;
    }
    image_speed = 0.2;
}

GAME_EVENT(bossLargeBullet, Step, 0)
{
    EnemyBulletSetUp();
    if (!global.pTimeStop) {
        PuffCloudUpdate(Reemit);
        EnemyBulletFly();
    }
    EnemyBulletPlace();
    if (!scrInView(-64, -160, 160)) instance_destroy();
    if (global.bossDead) instance_destroy();
}

GAME_EVENT(bossLargeBullet, Collision, objPlayer_n) { EnemyBulletHitsPlayer(); }

// The core discs take the colour the passes left current; the colour is not restored.
GAME_EVENT(bossLargeBullet, Draw, 0)
{
    drawShade();
    self.inColor = 16777215;
    self.outColor = 255;
    PuffCloudDrawPass(self.outColor, PuffFill::Whole);
    PuffCloudCore(PuffFill::Whole);
    PuffCloudDrawPass(self.inColor, PuffFill::TwoThirds);
    PuffCloudCore(PuffFill::TwoThirds);
}

} // namespace game::boss_large_bullet
