// The dark wanderer: a dark soul that roams on curves whose turn rate it draws anew every
// 30 to 180 steps, or straight at a player closer than 96 pixels; a shot drops it to a
// crawl along the bullet's path. Walls mirror it from the next step on; it casts a shade.
#include "game/enemies/DarkSoul.h"

namespace game::enm_dark_wander {

constexpr GasBody kBody = {.frame = {.stunAlarm = 1},
                           .rSize = 10,
                           .fPartAmt = 16,
                           .emission = kSlowRisingPuffs,
                           .tail = GasTail::Bounce,
                           .stompEnds = false,
                           .look = GasLook::Discs,
                           .fill = PuffFill::FourFifths,
                           .deathSound = {6}};

void Wander()
{
    GasBodyHit(kBody, [] {
        direction = self.hitDir;
        self.movesp = 0.3;
    });
    EnemyWanderCurve();
}

GAME_EVENT_INHERITED(enmDarkWander, PreCreate, 0)

GAME_EVENT(enmDarkWander, Create, 0)
{
    event_inherited();
    sprite_index = 226;
    self.ehp = 50;
    self.xsp = 0;
    self.ysp = 0;
    EnemyFirstCourse();
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    EnemyCruise();
    direction = random(359);
    self.money = 10;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
    GasBodyCreate(kBody);
}

GAME_EVENT(enmDarkWander, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmDarkWander, Alarm, 2) { EnemyChangeCourse(); }

GAME_EVENT(enmDarkWander, Step, 0) { GasBodyStep(kBody, Wander); }

GAME_EVENT(enmDarkWander, Step, 2) { EnemyCullFormB(); }

GAME_EVENT(enmDarkWander, Collision, subparentEnemy) { EnemyJitter(); }

GAME_EVENT(enmDarkWander, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(enmDarkWander, Draw, 0)
{
    drawShade();
    GasBodyDraw(kBody);
}

} // namespace game::enm_dark_wander
