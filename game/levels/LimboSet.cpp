// The Limbo pattern sets: area 4's level parameters and chunk scripts, normal and hard.
#include "game/levels/ChunkStore.h"

#include "GameNames.h"

namespace game::limbo_set {

// What both modes write before their chunk scripts run.
void LimboParameters(double rooms)
{
    self.levelLength = 16 + global.level;
    self.extraColumn = 7;
    // Level 1 falls through 33 empty chunks (-34 to -2) before the start chunk, the other levels
    // through nine.
    if (global.level == 1)
        self.genCount = -34;
    else
        self.genCount = -10;
    // The set-up adds one more room for pugMember after this, so 3 becomes 4 and 1 becomes 2.
    self.rightRoomAmt = rooms;
    self.rightRoomMade = 0;
    self.leftRoomAmt = 0;
    // Lets TakeSideRoom place a shop; its first one raises this count, which rules out a second.
    self.shopMade = 0;
}

GAME_SCRIPT(scrLevelPat3)
{
    LimboParameters(3);
    scrStartPat3();
    scrEndPat3();
    scrLeftPat3();
    scrRightPat3();
    scrShopPat3();
    StoreChunks(self.partMain, LimboChunks().main);
    self.i = 0;
    return 0;
}

// Fills the same arrays as the normal set. With a single side room, playStyle 4 without pugMember
// makes that room the shop, since rightRoomMade reaches rightRoomAmt at once.
GAME_SCRIPT(scrLevelPatLimboHard)
{
    LimboParameters(1);
    scrStartPatLimboHard();
    scrEndPatLimboHard();
    scrLeftPatLimboHard();
    scrRightPatLimboHard();
    scrShopPatLimboHard();
    StoreChunks(self.partMain, LimboHardChunks().main);
    self.i = 0;
    return 0;
}

GAME_SCRIPT(scrStartPat3)
{
    StoreChunks(self.partStart, LimboChunks().start);
    return 0;
}

GAME_SCRIPT(scrEndPat3)
{
    StoreChunks(self.partEnd, LimboChunks().end);
    return 0;
}

GAME_SCRIPT(scrLeftPat3)
{
    StoreChunks(self.partLeft, LimboChunks().left);
    return 0;
}

GAME_SCRIPT(scrRightPat3)
{
    StoreChunks(self.partRight, LimboChunks().right);
    return 0;
}

GAME_SCRIPT(scrShopPat3)
{
    StoreChunks(self.partShopR, LimboChunks().shop);
    return 0;
}

GAME_SCRIPT(scrStartPatLimboHard)
{
    StoreChunks(self.partStart, LimboHardChunks().start);
    return 0;
}

// Drawn from once: the step that takes an end chunk sets endReached, which stops the builder.
GAME_SCRIPT(scrEndPatLimboHard)
{
    StoreChunks(self.partEnd, LimboHardChunks().end);
    return 0;
}

GAME_SCRIPT(scrLeftPatLimboHard)
{
    StoreChunks(self.partLeft, LimboHardChunks().left);
    return 0;
}

GAME_SCRIPT(scrRightPatLimboHard)
{
    StoreChunks(self.partRight, LimboHardChunks().right);
    return 0;
}

// A shop chunk is laid unmirrored, as the builder sets reverseBuild to 0 whenever makeShop is set.
GAME_SCRIPT(scrShopPatLimboHard)
{
    StoreChunks(self.partShopR, LimboHardChunks().shop);
    return 0;
}

} // namespace game::limbo_set
