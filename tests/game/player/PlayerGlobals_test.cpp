// The player's run-wide globals and the control globals as the game's start leaves them.
#include "game/GameFixture.h"

#include <iterator>

namespace {

using namespace game;

// Checks a table of globals, and one variable of self, against the values they hold once the base
// fixture has started the game, with no room entered or step run by the test itself.
class PlayerGlobalsTest : public GameFixture {};

TEST_F(PlayerGlobalsTest, StartValues)
{
    const struct {
        kit::Ref variable;
        double value;
    } starts[] = {
        {global.grav, 0.2},           {global.maxgrav, 7},         {global.noControl, 0},
        {global.pTimeStop, 0},        {global.death, 0},           {global.ammo, 8},
        {global.stammo, 8},           {global.pGunLevel, 0},
        {global.playerHpMax, 4},      {global.playerHp, 4},        {global.heartPieceMax, 4},
        {global.plx, RealOf(x)},      {global.ply, RealOf(y)},     {global.plxDir, 1},
        {global.pCamFocus, -1},       {global.gemStreakTimerStart, 300}, {global.gemStreakThreshold, 100},
        {global.oxygen, 100},         {global.oxygenDepRate, 13},  {global.puDepletionRate, 0.1},
        {global.area, 0},             {global.level, 0},           {global.inDebt, 0},
        {global.bodiesEaten, 0},      {global.pauseInput, 0},      {global.anyInput, 0},
        {global.dTouchUpHeld, 0},     {self.analogPressed, 0},
    };
    // Each mismatch is reported and the loop goes on. The number printed is the entry's place in
    // the table counted from 0, so 5 is global.ammo.
    for (size_t n = 0; n < std::size(starts); n++) EXPECT_EQ(RealOf(starts[n].variable), starts[n].value) << n;
}

} // namespace
