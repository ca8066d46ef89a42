// The breakable box: breaks in its step once its hit points are gone, with sound, smoke,
// a flash, debris and sometimes gems; with the chain-reaction upgrade it also fires a
// bullet upwards and sets its neighbouring boxes off five steps later.
#include "game/terrain/WallLook.h"

#include "GameNames.h"

namespace game::obj_box_n {

// Create sets wallHp to 1 and rolls the box's look, break sound and gem state. Step does the whole
// break once wallHp is 0 or less, and alarm 0 is a delayed way to that same point. The end step
// swaps the rolled frame for a neighbour mask while autoTile is set and checked is 0.
constexpr int32_t kBurstSprite = 603;
constexpr int32_t kChainShotSound = 342;

Value BreakSound()
{
    if (global.area == 1 || global.area == 3) return choose(171, 172, 173, 174);
    if (global.area == 2) return choose(175, 176, 177, 178);
    if (global.area == 4) return choose(179, 180, 181, 182);
    return 171;
}

GAME_EVENT_INHERITED(objBox_n, PreCreate, 0)

GAME_EVENT(objBox_n, Create, 0)
{
    event_inherited();
    self.material = "breakable";
    self.wallHp = 1;
    self.breakSound = BreakSound();
    self.autoTile = 0;
    self.checked = 0;
    TakeWallSheet();
    image_speed = 0;
    image_index = choose(16, 17);
    // irandom includes its upper bound, so the chance is 1 in 51. A winning roll that survives the
    // area and room tests becomes 2 below, which pays scrCurrencySpawn(10) on breaking.
    self.haveGem = irandom(50) == 0 ? 1 : 0;
    if (global.area == 3) self.haveGem = 0;
    if (groundRoom()) self.haveGem = 0;
    if (self.haveGem == 1) {
        self.haveGem = 2;
        image_index = 22;
    }
}

GAME_EVENT(objBox_n, Alarm, 0) { self.wallHp = 0; }

GAME_EVENT(objBox_n, Step, 0)
{
    if (self.wallHp <= 0) {
        soundPlayOL(self.breakSound, 50, false, true, "waterThings");
        scrSmokefx(x, y + 4, 1, 0);
        scrFlashballfx(x, y, 1, 0, 2);
        scrEffectSpawn(x, y + 12, kBurstSprite, 0.5, 270, -60000);
        if (global.pugChainReaction) {
            self.myBullet = instance_create(x, y, bulletDrone);
            of.bDir(self.myBullet) = 90;
            of.bdmg(self.myBullet) = 20;
            soundPlay(kChainShotSound, 50, false, true);
        }
        if (global.pugChainReaction) {
            const int32_t offsets[4][2] = {{0, -16}, {16, 0}, {0, 16}, {-16, 0}};
            for (const auto& offset : offsets) {
                // Only the four direct neighbours are looked up, not diagonals. Each one found
                // breaks through its own Step and passes the chain on from there.
                self.target = instance_place(x + offset[0], y + offset[1], objBox_n);
                if (self.target != noone) {
                    of.alarm(self.target)[0] = 5;
                    // Makes an auto-tiled neighbour work out its mask again at its end step, when
                    // this box no longer counts.
                    if (self.autoTile) of.checked(self.target) = 0;
                }
            }
        }
        // The event runs on after the destroy, so x, y and haveGem can still place the debris and
        // gems.
        instance_destroy();
        instance_create(x, y, breakablesDebris);
        if (!global.lowSpec) instance_create(x, y, breakablesDebris);
        if (global.area != 4) {
            if (self.haveGem == 1) scrCurrencySpawn(3);
            if (self.haveGem == 2) scrCurrencySpawn(10);
        }
    }
    alarmStop(0);
}

GAME_EVENT(objBox_n, Step, 2)
{
    scrOutofview();
    if (self.autoTile && !self.checked) {
        // The frame is the bare mask, 0 to 15: boxes above and to the right give 1 + 2 = 3, and
        // losing the upper one leaves 2.
        self.i = NeighbourMask(objBox_n);
        self.material = "wood";
        image_index = self.i;
        self.checked = 1;
    }
}

} // namespace game::obj_box_n
