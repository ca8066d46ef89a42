// The Aquifer pattern set: area 3's level parameters and its chunk scripts, the only set
// with filler chunks, and the splash start of its first level.
#include "game/levels/ChunkStore.h"

#include "GameNames.h"

namespace game::aquifer_set {

GAME_SCRIPT(scrLevelPat4)
{
    self.extraColumn = 4;
    self.levelLength = global.level + 5;
    // Hard mode overwrites the length with one less: level 2 gives 7 normally and 6 in hard mode.
    if (global.hardMode) self.levelLength = global.level + 4;
    if (global.level == 1)
        self.genCount = -10;
    else
        self.genCount = -1;
    self.rightRoomAmt = 2;
    self.rightRoomMade = 0;
    // The repeated 1 weights the draw: three times in four there is one left room, otherwise none.
    self.leftRoomAmt = choose(0, 1, 1, 1);
    self.shopMade = 0;
    // Both start scripts fill partStart, so just one of them runs for a level.
    if (global.level == 1)
        scrStartPat4Splash();
    else
        scrStartPat4();
    scrEndPat4();
    scrAquiferFiller();
    scrRightPat4();
    scrShopPat4();
    StoreChunks(self.partMain, AquiferChunks().main);
    // Leaves i at 0 when the script returns, as the Abyss scripts do after storing their main
    // chunks.
    self.i = 0;
    return 0;
}

GAME_SCRIPT(scrStartPat4Splash)
{
    StoreChunks(self.partStart, AquiferSplash());
    return 0;
}

GAME_SCRIPT(scrStartPat4)
{
    StoreChunks(self.partStart, AquiferChunks().start);
    return 0;
}

GAME_SCRIPT(scrEndPat4)
{
    StoreChunks(self.partEnd, AquiferChunks().end);
    return 0;
}

// Resets i itself, so it ends with the same index whether scrLevelPat4 or another caller runs it.
GAME_SCRIPT(scrAquiferFiller)
{
    StoreChunks(self.partFiller, AquiferChunks().filler);
    self.i = 0;
    return 0;
}

GAME_SCRIPT(scrRightPat4)
{
    StoreChunks(self.partRight, AquiferChunks().right);
    return 0;
}

GAME_SCRIPT(scrShopPat4)
{
    StoreChunks(self.partShopR, AquiferChunks().shop);
    return 0;
}

GAME_SCRIPT(scrLeftPat4)
{
    StoreChunks(self.partLeft, AquiferChunks().left);
    return 0;
}

} // namespace game::aquifer_set
