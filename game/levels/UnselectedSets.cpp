// The pattern sets that no area selects: the empty set with its own chunk scripts, two main
// sets over Limbo's chunk scripts, and a chunk script that stores one shaft room twice.
#include "game/levels/ChunkStore.h"

#include "GameNames.h"

namespace game::unselected_sets {

// The counters these sets leave to the builder start at 0, so that a selection running one
// reads no unset value; the side-room counts too where the set writes none.
void CountersAtZero(bool rooms)
{
    self.genCount = 0;
    self.shopMade = 0;
    if (!rooms) return;
    self.rightRoomAmt = 0;
    self.rightRoomMade = 0;
}

GAME_SCRIPT(scrLevelPatEmpty)
{
    CountersAtZero(false);
    self.levelLength = 12;
    self.rightRoomAmt = choose(2, 3);
    self.rightRoomMade = 0;
    scrStartPat3_new();
    scrEndPat3_new();
    scrLeftPat3_new();
    scrRightPat3_new();
    scrShopPat3_new();
    StoreChunks(self.partMain, EmptyPatternChunks().main);
    self.i = 0;
    return 0;
}

GAME_SCRIPT(scrStartPat3_new)
{
    StoreChunks(self.partStart, EmptyPatternChunks().start);
    return 0;
}

GAME_SCRIPT(scrEndPat3_new)
{
    StoreChunks(self.partEnd, EmptyPatternChunks().end);
    return 0;
}

GAME_SCRIPT(scrLeftPat3_new)
{
    StoreChunks(self.partLeft, EmptyPatternChunks().left);
    return 0;
}

GAME_SCRIPT(scrRightPat3_new)
{
    StoreChunks(self.partRight, EmptyPatternChunks().right);
    return 0;
}

GAME_SCRIPT(scrShopPat3_new)
{
    StoreChunks(self.partShopR, EmptyPatternChunks().shop);
    return 0;
}

// Limbo's start, end, side rooms and shops under main chunks of the set's own.
void OverLimboChunks(std::span<const ChunkTemplate> main)
{
    CountersAtZero(true);
    scrStartPat3();
    scrEndPat3();
    scrLeftPat3();
    scrRightPat3();
    scrShopPat3();
    StoreChunks(self.partMain, main);
    self.i = 0;
}

GAME_SCRIPT(script102_new)
{
    OverLimboChunks(GateMainChunks());
    return 0;
}

GAME_SCRIPT(script103_new)
{
    OverLimboChunks(BlockMainChunks());
    return 0;
}

// One layout at two entries from `i` on; entry 100 bounds the draw at the second, so that
// a set that runs it draws only what it stored.
GAME_SCRIPT(script122)
{
    const Value text = ChunkText(ShaftRoomChunk()).c_str();
    self.partMain[self.i] = text;
    self.i += 1;
    self.partMain[self.i] = text;
    self.partMain[100] = self.i;
    return 0;
}

} // namespace game::unselected_sets
