// The two bullets that hurt the player: the hostile keeper's attack area, which also
// breaks each breakable wall once, and the skeleton's bone, which arcs, spins and breaks.
#include "game/bullets/BulletLife.h"

namespace game::enemy_bullets {

constexpr int32_t kBreakSprite = 85;
constexpr int32_t kSpentMask = 582;

void BoneBreaks() { scrFxNol(kBreakSprite, 0.3); }

GAME_EVENT_INHERITED(enemyBulletAni, PreCreate, 0)

GAME_EVENT(enemyBulletAni, Create, 0)
{
    image_speed = 0.5;
    self.bdmg = 1;
    self.bimpactx = 3;
    self.bimpacty = 2;
    // With a count of zero the search loop reads nothing, so the array needs no first entry.
    self.memWallCount = 0;
}

GAME_EVENT(enemyBulletAni, Collision, objPlayer_n)
{
    scrTypicalDamage(self.bdmg, self.bimpactx, self.bimpacty);
}

GAME_EVENT(enemyBulletAni, Collision, subparentShootableWall)
{
    // Worked out anew for each touch. With wall A remembered (count 1), touching A again sets the
    // flag and costs nothing; wall B loses 50, goes to index 1 and the count becomes 2.
    self.noDmg4wall = 0;
    for (Value i = 0; i < self.memWallCount; i += 1)
        if (self.bulletMemWall[i] == other.id) self.noDmg4wall = 1;
    if (self.noDmg4wall == 0) {
        other.wallHp -= 50;
        self.bulletMemWall[self.memWallCount] = other.id;
        self.memWallCount += 1;
    }
}

GAME_EVENT(enemyBulletAni, Other, 7) { action_kill_object(); }

GAME_EVENT_INHERITED(bulletEnmBone, PreCreate, 0)

GAME_EVENT(bulletEnmBone, Create, 0)
{
    event_inherited();
    self.xsp = random_range(0.5, 2);
    self.ysp = random_range(-4, -1);
    self.ugrav = 0.1;
    // The unrounded position. Moving x and y directly would lose small steps to rounding, such as
    // a vertical speed of 0.3 near the top of the arc.
    self.xx = x;
    self.yy = y;
    self.active = 1;
    self.objHp = 1;
    self.imgSp = random_range(0.05, 0.5);
}

GAME_EVENT(bulletEnmBone, Step, 0)
{
    // Stopped time leaves the speeds untouched, so the arc resumes where it paused.
    if (global.pTimeStop) {
        image_speed = 0;
    } else {
        if (image_speed != self.imgSp) image_speed = self.imgSp;
        self.ysp += self.ugrav;
        self.xx += self.xsp;
        self.yy += self.ysp;
        x = round(self.xx);
        y = round(self.yy);
        if (self.objHp <= 0 && self.active) {
            image_speed = 0;
            mask_index = kSpentMask;
            self.xsp = 0;
            self.ysp = 0;
            // Cleared so that a player collision still handled for this bone returns without
            // damage.
            self.active = 0;
            instance_destroy();
            BoneBreaks();
        }
    }
    // Outside the time check, so a frozen bone out of view goes too.
    if (!scrInView(0, 0, 0)) instance_destroy();
}

GAME_EVENT(bulletEnmBone, Collision, objPlayer_n)
{
    if (!self.active) return;
    // In stopped time the touch still breaks the bone, but without damage.
    if (!global.pTimeStop) scrTypicalDamage(1, 3, 2);
    BoneBreaks();
    instance_destroy();
}

GAME_EVENT(bulletEnmBone, Collision, subparentSolidWall)
{
    BoneBreaks();
    instance_destroy();
}

GAME_EVENT(bulletEnmBone, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::enemy_bullets
