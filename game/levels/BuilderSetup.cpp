// The level builder's set-up: its starting values, the area's pattern set and the objects
// of the area, and the chunk numbers at which the side rooms open.
#include "game/levels/ChunkStore.h"

#include "GameNames.h"

namespace game::builder_setup {

// Each area's pattern set, by mode (only Limbo's differs); below area 1 the Cavern's.
const kit::Script kPatternSets[][2] = {
    {scrLevelPat1, scrLevelPat1},         // 1 Cavern
    {scrLevelPat2, scrLevelPat2},         // 2 Catacombs
    {scrLevelPat4, scrLevelPat4},         // 3 Aquifer
    {scrLevelPat3, scrLevelPatLimboHard}, // 4 Limbo
    {scrLevelPat6, scrLevelPat6},         // 5 Abyss
};

// The pattern set of the area, and what the area adds after it.
void RunPatternSet()
{
    int32_t row = global.area <= 1 ? 0 : -1;
    for (int32_t area = 2; area <= 5 && row < 0; ++area)
        if (global.area == area) row = area - 1;
    if (row < 0) return;
    kPatternSets[row][global.hardMode ? 1 : 0]();
    if (global.area == 2) {
        if (global.hardMode) instance_create(0, 0, hardSpikeController);
    } else if (global.area == 3) {
        if (global.level >= 2) instance_create(160, 0, WaterLine);
    } else if (global.area == 4) {
        if (global.hardMode) global.wrapMode = 0;
        if (global.level == 1) instance_create(160, 640, WaterLineBottom);
    } else if (global.area == 5) {
        self.levelLength = 1000;
        self.rightRoomAmt = 0;
        self.rightRoomMade = 0;
        self.leftRoomAmt = 0;
    }
}

// Side room i's chunk number, at least 3 away from every earlier room's. A room that finds
// no such number in 101 draws gets 9999, which the chunk counter never reaches; it counts
// as made, so that the shop that waits for the last room still comes.
void ChooseSideRoomRow()
{
    self.wl = 0;
    for (;;) {
        self.sameNumNoGo = 0;
        self.rightRoom[self.i] = irandom_range(3, self.levelLength - 1);
        const Value candidate = self.rightRoom[self.i];
        for (self.chk = 1; self.chk <= self.i; self.chk += 1) {
            const Value other = self.rightRoom[self.i - self.chk];
            if (candidate == other || candidate == other - 1 || candidate == other + 1 || candidate == other - 2 ||
                candidate == other + 2)
                self.sameNumNoGo = 1;
        }
        if (self.sameNumNoGo == 0) return;
        self.wl += 1;
        if (self.wl > 100) {
            self.rightRoom[self.i] = 9999;
            self.rightRoomMade += 1;
            return;
        }
    }
}

GAME_SCRIPT(scrBuilderCreation)
{
    self.extraColumn = 4;
    self.pixelBuilt = 0;
    self.levelLength = 15;
    self.chunkOrCrate = 0;
    self.spawnerMade = 0;
    RunPatternSet();
    global.newline = "\r";
    self.levelPixelLength = 99999;
    self.buildFiller = -1;
    self.leftRoomAmt = 0;
    self.prvstr = -1;
    self.randLevel = 0;
    self.makeShop = 0;
    self.reverseBuild = 0;
    self.setPillar = 1;
    if (global.wrapMode) self.setPillar = 0;
    self.endReached = 0;
    global.builderPoint = y;
    if (global.pugMember) self.rightRoomAmt += 1;
    for (self.i = 1; self.i <= self.rightRoomAmt; self.i += 1) self.sideRoomLog[self.i] = -1;
    for (self.i = 1; self.i <= self.rightRoomAmt; self.i += 1) {
        if (self.i == 1) {
            self.rightRoom[1] = irandom_range(3, self.levelLength - 1);
            if (global.pugMember) self.rightRoom[1] = 0;
        } else {
            ChooseSideRoomRow();
        }
    }
    return 0;
}

} // namespace game::builder_setup
