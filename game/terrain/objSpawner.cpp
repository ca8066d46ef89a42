// The depth-paced spawner: each time the player has fallen a random depth below it, a wave
// of the area's enemies comes in under the view's bottom edge, and in some levels over its
// top edge too.
#include "GameNames.h"

namespace game::obj_spawner {

// Create picks the enemy tables, try counts and countdown range from global.area and global.level.
// Step turns the growth of global.falldepth into a countdown in totalDepthCount; at zero it calls
// SpawnBelow, then SpawnAbove where fromAbove is set, and rolls the next countdown. The helpers
// read and write the instance's own fields, so they work only inside its events and after Create.
constexpr double kWhite = 16777215;
constexpr double kEnemyCrowd = 20;

// A 16-pixel column of the well, from 176 to 304.
Value WellColumn() { return 160 + 16 * irandom_range(1, 9); }

// lowSpawn counts tries, not enemies: a spot that meets a wall is skipped, not rolled again.
// enmMax is the last index that may be drawn, since irandom includes its bound.
void SpawnBelow()
{
    const Value bottom = __view_get(1, 0) + __view_get(3, 0);
    const Value tries = floor(self.lowSpawn);
    for (Value n = 0; n < tries; n += 1) {
        self.randxGrid = WellColumn();
        self.randyGrid = ceil(bottom + 16 * irandom_range(1, 5));
        if (!place_meeting(self.randxGrid, self.randyGrid, parentWall))
            instance_create(self.randxGrid, self.randyGrid, self.enm[irandom(self.enmMax)]);
    }
}

void SpawnAbove()
{
    const Value top = __view_get(1, 0);
    const Value tries = irandom(self.aboveSpawn);
    for (Value n = 0; n < tries; n += 1) {
        self.randxGrid = WellColumn();
        self.randyGrid = ceil(top - 16 * irandom_range(1, 5));
        if (!position_meeting(self.randxGrid, self.randyGrid, parentWall))
            instance_create(self.randxGrid, self.randyGrid, self.enmAbove[0]);
    }
}

GAME_EVENT_INHERITED(objSpawner, PreCreate, 0)

GAME_EVENT(objSpawner, Create, 0)
{
    self.depthMeasure = 0;
    self.totalDepthCount = 500;
    self.falldepthMem = 0;
    self.fromAbove = 0;
    self.spawnMin = 200;
    self.spawnMax = 300;
    // The areas without a table spawn nothing rather than read unset counts.
    self.enm = NewArray();
    self.enmAbove = NewArray();
    self.enmMax = 0;
    self.lowSpawn = 0;
    self.aboveSpawn = 0;
    const Value level = global.level;
    if (global.area == 1) {
        self.enm[0] = enmWhiteJelly;
        self.enm[1] = enmBat;
        self.enm[2] = enmBat;
        // Level 1 draws only entry 0; level 3 draws among all three entries, so a bat comes two
        // times in three.
        self.enmMax = level - 1;
        if (self.enmMax > 2) self.enmMax = 2;
        self.lowSpawn = level + 1;
    } else if (global.area == 2) {
        self.enm[0] = enmObake;
        self.enm[1] = enmObake;
        self.enm[2] = enmRedBall;
        self.enmMax = level;
        if (self.enmMax < 0) self.enmMax = 0;
        if (self.enmMax > 2) self.enmMax = 2;
        self.lowSpawn = level + 1;
        self.fromAbove = level >= 2 ? 1 : 0;
        self.enmAbove[0] = enmRedBall;
        self.aboveSpawn = level + 1;
    } else if (global.area == 3) {
        self.enm[0] = enmEyefish;
        self.enm[1] = enmCrawler;
        self.enm[2] = guntleBubble;
        self.enm[3] = enmPoofer;
        self.enmMax = 3;
        self.lowSpawn = 1;
        self.fromAbove = 1;
        self.aboveSpawn = 0;
        self.spawnMin = 50;
        self.spawnMax = 100;
    }
}

GAME_EVENT(objSpawner, Step, 0)
{
    // falldepthMem stands still until the player is below the spawner, so the first counted step
    // charges the whole fall so far.
    if (!(global.ply > y)) return;
    self.depthMeasure = global.falldepth - self.falldepthMem;
    const bool builderDone = instance_exists(objBuilder) && bool(of.endReached(instance_find(objBuilder, 0)));
    if (!global.death && !builderDone) self.totalDepthCount -= self.depthMeasure;
    // Updated even when the countdown is held, so depth fallen while dead or after the builder's
    // end is not charged later.
    self.falldepthMem = global.falldepth;
    if (self.totalDepthCount > 0) return;
    if (instance_number(subparentEnemy) < kEnemyCrowd) {
        SpawnBelow();
        if (self.fromAbove) SpawnAbove();
    }
    // Rolled again even when the crowd limit stopped the wave: that wave is dropped, not delayed.
    self.totalDepthCount = irandom_range(self.spawnMin, self.spawnMax);
}

GAME_EVENT(objSpawner, Draw, 0) { draw_set_colour(kWhite); }

} // namespace game::obj_spawner
