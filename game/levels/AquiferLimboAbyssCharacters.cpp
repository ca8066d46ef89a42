// The character builders of the Aquifer, Limbo and the Abyss, and Limbo's two variants
// that no area selects.
#include "game/levels/AreaCharacters.h"

#include "GameNames.h"

namespace game {

// Each pass draws fresh offsets, so the four instances scatter independently and may overlap. With
// buildx at 160, bx falls between 128 and 192.
void BubbleBurst(int32_t object)
{
    for (int32_t n = 0; n < 4; ++n) {
        const Value bx = self.buildx + random_range(-32, 32);
        const Value by = CellY() + random_range(-16, 16);
        instance_create(bx, by, object);
    }
}

// Each flag is read in one case alone. With a flag off, its character still matches here but
// places nothing, so the cell stays empty.
void LimboCharacter(bool bubbles, bool spinningGas)
{
    switch (CellCharacter()) {
    case 'A': instance_create(self.buildx, CellY(), objSpike_n); break;
    case '^':
        // An even draw, so about half of the '^' cells get the spike that 'A' places every time.
        if (choose(0, 1)) instance_create(self.buildx, CellY(), objSpike_n);
        break;
    case 'C': instance_create(self.buildx, CellY(), limboDebris); break;
    case '`':
        if (bubbles) BubbleBurst(airBubbleMicro);
        break;
    case 'b':
        if (choose(0, 1) == 1) instance_create(self.buildx, CellY(), enmEyefish);
        break;
    case 'd':
        // The draw comes last, so without the gas or in hard mode the test stops early and uses up
        // no random number.
        if (spinningGas && !global.hardMode && choose(0, 1) == 1) instance_create(self.buildx, CellY(), gasSpin);
        break;
    case '%':
        if (choose(0, 1) == 1) instance_create(self.buildx, CellY(), enmCrawler);
        break;
    default: break;
    }
}

} // namespace game

namespace game::aquifer_limbo_abyss_characters {

GAME_SCRIPT(builderAquifer)
{
    switch (CellCharacter()) {
    case 'A': instance_create(self.buildx, CellY(), coralSpike); break;
    case 'S': instance_create(self.buildx, CellY(), GateSwitch); break;
    case 'T':
        if (!global.hardMode) instance_create(self.buildx, CellY(), Clam);
        break;
    case '`': BubbleBurst(airBubbleMicro); break;
    // The x is fixed at 160 instead of buildx, so only the row of '~' matters, and a second '~' in
    // that row would put another WaterLine on the same spot.
    case '~': instance_create(160, CellY(), WaterLine); break;
    case '>': instance_create(self.buildx, CellY(), enmShooter); break;
    default: break;
    }
    return 0;
}

GAME_SCRIPT(builderLimbo)
{
    LimboCharacter(true, true);
    return 0;
}

// A '`' cell stays empty here, while 'd' can still give gasSpin outside hard mode.
GAME_SCRIPT(builderLimbo_new)
{
    LimboCharacter(false, true);
    return 0;
}

GAME_SCRIPT(builderSpacey)
{
    LimboCharacter(false, false);
    return 0;
}

// "Q" gives one gun module between two refills of the chunks, none while the boss is in
// its state 1; with no boss its state reads 0.
GAME_SCRIPT(builderBoss)
{
    // Letters belong to their builder: 'T' is an airTank here but a Clam in builderAquifer, and
    // 'A' is a coralSpike here but objSpike_n in Limbo.
    switch (CellCharacter()) {
    case 'A': instance_create(self.buildx, CellY(), coralSpike); break;
    case 'C': instance_create(self.buildx, CellY(), limboDebris); break;
    case 'M': instance_create(self.buildx, CellY(), spikeTrap); break;
    case 'T': instance_create(self.buildx, CellY(), airTank); break;
    case '`': BubbleBurst(airBubbleMicro); break;
    case ',': BubbleBurst(limboShard); break;
    case 'Q':
        // A 'Q' met during state 1 leaves the flag clear, so the first 'Q' walked after that state
        // still gives the module. scrLevelPat6, scrBossPat2 and scrBossPat3 clear the flag; the
        // later boss scripts leave it as it is.
        if (!self.bossItemSpawn && !(instance_exists(FINALBOSS) && of.state(FINALBOSS) == 1)) {
            self.bossItemSpawn = 1;
            instance_create(self.buildx, CellY(), GunModule);
        }
        break;
    case '9': instance_create(self.buildx, CellY(), TomatoObtainable); break;
    case 'J':
        if (choose(0, 1)) instance_create(self.buildx, CellY(), Torch);
        break;
    case 'Z': instance_create(self.buildx, CellY(), catacombThings); break;
    case 'z': instance_create(self.buildx, CellY(), FINALBOSS); break;
    case 'q': instance_create(self.buildx, CellY(), Cat); break;
    default: break;
    }
    return 0;
}

} // namespace game::aquifer_limbo_abyss_characters
