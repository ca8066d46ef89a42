// The character builders of the Cavern and the Catacombs: decorations, hazards and the
// enemies that the chunks place, thinned out at random.
#include "game/levels/AreaCharacters.h"

#include "GameNames.h"

namespace game::cavern_catacombs_characters {

// Every character draws its gate, whatever it is, so that a seed gives one level.
GAME_SCRIPT(builderCavern)
{
    const char c = CellCharacter();
    if (c == 'I' || c == 'J') instance_create(self.buildx, CellY(), Torch);
    // The && makes the draw for '^' alone, and four in five are kept.
    if (c == '^' && choose(0, 1, 1, 1, 1)) instance_create(self.buildx, CellY(), Scattered16);
    // Torches and scatter are placed by now, so this gate thins out only the enemies: it opens
    // with a chance of 1/3 on level 1, 2/4 on level 2 and 3/5 on level 3.
    bool open = random(global.level + 2) <= global.level;
    // Hard mode gives a closed gate a second chance of 4/5; on level 1 that makes 1/3 + 2/3 * 4/5,
    // about 87 in 100.
    if (!open && global.hardMode) open = random(5) > 1;
    if (!open) return 0;
    switch (c) {
    case 'a': instance_create(self.buildx, CellY(), enmSnake); break;
    case 'b': instance_create(self.buildx, CellY(), enmBat); break;
    case 'c':
        // This draw comes on top of the gate: on level 2 outside hard mode, 1/2 * 1/2 leaves one
        // in four.
        if (global.level >= 2 && choose(0, 1)) instance_create(self.buildx, CellY(), enmCrawler);
        break;
    case 'd': instance_create(self.buildx, CellY(), enmFrog); break;
    case 'e': instance_create(self.buildx, CellY(), enmSnail); break;
    case 't': instance_create(self.buildx, CellY(), enmGroundTurtle); break;
    case '%': instance_create(self.buildx, CellY(), choose(enmFrog, enmSnake, enmCrawler, enmGroundTurtle)); break;
    default: break;
    }
    return 0;
}

// Has no common gate: a case that thins out its objects makes its own draw. SharedCharacter reads
// the same cell afterwards, so a character handled in both would place the objects of both.
GAME_SCRIPT(builderCatacomb)
{
    switch (CellCharacter()) {
    case 'A': instance_create(self.buildx, CellY(), objSpike_n); break;
    case 'M': instance_create(self.buildx, CellY(), spikeTrap); break;
    case 'J':
        if (choose(0, 1, 1)) instance_create(self.buildx, CellY(), Torch);
        break;
    case 'Z': instance_create(self.buildx, CellY(), catacombThings); break;
    case 'Y':
        if (choose(0, 1, 1)) instance_create(self.buildx, CellY(), Cobweb);
        break;
    case 'P': instance_create(self.buildx, CellY(), Chain); break;
    case 'a':
        if (choose(0, 1) == 1) instance_create(self.buildx, CellY(), enmSnake);
        break;
    case 'b':
        if (choose(0, 0, 0, 1)) instance_create(self.buildx, CellY(), enmBat);
        break;
    case 'c':
        if (choose(0, 1) == 1) instance_create(self.buildx, CellY(), enmJumpySkull);
        break;
    case 'd':
        // One draw decides for the pair, which stands 16 pixels apart, 8 to either side of the
        // cell's x.
        if (choose(0, 1) == 1) {
            instance_create(self.buildx + 8, CellY(), enmJumpySkull);
            instance_create(self.buildx - 8, CellY(), enmJumpySkull);
        }
        break;
    case 'e':
        // The chance grows with the level: 1/5, 2/5, then 3/5.
        if (random(5) < global.level) instance_create(self.buildx, CellY(), enmSkeleton);
        break;
    case 'i': instance_create(self.buildx, CellY(), enmSpider); break;
    case 'j':
        if (choose(0, 1) == 1) instance_create(self.buildx, CellY(), enmSkeleton);
        break;
    case '%':
        // The share of ones sets the chance: 1/3 on level 1, 1/2 on level 2, 3/5 on level 3.
        if (global.level == 1)
            self.spawnChance = choose(0, 0, 1);
        else if (global.level == 2)
            self.spawnChance = choose(0, 1);
        else if (global.level == 3)
            self.spawnChance = choose(0, 0, 1, 1, 1);
        // Comes after the draw, so hard mode still makes the draw before it overrides the result.
        if (global.hardMode) self.spawnChance = 1;
        if (!self.spawnChance) break;
        // The repeated entry weights the choice: two skulls to one snake.
        if (global.level <= 2)
            instance_create(self.buildx, CellY(), choose(enmJumpySkull, enmJumpySkull, enmSnake));
        else if (global.level == 3)
            instance_create(self.buildx, CellY(), enmJumpySkull);
        break;
    default: break;
    }
    return 0;
}

} // namespace game::cavern_catacombs_characters
