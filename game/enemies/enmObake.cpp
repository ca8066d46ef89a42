// The ghost: passes through walls; it chases at once or first rises to a random height
// under the player and pops out, then homes on the target point turning 6 degrees a step,
// kept inside the well's middle strip; a hit knocks it back, and it turns angry when a
// linked small ghost dies.
#include "game/enemies/EnemyPattern.h"
#include "game/enemies/EnemySteering.h"

namespace game::enm_obake {

constexpr int32_t kHidingSprite = 203, kChaseSprite = 192, kAngrySprite = 193;
constexpr int32_t kHitSound = 128, kPopSound = 129, kDeathSound = 127;
constexpr EnemyDeath kDeath = {.form = EnemyDeathForm::Burst, .body = kDeadSpr, .sound = {kDeathSound, kEnemyMove}};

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

void Rise()
{
    if (self.ascent == 1) {
        self.ysp = -2.25;
        self.randLock = global.ply + self.randAscent;
        if (self.yy < self.randLock) self.ascent = 2;
    } else if (self.ascent == 2) {
        self.ysp += 0.175;
        if (self.yy > self.randLock) {
            self.ascent = 0;
            self.idleSpr = kChaseSprite;
            emitSmoke(x + 8, y, 0, 4);
            emitSmoke(x - 8, y, 180, 4);
            EnemySound(kPopSound);
        }
    }
}

void Chase()
{
    if (self.idleSpr != kChaseSprite) self.idleSpr = kChaseSprite;
    self.playerDir = point_direction(self.xx, self.yy, global.eplx, global.eply);
    EnemyHomeTurn();
    EnemyVelocity();
}

void Haunt()
{
    if (self.hit) {
        self.hit = 0;
        self.movesp = -0.8;
        EnemySound(kHitSound);
        image_index = 0;
        self.ascent = 0;
        self.hitStun = 1;
        alarm[1] = 8;
    }
    if (self.avenge == 1) TurnAngry();
    Rise();
    if (self.ascent == 0) Chase();
    EnemyKeepInStrip();
    xscalePlx();
    self.xx += self.xsp;
    self.yy += self.ysp;
}

GAME_EVENT(enmObake, PreCreate, 0) { event_inherited(); }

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
        EnemyDie(kDeath, [] {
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
    const Value top = __view_get(1, 0);
    if ((y < top - 320 || y > top + 3000) && room == rmMain) {
        ForEachBaby([](const Value& baby) { WITH(baby) instance_destroy(); });
        instance_destroy();
    }
}

GAME_EVENT(enmObake, Collision, d4f7046c_7f2b_41aa_93ed_c4462a64c7d3) { EnemyJitter(); }

GAME_EVENT(enmObake, Collision, 4859914a_2f6a_451c_bb16_857a8b1bf8bf) { typStompable(); }

} // namespace game::enm_obake
