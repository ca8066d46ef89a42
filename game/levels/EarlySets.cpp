// The two early pattern sets, which no area selects: their chunk scripts fill no shop array.
#include "game/levels/ChunkStore.h"

#include "GameNames.h"

namespace game::early_sets {

// The counters and side-room counts these sets leave to the builder start at 0, so that a
// selection running one reads no unset value.
void EarlyMainChunks(int set)
{
    self.genCount = 0;
    self.shopMade = 0;
    self.rightRoomAmt = 0;
    self.rightRoomMade = 0;
    StoreChunks(self.partMain, EarlyChunks(set).main);
    self.i = 0;
}

GAME_SCRIPT(scrLevelPattern1)
{
    scrStartPattern1();
    scrEndPattern1();
    scrLeftPattern1();
    scrRightPattern1();
    EarlyMainChunks(1);
    return 0;
}

GAME_SCRIPT(scrStartPattern1)
{
    StoreChunks(self.partStart, EarlyChunks(1).start);
    return 0;
}

GAME_SCRIPT(scrEndPattern1)
{
    StoreChunks(self.partEnd, EarlyChunks(1).end);
    return 0;
}

GAME_SCRIPT(scrLeftPattern1)
{
    StoreChunks(self.partLeft, EarlyChunks(1).left);
    return 0;
}

GAME_SCRIPT(scrRightPattern1)
{
    StoreChunks(self.partRight, EarlyChunks(1).right);
    return 0;
}

GAME_SCRIPT(scrLevelPattern2)
{
    scrStartPattern2();
    scrEndPattern2();
    scrLeftPattern2();
    scrRightPattern2();
    EarlyMainChunks(2);
    return 0;
}

GAME_SCRIPT(scrStartPattern2)
{
    StoreChunks(self.partStart, EarlyChunks(2).start);
    return 0;
}

GAME_SCRIPT(scrEndPattern2)
{
    StoreChunks(self.partEnd, EarlyChunks(2).end);
    return 0;
}

GAME_SCRIPT(scrLeftPattern2)
{
    StoreChunks(self.partLeft, EarlyChunks(2).left);
    return 0;
}

GAME_SCRIPT(scrRightPattern2)
{
    StoreChunks(self.partRight, EarlyChunks(2).right);
    return 0;
}

} // namespace game::early_sets
