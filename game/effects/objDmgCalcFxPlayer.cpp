// The damage the player took, "-" and the amount in red, rising and drifting away from
// where the hit came from for 60 steps.
#include "GameNames.h"

namespace game::obj_dmg_calc_fx_player {

// xsp until the first step, which computes it from the enemydir the creator has set by then.
constexpr double kDriftNotComputed = 999;

GAME_EVENT_INHERITED(objDmgCalcFxPlayer, PreCreate, 0)

GAME_EVENT(objDmgCalcFxPlayer, Create, 0)
{
    self.dmgamt = 0;
    self.enemydir = 0;
    self.ysp = 3;
    self.xsp = kDriftNotComputed;
    alarm[0] = 60;
}

GAME_EVENT(objDmgCalcFxPlayer, Alarm, 0) { instance_destroy(); }

GAME_EVENT(objDmgCalcFxPlayer, Step, 0)
{
    if (self.xsp == kDriftNotComputed) self.xsp = lengthdir_x(2, self.enemydir);
    y -= self.ysp;
    x += self.xsp;
    self.ysp *= 0.8;
    self.xsp *= 0.8;
}

GAME_EVENT(objDmgCalcFxPlayer, Draw, 0)
{
    draw_set_halign(fa_center);
    scrDrawBorderTextRed(x, y, Value("-") + string(self.dmgamt));
    draw_set_halign(fa_left);
}

} // namespace game::obj_dmg_calc_fx_player
