// The enemy spawner: waves of enemies released just above or below the view as the player
// falls, paced by the depth fallen and capped by the enemies awake.
#include "game/levels/SpawnTables.h"

#include "GameNames.h"

namespace game::enemy_spawner {

// The table script of the area and mode; the Aquifer and Limbo scripts' digits are the
// other area's.
void RunSpawnTable()
{
    const bool hard = bool(global.hardMode);
    if (global.area == 1)
        hard ? hardSet1() : spawnerSet1();
    else if (global.area == 2)
        hard ? hardSet2() : spawnerSet2();
    else if (global.area == 3)
        hard ? hardSet4() : spawnerSet4();
    else if (global.area == 4)
        hard ? hardSet3() : spawnerSet3();
    else if (global.area == 5)
        spawnerSet5();
}

Value AboveViewY() { return self.snappyViewy - 16 * irandom_range(1, 5); }
Value BelowViewY() { return self.snappyViewh + 16 * irandom_range(1, 5); }

// One enemy of channel i on a free cell of the grid above or below the view: its mask
// tried at up to 33 positions, created (asleep) only when found within 31 new draws.
void PlaceEnemy(bool above)
{
    self.spawningEnemy = self.spEnemy(self.i, irandom(self.enemyMax[self.i]));
    mask_index = object_get_mask(self.spawningEnemy);
    self.randxGrid = 160 + 16 * irandom_range(2, 8);
    const Value top = __view_get(1, 0);
    if (above) {
        self.snappyViewy = 16 * round(top / 16);
        self.randyGrid = AboveViewY();
    } else {
        self.snappyViewh = 16 * (ceil((top + __view_get(3, 0)) / 16) + 1);
        self.randyGrid = BelowViewY();
    }
    self.wl = 0;
    const auto taken = [above] {
        if (place_meeting(self.randxGrid, self.randyGrid, parentWall)) return true;
        if (place_meeting(self.randxGrid, self.randyGrid, subparentEnemy)) return true;
        return !above && tile_layer_find(100, self.randxGrid, self.randyGrid) > 0.5;
    };
    while (taken()) {
        if (above) {
            self.randxGrid = 160 + 16 * irandom_range(2, 8);
            self.randyGrid = AboveViewY();
        } else {
            self.randxGrid = 160 + 16 * irandom_range(1, 9);
            self.randyGrid = BelowViewY();
        }
        self.wl += 1;
        if (self.wl > 32) break;
    }
    if (place_meeting(self.randxGrid, self.randyGrid, parentWall) || self.wl >= 32) return;
    instance_deactivate_object(instance_create(self.randxGrid, self.randyGrid, self.spawningEnemy));
}

// chanMax starts at -1, so that a level the tables do not know spawns nothing.
GAME_SCRIPT(spawnerInit)
{
    self.depthMeasure = 0;
    self.falldepthMem = 0;
    self.enemyMaxCount = 10;
    self.active = 0;
    self.chanMax = -1;
    RunSpawnTable();
    return 0;
}

GAME_SCRIPT(spawnerStep)
{
    if (self.active == 0 && global.ply > y && global.area != 5) self.active = 1;
    if (self.active == 0) return 0;
    self.depthMeasure = global.falldepth - self.falldepthMem;
    self.falldepthMem = global.falldepth;
    if (global.death || (instance_exists(objBuilder) && of.endReached(objBuilder)) ||
        instance_number(subparentEnemy) >= self.enemyMaxCount)
        return 0;
    for (self.i = 0; self.i <= self.chanMax; self.i += 1) {
        self.spChannel(self.i, 0) -= self.depthMeasure;
        if (self.spChannel(self.i, 0) > 0) continue;
        const Value sign = choose(-1, 1);
        self.spChannel(self.i, 0) = self.spChannel(self.i, 1) + irandom(self.spChannel(self.i, 2)) * sign;
        self.spawnAmt = irandom_range(self.spChannel(self.i, 3), self.spChannel(self.i, 4));
        const bool above = bool(self.spChannel(self.i, 5));
        for (int32_t n = 0, count = self.spawnAmt.Get().Int(); n < count; ++n) PlaceEnemy(above);
    }
    return 0;
}

} // namespace game::enemy_spawner

namespace game {

void WriteSpawnTable(const SpawnTable& table)
{
    self.enemyMaxCount = table.firstCap;
    int32_t level = -1;
    for (int32_t n = 0; n < 3 && level < 0; ++n)
        if (global.level == n + 1) level = n;
    if (level < 0) return;
    const SpawnLevel& chosen = table.levels[level];
    self.enemyMaxCount = chosen.cap;
    for (size_t c = 0; c < chosen.channels.size(); ++c) {
        const SpawnChannel& channel = chosen.channels[c];
        self.chan = double(c);
        const double columns[] = {channel.countdown, channel.interval, channel.jitter,
                                  channel.min,       channel.max,      channel.above};
        for (int32_t k = 0; k < 6; ++k) self.spChannel(self.chan, k) = columns[k];
        int32_t k = 0;
        for (int32_t enemy : channel.enemies) self.spEnemy(self.chan, k++) = enemy;
        self.enemyMax[self.chan] = k - 1;
    }
    self.chanMax = chosen.chanMax;
}

} // namespace game
