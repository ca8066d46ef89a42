// The test rising gas: a rising gas that climbs through the view once, slower and with
// faster smoke, wearing the sinking gas's face, and turns into a fast descender at its
// place once it has risen out above. It ignores other gas enemies.
#include "game/enemies/GasBody.h"
#include "game/enemies/GasCourse.h"

namespace game::test_asc_desc {

constexpr GasBody kBody = {.frame = {.stunAlarm = 1},
                           .rSize = 6,
                           .fPartAmt = 6,
                           .emission = kSinkingPuffs,
                           .tail = GasTail::Free,
                           .look = GasLook::Sprite,
                           .stunned = kWhiteRed,
                           .deathSound = {121, kEnemyMove},
                           .deathFlash = true};

GAME_EVENT_INHERITED(testAscDesc, PreCreate, 0)

GAME_EVENT(testAscDesc, Create, 0)
{
    event_inherited();
    GasRiserValues(GasStart::SameSide, 0.5, 1);
    sprite_index = kGasFaceSprite;
    GasRiserCourse();
    GasBodyCreate(kBody);
}

GAME_EVENT(testAscDesc, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(testAscDesc, Step, 0)
{
    GasBodyStep(kBody, [] { GasRise(kBody); });
}

GAME_EVENT(testAscDesc, Step, 2)
{
    if (self.yy < __view_get(1, 0) - 64) {
        instance_create(x, y, gasDescendFast);
        instance_destroy();
    }
    scrOutofview();
}

GAME_EVENT(testAscDesc, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(testAscDesc, Collision, subparentGas) {}

GAME_EVENT(testAscDesc, Draw, 0) { GasBodyDraw(kBody); }

} // namespace game::test_asc_desc
