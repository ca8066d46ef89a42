// Start values of the run-related and record globals, set at game start and at every
// full reset before save.ini is read.
#include "GameNames.h"

namespace game::global_stuff {

GAME_SCRIPT(scrGlobalStuff)
{
    global.tabletOrientation = 0;
    global.masterGain = 0.5;
    global.gameVolume = 1;
    global.hardSpikeActivate = 0;
    global.voidWind = -1;
    global.fightStarted = 0;
    global.easter = 1;
    global.achNoDamage = 1;
    global.achNoLand = 1;
    global.achNoSideroom = 1;
    global.achNoKill = 1;
    global.achNoShot = 1;
    global.newline = "\r";
    global.toggleGuncut = 1;
    global.deathMenuShow = 0;
    global.hardMode = -1;
    global.hardUnlocked = 0;
    global.globalAmbience = 0;
    global.noShot = 0;
    global.gameTime = 0;
    global.showTimer = -1;
    global.bossDead = 0;
    global.ending = 0;
    global.playStyle = 0;
    global.comboMilestone = NewArray();
    global.comboMilestone[0] = 8;
    global.comboMilestone[1] = 15;
    global.comboMilestone[2] = 25;
    global.killCount = 0;
    global.spikeDmg = 1;
    global.wrapMode = 0;
    global.gameGem = 0;
    global.gameGemSaved = 0;
    global.noBgm = -1;
    global.shaderType = 0;
    global.glitchMode = -1;
    // os_type is the same on every instance; the global object always has one.
    if (os_type == os_windows || os_type == os_uwp) global.touchButtonShow = -1;
    else global.touchButtonShow = 1;
    global.totalGems = 0;
    global.highCombo = 0;
    global.surfaceFx = -1;
    global.surfaceDissipate = -1;
    global.surfaceButton = -1;
    global.surfacePause = -1;
    global.surfaceShade = -1;
    return 0;
}

GAME_SCRIPT(scrPlayerRecord)
{
    global.recordFurthestReached = 0;
    global.recordMaxGemsSingleRun = 0;
    global.recordMaxCombo = 0;
    global.recordFastestGame = -1;
    global.recordFastestGameHard = -1;
    return 0;
}

} // namespace game::global_stuff
