// The ghost: passes through walls; it chases at once or first rises to a random height
// under the player and pops out, then homes on the target point turning 6 degrees a step,
// kept inside the well's middle strip; a hit knocks it back, and it turns angry when a
// linked small ghost dies.
#include "game/enemies/GhostHaunt.h"

namespace game::enm_obake {

constexpr int32_t kHidingSprite = 203, kAngrySprite = 193;
constexpr Ghost kGhost = {.chaseSprite = 192, .stunSteps = 8};

// Calls `act` with each linked small ghost.
template <typename Act>
void ForEachBaby(Act act)
{
    for (int row = 0; row <= 1; row++)
        if (self.myBaby(row, 1)) act(Value(self.myBaby(row, 0)));
}

void TurnAngry()
{
    self.movesp = 1;
    self.maxsp = 2;
    self.acclamt = 0.05;
    self.dcclamt = 0.001;
    self.avenge = 2;
    self.ehp = 50;
    EnemyDeathPuffs();
    ForEachBaby([](const Value& baby) {
        if (!of.avenge(baby)) of.avenge(baby) = 1;
    });
}

void Haunt()
{
    GhostHit(kGhost);
    if (self.avenge == 1) TurnAngry();
    GhostMove(kGhost);
}

GAME_EVENT_INHERITED(enmObake, PreCreate, 0)

GAME_EVENT(enmObake, Create, 0)
{
    event_inherited();
    self.idleSpr = kHidingSprite;
    self.dmgSpr = 194;
    self.deadSpr = 195;
    self.ascent = choose(0, 1);
    self.randAscent = irandom_range(36, 96);
    self.ehp = 70;
    self.money = 20;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    EnemyHoming(0.1, 1, 0.05, 0.001, 10, 6);
    direction = point_direction(x, y, global.plx, global.ply);
    self.playerDir = direction;
    self.avenge = 0;
    self.myBaby(0, 1) = 0;
    self.myBaby(1, 1) = 0;
    self.active = 1;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
    image_index = irandom(3);
}

GAME_EVENT(enmObake, Alarm, 0) { EnemyTrailPuff(703, 0); }

GAME_EVENT(enmObake, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmObake, Step, 0)
{
    if (global.pTimeStop) {
        image_speed = 0;
    } else {
        EnemyResumeAnimation();
        if (self.active) Haunt();
        x = round(self.xx);
        y = round(self.yy);
    }
    if (EnemyDead()) {
        EnemyDie(kGhostDeath, [] {
            ForEachBaby([](const Value& baby) {
                of.avenge(baby) = 1;
                of.mother(baby) = 0;
            });
        });
    }
    if (self.hitStun) sprite_index = self.dmgSpr;
    else if (self.avenge != 0) sprite_index = kAngrySprite;
    else sprite_index = self.idleSpr;
    mask_index = sprite_index;
}

// Its own culling, which takes the linked small ghosts with it.
GAME_EVENT(enmObake, Step, 2)
{
    if (GhostOutOfReach()) {
        ForEachBaby([](const Value& baby) { WITH(baby) instance_destroy(); });
        instance_destroy();
    }
}

GAME_EVENT(enmObake, Collision, subparentEnemy) { EnemyJitter(); }

GAME_EVENT(enmObake, Collision, objPlayer_n) { typStompable(); }

} // namespace game::enm_obake
