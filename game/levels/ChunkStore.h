// The chunk templates of the pattern sets, kept as tables of rows, and their storing into
// the builder's chunk arrays.
#pragma once

#include <span>
#include <string>

namespace kit {
class Ref;
}

namespace game {

constexpr bool kClosed = true;  // a row break follows the last row
constexpr bool kOpen = false;
constexpr bool kOurs = true;    // level content written here, held to its set's rules
constexpr bool kGiven = false;

struct ChunkTemplate {
    bool closed;
    bool ours;
    const char* rows;  // the rows, top first, each followed by one space but the last
};

// The arrays of one pattern set, in the order its chunk scripts store them.
struct ChunkSet {
    std::span<const ChunkTemplate> start, main, end, right, shop, left, filler;
};

// The main chunk sets that replace the Abyss's during the boss fight and after it.
struct BossChunkSets {
    std::span<const ChunkTemplate> phase2, phase3, phase4, afterDeath, pit;
};

const ChunkSet& CavernChunks();
const ChunkSet& CatacombsChunks();
std::span<const ChunkTemplate> CatacombsVariantMain();
const ChunkSet& LimboChunks();
const ChunkSet& LimboHardChunks();
const ChunkSet& AquiferChunks();  // the short starts of levels 2 and 3
std::span<const ChunkTemplate> AquiferSplash();
const ChunkSet& AbyssChunks();
const ChunkTemplate& AbyssHiddenStart();
const BossChunkSets& BossChunks();
const ChunkSet& Pattern5Chunks();

// The sets that no area selects.
const ChunkSet& EmptyPatternChunks();
std::span<const ChunkTemplate> GateMainChunks();
std::span<const ChunkTemplate> BlockMainChunks();
const ChunkTemplate& ShaftRoomChunk();
const ChunkSet& EarlyChunks(int set);  // 1 or 2

// The builder's text of a template: CR LF, the rows joined by CR LF, and a closing CR LF
// when the template has one.
std::string ChunkText(const ChunkTemplate& chunk);

// A chunk script's work on the builder (self): the templates at entries 0 to N-1 of
// `array`, `i` left at N-1, and N-1 at entry 100.
void StoreChunks(const kit::Ref& array, std::span<const ChunkTemplate> templates);

} // namespace game
