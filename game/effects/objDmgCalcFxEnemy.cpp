// The damage an enemy took, "-" and the amount, rising for 45 steps.
#include "GameNames.h"

namespace game::obj_dmg_calc_fx_enemy {

GAME_EVENT_INHERITED(objDmgCalcFxEnemy, PreCreate, 0)

GAME_EVENT(objDmgCalcFxEnemy, Create, 0)
{
    self.dmgamt = 0;
    self.ysp = 3;
    alarm[0] = 45;
}

GAME_EVENT(objDmgCalcFxEnemy, Alarm, 0) { instance_destroy(); }

GAME_EVENT(objDmgCalcFxEnemy, Step, 0)
{
    y -= self.ysp;
    self.ysp *= 0.9;
}

GAME_EVENT(objDmgCalcFxEnemy, Draw, 0)
{
    draw_set_halign(fa_center);
    scrDrawBorderText(x, y, Value("-") + string(self.dmgamt));
    draw_set_halign(fa_left);
}

} // namespace game::obj_dmg_calc_fx_enemy
